/*
 * Keeps the list of enabled cameras, runs their full-screen passes in depth order and converts
 * points between world, viewport and screen space. Conversions go through view space: HalfExtents
 * gives the size of the view, PixelViewport places it on the screen, and the screen functions are
 * built on the viewport ones. Depth passes through in z, which lets a projected point be turned
 * back. Cameras enter and leave the shared registry in OnEnable and OnDisable, and RenderAll works
 * on a copy of it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr float MinFieldOfView = 1e-3f;
// Stays below 180 degrees, where the tangent of the half angle has no finite value.
constexpr float MaxFieldOfView = 179.0f;
constexpr float MinHalfHeight = 1e-5f;
// Depths closer to 0 than this are taken as this, so a point in the camera's plane projects far off-screen
// instead of to infinity.
constexpr float MinProjectedDepth = 1e-7f;

// Built on first use, so it is ready however static initialisation is ordered across the program.
ActiveList<Camera>& Registry()
{
    static ActiveList<Camera> list;
    return list;
}

// Keeps the sign, so a point just behind the camera stays behind: -1e-9 becomes -1e-7, while
// exactly 0 becomes +1e-7.
float SafeDepth(float z)
{
    if (std::fabs(z) >= MinProjectedDepth)
        return z;
    return z < 0.0f ? -MinProjectedDepth : MinProjectedDepth;
}
} // namespace

const EnumInfo& DescribeEnum(CameraProjection)
{
    static const EnumInfo info{{{"Perspective", 0}, {"Orthographic", 1}}};
    return info;
}

void Camera::DeclareFields(FieldList<Camera>& f)
{
    f.Add<&Camera::m_projection>("projection");
    f.Add<&Camera::m_fieldOfView>("fieldOfView");
    f.Add<&Camera::m_halfHeight>("halfHeight");
    f.Add<&Camera::m_near>("near");
    f.Add<&Camera::m_far>("far");
    f.Add<&Camera::m_viewport>("viewport");
    f.Add<&Camera::m_depth>("depth");
    f.Add<&Camera::m_layerMask>("layerMask");
}

Camera* Camera::Main()
{
    Camera* found = nullptr;
    Registry().ForEach(
        [&](Camera& c)
        {
            if (!found && c.GetSceneObject() && c.GetSceneObject()->Tag() == "MainCamera")
                found = &c;
        });
    return found;
}

// The sort must be stable, because equal depths have to keep the registry's activation order.
std::vector<Camera*> Camera::All()
{
    std::vector<Camera*> out = Registry().Items();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
    return out;
}

void Camera::OnEnable()
{
    Registry().Add(this);
}

void Camera::OnDisable()
{
    Registry().Remove(this);
}

void Camera::ResetRegistry()
{
    Registry().Clear();
}

namespace
{
// The walks' copies, kept between frames so that rendering allocates nothing once they have grown. A pass that
// renders again from inside finds them taken and makes its own.
std::vector<Camera*> g_cameraWalk;
std::vector<FullScreenPass*> g_passWalk;
} // namespace

void Camera::RenderAll()
{
    // Taking the buffers leaves the globals empty for a nested call; they are handed back at the
    // end.
    std::vector<Camera*> cameras = std::move(g_cameraWalk);
    std::vector<FullScreenPass*> passes = std::move(g_passWalk);
    cameras.clear();
    // Copied first because the registry must not change during ForEach, and a pass may enable or
    // disable cameras.
    Registry().ForEach([&](Camera& c) { cameras.push_back(&c); });
    // By depth, equal depths in the order they became active: an insertion sort is stable and needs no buffer.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->m_depth < cameras[j - 1]->m_depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    for (Camera* camera : cameras)
    {
        // A pass of an earlier camera may have destroyed or disabled this one since the copy was
        // made.
        if (camera->IsDestroyed() || !camera->IsLive())
            continue;
        ++camera->m_renderedFrames;
        const SceneObject* object = camera->GetSceneObject();
        passes.clear();
        // Passes are gathered before any runs, so one that adds or removes components cannot upset
        // this index loop.
        for (std::size_t i = 0; i < object->ComponentCount(); ++i)
            if (auto* pass = dynamic_cast<FullScreenPass*>(object->ComponentAt(i)); pass && !pass->IsDestroyed())
                passes.push_back(pass);
        // Liveness is tested just before each call, since a preceding pass may have switched this
        // one off.
        for (FullScreenPass* pass : passes)
            if (pass->IsLive())
                Engine::Guard([&] { pass->Apply(*camera); });
    }
    g_cameraWalk = std::move(cameras);
    g_passWalk = std::move(passes);
}

void Camera::SetFieldOfView(float degrees)
{
    m_fieldOfView = Scalar::Clamp(degrees, MinFieldOfView, MaxFieldOfView);
}

void Camera::SetHalfHeight(float halfHeight)
{
    m_halfHeight = Scalar::Max(halfHeight, MinHalfHeight);
}

// Near is settled first because far is bounded by it: (10, 5) gives near 10 and far 10.01, so the
// depth range is never empty.
void Camera::SetClipPlanes(float nearClip, float farClip)
{
    m_near = Scalar::Max(nearClip, 1e-5f);
    m_far = Scalar::Max(farClip, m_near * 1.001f);
}

Rect Camera::PixelViewport() const
{
    float x0 = Scalar::Saturate(m_viewport.XMin());
    float y0 = Scalar::Saturate(m_viewport.YMin());
    float x1 = Scalar::Saturate(m_viewport.XMax());
    float y1 = Scalar::Saturate(m_viewport.YMax());
    auto w = static_cast<float>(Screen::Width());
    auto h = static_cast<float>(Screen::Height());
    return Rect::FromCorners(x0 * w, y0 * h, Scalar::Max(x0, x1) * w, Scalar::Max(y0, y1) * h);
}

float Camera::Aspect() const
{
    Rect r = PixelViewport();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

// At 90 degrees the half height is tan(45) = 1, so an aspect of 2 gives (2, 1). Limits are applied
// again here, so the result stays above zero whichever way the fields were set.
Vector2 Camera::HalfExtents() const
{
    float halfH =
        IsOrthographic()
            ? Scalar::Max(m_halfHeight, MinHalfHeight)
            : std::tan(Scalar::Clamp(m_fieldOfView, MinFieldOfView, MaxFieldOfView) * 0.5f * Scalar::DegToRad);
    return {halfH * Aspect(), halfH};
}

Matrix4x4 Camera::ViewToWorld() const
{
    const Transform* t = GetTransform();
    if (!t)
        return Matrix4x4::Identity();
    return Matrix4x4::Compose(t->Position(), t->Rotation(), Vector3::One());
}

Matrix4x4 Camera::WorldToView() const
{
    const Transform* t = GetTransform();
    if (!t)
        return Matrix4x4::Identity();
    // The position is subtracted before the inverse rotation is applied; swapping the factors
    // would turn the offset as well.
    return Matrix4x4::Rotate(Quaternion::Inverse(t->Rotation())) * Matrix4x4::Translate(-t->Position());
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    float nearClip = Scalar::Max(m_near, 1e-5f);
    float farClip = Scalar::Max(m_far, nearClip * 1.001f);
    if (!IsOrthographic())
        return Matrix4x4::Perspective(Scalar::Clamp(m_fieldOfView, MinFieldOfView, MaxFieldOfView), Aspect(), nearClip,
                                      farClip);
    Vector2 e = HalfExtents();
    return Matrix4x4::Orthographic(-e.x, e.x, -e.y, e.y, nearClip, farClip);
}

// In perspective, x and y are divided by depth: with half extents (1, 1), view point (1, 0, 2)
// lands at (0.75, 0.5, 2). Behind the camera the negative depth mirrors x and y, so callers should
// check z.
Vector3 Camera::WorldToViewport(const Vector3& world) const
{
    Vector3 v = WorldToView().TransformAffine(world);
    Vector2 e = HalfExtents();
    float scale = IsOrthographic() ? 1.0f : SafeDepth(v.z);
    return {v.x / (e.x * scale) * 0.5f + 0.5f, v.y / (e.y * scale) * 0.5f + 0.5f, v.z};
}

// Inverse of WorldToViewport: (0.75, 0.5, 2) leads back to view point (1, 0, 2). In perspective,
// depth 0 collapses every input onto the camera's position.
Vector3 Camera::ViewportToWorld(const Vector3& viewport) const
{
    Vector2 e = HalfExtents();
    float scale = IsOrthographic() ? 1.0f : viewport.z;
    Vector3 v{(viewport.x * 2.0f - 1.0f) * e.x * scale, (viewport.y * 2.0f - 1.0f) * e.y * scale, viewport.z};
    return ViewToWorld().TransformAffine(v);
}

Vector3 Camera::ViewportToScreen(const Vector3& viewport) const
{
    Rect r = PixelViewport();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

// An empty viewport divides by 1 instead of 0, so the result stays finite.
Vector3 Camera::ScreenToViewport(const Vector3& screen) const
{
    Rect r = PixelViewport();
    float w = r.width > 0.0f ? r.width : 1.0f;
    float h = r.height > 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::WorldToScreen(const Vector3& world) const
{
    return ViewportToScreen(WorldToViewport(world));
}

Vector3 Camera::ScreenToWorld(const Vector3& screen) const
{
    return ViewportToWorld(ScreenToViewport(screen));
}

// The ray starts on the near plane, not at the eye, so hits closer than that are left out.
Ray Camera::RayFromViewport(const Vector2& viewport) const
{
    float nearClip = Scalar::Max(m_near, 1e-5f);
    Vector3 origin = ViewportToWorld({viewport.x, viewport.y, nearClip});
    const Transform* t = GetTransform();
    if (IsOrthographic() || !t)
        return Ray::Make(origin, t ? t->Forward() : Vector3::Forward());
    // The direction through the point at depth 1 keeps full precision for a near plane close to the eye.
    Vector3 far = ViewportToWorld({viewport.x, viewport.y, 1.0f});
    return Ray::Make(origin, far - t->Position());
}

Ray Camera::RayFromScreen(const Vector2& screen) const
{
    // The depth of 0 is a filler; only x and y are used.
    Vector3 v = ScreenToViewport({screen.x, screen.y, 0.0f});
    return RayFromViewport({v.x, v.y});
}
} // namespace engine
