/*
 * Runs the screen shown before the player enters the battle and hands over to play on deploy.
 * Enabling it starts two routines, a delayed fade-in and a repeating marker refresh; disabling
 * stops both and brings the "User" screen back. Each refresh reads the lists given to SetFriendly
 * and places one marker per entity through GetUIPos. StartGame wakes the player, passes it to the
 * in-play screens and then disables this one, so deploying uses the same clean-up as any other way
 * of closing.
 */
#include "ui/battle/UIDeploy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectUtility.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/Character.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Armor.h"
#include "ui/battle/UIGameHint.h"
#include "ui/hud/UIMinMap.h"
#include "ui/hud/UIOperation.h"

#include <string>

namespace
{
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

// Null is accepted because no team button is selected before the first SelectTeamCallback, and
// that call may itself pass none.
void Tint(engine::Button* button, engine::Color color)
{
    if (!button)
        return;
    if (auto* image = button->GetSceneObject()->GetComponent<engine::Image>())
        image->SetColor(color);
}

/// Whether a marked entity has died; a vehicle class without hit points never does.
template <class T>
bool Dead(const T* entity)
{
    // Null counts as dead, which also covers a selected entity that turns out not to be a T after
    // the caller's dynamic_cast.
    if (!entity)
        return true;
    // Decided at compile time, so a type without an hp member still compiles.
    if constexpr (requires { entity->hp; })
        return entity->hp <= 0;
    else
        return false;
}
} // namespace

void UIDeploy::DeclareFields(engine::FieldList<UIDeploy>& f)
{
    f.Add<&UIDeploy::canvasGroup>("canvasGroup");
    f.Add<&UIDeploy::cameraForces>("cameraForces");
    f.Add<&UIDeploy::cameraUI>("cameraUI");
    f.Add<&UIDeploy::flagPrefab>("flagPrefab");
    f.Add<&UIDeploy::flagContent>("flagContent");
    f.Add<&UIDeploy::textConfig>("textConfig");
    f.Add<&UIDeploy::textStartGame>("textStartGame");
    f.Add<&UIDeploy::btnConfig>("btnConfig");
    f.Add<&UIDeploy::btnStartGame>("btnStartGame");
    f.Add<&UIDeploy::friendlyRect>("friendlyRect");
    f.Add<&UIDeploy::teamIcon>("teamIcon");
    f.Add<&UIDeploy::armorIcon>("armorIcon");
    f.Add<&UIDeploy::teamOptions>("teamOptions");
    f.Add<&UIDeploy::player>("player");
}

void UIDeploy::EntityOnAwake()
{
    _friendlyTeamInfos.clear();
    _friendlyArmorInfos.clear();
    _flagList.clear();
    // GetUIPos converts into this rectangle and returns a zero position while it is unset.
    _rect = GetSceneObject()->GetComponent<engine::UIRect>();
    if (engine::Button* b = btnConfig.Get())
        b->onClick.Add([this] { Config(); });
    if (engine::Button* b = btnStartGame.Get())
        b->onClick.Add([this] { TeamStartGame(); });
    InitInitPos();
}

// Adds an "A" flag in red and a "D" flag in blue. It doesn't look for existing ones, so a second
// call would add another pair.
void UIDeploy::InitInitPos()
{
    if (!flagPrefab || !flagContent)
        return;
    const std::pair<const char*, engine::Color> flags[] = {{"A", {1, 0, 0, 1}}, {"D", {0, 0, 1, 1}}};
    for (const auto& [label, color] : flags)
    {
        engine::SceneObject* flag = engine::Instantiate(flagPrefab.Get(), flagContent->GetSceneObject());
        flag->SetActive(true);
        if (flag->GetTransform()->ChildCount() > 0)
            if (auto* text = flag->GetTransform()->Child(0)->GetSceneObject()->GetComponent<engine::Text>())
                text->SetText(label);
        if (auto* image = flag->GetComponent<engine::Image>())
            image->SetColor(color);
    }
}

void UIDeploy::EntityOnStart()
{
    SelectTeam();
    // Option 0 is the one TeamStartGame accepts, so the screen can deploy without a team click.
    // With no options the button is null and the type is still 0.
    SelectTeamCallback(teamOptions.empty() ? nullptr : teamOptions.front().Get(), 0);
    UIManager::Instance()->Get("ConfigInfos")->EntityEnable();
    LanguageManager* language = LanguageManager::Instance();
    if (engine::Text* t = textConfig.Get())
        language->SetText("config", t);
    if (engine::Text* t = textStartGame.Get())
        language->SetText("deploy", t);
}

void UIDeploy::SelectTeam()
{
    for (std::size_t i = 0; i < teamOptions.size(); ++i)
        if (engine::Button* b = teamOptions[i].Get())
        {
            engine::Ref<engine::Button> self = b;
            // Copied for the handler, which runs long after the loop variable is gone.
            const int index = static_cast<int>(i);
            b->onClick.Add([this, self, index] { SelectTeamCallback(self.Get(), index); });
        }
}

void UIDeploy::EntityOnEnable()
{
    if (engine::Camera* camera = cameraForces.Get())
        camera->GetSceneObject()->SetActive(true);
    // Made transparent at once, so nothing shows during DelayShow's wait and the fade has a start
    // value of 0.
    if (engine::UIGroup* group = canvasGroup.Get())
        group->SetAlpha(0);
    _show = StartRoutine(DelayShow());
    _refresh = StartRoutine(Refresh());
    UIManager::Instance()->Get("User")->EntityDisable();
    if (UIGameHint* hint = UIGameHint::Instance())
        hint->ShowHint(false);
}

void UIDeploy::EntityOnDisable()
{
    // Stopped so that a wait still pending can't go on to activate and fade in a screen that has
    // been closed.
    StopRoutine(_show);
    StopRoutine(_refresh);
    if (engine::Camera* camera = cameraForces.Get())
        camera->GetSceneObject()->SetActive(false);
    if (UIGameHint* hint = UIGameHint::Instance())
        hint->ShowHint(true);
    UIManager* ui = UIManager::Instance();
    ui->Get("User")->EntityEnable();
    ui->Get("ConfigInfos")->EntityDisable();
}

engine::Routine UIDeploy::DelayShow()
{
    // ShowDelay is used twice: the screen stays transparent for the first second after enabling
    // and is fully visible at about two.
    co_await engine::Wait(ShowDelay);
    GetSceneObject()->SetActive(true);
    if (engine::UIGroup* group = canvasGroup.Get())
        engine::Tweens::Fade(group, 1, ShowDelay);
}

engine::Routine UIDeploy::Refresh()
{
    for (;;)
    {
        // The wait comes first, so the first refresh runs half a second after enabling, before the
        // fade-in begins. The loop has no exit of its own; EntityOnDisable stops it.
        co_await engine::Wait(RefreshInterval);
        RefreshMarkers();
    }
}

namespace
{
template <class T>
void RefreshList(UIDeploy& deploy, const std::vector<engine::Ref<T>>& entities,
                 std::vector<UIDeploy::FriendlyInfo>& infos, std::optional<UIDeploy::FriendlyInfo>& selected,
                 const engine::SceneObject* markerTemplate, engine::UIRect* parent)
{
    // Runs ahead of the template check, so a dead entity is deselected even when no markers can be
    // made.
    if (selected && Dead(dynamic_cast<const T*>(selected->entity.Get())))
        selected.reset();
    if (!parent || !markerTemplate)
        return;
    // Markers are added and not removed: with 3 markers and 5 entities, two more are made. From
    // then on infos[i] serves entities[i].
    while (infos.size() < entities.size())
    {
        engine::SceneObject* marker = engine::Instantiate(markerTemplate, parent->GetSceneObject());
        marker->SetActive(true);
        infos.push_back({nullptr, marker->GetComponent<engine::UIRect>(), marker->GetComponent<engine::Image>()});
    }
    for (std::size_t i = 0; i < entities.size(); ++i)
    {
        T* entity = entities[i].Get();
        UIDeploy::FriendlyInfo& info = infos[i];
        // Set again on each pass, since SetFriendly may have put another entity at this index. A
        // null entity leaves its marker where it last stood, in grey.
        info.entity = entity;
        if (engine::UIRect* rect = info.rect.Get(); rect && entity)
            rect->SetAnchorOffset(deploy.GetUIPos(entity->GetTransform()->Position()));
        // Compared by entity and not by marker, because a record from GetFrienly carries no rect
        // or image.
        const bool chosen = selected && entity && selected->entity.Get() == entity;
        if (engine::Image* image = info.image.Get())
            image->SetColor(chosen ? White : Grey);
    }
}
} // namespace

// Both kinds of marker sit under friendlyRect, while GetUIPos gives positions within this screen's
// own rectangle. The two have to line up for markers to appear over their entities.
void UIDeploy::RefreshMarkers()
{
    RefreshList(*this, _friendlyTeam, _friendlyTeamInfos, _curTeamInfo, teamIcon.Get(), friendlyRect.Get());
    RefreshList(*this, _friendlyArmor, _friendlyArmorInfos, _curArmorInfo, armorIcon.Get(), friendlyRect.Get());
}

void UIDeploy::SelectTeamCallback(engine::Button* button, int index)
{
    // The old button is greyed before the new one is whitened, so clicking the selected team again
    // leaves it white.
    Tint(_selectTeamBtn.Get(), Grey);
    _selectTeamBtn = button;
    Tint(button, White);
    _selectTeamType = index;
}

void UIDeploy::TeamStartGame()
{
    if (_selectTeamType == 0)
        StartGame();
}

void UIDeploy::StartGame()
{
    if (WorldEntity* p = player.Get())
    {
        // The player is switched on before Init and before any screen receives it. Without a
        // player this whole block is skipped and the screen still closes.
        p->EntityEnable();
        if (auto* character = dynamic_cast<Character*>(p))
            character->Init();
        // The run screens took no player at their start, when it was still switched off.
        if (auto* deployed = dynamic_cast<Player*>(p))
        {
            if (UIOperation* operation = UIOperation::Instance())
            {
                // Set first, so that EnableInfantry runs with a player in place.
                operation->SetPlayer(deployed);
                operation->EnableInfantry();
            }
            if (UIGameHint* hint = UIGameHint::Instance())
                hint->SetPlayer(deployed);
            if (UIMinMap* map = UIMinMap::Instance())
                map->SetPlayer(deployed->GetTransform());
        }
    }
    _curTeamInfo.reset();
    _curArmorInfo.reset();
    // Closing comes before the fade: EntityOnDisable shows the hint view again, and Deploy then
    // starts its fade from black.
    EntityDisable();
    if (UIGameHint* hint = UIGameHint::Instance())
        hint->Deploy();
}

void UIDeploy::Config()
{
    UIBase* config = UIManager::Instance()->Get("ConfigInfos");
    if (config->active)
        config->EntityDisable();
    else
        config->EntityEnable();
}

void UIDeploy::SetFriendly(const std::vector<Character*>& characters, const std::vector<Armor*>& armors)
{
    // Replaces the earlier lists. Markers follow at the next refresh, up to half a second later
    // when the screen is open.
    _friendlyTeam.assign(characters.begin(), characters.end());
    _friendlyArmor.assign(armors.begin(), armors.end());
}

void UIDeploy::SetTeamNum(int index, int num)
{
    // With two options, 0 and 1 pass. The range tests must precede the last one, which indexes the
    // list.
    if (index < 0 || static_cast<std::size_t>(index) >= teamOptions.size() || !teamOptions[index])
    {
        engine::Log::Warning("UIDeploy.SetTeamNum: no team option " + std::to_string(index));
        return;
    }
    // Found by its path in the option's hierarchy; if those children are renamed, the number
    // silently stops updating.
    if (engine::Transform* t = teamOptions[index]->GetTransform()->Find("Image/Text (Legacy)"))
        if (auto* text = t->GetSceneObject()->GetComponent<engine::Text>())
            text->SetText(std::to_string(num));
}

void UIDeploy::SetTeamType(const std::vector<bool>& states)
{
    // Stops at the shorter list. {true, false} shows option 0 and hides option 1, and further
    // options keep their state.
    for (std::size_t i = 0; i < states.size() && i < teamOptions.size(); ++i)
        if (engine::Button* b = teamOptions[i].Get())
            b->GetSceneObject()->SetActive(states[i]);
}

// An index that matches no image, such as -1, greys them all.
void UIDeploy::SetFlag(int index)
{
    for (std::size_t i = 0; i < _flagList.size(); ++i)
        if (engine::Image* image = _flagList[i].Get())
            image->SetColor(static_cast<int>(i) == index ? White : Grey);
}

// Works in two steps: the overview camera turns the world point into a screen point, then
// cameraUI's view of this rectangle turns that into a local position.
engine::Vector2 UIDeploy::GetUIPos(engine::Vector3 target) const
{
    const engine::Camera* camera = cameraForces.Get();
    const engine::UIRect* rect = _rect.Get();
    if (!camera || !rect)
        return {};
    const engine::Vector3 screen = camera->WorldToScreen(target);
    engine::Vector2 local;
    engine::RectUtility::ScreenToLocal(*rect, {screen.x, screen.y}, cameraUI.Get(), local);
    return local;
}

std::optional<UIDeploy::FriendlyInfo> UIDeploy::GetFrienly(const std::vector<FriendlyInfo>& infos,
                                                           const engine::SceneObject* ui)
{
    // The result holds the entity alone, so the marker can't be moved or tinted through it. An
    // object that belongs to no marker gives nullopt.
    for (const FriendlyInfo& info : infos)
        if (info.rect && info.rect->GetSceneObject() == ui)
            return FriendlyInfo{info.entity, nullptr, nullptr};
    return std::nullopt;
}

// A press on the screen drops both selections; the markers turn grey at the next refresh, not at
// once.
void UIDeploy::OnPointerDown(const engine::PointerEvent&)
{
    _curTeamInfo.reset();
    _curArmorInfo.reset();
}
