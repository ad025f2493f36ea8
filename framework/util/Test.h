#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

#include <string>

/// A scene script for checking look rotations: each frame it writes to the engine log the x and y Euler angles
/// (degrees, in (-180, 180]) of the rotation that looks from `cube` to `cube2` with `cube1`'s forward axis as up,
/// as "x-y".
class Test : public engine::Script
{
    ENGINE_COMPONENT(Test, engine::Script)
public:
    engine::Ref<engine::Transform> cube;
    engine::Ref<engine::Transform> cube1;
    engine::Ref<engine::Transform> cube2;

    static void DeclareFields(engine::FieldList<Test>& f);

    /// The line written this frame; InvalidOperationError when a transform is not set.
    std::string AnglesText() const;

protected:
    void OnUpdate() override;
};
