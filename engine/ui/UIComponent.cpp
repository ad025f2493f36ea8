/*
 * Keeps two change counters by which caches can tell that they are out of date. The component
 * hooks and the Touch calls push them on, and a change of parts also counts as a change of layout.
 * Layout polls the screen size and the camera rectangles as well, so reading it can itself move it
 * on.
 */
#include "engine/ui/UIComponent.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine
{
namespace
{
struct Stamps
{
    std::uint64_t layout = 1;
    std::uint64_t parts = 1;
    int screenWidth = 0;
    int screenHeight = 0;
};

Stamps& State()
{
    static Stamps stamps;
    return stamps;
}
} // namespace

std::uint64_t UIStamp::Layout()
{
    Stamps& s = State();
    if (s.screenWidth != Screen::Width() || s.screenHeight != Screen::Height())
    {
        s.screenWidth = Screen::Width();
        s.screenHeight = Screen::Height();
        ++s.layout;
    }
    if (Canvas::CameraRectsChanged())
        ++s.layout;
    return s.layout;
}

std::uint64_t UIStamp::Parts()
{
    return State().parts;
}

void UIStamp::TouchLayout()
{
    ++State().layout;
}

void UIStamp::TouchParts()
{
    ++State().parts;
    ++State().layout;
}

void UIStamp::Reset()
{
    // Counters only move forward: caches built before a reset must never look current afterwards.
    TouchParts();
}

void UIComponent::OnAwake()
{
    // Counted before the hook runs, so a cache checked inside OnUIAwake already sees the change.
    UIStamp::TouchParts();
    OnUIAwake();
}

void UIComponent::OnEnable()
{
    UIStamp::TouchLayout();
    OnUIEnable();
}

void UIComponent::OnDisable()
{
    UIStamp::TouchLayout();
    OnUIDisable();
}

void UIComponent::OnDestroy()
{
    UIStamp::TouchParts();
    OnUIDestroy();
}
} // namespace engine
