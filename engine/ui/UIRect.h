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
class UIGroup;
class FitToContent;
class Graphic;
class LayoutHints;
class Layout;
class ClipRect;
class ScrollView;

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
    UIGroup* group = nullptr;
    Graphic* graphic = nullptr;
    ClipRect* mask = nullptr;
    Layout* layout = nullptr;
    FitToContent* fitter = nullptr;
    LayoutHints* element = nullptr;
    ScrollView* scroll = nullptr;

    /// Scans the object's components.
    static UIParts Of(const SceneObject& object);
};

/// The rectangle of a UI object, placed relative to its parent's rectangle. The anchors are fractions of the
/// parent's rectangle (0..1 on each axis): equal anchors pin a point, different anchors stretch. The pivot is a
/// fraction of this rectangle (0..1) around which it is placed, rotated and scaled. The anchor offset is the
/// pivot's offset from the anchor point and the size offset is the size beyond the anchors' span, both in reference
/// pixels.
///
/// The parent's rectangle is that of the nearest ancestor with a UIRect; an object without one passes its parent's
/// rectangle on unchanged. Under a root canvas the canvas gives the outermost rectangle; outside any canvas the
/// screen does, one unit per pixel. The object's Transform contributes its local rotation (about z) and scale;
/// its local position is not used.
///
/// A UIRect added in code starts 100 x 100 with centred anchors and pivot; one made from a scene file's `rect`
/// keeps those defaults for the members the file leaves out, except the size offset, which is then 0 (the
/// rectangle spans its anchors).
///
/// Reads are always current: the rectangle is recomputed when this object, a parent, the canvas or the screen has
/// changed. Layouts and fitters set anchors, positions and sizes of the rectangles they drive during the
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
    Vector2 AnchorOffset() const { return m_anchorOffset; }
    void SetAnchorOffset(Vector2 v);
    /// The size beyond the span of the anchors, reference pixels (the whole size when the anchors are equal).
    Vector2 SizeOffset() const { return m_sizeOffset; }
    void SetSizeOffset(Vector2 v);

    /// The rectangle in its own space: origin at the pivot, reference pixels.
    Rect GetRect() const { return Frame().local; }
    /// Width and height, reference pixels.
    Vector2 Size() const { return Frame().local.Size(); }
    /// Sets the size offset so that the size becomes `size` with the current anchors.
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
                         Vector2 anchorOffset, Vector2 sizeOffset, const Affine2& rotationScale);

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
    Vector2 m_anchorOffset{0, 0};
    Vector2 m_sizeOffset{100, 100};

    mutable UIFrame m_frame;
    mutable std::uint64_t m_frameStamp = 0;
    mutable std::uint64_t m_frameVersion = 0;
    mutable UIParts m_parts;
    mutable std::uint64_t m_partsStamp = 0;
};
} // namespace engine
