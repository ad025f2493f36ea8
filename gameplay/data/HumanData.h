#pragma once

#include "gameplay/data/BackpackItem.h"

/// The look and items of one humanoid actor (not saved). The five ints are the indices of the models the actor
/// shows now. For the player the backpack and armour arrays are replaced by the progress record's own.
class HumanData
{
public:
    std::int32_t hairType = 0;
    std::int32_t faceType = 0;
    std::int32_t helmetType = 0;
    std::int32_t defCharacterType = 0;
    std::int32_t clothCharacterType = 0;
    BackpackItems backpackItems = MakeBackpackItems(100);
    BackpackItems gunItems = MakeBackpackItems(2);
    BackpackItems defenseItems = MakeBackpackItems(2);
    BackpackItems throwItems = MakeBackpackItems(4);
};
