// Which clip events a step passes over, in which order.
#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/AnimatorPlayback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{
// Walk lists its later event first, so the firing order has to come from the times and not from
// the list. Muted plays Walk at weight 0, yet no expected list below holds a "2:" entry, so such a
// layer must stay silent. Still has no clip, which keeps Upper quiet until Wave is played.
const char* const Clips = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "clips": [
    {"name": "Walk", "length": 1, "loop": true,
     "events": [{"time": 0.625, "function": "Step2"}, {"time": 0.125, "function": "Step1"}]},
    {"name": "Shot", "length": 0.5, "events": [{"time": 0, "function": "Begin"}, {"time": 0.5, "function": "End"}]},
    {"name": "Wave", "length": 2, "loop": true, "events": [{"time": 1, "function": "Wave"}]}
  ],
  "layers": [
    {"name": "Base", "default": "Walk", "states": [
      {"name": "Walk", "clip": "Walk",
       "transitions": [{"to": "Shot", "conditions": [{"parameter": "Go"}], "duration": 0.5, "fixedDuration": true}]},
      {"name": "Shot", "clip": "Shot"},
      {"name": "Fast", "clip": "Walk", "speed": 2}
    ]},
    {"name": "Upper", "weight": 1, "default": "Still", "states": [{"name": "Still"}, {"name": "Wave", "clip": "Wave"}]},
    {"name": "Muted", "weight": 0, "default": "Walk", "states": [{"name": "Walk", "clip": "Walk"}]}
  ]
})";

struct Step
{
    float dt;
    std::vector<std::string> events; // "layer:name" in firing order
};

struct Case
{
    const char* title;
    const char* state; // played on layer 0 first
    std::vector<Step> steps;
    bool go = false;    // set the trigger before the first step
    bool upper = false; // play "Wave" on layer 1 too
};

std::vector<std::string> Names(const AnimationEventBuffer& buffer)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < buffer.Count(); ++i)
        out.push_back(std::to_string(buffer[i].layer) + ":" + buffer[i].functionName);
    return out;
}

using V = std::vector<std::string>;
} // namespace

TEST(ClipEvents, every_event_passed_over_fires_once_in_time_order)
{
    // A step that ends exactly on an event fires it: 0.0625 + 0.0625 reaches 0.125 and gives
    // Step1, and the next step does not repeat it. Over several loops, 2.25 s of Walk passes
    // 0.125, 0.625, 1.125, 1.625 and 2.125. In the cross-fade case Begin is expected in the second
    // step, at its very start, 0.0625 s ahead of Step1.
    const std::vector<Case> cases = {
        {"short steps fire each event in the step that reaches it",
         "Walk",
         {{0.0625f, {}}, {0.0625f, {"0:Step1"}}, {0.25f, {}}, {0.25f, {"0:Step2"}}, {0.25f, {}}}},
        {"a long step passes two events and fires both in order", "Walk", {{0.75f, {"0:Step1", "0:Step2"}}}},
        {"a step across the loop wrap fires the event of the next pass",
         "Walk",
         {{0.75f, {"0:Step1", "0:Step2"}}, {0.5f, {"0:Step1"}}}},
        {"a step over several passes fires every pass's events",
         "Walk",
         {{2.25f, {"0:Step1", "0:Step2", "0:Step1", "0:Step2", "0:Step1"}}, {0.5f, {"0:Step2"}}}},
        {"the state speed counts", "Fast", {{0.375f, {"0:Step1", "0:Step2"}}}},
        {"an event at the start fires on entry and one at the end once",
         "Shot",
         {{0.25f, {"0:Begin"}}, {0.25f, {"0:End"}}, {1.0f, {}}}},
        {"events of several layers fire in the order they happened within the step",
         "Walk",
         {{0.5625f, {"0:Step1"}}, {0.625f, {"0:Step2", "1:Wave", "0:Step1"}}},
         false,
         true},
        {"during a cross-fade both states fire", "Walk", {{0.0625f, {}}, {0.3125f, {"0:Begin", "0:Step1"}}}, true},
    };
    auto controller = AnimatorGraph::FromJsonText(Clips, "Test/Clips");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // A fresh playback for each case keeps state, time and trigger from carrying over; the
        // graph itself is shared.
        AnimatorPlayback p(controller.get());
        AnimationEventBuffer events;
        p.Play(c.state, 0);
        if (c.upper)
            p.Play("Wave", 1);
        if (c.go)
            p.RaiseTrigger(p.FindParameter("Go"));
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE("step " + std::to_string(i));
            // Step adds to what the buffer holds, so without this the events of earlier steps
            // would be compared again.
            events.Clear();
            p.Step(c.steps[i].dt, events);
            // The comparison goes by position, so events of different layers must first be merged
            // by time. With Wave on layer 1, the step from 0.5625 s to 1.1875 s holds Step2 at
            // 0.625, Wave at 1 and Step1 at 1.125.
            events.SortByTime();
            EXPECT_EQ(Names(events), c.steps[i].events);
        }
    }
}

TEST(ClipEvents, an_event_added_at_run_time_reaches_every_animator_of_the_clip)
{
    auto controller = AnimatorGraph::FromJsonText(Clips, "Test/Clips");
    AnimatorPlayback a(controller.get()), b(controller.get());
    AnimationEventBuffer ea, eb;
    a.Step(0.25f, ea);
    b.Step(0.25f, eb);
    AnimationClip* walk = controller->AnimationClips().at(0);
    // Both playbacks stand at 0.25 s and reach the clip through the same graph, so the new event
    // lies ahead of both, inside their next step.
    walk->AddEvent({0.3125f, "Added", {}});
    ea.Clear();
    eb.Clear();
    a.Step(0.25f, ea);
    b.Step(0.25f, eb);
    EXPECT_EQ(Names(ea), (V{"0:Added"}));
    EXPECT_EQ(Names(eb), (V{"0:Added"}));
    walk->ClearEvents();
}

TEST(ClipEvents, a_zero_step_fires_an_event_at_the_entry_time_once)
{
    auto controller = AnimatorGraph::FromJsonText(Clips, "Test/Clips");
    AnimatorPlayback p(controller.get());
    AnimationEventBuffer events;
    p.Play("Shot", 0);
    p.Step(0, events);
    p.Step(0, events);
    // Both steps wrote to one buffer with no Clear between them, so a single Begin shows that the
    // second added nothing.
    EXPECT_EQ(Names(events), (V{"0:Begin"}));
}
