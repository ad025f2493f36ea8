#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/world/SingletonUI.h"

#include <string>
#include <vector>

namespace engine
{
class Sprite;
}

/// The team-mode scoreboard: one of three layouts (conquer 0, capture 1, annihilate 2), a time text and the two
/// team icons. A mode driver reports progress through the entry setters.
class UIGameMode : public SingletonUI<UIGameMode>
{
    ENGINE_COMPONENT(UIGameMode, UIBase)
public:
    struct ConquerInfo
    {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> text;
    };
    /// A capture entry uses either its image or its text.
    struct CaptureInfo
    {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> text;
    };
    struct AnnihilateInfo
    {
        engine::Ref<engine::Image> image;
    };

    std::vector<ConquerInfo> _conquerList;
    std::vector<CaptureInfo> _captureList;
    std::vector<AnnihilateInfo> _annihilateList;
    engine::Ref<engine::SceneObject> conquer;
    engine::Ref<engine::SceneObject> capture;
    engine::Ref<engine::SceneObject> annihilate;
    engine::Ref<engine::Text> textTime;
    engine::Ref<engine::Image> imgTeam1;
    engine::Ref<engine::Image> imgTeam2;

    static void DeclareFields(engine::FieldList<UIGameMode>& f);

    /// Shows the layout of `type` and appends its entries to that layout's list; any other type does nothing.
    void SetGameType(int type);
    void Conquer(int index, float value);
    void Conquer(int index, const std::string& str);
    void Capture(int index, float value);
    void Capture(int index, engine::Color color);
    void Capture(int index, const std::string& str);
    void Annihilate(int index, float value);
    void SetTime(const std::string& str);
    void SetTeamIcon(engine::Sprite* icon1, engine::Sprite* icon2);
};
