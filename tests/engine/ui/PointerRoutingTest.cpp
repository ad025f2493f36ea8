// Routing of touches and the mouse to UI handlers: presses, clicks, drags by finger, enter and exit, bubbling.
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIEvents.h"

#include <stdexcept>

using namespace engine;

namespace
{
// Drives touches and the mouse through whole frames and checks which handlers the routing calls,
// and in what order. Recorder components append a short text for each call to this one shared
// list, and a test compares the list with the expected sequence. Input calls set the state of a
// pointer, and the frame that follows turns it into handler calls, so the tests run a frame after
// each step that must be seen by itself. The list is static and outlives a test, so the fixture
// has to clear it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// Joins the call, the object's name and the pointer id, so finger 3 pressing A gives "down:A:3".
// The mouse shows up with the id -1.
std::string Tag(const char* what, const Component& c, const PointerEvent& e)
{
    return std::string(what) + ":" + c.GetSceneObject()->Name() + ":" + std::to_string(e.pointerId);
}

/// Records presses, releases, clicks, enter and exit.
class UiClickRecorder final : public Component,
                              public PointerEnterHandler,
                              public PointerExitHandler,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public PointerClickHandler
{
    ENGINE_COMPONENT(UiClickRecorder, Component)
public:
    void OnPointerEnter(const PointerEvent& e) override { Events().push_back(Tag("enter", *this, e)); }
    void OnPointerExit(const PointerEvent& e) override { Events().push_back(Tag("exit", *this, e)); }
    void OnPointerDown(const PointerEvent& e) override { Events().push_back(Tag("down", *this, e)); }
    void OnPointerUp(const PointerEvent& e) override { Events().push_back(Tag("up", *this, e)); }
    void OnPointerClick(const PointerEvent& e) override { Events().push_back(Tag("click", *this, e)); }
};

/// Records drags and keeps the last position each drag reported.
class UiDragRecorder final : public Component,
                             public PointerDownHandler,
                             public DragBeginHandler,
                             public DragHandler,
                             public DragEndHandler
{
    ENGINE_COMPONENT(UiDragRecorder, Component)
public:
    void OnPointerDown(const PointerEvent& e) override { Events().push_back(Tag("down", *this, e)); }
    void OnDragBegin(const PointerEvent& e) override { Events().push_back(Tag("begin", *this, e)); }
    // Moves are counted instead of being added to the event list, so the expected sequences do not
    // depend on how many frames a drag lasts.
    void OnDrag(const PointerEvent& e) override
    {
        last = e.position;
        ++drags;
    }
    void OnDragEnd(const PointerEvent& e) override { Events().push_back(Tag("end", *this, e)); }
    Vector2 last;
    int drags = 0;
};

// Fails on the press, to show that an exception from one handler does not keep the same event from
// the other handlers of the object.
class UiThrower final : public Component, public PointerDownHandler
{
    ENGINE_COMPONENT(UiThrower, Component)
public:
    void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("handler fault"); }
};

class PointerRouting : public uitest::UiTest
{
protected:
    PointerRouting()
    {
        // Without this, the events of an earlier test in the same process would stand at the front
        // of the list.
        Events().clear();
        a = Box("A", nullptr, {-300, 0}, {200, 200});
        b = Box("B", nullptr, {300, 0}, {200, 200});
    }

    // The centres of the two boxes on a 1920 x 1080 screen: 960 - 300 = 660 and 960 + 300 = 1260.
    // Box A covers x from 560 to 760 and y from 440 to 640, and the point called nowhere lies
    // outside both boxes.
    const Vector2 onA{660, 540};
    const Vector2 onB{1260, 540};
    const Vector2 nowhere{100, 100};
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
};

using Strings = std::vector<std::string>;
} // namespace

TEST_F(PointerRouting, a_click_needs_the_press_and_the_release_on_the_same_object)
{
    a->AddComponent<UiClickRecorder>();
    b->AddComponent<UiClickRecorder>();
    struct ClickCase
    {
        const char* name;
        std::vector<Vector2> path; // down at the first point, moves through the others, up at the last
        Strings expected;
    };
    // The release is reported to the object that was pressed, even when the finger is over B by
    // then, and B gets no click. Leaving A on the way does not spoil the click as long as the
    // finger is back on A at the end. A lifted finger is nowhere, so an exit closes every
    // sequence.
    const ClickCase cases[] = {
        {"tap", {onA}, {"enter:A:0", "down:A:0", "up:A:0", "click:A:0", "exit:A:0"}},
        {"released elsewhere", {onA, onB}, {"enter:A:0", "down:A:0", "exit:A:0", "enter:B:0", "up:A:0", "exit:B:0"}},
        {"left and came back",
         {onA, nowhere, onA},
         {"enter:A:0", "down:A:0", "exit:A:0", "enter:A:0", "up:A:0", "click:A:0", "exit:A:0"}},
        {"pressed on nothing", {nowhere, onA}, {"enter:A:0", "exit:A:0"}},
    };
    for (const ClickCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Events().clear();
        Input::BeginTouch(0, c.path.front());
        harness.Frame();
        // The first point was already used by the press, so a tap skips this loop. A frame follows
        // each move because two moves within one frame would hide the point between them.
        for (std::size_t i = 1; i < c.path.size(); ++i)
        {
            Input::MoveTouch(0, c.path[i]);
            harness.Frame();
        }
        Input::EndTouch(0);
        harness.Frame();
        EXPECT_EQ(Events(), c.expected);
    }
}

TEST_F(PointerRouting, two_fingers_drag_two_objects_each_by_its_own_id)
{
    auto* dragA = a->AddComponent<UiDragRecorder>();
    auto* dragB = b->AddComponent<UiDragRecorder>();
    Input::BeginTouch(3, onA);
    Input::BeginTouch(7, onB);
    harness.Frame();
    for (int step = 1; step <= 5; ++step)
    {
        // The finger is soon outside the object it drags: B ends at x = 1160, and the fourth step
        // already stands at 1260 - 120 = 1140. The drag goes on regardless, because it belongs to
        // the finger and not to what lies under it.
        Input::MoveTouch(3, onA + Vector2{0, 20.0f * step});
        Input::MoveTouch(7, onB - Vector2{30.0f * step, 0});
        harness.Frame();
        EXPECT_EQ(dragA->last, onA + Vector2(0, 20.0f * step));
        EXPECT_EQ(dragB->last, onB - Vector2(30.0f * step, 0));
    }
    // One finger lifts in the same frame in which the other moves, so the end of one drag must not
    // disturb the other.
    Input::EndTouch(7);
    Input::MoveTouch(3, onA + Vector2{0, 200});
    harness.Frame();
    EXPECT_EQ(dragA->last, onA + Vector2(0, 200));
    Input::EndTouch(3);
    harness.Frame();
    EXPECT_EQ(Events(), (Strings{"down:A:3", "down:B:7", "begin:A:3", "begin:B:7", "end:B:7", "end:A:3"}));
    // A counts five steps and the late move. B counts the five steps alone, since lifting the
    // finger adds no drag call.
    EXPECT_EQ(dragA->drags, 6);
    EXPECT_EQ(dragB->drags, 5);
}

TEST_F(PointerRouting, a_drag_begins_only_past_the_threshold)
{
    auto* drag = a->AddComponent<UiDragRecorder>();
    Input::BeginTouch(0, onA);
    harness.Frame();
    Input::MoveTouch(0, onA + Vector2{UIEvents::DragThreshold() - 1, 0});
    harness.Frame();
    EXPECT_EQ(drag->drags, 0);
    // The distance is measured from the press, not from the last move: this step is one pixel
    // long, yet it starts the drag. Reaching the threshold exactly is enough, and the frame that
    // begins the drag also delivers its first move.
    Input::MoveTouch(0, onA + Vector2{UIEvents::DragThreshold(), 0});
    harness.Frame();
    EXPECT_EQ(drag->drags, 1);
    EXPECT_EQ(Events(), (Strings{"down:A:0", "begin:A:0"}));
}

TEST_F(PointerRouting, a_drag_taken_by_a_parent_ends_the_press_of_the_child_without_a_click)
{
    SceneObject* item = Box("Item", a, {0, 0}, {100, 100});
    item->AddComponent<UiClickRecorder>();
    a->AddComponent<UiDragRecorder>();
    Input::BeginTouch(0, onA);
    harness.Frame();
    // Moving up by 40 leaves the finger inside the item, which reaches 50 from its centre. The
    // missing click is therefore due to the drag and not to a release elsewhere.
    Input::MoveTouch(0, onA + Vector2{0, 40});
    harness.Frame();
    Input::EndTouch(0);
    harness.Frame();
    EXPECT_EQ(Events(), (Strings{"enter:Item:0", "down:Item:0", "begin:A:0", "up:Item:0", "end:A:0", "exit:Item:0"}));
}

TEST_F(PointerRouting, events_bubble_to_the_nearest_parent_with_a_handler)
{
    a->AddComponent<UiClickRecorder>();
    SceneObject* icon = Box("Icon", a, {0, 0}, {50, 50});
    SceneObject* inner = Box("Inner", icon, {0, 0}, {20, 20});
    // Inner is hit first but has no handler, and neither has Icon, so the whole tap climbs to A.
    Tap(onA);
    EXPECT_EQ(Events(), (Strings{"enter:A:0", "down:A:0", "up:A:0", "click:A:0", "exit:A:0"}));
    Events().clear();
    inner->AddComponent<UiClickRecorder>();
    Tap(onA);
    // Enter and exit reach every object the pointer is in; the press stops at the nearest handler.
    EXPECT_EQ(Events(), (Strings{"enter:Inner:0", "enter:A:0", "down:Inner:0", "up:Inner:0", "click:Inner:0",
                                 "exit:Inner:0", "exit:A:0"}));
    (void)icon;
}

TEST_F(PointerRouting, a_pressed_object_that_is_disabled_gets_its_up_and_exit)
{
    a->AddComponent<UiClickRecorder>();
    Input::BeginTouch(0, onA);
    harness.Frame();
    // The finger stays down here. The up and the exit come from the object going away, and no
    // click follows them.
    a->SetActive(false);
    harness.Frame();
    EXPECT_EQ(Events(), (Strings{"enter:A:0", "down:A:0", "up:A:0", "exit:A:0"}));
    // A is back before the frame that sees the release, so the pointer enters it once more and
    // leaves as the finger lifts.
    a->SetActive(true);
    Input::EndTouch(0);
    harness.Frame();
    // The press is over: the release over A is no click.
    EXPECT_EQ(Events(), (Strings{"enter:A:0", "down:A:0", "up:A:0", "exit:A:0", "enter:A:0", "exit:A:0"}));
}

TEST_F(PointerRouting, a_dragged_object_that_is_disabled_gets_its_drag_end)
{
    a->AddComponent<UiDragRecorder>();
    Input::BeginTouch(0, onA);
    harness.Frame();
    Input::MoveTouch(0, onA + Vector2{0, 50});
    harness.Frame();
    // The drag ends without the finger being lifted, so a handler that set something up in its
    // begin call can still put it away.
    a->SetActive(false);
    harness.Frame();
    EXPECT_EQ(Events(), (Strings{"down:A:0", "begin:A:0", "end:A:0"}));
}

TEST_F(PointerRouting, the_mouse_is_a_pointer_of_its_own_with_hover)
{
    a->AddComponent<UiClickRecorder>();
    b->AddComponent<UiClickRecorder>();
    // No button is down yet: moving the mouse is enough for an enter. After the click the mouse
    // stays on B, and the exit waits until it moves off, whereas a finger exits as it lifts.
    Input::SetMousePosition(onA);
    harness.Frame();
    EXPECT_TRUE(UIEvents::PointerOverUi());
    Input::SetMousePosition(onB);
    harness.Frame();
    Input::PressMouseButton(0);
    harness.Frame();
    Input::ReleaseMouseButton(0);
    harness.Frame();
    Input::SetMousePosition(nowhere);
    harness.Frame();
    EXPECT_FALSE(UIEvents::PointerOverUi());
    EXPECT_EQ(Events(),
              (Strings{"enter:A:-1", "exit:A:-1", "enter:B:-1", "down:B:-1", "up:B:-1", "click:B:-1", "exit:B:-1"}));
}

TEST_F(PointerRouting, a_finger_is_over_the_ui_only_while_it_is_down_on_it)
{
    Input::BeginTouch(2, onA);
    harness.Frame();
    EXPECT_TRUE(UIEvents::PointerOverUi(2));
    EXPECT_FALSE(UIEvents::PointerOverUi(1));
    Input::MoveTouch(2, nowhere);
    harness.Frame();
    EXPECT_FALSE(UIEvents::PointerOverUi(2));
    // Coming onto B counts although the press began on A: the answer follows the finger's present
    // place. Neither box has a handler here, so being over the UI does not depend on one.
    Input::MoveTouch(2, onB);
    harness.Frame();
    EXPECT_TRUE(UIEvents::PointerOverUi(2));
    Input::EndTouch(2);
    harness.Frame();
    EXPECT_FALSE(UIEvents::PointerOverUi(2));
}

TEST_F(PointerRouting, a_throwing_handler_is_logged_and_the_others_still_run)
{
    a->AddComponent<UiThrower>();
    a->AddComponent<UiClickRecorder>();
    Tap(onA);
    EXPECT_EQ(Events(), (Strings{"enter:A:0", "down:A:0", "up:A:0", "click:A:0", "exit:A:0"}));
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Exception), 1);
}

TEST_F(PointerRouting, a_touch_that_vanishes_without_a_release_ends_without_a_click)
{
    a->AddComponent<UiClickRecorder>();
    Input::BeginTouch(0, onA);
    harness.Frame();
    // The touch is dropped with no end reported. The routing has to notice its absence and close
    // the press, or A would stay pressed.
    Input::Reset();
    harness.Frame();
    EXPECT_EQ(Events(), (Strings{"enter:A:0", "down:A:0", "up:A:0", "exit:A:0"}));
}
