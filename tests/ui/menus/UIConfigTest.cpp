// The first option page's buttons: the backpack, the stash and the store of the menu, on the menu's player.
#include "ui/menus/MenuHarness.h"

#include "gameplay/actors/Player.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"
#include "ui/menus/UIConfig.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace
{
// Each test gets a new fixture and with it a new harness, so a backpack or store left open by one
// test does not reach the next. SetUp waits a second for the agreement to close and then closes
// the store notice, which leaves the option page free for clicks.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.Seconds(1);
        h.Click("Canvas/StoreNotice/Close");
    }
    // Asks for both the screen's own flag and the visible object, so a true result means that they
    // agree. One of them being off is enough for false.
    static bool BackpackOpen() { return UIBackpack::Instance()->active && MenuHarness::Shown("Canvas/Backpack"); }
    MenuHarness h;
};
} // namespace

TEST_F(ConfigTest, the_labels_come_from_the_language_file)
{
    EXPECT_EQ(h.TextOf("Canvas/OptionPage/Config/Backpack/Text"), "背包");
    EXPECT_EQ(h.TextOf("Canvas/OptionPage/Config/Stash/Text"), "仓库");
    EXPECT_EQ(h.TextOf("Canvas/OptionPage/Config/Store/Text"), "商店");
}

TEST_F(ConfigTest, the_backpack_button_opens_the_backpack_of_the_menus_player_and_its_close_button_closes_it)
{
    h.Click("Canvas/OptionPage/Config/Backpack");
    EXPECT_TRUE(BackpackOpen());
    // Compares the player itself, not its values: the backpack has to work on the very player the
    // menu shows.
    EXPECT_EQ(UIBackpack::Instance()->player.Get(), h.Menu()->player.Get());
    EXPECT_FALSE(h.Shown("Canvas/Backpack/Stash"));
    h.Click("Canvas/Backpack/Close");
    EXPECT_FALSE(BackpackOpen());
    UIBackpack::Instance()->EntityEnable();
    // Calls the button's handler directly while the backpack is open, so this covers the closing
    // half of the switch.
    h.Get<UIConfig>("Canvas/OptionPage/Config")->Backpack();
    EXPECT_FALSE(BackpackOpen()) << "a second press closes it";
}

TEST_F(ConfigTest, the_stash_button_opens_the_backpack_and_switches_the_stash)
{
    h.Click("Canvas/OptionPage/Config/Stash");
    EXPECT_TRUE(BackpackOpen());
    EXPECT_TRUE(h.Shown("Canvas/Backpack/Stash"));
    auto* config = h.Get<UIConfig>("Canvas/OptionPage/Config");
    // The second call hides only the stash. The backpack stays open, unlike with a second press of
    // the backpack button.
    config->Stash();
    EXPECT_TRUE(BackpackOpen());
    EXPECT_FALSE(h.Shown("Canvas/Backpack/Stash"));
}

TEST_F(ConfigTest, the_store_button_opens_the_backpack_and_the_store)
{
    h.Click("Canvas/OptionPage/Config/Store");
    EXPECT_TRUE(BackpackOpen());
    EXPECT_TRUE(UIStore::Instance()->active);
    EXPECT_TRUE(h.Shown("Canvas/Store"));
    EXPECT_GT(UIStore::Instance()->itemContent->ChildCount(), 0u) << "the goods are listed";
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST_F(ConfigTest, closing_the_backpack_closes_the_store_and_a_tap_where_a_good_was_does_nothing)
{
    h.Click("Canvas/OptionPage/Config/Store");
    UIStore* store = UIStore::Instance();
    ASSERT_GT(store->itemContent->ChildCount(), 0u);
    engine::SceneObject* good = store->itemContent->Child(0)->GetSceneObject()->Child(0);
    // The centre is taken while the store is still open and kept as a plain point, so the later
    // touch depends on the screen position and not on the good still being there.
    const engine::Vector2 at = good->GetComponent<engine::UIRect>()->ScreenRect().Center();
    h.Click("Canvas/Backpack/Close");
    EXPECT_FALSE(BackpackOpen());
    EXPECT_FALSE(store->active);
    EXPECT_FALSE(h.Shown("Canvas/Store"));
    // Press and release are sent in separate frames so that each is seen by an update. The extra
    // frame after the release gives a delayed reaction time to show up.
    engine::Input::BeginTouch(0, at);
    h.Frame();
    engine::Input::EndTouch(0, at);
    h.Frame();
    h.Frame();
    EXPECT_FALSE(BackpackOpen());
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
    // Opened again, both come back together.
    h.Click("Canvas/OptionPage/Config/Store");
    EXPECT_TRUE(BackpackOpen());
    EXPECT_TRUE(h.Shown("Canvas/Store"));
}
