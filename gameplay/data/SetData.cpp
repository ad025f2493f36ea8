#include "gameplay/data/SetData.h"

#include "engine/core/App.h"
#include "framework/util/FwDebug.h"
#include "gameplay/data/RecordFile.h"

void SetData::Read()
{
    const std::string& persistent = engine::App::PersistentDataPath();
    FwDebug::Log(persistent);
    _savaDirPath = persistent + "/Data";
    _savaDataPath = persistent + "/Data/set.dat";
    if (RecordFile::Missing(_savaDirPath, _savaDataPath))
        Sava();
    std::shared_ptr<SetData> read = RecordFile::Read<SetData>(_savaDataPath,
                                                              [this]
                                                              {
                                                                  SetData defaults;
                                                                  defaults._savaDirPath = _savaDirPath;
                                                                  defaults._savaDataPath = _savaDataPath;
                                                                  *this = defaults;
                                                                  Sava();
                                                              });
    // Everything from `language` on; the paths always name the current folder, and the version written is ours.
    SetData loaded = *read;
    loaded._savaDirPath = _savaDirPath;
    loaded._savaDataPath = _savaDataPath;
    loaded.bundleVersion = bundleVersion;
    *this = loaded;
}

void SetData::Sava()
{
    RecordFile::Write(_savaDirPath, _savaDataPath, *this);
}
