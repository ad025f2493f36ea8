// The state machine without the scene graph: controller set-ups driven frame by frame.
#include "engine/animation/AnimatorPlayback.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Clips: Idle 2 s loop, Walk 1 s loop, Run 0.5 s loop, Jump 1 s, Attack 0.5 s, Die 1 s, Up 1 s, Down 1 s.
const char* const Humanoid = R"({
  "parameters": [
    {"name": "Jump", "type": "trigger"}, {"name": "Attack", "type": "trigger"}, {"name": "Die", "type": "trigger"},
    {"name": "Up", "type": "trigger"}, {"name": "Down", "type": "trigger"},
    {"name": "Gun", "type": "bool"}, {"name": "Move", "type": "float"}, {"name": "Kind", "type": "int", "default": 2}
  ],
  "clips": [
    {"name": "Idle", "length": 2, "loop": true}, {"name": "Walk", "length": 1, "loop": true},
    {"name": "Run", "length": 0.5, "loop": true}, {"name": "Jump", "length": 1}, {"name": "Attack", "length": 0.5},
    {"name": "Die", "length": 1}, {"name": "Up", "length": 1}, {"name": "Down", "length": 1}
  ],
  "layers": [
    {"name": "Base", "default": "Idle", "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Jump", "conditions": [{"parameter": "Jump"}], "duration": 0.125, "fixedDuration": true},
        {"to": "Attack", "conditions": [{"parameter": "Attack"}], "duration": 0},
        {"to": "Move", "conditions": [{"parameter": "Move", "mode": "greater", "threshold": 0.1}], "duration": 0}
      ]},
      {"name": "Jump", "clip": "Jump", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]},
      {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.25}]},
      {"name": "Move", "blend": "Move", "clips": [{"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}],
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Move", "mode": "less", "threshold": 0.1}],
                        "duration": 0}]},
      {"name": "Die", "clip": "Die"},
      {"name": "Armed", "clip": "Idle", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Gun", "mode": "isClear"}, {"parameter": "Kind", "mode": "equals",
         "threshold": 2}], "duration": 0}]}
    ], "anyState": [{"to": "Die", "conditions": [{"parameter": "Die"}], "duration": 0}]},
    {"name": "Arms", "weight": 0.5, "default": "Empty", "states": [
      {"name": "Empty"}, {"name": "Up", "clip": "Up"}, {"name": "Down", "clip": "Down"}
    ], "anyState": [
      {"name": "x", "to": "Up", "conditions": [{"parameter": "Up"}], "duration": 0},
      {"to": "Down", "conditions": [{"parameter": "Down"}], "duration": 0}
    ]}
  ]
})";

// Stands for "do not check the time" in a row. NaN equals nothing, itself included, so the test
// has to detect it with isnan and not with a comparison.
constexpr float Any = std::numeric_limits<float>::quiet_NaN();

/// One frame-sequence step: an operation, then what layer `layer` must show.
struct Line
{
    // The defaults are expectations too, except for the time: a row that stops after the current
    // state still demands that layer 0 has no cross-fade and no next state. Rows in the middle of
    // a fade must therefore spell out true and the target.
    Line(std::string op_, std::string name_, float value_, std::string current_, float time_ = Any,
         bool transition_ = false, std::string next_ = "", int layer_ = 0)
        : op(std::move(op_)), name(std::move(name_)), value(value_), current(std::move(current_)), time(time_),
          transition(transition_), next(std::move(next_)), layer(layer_)
    {
    }
    std::string op; // step | trigger | bool | float | play | fade | fadeFixed | reset
    // A parameter for trigger, reset, bool and float, a state for play and the fades, and empty
    // for step. "Jump" and "Move" exist as both, so the operation decides which is meant.
    std::string name;
    // Its unit depends on op: seconds for step and fadeFixed, a fraction of the current state's
    // length for fade, a normalised start time for play, the new value for float, and nonzero for
    // true with bool. Triggers and resets ignore it.
    float value;
    std::string current;
    float time; // expected normalised time of the current state
    bool transition;
    // Empty when no cross-fade runs, which also demands that the status of a missing next state
    // has an empty name.
    std::string next;
    int layer;
};

// One scenario on a playback of its own. Its lines build on each other, so inserting or reordering
// one changes what every later line should expect.
struct Case
{
    const char* title;
    std::vector<Line> lines;
};

// Carries out one row's operation and leaves all checking to the caller. The return values of Play
// and CrossFade are dropped, so a misspelt state shows up as a wrong current or next state. An
// unknown op fails the test but returns only from here, which is why the function must return
// void.
void Apply(AnimatorPlayback& p, const Line& line, AnimationEventBuffer& events)
{
    // Looked up for every operation, even where the name is a state or empty; the result is used
    // only by the parameter operations.
    const int param = p.FindParameter(line.name);
    if (line.op == "step")
        p.Step(line.value, events);
    else if (line.op == "trigger")
        p.RaiseTrigger(param);
    else if (line.op == "reset")
        p.ClearTrigger(param);
    else if (line.op == "bool")
        p.SetBool(param, line.value != 0);
    else if (line.op == "float")
        p.SetFloat(param, line.value);
    else if (line.op == "play")
        p.Play(line.name, line.layer, line.value);
    else if (line.op == "fade")
        p.CrossFade(line.name, line.value, false, line.layer);
    else if (line.op == "fadeFixed")
        p.CrossFade(line.name, line.value, true, line.layer);
    else
        FAIL() << "unknown op " << line.op;
}

// Built once, on the first call. The rows rest on one order within a step: time advances first,
// then transitions are tested, and a target entered with duration 0 starts at 0 without the
// leftover time. Jump at 0.625 plus 0.5 s reaches 1.125 and passes its exit time of 1, yet Idle
// then shows 0, not 0.0625. The step lengths are sums of powers of two, so adding them up brings
// in no rounding of its own.
const std::vector<Case>& Cases()
{
    // While a cross-fade runs, the current state's own transitions wait: in the normalised fade
    // Idle stays current although Move is 0.5, above the 0.1 that would switch it at once.
    // Any-state transitions do not wait, as Die shows. That fade lasts 0.25 x Idle's 2 s = 0.5 s,
    // two steps of 0.25. When a fade ends, its target becomes current with the time it gained
    // meanwhile, and the target's transitions are tested in the same step, so Move must not be
    // below 0.1 or the state would drop straight back to Idle.
    static const std::vector<Case> cases = {
        {"a trigger fires one transition and is consumed",
         {{"trigger", "Jump", 0, "Idle"},
          {"step", "", 1.0f / 64, "Idle", Any, true, "Jump"},
          {"step", "", 0.125f, "Jump", Any, false},
          {"step", "", 0.5f, "Jump", Any},
          {"step", "", 0.5f, "Idle", 0, false},
          {"step", "", 0.5f, "Idle", 0.25f, false},
          {"step", "", 0.5f, "Idle", 0.5f, false}}},
        {"exit time on a non-looping state, then a normalised cross-fade",
         {{"trigger", "Attack", 0, "Idle"},
          {"step", "", 0.25f, "Attack", 0, false},
          {"step", "", 0.25f, "Attack", 0.5f, false},
          {"step", "", 0.125f, "Attack", 0.75f, false},
          {"step", "", 0.0625f, "Attack", 0.875f, false},
          // 0.875 -> 1.0 passes the exit time 0.9: a cross-fade of 0.25 x 0.5 s = 0.125 s begins.
          {"step", "", 0.0625f, "Attack", 1.0f, true, "Idle"},
          {"step", "", 0.0625f, "Attack", 1.125f, true, "Idle"},
          {"step", "", 0.0625f, "Idle", 0.0625f, false}}},
        {"a cross-fade by normalised duration lasts that fraction of the current state",
         {{"float", "Move", 0.5f, "Idle"},
          {"fade", "Move", 0.25f, "Idle", 0, true, "Move"},
          {"step", "", 0.25f, "Idle", 0.125f, true, "Move"},
          {"step", "", 0.25f, "Move", Any, false}}},
        {"a fixed cross-fade lasts its seconds whatever the state's length",
         {{"fadeFixed", "Jump", 0.5f, "Idle", 0, true, "Jump"},
          {"step", "", 0.25f, "Idle", 0.125f, true, "Jump"},
          {"step", "", 0.25f, "Jump", 0.5f, false}}},
        {"the any-state transition leaves every state and does not re-enter itself",
         {{"float", "Move", 0.5f, "Idle"},
          {"step", "", 0.25f, "Move", 0, false},
          {"trigger", "Die", 0, "Move"},
          {"step", "", 0.25f, "Die", 0, false},
          {"trigger", "Die", 0, "Die"},
          {"step", "", 0.5f, "Die", 0.5f, false},
          {"step", "", 1.0f, "Die", 1.5f, false}}},
        {"an any-state transition cuts a cross-fade short",
         {{"trigger", "Jump", 0, "Idle"},
          {"step", "", 1.0f / 64, "Idle", Any, true, "Jump"},
          {"trigger", "Die", 0, "Idle", Any, true, "Jump"},
          {"step", "", 1.0f / 64, "Die", 0, false}}},
        {"a non-looping state's normalised time keeps growing while it stays current",
         {{"play", "Die", 0, "Die", 0},
          {"step", "", 2.5f, "Die", 2.5f, false},
          {"step", "", 0.5f, "Die", 3.0f, false}}},
        {"a looping state's normalised time keeps growing across passes",
         {{"step", "", 3.0f, "Idle", 1.5f, false}, {"step", "", 1.0f, "Idle", 2.0f, false}}},
        {"play from a normalised time switches at once and ends a cross-fade",
         {{"trigger", "Jump", 0, "Idle"},
          {"step", "", 1.0f / 64, "Idle", Any, true, "Jump"},
          {"play", "Die", 0.5f, "Die", 0.5f, false}}},
        {"a trigger waits in a state without a transition on it until one uses it",
         {{"trigger", "Attack", 0, "Idle"},
          {"step", "", 0.25f, "Attack", 0, false},
          {"trigger", "Jump", 0, "Attack"},
          {"step", "", 0.25f, "Attack", 0.5f, false},
          {"step", "", 0.25f, "Attack", 1.0f, true, "Idle"},
          // The cross-fade ends and, in the same step, the waiting trigger starts the next one.
          {"step", "", 0.125f, "Idle", Any, true, "Jump"},
          {"step", "", 0.125f, "Jump", 0.125f, false}}},
        {"a reset trigger fires nothing",
         {{"trigger", "Jump", 0, "Idle"}, {"reset", "Jump", 0, "Idle"}, {"step", "", 0.25f, "Idle", 0.125f, false}}},
        {"conditions on bools and ints must all hold",
         {{"play", "Armed", 0, "Armed"},
          {"bool", "Gun", 1, "Armed"},
          {"step", "", 0.25f, "Armed", 0.125f, false},
          {"bool", "Gun", 0, "Armed"},
          {"step", "", 0.25f, "Idle", 0, false}}},
        {"layers step independently and share the triggers",
         {{"trigger", "Up", 0, "Empty", 0, false, "", 1},
          {"step", "", 0.25f, "Up", 0, false, "", 1},
          {"step", "", 0.5f, "Up", 0.5f, false, "", 1},
          {"trigger", "Down", 0, "Up", Any, false, "", 1},
          {"step", "", 0.25f, "Down", 0, false, "", 1}}},
        {"a state without a clip lasts one second", {{"step", "", 0.25f, "Empty", 0.25f, false, "", 1}}},
        {"a blend's length follows its weights",
         {{"play", "Move", 0, "Move"},
          {"float", "Move", 0.5f, "Move"},
          // Walk 1 s and Run 0.5 s at half weight each: 0.75 s a pass.
          {"step", "", 0.375f, "Move", 0.5f, false}}},
    };
    return cases;
}
} // namespace

// Runs every row against one shared controller and checks name, time, fade and next state after
// each operation, not just after steps. This shows that setting a trigger changes nothing by
// itself until the next step, while play and the fades take effect at once.
TEST(AnimatorPlayback, controller_setups_against_frame_sequences)
{
    auto controller = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.title);
        // A new playback per case resets states, parameters and pending triggers. It gets a plain
        // pointer, so the controller is declared outside the loop and outlives it.
        AnimatorPlayback p(controller.get());
        AnimationEventBuffer events;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
        {
            const Line& line = c.lines[i];
            // Names the row by its index in the case, because many rows share the same operation
            // and a failure would otherwise not say which one it was.
            SCOPED_TRACE("line " + std::to_string(i) + ": " + line.op + " " + line.name);
            Apply(p, line, events);
            const AnimatorStateStatus current = p.CurrentState(line.layer);
            EXPECT_EQ(current.Name(), line.current);
            if (!std::isnan(line.time))
            {
                // The tolerance covers lengths and times that are not exact in binary; the
                // smallest time difference the rows tell apart is far larger.
                EXPECT_NEAR(current.normalizedTime, line.time, 1e-5f);
            }
            EXPECT_EQ(p.InTransition(line.layer), line.transition);
            EXPECT_EQ(p.NextState(line.layer).Name(), line.next);
        }
    }
}

// Shows that a trigger can be read as a bool while it is pending, and that a step consumes it but
// leaves real bools alone.
TEST(AnimatorPlayback, triggers_are_cleared_once_used_and_bools_stay)
{
    auto controller = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    AnimatorPlayback p(controller.get());
    AnimationEventBuffer events;
    const int jump = p.FindParameter("Jump");
    const int gun = p.FindParameter("Gun");
    p.RaiseTrigger(jump);
    p.SetBool(gun, true);
    EXPECT_TRUE(p.GetBool(jump));
    // 0.01 s is far less than the 0.125 s fade to Jump, so the check below proves that the trigger
    // is cleared when the transition starts, not when it ends.
    p.Step(0.01f, events);
    EXPECT_FALSE(p.GetBool(jump));
    EXPECT_TRUE(p.GetBool(gun));
    // Nothing has set Kind, so this is the default from the controller text.
    EXPECT_EQ(p.GetInt(p.FindParameter("Kind")), 2);
}

// Bad parameters, states and layers are answered with false, 0 or a state of -1 and not with an
// exception, so callers may pass on a failed lookup unchecked.
TEST(AnimatorPlayback, parameters_of_another_kind_or_unknown_are_ignored)
{
    auto controller = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    AnimatorPlayback p(controller.get());
    // Gun is a bool, so the float setter refuses it; there is no conversion between kinds. Reading
    // the float Move as a bool gives false in the same way.
    EXPECT_FALSE(p.SetFloat(p.FindParameter("Gun"), 1));
    EXPECT_FALSE(p.SetBool(p.FindParameter("Nope"), true));
    EXPECT_FALSE(p.GetBool(p.FindParameter("Move")));
    EXPECT_EQ(p.GetFloat(-1), 0);
    EXPECT_FALSE(p.Play("Nope"));
    // The controller has layers 0 and 1 only, so 7 is out of range and the status carries -1 as
    // its state.
    EXPECT_EQ(p.CurrentState(7).state, -1);
}

// "Down" exists only in the second layer. Without a layer the search gets there and leaves the
// first layer in Idle; with layer 0 given it stays in that layer and fails.
TEST(AnimatorPlayback, play_without_a_layer_finds_the_first_layer_with_the_state)
{
    auto controller = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    AnimatorPlayback p(controller.get());
    EXPECT_TRUE(p.Play("Down"));
    EXPECT_EQ(p.CurrentState(1).Name(), "Down");
    EXPECT_EQ(p.CurrentState(0).Name(), "Idle");
    EXPECT_FALSE(p.Play("Down", 0));
}

// Checks the two factors of a clip's weight: its share in the blend and the progress of the
// cross-fade.
TEST(AnimatorPlayback, current_clips_carry_blend_and_cross_fade_weights)
{
    auto controller = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    AnimatorPlayback p(controller.get());
    AnimationEventBuffer events;
    p.Play("Move");
    // Walk sits at threshold 0 and Run at 1, so 0.25 lies a quarter of the way: Walk gets 0.75 and
    // Run 0.25. It is also above 0.1, which keeps the state from leaving for Idle in the step
    // below.
    p.SetFloat(p.FindParameter("Move"), 0.25f);
    std::vector<AnimatorClipWeight> clips;
    p.CurrentClips(0, clips);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clip->Name(), "Walk");
    EXPECT_FLOAT_EQ(clips[0].weight, 0.75f);
    EXPECT_FLOAT_EQ(clips[1].weight, 0.25f);

    // A fixed fade of 1 s, so the 0.25 s step brings it to exactly a quarter: the current state's
    // clips share 0.75 and Die gets 0.25.
    p.CrossFade("Die", 1, true);
    p.Step(0.25f, events);
    // Emptied before each reading, so that the sizes checked below count the clips of that reading
    // alone.
    clips.clear();
    p.CurrentClips(0, clips);
    ASSERT_EQ(clips.size(), 2u);
    // Only the sum is checked: the fade scales the state as a whole, from 1 down to 0.75, whatever
    // the split between Walk and Run.
    EXPECT_FLOAT_EQ(clips[0].weight + clips[1].weight, 0.75f);
    clips.clear();
    p.NextClips(0, clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->Name(), "Die");
    EXPECT_FLOAT_EQ(clips[0].weight, 0.25f);
}

// The second layer is authored with weight 0.5. Setting 3 is cut to 1, while the first layer
// reports 1 even after being set to 0.
TEST(AnimatorPlayback, layer_weights_are_clamped_and_the_first_layer_counts_as_one)
{
    auto controller = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    AnimatorPlayback p(controller.get());
    EXPECT_FLOAT_EQ(p.LayerWeight(1), 0.5f);
    p.SetLayerWeight(1, 3);
    EXPECT_FLOAT_EQ(p.LayerWeight(1), 1);
    p.SetLayerWeight(0, 0);
    EXPECT_FLOAT_EQ(p.LayerWeight(0), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Override controllers

TEST(ClipOverrides, a_swapped_clip_changes_the_state_length_and_keeps_the_graph)
{
    // The override controller and the playback are given plain pointers, so the order of
    // declaration matters: base graph, overrides, replacement clip, then the playback, which is
    // destroyed first.
    auto base = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    ClipOverrideController overrides(base.get());
    AnimationClip longWalk("Walk", 4, true);
    AnimatorPlayback p(&overrides);
    p.Play("Move");
    // Move has not been set and is 0, so Walk has the full weight and the blend is as long as
    // Walk, 1 s.
    EXPECT_FLOAT_EQ(p.CurrentState(0).length, 1);
    EXPECT_TRUE(overrides.SetReplacement("Walk", &longWalk));
    // No step lies between the swap and this reading, so the length is taken from the clip in
    // force at the moment of asking and not stored when the state is entered.
    EXPECT_FLOAT_EQ(p.CurrentState(0).length, 4);
    EXPECT_EQ(overrides.Replacement("Walk"), &longWalk);
    // The graph has no clip called Swim, so there is nothing to replace; the call reports false
    // and leaves no entry behind.
    EXPECT_FALSE(overrides.SetReplacement("Swim", &longWalk));
    EXPECT_EQ(overrides.Replacement("Swim"), nullptr);

    // Switching between the base and its override keeps the playing state.
    p.SetController(base.get());
    // Swapping between a graph and its override must not restart the playback: Move stays current,
    // and just its length goes back from 4 to 1.
    EXPECT_EQ(p.CurrentState(0).Name(), "Move");
    EXPECT_FLOAT_EQ(p.CurrentState(0).length, 1);
}

// Separates two counts: pairs go by distinct clip, while the clip list has one entry per use in
// the states and blends.
TEST(ClipOverrides, pairs_list_each_authored_clip_once_and_a_new_list_applies_by_clip)
{
    auto base = AnimatorGraph::FromJsonText(Humanoid, "Test/Humanoid");
    ClipOverrideController overrides(base.get());
    // "Idle" plays in two states but is one pair.
    EXPECT_EQ(overrides.OverridesCount(), 8);
    // Idle is used by the states Idle and Armed, so the 8 clips make 9 uses, and the list repeats
    // it.
    EXPECT_EQ(static_cast<int>(base->AnimationClips().size()), base->ClipUseCount());
    EXPECT_EQ(base->ClipUseCount(), 9);

    AnimationClip shortIdle("Idle", 0.5f, true);
    // Has the name of a graph clip but is a different object. Its 9 s would show up in the lengths
    // below if pairs were matched by name instead of by clip.
    AnimationClip stranger("Idle", 9, true);
    // This is the test's own vector; the changes to its pairs take effect when it is handed to
    // ApplyOverrides.
    std::vector<ClipOverride> list = overrides.Overrides();
    for (ClipOverride& pair : list)
        if (pair.original->Name() == "Idle")
            pair.replacement = &shortIdle;
    list.push_back({&stranger, &stranger}); // not a clip of the graph: ignored
    overrides.ApplyOverrides(list);

    AnimatorPlayback p(&overrides);
    // Idle is the default state, so no Play is needed: its length drops from 2 to 0.5. Armed uses
    // the same clip and must follow from the same pair.
    EXPECT_FLOAT_EQ(p.CurrentState(0).length, 0.5f);
    p.Play("Armed");
    EXPECT_FLOAT_EQ(p.CurrentState(0).length, 0.5f);
    int idles = 0;
    for (AnimationClip* clip : overrides.AnimationClips())
        idles += clip == &shortIdle;
    // One replaced pair shows up twice, once for each state that plays Idle.
    EXPECT_EQ(idles, 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Controller files

TEST(AnimatorControllerFile, damaged_files_name_the_place)
{
    // Pairs a faulty controller text with the part of the message that must point to the fault.
    struct Bad
    {
        const char* json;
        const char* error;
    };
    const Bad cases[] = {
        {"{", "Test/Bad.json: malformed JSON"},
        {"{\n\"layers\": [1e400]}", "Test/Bad.json: malformed JSON: line 2, column 12: the number 1e400"},
        {"[]", "Test/Bad.json: must be an object"},
        {R"({"parameters": [{"name": "A", "type": "vector"}]})", "parameter \"A\": unknown type \"vector\""},
        {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "bool"}]})",
         "a second parameter of that name"},
        {R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Nowhere"}]}]})",
         "layer \"L\", state \"S\": unknown clip \"Nowhere\""},
        {R"({"layers": [{"states": [{"name": "S"}, {"name": "S"}]}]})", "a second state named \"S\""},
        {R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "T", "exitTime": 1}]}]}]})",
         "state \"S\", transition 0: unknown target state \"T\""},
        {R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "S"}]}]}]})",
         "needs an \"exitTime\" or at least one condition"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"states": [{"name": "S", "transitions":
           [{"to": "S", "conditions": [{"parameter": "F", "mode": "isSet"}]}]}]}]})",
         "mode \"isSet\" does not apply to a float parameter"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"states": [{"name": "S", "transitions":
           [{"to": "S", "conditions": [{"parameter": "F", "mode": "equals"}]}]}]}]})",
         "apply to int parameters only"},
        {R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "S", "conditions":
           [{"parameter": "G"}]}]}]}]})",
         "condition 0: unknown parameter \"G\""},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"states": [{"name": "S", "blend": "B",
           "clips": []}]}]})",
         "parameter \"B\" must be a float"},
        {R"({"clips": [{"name": "C", "length": -1}]})", "clip \"C\": \"length\" must be 0 or more seconds"},
        {R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 0.5}]}]})",
         "clip \"C\", event 0: \"function\" is missing"},
        {R"({"layers": [{"weight": 2, "states": []}]})", "\"weight\" must lie in [0, 1]"},
        {R"({"layers": [{"default": "X", "states": [{"name": "S"}]}]})", "unknown default state \"X\""},
    };
    for (const Bad& bad : cases)
    {
        SCOPED_TRACE(bad.json);
        // FormatError is the sole type caught, so any other exception fails the test. A text that
        // loads without an error is recorded as a failure and the loop goes on to the next row.
        try
        {
            AnimatorGraph::FromJsonText(bad.json, "Test/Bad");
            ADD_FAILURE() << "no error";
        }
        catch (const FormatError& e)
        {
            EXPECT_NE(std::string(e.what()).find(bad.error), std::string::npos) << e.what();
        }
    }
}

// Covers the values a file may leave out or override: parameter defaults, the state's own loop and
// speed, event order and argument types, and the name of an unnamed layer.
TEST(AnimatorControllerFile, reads_defaults_speeds_loops_and_events)
{
    auto c = AnimatorGraph::FromJsonText(R"({
      "parameters": [{"name": "Rate", "type": "float", "default": 2}, {"name": "On", "type": "bool", "default": true}],
      "clips": [{"name": "A", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "F", "argument": 3},
                 {"time": 0.25, "function": "G", "argument": "x"}]}],
      "layers": [{"states": [{"name": "S", "clip": "A", "speed": 0.5, "speedParameter": "Rate", "loop": false}]}]
    })",
                                         "Test/Ok");
    AnimatorPlayback p(c.get());
    EXPECT_TRUE(p.GetBool(p.FindParameter("On")));
    // The layer names no default state, so its first and only state S is current without any step.
    AnimatorStateStatus s = p.CurrentState(0);
    // The clip loops but the state says it does not, and the state's setting wins.
    EXPECT_FALSE(s.loop);
    // The state's speed is multiplied by its speed parameter: 0.5 x Rate's default of 2 = 1.
    EXPECT_FLOAT_EQ(s.speed, 1);
    const AnimationClip* clip = c->AnimationClips().at(0);
    // A clip's path is the name given to the loader followed by the clip's own name.
    EXPECT_EQ(clip->Path(), "Test/Ok/A");
    ASSERT_EQ(clip->Events().size(), 2u);
    // Events are ordered by time and not as written: G at 0.25 comes before F at 0.5, though F
    // stands first in the text.
    EXPECT_EQ(clip->Events()[0].functionName, "G");
    // std::get throws when the argument holds another type, so these two lines also check that "x"
    // is kept as a string and 3 as an int.
    EXPECT_EQ(std::get<std::string>(clip->Events()[0].argument), "x");
    EXPECT_EQ(std::get<int>(clip->Events()[1].argument), 3);
    // A layer without a name is named after its index, counted from 0.
    EXPECT_EQ(c->Layers()[0].name, "Layer 0");
}
