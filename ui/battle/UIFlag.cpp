/*
 * Passes a fill value unclamped to the flag image at an index; a null entry in the list is skipped
 * silently, whereas an index outside it logs a warning.
 */
#include "ui/battle/UIFlag.h"

#include "engine/core/Log.h"

#include <string>

void UIFlag::DeclareFields(engine::FieldList<UIFlag>& f)
{
    f.Add<&UIFlag::flagIcon>("flagIcon");
    f.Add<&UIFlag::flagContent>("flagContent");
}

void UIFlag::UpdateFlag(int index, float value)
{
    if (!_flagImgs)
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= _flagImgs->size())
    {
        engine::Log::Warning("UIFlag.UpdateFlag: no flag image " + std::to_string(index));
        return;
    }
    if (engine::Image* image = (*_flagImgs)[static_cast<std::size_t>(index)].Get())
        image->SetFillAmount(value);
}
