#pragma once

#include "gameplay/data/RecordState.h"

#include <cstdint>
#include <string>

namespace engine::nrbf
{
class Binding;
}

/// The skill record, saved whole in "/Data/skillData.dat" under the persistent folder: eleven levels, each 0..10,
/// in the row order of the skill screen. Actors other than the player use an all-zero record of their own.
class SkillData
{
    std::string _savaDirPath;  ///< persistent folder + "/Data"
    std::string _savaDataPath; ///< persistent folder + "/Data/skillData.dat"
    RecordState _state = RecordState::Unread;

public:
    /// The highest level a skill reaches.
    static constexpr std::int32_t MaxLevel = 10;

    std::int32_t shenQiangShouLv = 0;
    std::int32_t kuaiQiangShouLv = 0;
    std::int32_t quanWangLv = 0;
    std::int32_t tiYuShengLv = 0;
    std::int32_t zhenNanRenLv = 0;
    std::int32_t naiShuaiWangLv = 0;
    std::int32_t kanJiaGaoShouLv = 0;
    std::int32_t shiHuangZheLv = 0;
    std::int32_t yingYangShiLv = 0;
    std::int32_t xiuXianZheLv = 0;
    std::int32_t qianXingZheLv = 0;

    /// Sets the paths, writes the file when the folder or the file is missing, then loads the eleven levels from
    /// it. A level outside 0..MaxLevel is brought to the nearer end, the file written back and its old form kept
    /// beside it, with a warning naming the level. A file that cannot be read back is moved aside with a warning
    /// and replaced by all-zero levels.
    void Init();
    /// Writes the whole record to its file (creating the folder); errors reach the caller. InvalidOperationError
    /// before the record has loaded.
    void Sava();

    /// Read back from its file (Init succeeded).
    bool Loaded() const { return _state == RecordState::Loaded; }
    const std::string& SavaDirPath() const { return _savaDirPath; }
    const std::string& SavaDataPath() const { return _savaDataPath; }

private:
    friend void BindSaveRecords(engine::nrbf::Binding& binding);
    friend class RecordFile;
};
