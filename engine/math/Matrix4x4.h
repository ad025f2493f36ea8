#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine
{
/// A 4x4 matrix acting on column vectors (M * v), stored column-major: element (row r, column c) is m[c * 4 + r].
/// The translation is in column 3. Default-constructed, every element is 0.
struct Matrix4x4
{
    float m[16] = {};

    constexpr float& operator()(int r, int c) { return m[c * 4 + r]; }
    constexpr float operator()(int r, int c) const { return m[c * 4 + r]; }

    static constexpr Matrix4x4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
    static constexpr Matrix4x4 Translate(Vector3 v) { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, v.x, v.y, v.z, 1}}; }
    static Matrix4x4 Rotate(Quaternion q);
    static constexpr Matrix4x4 Scale(Vector3 v) { return {{v.x, 0, 0, 0, 0, v.y, 0, 0, 0, 0, v.z, 0, 0, 0, 0, 1}}; }
    /// Translate(position) * Rotate(rotation) * Scale(scale): scales, then rotates, then moves.
    static Matrix4x4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);

    /// The general inverse. A singular matrix (or one too close to singular for single precision: |determinant|
    /// below 1e-6 of the product of its column lengths) gives the zero matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    /// Perspective projection from view space (camera at the origin looking down +z, left-handed, y up) to clip
    /// space: after the divide by w, x and y in [-1, 1] across the view and z from -1 at `near` to 1 at `far`.
    /// fovYDegrees is the full vertical field of view; aspect is width / height; 0 < near < far.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
    /// Orthographic projection of the view-space box to clip space: x, y in [-1, 1], z from -1 at near to 1 at far.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float near, float far);
    /// The camera-to-world pose at `eye` whose +z faces `target` and whose +y leans toward `up` (the rules of
    /// Quaternion::Facing for degenerate input). Its inverse is the view matrix.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    /// Transforms the point (p, 1) and divides by the resulting w (when it is not 0).
    Vector3 TransformProjective(Vector3 p) const;
    /// Transforms the point by the upper 3x4 part (rotation, scale, translation; no projection).
    Vector3 TransformAffine(Vector3 p) const;
    /// Transforms the direction by the upper 3x3 part (no translation).
    Vector3 TransformDirection(Vector3 v) const;

    /// Column 3's upper part.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// The rotation of the upper 3x3 part with scale (and any shear) removed: its z column is kept, its y column
    /// orthogonalised against z.
    Quaternion GetRotation() const;
    /// The lengths of the upper 3x3 part's columns (always positive: a mirror is not recovered).
    Vector3 ColumnScales() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Exact comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
} // namespace engine
