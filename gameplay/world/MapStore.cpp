/*
 * Both handlers look the screens up through their singletons on every call and skip a screen that
 * has no instance.
 */
#include "gameplay/world/MapStore.h"

#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"

void MapStore::PlayerUse(Player*)
{
    if (UIBackpack* backpack = UIBackpack::Instance())
        backpack->EntityEnable();
    if (UIStore* store = UIStore::Instance())
        store->EntityEnable();
}

void MapStore::PlayerOut(Player*)
{
    if (UIStore* store = UIStore::Instance())
        store->EntityDisable();
}
