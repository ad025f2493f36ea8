/*
 * Takes a finished run from its last frame to the menu. Enabling the screen pauses the world and
 * starts a fade, whose end calls Show to decide the outcome and store it in `GameData::death`.
 * Quit relies on that outcome: Settle reads it, together with the ad flag, to choose between
 * losing the carried goods and gaining experience.
 */
#include "ui/hud/UIGameOver.h"

#include "engine/tween/Tweens.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/World.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/Amounts.h"
#include "gameplay/data/GameData.h"
#include "services/ads/AdsManager.h"
#include "ui/popups/UIHint.h"

namespace
{
void SetText(const std::vector<engine::Ref<engine::Text>>& texts, std::size_t i, const std::string& text)
{
    if (i < texts.size())
        if (engine::Text* t = texts[i].Get())
            t->SetText(text);
}

void Show(const engine::Ref<engine::SceneObject>& object)
{
    if (engine::SceneObject* o = object.Get())
        o->SetActive(true);
}

// Clears the slots in place, so the list keeps its size and whoever shares it sees the empty
// slots.
void Empty(const BackpackItems& items)
{
    if (!items)
        return;
    for (auto& slot : *items)
        slot = nullptr;
}
} // namespace

void UIGameOver::DeclareFields(engine::FieldList<UIGameOver>& f)
{
    f.Add<&UIGameOver::canvasGroup>("canvasGroup");
    f.Add<&UIGameOver::quitButton>("quitButton");
    f.Add<&UIGameOver::adsButton>("adsButton");
    f.Add<&UIGameOver::successfulObj>("successfulObj");
    f.Add<&UIGameOver::loseObj>("loseObj");
    f.Add<&UIGameOver::successfulTexts>("successfulTexts");
    f.Add<&UIGameOver::loseTexts>("loseTexts");
}

void UIGameOver::EntityOnStart()
{
    if (engine::Button* b = quitButton.Get())
        b->onClick.Add([this] { Quit(); });
}

void UIGameOver::EntityOnEnable()
{
    // Show waits for the half-second fade; without a group to fade it runs at once.
    if (engine::UIGroup* group = canvasGroup.Get())
        engine::Tweens::Fade(group, 1, 0.5f).WhenDone([this] { Show(); });
    else
        Show();
    if (UIHint* hint = UIHint::Instance())
    {
        if (engine::SceneObject* o = hint->show1.Get())
            o->SetActive(false);
        if (engine::SceneObject* o = hint->show2.Get())
            o->SetActive(false);
    }
    if (World* world = World::instance.Get())
        world->pause = true;
}

void UIGameOver::Show()
{
    if (engine::Button* b = quitButton.Get())
        b->GetSceneObject()->SetActive(true);
    Player* player = Player::instance.Get();
    // Death needs a player with no health left, so a run that ends with no player at all counts as
    // a success.
    GameData::death = player && player->hp <= 0;
    const LanguageManager& language = *LanguageManager::Instance();
    if (GameData::death)
    {
        ::Show(loseObj);
        if (engine::Button* b = adsButton.Get())
        {
            b->GetSceneObject()->SetActive(true);
            b->onClick.Add([this] { PlayAds(); });
        }
        SetText(loseTexts, 0, language.GetSingleton("evacuateLose", 0));
        // With 120 experience the lose line ends in ":120", and the success line below in "+120".
        SetText(loseTexts, 1, language.GetSingleton("evacuateLose", 1) + ":" + std::to_string(GameData::exp));
        SetText(loseTexts, 2, language.GetSingleton("evacuateLose", 2));
        return;
    }
    ::Show(successfulObj);
    SetText(successfulTexts, 0, language.GetSingleton("evacuateSuccessful", 0));
    SetText(successfulTexts, 1, language.GetSingleton("evacuateSuccessful", 1) + "+" + std::to_string(GameData::exp));
    SetText(successfulTexts, 2,
            language.GetSingleton("evacuateSuccessful", 2) + ": " + std::to_string(GameData::capturedItem));
}

void UIGameOver::PlayAds()
{
    AdsManager* ads = AdsManager::Instance();
    ads->Play(ads->mainAds, AdsType::Reward, "death_penalty",
              AdsReward(this, [](UIGameOver& self) { self.AdsRewarded(); }));
}

void UIGameOver::AdsRewarded()
{
    _isPlayAds = true;
    // Hidden once rewarded, so the ad isn't offered again for the same death.
    if (engine::Button* b = adsButton.Get())
        b->GetSceneObject()->SetActive(false);
}

void UIGameOver::Settle()
{
    SavaData& sava = *GameData::savaData;
    // Only a death without the ad's reward costs anything. A death with it is settled like a
    // success: the goods stay and the experience is added.
    if (!_isPlayAds && GameData::death)
    {
        sava.backpackCoin = 0;
        Empty(sava.backpackItems);
        Empty(sava.gunItems);
        // 120 experience and 3 captured items give 120 + 3 * 50 = 270. The operands are widened to
        // 64 bits first, so the product and sum don't overflow a 32-bit int.
        Empty(sava.defenseItems);
    }
    else
        sava.exp = Amounts::Add(sava.exp, std::int64_t{GameData::exp} + std::int64_t{GameData::capturedItem} * 50,
                                Amounts::MaxExp);
    GameData::deathPlayAds = _isPlayAds;
}

void UIGameOver::Quit()
{
    // Settled before the save: when the save fails and quit is pressed again, only the save is retried.
    if (!_settled)
    {
        // Set before Settle runs, so a second press can't add the same experience again.
        _settled = true;
        Settle();
    }
    GameData::savaData->Sava();
    // Lifts the pause set in EntityOnEnable before the menu is loaded.
    if (World* world = World::instance.Get())
        world->pause = false;
    ScenesManager::Instance()->Load("Menu");
}
