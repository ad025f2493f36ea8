// The option pages: the page buttons slide the strip of five pages and the marker, the page left goes transparent at
// once and the page chosen fades in after a short delay; the page already shown blinks.
#include "ui/menus/MenuHarness.h"

#include "engine/ui/UIGroup.h"
#include "ui/menus/UIOptionPage.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace
{
// The index in both lists is the page number that the tests use and compare with _curPageIndex, so
// the two lists must keep the same order.
const char* const Buttons[] = {"Canvas/PageButtons/Config", "Canvas/PageButtons/Play", "Canvas/PageButtons/Achievement",
                               "Canvas/PageButtons/Pet", "Canvas/PageButtons/About"};
const char* const Pages[] = {"Canvas/OptionPage/Config", "Canvas/OptionPage/Play", "Canvas/OptionPage/Achievement",
                             "Canvas/OptionPage/Pet", "Canvas/OptionPage/About"};

class OptionPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Seconds(1); // the agreement closes
        h.Click("Canvas/StoreNotice/Close");
    }
    static float X(const char* path) { return MenuHarness::Get<engine::UIRect>(path)->AnchorOffset().x; }
    static float Alpha(int page) { return MenuHarness::Get<engine::UIGroup>(Pages[page])->Alpha(); }
    MenuHarness h;
};
} // namespace

TEST_F(OptionPageTest, each_button_slides_the_strip_to_its_page_and_the_marker_under_it)
{
    // Starting from page 0, this order jumps in both directions and never picks the page already
    // shown, which would test the blink instead.
    for (int page : {1, 4, 2, 0, 3})
    {
        SCOPED_TRACE(page);
        h.Click(Buttons[page]);
        h.Seconds(UIOptionPage::MoveTime);
        // Page 4, for example, puts the strip at -1920 * 4 = -7680 and the marker at -760 + 200 *
        // 4 = 40.
        EXPECT_FLOAT_EQ(X("Canvas/OptionPage"), -1920.0f * static_cast<float>(page));
        EXPECT_FLOAT_EQ(X("Canvas/PageButtons/Marker"), -760.0f + 200.0f * static_cast<float>(page));
        EXPECT_EQ(h.Get<UIOptionPage>("Canvas/OptionPage")->_curPageIndex, page);
        // The page's own button stays where it is: only the strip moves.
        EXPECT_FLOAT_EQ(X(Buttons[page]), -760.0f + 200.0f * static_cast<float>(page));
    }
}

TEST_F(OptionPageTest, the_page_left_goes_transparent_at_once_and_the_new_one_fades_in_after_a_delay)
{
    ASSERT_FLOAT_EQ(Alpha(0), 1.0f);
    h.Click(Buttons[1]);
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.0f) << "still waiting out the delay";
    // Half a move past the delay lands inside the fade, so the alpha must lie strictly between its
    // ends; the full MoveTime after that is enough to finish it.
    h.Seconds(UIOptionPage::FadeDelay + UIOptionPage::MoveTime / 2);
    EXPECT_GT(Alpha(1), 0.0f);
    EXPECT_LT(Alpha(1), 1.0f);
    h.Seconds(UIOptionPage::MoveTime);
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
}

TEST_F(OptionPageTest, choosing_the_page_shown_blinks_it_out_and_fades_it_in_again)
{
    h.Click(Buttons[0]);
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
    // Page 0 sits at offset 0, so the strip has nowhere to go and the alpha alone shows the click.
    EXPECT_FLOAT_EQ(X("Canvas/OptionPage"), 0.0f);
    h.Seconds(UIOptionPage::FadeDelay + UIOptionPage::MoveTime + 0.05f);
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
}

TEST_F(OptionPageTest, a_page_chosen_while_the_strip_still_moves_is_where_it_ends)
{
    h.Click(Buttons[4]);
    h.Click(Buttons[1]); // within the first move's 0.3 s
    h.Seconds(UIOptionPage::MoveTime);
    EXPECT_FLOAT_EQ(X("Canvas/OptionPage"), -1920.0f);
    EXPECT_FLOAT_EQ(X("Canvas/PageButtons/Marker"), -560.0f);
    // A first move still running would show in this second wait: it would pull the strip on
    // towards page 4 at -7680.
    h.Seconds(UIOptionPage::MoveTime);
    EXPECT_FLOAT_EQ(X("Canvas/OptionPage"), -1920.0f);
}

TEST_F(OptionPageTest, the_page_shown_takes_the_touches)
{
    h.Click(Buttons[1]);
    h.Seconds(UIOptionPage::MoveTime + UIOptionPage::FadeDelay + UIOptionPage::MoveTime);
    // The start already stored "Game", so the name is cleared first; otherwise the check would
    // pass without the click reaching Map0.
    GameData::mapName.clear();
    h.Click("Canvas/OptionPage/Play/Maps/Map0");
    EXPECT_EQ(GameData::mapName, "Game");
}
