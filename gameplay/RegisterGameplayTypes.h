#pragma once

/// Registers the gameplay classes in the engine's type registry, and gives the file manager the binding of the
/// save records and the debug save key's action (write the progress record). Idempotent; after the framework's.
void RegisterGameplayTypes();
