/*
 * Writes the active UI as indented text by walking down from each root canvas in draw order. The
 * layout is brought up to date first, so the rectangles printed are current. The clip area travels
 * down the recursion by value, so a mask affects what is below it and not its siblings.
 */
#include "engine/ui/DumpUi.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/Control.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cstdio>

namespace engine
{
namespace
{
std::string Number(float v)
{
    if (v == 0)
        v = 0; // no "-0"
    char buffer[32];
    // Six significant digits keep the text short and stable: 1234.5678 is written as 1234.57.
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
    return buffer;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        // A line break is written as a backslash and an n, so a text of several lines still takes
        // one line of the dump.
        if (c == '\n')
        {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

bool Overlaps(const Rect& a, const Rect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    return a.XMax() > b.XMin() && a.XMin() < b.XMax() && a.YMax() > b.YMin() && a.YMin() < b.YMax();
}

struct DumpState
{
    Rect clip;
    bool clipped = false;
};

void DumpObject(const SceneObject& object, int depth, DumpState state, std::string& out)
{
    if (object.IsDestroyed() || !object.ActiveInTree())
        return;
    UIFrame frame = UIRect::FrameOf(object);
    Rect screen = frame.toScreen.ApplyRect(frame.local);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += object.Path() + " [" + Number(screen.x) + ", " + Number(screen.y) + ", " + Number(screen.width) + ", " +
            Number(screen.height) + "]";
    if (const Text* text = object.GetComponent<Text>(); text && text->Enabled())
        line += " text=" + Quoted(text->GetText());
    if (const Control* control = object.GetComponent<Control>(); control && control->Enabled())
        line += std::string(" interactable=") + (control->IsInteractable() ? "true" : "false");
    float alpha = UIGroup::At(object).alpha;
    if (alpha < 1)
        line += " alpha=" + Number(alpha);
    // Tested before the object's own mask is added, because a mask clips its descendants and not
    // itself.
    if (state.clipped && !Overlaps(screen, state.clip))
        line += " clipped";
    out += line + "\n";
    if (const ClipRect* mask = object.GetComponent<ClipRect>(); mask && mask->Enabled())
    {
        // Nested masks narrow the area: a clip from x 0 to 100 and a mask from 50 to 200 leave 50
        // to 100. The first mask has nothing to intersect with and is taken whole.
        state.clip = state.clipped ? Rect::FromCorners(std::max(state.clip.XMin(), screen.XMin()),
                                                       std::max(state.clip.YMin(), screen.YMin()),
                                                       std::min(state.clip.XMax(), screen.XMax()),
                                                       std::min(state.clip.YMax(), screen.YMax()))
                                   : screen;
        state.clipped = true;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        DumpObject(*object.Child(i), depth + 1, state, out);
}
} // namespace

std::string DumpUi()
{
    UILayout::Update();
    std::vector<Canvas*> roots;
    // Canvases below another enabled canvas are reached through their parents, and listing them
    // here too would print them twice.
    for (Canvas* canvas : Canvas::ActiveCanvases())
        if (canvas->IsRoot())
            roots.push_back(canvas);
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b) { return UILayout::DrawsBefore(*a, *b); });
    std::string out;
    for (const Canvas* canvas : roots)
        DumpObject(*canvas->GetSceneObject(), 0, DumpState{}, out);
    return out;
}
} // namespace engine
