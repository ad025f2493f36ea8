/*
 * Drives the backpack by touches and button calls and checks where items, counts and coins end up.
 * Each test starts from an empty backpack, puts items into slots, then drags, presses or clicks
 * and compares slots by object identity, so a copy or a swap is noticed. Tests that sell or buy
 * open the store first. Several tests change the slots between showing a panel or question and
 * answering it, because the answer must follow the item and not the slot it was in.
 */
#include "ui/inventory/BackpackHarness.h"

#include "engine/ui/Image.h"
#include "framework/managers/LanguageManager.h"
#include "gameplay/data/Amounts.h"
#include "gameplay/data/ResourceData.h"

#include <gtest/gtest.h>

using gameplaytest::Rounds;
using uitest::BackpackHarness;
constexpr auto Empty = &BackpackHarness::Empty;
constexpr auto Stack = &BackpackHarness::Stack;

namespace
{
/// The arena's backpack with an empty backpack, the store list open or closed.
class Moves : public ::testing::Test
{
protected:
    BackpackHarness h{Empty};
    engine::Vector2 Icon(int i) const { return BackpackHarness::Centre(h.BackpackIcon(i)); }
    // Counts the slots that hold this very object: 1 means it was neither lost nor doubled, 0 that
    // it is gone. Only the backpack is searched, not the stash.
    int Occurrences(const BackpackItem* item) const
    {
        int n = 0;
        for (const auto& entry : *h.backpack->_items[0])
            n += entry.get() == item;
        return n;
    }
    void OpenStore()
    {
        UIStore::Instance()->EntityEnable();
        h.Frame();
    }
};
} // namespace

// Together the stacks hold 70 rounds and one takes 60. The dragged object lands in slot 3 with 60,
// and the target object goes back to slot 0 with the other 10.
TEST_F(Moves, a_larger_stack_dropped_on_a_like_one_fills_it_and_leaves_the_rest_behind)
{
    auto dragged = Rounds("Bullet9", 50);
    auto target = Rounds("Bullet9", 20);
    h.Put(0, dragged);
    h.Put(3, target);
    h.Drag(Icon(0), Icon(3));
    EXPECT_EQ(h.Slot(0, 3), dragged);
    EXPECT_EQ(dragged->curNum, 60);
    EXPECT_EQ(h.Slot(0, 0), target);
    EXPECT_EQ(target->curNum, 10);
}

TEST_F(Moves, a_release_over_empty_screen_throws_away_after_the_confirmation)
{
    auto item = Rounds("Bullet9", 5);
    h.Put(2, item);
    h.Drag(Icon(2), BackpackHarness::Nowhere());
    EXPECT_EQ(h.Slot(0, 2), item); // not before the confirmation
    h.Click(UIHint::Instance()->confirm1.Get());
    EXPECT_EQ(h.Slot(0, 2), nullptr);
}

// Arranging puts the gun into slot 0, where the rounds lay when the question came up. A discard
// that remembered the slot would throw away the gun.
TEST_F(Moves, a_stale_discard_confirmation_throws_away_the_item_it_was_shown_for_where_it_lies_now)
{
    auto shown = Rounds("Bullet9", 5);
    auto other = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump"));
    h.Put(0, shown);
    h.Put(1, other);
    h.Drag(Icon(0), BackpackHarness::Nowhere());
    h.Click(h.backpack->backpackArrange.Get()); // the gun sorts before the ammunition
    ASSERT_EQ(h.Slot(0, 0), other);
    h.Click(UIHint::Instance()->confirm1.Get());
    EXPECT_EQ(h.Slot(0, 0), other);
    EXPECT_EQ(Occurrences(shown.get()), 0);
}

TEST_F(Moves, a_release_on_a_drag_tagged_object_of_no_container_moves_nothing)
{
    auto item = Rounds("Bullet9", 5);
    h.Put(0, item);
    engine::SceneObject* stray = h.BackpackIcon(4)->Parent();
    // Only the name changes; the object stays where it was and can still be hit by a touch.
    stray->Child(0)->SetName("Stray");
    h.Drag(Icon(0), BackpackHarness::Centre(stray->Child(0)));
    EXPECT_EQ(h.Slot(0, 0), item);
    // The same in reverse: a drag that starts on the stray object must not pull anything out of
    // slot 0 either.
    h.Drag(BackpackHarness::Centre(stray->Child(0)), Icon(0));
    EXPECT_EQ(h.Slot(0, 0), item);
    EXPECT_EQ(BackpackHarness::Errors(), 0);
}

TEST_F(Moves, a_cancelled_touch_abandons_the_drag)
{
    auto item = Rounds("Bullet9", 5);
    h.Put(0, item);
    // The touch is driven step by step because it has to end in a cancel, not a release. Each step
    // needs its own frame to be seen.
    engine::Input::BeginTouch(0, Icon(0));
    h.Frame();
    engine::Input::MoveTouch(0, Icon(0) + engine::Vector2{5, 5});
    h.Frame();
    engine::Input::MoveTouch(0, Icon(3));
    h.Frame();
    engine::Input::CancelTouch(0);
    h.Frame();
    h.Frame();
    EXPECT_EQ(h.Slot(0, 0), item);
    EXPECT_EQ(h.Slot(0, 3), nullptr);
    EXPECT_FALSE(h.backpack->dragRect->GetSceneObject()->OwnActive());
    // A pressed item still remembered here could be taken for the start of the next drag.
    EXPECT_EQ(h.backpack->_downClickItem, nullptr);
}

TEST_F(Moves, selling_pays_once_and_removes_the_item_shown)
{
    auto item = Rounds("Bullet9", 50); // price 2: B = 100, 10 coins
    h.Put(0, item);
    OpenStore();
    const int coins = h.sava().backpackCoin;
    h.Press(Icon(0));
    ASSERT_TRUE(h.backpack->infoSell->GetSceneObject()->OwnActive());
    engine::Button* sell = h.backpack->infoSell.Get();
    h.Click(sell);
    EXPECT_EQ(h.sava().backpackCoin, coins + 10);
    EXPECT_EQ(h.Slot(0, 0), nullptr);
    // Invoke calls the handler directly, without a touch having to hit the button. The slot is
    // already empty, so it must pay nothing.
    sell->onClick.Invoke(); // the panel's old binding, once more
    EXPECT_EQ(h.sava().backpackCoin, coins + 10);
}

TEST_F(Moves, a_sale_stops_the_coins_at_their_bound)
{
    h.Put(0, Rounds("Bullet9", 50)); // 10 coins
    OpenStore();
    // Only 3 coins fit although the sale is worth 10; the other 7 are lost and the item is sold
    // all the same.
    h.sava().backpackCoin = Amounts::MaxCoins - 3;
    h.Press(Icon(0));
    h.Click(h.backpack->infoSell.Get());
    EXPECT_EQ(h.sava().backpackCoin, Amounts::MaxCoins);
    EXPECT_EQ(h.Slot(0, 0), nullptr);
}

TEST_F(Moves, using_after_a_press_on_an_empty_slot_uses_the_item_where_it_lies)
{
    auto food = Stack("Food1", 3);
    h.Put(0, food);
    h.Press(Icon(0));
    ASSERT_TRUE(h.backpack->infoUse->GetSceneObject()->OwnActive());
    h.Press(Icon(4)); // an empty slot: the panel stays
    // The last press was on slot 4 but the panel still shows the food, so use must go by the item
    // and not by the slot pressed last.
    h.backpack->infoUse->onClick.Invoke();
    EXPECT_EQ(food->curNum, 2);
    EXPECT_EQ(h.Slot(0, 0), food);
    EXPECT_EQ(h.Slot(0, 4), nullptr);
    EXPECT_EQ(Occurrences(food.get()), 1);
}

// Every slot is taken and the stack in slot 0 has room for 5 more rounds. Filling it before
// refusing would hand out rounds that were not paid for.
TEST_F(Moves, a_refused_purchase_tops_up_no_stack)
{
    for (int i = 0; i < h.sava().backpackCount; ++i)
        h.Put(i, UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump")));
    auto partial = Rounds("Bullet9", 55);
    h.Put(0, partial);
    OpenStore();
    // The store lists all consumables before the ammunition, so their count is the index of the
    // first bullet stack. The key check guards that order.
    auto good = std::dynamic_pointer_cast<BulletItem>((
        *UIStore::Instance()->_items)[static_cast<std::size_t>(ResourceData::Instance()->consumablesDataDic->Count())]);
    ASSERT_EQ(good->key, "Bullet9");
    const int coins = h.sava().backpackCoin;
    h.backpack->BuyItem(good);
    EXPECT_EQ(partial->curNum, 55);
    EXPECT_EQ(h.sava().backpackCoin, coins);
    EXPECT_EQ(h.Toast(), LanguageManager::Instance()->GetSingleton("backpackFull"));
}

// 60 x 40,000,000 is 2,400,000,000, above the 32-bit limit of 2,147,483,647. Wrapped, it would be
// negative and look affordable, so even a full purse has to be refused.
TEST_F(Moves, a_stack_whose_price_times_count_passes_32_bits_is_refused_for_want_of_coins)
{
    OpenStore();
    auto good = Rounds("Bullet9", 60);
    good->price = 40'000'000; // 2.4 billion coins the stack
    h.sava().backpackCoin = Amounts::MaxCoins;
    h.backpack->BuyItem(good);
    EXPECT_EQ(h.sava().backpackCoin, Amounts::MaxCoins);
    EXPECT_EQ(h.Slot(0, 0), nullptr);
    EXPECT_EQ(h.Toast(), LanguageManager::Instance()->GetSingleton("neetCoin"));
}

TEST_F(Moves, a_purchase_copies_the_store_stack_and_charges_price_times_stack)
{
    OpenStore();
    auto good = std::dynamic_pointer_cast<BulletItem>((
        *UIStore::Instance()->_items)[static_cast<std::size_t>(ResourceData::Instance()->consumablesDataDic->Count())]);
    const int coins = h.sava().backpackCoin;
    h.backpack->BuyItem(good);
    auto bought = std::dynamic_pointer_cast<BulletItem>(h.Slot(0, 0));
    ASSERT_NE(bought, nullptr);
    // The bought stack must be an object of its own; otherwise using it up would also change the
    // store's stock.
    EXPECT_NE(bought, good);
    EXPECT_EQ(bought->curNum, good->maxNum);
    EXPECT_EQ(h.sava().backpackCoin, coins - good->price * good->maxNum);
}
