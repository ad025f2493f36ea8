#include "gameplay/data/SetData.h"

#include "engine/core/App.h"
#include "framework/util/FwDebug.h"
#include "gameplay/data/RecordFile.h"

void SetData::Read()
{
    FwDebug::Log(engine::App::PersistentFolder());
    SetData loaded = RecordFile::Load(*this, "set.dat", [] {});
    // Everything from `language` on; the paths always name the current folder, and the version written is ours.
    loaded.bundleVersion = bundleVersion;
    *this = loaded;
}

void SetData::Sava()
{
    RecordFile::Save(*this);
}
