/*
 * Turns saved experience into a level and free points, and lets the player spend them on skills
 * row by row. The start collects the row widgets, binds the buttons, and then fills the texts. The
 * free points are not stored but worked out as the level minus the levels already bought. A
 * purchase changes the skill record, the count and the texts together, then saves.
 */
#include "ui/menus/UISkill.h"

#include "framework/managers/LanguageManager.h"
#include "gameplay/data/GameData.h"

#include <algorithm>

void UISkill::DeclareFields(engine::FieldList<UISkill>& f)
{
    f.Add<&UISkill::content>("content");
    f.Add<&UISkill::exp>("exp");
    f.Add<&UISkill::skillNum>("skillNum");
    f.Add<&UISkill::close>("close");
}

std::span<std::int32_t SkillData::*const> UISkill::Fields()
{
    // The position here is the row number on screen, used for the button, the level text and the
    // field alike. Reordering the entries would make a row raise another row's skill.
    static std::int32_t SkillData::*const fields[SkillCount] = {
        &SkillData::shenQiangShouLv, &SkillData::kuaiQiangShouLv, &SkillData::quanWangLv,
        &SkillData::tiYuShengLv,     &SkillData::zhenNanRenLv,    &SkillData::naiShuaiWangLv,
        &SkillData::kanJiaGaoShouLv, &SkillData::shiHuangZheLv,   &SkillData::yingYangShiLv,
        &SkillData::xiuXianZheLv,    &SkillData::qianXingZheLv,
    };
    return fields;
}

void UISkill::EntityOnAwake()
{
    // The thresholds must stay ascending: level n sits at index n - 1, and SetExpLv uses the count
    // of reached thresholds as the index of the next one.
    exps = {1000,    2000,    3000,    4000,    5200,    6600,    8200,   10000,  11500,  13300,  15500,
            18100,   20400,   22500,   25700,   28600,   31000,   34000,  37500,  42000,  46000,  53000,
            61000,   69000,   78000,   90000,   110000,  135000,  168000, 200000, 240000, 285000, 330000,
            380000,  430000,  490000,  550000,  600000,  650000,  700000, 770000, 830000, 900000, 980000,
            1100000, 1200000, 1400000, 1700000, 2000000, 2500000, 3000000};
}

int UISkill::Rows() const
{
    return static_cast<int>(std::min<std::size_t>(_skillLvs.size(), SkillCount));
}

void UISkill::EntityOnStart()
{
    GetTexts();
    // The buttons first: nothing later in the start can leave a row unbound.
    if (engine::Button* b = close.Get())
        b->onClick.Add([this] { EntityDisable(); });
    // The click handlers keep this raw pointer while AddSkillLv saves through GameData::skillData,
    // so both must go on naming the same record as long as the buttons can be clicked.
    SkillData* skills = GameData::skillData.get();
    const auto fields = Fields();
    for (int i = 0; i < Rows(); ++i)
        if (engine::Button* add = _skillAddLvs[static_cast<std::size_t>(i)].Get(); add && skills)
            add->onClick.Add([this, i, skills, field = fields[static_cast<std::size_t>(i)]]
                             { AddSkillLv(i, skills->*field); });
    LanguageManager& language = *LanguageManager::Instance();
    skillNumStr = language.GetSingleton("skillNum");
    auto texts = [](const std::vector<engine::Ref<engine::Text>>& refs)
    {
        std::vector<engine::Text*> out;
        for (const auto& r : refs)
            out.push_back(r.Get());
        return out;
    };
    language.SetTexts("skillNames", texts(_skillNames));
    language.SetTexts("skillDescriptions", texts(_skillDescriptions));
    // SetExpLv must run before SetSkillNum, because it works out the _skillNum shown there;
    // skillNumStr must be loaded by then too.
    SetExpLv(GameData::savaData ? GameData::savaData->exp : 0);
    SetSkillNum(_skillNum);
    for (int i = 0; i < Rows() && skills; ++i)
        SetSkillLv(i, skills->*fields[static_cast<std::size_t>(i)]);
}

void UISkill::GetTexts()
{
    _skillNames.clear();
    _skillDescriptions.clear();
    _skillLvs.clear();
    _skillAddLvs.clear();
    engine::Transform* rows = content.Get();
    if (!rows)
        return;
    auto child = [](engine::Transform* row, std::size_t index) -> engine::SceneObject*
    { return index < row->ChildCount() ? row->Child(index)->GetSceneObject() : nullptr; };
    for (std::size_t i = 0; i < rows->ChildCount(); ++i)
    {
        engine::Transform* row = rows->Child(i);
        auto text = [&](std::size_t c)
        {
            engine::SceneObject* o = child(row, c);
            return o ? o->GetComponent<engine::Text>() : nullptr;
        };
        // A missing child gives a null entry instead of none, so the four lists keep equal lengths
        // and one index names the same row in each.
        _skillNames.emplace_back(text(1));
        _skillDescriptions.emplace_back(text(2));
        _skillLvs.emplace_back(text(3));
        engine::SceneObject* add = child(row, 4);
        _skillAddLvs.emplace_back(add ? add->GetComponent<engine::Button>() : nullptr);
    }
}

void UISkill::SetExpLv(std::int32_t v)
{
    // With 4500 experience the thresholds 1000 to 4000 are reached, so the level is 4 and exps[4]
    // = 5200 comes next: "Lv4(4500/5200)".
    _expLv = static_cast<std::int32_t>(std::count_if(exps.begin(), exps.end(), [v](std::int32_t e) { return e <= v; }));
    const std::int32_t record = GameData::savaData ? GameData::savaData->exp : v;
    // The last level has no next threshold: the text then says so.
    const std::string next = _expLv < LevelCount ? std::to_string(exps[static_cast<std::size_t>(_expLv)]) : "MAX";
    if (engine::Text* t = exp.Get())
        t->SetText("Lv" + std::to_string(_expLv) + "(" + std::to_string(record) + "/" + next + ")");
    std::int32_t spent = 0;
    if (const SkillData* skills = GameData::skillData.get())
        for (auto field : Fields())
            spent += std::clamp(skills->*field, 0, MaxSkillLv); // counted within 0..10, whatever the file held
    // At level 4 with skills at 2 and 1, one point is left. The result is negative when the record
    // holds more levels than the experience gives; AddSkillLv then refuses.
    _skillNum = _expLv - spent;
}

void UISkill::SetSkillNum(std::int32_t v)
{
    if (engine::Text* t = skillNum.Get())
        t->SetText(skillNumStr + ":" + std::to_string(v));
}

void UISkill::SetSkillLv(int index, std::int32_t lv)
{
    if (index < 0 || index >= static_cast<int>(_skillLvs.size()))
        return;
    if (engine::Text* t = _skillLvs[static_cast<std::size_t>(index)].Get())
        t->SetText("lv" + std::to_string(lv));
}

void UISkill::AddSkillLv(int index, std::int32_t& lv)
{
    if (_skillNum <= 0 || lv >= MaxSkillLv)
        return;
    // The reference leads into the skill record itself, so this raise is what Sava writes below.
    ++lv;
    --_skillNum;
    SetSkillLv(index, lv);
    SetSkillNum(_skillNum);
    GameData::skillData->Sava();
}
