/*
 * Thins out a parent's children by activating those whose index is a multiple of a step.
 */
#include "gameplay/world/InitMap.h"

#include "engine/core/SceneObject.h"

void InitMap::DeclareFields(engine::FieldList<InitMap>& f)
{
    f.Add<&InitMap::robot>("robot");
    f.Add<&InitMap::team1Icon>("team1Icon");
    f.Add<&InitMap::team2Icon>("team2Icon");
    f.Add<&InitMap::trees>("trees");
    f.Add<&InitMap::stone>("stone");
}

void InitMap::SetActive(engine::Transform* parent, int v)
{
    if (!parent)
        return;
    // A step of 0 would divide by zero.
    const std::size_t step = v < 1 ? 1 : static_cast<std::size_t>(v);
    // With v = 3 and seven children, 0, 3 and 6 are shown and 1, 2, 4 and 5 hidden.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        parent->Child(i)->GetSceneObject()->SetActive(i % step == 0);
}
