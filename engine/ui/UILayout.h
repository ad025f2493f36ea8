#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/PointerEvent.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Canvas;
class Graphic;
class SceneObject;

/// A graphic as the last layout pass left it: where it is and whether the pointer can hit it.
struct UIDrawItem
{
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    /// The root canvas it is drawn on.
    Canvas* canvas = nullptr;
    /// From screen pixels to the graphic's own space, and its rectangle there.
    Affine2 toLocal;
    Rect local;
    /// The screen area the masks above it leave visible (when `clipped`).
    Rect clip;
    bool clipped = false;
    /// A hit-test target under no UI group that lets the pointer through.
    bool hitTestable = false;
    /// Opacity from the UI groups above it.
    float groupAlpha = 1;

    /// The groups' opacity times the graphic's own alpha now (a tint or a fade of the graphic needs no pass).
    float Alpha() const;
};

/// The layout pass and the hit-test list built with it.
///
/// The pass visits every root canvas in draw order (camera canvases below overlay canvases, then ascending sort
/// order, then the order the canvases became active), and in each the active objects in hierarchy pre-order. At
/// each object it sizes the rectangle by its FitToContent, places the rectangle in its parent's, lets its
/// layout place the children, combines UI groups and masks, and lists its graphic. A pass repeats (at
/// most three times) while it still changes rectangles, and one that has not settled goes on at the next frame
/// step, so nested fitters and layouts settle in one frame.
///
/// A frame in which nothing changed runs no pass: the pointer routing and the layout step of each frame (Update)
/// run one only when a setting the pass reads has changed (UIStamp::Layout), when the tree it walked is no longer
/// the same (an object re-parented, moved among its siblings, added, removed, activated or deactivated), when an
/// object's rotation or scale has changed, or when the last pass had not settled yet. Queries run a pass first
/// when a setting has changed since the last one; a new tree shape or a changed rotation or scale reaches them
/// from the next frame step. Rectangle reads (UIRect) always see every change at once.
class UILayout
{
public:
    /// Runs the pass now.
    static void Rebuild();
    /// Runs the pass when a setting changed since the last one (what queries do).
    static void EnsureCurrent();
    /// Runs the pass when anything it depends on changed since the last one (the frame steps, the UI dump, an
    /// input script's click on an object).
    static void Update();
    /// Every listed graphic, in draw order (the first is drawn first, below the others).
    static const std::vector<UIDrawItem>& DrawList();

    /// Every hit-testable graphic under `screen`, topmost first, into `out` (cleared first).
    static void HitTestAll(Vector2 screen, std::vector<UIHit>& out);
    /// The topmost hit-testable graphic under `screen` (an invalid hit when none).
    static UIHit HitTestTop(Vector2 screen);
    /// Whether the draw item would be hit at `screen`.
    static bool Hits(const UIDrawItem& item, Vector2 screen);

    /// Whether root canvas `a` is drawn before (below) root canvas `b`.
    static bool DrawsBefore(const Canvas& a, const Canvas& b);
    /// Passes run since boot: a hit found over the same point in the same pass count is still the hit.
    static std::uint64_t PassCount();
    static void Reset();
};
} // namespace engine
