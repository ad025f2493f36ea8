#include "gameplay/data/SkillData.h"

#include "gameplay/data/RecordFile.h"

void SkillData::Init()
{
    *this = RecordFile::Load(*this, "skillData.dat", [] {});
}

void SkillData::Sava()
{
    RecordFile::Save(*this);
}
