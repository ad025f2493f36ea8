#include "gameplay/actors/PlayerInteractionComponent.h"

#include "engine/input/Input.h"
#include "framework/util/VectorExtend.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Armor.h"
#include "gameplay/combat/InteractionItem.h"
#include "ui/hud/UIFalling.h"
#include "ui/hud/UIOperation.h"

void PlayerInteractionComponent::ComponentOnAwake()
{
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerInteractionComponent::Offer(bool shown, Player* player)
{
    UIOperation* operation = UIOperation::Instance();
    if (!operation)
        return;
    if (!shown || !player)
    {
        operation->SetDetection(false, nullptr);
        return;
    }
    engine::Ref<Player> owner = player;
    operation->SetDetection(true,
                            [owner]
                            {
                                if (Player* p = owner.Get(); p && p->interactionComponent)
                                    p->interactionComponent->Use();
                            });
}

void PlayerInteractionComponent::ComponentOnUpdate()
{
    if (!_player)
        return;
    // An object destroyed while in use (a pick-up removes itself when taken) is dropped.
    if (_using && !_interactionItem2)
        Drop();
    else if (_using)
        Watch();
    else
        Search();
}

void PlayerInteractionComponent::Search()
{
    Offer(false, _player);
    engine::Transform* eye = _player->virtualCamera ? _player->virtualCamera->GetTransform() : nullptr;
    engine::Transform* body = _player->transBody.Get();
    if (!eye || !body)
        return;
    engine::RayHit hit;
    if (!engine::Physics::Raycast(eye->Position(), eye->Forward(), hit, RayLength, _player->AimMask()) ||
        !hit.collider || hit.collider->GetSceneObject()->Layer() != Layer)
        return;
    if (!VectorExtend::DistanceV3(hit.point, body->Position(), Reach))
        return;
    // A collider on the interactables' layer whose own object is no interactable offers nothing.
    InteractionItem* item = hit.collider->GetSceneObject()->GetComponent<InteractionItem>();
    _interactionItem = item;
    if (!item || !item->CanUse())
        return;
    _hit = hit;
    if (engine::Input::KeyPressed(engine::Key::E))
    {
        // The object is in use (or opening) now: no second offer in the same frame.
        Use();
        return;
    }
    Offer(true, _player);
}

void PlayerInteractionComponent::Watch()
{
    if (engine::Input::KeyPressed(engine::Key::E))
    {
        Out();
        return;
    }
    // Aboard a vehicle the player travels with it; the reach from the boarding point no longer applies.
    if (dynamic_cast<Armor*>(_player->interactionItem.Get()))
        return;
    engine::Transform* body = _player->transBody.Get();
    if (body && !VectorExtend::DistanceV3(_hit.point, body->Position(), Reach))
        Out();
}

void PlayerInteractionComponent::Use()
{
    InteractionItem* item = _interactionItem.Get();
    if (!item || _using || !_player)
        return;
    _interactionItem2 = item;
    _using = true;
    if (item->isOpen)
    {
        _player->interactionItem = item;
        item->PlayerUse(_player);
        Offer(false, _player);
        return;
    }
    UIFalling* bar = UIFalling::Instance();
    engine::Ref<InteractionItem> opening = item;
    auto complete = [this, opening]
    {
        _ticket = 0;
        InteractionItem* target = opening.Get();
        // Someone else may have taken the object during the bar (a soldier the last seat): refuse cleanly.
        if (!target || !_player || !target->CanUse())
        {
            _interactionItem2 = nullptr;
            _using = false;
            return;
        }
        _player->interactionItem = target;
        target->isOpen = true;
        target->PlayerUse(_player);
        Offer(false, _player);
    };
    if (!bar)
    {
        complete();
        return;
    }
    // A reload that takes the bar over cancels the opening.
    _ticket = bar->Show(item->openTime, complete,
                        [this]
                        {
                            _ticket = 0;
                            _interactionItem2 = nullptr;
                            _using = false;
                        });
    Offer(false, _player);
}

void PlayerInteractionComponent::Out()
{
    if (_player)
        if (InteractionItem* used = _player->interactionItem.Get())
        {
            used->PlayerOut(_player);
            _player->interactionItem = nullptr;
        }
    Drop();
}

void PlayerInteractionComponent::Drop()
{
    if (_player)
        _player->interactionItem = nullptr;
    _interactionItem = nullptr;
    _interactionItem2 = nullptr;
    _using = false;
    if (UIFalling* bar = UIFalling::Instance(); bar && _ticket != 0)
        bar->Close(_ticket);
    _ticket = 0;
    Offer(false, _player);
}
