#pragma once

#include "gameplay/data/SavaData.h"
#include "gameplay/data/SetData.h"
#include "gameplay/data/SkillData.h"

#include <filesystem>

/// The three records a host run left in `data`, read back through the game's own loaders.
struct Records
{
    SetData set;
    SavaData sava;
    SkillData skill;
};
Records ReadRecords(const std::filesystem::path& data);
