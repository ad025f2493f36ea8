/*
 * Wires up the gameplay layer once, later calls returning at once: framework types first, then the
 * gameplay start-up hook, then what the file manager needs for saving.
 */
#include "gameplay/RegisterGameplayTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterGameTypes.h"
#include "framework/managers/FileManager.h"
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
    TypeRegistry::Register<InitData>();

    FileManager::SetRecordBinding(&SaveBinding());
    FileManager::SetSaveKeyAction(
        []
        {
            // savaData is null until GameData::Init makes it, and again after Reset.
            if (GameData::savaData)
                GameData::savaData->Sava();
        });
}
