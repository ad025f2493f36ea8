#pragma once

/// The game's own debug trace: it accepts any values and discards them; nothing reaches any output.
class FwDebug
{
public:
    template <class... T>
    static void Log(const T&...)
    {
    }
};
