#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine
{
/// Keyboard keys.
// clang-format off
enum class Key : std::uint8_t
{
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Enter, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, LeftControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

/// The key's name: "A", "7", "Space", "UpArrow", "F1".
std::string_view KeyName(Key key);
/// The key named `name` (as KeyName gives it; "Digit7" and "Up" / "Down" / "Left" / "Right" are also
/// accepted); none for an unknown name. Letters are case-insensitive.
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase
{
    Began,      ///< the finger touched down this frame
    Moved,      ///< the finger moved this frame
    Stationary, ///< down, and not moved this frame
    Ended,      ///< lifted this frame; the touch is gone next frame
    Canceled,   ///< taken away by the system this frame; gone next frame
};

/// One finger on the screen in this frame. A default touch is all zero (finger 0 at (0, 0), phase Began).
struct Touch
{
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Screen position in pixels, origin at the bottom left.
    Vector2 position;
    /// Movement since the last frame, pixels.
    Vector2 delta;
    /// Taps in quick succession at this place (1 for a single tap).
    int tapCount = 0;
};

enum class CursorMode
{
    None,
    Locked,
    Confined,
};

/// What the device's motion sensors report (set by the host or a test).
struct GyroReading
{
    /// Orientation of the device in space.
    Quaternion attitude;
    /// Radians per second about the device's axes, with the sensor's bias removed by the platform's filter.
    Vector3 rotationRate;
    /// Radians per second, raw (bias removed by calibration only).
    Vector3 rotationRateRaw;
    /// Gravity in the device's frame, in g.
    Vector3 gravity{0, -1, 0};
    /// Acceleration the user gives the device, in g.
    Vector3 userAcceleration;
};

/// The gyroscope: an enable switch and this frame's readings. While disabled every reading is zero (the attitude
/// the identity), as a sensor that is switched off reports nothing.
class Gyroscope
{
public:
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    Quaternion Attitude() const { return m_enabled ? m_reading.attitude : Quaternion::Identity(); }
    Vector3 RotationRate() const { return m_enabled ? m_reading.rotationRate : Vector3::Zero(); }
    Vector3 RotationRateRaw() const { return m_enabled ? m_reading.rotationRateRaw : Vector3::Zero(); }
    Vector3 Gravity() const { return m_enabled ? m_reading.gravity : Vector3::Zero(); }
    Vector3 UserAcceleration() const { return m_enabled ? m_reading.userAcceleration : Vector3::Zero(); }

    /// Input internals: the frame's readings.
    void SetReading(const GyroReading& reading) { m_reading = reading; }

private:
    bool m_enabled = false;
    GyroReading m_reading;
};

/// The input state of one frame. The host (or a test) feeds changes through PressKey, BeginTouch, SetMousePosition
/// and the like at any time; BeginFrame, run by the engine as the first step of each frame, turns the changes
/// queued since the last frame into the new frame's state, which the accessors then report all frame.
///
/// Every change is seen for at least one frame: a key pressed and released between two frames is down (and held)
/// in the first frame and up in the next; a touch that begins and ends between two frames is Began in the first
/// frame and Ended in the next. Events after a key's or finger's change in a frame wait for the next frame, in
/// their order. When more than four changes of one key, button or finger wait, its backlog is applied within the
/// frame instead (a key may then be down and up in one frame), so a feeder faster than the frames never builds up
/// lag. Deterministic; no allocation per frame in steady state.
class Input
{
public:
    /// The most touches held at once; a further finger is ignored with a warning.
    static constexpr int MaxTouches = 10;
    /// Mouse buttons 0 (left), 1 (right), 2 (middle).
    static constexpr int MouseButtonCount = 3;
    /// Pixels of mouse movement per unit of the "Mouse X" and "Mouse Y" axes.
    static constexpr float MouseAxisPixels = 10.0f;

    // Keys ----------------------------------------------------------------------------------------------------
    /// Held this frame.
    static bool KeyHeld(Key key);
    /// Went down this frame.
    static bool KeyPressed(Key key);
    /// Went up this frame.
    static bool KeyReleased(Key key);
    /// Some key or mouse button is held.
    static bool AnyHeld();
    /// Some key or mouse button went down this frame.
    static bool AnyPressed();

    // Touches -------------------------------------------------------------------------------------------------
    static int TouchCount();
    /// The touch at `index` (0..TouchCount()-1), in the order the fingers touched down; IndexOutOfRangeError
    /// otherwise.
    static const Touch& TouchAt(int index);
    static std::span<const Touch> Touches();
    static bool HasTouchScreen();
    static void SetTouchSupported(bool supported);
    /// When false, only one finger is tracked; further fingers are ignored while it is down.
    static bool MultiTouch();
    static void SetMultiTouchEnabled(bool enabled);

    // Mouse ---------------------------------------------------------------------------------------------------
    /// Button 0..2 held; false for other numbers.
    static bool ButtonHeld(int button);
    static bool ButtonPressed(int button);
    static bool ButtonReleased(int button);
    /// Pointer position in screen pixels, origin at the bottom left.
    static Vector2 MousePosition();
    /// Pointer movement since the last frame, pixels.
    static Vector2 MouseDelta();
    /// Scroll of this frame (y: wheel notches, positive away from the user).
    static Vector2 ScrollDelta();

    // Axes ----------------------------------------------------------------------------------------------------
    /// The value of a named axis. "Horizontal" and "Vertical" add the arrow keys and A/D, W/S (clamped to
    /// [-1, 1]); "Mouse X" and "Mouse Y" add the mouse movement (MouseAxisPixels per unit). KeyNotFoundError for
    /// a name that is neither a default axis nor one set by SetAxis.
    static float AxisValue(std::string_view name);
    static bool HasAxis(std::string_view name);

    // Gyroscope and cursor ------------------------------------------------------------------------------------
    static Gyroscope& Gyro();
    static bool CursorVisible();
    static void SetCursorVisible(bool visible);
    static CursorMode CursorLock();
    static void SetCursorLock(CursorMode lock);

    // Feeding (host and tests): queued, applied by the next BeginFrame ----------------------------------------
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetMousePosition(Vector2 position);
    /// Adds to the next frame's scroll.
    static void AddMouseScroll(Vector2 delta);
    /// A finger touches down at `position`. A finger id already down is first lifted where it is.
    static void BeginTouch(int fingerId, Vector2 position, int tapCount = 1);
    /// Moves a finger that is down (an unknown finger is ignored).
    static void MoveTouch(int fingerId, Vector2 position);
    /// Lifts a finger where it is.
    static void EndTouch(int fingerId);
    /// Moves a finger to `position` and lifts it there.
    static void EndTouch(int fingerId, Vector2 position);
    static void CancelTouch(int fingerId);
    /// Sets an axis's own value (defining the axis if new); it stays until set again.
    static void SetAxis(std::string_view name, float value);
    static void SetGyroReading(const GyroReading& reading);

    /// Makes the queued changes the new frame's state (the engine's first frame step).
    static void BeginFrame();
    /// Back to the start: nothing held, no touches, default axes at 0, gyroscope off, cursor visible and free.
    static void Reset();
};
} // namespace engine
