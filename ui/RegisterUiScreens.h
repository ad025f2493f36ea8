#pragma once

/// Registers the game's screens (the run's heads-up display and game over, the inventory, the pop-ups, the settings
/// and the menu scene's screens) in the engine's type registry, after the framework's. Idempotent.
void RegisterUiScreens();
