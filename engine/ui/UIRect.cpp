/*
 * Works out where a UI rectangle lies on screen from its anchors, pivot, offsets and the
 * transform's rotation and scale, relative to the frame of its parent. Frame does this on demand
 * by recursing upward, while the layout pass hands parent frames down through PlaceIn and
 * StoreFrame; both fill the same cache. A cached frame holds while the shared layout stamp and the
 * transform's version stay the same, so the setters touch the stamp when a value really changes.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutHints.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIGroup.h"

namespace engine
{
namespace
{
template <class T>
void TakeFirst(T*& slot, Component* c)
{
    // The first match in component order wins; a failed cast leaves the slot null for a later
    // component.
    if (!slot)
        slot = dynamic_cast<T*>(c);
}

UIFrame ScreenFrame()
{
    return {Affine2::Identity(), Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
}
} // namespace

UIParts UIParts::Of(const SceneObject& object)
{
    UIParts parts;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        Component* c = object.ComponentAt(i);
        // One cast rules out other components before the eight below. Disabled ones are kept, so
        // callers test Enabled themselves.
        if (c->IsDestroyed() || !dynamic_cast<UIComponent*>(c))
            continue;
        TakeFirst(parts.canvas, c);
        TakeFirst(parts.group, c);
        TakeFirst(parts.graphic, c);
        TakeFirst(parts.mask, c);
        TakeFirst(parts.layout, c);
        TakeFirst(parts.fitter, c);
        TakeFirst(parts.element, c);
        TakeFirst(parts.scroll, c);
    }
    return parts;
}

void UIRect::Changed() const
{
    // The stamp is shared by all rectangles, so cached frames below this one go stale too without
    // being told.
    UIStamp::TouchLayout();
}

void UIRect::SetAnchorMin(Vector2 v)
{
    // An equal value must not touch the stamp: UILayout::Rebuild repeats its pass while the stamp
    // moves, so a layout storing the same numbers again would keep it from settling.
    if (v == m_anchorMin)
        return;
    m_anchorMin = v;
    Changed();
}

void UIRect::SetAnchorMax(Vector2 v)
{
    if (v == m_anchorMax)
        return;
    m_anchorMax = v;
    Changed();
}

void UIRect::SetAnchors(Vector2 min, Vector2 max)
{
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void UIRect::SetPivot(Vector2 v)
{
    if (v == m_pivot)
        return;
    m_pivot = v;
    Changed();
}

void UIRect::SetAnchorOffset(Vector2 v)
{
    if (v == m_anchorOffset)
        return;
    m_anchorOffset = v;
    Changed();
}

void UIRect::SetSizeOffset(Vector2 v)
{
    if (v == m_sizeOffset)
        return;
    m_sizeOffset = v;
    Changed();
}

void UIRect::SetSize(Vector2 size)
{
    SetSizeAlongAxis(0, size.x);
    SetSizeAlongAxis(1, size.y);
}

void UIRect::SetSizeAlongAxis(int axis, float size)
{
    Vector2 parentSize = ParentFrame().local.Size();
    Vector2 delta = m_sizeOffset;
    // Inverts the size formula in Place. With a parent 200 wide and anchors 0 to 1, a size of 150
    // stores -50; with equal anchors the offset is the size itself.
    delta[axis] = size - parentSize[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
    SetSizeOffset(delta);
}

std::array<Vector2, 4> UIRect::ScreenCorners() const
{
    const UIFrame& f = Frame();
    const Rect& r = f.local;
    return {f.toScreen.Apply({r.XMin(), r.YMin()}), f.toScreen.Apply({r.XMin(), r.YMax()}),
            f.toScreen.Apply({r.XMax(), r.YMax()}), f.toScreen.Apply({r.XMax(), r.YMin()})};
}

Rect UIRect::ScreenRect() const
{
    const UIFrame& f = Frame();
    return f.toScreen.ApplyRect(f.local);
}

Affine2 UIRect::RotationScale() const
{
    const Transform* t = GetTransform();
    if (!t)
        return Affine2::Identity();
    Quaternion q = t->LocalRotation();
    Vector3 s = t->LocalScale();
    if (q == Quaternion::Identity() && s.x == 1 && s.y == 1)
        return Affine2::Identity();
    // The turned axes keep just their x and y, so a rotation of 60 degrees about the y axis draws
    // the rectangle at half width.
    Vector3 x = q * Vector3{1, 0, 0};
    Vector3 y = q * Vector3{0, 1, 0};
    return Affine2::FromAxes({x.x * s.x, x.y * s.x}, {y.x * s.y, y.y * s.y}, {0, 0});
}

UIFrame UIRect::Place(const UIFrame& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchorOffset,
                      Vector2 sizeOffset, const Affine2& rotationScale)
{
    Vector2 parentSize = parent.local.Size();
    Vector2 span{anchorMax.x - anchorMin.x, anchorMax.y - anchorMin.y};
    // For a parent from x -100 to 100, anchors 0.25 to 0.75, pivot 0.5 and size offset 20, the
    // width is 0.5 * 200 + 20 = 120 and the anchor point is -100 + 0.5 * 200 = 0.
    Vector2 size{span.x * parentSize.x + sizeOffset.x, span.y * parentSize.y + sizeOffset.y};
    Vector2 anchorPoint{parent.local.x + (anchorMin.x + span.x * pivot.x) * parentSize.x,
                        parent.local.y + (anchorMin.y + span.y * pivot.y) * parentSize.y};
    Vector2 pivotPosition = anchorPoint + anchorOffset;
    UIFrame frame;
    // Local space has the pivot at its origin, so rotation and scale act about the pivot before
    // the translation moves it into the parent.
    frame.local = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    frame.toScreen = parent.toScreen * Affine2::Translate(pivotPosition) * rotationScale;
    return frame;
}

UIFrame UIRect::FrameOf(const SceneObject& object)
{
    if (const UIRect* rect = object.GetComponent<UIRect>())
        return rect->Frame();
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled() && canvas->IsRoot())
        return canvas->RootFrame();
    // An object with neither a rectangle nor an enabled root canvas passes its parent's frame
    // through unchanged.
    if (object.Parent())
        return FrameOf(*object.Parent());
    return ScreenFrame();
}

UIFrame UIRect::ParentFrame() const
{
    const SceneObject* owner = GetSceneObject();
    if (owner && owner->Parent())
        return FrameOf(*owner->Parent());
    return ScreenFrame();
}

const UIFrame& UIRect::Frame() const
{
    std::uint64_t stamp = UIStamp::Layout();
    const Transform* t = GetTransform();
    std::uint64_t version = t ? t->Version() : 0;
    // Both must match: the stamp covers settings here and above, the version covers this object's
    // own transform.
    if (stamp == m_frameStamp && version == m_frameVersion)
        return m_frame;
    const SceneObject* owner = GetSceneObject();
    const Canvas* canvas = owner ? owner->GetComponent<Canvas>() : nullptr;
    if (canvas && canvas->Enabled() && canvas->IsRoot())
        m_frame = canvas->RootFrame();
    else
        m_frame =
            Place(ParentFrame(), m_anchorMin, m_anchorMax, m_pivot, m_anchorOffset, m_sizeOffset, RotationScale());
    if (t)
        (void)t->LocalToWorld(); // a clean transform passes later changes above it on to its change count
    m_frameStamp = UIStamp::Layout();
    m_frameVersion = t ? t->Version() : 0;
    return m_frame;
}

const UIFrame& UIRect::PlaceIn(const UIFrame& parent) const
{
    StoreFrame(Place(parent, m_anchorMin, m_anchorMax, m_pivot, m_anchorOffset, m_sizeOffset, RotationScale()));
    return m_frame;
}

void UIRect::StoreFrame(const UIFrame& frame) const
{
    // Recording the same stamp and version as Frame lets later reads reuse the pass's placement
    // without walking up the parents.
    m_frame = frame;
    const Transform* t = GetTransform();
    if (t)
        (void)t->LocalToWorld();
    m_frameStamp = UIStamp::Layout();
    m_frameVersion = t ? t->Version() : 0;
}

const UIParts& UIRect::Parts() const
{
    // Parts follow their own stamp, so a layout change alone does not repeat the component scan.
    if (m_partsStamp != UIStamp::Parts())
    {
        m_parts = GetSceneObject() ? UIParts::Of(*GetSceneObject()) : UIParts{};
        m_partsStamp = UIStamp::Parts();
    }
    return m_parts;
}

Canvas* UIRect::RootCanvas() const
{
    Canvas* root = nullptr;
    for (const SceneObject* o = GetSceneObject(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled())
            root = c;
    return root;
}

// The cached frame and parts are not listed, as they are derived again from these fields, the
// transform and the tree.
void UIRect::DeclareFields(FieldList<UIRect>& f)
{
    f.Add<&UIRect::m_anchorMin>("anchorMin");
    f.Add<&UIRect::m_anchorMax>("anchorMax");
    f.Add<&UIRect::m_pivot>("pivot");
    f.Add<&UIRect::m_anchorOffset>("anchorOffset");
    f.Add<&UIRect::m_sizeOffset>("sizeOffset");
}
} // namespace engine
