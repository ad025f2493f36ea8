#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/world/SingletonUI.h"

#include <string>

class Gun;

/// A gun's statistics page: its figures as text and a preview copy of the gun.
class UIItemConfigPage : public SingletonUI<UIItemConfigPage>
{
    ENGINE_COMPONENT(UIItemConfigPage, UIBase)
public:
    /// Layer of the preview copy, seen by the screen's camera only.
    static constexpr int PreviewLayer = 5;

    engine::Ref<engine::SceneObject> _curItemObj;
    engine::Ref<engine::Transform> transItem;
    engine::Ref<engine::Text> textGunInfo;

    static void DeclareFields(engine::FieldList<UIItemConfigPage>& f);

    /// Eight lines: name, rounds per minute, magazine, reload time, muzzle speed, its loss, recoil and its
    /// recovery. A gun without its item record shows no figures (with a warning) and no preview.
    void SetGun(const Gun* gun);
    static std::string GunInfo(const Gun& gun);
    void InstanceItem(const engine::SceneObject* object);
};
