/*
 * Loads and writes the skill levels through RecordFile; Init sets the paths Sava needs.
 */
#include "gameplay/data/SkillData.h"

#include "gameplay/data/RecordFile.h"

void SkillData::Init()
{
    *this = RecordFile::Load(*this, "skillData.dat", [this] { Sava(); });
}

void SkillData::Sava()
{
    RecordFile::Write(_savaDirPath, _savaDataPath, *this);
}
