/*
 * Plays a JSON list of timed events into Input as if a user had given them. Parse checks the text
 * strictly, turns each event into a ScriptEvent and sorts them by time; Advance then moves the
 * clock, carries drags along and fires what is due. The steps waitFor, walkTo, turnTo and fire
 * hold the clock until they are done, and one that fails drops the rest of the script. UI lookups
 * and goal-directed steps go through installed callbacks, kept with the active script in one
 * static Playback. Input queues what it is fed, so Advance must run before a frame's BeginFrame to
 * be seen in that frame.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine
{
namespace
{
using json = nlohmann::json;

enum class Action
{
    Key,
    KeyDown,
    KeyUp,
    Touch,
    Click,
    MouseDown,
    MouseUp,
    Mouse,
    Scroll,
    Axis,
    WaitFor,
    WalkTo,
    TurnTo,
    Fire,
};

// Each action: its member, which holds its main value, and the other members it may have beside "time".
struct ActionSpec
{
    // Both the JSON member that FindAction looks for and the name used in error messages.
    const char* name;
    Action action;
    // Places left over are null, which Allows skips. The size of six is what walkTo fills.
    std::array<const char*, 6> others{};

    bool Allows(const std::string& member) const
    {
        return std::any_of(others.begin(), others.end(), [&](const char* o) { return o && member == o; });
    }
};
// A member that an action reads must be listed here, or ReadEvent refuses it as unknown before
// getting to it.
constexpr ActionSpec Actions[] = {
    {"key", Action::Key},
    {"keyDown", Action::KeyDown},
    {"keyUp", Action::KeyUp},
    {"touch", Action::Touch},
    {"click", Action::Click, {"finger"}},
    {"mouseDown", Action::MouseDown},
    {"mouseUp", Action::MouseUp},
    {"mouse", Action::Mouse},
    {"scroll", Action::Scroll},
    {"axis", Action::Axis, {"value"}},
    {"waitFor", Action::WaitFor, {"timeout"}},
    {"walkTo", Action::WalkTo, {"timeout", "within", "nearest", "in", "except", "fight"}},
    {"turnTo", Action::TurnTo, {"timeout", "in", "except"}},
    {"fire", Action::Fire, {"timeout", "until"}},
};

// One flat record serves all actions, and each fills just the fields it uses. ReadEvent has
// checked the values, so playback does not check them again.
struct ScriptEvent
{
    // In seconds of the script's clock, which stands still during waits.
    double time = 0;
    Action action = Action::Key;
    std::size_t index = 0; // in the file, for messages
    Key key = Key::A;
    int finger = 0;
    int button = 0;
    // Also holds the position of a mouse event and the amount of a scroll event.
    Vector2 from;
    Vector2 to;
    float duration = 0;
    std::string text;     // click path or axis name
    std::string fromPath; // a touch that starts on a UI object
    std::string toPath;   // a drag that ends on one
    // Needed when the start is a UI path: its point is known only at playback, and without a given
    // end the finger must stay there.
    bool toGiven = false;
    float value = 0;
    // waitFor: a UI path ("shown") or a text ("text") on the screen, within `timeout` seconds.
    bool waitForText = false;
    double timeout = 0;
    float within = 1;     // walkTo
    bool nearest = false; // walkTo: to the nearest of the object's children
    std::string in;       // walkTo, turnTo: the target is the nearest object of that name or kind under this path
    std::vector<std::string> except; // with "in": objects under it whose matches do not count
    std::string fight;               // walkTo: stops to shoot the live objects of that name that come in sight
    // fire: until the target it shot at is dead (no "until"), or until a UI path or a text shows.
    bool untilUi = false;
    bool untilText = false;
    std::string until;
};

// A finger that is down and moving or holding. Its progress is worked out from the script's clock,
// not from a count of frames.
struct Drag
{
    int finger;
    Vector2 from;
    Vector2 to;
    double start;
    float duration;
    // The position last sent to Input. It shows whether the end has been reported yet, and it is
    // where the finger lifts if the script fails.
    Vector2 last;
};

// Errors of one event name the file and the event's place in the "events" array.
class EventReader
{
public:
    EventReader(const std::string& source, std::size_t index)
        : m_where(source + ": events[" + std::to_string(index) + "]")
    {
    }

    // As this never returns, the checks below can go straight on to use the value they have just
    // tested.
    [[noreturn]] void Fail(const std::string& problem) const { throw FormatError(m_where + ": " + problem); }

    // Refuses negative numbers, so values that may be negative, such as an axis value, must not be
    // read through it.
    double Number(const json& v, const char* name) const
    {
        if (!v.is_number())
            Fail(std::string("\"") + name + "\" must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || d < 0)
            Fail(std::string("\"") + name + "\" must be a number of at least 0");
        return d;
    }

    float Float(double d, const char* name) const
    {
        // Checked before the cast, because converting a double beyond the float range is
        // undefined.
        if (!FitsFloat(d))
            Fail(std::string("\"") + name + "\" is out of range for a 32-bit float");
        return static_cast<float>(d);
    }

    int Integer(const json& v, const char* name, int lo, int hi) const
    {
        // The JSON library keeps 1.0 as a floating-point number, so it is refused here although it
        // is whole.
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
            Fail(std::string("\"") + name + "\" must be a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
        return static_cast<int>(v.get<long long>());
    }

    Vector2 Point(const json& v, const char* name) const
    {
        // Negative coordinates pass, unlike in Number, so a scroll can go either way.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(std::string("\"") + name + "\" must be an array of two numbers");
        Vector2 p{v[0].get<float>(), v[1].get<float>()};
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            Fail(std::string("\"") + name + "\" must hold finite numbers");
        return p;
    }

    std::string String(const json& v, const char* name) const
    {
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(std::string("\"") + name + "\" must be a non-empty string");
        return v.get<std::string>();
    }

    Key KeyNamed(const json& v, const char* name) const
    {
        std::string text = String(v, name);
        auto key = KeyFromName(text);
        if (!key)
            Fail("unknown key \"" + text + "\"");
        return *key;
    }

private:
    std::string m_where;
};

// Demands exactly one action per event. The result refers to the static table, so it stays valid.
const ActionSpec& FindAction(const json& ev, const EventReader& r)
{
    const ActionSpec* found = nullptr;
    for (const ActionSpec& spec : Actions)
        if (ev.contains(spec.name))
        {
            if (found)
                r.Fail(std::string("more than one action (") + found->name + " and " + spec.name + ")");
            found = &spec;
        }
    if (!found)
    {
        std::string names;
        for (const ActionSpec& spec : Actions)
            names += (names.empty() ? "" : ", ") + std::string(spec.name);
        r.Fail("no action: expected one of " + names);
    }
    return *found;
}

void ReadTouch(const json& t, const EventReader& r, ScriptEvent& e)
{
    if (!t.is_object())
        r.Fail("\"touch\" must be an object");
    for (const auto& [name, value] : t.items())
        if (name != "finger" && name != "from" && name != "to" && name != "duration")
            r.Fail("touch: unknown member \"" + name + "\"");
    if (!t.contains("from"))
        r.Fail("touch: \"from\" is missing");
    e.finger = t.contains("finger") ? r.Integer(t["finger"], "finger", 0, 1 << 20) : 0;
    if (t["from"].is_string())
        e.fromPath = r.String(t["from"], "from");
    else if (t["from"].is_array())
        e.from = r.Point(t["from"], "from");
    else
        r.Fail("\"from\" must be a UI object's path or an array of two numbers");
    e.toGiven = t.contains("to");
    if (e.toGiven && t["to"].is_string())
        e.toPath = r.String(t["to"], "to");
    else if (e.toGiven && !t["to"].is_array())
        r.Fail("\"to\" must be a UI object's path or an array of two numbers");
    // Three cases: a given point is read; with no "to" the finger holds at the start; with a path,
    // or a start that is itself a path, this is a placeholder that StartTouch replaces.
    e.to = e.toGiven && e.toPath.empty() ? r.Point(t["to"], "to") : e.from;
    e.duration = t.contains("duration") ? r.Float(r.Number(t["duration"], "duration"), "duration") : 0.0f;
}

ScriptEvent ReadEvent(const json& ev, const std::string& source, std::size_t index)
{
    EventReader r(source, index);
    if (!ev.is_object())
        r.Fail("an event must be an object");
    ScriptEvent e;
    e.index = index;
    if (!ev.contains("time"))
        r.Fail("\"time\" is missing");
    e.time = r.Number(ev["time"], "time");
    const ActionSpec& spec = FindAction(ev, r);
    e.action = spec.action;
    const char* actionName = spec.name;
    // Strict on purpose of the format: a misspelt "timeout" fails at load and is not silently
    // passed over.
    for (const auto& [name, value] : ev.items())
        if (name != "time" && name != spec.name && !spec.Allows(name))
            r.Fail("unknown member \"" + name + "\"");
    // Indexing a const JSON object with an absent member is undefined in the library. FindAction
    // has just found this one; optional members below are tested with contains first.
    const json& v = ev[actionName];
    switch (e.action)
    {
    case Action::Key:
    case Action::KeyDown:
    case Action::KeyUp:
        e.key = r.KeyNamed(v, actionName);
        break;
    case Action::Touch:
        ReadTouch(v, r, e);
        break;
    case Action::Click:
        e.text = r.String(v, actionName);
        e.finger = ev.contains("finger") ? r.Integer(ev["finger"], "finger", 0, 1 << 20) : 0;
        break;
    case Action::MouseDown:
    case Action::MouseUp:
        e.button = r.Integer(v, actionName, 0, Input::MouseButtonCount - 1);
        break;
    case Action::Mouse:
    case Action::Scroll:
        e.from = r.Point(v, actionName);
        break;
    case Action::Axis:
        e.text = r.String(v, actionName);
        // Read without Number, as an axis may go negative.
        if (!ev.contains("value") || !ev["value"].is_number())
            r.Fail("\"value\" must be a number");
        e.value = r.Float(ev["value"].get<double>(), "value");
        break;
    case Action::WaitFor:
        if (!v.is_object() || v.size() != 1 || !(v.contains("shown") || v.contains("text")))
            r.Fail("\"waitFor\" must be an object with one member, \"shown\" (a UI path) or \"text\"");
        e.waitForText = v.contains("text");
        e.text = r.String(e.waitForText ? v["text"] : v["shown"], e.waitForText ? "text" : "shown");
        if (!ev.contains("timeout"))
            r.Fail("\"timeout\" is missing: a wait must give up some time");
        e.timeout = r.Number(ev["timeout"], "timeout");
        // Number lets 0 through, but a wait of no length could not do its work.
        if (!(e.timeout > 0))
            r.Fail("\"timeout\" must be above 0");
        break;
    case Action::WalkTo:
    case Action::TurnTo:
    case Action::Fire:
        // The three driven steps share this reading. The check against the action's table has
        // already refused members that do not belong, so "within", for one, can appear with walkTo
        // alone.
        e.text = r.String(v, actionName);
        if (!ev.contains("timeout"))
            r.Fail("\"timeout\" is missing: a step must give up some time");
        e.timeout = r.Number(ev["timeout"], "timeout");
        if (!(e.timeout > 0))
            r.Fail("\"timeout\" must be above 0");
        if (ev.contains("within"))
            e.within = r.Float(r.Number(ev["within"], "within"), "within");
        if (ev.contains("in"))
            e.in = r.String(ev["in"], "in");
        if (ev.contains("except"))
        {
            // Relies on "in" having been read above, so the two blocks must keep their order.
            if (e.in.empty())
                r.Fail("\"except\" needs \"in\"");
            const json& x = ev["except"];
            if (x.is_array())
                for (const json& path : x)
                    e.except.push_back(r.String(path, "except"));
            else
                e.except.push_back(r.String(x, "except"));
        }
        if (ev.contains("fight"))
            e.fight = r.String(ev["fight"], "fight");
        if (ev.contains("nearest"))
        {
            if (!ev["nearest"].is_boolean())
                r.Fail("\"nearest\" must be true or false");
            if (!e.in.empty())
                r.Fail("\"nearest\" and \"in\" do not go together: \"in\" already goes for the nearest");
            e.nearest = ev["nearest"].get<bool>();
        }
        if (ev.contains("until"))
        {
            const json& u = ev["until"];
            // "dead" is the default, so nothing is stored. The break leaves the whole switch, so a
            // member read after this block would be skipped; "until" has to stay last.
            if (u.is_string() && u.get<std::string>() == "dead")
                break;
            if (!u.is_object() || u.size() != 1 || !(u.contains("shown") || u.contains("text")))
                r.Fail("\"until\" must be \"dead\" or an object with one member, \"shown\" (a UI path) or \"text\"");
            e.untilUi = true;
            e.untilText = u.contains("text");
            e.until = r.String(e.untilText ? u["text"] : u["shown"], e.untilText ? "text" : "shown");
        }
        break;
    }
    return e;
}

double ReadEndTime(const json& v, const std::string& source)
{
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
        throw FormatError(source + ": \"endTime\" must be a number of at least 0");
    return v.get<double>();
}

std::string Seconds(double t)
{
    // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
    std::ostringstream out;
    out << t << " s";
    return out.str();
}

// An event past the end would silently never play, and a touch lifts in the frame after it ends.
void CheckBeforeEnd(const ScriptEvent& e, double endTime, const std::string& source)
{
    // Compares times on the script's clock; time spent in waits does not count. A touch at 2 s
    // lasting 1 s needs an end time above 3 s, since exactly 3 leaves no frame for the lift.
    EventReader r(source, e.index);
    if (e.time > endTime)
        r.Fail("comes at " + Seconds(e.time) + ", after the end time " + Seconds(endTime));
    if (e.action == Action::Touch && e.time + e.duration >= endTime)
        r.Fail("the touch ends at " + Seconds(e.time + e.duration) + " and lifts in the frame after; the end time " +
               Seconds(endTime) + " must come later");
}

// The callbacks sit beside the script, not in it, so they outlast Play and Stop and serve the next
// script too.
struct Playback
{
    std::unique_ptr<InputScript> active;
    InputScript::UiAim aim;
    InputScript::UiShown shown;
    InputScript::Driver driver;
};

Playback& P()
{
    static Playback p;
    return p;
}
} // namespace

struct InputScript::Impl
{
    std::string source;
    std::optional<double> endTime;
    // Sorted by time. The member waiting points into this vector, so it must not change once
    // playback has begun.
    std::vector<ScriptEvent> events;
    // Index of the first event not fired yet; equal to the size when none is left.
    std::size_t next = 0;
    // Script time in seconds. It leaves out the frames in which a wait held it.
    double clock = 0;
    std::vector<Drag> drags;
    // The wait holding the clock, and how long it and the earlier waits have held it.
    const ScriptEvent* waiting = nullptr;
    double waitedNow = 0;
    double waited = 0;
    bool begun = false; // the driven step has had its first frame

    std::string Where(const ScriptEvent& e) const { return source + ": events[" + std::to_string(e.index) + "]"; }

    // A finger has one drag at most. A new touch takes the finger over, and the old drag would
    // otherwise go on moving it.
    void DropDrags(int finger)
    {
        std::erase_if(drags, [finger](const Drag& d) { return d.finger == finger; });
    }

    void Tap(int finger, Vector2 at)
    {
        DropDrags(finger);
        // Both can be fed at once, because Input shows the touch down in one frame and its lift in
        // the next.
        Input::BeginTouch(finger, at);
        Input::EndTouch(finger);
    }

    // Where a finger aimed at the UI object at `path` lands; none (and an error naming the event) when no finger
    // could land there.
    std::optional<Vector2> AimAt(const ScriptEvent& e, const char* verb, const std::string& path) const
    {
        // With no lookup installed the point stays empty, so this ends in the same logged error as
        // a refused target. The script itself goes on.
        const auto& uiAim = P().aim;
        InputScript::Aim aim;
        if (uiAim)
            aim = uiAim(path);
        else
            aim.refusal = "no UI lookup is installed";
        if (!aim.point)
            Log::Error(Where(e) + ": cannot " + verb + " \"" + path + "\": " + aim.refusal);
        return aim.point;
    }

    void Click(const ScriptEvent& e)
    {
        if (std::optional<Vector2> at = AimAt(e, "click", e.text))
            Tap(e.finger, *at);
    }

    void StartTouch(const ScriptEvent& e)
    {
        // Both points are settled before anything is sent, so a target that cannot be reached
        // leaves the finger and its earlier drag as they were.
        Vector2 from = e.from, to = e.to;
        if (!e.fromPath.empty())
        {
            std::optional<Vector2> at = AimAt(e, "touch", e.fromPath);
            if (!at)
                return;
            from = *at;
            to = e.toGiven ? e.to : from;
        }
        // The finger aims where it will let go before it lands, as it sees the screen now.
        if (!e.toPath.empty())
        {
            std::optional<Vector2> at = AimAt(e, "drag to", e.toPath);
            if (!at)
                return;
            to = *at;
        }
        DropDrags(e.finger);
        Input::BeginTouch(e.finger, from);
        // The drag starts at the event's own time, not at the frame that fires it. An event at
        // 1.00 s fired at 1.02 with a duration of 0.1 s is at 0.4 of its way when the clock reads
        // 1.04.
        drags.push_back({e.finger, from, to, e.time, e.duration, from});
    }

    void Fire(const ScriptEvent& e)
    {
        switch (e.action)
        {
        case Action::Key:
            // Fed together, yet the key is held for one frame: Input keeps the release for the
            // next.
            Input::PressKey(e.key);
            Input::ReleaseKey(e.key);
            break;
        case Action::KeyDown:
            Input::PressKey(e.key);
            break;
        case Action::KeyUp:
            Input::ReleaseKey(e.key);
            break;
        case Action::Touch:
            StartTouch(e);
            break;
        case Action::Click:
            Click(e);
            break;
        case Action::MouseDown:
            Input::PressMouseButton(e.button);
            break;
        case Action::MouseUp:
            Input::ReleaseMouseButton(e.button);
            break;
        case Action::Mouse:
            Input::SetMousePosition(e.from);
            break;
        case Action::Scroll:
            Input::AddMouseScroll(e.from);
            break;
        case Action::Axis:
            Input::SetAxis(e.text, e.value);
            break;
        case Action::WaitFor:
        case Action::WalkTo:
        case Action::TurnTo:
        case Action::Fire:
            // Only marks the step as holding the clock; Advance calls Wait for it right after.
            waiting = &e;
            waitedNow = 0;
            begun = false;
            break;
        }
    }

    // The names the driver is given. They are meant for the driven steps: a waitFor would come out
    // as "fire", so callers sort it out first.
    static const char* StepName(const ScriptEvent& e)
    {
        if (e.action == Action::WalkTo)
            return e.nearest ? "walkToNearest" : "walkTo";
        return e.action == Action::TurnTo ? "turnTo" : "fire";
    }

    // Calls the driver without testing that one is installed, so Step must have done that before.
    static InputScript::Drive Drive(const ScriptEvent& e, bool first, bool stop)
    {
        return P().driver({StepName(e), e.text, e.in, e.except, e.fight, e.within, first, stop});
    }

    std::string Goal(const ScriptEvent& e) const
    {
        if (e.action == Action::WalkTo && e.nearest)
            return "walkTo the nearest of \"" + e.text + "\"";
        if (e.action != Action::WaitFor)
            return std::string(StepName(e)) + " \"" + e.text + "\"" + (e.in.empty() ? "" : " in \"" + e.in + "\"");
        return std::string(e.waitForText ? "the text \"" : "\"") + e.text + "\" to show";
    }

    /// What a step that ran out of time did not bring about.
    static std::string Missed(const ScriptEvent& e)
    {
        switch (e.action)
        {
        case Action::WalkTo:
            return "not there";
        case Action::TurnTo:
            return "not on it";
        default:
            // Without an "until" on the screen, the step was over once its target was dead.
            if (!e.untilUi)
                return "no kill";
            return std::string(e.untilText ? "the text \"" : "\"") + e.until + "\" not shown";
        }
    }

    /// A step's frame: whether it is done; a refusal ends it as failed.
    bool Step(const ScriptEvent& e, std::string& refusal)
    {
        // A waitFor just looks at the screen and needs no driver.
        if (e.action == Action::WaitFor)
            return Met(e);
        if (!P().driver)
        {
            refusal = "no driver of goal-directed steps is installed";
            return false;
        }
        // Firing until the screen shows something goes from target to target until it does.
        if (e.untilUi && P().shown && P().shown(e.untilText, e.until))
        {
            // The last argument tells the driver to stop, since it will not be called again for
            // this step.
            Drive(e, false, true);
            return true;
        }
        // The first call of a step is marked as such by begun still being false.
        InputScript::Drive d = Drive(e, !begun, false);
        begun = true;
        refusal = d.refusal;
        // The target is done but the screen does not show the goal yet. Clearing begun makes the
        // next frame a first call again, so the driver starts over with another target.
        if (d.done && e.untilUi && refusal.empty())
        {
            begun = false;
            return false;
        }
        // Finished or refused, the driver gets one closing call to stop.
        if (d.done || !refusal.empty())
            Drive(e, false, true);
        return d.done;
    }

    // Without a lookup this is never met, so the wait runs into its timeout.
    bool Met(const ScriptEvent& e) const { return P().shown && P().shown(e.waitForText, e.text); }

    /// Goes on with the wait that holds the clock: done when its condition holds; past its timeout the run fails
    /// naming it, and the rest of the script is dropped (its fingers lift). True while it still holds.
    bool Wait(float realDelta)
    {
        std::string refusal;
        // The condition is tested before time is added, so a step that is met in the frame its
        // time runs out still succeeds.
        if (Step(*waiting, refusal))
        {
            // False lets Advance go on with the clock and further events in this same frame.
            waiting = nullptr;
            return false;
        }
        // A negative delta counts as zero. With a timeout of 2 s and frames of 0.5 s, the fourth
        // frame after the event reaches 2 and fails the step.
        waitedNow += std::max(realDelta, 0.0f);
        waited += std::max(realDelta, 0.0f);
        if (refusal.empty() && waitedNow < waiting->timeout)
            return true;
        if (!refusal.empty())
            Log::Error(Where(*waiting) + ": " + Goal(*waiting) + ": " + refusal);
        else if (waiting->action == Action::WaitFor)
            Log::Error(Where(*waiting) + ": waited " + Seconds(waiting->timeout) + " for " + Goal(*waiting) +
                       "; it never did");
        else
        {
            Log::Error(Where(*waiting) + ": " + Goal(*waiting) + ": " + Missed(*waiting) + " within " +
                       Seconds(waiting->timeout));
            // Only the timeout needs this stop. After a refusal Step has already sent it, or there
            // is no driver at all. Getting here also means a driver answered in this frame.
            Drive(*waiting, false, true);
        }
        waiting = nullptr;
        // Together with clearing the drags and the wait, this makes Finished true.
        next = events.size();
        // Lifts fingers where they were last sent. Without it their touches would stay down in
        // Input.
        for (const Drag& d : drags)
            Input::EndTouch(d.finger, d.last);
        drags.clear();
        // Still true although the wait is over, so that Advance does nothing more in this frame.
        return true;
    }

    // Moves each drag along its line; once at its end it lifts in the next frame.
    void ProgressDrags()
    {
        std::erase_if(drags,
                      [this](Drag& d)
                      {
                          // A duration of 0 counts as already at its end, which also avoids
                          // dividing by zero.
                          double u = d.duration > 0 ? (clock - d.start) / d.duration : 1.0;
                          // Both tests are needed: the first frame past the end sends the end
                          // point, and the next one lifts. A drag from x 0 to 100 over 1 s is at
                          // 25 after 0.25 s.
                          if (u >= 1.0 && d.last == d.to)
                          {
                              Input::EndTouch(d.finger, d.to);
                              return true;
                          }
                          d.last = u >= 1.0 ? d.to : Vector2::Lerp(d.from, d.to, static_cast<float>(u));
                          Input::MoveTouch(d.finger, d.last);
                          return false;
                      });
    }
};

InputScript::InputScript(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
InputScript::~InputScript() = default;

std::unique_ptr<InputScript> InputScript::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileNotFoundError("Input script not found: " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name in error messages.
    return Parse(text.str(), path);
}

std::unique_ptr<InputScript> InputScript::Parse(const std::string& text, const std::string& sourceName)
{
    json doc;
    // Runs on the raw text before the parser sees it.
    CheckJsonText(text, sourceName + ": not valid JSON");
    try
    {
        doc = json::parse(text);
    }
    catch (const json::exception& e) // out_of_range too: a number like 1e400
    {
        throw FormatError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw FormatError(sourceName + ": expected an object with an \"events\" array");
    for (const auto& [name, value] : doc.items())
        if (name != "events" && name != "endTime")
            throw FormatError(sourceName + ": unknown member \"" + name + "\"");
    auto impl = std::make_unique<Impl>();
    impl->source = sourceName;
    if (doc.contains("endTime"))
        impl->endTime = ReadEndTime(doc["endTime"], sourceName);
    const json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        // Events are numbered by their place in the file, before sorting, so messages point to
        // what the writer of the script sees.
        impl->events.push_back(ReadEvent(events[i], sourceName, i));
        if (impl->endTime)
            CheckBeforeEnd(impl->events.back(), *impl->endTime, sourceName);
    }
    // Stable, so events of equal time fire in file order: a mouse position followed by a button
    // press, both at 1 s, stay that way round.
    std::stable_sort(impl->events.begin(), impl->events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return std::unique_ptr<InputScript>(new InputScript(std::move(impl)));
}

std::optional<double> InputScript::EndTime() const
{
    return m_impl->endTime;
}

const std::string& InputScript::SourceName() const
{
    return m_impl->source;
}

std::size_t InputScript::EventCount() const
{
    return m_impl->events.size();
}

double InputScript::Clock() const
{
    return m_impl->clock;
}

bool InputScript::Finished() const
{
    // After the last event a drag may still be under way or a step may still hold the clock, so
    // all three are tested.
    return m_impl->next == m_impl->events.size() && m_impl->drags.empty() && !m_impl->waiting;
}

double InputScript::Waited() const
{
    return m_impl->waited;
}

void InputScript::Advance(float realDelta)
{
    auto& s = *m_impl;
    // A wait holds the clock: drags in progress stand still and later events wait.
    if (s.waiting && s.Wait(realDelta))
        return;
    // In the frame that ends a wait, Wait has added nothing to its own totals, and the whole delta
    // goes to the clock.
    if (realDelta > 0 && !s.waiting)
        s.clock += realDelta;
    // Drags go before new events, so a touch fired below is first moved in the next frame.
    s.ProgressDrags();
    // Fires all that is due, so a long frame catches up on several events at once.
    while (!s.waiting && s.next < s.events.size() && s.events[s.next].time <= s.clock)
    {
        s.Fire(s.events[s.next++]);
        // A step whose goal already holds ends here with no time passed, and the events after it
        // can still fire in this frame.
        if (s.waiting && s.Wait(0))
            return;
    }
}

void InputScript::Play(std::unique_ptr<InputScript> script)
{
    P().active = std::move(script);
}

void InputScript::PlayFile(const std::string& path)
{
    // Load throws before Play is reached, so a bad file leaves the running script in place.
    Play(Load(path));
}

void InputScript::Stop()
{
    P().active.reset();
}

// Null when nothing plays. The script stays owned here, so the pointer is good until the next Play
// or Stop.
InputScript* InputScript::Active()
{
    return P().active.get();
}

void InputScript::SetUiAim(UiAim aim)
{
    P().aim = std::move(aim);
}

void InputScript::SetUiShown(UiShown shown)
{
    P().shown = std::move(shown);
}

void InputScript::SetDriver(Driver driver)
{
    P().driver = std::move(driver);
}

void InputScript::AdvanceActive(float realDelta)
{
    if (P().active)
        P().active->Advance(realDelta);
}
} // namespace engine
