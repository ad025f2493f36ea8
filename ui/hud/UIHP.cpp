/*
 * Feeds numbers into the status bars. Each bar setter works out a fill of current over maximum,
 * formats the number with F0, P0 or std::to_string, and passes both to the shared Show helper,
 * which skips an image or text that is not there. No value is kept here, so a readout stays as it
 * is until its setter runs again.
 */
#include "ui/hud/UIHP.h"

#include <cmath>
#include <cstdio>

void UIHP::DeclareFields(engine::FieldList<UIHP>& f)
{
    f.Add<&UIHP::imgHP>("imgHP");
    f.Add<&UIHP::imgVigor>("imgVigor");
    f.Add<&UIHP::imgFood>("imgFood");
    f.Add<&UIHP::imgWater>("imgWater");
    f.Add<&UIHP::imgNoise>("imgNoise");
    f.Add<&UIHP::textHP>("textHP");
    f.Add<&UIHP::textVigor>("textVigor");
    f.Add<&UIHP::textFood>("textFood");
    f.Add<&UIHP::textWater>("textWater");
    f.Add<&UIHP::textNoise>("textNoise");
    f.Add<&UIHP::textDayTime>("textDayTime");
}

namespace
{
void Show(const engine::Ref<engine::Image>& image, const engine::Ref<engine::Text>& text, float fill,
          const std::string& shown)
{
    if (engine::Image* i = image.Get())
        i->SetFillAmount(fill);
    if (engine::Text* t = text.Get())
        t->SetText(shown);
}

std::string Whole(double value)
{
    // Rounded half away from zero, as fixed-point formatting rounds.
    const double r = std::round(value);
    char buffer[32];
    // A value such as -0.4 rounds to negative zero, which would print as "-0"; the test swaps in
    // plain zero.
    std::snprintf(buffer, sizeof buffer, "%.0f", r == 0 ? 0.0 : r);
    return buffer;
}
} // namespace

std::string UIHP::F0(float value)
{
    return Whole(value);
}

std::string UIHP::P0(float value)
{
    return Whole(static_cast<double>(value) * 100) + "%";
}

void UIHP::SetHP(int cur, int max)
{
    // The casts come before the division: 30 of 100 fills 0.3, where integer division would give
    // 0.
    Show(imgHP, textHP, static_cast<float>(cur) / static_cast<float>(max), std::to_string(cur));
}

void UIHP::SetVigor(float cur, float max)
{
    Show(imgVigor, textVigor, cur / max, F0(cur));
}

void UIHP::SetFood(float cur, float max)
{
    Show(imgFood, textFood, cur / max, F0(cur));
}

void UIHP::SetWater(float cur, float max)
{
    Show(imgWater, textWater, cur / max, F0(cur));
}

void UIHP::SetMoise(float cur, float max)
{
    // The text comes from `cur` alone, not from the ratio: `cur` 0.5 with `max` 2 fills a quarter
    // of the bar and reads "50%".
    Show(imgNoise, textNoise, cur / max, P0(cur));
}

void UIHP::SetDayTime(const std::string& str)
{
    if (engine::Text* t = textDayTime.Get())
        t->SetText(str);
}
