#pragma once

/// Registers every class of the game in the engine's type registry (scene components, entities, screens, managers,
/// behaviour components and start-up hooks), after the engine's own, by calling each subsystem's list. Idempotent;
/// called by the host, the tools and each test program's main.
void RegisterGameTypes();
