// The battle's screens in the battle scene: the mode scoreboard and its guards, the hint overlay's markers, message
// and fade, the loadout pages and the statistics page.
#include "ui/battle/BattleHarness.h"

#include "engine/core/FloatText.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIGroup.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/BackpackItem.h"
#include "ui/hud/UIOperation.h"

#include <gtest/gtest.h>

#include <cmath>

using battletest::BattleHarness;

namespace
{
// Null covers both a path that finds nothing and an object without an Image. The tests dereference
// the result at once, so a path has to match the scene exactly.
engine::Image* ImageAt(const std::string& path)
{
    engine::SceneObject* o = BattleHarness::Find(path);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

engine::Text* TextAt(const std::string& path)
{
    engine::SceneObject* o = BattleHarness::Find(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

// Neither the lookup nor the component is checked, so the name must belong to a soldier in the
// scene; the reference lets a test move or kill that soldier in place.
Robot& Soldier(const std::string& name)
{
    return *BattleHarness::Find(name)->GetComponent<Robot>();
}

// Picks option 0 first, the one that deploys, then starts. The closing frame belongs to the
// helper: callers read Player::instance, the hint's player and the black overlay right after it.
void Deploy(BattleHarness& battle)
{
    BattleHarness::deploy().SelectTeamCallback(BattleHarness::deploy().teamOptions[0].Get(), 0);
    BattleHarness::deploy().TeamStartGame();
    battle.Frame();
}

// Tints of the page buttons: white for the page shown, grey for the one left. They are compared
// exactly, so a slightly different shade fails.
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};
} // namespace

TEST(GameMode, a_type_shows_its_layout_and_records_its_entries_in_the_shapes_of_the_layouts)
{
    BattleHarness battle;
    UIGameMode& mode = BattleHarness::mode();
    // The battle runs conquer: one entry so far.
    ASSERT_EQ(mode._conquerList.size(), 1u);
    // Type 3 adds no entry to any of the three lists and leaves the capture layout hidden.
    mode.SetGameType(3);
    EXPECT_EQ(mode._conquerList.size(), 1u);
    EXPECT_TRUE(mode._captureList.empty());
    EXPECT_TRUE(mode._annihilateList.empty());
    EXPECT_FALSE(BattleHarness::Find("Canvas/GameMode/Capture")->OwnActive());

    // Choosing capture shows its layout and records five entries of two shapes: 0 and 2 carry an
    // image, 3 carries a text. The type of the value passed picks the setter: a string writes the
    // text, a float the fill, a colour the tint.
    mode.SetGameType(1);
    EXPECT_TRUE(BattleHarness::Find("Canvas/GameMode/Capture")->OwnActive());
    ASSERT_EQ(mode._captureList.size(), 5u);
    mode.Capture(3, std::string("7"));
    EXPECT_EQ(TextAt("Canvas/GameMode/Capture/Count3/Text")->GetText(), "7");
    mode.Capture(0, 0.5f);
    EXPECT_FLOAT_EQ(ImageAt("Canvas/GameMode/Capture/Point0/Fill")->FillAmount(), 0.5f);
    mode.Capture(2, engine::Color{1, 0, 0, 1});
    EXPECT_EQ(ImageAt("Canvas/GameMode/Capture/Point2/Fill")->GetColor(), (engine::Color{1, 0, 0, 1}));
    // Choosing the same type again appends instead of rebuilding: 5 + 5 = 10. Code that indexes
    // the list must not take its size for the number of parts in the layout.
    mode.SetGameType(1);
    EXPECT_EQ(mode._captureList.size(), 10u);

    mode.SetGameType(2);
    ASSERT_EQ(mode._annihilateList.size(), 2u);
    mode.Annihilate(1, 0.25f);
    EXPECT_FLOAT_EQ(ImageAt("Canvas/GameMode/Annihilate/Team1/Bar/Fill")->FillAmount(), 0.25f);
    // The conquer entry recorded when the battle started still answers after two other types were
    // chosen, since choosing a type does not empty the other lists.
    mode.Conquer(0, std::string("50%"));
    EXPECT_EQ(TextAt("Canvas/GameMode/Conquer/Text")->GetText(), "50%");
    mode.SetTime("09:59");
    EXPECT_EQ(TextAt("Canvas/GameMode/Time")->GetText(), "09:59");
    EXPECT_EQ(BattleHarness::Errors(), 0);
}

TEST(GameMode, setters_on_missing_entries_or_parts_and_an_unset_flag_only_warn)
{
    BattleHarness battle;
    UIGameMode& mode = BattleHarness::mode();
    // Warnings() counts what the recent log holds, so messages from booting the scene have to go
    // before the exact counts below mean anything.
    engine::Log::ClearRecent();
    mode.Capture(0, std::string("x")); // before capture was chosen
    mode.Annihilate(0, 1);
    // Both ends of the range are tried: -1 lies below it, and 1 is one past the single conquer
    // entry.
    mode.Conquer(-1, 1);
    mode.Conquer(1, std::string("x"));
    // With five entries recorded, indexes 0 and 3 are valid, so the next two calls reach the
    // missing part rather than a missing entry. Index 5 is again one past the end. Four warnings
    // before this line and three after it make 7.
    mode.SetGameType(1);
    mode.Capture(0, std::string("x")); // an image-only entry
    mode.Capture(3, 0.5f);             // a text-only entry
    mode.Capture(5, engine::Color{});
    EXPECT_EQ(BattleHarness::Warnings(), 7);
    // Without images the flag fills do nothing, silently.
    UIFlag::Instance()->UpdateFlag(0, 1);
    // The list now exists but is empty, so index 2 falls outside it and brings the count from 7 to
    // 8.
    UIFlag::Instance()->_flagImgs.emplace();
    UIFlag::Instance()->UpdateFlag(2, 1);
    EXPECT_EQ(BattleHarness::Warnings(), 8);
    BattleHarness::hint()._flag = nullptr;
    BattleHarness::hint().UpdateFlag();
    EXPECT_EQ(BattleHarness::Warnings(), 9);
    EXPECT_EQ(BattleHarness::Errors(), 0);
}

TEST(GameHint, head_markers_cover_the_living_side_within_10_units_and_50_degrees_of_the_camera)
{
    BattleHarness battle;
    Deploy(battle);
    UIGameHint& hint = BattleHarness::hint();
    Player& player = *Player::instance.Get();
    // Later steps place the soldier relative to this player's camera, so the hint must already
    // hold the same player.
    ASSERT_EQ(hint._player.Get(), &player);
    engine::Transform* camera = player.virtualCamera->GetTransform();
    const engine::Vector3 at = player.GetTransform()->Position();
    Robot& soldier = Soldier("Friendly1");
    // The markers shown and the pool outlive the loop on purpose: each case starts from what the
    // case before left, which is how giving back and reusing a marker gets exercised.
    std::vector<engine::Ref<engine::UIRect>> uis;
    Pool<> pool(hint.EnemyIocn.Get(), 0);
    struct Case
    {
        float distance, degrees;
        std::size_t markers;
    };
    // The distance limit is exclusive: 9.9 units gives a marker, exactly 10 straight ahead gives
    // none. The angle is tried on both sides, with 49.9 degrees inside and 60 outside.
    for (const Case& c : {Case{9.9f, 45, 1}, Case{10, 0, 0}, Case{9.9f, 49.9f, 1}, Case{9.9f, -49.9f, 1},
                          Case{5, 60, 0}, Case{5, -60, 0}})
    {
        // The camera stands at the player's position and looks along +z, so the offset below has
        // the wanted angle. For 45 degrees at 9.9 units it is about (-7, 0, 7). No frame runs in
        // the loop, so the camera stays as set.
        camera->SetPosition(at);
        camera->SetRotation(engine::Quaternion::Identity());
        const float r = c.degrees * 3.14159265f / 180;
        // Positive angles lie to the camera's left.
        soldier.GetTransform()->SetPosition(at + engine::Vector3{-std::sin(r), 0, std::cos(r)} * c.distance);
        // Passing a list of one soldier keeps the rest of the side out of the count, so the
        // expected number is 0 or 1.
        hint.UpdateContent({&soldier}, uis, pool, hint.friendlyContent.Get());
        EXPECT_EQ(uis.size(), c.markers) << c.distance << " at " << c.degrees;
    }
    // A marker given back is hidden and reused.
    EXPECT_EQ(pool.Count(), 1u);
}

TEST(GameHint, a_new_message_restarts_the_one_second_wait_and_deploying_fades_from_black)
{
    BattleHarness battle;
    UIGameHint& hint = BattleHarness::hint();
    hint.Message("first");
    battle.Seconds(0.6f);
    hint.Message("second");
    battle.Seconds(0.9f);
    EXPECT_TRUE(hint.message->OwnActive());
    EXPECT_EQ(TextAt("Canvas/GameHint/Message/Text")->GetText(), "second");
    battle.Seconds(0.2f);
    EXPECT_FALSE(hint.message->OwnActive());

    Deploy(battle);
    // One frame into the fade the overlay is still nearly opaque; after a further 1.1 s it must be
    // exactly clear, not merely close to it.
    EXPECT_GT(hint.deploy->GetColor().a, 0.9f);
    battle.Seconds(1.1f);
    EXPECT_EQ(hint.deploy->GetColor(), (engine::Color{0, 0, 0, 0}));
}

TEST(ConfigInfos, both_gun_lists_offer_every_gun_template_in_order_and_frame_their_first_at_start)
{
    BattleHarness battle;
    UIConfigInfos& config = BattleHarness::config();
    const auto& guns = *ResourceData::Instance()->gunDic;
    // The loop below indexes both lists with one counter, so a size mismatch has to stop the test
    // here instead of reading past an end.
    ASSERT_EQ(config._mianGunInfos.size(), guns.Count());
    ASSERT_EQ(config._viceGunInfos.size(), guns.Count());
    std::size_t i = 0;
    for (const auto& [name, object] : guns)
    {
        EXPECT_EQ(config._mianGunInfos[i]->item.Get(), object->GetComponent<Gun>()) << name;
        EXPECT_EQ(config._mianGunInfos[i]->option->Name(), name);
        EXPECT_FALSE(config._mianGunInfos[i]->canEditor);
        EXPECT_EQ(config._viceGunInfos[i]->key, UIConfigInfos::ViceGunKey);
        ++i;
    }
    // selectObjs keeps the chosen entry under the key of its gun slot, while selectRects holds the
    // frame that marks it. The frame is moved by making it the first child of the chosen option,
    // so the two must change together.
    EXPECT_EQ(config.selectObjs.at(UIConfigInfos::MainGunKey), config._mianGunInfos[0]);
    EXPECT_EQ(config.selectObjs.at(UIConfigInfos::ViceGunKey), config._viceGunInfos[0]);
    EXPECT_EQ(config.selectRects[0]->GetTransform()->Parent(), config._mianGunInfos[0]->option->GetTransform());
    EXPECT_EQ(config.selectRects[0]->GetTransform()->IndexInParent(), 0u);
    EXPECT_EQ(config._mianGunInfos[0]->targetText->GetText(), "AK47突击步枪");
    // Framing the first option at start is not yet a choice of an item: the slot is still null and
    // the config button stays disabled.
    EXPECT_EQ(config.selectItems[0], nullptr);
    EXPECT_FALSE(config.btnConfig->Interactable());

    // Choosing the second option moves the frame under it; the item page stays shut.
    config._mianGunInfos[1]->option->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(config.selectRects[0]->GetTransform()->Parent(), config._mianGunInfos[1]->option->GetTransform());
    EXPECT_EQ(config.selectRects[0]->GetTransform()->IndexInParent(), 0u);
    EXPECT_EQ(config.selectObjs.at(UIConfigInfos::MainGunKey), config._mianGunInfos[1]);
    EXPECT_EQ(config._selectObj.Get(), config._mianGunInfos[1]->item.Get());
    // The same call opens and shuts the item page, so the result depends on whether the page was
    // open before.
    config.ConfigItemPage();
    EXPECT_TRUE(UIItemConfigPage::Instance()->active);
    config.ConfigItemPage();
    EXPECT_FALSE(UIItemConfigPage::Instance()->active);
}

TEST(ConfigInfos, a_page_button_hides_the_page_shown_greys_its_button_and_shuts_the_item_page)
{
    BattleHarness battle;
    UIConfigInfos& config = BattleHarness::config();
    EXPECT_TRUE(config.pageObjs[0]->OwnActive());
    EXPECT_EQ(ImageAt("Canvas/ConfigInfos/BtnInfantry")->GetColor(), White);
    // Opened by hand, because the page is shut at this point and the last expectation would
    // otherwise hold without the button doing anything.
    UIItemConfigPage::Instance()->EntityEnable();
    config.btnCavalry->onClick.Invoke();
    EXPECT_FALSE(config.pageObjs[0]->OwnActive());
    EXPECT_TRUE(config.pageObjs[1]->OwnActive());
    EXPECT_EQ(ImageAt("Canvas/ConfigInfos/BtnInfantry")->GetColor(), Grey);
    EXPECT_EQ(ImageAt("Canvas/ConfigInfos/BtnCavalry")->GetColor(), White);
    EXPECT_FALSE(config.btnConfig->Interactable());
    EXPECT_FALSE(UIItemConfigPage::Instance()->active);
}

TEST(ConfigInfos, without_gun_templates_nothing_is_offered_or_selected)
{
    BattleHarness battle;
    // The scene's own screen has already filled its lists from the old dictionary, so emptying it
    // now only shows in a fresh copy that is enabled afterwards.
    ResourceData::Instance()->gunDic.emplace();
    engine::SceneObject* original = BattleHarness::Find("Canvas/ConfigInfos");
    engine::SceneObject* copy = engine::Instantiate(original, original->GetTransform()->Parent()->GetSceneObject());
    auto* empty = copy->GetComponent<UIConfigInfos>();
    engine::Log::ClearRecent();
    empty->active = false; // copied from the open screen
    empty->EntityEnable();
    EXPECT_TRUE(empty->_mianGunInfos.empty());
    // Both keys are present even with nothing to offer, each slot simply holding null. Looking a
    // key up with at() therefore works, but the entry found has to be checked.
    EXPECT_EQ(empty->selectObjs.size(), 2u);
    EXPECT_EQ(empty->selectObjs.at(UIConfigInfos::MainGunKey), nullptr);
    EXPECT_FALSE(empty->_selectObj);
    EXPECT_EQ(BattleHarness::Errors(), 0);
}

TEST(ItemConfigPage, a_gun_shows_eight_lines_of_figures_and_a_preview_on_the_screen_layer)
{
    BattleHarness battle;
    Deploy(battle);
    UIItemConfigPage& page = *UIItemConfigPage::Instance();
    const Gun& gun = *Player::instance->gun1Weapon.Get();
    // The magazine size comes from the item record and not from the gun, so the expected text
    // cannot be built without one.
    ASSERT_TRUE(gun.gunItem);
    page.EntityEnable();
    page.SetGun(&gun);
    // The first figure is shots per minute, derived from the seconds between shots: an interval of
    // 0.1 gives 600. All eight lines end in a newline, the last included.
    const std::string expected = gun.weaponName + "\n" + engine::FloatText(60 / gun.fireInterval) + "\n" +
                                 std::to_string(gun.gunItem->cartridgeBullet) + "\n" + engine::FloatText(gun.fillTime) +
                                 "\n" + engine::FloatText(gun.initVel) + "\n" + engine::FloatText(gun.attenuationVel) +
                                 "\n" + engine::FloatText(gun.recoil) + "\n" + engine::FloatText(gun.recoilAdjusting) +
                                 "\n";
    EXPECT_EQ(page.textGunInfo->GetText(), expected);
    engine::SceneObject* preview = page._curItemObj.Get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTransform()->Parent(), page.transItem.Get());
    EXPECT_EQ(preview->GetTransform()->LocalPosition(), (engine::Vector3{0, 0, 0}));
    // Walks the preview breadth first, with the vector growing while it is read. The index loop
    // matters, since push_back may reallocate and would invalidate iterators. Children need the
    // layer as well as the root.
    std::vector<engine::Transform*> tree{preview->GetTransform()};
    for (std::size_t i = 0; i < tree.size(); ++i)
    {
        EXPECT_EQ(tree[i]->GetSceneObject()->Layer(), UIItemConfigPage::PreviewLayer)
            << tree[i]->GetSceneObject()->Name();
        for (std::size_t c = 0; c < tree[i]->ChildCount(); ++c)
            tree.push_back(tree[i]->Child(c));
    }
    // Without at least one child the walk would have checked the root alone.
    EXPECT_GT(tree.size(), 1u);
    // A second gun replaces the preview; a template gun has no item record and changes nothing.
    page.SetGun(Player::instance->gun2Weapon.Get());
    // Children are counted after a frame, by which time the first gun's preview must be gone.
    battle.Frame();
    EXPECT_EQ(page.transItem->ChildCount(), 1u);
    const std::string shown = page.textGunInfo->GetText();
    engine::Log::ClearRecent();
    page.SetGun(ResourceData::Instance()->gunDic->At("ak")->GetComponent<Gun>());
    EXPECT_EQ(page.textGunInfo->GetText(), shown);
    EXPECT_EQ(BattleHarness::Warnings(), 1);
}
