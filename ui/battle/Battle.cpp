/*
 * Keeps the running state of one battle and shows it on the battle screens. EntityOnStart hands
 * the friendly side to the deployment screen and sets up the mode display and the hint. From then
 * on EntityOnUpdate advances two values, the elapsed time and the hold on the flag, but only while
 * there is an active player. Each update then pushes the clock, the figures of the chosen
 * gameType, the flag and the lists of living members to whichever screens exist.
 */
#include "ui/battle/Battle.h"

#include "engine/core/Time.h"
#include "gameplay/actors/Human.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Armor.h"
#include "ui/battle/UIDeploy.h"
#include "ui/battle/UIFlag.h"
#include "ui/battle/UIGameHint.h"
#include "ui/battle/UIGameMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void Battle::DeclareFields(engine::FieldList<Battle>& f)
{
    f.Add<&Battle::deploy>("deploy");
    f.Add<&Battle::friendlyTeam>("friendlyTeam");
    f.Add<&Battle::enemyTeam>("enemyTeam");
    f.Add<&Battle::friendlyArmor>("friendlyArmor");
    f.Add<&Battle::enemyArmor>("enemyArmor");
    f.Add<&Battle::flag>("flag");
    f.Add<&Battle::gameType>("gameType");
    f.Add<&Battle::roundTime>("roundTime");
    f.Add<&Battle::holdTime>("holdTime");
    f.Add<&Battle::_elapsed>("_elapsed");
    f.Add<&Battle::_hold>("_hold");
}

namespace
{
// Resolves each reference afresh and leaves out empty ones and members with no hp left. The raw
// pointers are meant for use at once, not for keeping between frames.
std::vector<Human*> Living(const std::vector<engine::Ref<Human>>& team)
{
    std::vector<Human*> out;
    for (const auto& member : team)
        if (Human* h = member.Get(); h && h->hp > 0)
            out.push_back(h);
    return out;
}
} // namespace

void Battle::EntityOnStart()
{
    if (UIDeploy* screen = deploy.Get())
    {
        std::vector<Character*> soldiers;
        for (const auto& member : friendlyTeam)
            if (member)
                soldiers.push_back(member.Get());
        std::vector<Armor*> vehicles;
        for (const auto& vehicle : friendlyArmor)
            if (vehicle)
                vehicles.push_back(vehicle.Get());
        screen->SetFriendly(soldiers, vehicles);
        screen->EntityEnable();
    }
    if (UIGameMode* mode = UIGameMode::Instance())
    {
        mode->EntityEnable();
        mode->SetGameType(gameType);
        mode->SetTime(ClockText(roundTime));
    }
    if (UIGameHint* hint = UIGameHint::Instance())
        hint->SetFlag(flag.Get(), 0);
}

// Rounds up, so 00:00 appears only when no time is left: 125.3 s becomes 126 and reads 02:06, and
// 0.2 s reads 00:01. Negative time, which comes once _elapsed passes roundTime, is held at zero.
std::string Battle::ClockText(float secondsLeft)
{
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

// Gives the living share of a side, 0 to 1. Empty references still count in the total, so a member
// that is gone lowers the share just as a dead one does: 3 of 4 soldiers and 1 of 2 vehicles give
// 4 / 6, about 0.67. A side with no entries gives 0 and avoids dividing by zero.
float Battle::Alive(const std::vector<engine::Ref<Human>>& team, const std::vector<engine::Ref<Armor>>& armour)
{
    const std::size_t all = team.size() + armour.size();
    std::size_t living = Living(team).size();
    for (const auto& vehicle : armour)
        living += vehicle && vehicle->hp > 0;
    return all == 0 ? 0 : static_cast<float>(living) / static_cast<float>(all);
}

void Battle::EntityOnUpdate()
{
    Player* player = Player::instance.Get();
    // The battle starts with the deployment: before it, nothing runs down.
    if (!player || !player->active)
        return;
    _elapsed += engine::Time::DeltaTime();
    const engine::Transform* target = flag.Get();
    // Distances are compared squared, which needs no square root. Inside the radius _hold grows by
    // the frame's share of holdTime, so with 20 s a frame of 0.02 s adds 0.001; outside it stays
    // where it is. The floor of 0.001 keeps a zero holdTime from dividing by zero.
    if (target && (player->GetTransform()->Position() - target->Position()).LengthSquared() < HoldRadius * HoldRadius)
        _hold = std::min(1.0f, _hold + engine::Time::DeltaTime() / std::max(holdTime, 0.001f));
    if (UIGameMode* mode = UIGameMode::Instance())
    {
        mode->SetTime(ClockText(roundTime - _elapsed));
        switch (gameType)
        {
        case 0:
            mode->Conquer(0, _hold);
            // The cast cuts the fraction off, so 0.999 still shows 99% and 100% appears only at a
            // full hold.
            mode->Conquer(0, std::to_string(static_cast<int>(_hold * 100)) + "%");
            break;
        case 1:
            mode->Capture(0, _hold);
            mode->Capture(3, std::to_string(Living(friendlyTeam).size()));
            mode->Capture(4, std::to_string(Living(enemyTeam).size()));
            break;
        case 2:
            mode->Annihilate(0, Alive(friendlyTeam, friendlyArmor));
            mode->Annihilate(1, Alive(enemyTeam, enemyArmor));
            break;
        default:
            break;
        }
    }
    // The flag display follows _hold in every gameType, including those whose mode display does
    // not show it.
    if (UIFlag* flags = UIFlag::Instance())
        flags->UpdateFlag(0, _hold);
    UIGameHint* hint = UIGameHint::Instance();
    // Everything below serves the hint alone, so a missing or inactive hint ends the update here.
    if (!hint || !hint->active)
        return;
    if (target)
        hint->UpdateFlag();
    if (hint->_friendlyPool)
        hint->UpdateContent(Living(friendlyTeam), hint->_friendlyRectList, *hint->_friendlyPool,
                            hint->friendlyContent.Get());
    if (hint->_enemyPool)
        hint->UpdateContent(Living(enemyTeam), hint->_enemyRectList, *hint->_enemyPool, hint->enenyContent.Get());
}
