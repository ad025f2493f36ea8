// Drags between the backpack and the equipment: modules, armour and guns put on and taken off by real touches.
#include "ui/inventory/BackpackHarness.h"

#include "gameplay/combat/Gun.h"
#include "gameplay/data/ResourceData.h"

#include <gtest/gtest.h>

using uitest::BackpackHarness;
// The preparation handed to the harness: it clears the backpack's slots and leaves the standard
// guns worn, so tests can use slot numbers freely.
constexpr auto Empty = &BackpackHarness::Empty;

namespace
{
// Builds a new item on each call. The tests compare pointers, so they prove that this very object
// moved and not that an equal one appeared.
std::shared_ptr<ModuleItem> Module(const std::string& key)
{
    return UIBackpack::ExcelToItem(ResourceData::Instance()->moduleDataDic->At(key));
}

std::shared_ptr<DefenesItem> Piece(const std::string& key)
{
    return UIBackpack::ExcelToItem(ResourceData::Instance()->defenesDataDic->At(key));
}

/// The arena's backpack, empty, with the ump (gun 0) and the ak (gun 1) worn, each with a 30-round magazine.
class Equip : public ::testing::Test
{
protected:
    BackpackHarness h{Empty};
    engine::Vector2 Icon(int i) const { return BackpackHarness::Centre(h.BackpackIcon(i)); }
    // Children 0 and 1 of the equipment are the two guns and child 2 is the armour. Inside each
    // box a slot's first child is the icon, which is what a finger has to land on.
    engine::SceneObject* Box(int equipment, int slot) const
    {
        return h.backpack->equipmentParent->Child(static_cast<std::size_t>(equipment))
            ->GetSceneObject()
            ->Child(static_cast<std::size_t>(slot));
    }
    /// The icon of a gun's slot: 0 the gun, 1 to 4 its modules.
    engine::Vector2 GunSlot(int gun, int slot) const { return BackpackHarness::Centre(Box(gun, slot)->Child(0)); }
    engine::Vector2 ArmourSlot(int slot) const { return BackpackHarness::Centre(Box(2, slot)->Child(0)); }
    // Slot's containers are 0 for the backpack, 1 for the guns and 3 for the armour. The result is
    // null when the gun slot is empty.
    std::shared_ptr<GunItem> GunAt(int gun) const { return std::dynamic_pointer_cast<GunItem>(h.Slot(1, gun)); }
    /// The model shown in a module group of the gun the player holds in slot `gun`, or -1.
    static int Model(int gun, ModuleType type)
    {
        Gun* held = (gun == 0 ? BackpackHarness::player().gun1Weapon : BackpackHarness::player().gun2Weapon).Get();
        // Without a held gun the group stays null and the loop is never entered, so -1 stands both
        // for no gun and for no model shown.
        engine::Transform* group = held ? held->_moduleParent->Child(static_cast<std::size_t>(type)) : nullptr;
        for (std::size_t i = 0; group && i < group->ChildCount(); ++i)
            if (group->Child(i)->GetSceneObject()->OwnActive())
                return static_cast<int>(i);
        return -1;
    }
};
} // namespace

TEST_F(Equip, a_module_dropped_on_its_kind_of_slot_is_fitted_to_the_gun_and_its_slot_left_empty)
{
    auto silencer = Module("Silencer"); // a muzzle: slot 1
    h.Put(0, silencer);
    h.Drag(Icon(0), GunSlot(0, 1));
    // Module slot n on the screen is moduleItems[n - 1] in the gun: the muzzle is slot 1 and index
    // 0, the magazine slot 2 and index 1, the sight slot 3 and index 2.
    EXPECT_EQ(GunAt(0)->moduleItems[0], silencer);
    EXPECT_EQ(h.Slot(0, 0), nullptr);
    EXPECT_EQ(Model(0, ModuleType::Muzzle), 1); // the silencer's model
    EXPECT_EQ(BackpackHarness::Errors(), 0);
}

TEST_F(Equip, a_module_dropped_on_another_kind_of_slot_moves_nothing)
{
    auto silencer = Module("Silencer");
    h.Put(0, silencer);
    h.Drag(Icon(0), GunSlot(0, 3)); // a sight slot
    // A refused drop must put the item back where it came from as well as leave the target empty;
    // checking one alone would miss a lost or duplicated module.
    EXPECT_EQ(h.Slot(0, 0), silencer);
    EXPECT_EQ(GunAt(0)->moduleItems[2], nullptr);
}

TEST_F(Equip, a_new_magazine_swaps_with_the_fitted_one)
{
    auto fitted = GunAt(1)->moduleItems[1]; // the ak's: the ump has no magazine slot
    ASSERT_NE(fitted, nullptr);
    auto larger = Module("Magazine40");
    // Slot 3 rather than 0, so that the swap is seen to return the old magazine to the slot the
    // drag started from and not to the first free one.
    h.Put(3, larger);
    h.Drag(Icon(3), GunSlot(1, 2));
    EXPECT_EQ(GunAt(1)->moduleItems[1], larger);
    EXPECT_EQ(h.Slot(0, 3), fitted);
}

TEST_F(Equip, a_module_taken_off_goes_into_the_backpack_slot_it_is_dropped_on)
{
    auto fitted = GunAt(1)->moduleItems[1];
    h.Drag(GunSlot(1, 2), Icon(5));
    EXPECT_EQ(h.Slot(0, 5), fitted);
    EXPECT_EQ(GunAt(1)->moduleItems[1], nullptr);
    // The model on the held gun has to follow the item, so taking the magazine off also hides it.
    EXPECT_EQ(Model(1, ModuleType::Magazine), -1);
}

TEST_F(Equip, armour_goes_only_into_the_slot_of_its_kind_and_comes_off_again)
{
    auto helmet = Piece("Helmet2");
    h.Put(0, helmet);
    // The wrong slot comes first on purpose: the second drag starts from the same icon, so it also
    // shows that the refusal left the helmet draggable.
    h.Drag(Icon(0), ArmourSlot(1)); // the body slot
    EXPECT_EQ(h.Slot(0, 0), helmet);
    EXPECT_EQ(h.Slot(3, 1), nullptr);
    h.Drag(Icon(0), ArmourSlot(0));
    EXPECT_EQ(h.Slot(3, 0), helmet);
    EXPECT_EQ(h.Slot(0, 0), nullptr);
    h.Drag(ArmourSlot(0), Icon(2));
    EXPECT_EQ(h.Slot(3, 0), nullptr);
    EXPECT_EQ(h.Slot(0, 2), helmet);
    EXPECT_EQ(BackpackHarness::Errors(), 0);
}

TEST_F(Equip, a_gun_dropped_on_a_worn_one_swaps_and_the_player_holds_the_new_gun)
{
    auto worn = GunAt(0);
    auto scar = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("scar"));
    h.Put(4, scar);
    h.Drag(Icon(4), GunSlot(0, 0));
    EXPECT_EQ(h.Slot(1, 0), scar);
    EXPECT_EQ(h.Slot(0, 4), worn);
    ASSERT_NE(BackpackHarness::player().gun1Weapon.Get(), nullptr);
    // Position 0 means that the object's name begins with "scar"; anything after it is allowed.
    EXPECT_EQ(BackpackHarness::player().gun1Weapon->GetSceneObject()->Name().find("scar"), 0u);
    EXPECT_EQ(BackpackHarness::Errors(), 0);
}

TEST_F(Equip, a_worn_gun_dropped_on_an_empty_backpack_slot_is_taken_off)
{
    auto worn = GunAt(1);
    h.Drag(GunSlot(1, 0), Icon(6));
    EXPECT_EQ(h.Slot(0, 6), worn);
    EXPECT_EQ(h.Slot(1, 1), nullptr);
    // Taking the item off must remove the player's weapon too, not just empty the slot on the
    // screen.
    EXPECT_EQ(BackpackHarness::player().gun2Weapon.Get(), nullptr);
}

TEST_F(Equip, only_a_gun_goes_into_a_gun_slot)
{
    auto rounds = gameplaytest::Rounds("Bullet9", 10);
    h.Put(0, rounds);
    // Kept so that the check can tell the same gun still being worn from a slot that was emptied
    // or refilled.
    auto worn = GunAt(0);
    h.Drag(Icon(0), GunSlot(0, 0));
    EXPECT_EQ(h.Slot(0, 0), rounds);
    EXPECT_EQ(h.Slot(1, 0), worn);
}

// A first run's kit holds the ump and its rounds but no magazine: the gun it gives must fire as it is.
TEST(StarterGun, worn_from_the_backpack_it_shows_no_magazine_slot_and_reloads_and_fires_without_one)
{
    // The guns are cleared and the ump lies in backpack slot 0 with 60 rounds beside it, so the
    // weapon comes into being through the drag alone.
    BackpackHarness h(
        [](SavaData& sava)
        {
            BackpackHarness::Empty(sava);
            for (auto& gun : *sava.gunItems)
                gun = nullptr;
            (*sava.backpackItems)[0] =
                UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump"));
            (*sava.backpackItems)[1] = gameplaytest::Rounds("Bullet9", 60);
        });
    engine::Transform* box = h.backpack->equipmentParent->Child(0);
    h.Drag(BackpackHarness::Centre(h.BackpackIcon(0)),
           BackpackHarness::Centre(box->Child(0)->GetSceneObject()->Child(0)));
    Player& p = BackpackHarness::player();
    ASSERT_NE(p.gun1Weapon.Get(), nullptr);
    // The ump takes no magazine, so slot 2 is hidden while slots 1, 3 and 4 are shown.
    for (std::size_t slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(box->Child(slot)->GetSceneObject()->OwnActive(), slot != 2) << "module slot " << slot;
    // The screen is closed before the gun is raised, and the rest of the test drives the gun
    // directly.
    h.backpack->EntityDisable();
    p.SetGun1();
    h.Seconds(1.5f);
    Gun& gun = *p.gun1Weapon.Get();
    ASSERT_EQ(p.curWeapon.Get(), &gun);
    gun.FireStart(); // an empty magazine: the press reloads
    // An empty toast shows that the press was accepted as a reload and not answered with a hint.
    EXPECT_EQ(h.Toast(), "");
    EXPECT_TRUE(gun.isFilling);
    // Waits out the gun's own fill time plus half a second. The 60 rounds in the backpack are
    // there to fill it up to fillBullet.
    h.Seconds(gun.fillTime + 0.5f);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, gun.fillBullet);
    // The first press was spent on the reload, so firing needs a press of its own.
    gun.FireStart();
    for (int i = 0; i < 10; ++i)
    {
        gun.Fire();
        h.Frame();
    }
    gun.FireStop();
    EXPECT_LT(gun.gunItem->cartridgeBullet, gun.fillBullet);
    EXPECT_EQ(BackpackHarness::Errors(), 0);
}
