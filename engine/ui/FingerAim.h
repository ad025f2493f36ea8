#pragma once

#include "engine/input/InputScript.h"

#include <string>

namespace engine
{
/// Aims a scripted finger at the UI object at `path` as a player would: at the centre of the part of its rectangle
/// that is on the screen and inside every clipping mask above it, and only when the UI's hit test at that point finds
/// the object itself or one below it. Otherwise it refuses, saying why: the object is missing, inactive, off screen
/// or clipped away, or the hit lands on another object (named by its path) or on nothing.
InputScript::Aim AimFinger(const std::string& path);
/// Whether the UI object at a path (`text` false), or an enabled text holding `what` (`text` true), is active, not
/// faded out and at least partly on the screen and inside its clipping masks (whether or not a tap would reach it).
bool ShownOnScreen(bool text, const std::string& what);
} // namespace engine
