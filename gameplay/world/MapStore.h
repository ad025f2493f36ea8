#pragma once

#include "gameplay/combat/InteractionItem.h"

/// A store on the map: using it opens the backpack and store screens; leaving it closes only the store.
class MapStore : public InteractionItem
{
    ENGINE_COMPONENT(MapStore, InteractionItem)
public:
    static void DeclareFields(engine::FieldList<MapStore>&) {}

    void PlayerUse(Player* player) override;
    void PlayerOut(Player* player) override;
};

/// A merchant on the map: it can be used and left, and does nothing.
class Merchant : public InteractionItem
{
    ENGINE_COMPONENT(Merchant, InteractionItem)
public:
    static void DeclareFields(engine::FieldList<Merchant>&) {}
};
