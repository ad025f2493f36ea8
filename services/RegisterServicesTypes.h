#pragma once

/// Registers the platform services (the ad manager, the device-identifier components) in the engine's type
/// registry and resets their process-wide state at every engine boot and shutdown. Idempotent; after the
/// framework's.
void RegisterServicesTypes();
