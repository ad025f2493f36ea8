#pragma once

namespace engine
{
/// The output surface: its size in pixels and its density. Screen coordinates have their origin at the bottom-left
/// corner, x to the right and y up, in pixels. Headless there is no window: the host or a test sets the size.
class Screen
{
public:
    /// Width in pixels (>= 1); 1920 until set.
    static int Width();
    /// Height in pixels (>= 1); 1080 until set.
    static int Height();
    /// Dots per inch (> 0); 160 until set.
    static float Dpi();

    /// Sets the size in pixels; values below 1 become 1.
    static void SetSize(int width, int height);
    /// Sets the density; a value that is not positive is ignored.
    static void SetDpi(float dpi);

    /// Back to 1920 x 1080 at 160 dpi (engine boot and shutdown).
    static void Reset();
};
} // namespace engine
