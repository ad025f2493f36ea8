#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIRect.h"

#include <vector>

namespace engine
{
class Camera;
struct EnumInfo;

/// How a canvas is shown.
enum class CanvasRenderMode
{
    Overlay, ///< over the whole screen, above every camera
    Camera,  ///< over the pixel rectangle of its camera (over the screen while it has none)
};
const EnumInfo& DescribeEnum(CanvasRenderMode);

/// How a canvas turns reference pixels into screen pixels.
enum class CanvasScaleMode
{
    FixedScale,   ///< a fixed scale factor
    FitReference, ///< scaled so that the reference resolution fits, matching width, height or between
};
const EnumInfo& DescribeEnum(CanvasScaleMode);

/// The root of a UI tree. A root canvas (one without a canvas above it) covers the screen, or its camera's part of
/// the screen, with a rectangle measured in reference pixels, and draws above the canvases of lower sort order. A
/// canvas below another canvas is part of that canvas and only adds its own rectangle.
class Canvas final : public UIComponent
{
    ENGINE_COMPONENT(Canvas, UIComponent)
public:
    CanvasRenderMode RenderMode() const { return m_renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    /// The camera of a camera canvas (null: none).
    Camera* GetCamera() const;
    void SetCamera(Camera* camera);
    /// Root canvases draw in ascending sort order (equal orders: in the order they became active).
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);

    CanvasScaleMode ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(CanvasScaleMode mode);
    /// The fixed factor of FixedScale, screen pixels per reference pixel (> 0).
    float ConstantScale() const { return m_scaleFactor; }
    void SetConstantScale(float scale);
    /// The resolution the UI is designed for, pixels (both > 0).
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    /// 0 scales by the width, 1 by the height, values between blend the two on a logarithmic scale.
    float WidthHeightBalance() const { return m_widthHeightBalance; }
    void SetWidthHeightBalance(float balance);

    /// True when no enabled canvas is above this one.
    bool IsRoot() const;
    /// Screen pixels per reference pixel now.
    float ScaleFactor() const;
    /// The part of the screen the canvas covers, pixels.
    Rect PixelViewport() const;
    /// The frame of a root canvas: its rectangle centred on its pixel rectangle, in reference pixels.
    UIFrame RootFrame() const;

    /// The scale of FitReference for a screen of `size` pixels.
    static float ScaleForScreen(Vector2 size, Vector2 reference, float balance);
    /// Every active and enabled canvas, in the order they became so.
    static const std::vector<Canvas*>& ActiveCanvases();
    /// Order of becoming active, for ties of the sort order.
    std::uint64_t ActivationOrder() const { return m_activationOrder; }

    /// True when the pixel rectangle of an active camera canvas moved since the last call (its camera's viewport or
    /// the camera itself changed), so that rectangles under it are placed anew.
    static bool CameraRectsChanged();

    static void DeclareFields(FieldList<Canvas>& f);
    static void ResetRegistry();

private:
    void OnUIEnable() override;
    void OnUIDisable() override;

    CanvasRenderMode m_renderMode = CanvasRenderMode::Overlay;
    Ref<Camera> m_camera;
    int m_sortOrder = 0;
    CanvasScaleMode m_scaleMode = CanvasScaleMode::FitReference;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{1920, 1080};
    float m_widthHeightBalance = 0.0f;
    std::uint64_t m_activationOrder = 0;
    Rect m_seenPixelRect;
};
} // namespace engine
