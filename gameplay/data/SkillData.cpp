/*
 * Loads and saves the skill record and keeps its levels within 0..MaxLevel. Init passes HoldLevels
 * to RecordFile::Load, which uses the table of names and member pointers to clamp the levels and
 * describe each change.
 */
#include "gameplay/data/SkillData.h"

#include "gameplay/data/RecordFile.h"

#include <algorithm>
#include <array>

namespace
{
// Ties a level to the name its repair line uses; a new level needs a row below to be held to the
// range.
struct Level
{
    const char* name;
    std::int32_t SkillData::*field;
};

constexpr std::array<Level, 11> Levels = {{
    {"shenQiangShouLv", &SkillData::shenQiangShouLv},
    {"kuaiQiangShouLv", &SkillData::kuaiQiangShouLv},
    {"quanWangLv", &SkillData::quanWangLv},
    {"tiYuShengLv", &SkillData::tiYuShengLv},
    {"zhenNanRenLv", &SkillData::zhenNanRenLv},
    {"naiShuaiWangLv", &SkillData::naiShuaiWangLv},
    {"kanJiaGaoShouLv", &SkillData::kanJiaGaoShouLv},
    {"shiHuangZheLv", &SkillData::shiHuangZheLv},
    {"yingYangShiLv", &SkillData::yingYangShiLv},
    {"xiuXianZheLv", &SkillData::xiuXianZheLv},
    {"qianXingZheLv", &SkillData::qianXingZheLv},
}};

/// Every level held to 0..MaxLevel: the loot rolls, damage and prices scale with the levels and are sized for that
/// range only.
std::vector<std::string> HoldLevels(SkillData& skills)
{
    std::vector<std::string> repairs;
    for (const Level& level : Levels)
    {
        std::int32_t& value = skills.*level.field;
        // Clamps to the nearer end instead of resetting: 14 becomes 10 and -3 becomes 0.
        const std::int32_t held = std::clamp(value, 0, SkillData::MaxLevel);
        // A level already in range adds no line, so a sound record returns an empty list.
        if (held == value)
            continue;
        repairs.push_back(std::string(level.name) + " " + std::to_string(value) + " is outside 0.." +
                          std::to_string(SkillData::MaxLevel) + " and became " + std::to_string(held));
        value = held;
    }
    return repairs;
}
} // namespace

void SkillData::Init()
{
    *this = RecordFile::Load<SkillData>(
        *this, "skillData.dat", [] {}, &HoldLevels);
}

void SkillData::Sava()
{
    RecordFile::Save(*this);
}
