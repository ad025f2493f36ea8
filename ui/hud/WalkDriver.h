#pragma once

#include "engine/input/InputScript.h"

#include <string>

/// Plays an input script's goal-directed steps with the run's own controls, as a finger would: "walkTo" drags the
/// movement joystick (UIOperation's "Move" area) toward the next corner of the navigation-mesh path from the player
/// to the target, turning the drag as the player's facing and the path turn; "turnTo" swipes the screen's right half
/// until the reticle rests on the target; "fire" holds and drags a fire button at a target until it is dead. A walk
/// that fights stops for what comes at the player, and one with a parent ("in") searches it for the nearest of a kind.
engine::InputScript::Drive DriveScriptStep(const engine::InputScript::Step& step);
