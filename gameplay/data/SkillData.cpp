#include "gameplay/data/SkillData.h"

#include "engine/core/App.h"
#include "gameplay/data/RecordFile.h"

void SkillData::Init()
{
    const std::string& persistent = engine::App::PersistentDataPath();
    _savaDirPath = persistent + "/Data";
    _savaDataPath = persistent + "/Data/skillData.dat";
    if (RecordFile::Missing(_savaDirPath, _savaDataPath))
        Sava();
    std::shared_ptr<SkillData> read = RecordFile::Read<SkillData>(_savaDataPath,
                                                                  [this]
                                                                  {
                                                                      SkillData zero;
                                                                      zero._savaDirPath = _savaDirPath;
                                                                      zero._savaDataPath = _savaDataPath;
                                                                      *this = zero;
                                                                      Sava();
                                                                  });
    SkillData loaded = *read;
    loaded._savaDirPath = _savaDirPath;
    loaded._savaDataPath = _savaDataPath;
    *this = loaded;
}

void SkillData::Sava()
{
    RecordFile::Write(_savaDirPath, _savaDataPath, *this);
}
