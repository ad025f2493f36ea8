/*
 * Stores the surface size and density in file-level variables that stay positive, since the
 * setters clamp or ignore values that are not.
 */
#include "engine/render/Screen.h"

namespace engine
{
namespace
{
constexpr int DefaultWidth = 1920;
constexpr int DefaultHeight = 1080;
constexpr float DefaultDpi = 160.0f;

int g_width = DefaultWidth;
int g_height = DefaultHeight;
float g_dpi = DefaultDpi;
} // namespace

int Screen::Width()
{
    return g_width;
}

int Screen::Height()
{
    return g_height;
}

float Screen::Dpi()
{
    return g_dpi;
}

void Screen::SetSize(int width, int height)
{
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
}

void Screen::SetDpi(float dpi)
{
    // NaN fails this comparison too, so the old density stays.
    if (dpi > 0.0f)
        g_dpi = dpi;
}

void Screen::Reset()
{
    g_width = DefaultWidth;
    g_height = DefaultHeight;
    g_dpi = DefaultDpi;
}
} // namespace engine
