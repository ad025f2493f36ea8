#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// Sets four limb points of a model to one of three stored poses when the scene starts.
class LayerMakeAnima : public engine::Script
{
    ENGINE_COMPONENT(LayerMakeAnima, engine::Script)
public:
    /// 0 standing, 1 squatting, 2 prone; any other value leaves the points as they are.
    int index = 0;
    engine::Ref<engine::Transform> leftLeg;
    engine::Ref<engine::Transform> rightLeg;
    engine::Ref<engine::Transform> leftShoulder;
    engine::Ref<engine::Transform> rightShoulder;
    engine::Vector3 defLeftLegPos, defRightLegPos, defLeftShoulderPos, defRightShoulderPos;
    engine::Vector3 squatLeftLegPos, squatRightLegPos, squatLeftShoulderPos, squatRightShoulderPos;
    engine::Vector3 proneLeftLegPos, proneRightLegPos, proneLeftShoulderPos, proneRightShoulderPos;

    static void DeclareFields(engine::FieldList<LayerMakeAnima>& f);

    void OnStart() override;
};
