// The information panel's text and prices, use with the skill factor, and the screen's panels, buttons and labels.
#include "ui/inventory/BackpackHarness.h"

#include "framework/managers/LanguageManager.h"
#include "gameplay/data/ResourceData.h"

#include <gtest/gtest.h>

using gameplaytest::Rounds;
using uitest::BackpackHarness;
constexpr auto Empty = &BackpackHarness::Empty;

namespace
{
// Expected words come from the language manager itself, so the comparisons hold whichever language
// is loaded.
std::string Lang(const std::string& key)
{
    return LanguageManager::Instance()->GetSingleton(key);
}

// Each test gets a fresh harness with an empty backpack, puts items into slots, presses their
// icons and reads the panel through h.backpack.
class Info : public ::testing::Test
{
protected:
    BackpackHarness h{Empty};
    engine::Vector2 Icon(int i) const { return BackpackHarness::Centre(h.BackpackIcon(i)); }
    void Skills(int bargaining, int quickHands)
    {
        // The player and the shared game data each have a pointer to a skill record and either may
        // be null. Writing to both keeps the factor the same whichever record a price or a use
        // reads.
        for (SkillData* s : {BackpackHarness::player().skillData.get(), GameData::skillData.get()})
            if (s)
            {
                s->kanJiaGaoShouLv = bargaining;
                s->kuaiQiangShouLv = quickHands;
            }
    }
    void OpenStore()
    {
        UIStore::Instance()->EntityEnable();
        h.Frame();
    }
};
} // namespace

// For 55 rounds at level 1 the value is 110, a tenth of it 11, and the factor 1.2 gives 13.2, so
// both prices come out as 13. Four rounds are worth 8: 0.8 is shown as 0, and the whole-number
// division pays 0.
TEST_F(Info, a_pressed_stack_shows_its_name_type_and_sale_price_with_the_bargaining_factor)
{
    struct Case
    {
        int count;
        int bargaining;
        int shown;
        int paid;
    };
    // Bullet9 costs 2 a round. The shown price is factor x (value / 10) in single precision; the paid one divides
    // the value as a whole number first, so they may differ (59 rounds at level 2: 16.52 shown, 15.4 paid).
    const Case cases[] = {{50, 0, 10, 10}, {50, 2, 14, 14}, {55, 1, 13, 13}, {59, 2, 16, 15}, {4, 0, 0, 0}};
    for (const Case& c : cases)
    {
        // The levels go in before the press, because the panel's text is compared as that press
        // left it.
        Skills(c.bargaining, 0);
        auto rounds = Rounds("Bullet9", c.count);
        h.Put(0, rounds);
        h.Press(Icon(0));
        // The whole text is compared, so the size tag, the line breaks and the order of name, type
        // and price all count.
        const std::string expected = "<size='40'>" + LanguageManager::Instance()->GetSingleton("bulletName", 0) +
                                     "</size>\n" + LanguageManager::Instance()->GetSingleton("itemType", 6) + "\n" +
                                     Lang("price") + ": " + std::to_string(c.shown);
        EXPECT_EQ(h.backpack->infoTxt->GetText(), expected) << c.count << " at " << c.bargaining;
        EXPECT_EQ(h.backpack->SaleValue(*rounds), c.paid) << c.count << " at " << c.bargaining;
    }
}

TEST_F(Info, a_store_good_shows_the_whole_stack_price_and_only_the_buy_button)
{
    OpenStore();
    UIStore* store = UIStore::Instance();
    // The first child of the list is a cell and the cell's own first child is the object to press;
    // its place in the list matches index 0 of the store's items.
    engine::SceneObject* first = store->itemContent->Child(0)->GetSceneObject()->Child(0);
    auto good = (*store->_items)[0];
    h.Press(BackpackHarness::Centre(first));
    ASSERT_TRUE(h.backpack->infoRect->GetSceneObject()->OwnActive());
    // The cast gives null for a good that is no consumable, so the assertion has to come before
    // maxNum is read.
    const auto* stack = dynamic_cast<const ConsumablesItem*>(good.get());
    ASSERT_NE(stack, nullptr);
    const std::string text = h.backpack->infoTxt->GetText();
    // The price stands for a full stack, price times maxNum, without the division by ten that a
    // sale has.
    EXPECT_NE(text.find(Lang("price") + ": " + std::to_string(good->price * stack->maxNum)), std::string::npos) << text;
    EXPECT_TRUE(h.backpack->infoBuy->GetSceneObject()->OwnActive());
    EXPECT_FALSE(h.backpack->infoSell->GetSceneObject()->OwnActive());
    EXPECT_FALSE(h.backpack->infoUse->GetSceneObject()->OwnActive());
}

// The defence 0.2 is shown as 20, and the price 2500 as its tenth, 250. Armour offers no use
// button.
TEST_F(Info, armour_shows_its_defence_in_percent)
{
    auto helmet = UIBackpack::ExcelToItem(ResourceData::Instance()->defenesDataDic->At("Helmet2")); // 0.2, 2500
    h.Put(0, helmet);
    h.Press(Icon(0));
    const std::string text = h.backpack->infoTxt->GetText();
    EXPECT_NE(text.find(Lang("defense") + ": 20\n" + Lang("price") + ": 250"), std::string::npos) << text;
    EXPECT_FALSE(h.backpack->infoUse->GetSceneObject()->OwnActive());
}

// Each use adds 15 x 1.2 = 18, so food goes from 50 to 68 and the stack from 2 to 1.
TEST_F(Info, using_food_adds_its_value_times_the_skill_factor_and_the_last_one_empties_the_slot)
{
    Skills(0, 4); // factor 1.2
    Player& p = BackpackHarness::player();
    p.food = 50;
    auto food = UIBackpack::ExcelToItem(ResourceData::Instance()->consumablesDataDic->At("Food1")); // value 15
    food->curNum = 2;
    h.Put(0, food);
    h.Press(Icon(0));
    h.Click(h.backpack->infoUse.Get());
    EXPECT_FLOAT_EQ(p.food, 68);
    EXPECT_EQ(food->curNum, 1);
    // No new press comes before the second click: the panel must still be bound to the same stack
    // after the first use.
    h.Click(h.backpack->infoUse.Get());
    EXPECT_EQ(h.Slot(0, 0), nullptr);
    EXPECT_FALSE(h.backpack->infoRect->GetSceneObject()->OwnActive());
}

TEST_F(Info, the_labels_are_the_language_texts)
{
    std::vector<std::string> names;
    for (const auto& t : h.backpack->backpackNameText)
        names.push_back(t->GetText());
    // The position of a label is also its index in the language list, so a reordered label fails
    // here.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], LanguageManager::Instance()->GetSingleton("backpackNames", static_cast<int>(i)));
    for (std::size_t i = 0; i < h.backpack->infoBtnNameText.size(); ++i)
        EXPECT_EQ(h.backpack->infoBtnNameText[i]->GetText(),
                  LanguageManager::Instance()->GetSingleton("infoBtnNames", static_cast<int>(i)));
    for (const auto& t : h.backpack->addSizeText)
        EXPECT_EQ(t->GetText(), Lang("addSize"));
    // With no labels the loops above would pass without comparing anything; these two checks rule
    // that out for the backpack names.
    EXPECT_FALSE(names.empty());
    EXPECT_FALSE(names[0].empty());
}

TEST_F(Info, the_screen_close_button_hides_every_panel_and_a_panel_close_button_only_its_own)
{
    engine::SceneObject* stash = h.backpack->GetSceneObject()->FindChild("Stash");
    engine::SceneObject* capture = h.backpack->captureParent.Get();
    // They are shown one at a time, because a touch at the shared place could otherwise land on
    // the wrong panel. The index picks the button too: 0 is the screen's own, 1 the stash's, 2 the
    // loot panel's.
    for (int panel : {1, 2}) // the stash's and the loot panel's own buttons (the two panels share a place)
    {
        engine::SceneObject* shown = panel == 1 ? stash : capture;
        shown->SetActive(true);
        h.Frame();
        h.Click(h.backpack->closeBtns[static_cast<std::size_t>(panel)].Get());
        EXPECT_FALSE(shown->OwnActive()) << panel;
        EXPECT_TRUE(h.backpack->active) << panel;
    }
    stash->SetActive(true);
    capture->SetActive(true);
    h.Frame();
    h.Click(h.backpack->closeBtns[0].Get());
    EXPECT_FALSE(h.backpack->active);
    EXPECT_FALSE(stash->OwnActive());
    EXPECT_FALSE(capture->OwnActive());
}

TEST_F(Info, the_screen_close_button_closes_a_map_stores_list_too)
{
    OpenStore(); // as a map store opens it beside the backpack
    UIStore* store = UIStore::Instance();
    // The position is taken while the list is still open, since the press below has to hit the
    // place where the good was.
    const engine::Vector2 good = BackpackHarness::Centre(store->itemContent->Child(0)->GetSceneObject()->Child(0));
    h.Click(h.backpack->closeBtns[0].Get());
    EXPECT_FALSE(h.backpack->active);
    EXPECT_FALSE(store->active);
    // Clearing the log here limits the check at the end to what the press on the closed list
    // causes.
    engine::Log::ClearRecent();
    h.Press(good);
    // ActiveInTree also takes hidden parents into account, so the panel counts as hidden when the
    // screen above it is closed.
    EXPECT_FALSE(h.backpack->infoRect->GetSceneObject()->ActiveInTree());
    for (const auto& e : engine::Log::Recent())
        EXPECT_LT(e.kind, engine::LogKind::Error) << e.text;
}

TEST_F(Info, take_all_moves_what_fits_and_leaves_the_rest_in_the_loot_panel)
{
    // Guns fill every slot but the last, leaving room for exactly one item of the loot.
    for (int i = 0; i < h.sava().backpackCount - 1; ++i)
        h.Put(i, UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ump")));
    auto first = Rounds("Bullet556", 10);
    auto second = UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At("ak"));
    BackpackItems loot = MakeBackpackItems(2);
    (*loot)[0] = first;
    (*loot)[1] = second;
    h.backpack->captureParent->SetActive(true);
    h.backpack->SetCapture(loot);
    h.Frame();
    // Two loot entries show two cells; the third stays hidden.
    EXPECT_TRUE(h.backpack->captureContent->Child(1)->GetSceneObject()->OwnActive());
    EXPECT_FALSE(h.backpack->captureContent->Child(2)->GetSceneObject()->OwnActive());
    h.Click(h.backpack->captureAll.Get());
    EXPECT_EQ(h.Slot(0, h.sava().backpackCount - 1), first);
    // The panel works on the very container it was given: a taken entry becomes null there, and
    // the gun that found no slot stays at its index.
    EXPECT_EQ((*loot)[0], nullptr);
    EXPECT_EQ((*loot)[1], second);
}
