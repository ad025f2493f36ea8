/*
 * Keeps the minimap in step with the player. On each update the picture is shifted against the
 * player's position and its parent is turned by the heading. Separately, the button set up in
 * EntityOnStart flips _size and tweens the frame to the matching side length.
 */
#include "ui/hud/UIMinMap.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "gameplay/actors/Player.h"

#include <cmath>

void UIMinMap::DeclareFields(engine::FieldList<UIMinMap>& f)
{
    f.Add<&UIMinMap::sizeButton>("sizeButton");
    f.Add<&UIMinMap::map>("map");
    f.Add<&UIMinMap::minMap>("minMap");
    f.Add<&UIMinMap::playerIcon>("playerIcon");
    f.Add<&UIMinMap::friendlyRect>("friendlyRect");
    f.Add<&UIMinMap::teamIcon>("teamIcon");
    f.Add<&UIMinMap::armorIcon>("armorIcon");
}

void UIMinMap::EntityOnStart()
{
    if (engine::Button* b = sizeButton.Get())
        b->onClick.Add([this] { Size(); });
    // If there is no player yet, _player stays as it is, and UpdatePlayerPoint does nothing until
    // SetPlayer supplies one.
    if (Player* player = Player::instance.Get())
        _player = player->GetTransform();
}

void UIMinMap::UpdatePlayerPoint()
{
    engine::Transform* player = _player.Get();
    engine::UIRect* picture = minMap.Get();
    if (!player || !picture)
        return;
    // The second fmod brings negative angles into 0 to 360: -90 becomes 270, and 450 becomes 90.
    const float heading = std::fmod(std::fmod(player->EulerAngles().y, 360.0f) + 360.0f, 360.0f);
    if (engine::Transform* parent = picture->GetTransform()->Parent())
        parent->SetLocalRotation(engine::Quaternion::FromEuler(0, 0, heading));
    const engine::Vector3 at = player->Position();
    // A player at x 50, z -20 puts the picture at (-10, 4). World z maps to the picture's vertical
    // axis; height is ignored.
    picture->SetAnchorOffset({-at.x / Scale, -at.z / Scale});
}

void UIMinMap::Size()
{
    const bool wasLarge = _size;
    _size = !_size;
    engine::UIRect* frame = map.Get();
    if (!frame)
        return;
    // `wasLarge` holds the state before the flip, so a press on the small map goes to 600 and the
    // next one back to 200.
    const float side = wasLarge ? 200.0f : 600.0f;
    engine::Ref<engine::UIRect> ref = frame;
    engine::Tweens::Property([ref] { return ref ? ref->SizeOffset() : engine::Vector2{}; },
                             [ref](engine::Vector2 v)
                             {
                                 if (ref)
                                     ref->SetSizeOffset(v);
                             },
                             engine::Vector2{side, side}, 0.3f)
        .Bind(frame);
}
