#pragma once

/// Registers the framework's classes in the engine's type registry, after the engine's own: the world with its
/// entities and bases, the managers (assets with their bundle readers), the behaviour components and the UI helpers.
/// Idempotent.
void RegisterFrameworkTypes();
