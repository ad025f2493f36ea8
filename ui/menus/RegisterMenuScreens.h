#pragma once

/// Registers the menu scene's screens (once; later calls do nothing).
void RegisterMenuScreens();
