#pragma once

/// Registers every class of the game in the engine's type registry (scene components, entities, screens, managers,
/// behaviour components and start-up hooks), after the engine's own. Idempotent; called by the host and by each test
/// program's main.
void RegisterGameTypes();

// One list per subsystem folder, each idempotent.
void RegisterFrameworkTypes();
void RegisterUiScreens();
