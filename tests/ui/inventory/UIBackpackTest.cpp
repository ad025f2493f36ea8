/*
 * Checks how the backpack screen adds and sorts items, moves coins between backpack and stash, and
 * enlarges a container after a rewarded ad. The records in h.sava() are the common ground: the
 * harness prepares them, the screen changes them, and the tests read them back. Where saving
 * matters, a second SavaData is loaded from the file, so a change made only in memory is noticed.
 * Ad tests must set the simulated answers before the ad manager is initialised and then step
 * frames until it is no longer busy.
 */
#include "ui/inventory/BackpackHarness.h"

#include "engine/sdk/AdServiceSdk.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/StoreAdSdk.h"
#include "framework/managers/LanguageManager.h"
#include "gameplay/data/Amounts.h"
#include "gameplay/data/ResourceData.h"
#include "services/ads/AdsManager.h"

#include <filesystem>
#include <gtest/gtest.h>

using gameplaytest::Rounds;
using uitest::BackpackHarness;
constexpr auto Stack = &BackpackHarness::Stack;

namespace
{
// Answers -1 for an empty slot and for items that do not stack, such as guns, so neither can be
// mistaken for a count.
int Count(const std::shared_ptr<BackpackItem>& item)
{
    if (auto* b = dynamic_cast<BulletItem*>(item.get()))
        return b->curNum;
    if (auto* c = dynamic_cast<ConsumablesItem*>(item.get()))
        return c->curNum;
    return -1;
}

// The standard records come first and only their entries are cleared, so the array keeps its size
// and the slots stay usable.
void Empty(SavaData& sava)
{
    BackpackHarness::Standard(sava);
    for (auto& entry : *sava.backpackItems)
        entry = nullptr;
}
} // namespace

// Slots 0 to 2 are taken, so the search meets the empty slot 3 before the stack of 20 in slot 7.
// That stack is left alone although it has room.
TEST(BackpackAdd, a_new_stack_goes_into_the_first_empty_slot_before_a_like_stack_further_on)
{
    BackpackHarness h(Empty);
    for (int i = 0; i < 3; ++i)
        h.Put(i, UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump")));
    h.Put(7, Rounds("Bullet9", 20));
    auto added = Rounds("Bullet9", 10);
    EXPECT_TRUE(h.backpack->AddItem(h.backpack->backpackParent.Get(), h.backpack->_items[0], added));
    EXPECT_EQ(h.Slot(0, 3), added);
    EXPECT_EQ(Count(h.Slot(0, 7)), 20);
}

// Of the 10 rounds 5 fill the stack from 55 to 60 and 5 stay in the added item. False therefore
// does not mean that nothing changed: a caller has to look at what is left.
TEST(BackpackAdd, a_full_container_fills_like_stacks_keeps_the_remainder_and_answers_false)
{
    BackpackHarness h(Empty);
    for (int i = 0; i < h.sava().backpackCount; ++i)
        h.Put(i, UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump")));
    auto stack = Rounds("Bullet9", 55); // maxNum 60
    h.Put(0, stack);
    auto added = Rounds("Bullet9", 10);
    EXPECT_FALSE(h.backpack->AddItem(h.backpack->backpackParent.Get(), h.backpack->_items[0], added));
    EXPECT_EQ(stack->curNum, 60);
    EXPECT_EQ(added->curNum, 5);
}

// Guns come before food and food before ammunition, and the gap at slot 2 closes. The two guns
// keep the order they lay in, ump before ak, which an unstable sort would not ensure.
TEST(BackpackArrange, sorts_by_item_type_stably_and_leaves_the_rest_empty)
{
    BackpackHarness h(Empty);
    auto gunA = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump"));
    auto gunB = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ak"));
    auto bullets = Rounds("Bullet9", 5);
    auto food = Stack("Food1", 2);
    h.Put(0, bullets);
    h.Put(1, gunA);
    h.Put(3, food);
    h.Put(4, gunB);
    h.Click(h.backpack->backpackArrange.Get());
    EXPECT_EQ(h.Slot(0, 0), gunA);
    EXPECT_EQ(h.Slot(0, 1), gunB);
    EXPECT_EQ(h.Slot(0, 2), food);
    EXPECT_EQ(h.Slot(0, 3), bullets);
    EXPECT_EQ(h.Slot(0, 4), nullptr);
}

// The text typed and the button pressed, then both balances expected afterwards and whether the
// error message appears. Each case starts from 500 coins in the backpack and 300 in the stash.
struct CoinCase
{
    const char* text;
    bool store; // store into the stash, else draw from it
    int backpack;
    int stash;
    bool toast;
};

class BackpackCoins : public ::testing::TestWithParam<CoinCase>
{
};

TEST_P(BackpackCoins, moves_a_whole_amount_and_refuses_bad_text_without_going_below_zero)
{
    const CoinCase c = GetParam();
    BackpackHarness h;
    h.sava().backpackCoin = 500;
    h.sava().stachCoin = 300;
    // The amount field and both buttons are used with the stash panel open, so it is shown and
    // given a frame before the click.
    h.backpack->GetSceneObject()->FindChild("Stash")->SetActive(true);
    h.Frame();
    h.backpack->coinInputField->SetText(c.text);
    h.Click((c.store ? h.backpack->savaCoin : h.backpack->drawCoin).Get());
    EXPECT_EQ(h.sava().backpackCoin, c.backpack);
    EXPECT_EQ(h.sava().stachCoin, c.stash);
    // The label must follow the record, also when the amount was refused.
    EXPECT_EQ(h.backpack->backpackCoinText->GetText(), std::to_string(c.backpack));
    EXPECT_EQ(!h.Toast().empty(), c.toast);
    if (c.toast)
    {
        EXPECT_EQ(h.Toast(), LanguageManager::Instance()->GetSingleton("coinAmountError"));
    }
    EXPECT_EQ(BackpackHarness::Errors(), 0);
}

// 500 empties the backpack exactly, while 501 is one too many and moves nothing, without a
// message. Text that is no whole positive amount gives the message: a minus sign, letters, digits
// followed by letters, an empty field, or a number too large for 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackpackCoins,
    ::testing::Values(CoinCase{"200", true, 300, 500, false}, CoinCase{"500", true, 0, 800, false},
                      CoinCase{"501", true, 500, 300, false}, CoinCase{"100", false, 600, 200, false},
                      CoinCase{"-50", true, 500, 300, true}, CoinCase{"-50", false, 500, 300, true},
                      CoinCase{"abc", true, 500, 300, true}, CoinCase{"12x", false, 500, 300, true},
                      CoinCase{"", true, 500, 300, true}, CoinCase{"99999999999", true, 500, 300, true}));

// The stash has room for 100 more coins. A deposit of 200 is refused whole, not cut down to 100;
// one of exactly 100 reaches the bound and is accepted.
TEST(BackpackCoinBound, a_deposit_that_would_pass_the_coin_bound_is_refused)
{
    BackpackHarness h;
    h.sava().backpackCoin = 500;
    h.sava().stachCoin = Amounts::MaxCoins - 100;
    h.backpack->GetSceneObject()->FindChild("Stash")->SetActive(true);
    h.Frame();
    h.backpack->coinInputField->SetText("200");
    h.Click(h.backpack->savaCoin.Get());
    EXPECT_EQ(h.sava().backpackCoin, 500);
    EXPECT_EQ(h.sava().stachCoin, Amounts::MaxCoins - 100);
    h.backpack->coinInputField->SetText("100");
    h.Click(h.backpack->savaCoin.Get());
    EXPECT_EQ(h.sava().stachCoin, Amounts::MaxCoins);
}

TEST(BackpackEnlarge, the_reward_points_screen_and_player_at_the_new_array_even_when_the_write_fails)
{
    BackpackHarness h;
    // A folder where the progress file should be: the write fails.
    const std::string file = h.sava().SavaDataPath();
    // The file has to go first, because a folder cannot be created where a file of that name
    // exists.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    EXPECT_ANY_THROW(h.backpack->AddBackpackSize());
    EXPECT_EQ(h.sava().backpackCount, 100);
    // Growing makes a new array, so screen, player and record must already point at it when the
    // write throws. Otherwise one of them would go on changing the old array.
    EXPECT_EQ(h.backpack->_items[0], h.sava().backpackItems);
    EXPECT_EQ(BackpackHarness::player().humanData->backpackItems, h.sava().backpackItems);
}

TEST(BackpackEnlarge, the_reward_grows_the_grid_to_100_hides_the_button_and_reaches_the_file)
{
    BackpackHarness h;
    auto kept = h.Slot(0, 0);
    h.backpack->AddBackpackSize();
    EXPECT_EQ(h.backpack->backpackParent->ChildCount(), 100u);
    EXPECT_FALSE(h.backpack->addSizeBtns[0]->GetSceneObject()->OwnActive());
    EXPECT_EQ(h.Slot(0, 0), kept);
    // A second record loaded from disk shows that the new size was written, not just held in
    // memory.
    SavaData back;
    back.Init();
    EXPECT_EQ(back.backpackCount, 100);
    EXPECT_EQ(back.backpackItems->size(), 100u);
}

namespace
{
// One run of the ad chain: the answers of the mediation, those of the two other networks, the
// container whose button is pressed, and whether it should grow.
struct AdCase
{
    const char* name;
    engine::AdSimulation mediation;
    engine::AdSimulation others;
    int container; // 0 the backpack, 1 the stash
    bool grows;
};
} // namespace

TEST(BackpackEnlarge, the_expand_buttons_grow_their_container_only_when_the_ad_chain_rewards)
{
    // With the thread set to Main the simulated answers arrive on the main thread.
    const engine::AdSimulation ok{.thread = engine::SdkThread::Main};
    const engine::AdSimulation loadFails{.load = engine::SdkAnswer::Fail, .thread = engine::SdkThread::Main};
    const engine::AdSimulation showFails{.show = engine::ShowAnswer::Fail, .thread = engine::SdkThread::Main};
    // The third case fails only the mediation's load, so the reward has to come from a network
    // further on. In the last two no network rewards, and the container keeps its size.
    const AdCase cases[] = {
        {"backpack, mediation rewards", ok, ok, 0, true},
        {"stash, mediation rewards", ok, ok, 1, true},
        {"backpack, handed on to the store network", loadFails, ok, 0, true},
        {"backpack, every load fails", loadFails, loadFails, 0, false},
        {"stash, every video fails", showFails, showFails, 1, false},
    };
    for (const AdCase& c : cases)
    {
        BackpackHarness h;
        engine::MediationSdk::Simulation() = c.mediation;
        engine::StoreAdSdk::Simulation() = c.others;
        engine::AdServiceSdk::Simulation() = c.others;
        AdsManager::Instance()->InitCN();
        if (c.container == 1)
            h.backpack->GetSceneObject()->FindChild("Stash")->SetActive(true);
        h.Frame();
        // The size is read before the click; in the cases without a reward it is also the size
        // expected at the end.
        const int before = c.container == 0 ? h.sava().backpackCount : h.sava().stachCount;
        engine::Button* expand = h.backpack->addSizeBtns[static_cast<std::size_t>(c.container)].Get();
        h.Click(expand);
        EXPECT_TRUE(AdsManager::Instance()->Busy()) << c.name;
        // At most 1280 frames are stepped, so a chain that does not finish fails the assertion
        // below instead of hanging the test.
        for (int i = 0; i < 64 * 20 && AdsManager::Instance()->Busy(); ++i)
            h.Frame();
        ASSERT_FALSE(AdsManager::Instance()->Busy()) << c.name;
        SavaData back;
        back.Init();
        const int count = c.container == 0 ? back.backpackCount : back.stachCount;
        engine::Transform* grid = c.container == 0 ? h.backpack->backpackParent.Get() : h.backpack->stachParent.Get();
        EXPECT_EQ(count, c.grows ? UIBackpack::FullSize : before) << c.name;
        EXPECT_EQ(grid->ChildCount(), static_cast<std::size_t>(c.grows ? UIBackpack::FullSize : before)) << c.name;
        // A container at full size cannot grow again, so its button goes; without a reward it
        // stays for another try.
        EXPECT_EQ(expand->GetSceneObject()->OwnActive(), !c.grows) << c.name;
    }
}
