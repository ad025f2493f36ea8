#pragma once

#include <string>

namespace engine
{
/// The visible UI as text, one line per active object under each root canvas (in draw order), indented by depth:
/// `<object path> [x, y, width, height]` (its rectangle on the screen, pixels), then ` text="…"` for a text,
/// ` interactable=true|false` for a control, ` alpha=<a>` under UI groups that fade it, ` clipped` when a mask
/// hides it entirely. For the host's --dump-ui and for tests.
std::string DumpUi();
} // namespace engine
