/*
 * Counts down while the player stands at an evacuation point. Each frame adds to a timer, and once
 * a second a check compares the player's position with the child transforms. A check with a point
 * in reach and no zombie near lowers the counter; one without a player, without a point or with a
 * zombie near puts it back to 5.
 */
#include "gameplay/world/Evacuate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/world/Map.h"
#include "ui/popups/UIHint.h"

namespace
{
void Toast(const std::string& text)
{
    if (UIHint* hint = UIHint::Instance())
        hint->Show2(text);
}
} // namespace

bool Evacuate::ZombieNear(const engine::Vector3& at)
{
    // Records whose zombie is not in play are skipped. Indices 0 to 2 are the ones GetZombieInfos
    // answers with a list, so its result is dereferenced unchecked.
    Map* map = Map::Instance();
    if (!map)
        return false;
    for (int list = 0; list < 3; ++list)
        for (const Map::ZombieInfo& info : *map->GetZombieInfos(list))
            if (const Zombie* zombie = info.zombie.Get())
                if ((zombie->GetTransform()->Position() - at).LengthSquared() < 10 * 10)
                    return true;
    return false;
}

void Evacuate::Detection()
{
    // The dead are not evacuated: the countdown stops with the death, under the game-over screen it opens.
    Player* player = Player::instance.Get();
    if (player && player->hp <= 0)
        return;
    _time += engine::Time::DeltaTime();
    if (_time < 1)
        return;
    _time = 0;
    _restart = true;
    engine::Transform* points = GetTransform();
    for (std::size_t i = 0; player && i < points->ChildCount(); ++i)
    {
        const engine::Vector3 at = player->GetTransform()->Position();
        if ((points->Child(i)->Position() - at).LengthSquared() >= 3 * 3)
            continue;
        _restart = false;
        Toast(std::to_string(_detectionTime));
        if (ZombieNear(at))
        {
            Toast(LanguageManager::Instance()->GetSingleton("evacuateHit"));
            _restart = true;
            break;
        }
        --_detectionTime;
        // The counts 5, 4, 3, 2, 1 and 0 are shown on six checks; the sixth lowers the counter to
        // -1 and falls through to the end screen.
        if (_detectionTime >= 0)
            return;
        GetSceneObject()->SetActive(false);
        UIManager::Instance()->Get("GameOver")->EntityEnable();
        return;
    }
    if (_restart)
        _detectionTime = 5;
}
