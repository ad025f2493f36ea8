/*
 * Runs the menu page that opens the inventory screens and lets the player change the look of the
 * shown model. EntityOnStart adds the button listeners, then IsLockType picks a state from the
 * saved dress value: unlocked shows the dress controls, locked shows the unlock button and starts
 * a carousel of random looks. A reward ad leads from UnLock to UnLocked, which saves the unlock,
 * stops the carousel and shows the saved look. The arrow buttons go through LeftChange and
 * RightChange, which write straight into the saved record, so GameData::savaData must be set
 * before the page starts.
 */
#include "ui/menus/UIConfig.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/GameData.h"
#include "services/ads/AdsManager.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"

void UIConfig::DeclareFields(engine::FieldList<UIConfig>& f)
{
    f.Add<&UIConfig::optionBtns>("optionBtns");
    f.Add<&UIConfig::optionTexts>("optionTexts");
    f.Add<&UIConfig::stashObj>("stashObj");
    f.Add<&UIConfig::player>("player");
    f.Add<&UIConfig::leftHairBtn>("leftHairBtn");
    f.Add<&UIConfig::rightHairBtn>("rightHairBtn");
    f.Add<&UIConfig::leftFaceBtn>("leftFaceBtn");
    f.Add<&UIConfig::rightFaceBtn>("rightFaceBtn");
    f.Add<&UIConfig::leftCharacterBtn>("leftCharacterBtn");
    f.Add<&UIConfig::rightCharacterBtn>("rightCharacterBtn");
    f.Add<&UIConfig::unlockBtn>("unlockBtn");
    f.Add<&UIConfig::dressObj>("dressObj");
    f.Add<&UIConfig::skillBtn>("skillBtn");
}

namespace
{
constexpr float CarouselStep = 5;

void Shown(engine::SceneObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// Ignores a null group and an index outside it, so callers can pass a saved or default index
// unchecked. The test for a negative index comes before the cast, which would turn it into a huge
// number.
void ShowChild(engine::Transform* content, int index, bool shown)
{
    if (content && index >= 0 && static_cast<std::size_t>(index) < content->ChildCount())
        content->Child(static_cast<std::size_t>(index))->GetSceneObject()->SetActive(shown);
}

// A null group counts as empty, which lets callers treat both cases with one test for 0.
int Count(engine::Transform* content)
{
    return content ? static_cast<int>(content->ChildCount()) : 0;
}
} // namespace

void UIConfig::EntityOnStart()
{
    // The order must match optionBtns in the scene: button 0 runs Backpack, 1 Stash, 2 Store.
    // Buttons past the third get no action.
    void (UIConfig::*actions[])() = {&UIConfig::Backpack, &UIConfig::Stash, &UIConfig::Store};
    for (std::size_t i = 0; i < optionBtns.size() && i < 3; ++i)
        if (engine::Button* b = optionBtns[i].Get())
            b->onClick.Add([this, action = actions[i]] { (this->*action)(); });
    if (engine::Button* b = skillBtn.Get())
    {
        b->onClick.Add([this] { Skill(); });
        engine::Transform* t = b->GetTransform();
        // The label is looked for on the button's first child only; without a child or a text
        // there, the button works but gets no language text.
        if (auto* label = t->ChildCount() > 0 ? t->Child(0)->GetSceneObject()->GetComponent<engine::Text>() : nullptr)
            LanguageManager::Instance()->AddText("skillNum", label);
    }
    Player* shown = player.Get();
    struct Look
    {
        engine::Ref<engine::Button>& left;
        engine::Ref<engine::Button>& right;
        engine::Transform* models;
        // A pointer to the member, not to a value: the listeners copy it and apply it to whatever
        // record is current at the press. The Look objects themselves end with this function.
        std::int32_t SavaData::*field;
    };
    const Look looks[] = {
        {leftHairBtn, rightHairBtn, shown ? shown->hairTypes.Get() : nullptr, &SavaData::hairType},
        {leftFaceBtn, rightFaceBtn, shown ? shown->faceTypes.Get() : nullptr, &SavaData::faceType},
        {leftCharacterBtn, rightCharacterBtn, shown ? shown->defCharacterTypes.Get() : nullptr,
         &SavaData::defCharacterType},
    };
    for (const Look& look : looks)
    {
        // Each press reads the record as it is then, so no press works from an index that has moved on.
        engine::Ref<engine::Transform> models = look.models;
        // The models are looked up again at each press; if that gives null, the count is 0 and the
        // press changes nothing.
        if (engine::Button* b = look.left.Get())
            b->onClick.Add([this, models, field = look.field]
                           { LeftChange(models.Get(), GameData::savaData.get()->*field); });
        if (engine::Button* b = look.right.Get())
            b->onClick.Add([this, models, field = look.field]
                           { RightChange(models.Get(), GameData::savaData.get()->*field); });
    }
    IsLockType();
    std::vector<engine::Text*> labels;
    // Null labels are pushed too, so each label keeps its position from optionTexts.
    for (const auto& text : optionTexts)
        labels.push_back(text.Get());
    LanguageManager::Instance()->AddTexts("configNames", labels);
}

void UIConfig::Backpack()
{
    UIBackpack* backpack = UIBackpack::Instance();
    if (!backpack)
        return;
    if (backpack->active)
        backpack->EntityDisable();
    else
        backpack->EntityEnable();
}

void UIConfig::Stash()
{
    // The backpack is opened on each press, while the stash toggles: a second press hides the
    // stash and leaves the backpack open.
    if (UIBackpack* backpack = UIBackpack::Instance())
        backpack->EntityEnable();
    if (engine::SceneObject* stash = stashObj.Get())
        stash->SetActive(!stash->OwnActive());
}

void UIConfig::Store()
{
    if (UIBackpack* backpack = UIBackpack::Instance())
        backpack->EntityEnable();
    if (UIStore* store = UIStore::Instance())
        store->EntityEnable();
}

void UIConfig::Skill()
{
    if (UIBase* skill = UIManager::Instance()->Get("Skill"))
        skill->EntityEnable();
}

// Expects one call per start, since each call in the locked state adds another click listener and
// starts another carousel.
void UIConfig::IsLockType()
{
    if (GameData::savaData->dress != 0)
    {
        Shown(unlockBtn ? unlockBtn->GetSceneObject() : nullptr, false);
        Shown(dressObj.Get(), true);
        return;
    }
    Shown(dressObj.Get(), false);
    if (engine::Button* b = unlockBtn.Get())
    {
        b->GetSceneObject()->SetActive(true);
        b->onClick.Add([this] { UnLock(); });
    }
    // The handle is kept so that UnLocked can stop the routine.
    _carousel = StartRoutine(CarouselDress(0, 0, 0));
}

// The index is a reference into the saved record, so assigning it changes the record that Sava
// then writes. The return on an empty group also keeps clamp from getting an upper bound of -1.
void UIConfig::LeftChange(engine::Transform* content, std::int32_t& index)
{
    const int count = Count(content);
    if (count == 0)
        return;
    // A saved index outside the models is taken as the nearest model.
    const int from = std::clamp(index, 0, count - 1);
    ShowChild(content, from, false);
    // Wraps at the start: with 4 models, 0 goes to 3, while a saved 9 is first taken as 3 and goes
    // to 2.
    const int to = from <= 0 ? count - 1 : from - 1;
    ShowChild(content, to, true);
    index = to;
    GameData::savaData->Sava();
}

void UIConfig::RightChange(engine::Transform* content, std::int32_t& index)
{
    const int count = Count(content);
    if (count == 0)
        return;
    const int from = std::clamp(index, 0, count - 1);
    ShowChild(content, from, false);
    // Wraps at the end: with 4 models, 3 goes to 0, while a saved -1 is first taken as 0 and goes
    // to 1.
    const int to = from >= count - 1 ? 0 : from + 1;
    ShowChild(content, to, true);
    index = to;
    GameData::savaData->Sava();
}

void UIConfig::UnLock()
{
    AdsManager* ads = AdsManager::Instance();
    // Only asks for the ad; the record stays locked until the reward callback runs UnLocked.
    ads->Play(ads->mainAds, AdsType::Reward, "menu_dress", AdsReward(this, [](UIConfig& self) { self.UnLocked(); }));
}

void UIConfig::UnLocked()
{
    Shown(unlockBtn ? unlockBtn->GetSceneObject() : nullptr, false);
    Shown(dressObj.Get(), true);
    SavaData& sava = *GameData::savaData;
    sava.dress = 1;
    sava.Sava();
    // Stopped here, the carousel never turns again over the look the player now chooses: the saved look shows.
    StopRoutine(_carousel);
    if (Player* shown = player.Get())
    {
        std::pair<engine::Transform*, int> groups[] = {{shown->hairTypes.Get(), sava.hairType},
                                                       {shown->faceTypes.Get(), sava.faceType},
                                                       {shown->defCharacterTypes.Get(), sava.defCharacterType}};
        // Visits every model, because the carousel may have left any one of them showing. An empty
        // group skips the inner loop, so clamp is not reached with a negative upper bound.
        for (auto [models, saved] : groups)
            for (int i = 0; i < Count(models); ++i)
                ShowChild(models, i, i == std::clamp(saved, 0, Count(models) - 1));
    }
}

// The indices are the routine's own memory of what it shows. Starting from 0, 0, 0, the first turn
// hides the first model of each group.
engine::Routine UIConfig::CarouselDress(int index1, int index2, int index3)
{
    for (;;)
    {
        co_await engine::Wait(CarouselStep);
        Player* shown = player.Get();
        if (!shown)
            co_return;
        engine::Transform* groups[] = {shown->hairTypes.Get(), shown->faceTypes.Get(), shown->defCharacterTypes.Get()};
        int* indices[] = {&index1, &index2, &index3};
        // The old models are hidden before the indices are overwritten, as nothing else remembers
        // them. A draw that repeats an index simply shows the same model again.
        for (int i = 0; i < 3; ++i)
            ShowChild(groups[i], *indices[i], false);
        for (int i = 0; i < 3; ++i)
        {
            *indices[i] = Count(groups[i]) > 0 ? engine::Random::Between(0, Count(groups[i])) : 0;
            ShowChild(groups[i], *indices[i], true);
        }
        SavaData& sava = *GameData::savaData;
        // Tested after the new draw, so if the record has become unlocked during the wait, the
        // look now showing goes into it and the routine ends.
        if (sava.dress == 1)
        {
            sava.hairType = index1;
            sava.faceType = index2;
            sava.defCharacterType = index3;
            co_return;
        }
    }
}
