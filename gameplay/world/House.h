#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

/// A building: when the map first shows it, it adds sleeping zombies at the children of its child "ZombiePos" and
/// scatters world items at the children of its child "ItemPos". A plain scene script, not a world entity.
class House : public engine::Script
{
    ENGINE_COMPONENT(House, engine::Script)
public:
    /// What may lie at one item place.
    struct ItemInfo
    {
        /// Name of a world-item template, also the name given to the copy.
        std::string key;
        /// An item appears when a roll in [0, 1] is greater than this.
        float probability = 0.5f;

        static void DeclareFields(engine::FieldList<ItemInfo>& f);
    };

    bool _init = false;
    engine::Ref<engine::Transform> _zombiePos;
    engine::Ref<engine::Transform> _itemPos;
    /// Element i belongs to child i of "ItemPos".
    std::vector<ItemInfo> itemInfos;

    static void DeclareFields(engine::FieldList<House>& f);

    /// The first call: InitZombie, then InitWorldItem; later calls do nothing.
    void Init();
    /// A sleeping record of the map's ordinary list at each child of "ZombiePos", types 0 to 48.
    void InitZombie();
    /// Rolls an item at each item place.
    void InitWorldItem();

    /// The house's own start rolls its items as well.
    void OnStart() override;
};
