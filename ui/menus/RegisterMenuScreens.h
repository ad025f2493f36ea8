#pragma once

/// Registers the menu scene's screens, and resets their once-per-boot state at every engine boot and shutdown
/// (once; later calls do nothing).
void RegisterMenuScreens();
