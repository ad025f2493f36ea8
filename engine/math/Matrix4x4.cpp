#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine
{
Matrix4x4 Matrix4x4::Rotate(Quaternion q)
{
    // The formulas below hold only for a unit quaternion. One too short to normalise becomes the
    // identity, and so does the matrix.
    q = q.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5: column 0 becomes (0, 1, 0),
    // meaning x turns into y.
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Compose(Vector3 position, Quaternion rotation, Vector3 scale)
{
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row)
    {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

namespace
{
// Widens each element to double before any product is taken, so the minors are not first rounded
// to float.
double At(const Matrix4x4& a, int r, int c)
{
    return a(r, c);
}

// s holds the minors of rows 0 and 1, c those of rows 2 and 3. Both use the same order of column
// pairs: 01, 02, 03, 12, 13, 23. So s[i] and c[5 - i] cover all four columns between them, which
// is how the determinant pairs them.
struct Minors
{
    double s[6];
    double c[6];
};

// The 2x2 minors of the top two and the bottom two rows; the determinant and the adjugate are built from them.
Minors MinorsOf(const Matrix4x4& m)
{
    auto at = [&m](int r, int c) { return At(m, r, c); };
    Minors n{};
    n.s[0] = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    n.s[1] = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
    n.s[2] = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
    n.s[3] = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
    n.s[4] = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
    n.s[5] = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
    n.c[5] = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
    n.c[4] = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
    n.c[3] = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
    n.c[2] = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
    n.c[1] = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
    n.c[0] = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
    return n;
}

// Laplace expansion along the top two rows. The minus signs fall on the column pairs 02 and 13,
// whose permutations are odd.
double DeterminantOf(const Minors& n)
{
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

double ColumnLength(const Matrix4x4& a, int c)
{
    double sq = 0;
    for (int r = 0; r < 4; ++r)
        sq += At(a, r, c) * At(a, r, c);
    return std::sqrt(sq);
}
} // namespace

float Matrix4x4::Determinant() const
{
    return static_cast<float>(DeterminantOf(MinorsOf(*this)));
}

Matrix4x4 Matrix4x4::Inverse() const
{
    // In double: the cofactors of a view-projection matrix lose too much in single precision.
    const Minors n = MinorsOf(*this);
    const double det = DeterminantOf(n);
    // The determinant's magnitude cannot exceed the product of the column lengths, so comparing
    // with that product makes the test independent of scale. Scaling by 0.001 on three axes gives
    // a determinant of 1e-9, but the bound is also 1e-9 and the matrix still inverts.
    double bound = 1.0;
    for (int c = 0; c < 4; ++c)
        bound *= ColumnLength(*this, c);
    // Written as a negated comparison so that a NaN determinant also ends here, as does the zero
    // matrix, where 0 > 0 is false.
    if (!(std::abs(det) > 1e-6 * bound) || !std::isfinite(det))
        return Matrix4x4{};

    auto a = [this](int r, int c) { return At(*this, r, c); };
    const double* s = n.s;
    const double* k = n.c;
    // The adjugate, already transposed: row r, column c holds the signed cofactor of element (c,
    // r). The first two columns use the minors of the bottom rows, the last two those of the top
    // rows.
    const double inv[4][4] = {
        {a(1, 1) * k[5] - a(1, 2) * k[4] + a(1, 3) * k[3], -a(0, 1) * k[5] + a(0, 2) * k[4] - a(0, 3) * k[3],
         a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3], -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
        {-a(1, 0) * k[5] + a(1, 2) * k[2] - a(1, 3) * k[1], a(0, 0) * k[5] - a(0, 2) * k[2] + a(0, 3) * k[1],
         -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1], a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
        {a(1, 0) * k[4] - a(1, 1) * k[2] + a(1, 3) * k[0], -a(0, 0) * k[4] + a(0, 1) * k[2] - a(0, 3) * k[0],
         a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0], -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
        {-a(1, 0) * k[3] + a(1, 1) * k[1] - a(1, 2) * k[0], a(0, 0) * k[3] - a(0, 1) * k[1] + a(0, 2) * k[0],
         -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0], a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]},
    };
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result(r, c) = static_cast<float>(inv[r][c] / det);
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const
{
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t(r, c) = (*this)(c, r);
    return t;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far)
{
    float f = 1.0f / std::tan(fovYDegrees * Scalar::DegToRad * 0.5f);
    Matrix4x4 p;
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    p(2, 2) = (far + near) / (far - near);
    p(2, 3) = -2.0f * far * near / (far - near);
    p(3, 2) = 1.0f;
    return p;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float near, float far)
{
    Matrix4x4 p = Identity();
    // With left 0 and right 4 the scale is 0.5 and the offset -1, so x = 0 maps to -1 and x = 4 to
    // 1.
    p(0, 0) = 2.0f / (right - left);
    p(0, 3) = -(right + left) / (right - left);
    p(1, 1) = 2.0f / (top - bottom);
    p(1, 3) = -(top + bottom) / (top - bottom);
    p(2, 2) = 2.0f / (far - near);
    p(2, 3) = -(far + near) / (far - near);
    return p;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up)
{
    return Compose(eye, Quaternion::Facing(target - eye, up), Vector3::One());
}

Vector3 Matrix4x4::TransformProjective(Vector3 p) const
{
    Vector4 v = (*this) * Vector4{p.x, p.y, p.z, 1.0f};
    if (v.w == 0.0f)
        return v.XYZ();
    return v.XYZ() / v.w;
}

Vector3 Matrix4x4::TransformAffine(Vector3 p) const
{
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::TransformDirection(Vector3 v) const
{
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Quaternion Matrix4x4::GetRotation() const
{
    const Matrix4x4& a = *this;
    return Quaternion::Facing({a(0, 2), a(1, 2), a(2, 2)}, {a(0, 1), a(1, 1), a(2, 1)});
}

Vector3 Matrix4x4::ColumnScales() const
{
    const Matrix4x4& a = *this;
    return {Vector3{a(0, 0), a(1, 0), a(2, 0)}.Length(), Vector3{a(0, 1), a(1, 1), a(2, 1)}.Length(),
            Vector3{a(0, 2), a(1, 2), a(2, 2)}.Length()};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            r(row, c) = a(row, 0) * b(0, c) + a(row, 1) * b(1, c) + a(row, 2) * b(2, c) + a(row, 3) * b(3, c);
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v)
{
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Compares as floats, not bytes: 0 equals -0, and a matrix holding a NaN differs even from itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}
} // namespace engine
