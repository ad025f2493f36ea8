/*
 * Keeps all input in one static InputState and turns what is fed at odd moments into a state that
 * stands still for a frame. Feeding calls queue events or set pending values; BeginFrame clears
 * the one-frame flags, takes over the pending values and then runs the events through MustWait,
 * which sends each to Apply or to Defer. Events that must wait land in carry and are replayed
 * ahead of the next frame's queue. Settings such as multi-touch and the cursor take effect at
 * once. The state is shared without locking, so feeding, BeginFrame and reading belong on one
 * thread.
 */
#include "engine/input/Input.h"

#include "engine/core/Exception.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace engine
{
namespace
{
// Count is the enum's last entry and so equals the number of keys. It sizes the key states and the
// name table, both indexed by the key's value, so the names below must keep the enum's order. A
// name too many fails to compile; one too few leaves an empty name at the end.
constexpr int KeyCount = static_cast<int>(Key::Count);

// clang-format off
constexpr std::array<std::string_view, KeyCount> KeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Enter", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "LeftControl",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // tolower is undefined for negative values other
                                                  // than EOF, which a plain char can hold, hence the
                                                  // casts.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Bits of a key's or button's state in one frame.
enum : std::uint8_t
{
    // Held lasts until the release, while the other two are wiped by the next BeginFrame. A key
    // reads 1 + 2 = 3 in the frame it goes down, 1 while it stays down and 4 in the frame it goes
    // up.
    Held = 1,
    WentDown = 2,
    WentUp = 4,
};

enum class EventType : std::uint8_t
{
    KeyPress,
    KeyRelease,
    ButtonPress,
    ButtonRelease,
    TouchBegin,
    TouchMove,
    TouchEnd,
    // Unlike TouchEnd, this one carries a position, and the finger moves there before it lifts.
    TouchEndAt,
    TouchCancel,
};

// Keys, buttons and touches share one record so that a single queue keeps their order. The
// position and tap count matter for touches alone.
struct Pending
{
    EventType type;
    int id; // key, button or finger
    Vector2 position;
    int tapCount;
};

bool IsKeyEvent(EventType t)
{
    return t == EventType::KeyPress || t == EventType::KeyRelease;
}

bool IsButtonEvent(EventType t)
{
    return t == EventType::ButtonPress || t == EventType::ButtonRelease;
}

bool IsTouchEvent(EventType t)
{
    // Defined by exclusion, so an event type of a further kind would count as a touch until it is
    // ruled out here.
    return !IsKeyEvent(t) && !IsButtonEvent(t);
}

// Same key, same button or same finger.
bool SameSubject(const Pending& a, const Pending& b)
{
    // The id alone is ambiguous: key 0, button 0 and finger 0 all have id 0, so the kinds must
    // match too.
    return a.id == b.id &&
           ((IsKeyEvent(a.type) && IsKeyEvent(b.type)) || (IsButtonEvent(a.type) && IsButtonEvent(b.type)) ||
            (IsTouchEvent(a.type) && IsTouchEvent(b.type)));
}

// SetAxis writes the pending value and BeginFrame moves it into value, which then stays until the
// next set.
struct Axis
{
    std::string name;
    float value = 0;
    float pending = 0;
    bool hasPending = false;
};

// The default axes, at fixed places in the axis list.
enum DefaultAxis
{
    // AxisValue compares an axis's place in the list with these numbers, so they must match the
    // order in which Clear adds the names. Axes defined by SetAxis follow from place 4 on.
    Horizontal,
    Vertical,
    MouseX,
    MouseY,
    DefaultAxisCount,
};

struct InputState
{
    std::array<std::uint8_t, KeyCount> keys{};
    std::array<std::uint8_t, Input::MouseButtonCount> buttons{};
    // Kept dense: the first touchCount slots are in use, and touchChanged runs parallel to them.
    std::array<Touch, Input::MaxTouches> touches{};
    std::array<bool, Input::MaxTouches> touchChanged{}; // began, ended or was cancelled this frame
    int touchCount = 0;
    bool hasTouchScreen = true;
    bool multiTouch = true;

    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 scroll;
    // The last position fed before a frame wins, whereas pendingScroll adds up.
    Vector2 pendingMousePosition;
    bool hasPendingMouse = false;
    Vector2 pendingScroll;

    std::vector<Axis> axes;
    Gyroscope gyro;
    GyroReading pendingGyro;
    bool hasPendingGyro = false;
    bool cursorVisible = true;
    CursorMode cursorMode = CursorMode::None;

    std::vector<Pending> queue; // fed since the last frame
    std::vector<Pending> carry; // held back from the last frame, older than the queue
    // BeginFrame's working copy of carry and queue, needed because carry can grow while the events
    // are being applied. It is a member so that its capacity is reused from frame to frame.
    std::vector<Pending> work;

    InputState() { Clear(); }

    void Clear()
    {
        keys.fill(0);
        buttons.fill(0);
        touches.fill(Touch{});
        touchChanged.fill(false);
        touchCount = 0;
        hasTouchScreen = true;
        multiTouch = true;
        mousePosition = mouseDelta = scroll = pendingMousePosition = pendingScroll = Vector2::Zero();
        hasPendingMouse = false;
        axes.clear();
        // The order must be that of DefaultAxis.
        for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
            axes.push_back({name});
        gyro = Gyroscope{};
        pendingGyro = GyroReading{};
        hasPendingGyro = false;
        cursorVisible = true;
        cursorMode = CursorMode::None;
        queue.clear();
        carry.clear();
        work.clear();
        // Clearing keeps a vector's capacity, so this room is set aside once and reused. The work
        // list gets 128 to hold both of the others at 64.
        queue.reserve(64);
        carry.reserve(64);
        work.reserve(128);
    }

    // Searches the slots in use, so a finger that ended in this frame is still found until the
    // next BeginFrame; -1 when there is none.
    int FindTouch(int fingerId) const
    {
        for (int i = 0; i < touchCount; ++i)
            if (touches[i].fingerId == fingerId)
                return i;
        return -1;
    }

    // The pointer leads into the axis vector and is good until an axis is added or the list is
    // cleared.
    Axis* FindAxis(std::string_view name)
    {
        for (auto& a : axes)
            if (a.name == name)
                return &a;
        return nullptr;
    }
};

InputState& S()
{
    // Built on first use, so input can be fed even while other static objects are being set up.
    static InputState s;
    return s;
}

// Ids are not checked here, yet Apply uses key and button ids as array indices, so callers must
// check them first.
void Queue(EventType type, int id, Vector2 position = {}, int tapCount = 0)
{
    S().queue.push_back({type, id, position, tapCount});
}

bool ValidKey(Key key)
{
    // Key has an unsigned underlying type, so the upper bound is enough. Key::Count itself is
    // refused.
    return static_cast<int>(key) < KeyCount;
}

bool ValidButton(int button)
{
    return button >= 0 && button < Input::MouseButtonCount;
}

// Drops touches that ended last frame and closes the gaps in order: with fingers 5, 7 and 9 down
// and 7 ended, slots 0 and 1 then hold 5 and 9. The rest start the frame as Stationary with no
// delta, which MoveTo relies on to add up movement.
void RemoveFinishedTouches(InputState& s)
{
    int kept = 0;
    for (int i = 0; i < s.touchCount; ++i)
    {
        Touch t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        t.phase = TouchPhase::Stationary;
        t.delta = Vector2::Zero();
        s.touches[kept++] = t;
    }
    for (int i = kept; i < s.touchCount; ++i)
        s.touches[i] = Touch{};
    s.touchCount = kept;
    s.touchChanged.fill(false);
}

// Whether the event must wait for the next frame: its subject already changed in this frame, or an earlier event
// of the same subject is waiting.
bool MustWait(const InputState& s, const Pending& e)
{
    // A waiting event blocks later ones of its subject even if they could apply now; otherwise a
    // release could overtake its own press.
    for (const auto& c : s.carry)
        if (SameSubject(c, e))
            return true;
    if (IsKeyEvent(e.type))
        return (s.keys[e.id] & (WentDown | WentUp)) != 0;
    if (IsButtonEvent(e.type))
        return (s.buttons[e.id] & (WentDown | WentUp)) != 0;
    // Moves do not set touchChanged, so several moves merge into one frame. An event for a finger
    // that is not down has nothing to wait for.
    int i = s.FindTouch(e.id);
    return i >= 0 && s.touchChanged[i];
}

// Keeps this frame's earlier flags, for changes forced into one frame.
void ApplyPress(std::uint8_t& state, bool press)
{
    // Repeats change nothing: neither a press of a held key nor a release of one that is up sets a
    // flag. A press and release forced into one frame take the state from 0 to 3 to 6, which is
    // down and up but no longer held.
    if (press && !(state & Held))
        state = static_cast<std::uint8_t>((state & WentUp) | Held | WentDown);
    else if (!press && (state & Held))
        state = static_cast<std::uint8_t>((state & WentDown) | WentUp);
}

void MoveTo(Touch& t, Vector2 position)
{
    if (position == t.position)
        return;
    // Moves within a frame add up: from x 10 to 14 to 20 gives a delta of 4 + 6 = 10.
    t.delta += position - t.position;
    t.position = position;
    // A touch forced through its beginning and a move in one frame stays Began.
    if (t.phase == TouchPhase::Stationary)
        t.phase = TouchPhase::Moved;
}

void BeginNewTouch(InputState& s, const Pending& e)
{
    // The touch is dropped, not queued, and later events of that finger find no slot and are
    // ignored as well.
    if (!s.multiTouch && s.touchCount > 0)
        return;
    // A finger lifted in this frame still takes up its slot here; slots are freed at the start of
    // the next frame.
    if (s.touchCount == Input::MaxTouches)
    {
        Log::Warning("Input: finger " + std::to_string(e.id) + " ignored: " + std::to_string(Input::MaxTouches) +
                     " touches are already down");
        return;
    }
    int i = s.touchCount++;
    s.touches[i] = Touch{e.id, TouchPhase::Began, e.position, Vector2::Zero(), e.tapCount};
    s.touchChanged[i] = true;
}

void ApplyTouch(InputState& s, const Pending& e, bool forced)
{
    int i = s.FindTouch(e.id);
    if (e.type == EventType::TouchBegin)
    {
        if (i < 0)
            return BeginNewTouch(s, e);
        // A forced event may not wait for a later frame, so the touch restarts in its slot and the
        // lift in between is not shown.
        if (forced)
        {
            s.touches[i] = Touch{e.id, TouchPhase::Began, e.position, Vector2::Zero(), e.tapCount};
            s.touchChanged[i] = true;
            return;
        }
        // The finger is still down: lift it where it is now, touch down again next frame.
        s.touches[i].phase = TouchPhase::Ended;
        s.touchChanged[i] = true;
        // By the next frame the old touch has been removed and this event begins a new one. Later
        // events of this finger queue up behind it through MustWait.
        s.carry.push_back(e);
        return;
    }
    // A finger that never touched down, or whose touch was refused, is ignored.
    if (i < 0)
        return;
    Touch& t = s.touches[i];
    switch (e.type)
    {
    case EventType::TouchMove:
        MoveTo(t, e.position);
        return;
    case EventType::TouchEndAt:
        // Moving before the lift lets the last stretch show up in the touch's final delta.
        MoveTo(t, e.position);
        [[fallthrough]];
    case EventType::TouchEnd:
        t.phase = TouchPhase::Ended;
        break;
    case EventType::TouchCancel:
        t.phase = TouchPhase::Canceled;
        break;
    default:
        return;
    }
    s.touchChanged[i] = true;
}

void Apply(InputState& s, const Pending& e, bool forced = false)
{
    switch (e.type)
    {
    case EventType::KeyPress:
    case EventType::KeyRelease:
        ApplyPress(s.keys[e.id], e.type == EventType::KeyPress);
        return;
    case EventType::ButtonPress:
    case EventType::ButtonRelease:
        ApplyPress(s.buttons[e.id], e.type == EventType::ButtonPress);
        return;
    default:
        ApplyTouch(s, e, forced);
    }
}

// Events of one subject that wait for a later frame, at most: beyond that the subject's backlog is applied at once,
// so a feeder that changes a key faster than the frames come cannot make the input lag or grow without bound.
constexpr int MaxWaiting = 4;

// Appends the event to carry while fewer than four of its subject wait. A fifth change sends the
// four waiting ones and itself through Apply now, in order.
void Defer(InputState& s, const Pending& e)
{
    int waiting = 0;
    for (const auto& c : s.carry)
        waiting += SameSubject(c, e) ? 1 : 0;
    if (waiting < MaxWaiting)
    {
        s.carry.push_back(e);
        return;
    }
    // Apply the backlog in order within this frame, then the new event; the subject ends in its latest state.
    for (const auto& c : s.carry)
        if (SameSubject(c, e))
            Apply(s, c, true);
    // Erased after the loop, as the loop walks carry. The forced flag matters there too: it keeps
    // ApplyTouch from adding to carry meanwhile.
    std::erase_if(s.carry, [&e](const Pending& c) { return SameSubject(c, e); });
    Apply(s, e, true);
}

// Two keys for one direction count once, and opposite directions cancel: D with RightArrow gives
// 1, D with A gives 0.
float KeyAxis(Key positive, Key positive2, Key negative, Key negative2)
{
    float v = 0;
    if (Input::KeyHeld(positive) || Input::KeyHeld(positive2))
        v += 1;
    if (Input::KeyHeld(negative) || Input::KeyHeld(negative2))
        v -= 1;
    return v;
}
} // namespace

std::string_view KeyName(Key key)
{
    // The fallback "None" is not a name that KeyFromName accepts, so it does not convert back.
    return ValidKey(key) ? KeyNames[static_cast<int>(key)] : std::string_view("None");
}

std::optional<Key> KeyFromName(std::string_view name)
{
    for (int i = 0; i < KeyCount; ++i)
        if (EqualsIgnoreCase(name, KeyNames[i]))
            return static_cast<Key>(i);
    // A plain "7" was already matched by the table. "Digit7" gives Digit0 + 7, which relies on the
    // digit keys being consecutive in the enum.
    if (name.size() == 6 && EqualsIgnoreCase(name.substr(0, 5), "Digit") && name[5] >= '0' && name[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[5] - '0'));
    const std::pair<std::string_view, Key> aliases[] = {
        {"Up", Key::UpArrow}, {"Down", Key::DownArrow}, {"Left", Key::LeftArrow}, {"Right", Key::RightArrow}};
    for (const auto& [alias, key] : aliases)
        if (EqualsIgnoreCase(name, alias))
            return key;
    return std::nullopt;
}

bool Input::KeyHeld(Key key)
{
    return ValidKey(key) && (S().keys[static_cast<int>(key)] & Held);
}

bool Input::KeyPressed(Key key)
{
    return ValidKey(key) && (S().keys[static_cast<int>(key)] & WentDown);
}

bool Input::KeyReleased(Key key)
{
    return ValidKey(key) && (S().keys[static_cast<int>(key)] & WentUp);
}

bool Input::AnyHeld()
{
    auto held = [](std::uint8_t f) { return (f & Held) != 0; };
    return std::any_of(S().keys.begin(), S().keys.end(), held) ||
           std::any_of(S().buttons.begin(), S().buttons.end(), held);
}

bool Input::AnyPressed()
{
    auto down = [](std::uint8_t f) { return (f & WentDown) != 0; };
    return std::any_of(S().keys.begin(), S().keys.end(), down) ||
           std::any_of(S().buttons.begin(), S().buttons.end(), down);
}

int Input::TouchCount()
{
    return S().touchCount;
}

// The reference leads into the live state, so the next BeginFrame may change it or put another
// finger there. Copy the touch to keep it.
const Touch& Input::TouchAt(int index)
{
    if (index < 0 || index >= S().touchCount)
        throw IndexOutOfRangeError("Input::TouchAt: index " + std::to_string(index) + " with " +
                                   std::to_string(S().touchCount) + " touches");
    return S().touches[index];
}

std::span<const Touch> Input::Touches()
{
    return {S().touches.data(), static_cast<std::size_t>(S().touchCount)};
}

bool Input::HasTouchScreen()
{
    return S().hasTouchScreen;
}

void Input::SetTouchSupported(bool supported)
{
    S().hasTouchScreen = supported;
}

bool Input::MultiTouch()
{
    return S().multiTouch;
}

// Touches already down stay; turning this off affects touches that begin from then on.
void Input::SetMultiTouchEnabled(bool enabled)
{
    S().multiTouch = enabled;
}

bool Input::ButtonHeld(int button)
{
    return ValidButton(button) && (S().buttons[button] & Held);
}

bool Input::ButtonPressed(int button)
{
    return ValidButton(button) && (S().buttons[button] & WentDown);
}

bool Input::ButtonReleased(int button)
{
    return ValidButton(button) && (S().buttons[button] & WentUp);
}

Vector2 Input::MousePosition()
{
    return S().mousePosition;
}

Vector2 Input::MouseDelta()
{
    return S().mouseDelta;
}

Vector2 Input::ScrollDelta()
{
    return S().scroll;
}

float Input::AxisValue(std::string_view name)
{
    auto& s = S();
    Axis* axis = s.FindAxis(name);
    if (!axis)
        throw KeyNotFoundError("Input axis \"" + std::string(name) + "\" is not defined");
    // The place in the list tells the default axes apart. A Horizontal value of 0.5 with D held
    // gives 1.5, clamped to 1. Mouse axes are not clamped: 25 pixels to the right add 2.5.
    switch (static_cast<int>(axis - s.axes.data()))
    {
    case Horizontal:
        return Scalar::Clamp(axis->value + KeyAxis(Key::D, Key::RightArrow, Key::A, Key::LeftArrow), -1.0f, 1.0f);
    case Vertical:
        return Scalar::Clamp(axis->value + KeyAxis(Key::W, Key::UpArrow, Key::S, Key::DownArrow), -1.0f, 1.0f);
    case MouseX:
        return axis->value + s.mouseDelta.x / MouseAxisPixels;
    case MouseY:
        return axis->value + s.mouseDelta.y / MouseAxisPixels;
    default:
        return axis->value;
    }
}

bool Input::HasAxis(std::string_view name)
{
    return S().FindAxis(name) != nullptr;
}

Gyroscope& Input::Gyro()
{
    return S().gyro;
}

bool Input::CursorVisible()
{
    return S().cursorVisible;
}

void Input::SetCursorVisible(bool visible)
{
    S().cursorVisible = visible;
}

CursorMode Input::CursorLock()
{
    return S().cursorMode;
}

void Input::SetCursorLock(CursorMode lock)
{
    S().cursorMode = lock;
}

void Input::PressKey(Key key)
{
    if (ValidKey(key))
        Queue(EventType::KeyPress, static_cast<int>(key));
}

void Input::ReleaseKey(Key key)
{
    if (ValidKey(key))
        Queue(EventType::KeyRelease, static_cast<int>(key));
}

void Input::PressMouseButton(int button)
{
    if (ValidButton(button))
        Queue(EventType::ButtonPress, button);
}

void Input::ReleaseMouseButton(int button)
{
    if (ValidButton(button))
        Queue(EventType::ButtonRelease, button);
}

void Input::SetMousePosition(Vector2 position)
{
    S().pendingMousePosition = position;
    S().hasPendingMouse = true;
}

void Input::AddMouseScroll(Vector2 delta)
{
    S().pendingScroll += delta;
}

void Input::BeginTouch(int fingerId, Vector2 position, int tapCount)
{
    Queue(EventType::TouchBegin, fingerId, position, tapCount);
}

void Input::MoveTouch(int fingerId, Vector2 position)
{
    Queue(EventType::TouchMove, fingerId, position);
}

void Input::EndTouch(int fingerId)
{
    Queue(EventType::TouchEnd, fingerId);
}

void Input::EndTouch(int fingerId, Vector2 position)
{
    Queue(EventType::TouchEndAt, fingerId, position);
}

void Input::CancelTouch(int fingerId)
{
    Queue(EventType::TouchCancel, fingerId);
}

// A new axis exists at once and reads 0 until the next BeginFrame brings in its value.
void Input::SetAxis(std::string_view name, float value)
{
    auto& s = S();
    Axis* axis = s.FindAxis(name);
    if (!axis)
        axis = &s.axes.emplace_back(Axis{std::string(name)});
    axis->pending = value;
    axis->hasPending = true;
}

void Input::SetGyroReading(const GyroReading& reading)
{
    S().pendingGyro = reading;
    S().hasPendingGyro = true;
}

// The one-frame flags and finished touches must go before events are applied, because MustWait
// takes them as changes of the current frame.
void Input::BeginFrame()
{
    auto& s = S();
    for (auto& k : s.keys)
        k &= Held;
    for (auto& b : s.buttons)
        b &= Held;
    RemoveFinishedTouches(s);

    // Measured against the old position, so it has to come before the update below. Without a new
    // position the delta is zero.
    s.mouseDelta = s.hasPendingMouse ? s.pendingMousePosition - s.mousePosition : Vector2::Zero();
    if (s.hasPendingMouse)
        s.mousePosition = s.pendingMousePosition;
    s.hasPendingMouse = false;
    s.scroll = s.pendingScroll;
    s.pendingScroll = Vector2::Zero();
    for (auto& a : s.axes)
        if (a.hasPending)
        {
            a.value = a.pending;
            a.hasPending = false;
        }
    // With nothing fed, the last reading stays.
    if (s.hasPendingGyro)
        s.gyro.SetReading(s.pendingGyro);
    s.hasPendingGyro = false;

    // Events held back last frame are older than those fed since, so they go first.
    s.work.clear();
    s.work.insert(s.work.end(), s.carry.begin(), s.carry.end());
    s.work.insert(s.work.end(), s.queue.begin(), s.queue.end());
    // Emptied before the loop, since MustWait must see just the events deferred in this pass. If
    // Space was pressed and released since the last frame, the press applies now and the release
    // goes into carry.
    s.carry.clear();
    s.queue.clear();
    for (const auto& e : s.work)
    {
        if (MustWait(s, e))
            Defer(s, e);
        else
            Apply(s, e);
    }
}

void Input::Reset()
{
    S().Clear();
}
} // namespace engine
