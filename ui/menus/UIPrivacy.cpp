/*
 * Binds the notice's two buttons as it initializes: one deactivates its scene object, the other
 * quits the application.
 */
#include "ui/menus/UIPrivacy.h"

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

const engine::EnumInfo& DescribeEnum(Area)
{
    // These numbers repeat the values of Area, so a change to the enum has to be made here as
    // well.
    static const engine::EnumInfo info{{{"CN", 0}, {"Other", 1}}};
    return info;
}

void UIPrivacy::DeclareFields(engine::FieldList<UIPrivacy>& f)
{
    f.Add<&UIPrivacy::quit>("quit");
    f.Add<&UIPrivacy::confirm>("confirm");
    f.Add<&UIPrivacy::area>("area");
}

void UIPrivacy::EntityOnInitialize()
{
    UIBase::EntityOnInitialize();
    if (engine::Button* b = confirm.Get())
        b->onClick.Add([this] { Confirm(); });
    if (engine::Button* b = quit.Get())
        b->onClick.Add([this] { Quit(); });
}

void UIPrivacy::Confirm()
{
    GetSceneObject()->SetActive(false);
}

void UIPrivacy::Quit()
{
    engine::App::Quit();
}
