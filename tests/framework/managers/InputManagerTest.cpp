/*
 * Tests how InputManager tells touches and points over the UI from those elsewhere. Touches are
 * queued through engine::Input and take effect in the next frame, so the tests run a frame before
 * asking. Several answers hold only in the frame where a touch begins, which a second frame shows.
 */
#include "framework/managers/InputManager.h"
#include "engine/input/Input.h"
#include "framework/world/World.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/// A button-sized image in the middle of a 1920 x 1080 screen (960, 540) and a started world.
class InputManagerTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        // Centred, the box covers x 860 to 1060 and y 490 to 590, so Elsewhere misses it.
        button = Box("Fire", nullptr, {0, 0}, {200, 100});
        World::RuntimeInitializeInitialize();
        input = InputManager::Instance();
        harness.Frame(); // lay the UI out
    }
    engine::SceneObject* button = nullptr;
    InputManager* input = nullptr;
    static constexpr uitest::Vector2 OnButton{960, 540};
    static constexpr uitest::Vector2 Elsewhere{100, 100};
};
} // namespace

TEST_F(InputManagerTest, a_touch_that_began_over_the_ui_counts_in_its_first_frame_only)
{
    EXPECT_FALSE(input->IsClickUI());
    engine::Input::BeginTouch(0, OnButton);
    harness.Frame();
    EXPECT_TRUE(input->IsClickUI());
    harness.Frame(); // stationary now
    EXPECT_FALSE(input->IsClickUI());
    EXPECT_TRUE(input->IsClickUI(0)); // over the UI whatever its phase
    engine::Input::EndTouch(0);
    harness.Frame();
    // In its first frame too, so only its position can make the answer false.
    engine::Input::BeginTouch(1, Elsewhere);
    harness.Frame();
    EXPECT_FALSE(input->IsClickUI());
}

TEST_F(InputManagerTest, the_touch_found_over_the_ui_gives_its_position_and_place_in_the_list)
{
    engine::Input::BeginTouch(3, Elsewhere);
    engine::Input::BeginTouch(5, OnButton);
    harness.Frame();
    uitest::Vector2 pos{-1, -1};
    int index = -5;
    ASSERT_TRUE(input->IsClickUI(pos, index));
    // The place in the touch list, not the finger id, which is 5.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pos, OnButton);
    harness.Frame();
    // A failed search overwrites both outputs with -1 and zero.
    EXPECT_FALSE(input->IsClickUI(pos, index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(pos, (uitest::Vector2{0, 0}));
    EXPECT_FALSE(input->IsClickUI(0));
    EXPECT_TRUE(input->IsClickUI(1));
    EXPECT_THROW(input->IsClickUI(2), engine::IndexOutOfRangeError);
}

TEST_F(InputManagerTest, without_a_new_touch_get_touch_gives_an_all_zero_touch)
{
    engine::Touch none = input->GetTouch();
    // Finger 0 is a valid id as well, so the id alone does not tell this from a real touch.
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(none.position, (uitest::Vector2{0, 0}));
    // Index 0 of an empty list gives false, whereas index 2 of two touches throws.
    EXPECT_FALSE(input->IsClickUI(0)); // no touches at all
    engine::Input::BeginTouch(4, Elsewhere);
    harness.Frame();
    EXPECT_EQ(input->GetTouch().fingerId, 4);
    harness.Frame();
    EXPECT_EQ(input->GetTouch().fingerId, 0);
}

TEST_F(InputManagerTest, ui_ray_casts_give_the_topmost_object_under_a_point)
{
    engine::SceneObject* icon = Box("Icon", button, {0, 0}, {50, 50});
    harness.Frame();
    // The icon is a child of the button and lies over its centre, so it wins.
    EXPECT_EQ(input->GetClickObject(OnButton), icon);
    EXPECT_EQ(input->GetClickObject(Elsewhere), nullptr);
    std::optional<engine::PointerEvent> record = input->GetPointerEventData(OnButton);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->enterObject.Get(), icon);
    EXPECT_EQ(record->position, OnButton);
    EXPECT_FALSE(input->GetPointerEventData(Elsewhere).has_value());
}
