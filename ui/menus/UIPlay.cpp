/*
 * Choosing a map, by click or at start, goes through SelectMap, which moves the highlight and
 * writes GameData::mapName. Play takes no map: it only enables the "Load" screen.
 */
#include "ui/menus/UIPlay.h"

#include "engine/ui/Image.h"
#include "framework/managers/UIManager.h"
#include "gameplay/data/GameData.h"

void UIPlay::DeclareFields(engine::FieldList<UIPlay>& f)
{
    f.Add<&UIPlay::mapBtns>("mapBtns");
    f.Add<&UIPlay::playBtn>("playBtn");
}

void UIPlay::EntityOnStart()
{
    engine::Button* first = mapBtns.empty() ? nullptr : mapBtns.front().Get();
    if (first)
        first->onClick.Add([this, first] { SelectMap("Game", first); });
    if (engine::Button* b = playBtn.Get())
        b->onClick.Add([this] { Play(); });
    // Runs without a map button too: first is then null, nothing is tinted, and the map name is
    // still set.
    SelectMap("Game", first);
}

namespace
{
void Tint(engine::Button* button, engine::Color color)
{
    if (!button)
        return;
    if (auto* image = button->GetSceneObject()->GetComponent<engine::Image>())
        image->SetColor(color);
}
} // namespace

void UIPlay::SelectMap(const std::string& mapName, engine::Button* button)
{
    // The old button is dimmed before the new one is lit, so choosing the current button again
    // leaves it lit.
    Tint(_curMapBtn.Get(), NotChosen);
    _curMapBtn = button;
    Tint(button, Chosen);
    GameData::mapName = mapName;
}

void UIPlay::Play()
{
    UIManager::Instance()->Get("Load")->EntityEnable();
}
