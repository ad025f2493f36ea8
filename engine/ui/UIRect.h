#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UIComponent.h"

#include <array>
#include <cstdint>

namespace engine
{
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;
class ScrollRect;

/// Where a rectangle sits: the map from its own space to screen pixels, and the rectangle in its own space (units
/// of the canvas's reference pixels, origin at the pivot).
struct UIFrame
{
    Affine2 toScreen;
    Rect local;
};

/// The toolkit's components found on one object, cached by its UIRect (toolkit internal).
struct UIParts
{
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    ScrollRect* scroll = nullptr;

    /// Scans the object's components.
    static UIParts Of(const SceneObject& object);
};

/// The rectangle of a UI object, placed relative to its parent's rectangle. The anchors are fractions of the
/// parent's rectangle (0..1 on each axis): equal anchors pin a point, different anchors stretch. The pivot is a
/// fraction of this rectangle (0..1) around which it is placed, rotated and scaled. The anchored position is the
/// pivot's offset from the anchor point and the size delta is the size beyond the anchors' span, both in reference
/// pixels.
///
/// The parent's rectangle is that of the nearest ancestor with a UIRect; an object without one passes its parent's
/// rectangle on unchanged. Under a root canvas the canvas gives the outermost rectangle; outside any canvas the
/// screen does, one unit per pixel. The object's Transform contributes its local rotation (about z) and scale;
/// its local position is not used.
///
/// A UIRect added in code starts 100 x 100 with centred anchors and pivot; one made from a scene file's `rect`
/// keeps those defaults for the members the file leaves out, except the size delta, which is then 0 (the
/// rectangle spans its anchors).
///
/// Reads are always current: the rectangle is recomputed when this object, a parent, the canvas or the screen has
/// changed. Layout groups and fitters set anchors, positions and sizes of the rectangles they drive during the
/// layout pass (UILayout).
class UIRect final : public UIComponent
{
    ENGINE_COMPONENT(UIRect, UIComponent)
public:
    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 v);
    /// The pivot's offset from the anchor point, reference pixels.
    Vector2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    /// The size beyond the span of the anchors, reference pixels (the whole size when the anchors are equal).
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v);

    /// The rectangle in its own space: origin at the pivot, reference pixels.
    Rect GetRect() const { return Frame().local; }
    /// Width and height, reference pixels.
    Vector2 Size() const { return Frame().local.Size(); }
    /// Sets the size delta so that the size becomes `size` with the current anchors.
    void SetSize(Vector2 size);
    /// The same along one axis (0: x, 1: y).
    void SetSizeAlongAxis(int axis, float size);

    /// The corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> ScreenCorners() const;
    /// The smallest axis-aligned rectangle on the screen holding the four corners, pixels.
    Rect ScreenRect() const;
    /// The map from this rectangle's own space to the screen and the rectangle itself.
    const UIFrame& Frame() const;
    /// The frame this rectangle is placed in (its parent's, a canvas's or the screen's).
    UIFrame ParentFrame() const;

    /// The root canvas above this object (or on it); null outside every canvas.
    Canvas* RootCanvas() const;

    /// The rectangle this object and its parent give: this object's UIRect, else its parent's, else the screen's.
    static UIFrame FrameOf(const SceneObject& object);
    /// Places a rectangle with the given settings in `parent`: the pure layout rule.
    static UIFrame Place(const UIFrame& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 anchoredPosition, Vector2 sizeDelta, const Affine2& rotationScale);

    static void DeclareFields(FieldList<UIRect>& f);

    // Toolkit internals ---------------------------------------------------------------------------------------
    /// Computes this rectangle in `parent` and keeps it as current.
    const UIFrame& PlaceIn(const UIFrame& parent) const;
    /// Keeps `frame` as current (a root canvas's rectangle).
    void StoreFrame(const UIFrame& frame) const;
    /// The toolkit components of this object, rescanned after components come or go.
    const UIParts& Parts() const;
    /// The object's rotation about z and its scale as a 2D map.
    Affine2 RotationScale() const;

private:
    void Changed() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};

    mutable UIFrame m_frame;
    mutable std::uint64_t m_frameStamp = 0;
    mutable std::uint64_t m_frameVersion = 0;
    mutable UIParts m_parts;
    mutable std::uint64_t m_partsStamp = 0;
};
} // namespace engine
