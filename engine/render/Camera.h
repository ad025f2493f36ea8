#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine
{
struct EnumInfo;

enum class CameraProjection
{
    Perspective,
    Orthographic,
};
const EnumInfo& DescribeEnum(CameraProjection);

/// A view into the scene from its object's world pose: +z is the view direction, +y up; scale is ignored.
///
/// Coordinates:
/// - viewport: x and y in [0, 1] across the camera's viewport rectangle, from its bottom-left corner;
/// - screen: pixels from the bottom-left corner of the screen (engine::Screen), y up;
/// - in both, z is the depth of the point in front of the camera along its view direction, in scene units
///   (negative behind the camera).
/// No pixels are drawn: the render step only counts the frames each enabled camera "renders".
class Camera : public Component
{
    ENGINE_COMPONENT(Camera, Component)
public:
    /// The first active and enabled camera whose object is tagged "MainCamera" (in the order cameras became
    /// active), or null.
    static Camera* Main();
    /// Every active and enabled camera, by ascending depth (equal depths in the order they became active).
    static std::vector<Camera*> All();

    CameraProjection Projection() const { return m_projection; }
    void SetProjection(CameraProjection projection) { m_projection = projection; }
    bool IsOrthographic() const { return m_projection == CameraProjection::Orthographic; }

    /// Full vertical field of view of a perspective camera, degrees in [1e-3, 179].
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Half the view's height of an orthographic camera, scene units (> 0).
    float HalfHeight() const { return m_halfHeight; }
    void SetHalfHeight(float halfHeight);
    /// Near and far clipping distances, scene units, 0 < near < far.
    float NearClip() const { return m_near; }
    float FarClip() const { return m_far; }
    void SetClipPlanes(float nearClip, float farClip);

    /// The part of the screen the camera draws into, in normalised screen units ((0, 0, 1, 1) is all of it).
    Rect Viewport() const { return m_viewport; }
    void SetViewport(const Rect& viewport) { m_viewport = viewport; }
    /// The viewport in pixels: the normalised rectangle clipped to [0, 1] and scaled by the screen size.
    Rect PixelViewport() const;
    /// Width over height of the pixel rectangle (1 when it is empty).
    float Aspect() const;

    /// Drawing order: lower depths first.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    /// Layers drawn, a bit per layer 0..31.
    std::uint32_t LayerMask() const { return m_layerMask; }
    void SetLayerMask(std::uint32_t mask) { m_layerMask = mask; }

    /// World to view space: the inverse of the object's pose without scale.
    Matrix4x4 WorldToView() const;
    Matrix4x4 ViewToWorld() const;
    /// View space to clip space (Matrix4x4::Perspective or Orthographic of this camera).
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewport(const Vector3& world) const;
    Vector3 ViewportToWorld(const Vector3& viewport) const;
    Vector3 WorldToScreen(const Vector3& world) const;
    Vector3 ScreenToWorld(const Vector3& screen) const;
    Vector3 ScreenToViewport(const Vector3& screen) const;
    Vector3 ViewportToScreen(const Vector3& viewport) const;
    /// The ray from the near plane through a screen point (pixels): from the camera's position outward for a
    /// perspective camera, along the view direction for an orthographic one. Unit direction.
    Ray RayFromScreen(const Vector2& screen) const;
    Ray RayFromViewport(const Vector2& viewport) const;

    /// Frames this camera went through the render step while active and enabled.
    std::uint64_t RenderedFrames() const { return m_renderedFrames; }

    static void DeclareFields(FieldList<Camera>& f);

    /// The render step (engine internal): counts a frame for each camera and runs their full-screen passes.
    static void RenderAll();
    static void ResetRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    Vector2 HalfExtents() const;

    CameraProjection m_projection = CameraProjection::Perspective;
    float m_fieldOfView = 60.0f;
    float m_halfHeight = 5.0f;
    float m_near = 0.1f;
    float m_far = 2000.0f; // sees across the whole 3000-unit map from its middle
    Rect m_viewport{0, 0, 1, 1};
    float m_depth = 0.0f;
    std::uint32_t m_layerMask = 0xFFFFFFFFu;
    std::uint64_t m_renderedFrames = 0;
};
} // namespace engine
