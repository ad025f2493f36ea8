#include "gameplay/RegisterGameplayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterGameTypes.h"
#include "framework/managers/AssetManager.h"
#include "framework/managers/FileManager.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/InitData.h"
#include "gameplay/data/SaveRecords.h"

void RegisterGameplayTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterFrameworkTypes();
    using engine::TypeRegistry;
    // The managers the data loaders use (framework classes not yet in the framework's own list).
    TypeRegistry::Register<PoolManager>();
    TypeRegistry::Register<AssetManager>();
    TypeRegistry::Register<InitData>();

    FileManager::SetRecordBinding(&SaveBinding());
    FileManager::SetSaveKeyAction(
        []
        {
            if (GameData::savaData)
                GameData::savaData->Sava();
        });
}
