/*
 * Fills a building from marks placed under it. Zombies become records in the map's ordinary list,
 * which the map later turns into objects by distance, while items are instantiated at once at
 * their places. Item places and itemInfos are matched by index, so their order must agree.
 */
#include "gameplay/world/House.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/world/Map.h"

void House::ItemInfo::DeclareFields(engine::FieldList<ItemInfo>& f)
{
    f.Add<&ItemInfo::key>("key");
    f.Add<&ItemInfo::probability>("probability");
}

void House::DeclareFields(engine::FieldList<House>& f)
{
    f.Add<&House::itemInfos>("itemInfos");
}

void House::Init()
{
    if (_init)
        return;
    // Set before the work, so a house without marks is not searched again by a later Init.
    _init = true;
    InitZombie();
    InitWorldItem();
}

void House::InitZombie()
{
    Map* map = Map::Instance();
    engine::Transform* marks = GetTransform()->Find("ZombiePos");
    if (!map || !marks)
        return;
    _zombiePos = marks;
    for (std::size_t i = 0; i < marks->ChildCount(); ++i)
        map->SetMapZombiePos(map->_zombies, marks->Child(i)->Position(), "Sleep", engine::Random::Between(0, 49));
}

void House::InitWorldItem()
{
    engine::Transform* places = GetTransform()->Find("ItemPos");
    if (!places)
        return;
    _itemPos = places;
    const ResourceData* resources = ResourceData::Instance();
    for (std::size_t i = 0; i < places->ChildCount(); ++i)
    {
        if (i >= itemInfos.size())
        {
            engine::Log::Error("House " + GetSceneObject()->Path() + ": item place " + std::to_string(i) +
                               " has no item info");
            return;
        }
        const ItemInfo& info = itemInfos[i];
        // A higher value makes the item rarer: with 0.8 a roll of 0.7 leaves the place empty and
        // 0.9 fills it; with 1 no roll passes.
        if (engine::Random::Unit() <= info.probability)
            continue;
        engine::SceneObject* const* original =
            resources && resources->worldItemDic ? resources->worldItemDic->Find(info.key) : nullptr;
        // Find gives a pointer to the stored pointer, so both an absent key and a null entry end
        // here, and the next place is still tried.
        if (!original || !*original)
        {
            engine::Log::Error("House " + GetSceneObject()->Path() + ": no world-item template \"" + info.key + "\"");
            continue;
        }
        engine::SceneObject* place = places->Child(i)->GetSceneObject();
        WorldEntity* made = WorldEntity::EntityInstantiate(*original, place);
        engine::SceneObject* copy = made ? made->GetSceneObject() : nullptr;
        if (!copy)
            continue;
        made->EntityEnable();
        copy->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        copy->SetName(info.key);
    }
}

void House::OnStart()
{
    InitWorldItem();
}
