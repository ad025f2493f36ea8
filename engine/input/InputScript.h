#pragma once

#include "engine/math/Vector2.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
/// A timed list of input events read from a JSON file, fed into Input as its clock passes their times. The clock is
/// real (unscaled) time in seconds since the script started, less the time its waits held it; an event fires in the
/// first frame whose clock has reached its time, events of one time in file order.
///
/// ```
/// { "endTime": 6, "events": [
///   {"time": 0.5, "key": "B"},                       press and release (down this frame, up the next)
///   {"time": 1, "keyDown": "W"}, {"time": 2, "keyUp": "W"},
///   {"time": 1.5, "touch": {"finger": 0, "from": [100, 200], "to": [300, 200], "duration": 0.5}},
///   {"time": 2, "touch": {"from": "Canvas/Operation/Move", "to": [300, 200], "duration": 0.5}},
///   {"time": 2.5, "touch": {"from": "Canvas/Bag/Slot/Item", "to": "Canvas/Bag/Worn/Item", "duration": 0.5}},
///   {"time": 3, "click": "Canvas/Menu/Start"},       a tap on that UI object ("finger" optional)
///   {"time": 4, "mouseDown": 0}, {"time": 4.5, "mouseUp": 0}, {"time": 4, "mouse": [10, 20]},
///   {"time": 5, "scroll": [0, 1]}, {"time": 5, "axis": "Horizontal", "value": 1},
///   {"time": 5.5, "waitFor": {"shown": "Canvas/GameOver/Quit"}, "timeout": 30},
///   {"time": 5.5, "waitFor": {"text": "Victory"}, "timeout": 10}
/// ] }
/// ```
/// A touch without "to" or "duration" is a tap at "from". A drag touches down at "from", moves in a straight line
/// each frame, reaches "to" after "duration" seconds and lifts there in the following frame.
/// A click, and a touch whose "from" or "to" is a path, aim as a finger would: at the centre of the part of the
/// object's rectangle that is on screen and not clipped away, and only when the UI's hit test there finds that object
/// (or one below it); a drag's "to" is aimed at as the screen is when the finger lands. An object that is missing,
/// inactive, off screen or covered by another there logs an error naming the path and what is in the way, and the
/// event is skipped.
/// A wait holds the clock from its time until its condition holds: the UI object at a path is on the screen
/// ("shown": active, not faded out, not off screen or clipped away), or a text on the screen holds the given text
/// ("text"). Meanwhile drags in progress stand
/// still and later events wait. A wait still unmet after "timeout" seconds logs an error naming the event and what it
/// waited for, and the rest of the script is dropped (its fingers lift).
/// A goal-directed step holds the clock the same way while it plays with the game's controls as a finger would:
/// `{"time": 2, "walkTo": "Merchant", "within": 2, "timeout": 30}` walks the player along the navigation mesh to
/// the scene object of that name (or path) by dragging the movement joystick (and tapping the run button on a long
/// way), until the player is within "within" of it (1 by default; of the nearest point of its solid collider when it
/// has one, so a crate or a tank is walked up to, not into); with `"nearest": true` it walks to whichever child of that
/// object is nearest along the mesh when the step begins (`{"walkTo": "Evacuate", "nearest": true, ...}`: the nearest
/// evacuation point);
/// `{"time": 3, "turnTo": "Merchant", "timeout": 10}` swipes the screen's right half, as a thumb
/// turns the view, until the reticle (the middle of the main camera's view) rests on that object;
/// `{"time": 4, "fire": "Zombie", "timeout": 20}` holds a fire button and drags it, as a thumb aims while firing, at
/// the nearest live object of that name in sight until it is killed (`"until": "dead"`, the default; one that leaves
/// play alive is no kill), and with `"until": {"shown": "Canvas/..."}` (or `{"text": "..."}`) goes on from target to
/// target until that shows, resting while none is in sight. A walk or turn with `"in": "Map/Houses"` (and
/// `"except"`, a path or a list of paths under it left out) goes for the nearest object under that parent whose name
/// is the target or that has a component of that class; while none is shown a walk heads for the nearest of the
/// parent's children not yet searched (one shown with nothing of the kind under it is searched). A walk with
/// `"fight": "Zombie"` stops to shoot each live one in sight that comes at the player, the nearest first (turning to
/// one that bites unseen, from behind a wall). Past its timeout, or when no finger could do it (no such object, no
/// way there, the object covered), it fails the run naming the step and why, like a wait.
/// "endTime" (optional) is how long the run the script drives lasts, in seconds of the same clock. No event may come
/// after it, and a touch must end before it: the lift comes in the frame after the touch's end.
class InputScript
{
public:
    /// Where a finger aimed at a UI object lands: the screen point (pixels), or why no finger could land on it.
    struct Aim
    {
        std::optional<Vector2> point;
        std::string refusal; ///< with no point: why, e.g. "it is off screen"
    };
    /// Aims at the UI object at a path like "Canvas/Menu/Start".
    using UiAim = std::function<Aim(const std::string& path)>;
    /// Whether the UI object at a path (`text` false) or a text holding `what` (`text` true) is on the screen.
    using UiShown = std::function<bool(bool text, const std::string& what)>;
    /// What a goal-directed step did this frame.
    struct Drive
    {
        bool done = false;
        /// Set when no finger could go on (the reason, e.g. "no way to \"Merchant\" on the navigation mesh").
        std::string refusal;
    };
    /// One frame of a goal-directed step, as the driver is asked to play it.
    struct Step
    {
        /// "walkTo", "walkToNearest" (to the nearest of the target's children), "turnTo" or "fire" (done when the
        /// target it picked is dead)
        std::string kind;
        std::string target; ///< the scene object it goes for, by name or path
        /// When set, the path of an object: the target is the nearest object under it whose name is `target` or
        /// that has a component of the class `target`.
        std::string in;
        std::vector<std::string> except; ///< with `in`: paths of objects under it whose matches do not count
        std::string fight;  ///< walkTo: stops to shoot each live object of that name in sight until it is dead
        float within = 1;   ///< how near counts as there
        bool first = false; ///< the step's first frame
        bool stop = false;  ///< a last call that only lifts its fingers (after its end or its timeout)
    };
    /// Plays one frame of a goal-directed step with the game's own controls.
    using Driver = std::function<Drive(const Step& step)>;

    /// Reads a script file. FileNotFoundError when it cannot be read; FormatError naming the file (and the event
    /// index, "events[3]") when it is malformed.
    static std::unique_ptr<InputScript> Load(const std::string& path);
    /// Parses script text; `sourceName` names it in errors and log messages.
    static std::unique_ptr<InputScript> Parse(const std::string& text, const std::string& sourceName);
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    const std::string& SourceName() const;
    std::size_t EventCount() const;
    /// The run length the script states ("endTime"), if it states one.
    std::optional<double> EndTime() const;
    /// Seconds of real time since the start.
    double Clock() const;
    /// Every event has fired and every drag has lifted.
    bool Finished() const;
    /// Moves the clock on by `realDelta` seconds and feeds Input what is due: drags in progress first, then the
    /// events whose time has come. Call before Input::BeginFrame of the frame.
    void Advance(float realDelta);

    // The script the engine runs, advanced by each frame's unscaled time in the frame's first step (before the
    // input state is built). Engine::Boot and Shutdown stop it: play it after booting.
    static void Play(std::unique_ptr<InputScript> script);
    /// Load(path), then Play.
    static void PlayFile(const std::string& path);
    static void Stop();
    /// The script being played, or null.
    static InputScript* Active();
    /// Installs the UI's aim for events on a UI object (replacing any earlier one; an empty function removes it).
    /// Without one, or when it refuses, the event logs an error naming the path and is skipped.
    static void SetUiAim(UiAim aim);
    /// Installs the UI's search for what "waitFor" waits for (without one a wait never ends before its timeout).
    static void SetUiShown(UiShown shown);
    /// Installs the game's driver of goal-directed steps (without one such a step fails at once).
    static void SetDriver(Driver driver);
    /// Seconds the script's waits have held its clock (the run it drives lasts its end time plus these).
    double Waited() const;
    /// Engine internals: advances the active script.
    static void AdvanceActive(float realDelta);

private:
    struct Impl;
    explicit InputScript(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
} // namespace engine
