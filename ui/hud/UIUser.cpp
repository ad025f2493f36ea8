/*
 * Turns button clicks and key B into toggles of three other screens, each looked up through its
 * singleton when the request comes. The key and the backpack button end in the same method.
 */
#include "ui/hud/UIUser.h"

#include "engine/input/Input.h"
#include "ui/hud/UIMinMap.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/settings/UISet.h"

void UIUser::DeclareFields(engine::FieldList<UIUser>& f)
{
    f.Add<&UIUser::mapBtn>("mapBtn");
    f.Add<&UIUser::setBtn>("setBtn");
    f.Add<&UIUser::backpackBtn>("backpackBtn");
}

namespace
{
void Toggle(UIBase* screen)
{
    if (!screen)
        return;
    // The screen's own flag decides, so one closed from elsewhere still opens on the next press.
    if (screen->active)
        screen->EntityDisable();
    else
        screen->EntityEnable();
}
} // namespace

void UIUser::EntityOnAwake()
{
    if (engine::Button* b = mapBtn.Get())
        b->onClick.Add([this] { Map(); });
    if (engine::Button* b = setBtn.Get())
        b->onClick.Add([this] { Set(); });
    if (engine::Button* b = backpackBtn.Get())
        b->onClick.Add([this] { Backpack(); });
}

void UIUser::EntityOnUpdate()
{
    if (engine::Input::KeyPressed(engine::Key::B))
        Backpack();
}

void UIUser::Backpack()
{
    Toggle(UIBackpack::Instance());
}

void UIUser::Map()
{
    Toggle(UIMinMap::Instance());
}

void UIUser::Set()
{
    Toggle(UISet::Instance());
}
