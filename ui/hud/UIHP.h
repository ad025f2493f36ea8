#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/world/SingletonUI.h"

#include <string>

/// The status readouts: hit points, vigour, food, water and noise as bars with numbers, and the day-clock text.
/// Every setter replaces what is shown.
class UIHP : public SingletonUI<UIHP>
{
    ENGINE_COMPONENT(UIHP, UIBase)
public:
    engine::Ref<engine::Image> imgHP, imgVigor, imgFood, imgWater, imgNoise;
    engine::Ref<engine::Text> textHP, textVigor, textFood, textWater, textNoise, textDayTime;

    static void DeclareFields(engine::FieldList<UIHP>& f);

    void SetHP(int cur, int max);
    void SetVigor(float cur, float max);
    void SetFood(float cur, float max);
    void SetWater(float cur, float max);
    /// The noise bar; the text is a whole percentage.
    void SetMoise(float cur, float max);
    void SetDayTime(const std::string& str);

    /// "F0": the value rounded to a whole number.
    static std::string F0(float value);
    /// "P0": the value times 100, rounded, with the percent sign.
    static std::string P0(float value);
};
