/*
 * Works out how a root canvas maps reference pixels to screen pixels and keeps the list of enabled
 * canvases. The setters touch the layout stamp even when the value is refused or unchanged.
 * RootFrame takes the covered area from PixelViewport and the scale from ScaleFactor, which
 * measures the same viewport when it fits the reference resolution. Enabling and disabling
 * maintain the registry that ActiveCanvases and CameraRectsChanged read.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::uint64_t& ActivationCounter()
{
    static std::uint64_t counter = 0;
    return counter;
}
} // namespace

const EnumInfo& DescribeEnum(CanvasRenderMode)
{
    static const EnumInfo info{{{"Overlay", 0}, {"Camera", 1}}};
    return info;
}

const EnumInfo& DescribeEnum(CanvasScaleMode)
{
    static const EnumInfo info{{{"FixedScale", 0}, {"FitReference", 1}}};
    return info;
}

void Canvas::SetRenderMode(CanvasRenderMode mode)
{
    m_renderMode = mode;
    UIStamp::TouchLayout();
}

Camera* Canvas::GetCamera() const
{
    return m_camera.Get();
}

void Canvas::SetCamera(Camera* camera)
{
    m_camera = camera;
    UIStamp::TouchLayout();
}

void Canvas::SetSortOrder(int order)
{
    m_sortOrder = order;
    UIStamp::TouchLayout();
}

void Canvas::SetScaleMode(CanvasScaleMode mode)
{
    m_scaleMode = mode;
    UIStamp::TouchLayout();
}

void Canvas::SetConstantScale(float scale)
{
    // Zero, negative and NaN factors are refused and the old one stays, because RootFrame divides
    // by the scale.
    if (scale > 0)
        m_scaleFactor = scale;
    UIStamp::TouchLayout();
}

void Canvas::SetReferenceResolution(Vector2 resolution)
{
    if (resolution.x > 0 && resolution.y > 0)
        m_referenceResolution = resolution;
    UIStamp::TouchLayout();
}

void Canvas::SetWidthHeightBalance(float balance)
{
    m_widthHeightBalance = Scalar::Saturate(balance);
    UIStamp::TouchLayout();
}

bool Canvas::IsRoot() const
{
    const SceneObject* owner = GetSceneObject();
    // The walk starts at the parent, so a canvas does not count itself, and a disabled canvas
    // above does not stop this one from being a root.
    for (const SceneObject* o = owner ? owner->Parent() : nullptr; o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled())
            return false;
    return true;
}

float Canvas::ScaleForScreen(Vector2 size, Vector2 reference, float balance)
{
    // An empty size or reference gives a neutral 1, which keeps the divisions and logarithms below
    // finite.
    if (reference.x <= 0 || reference.y <= 0 || size.x <= 0 || size.y <= 0)
        return 1.0f;
    float byWidth = size.x / reference.x;
    float byHeight = size.y / reference.y;
    if (balance <= 0)
        return byWidth;
    if (balance >= 1)
        return byHeight;
    // Blending the logarithms keeps the blend symmetric: a screen twice as wide and half as high scales by 1.
    float logWidth = std::log2(byWidth);
    float logHeight = std::log2(byHeight);
    // With a 1920 by 1080 reference, a 3840 by 1080 screen and a balance of 0.5, the logarithms
    // are 1 and 0, so the scale is 2 to the power 0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * balance);
}

Rect Canvas::PixelViewport() const
{
    if (m_renderMode == CanvasRenderMode::Camera)
        if (const Camera* camera = m_camera.Get())
            return camera->PixelViewport();
    return Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const
{
    if (m_scaleMode == CanvasScaleMode::FixedScale)
        return m_scaleFactor > 0 ? m_scaleFactor : 1.0f;
    return ScaleForScreen(PixelViewport().Size(), m_referenceResolution, m_widthHeightBalance);
}

UIFrame Canvas::RootFrame() const
{
    Rect pixels = PixelViewport();
    float scale = ScaleFactor();
    // On a 3840 by 2160 screen at scale 2 the local rectangle is 1920 by 1080 from (-960, -540),
    // and its origin lands on pixel (1920, 1080).
    Vector2 size{pixels.width / scale, pixels.height / scale};
    UIFrame frame;
    frame.local = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    frame.toScreen = Affine2{scale, 0, 0, scale, pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f};
    return frame;
}

const std::vector<Canvas*>& Canvas::ActiveCanvases()
{
    return Registry();
}

bool Canvas::CameraRectsChanged()
{
    bool changed = false;
    for (Canvas* canvas : Registry())
        if (canvas->m_renderMode == CanvasRenderMode::Camera)
        {
            Rect pixels = canvas->PixelViewport();
            changed = changed || !(pixels == canvas->m_seenPixelRect);
            // Stored even after a change was found, so one call takes in the moves of all camera
            // canvases and the next reports only new ones.
            canvas->m_seenPixelRect = pixels;
        }
    return changed;
}

void Canvas::OnUIEnable()
{
    // Taken anew on each enable, so a canvas switched off and on again sorts after the others of
    // equal order.
    m_activationOrder = ++ActivationCounter();
    Registry().push_back(this);
}

void Canvas::OnUIDisable()
{
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::ResetRegistry()
{
    Registry().clear();
}

void Canvas::DeclareFields(FieldList<Canvas>& f)
{
    f.Add<&Canvas::m_renderMode>("renderMode");
    f.Add<&Canvas::m_camera>("camera");
    f.Add<&Canvas::m_sortOrder>("sortOrder");
    f.Add<&Canvas::m_scaleMode>("scaleMode");
    f.Add<&Canvas::m_scaleFactor>("scaleFactor");
    f.Add<&Canvas::m_referenceResolution>("referenceResolution");
    f.Add<&Canvas::m_widthHeightBalance>("widthHeightBalance");
}
} // namespace engine
