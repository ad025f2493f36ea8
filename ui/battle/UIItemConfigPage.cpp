/*
 * Fills the gun page in two steps: SetGun writes the figures built by GunInfo, then has
 * InstanceItem swap the preview copy. The copy is kept in `_curItemObj` so that the next swap can
 * destroy it.
 */
#include "ui/battle/UIItemConfigPage.h"

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gameplay/actors/Human.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/BackpackItem.h"

#include <functional>

void UIItemConfigPage::DeclareFields(engine::FieldList<UIItemConfigPage>& f)
{
    f.Add<&UIItemConfigPage::transItem>("transItem");
    f.Add<&UIItemConfigPage::textGunInfo>("textGunInfo");
}

// Reads `gunItem` unchecked, so the caller must make sure it is set, as SetGun does.
std::string UIItemConfigPage::GunInfo(const Gun& gun)
{
    // The order here is the order on screen. `fireInterval` is the time between shots, so 0.1
    // seconds reads as 600 rounds per minute.
    const std::string lines[] = {gun.weaponName,
                                 engine::FloatText(60 / gun.fireInterval),
                                 std::to_string(gun.gunItem->cartridgeBullet),
                                 engine::FloatText(gun.fillTime),
                                 engine::FloatText(gun.initVel),
                                 engine::FloatText(gun.attenuationVel),
                                 engine::FloatText(gun.recoil),
                                 engine::FloatText(gun.recoilAdjusting)};
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

void UIItemConfigPage::SetGun(const Gun* gun)
{
    if (!gun || !gun->gunItem)
    {
        // The gun is tested again because a null gun also lands in this branch and has no name to
        // read.
        engine::Log::Warning("UIItemConfigPage.SetGun: \"" + (gun ? gun->weaponName : std::string()) +
                             "\" carries no item record");
        return;
    }
    if (engine::Text* text = textGunInfo.Get())
        text->SetText(GunInfo(*gun));
    InstanceItem(gun->GetSceneObject());
}

void UIItemConfigPage::InstanceItem(const engine::SceneObject* object)
{
    if (engine::SceneObject* previous = _curItemObj.Get())
        engine::Destroy(previous);
    // The old preview is gone before the checks below, so a null object clears the preview.
    _curItemObj = nullptr;
    if (!object || !transItem)
        return;
    // A plain copy: the preview is a picture of the gun, so its entity is never woken to fire or reload.
    engine::SceneObject* copy = engine::Instantiate(object, transItem->GetSceneObject());
    // The pose is reset so that the copy sits exactly at `transItem` and doesn't keep the offset
    // the gun had under its own parent.
    engine::Transform* t = copy->GetTransform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale({1, 1, 1});
    // A std::function, because the lambda calls itself by name to reach nodes at every depth.
    std::function<void(engine::Transform*)> layer = [&](engine::Transform* node)
    {
        node->GetSceneObject()->SetLayer(PreviewLayer);
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            layer(node->Child(i));
    };
    layer(t);
    _curItemObj = copy;
}
