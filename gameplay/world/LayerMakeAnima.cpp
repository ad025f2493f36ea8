/*
 * Copies one of three stored sets of local positions onto four limb transforms, once, at start.
 * The index picks the set, and the transforms and positions are paired by their place in two
 * arrays.
 */
#include "gameplay/world/LayerMakeAnima.h"

void LayerMakeAnima::DeclareFields(engine::FieldList<LayerMakeAnima>& f)
{
    f.Add<&LayerMakeAnima::index>("index");
    f.Add<&LayerMakeAnima::leftLeg>("leftLeg");
    f.Add<&LayerMakeAnima::rightLeg>("rightLeg");
    f.Add<&LayerMakeAnima::leftShoulder>("leftShoulder");
    f.Add<&LayerMakeAnima::rightShoulder>("rightShoulder");
    f.Add<&LayerMakeAnima::defLeftLegPos>("defLeftLegPos");
    f.Add<&LayerMakeAnima::defRightLegPos>("defRightLegPos");
    f.Add<&LayerMakeAnima::defLeftShoulderPos>("defLeftShoulderPos");
    f.Add<&LayerMakeAnima::defRightShoulderPos>("defRightShoulderPos");
    f.Add<&LayerMakeAnima::squatLeftLegPos>("squatLeftLegPos");
    f.Add<&LayerMakeAnima::squatRightLegPos>("squatRightLegPos");
    f.Add<&LayerMakeAnima::squatLeftShoulderPos>("squatLeftShoulderPos");
    f.Add<&LayerMakeAnima::squatRightShoulderPos>("squatRightShoulderPos");
    f.Add<&LayerMakeAnima::proneLeftLegPos>("proneLeftLegPos");
    f.Add<&LayerMakeAnima::proneRightLegPos>("proneRightLegPos");
    f.Add<&LayerMakeAnima::proneLeftShoulderPos>("proneLeftShoulderPos");
    f.Add<&LayerMakeAnima::proneRightShoulderPos>("proneRightShoulderPos");
}

void LayerMakeAnima::OnStart()
{
    // Rows follow index and columns follow the order of points below; a change to one order needs
    // the same change in the other. For example, index 1 and i = 2 put squatLeftShoulderPos on
    // leftShoulder.
    const engine::Vector3* set[3][4] = {
        {&defLeftLegPos, &defRightLegPos, &defLeftShoulderPos, &defRightShoulderPos},
        {&squatLeftLegPos, &squatRightLegPos, &squatLeftShoulderPos, &squatRightShoulderPos},
        {&proneLeftLegPos, &proneRightLegPos, &proneLeftShoulderPos, &proneRightShoulderPos}};
    // Must come before the table is read, which has rows 0 to 2 only.
    if (index < 0 || index > 2)
        return;
    engine::Ref<engine::Transform>* points[] = {&leftLeg, &rightLeg, &leftShoulder, &rightShoulder};
    for (int i = 0; i < 4; ++i)
        if (engine::Transform* point = points[i]->Get())
            point->SetLocalPosition(*set[index][i]);
}
