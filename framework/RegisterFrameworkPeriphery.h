#pragma once

/// Registers the framework's event, task, timer and tween managers, the buff component and the tree list view in the
/// engine's type registry, after the framework's spine. Idempotent.
void RegisterFrameworkPeriphery();
