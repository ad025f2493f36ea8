// The minimap and the kill feed of the run scene.
#include "gameplay/RunHarness.h"

#include "engine/core/Transform.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "ui/hud/UIKill.h"
#include "ui/hud/UIMinMap.h"

#include <gtest/gtest.h>

#include <cmath>

using gameplaytest::RunHarness;

TEST(MinMap, the_picture_moves_opposite_to_the_player_at_one_unit_per_5_and_turns_with_the_heading)
{
    RunHarness run;
    UIMinMap& minimap = *UIMinMap::Instance();
    minimap.EntityEnable();
    // Movement is switched off so that it cannot shift the player from the position set next
    // before the map reads it.
    RunHarness::player().moveComponent->active = false;
    RunHarness::player().GetTransform()->SetPosition({50, 16, -100});
    RunHarness::player().playerRotaComponent->_viewX = 30;
    run.Frame();
    // Each axis is the negated position over 5: -50 / 5 = -10 and 100 / 5 = 20. The map's second
    // axis follows z, and the height of 16 plays no part.
    EXPECT_EQ(minimap.minMap->AnchorOffset(), (engine::Vector2{-10, 20}));
    // The heading is the player's yaw as the look left it this frame.
    const float heading = RunHarness::player().GetTransform()->EulerAngles().y;
    // A heading near 0 would let an unturned map pass the comparison below.
    ASSERT_GT(heading, 1.0f);
    const engine::Quaternion turn = minimap.minMap->GetTransform()->Parent()->LocalRotation();
    const engine::Vector3 right = turn * engine::Vector3::Right();
    // The map's parent is measured by turning the x axis and taking its angle. atan2 answers in
    // -180 to 180 while the heading runs from 0 to 360, so a heading of 330 is compared as -30.
    EXPECT_NEAR(std::atan2(right.y, right.x) * 180 / 3.14159265f, heading > 180 ? heading - 360 : heading, 0.01f)
        << heading;
}

TEST(MinMap, the_size_button_enlarges_first_then_shrinks)
{
    RunHarness run;
    UIMinMap& minimap = *UIMinMap::Instance();
    minimap.EntityEnable();
    run.Frame();
    minimap.sizeButton->onClick.Invoke();
    // The flag flips with the click, but the size glides, so it is compared only after 0.35 s.
    EXPECT_TRUE(minimap._size);
    run.Seconds(0.35f);
    EXPECT_EQ(minimap.map->SizeOffset(), (engine::Vector2{600, 600}));
    minimap.sizeButton->onClick.Invoke();
    run.Seconds(0.35f);
    EXPECT_FALSE(minimap._size);
    EXPECT_EQ(minimap.map->SizeOffset(), (engine::Vector2{200, 200}));
}

TEST(Kill, lines_read_label_kind_side_and_score)
{
    RunHarness run;
    const UIKill& kill = *UIKill::Instance();
    struct Case
    {
        int isKill, team, isEnemy, score;
        const char* text;
    };
    // The second number picks the kind: 0 infantry, 1 cavalry, 2 vehicle, and vehicles have their
    // own verbs. Only isEnemy 1 counts as an enemy: 0 and 7 both read as friendly, and a friendly
    // line shows 0 whatever score was passed.
    for (const Case& c : {Case{1, 2, 1, 300, "损毁载具 [敌军]300"}, Case{0, 0, 1, 25, "击伤步兵 [敌军]25"},
                          Case{0, 0, 0, 25, "击伤步兵 [友军]0"}, Case{1, 1, 1, 300, "击杀骑兵 [敌军]300"},
                          Case{0, 2, 7, 40, "损伤载具 [友军]0"}})
        EXPECT_EQ(kill.LineText(c.isKill, c.team, c.isEnemy, c.score), c.text);
}

TEST(Kill, lines_queued_together_start_half_a_second_apart_and_the_total_counts_up_then_the_feed_hides)
{
    RunHarness run;
    UIKill& kill = *UIKill::Instance();
    kill.Show(0, 0, 1, 10);
    kill.Show(1, 0, 1, 300);
    kill.Show(0, 2, 1, 5);
    EXPECT_TRUE(kill.scoreContent->OwnActive());
    // Show just queues. No line is taken until a frame runs, and that frame takes the first one
    // without waiting.
    EXPECT_EQ(kill._scoreInfos.size(), 3u);
    run.Frame();
    EXPECT_EQ(kill._scoreInfos.size(), 2u);
    EXPECT_FLOAT_EQ(kill._totalScoreNum, 10);
    // 0.45 s stays short of the half-second gap, so the second line must still wait. The next 0.1
    // s crosses it and the total goes from 10 to 310.
    run.Seconds(0.45f);
    EXPECT_EQ(kill._scoreInfos.size(), 2u);
    run.Seconds(0.1f);
    EXPECT_EQ(kill._scoreInfos.size(), 1u);
    EXPECT_FLOAT_EQ(kill._totalScoreNum, 310);
    run.Seconds(0.5f);
    EXPECT_TRUE(kill._scoreInfos.empty());
    // _totalScoreNum takes a line's score at once, whereas the text counts up to it, so the text
    // is given time to arrive at 10 + 300 + 5 = 315.
    run.Seconds(0.45f);
    EXPECT_EQ(kill.txtTotalScore->GetText(), "315");
    // 2 quiet seconds after the last line started the feed hides and its total is back to 0.
    run.Seconds(1.8f);
    EXPECT_FALSE(kill.scoreContent->OwnActive());
    EXPECT_FLOAT_EQ(kill._totalScoreNum, 0);
    EXPECT_EQ(kill.txtTotalScore->GetText(), "0");
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(Kill, the_kill_list_fills_top_down_then_recycles_its_oldest_row)
{
    RunHarness run;
    UIKill& kill = *UIKill::Instance();
    engine::Transform* rows = kill.killContent.Get();
    const std::size_t count = rows->ChildCount();
    ASSERT_GE(count, 2u);
    // Adds A0 to A(count + 1), two lines more than there are rows, so the list is forced to reuse
    // rows.
    for (std::size_t i = 0; i < count + 2; ++i)
        kill.AddKill(std::string("A").append(std::to_string(i)), "B");
    const std::string verb = std::string(" <color='#ff0000'>").append(kill._killStr).append("</color> B");
    EXPECT_EQ(rows->Child(count - 1)->GetSceneObject()->GetComponent<engine::Text>()->GetText(),
              std::string("A").append(std::to_string(count + 1)).append(verb));
    // The list writes its rows up to the one before the last; from then on the oldest row moves to the bottom.
    EXPECT_EQ(rows->Child(0)->GetSceneObject()->GetComponent<engine::Text>()->GetText(),
              std::string("A").append(std::to_string(count + 2 - (count - 1))).append(verb));
}
