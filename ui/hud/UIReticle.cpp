/*
 * Two independent effects: one resizes the plain reticle, the other swaps the shown child and
 * starts a lens tween.
 */
#include "ui/hud/UIReticle.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "gameplay/actors/Player.h"

void UIReticle::DeclareFields(engine::FieldList<UIReticle>& f)
{
    f.Add<&UIReticle::def>("def");
    f.Add<&UIReticle::holography>("holography");
    f.Add<&UIReticle::optical>("optical");
}

void UIReticle::SetSize(float num)
{
    // A spread of 0.5 gives a width of 0.5 × 100 + 50 = 100; zero leaves a 50 × 50 square.
    if (engine::SceneObject* reticle = def.Get())
        if (auto* rect = reticle->GetComponent<engine::UIRect>())
            rect->SetSize({num * 100 + 50, 50});
}

void UIReticle::SetState(int index, float v)
{
    engine::Transform* t = GetTransform();
    // An index that matches no child, such as -1, hides them all.
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
        t->Child(i)->GetSceneObject()->SetActive(static_cast<int>(i) == index);
    Player* player = Player::instance.Get();
    engine::VirtualCamera* camera = player ? player->virtualCamera.Get() : nullptr;
    if (!camera)
        return;
    // The tween's callbacks run after this call returns, so they hold a Ref and test it on each
    // use.
    engine::Ref<engine::VirtualCamera> lens = camera;
    engine::Tweens::Property([lens] { return lens ? lens->FieldOfView() : 0.0f; },
                             [lens](float fov)
                             {
                                 if (lens)
                                     lens->SetFieldOfView(fov);
                             },
                             v, 0.5f)
        .Bind(camera);
}
