/*
 * Checks the matrix type's storage, inverse, decomposition, projections and camera poses. One
 * table of positions, angles and scales feeds both the inverse and the decomposition tests.
 * Together the expectations pin down the conventions: translation in the last column, a camera
 * that looks along +Z, and clip depth from -1 at the near plane to 1 at the far plane.
 */
#include "MathTestSupport.h"

#include <cmath>

using namespace engine;
using mathtest::Near;
using mathtest::SameRotation;

namespace
{
// The largest difference between matching elements, so one bound covers all 16.
float MaxDifference(const Matrix4x4& a, const Matrix4x4& b)
{
    float worst = 0;
    for (int i = 0; i < 16; ++i)
        worst = std::max(worst, std::abs(a.m[i] - b.m[i]));
    return worst;
}

TEST(Matrix4x4, StorageIsColumnMajor)
{
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Element (row, column) lies at column * 4 + row: the translation fills column 3 from index
    // 12, and t(1, 3) is m[13].
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t(1, 3), 2);
    EXPECT_EQ(t.GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.Transpose()(3, 1), 2);
    // A default matrix is all zeros, not the identity, whose m[5] would be 1. The singular tests
    // rely on this.
    EXPECT_EQ(Matrix4x4{}.m[5], 0);
}

// One transform to compose, with the Euler angles in degrees.
struct TrsCase
{
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Beyond the identity and a plain turn: a pitch near the pole with uneven scale, a very small
// scale, and a mirror with negative x.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{10, -3, 250}, {30, 45, 60}, {1, 1, 1}},
    {{-1000, 20, 3000}, {89.9f, -170, 5}, {2, 0.5f, 3}},
    {{0.5f, 0.25f, 0}, {0, 90, 0}, {0.01f, 0.01f, 0.01f}},
    {{5, 5, 5}, {12, 300, 45}, {-1, 2, 1}},
};

TEST(Matrix4x4, InverseOfTrsUndoesIt)
{
    for (const auto& c : kTrsCases)
    {
        Matrix4x4 m = Matrix4x4::Compose(c.position, Quaternion::FromEuler(c.euler), c.scale);
        EXPECT_LT(MaxDifference(m.Inverse() * m, Matrix4x4::Identity()), 1e-4f) << c.position << c.euler;
        EXPECT_LT(MaxDifference(m * m.Inverse(), Matrix4x4::Identity()), 1e-4f) << c.position << c.euler;
        // Rotation contributes a factor of 1 and translation nothing, so only the scales remain: 2
        // * 0.5 * 3 = 3, and -2 for the mirror.
        EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9, 0.1f, 2000);
    EXPECT_LT(MaxDifference(p.Inverse() * p, Matrix4x4::Identity()), 1e-4f);
}

TEST(Matrix4x4, SingularMatrixInvertsToZero)
{
    // A zero scale flattens y, so no inverse exists; the zero matrix is the agreed answer.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Inverse(), Matrix4x4{});
    Matrix4x4 twoEqualRows = Matrix4x4::Compose({1, 2, 3}, Quaternion::FromEuler(10, 20, 30), {1, 1, 1});
    // Here no row or column is zero, and rounding may leave a tiny determinant instead of an exact
    // 0.
    for (int c = 0; c < 4; ++c)
        twoEqualRows(2, c) = twoEqualRows(1, c);
    EXPECT_EQ(twoEqualRows.Inverse(), Matrix4x4{});
    EXPECT_EQ(Matrix4x4{}.Inverse(), Matrix4x4{});
    // Small but regular: not singular.
    Matrix4x4 tiny = Matrix4x4::Scale({1e-3f, 1e-3f, 1e-3f});
    // The determinant is only about 1e-9, so singularity cannot be judged by a coarse absolute
    // threshold.
    EXPECT_NEAR(tiny.Inverse()(0, 0), 1000, 1e-2f);
}

TEST(Matrix4x4, TrsDecomposesIntoItsParts)
{
    for (const auto& c : kTrsCases)
    {
        if (c.scale.x < 0)
            continue; // A mirror is not recovered by the lossy parts.
        Quaternion q = Quaternion::FromEuler(c.euler);
        Matrix4x4 m = Matrix4x4::Compose(c.position, q, c.scale);
        EXPECT_EQ(m.GetPosition(), c.position);
        EXPECT_TRUE(SameRotation(m.GetRotation(), q, 1e-2f)) << c.euler;
        EXPECT_TRUE(Near(m.ColumnScales(), c.scale, 1e-5f));
        Vector3 p{1, -2, 0.5f};
        // The order is scale, then rotate, then translate.
        EXPECT_TRUE(Near(m.TransformAffine(p), c.position + q * Vector3::Scale(c.scale, p), 1e-3f));
        EXPECT_TRUE(Near(m.TransformProjective(p), m.TransformAffine(p), 1e-3f));
        // Directions take rotation and scale but no translation.
        EXPECT_TRUE(Near(m.TransformDirection(p), q * Vector3::Scale(c.scale, p), 1e-3f));
    }
}

// Known points of a 90-degree, 2:1 frustum from near 1 to far 101.
TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube)
{
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 101);
    // At depth 10 the half height is 10 and the half width 20. Depth maps as 1.02 - 2.02 / z: z =
    // 1 gives -1, z = 10 gives 0.818 and z = 101 gives 1.
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 1}, {0, 0, -1}},     {{0, 0, 101}, {0, 0, 1}},      {{20, 10, 10}, {1, 1, 0.818f}},
        {{-2, -1, 1}, {-1, -1, -1}}, {{101, 0, 101}, {0.5f, 0, 1}}, {{0, -50.5f, 101}, {0, -0.5f, 1}},
    };
    for (const auto& [view, clip] : cases)
        EXPECT_TRUE(Near(p.TransformProjective(view), clip, 1e-5f)) << view;
    Vector4 h = p * Vector4{0, 0, 10, 1};
    // w carries the view depth, which the projective divide then uses.
    EXPECT_EQ(h.w, 10);

    Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -3, 3, 0.5f, 10.5f);
    EXPECT_TRUE(Near(o.TransformProjective({4, -3, 0.5f}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.TransformProjective({-4, 3, 10.5f}), {-1, 1, 1}));
    // Orthographic depth is linear, so 5.5, midway between 0.5 and 10.5, lands on 0.
    EXPECT_TRUE(Near(o.TransformProjective({0, 0, 5.5f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPosesTheCameraTowardTheTarget)
{
    // LookAt gives the camera's pose in the world; the view matrix is its inverse, as used below.
    Matrix4x4 pose = Matrix4x4::LookAt({3, 4, -10}, {3, 4, 0}, Vector3::Up());
    EXPECT_TRUE(Near(pose.TransformDirection(Vector3::Forward()), Vector3::Forward()));
    EXPECT_EQ(pose.GetPosition(), (Vector3{3, 4, -10}));

    Vector3 eye{5, 8, -2};
    Vector3 target{-1, 0, 7};
    Matrix4x4 view = Matrix4x4::LookAt(eye, target, Vector3::Up()).Inverse();
    Vector3 inView = view.TransformProjective(target);
    EXPECT_TRUE(Near(inView, {0, 0, Vector3::Distance(eye, target)}, 1e-3f));
    // A point above the target must appear higher, which rules out an upside-down view.
    EXPECT_GT(view.TransformProjective(target + Vector3::Up()).y, 0);

    // Looking straight down with up as the hint stays finite.
    Matrix4x4 down = Matrix4x4::LookAt({0, 10, 0}, {0, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(down.TransformDirection(Vector3::Forward()), Vector3::Down()));
    EXPECT_TRUE(Near(down.Inverse().TransformProjective({0, 0, 0}), {0, 0, 10}, 1e-4f));
}
} // namespace
