#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"
#include "gameplay/data/SkillData.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The menu's skill screen, opened from the first option page: the saved experience gives a level from a table of
/// 51 thresholds, every level one point, spent one at a time on eleven skills of up to 10 levels each (the skill
/// record, saved at each purchase).
class UISkill : public UIBase
{
    ENGINE_COMPONENT(UISkill, UIBase)
public:
    static constexpr int LevelCount = 51;
    static constexpr int SkillCount = 11;
    static constexpr int MaxSkillLv = 10;

    /// Experience needed for levels 1 to 51 (filled at awake).
    std::array<std::int32_t, LevelCount> exps{};
    /// The skill rows: child 1 the name, 2 the description, 3 the level text, 4 the add button.
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Text> exp;
    engine::Ref<engine::Text> skillNum;
    engine::Ref<engine::Button> close;
    std::string skillNumStr;
    std::vector<engine::Ref<engine::Text>> _skillNames;
    std::vector<engine::Ref<engine::Text>> _skillDescriptions;
    std::vector<engine::Ref<engine::Text>> _skillLvs;
    std::vector<engine::Ref<engine::Button>> _skillAddLvs;
    std::int32_t _expLv = 0;
    std::int32_t _skillNum = 0;

    static void DeclareFields(engine::FieldList<UISkill>& f);

    void EntityOnAwake() override;
    void EntityOnStart() override;

    /// The skill record's fields in row order.
    static std::span<std::int32_t SkillData::*const> Fields();
    /// One entry per row of `content`, from each row's children 1 to 4.
    void GetTexts();
    /// The level of `v` experience, its text and the free points.
    void SetExpLv(std::int32_t v);
    void SetSkillNum(std::int32_t v);
    void SetSkillLv(int index, std::int32_t lv);
    /// Spends a point on row `index` whose level is `lv` (a field of the skill record): refused without free points
    /// or at level 10; otherwise saved at once.
    void AddSkillLv(int index, std::int32_t& lv);
    /// The rows there are: the authored rows, at most eleven.
    int Rows() const;
};
