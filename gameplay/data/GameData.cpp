/*
 * Loads the three persisted records once and puts the saved settings into effect. Init creates any
 * absent record, tries each load through Attempt, applies the settings if they loaded, and
 * rethrows the first failure at the end. The init flag is set just when nothing failed, so a later
 * call comes back here and skips the records that are already loaded.
 */
#include "gameplay/data/GameData.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"

#include <exception>
#include <functional>

namespace
{
/// Runs `load` unless the record has `loaded`; logs a failure naming the record's file and keeps the first in
/// `first`, so that one failing record hides no other.
void Attempt(bool loaded, const char* file, const std::function<void()>& load, std::exception_ptr& first)
{
    if (loaded)
        return;
    try
    {
        load();
    }
    catch (const std::exception& e)
    {
        engine::Log::Error(std::string("GameData::Init: the record of ") + file + " did not load: " + e.what());
        // The exception pointer keeps the exception alive after this handler ends, which lets Init
        // rethrow it once the other records have been tried.
        if (!first)
            first = std::current_exception();
    }
    catch (...)
    {
        engine::Log::Error(std::string("GameData::Init: the record of ") + file + " did not load");
        if (!first)
            first = std::current_exception();
    }
}
} // namespace

void GameData::Init()
{
    if (_isInit)
        return;
    // A record left from a failed call is kept and loaded again in place, so whoever already holds
    // the pointer sees the result.
    if (!setData)
        setData = std::make_shared<SetData>();
    if (!savaData)
        savaData = std::make_shared<SavaData>();
    if (!skillData)
        skillData = std::make_shared<SkillData>();
    std::exception_ptr first;
    Attempt(
        setData->Loaded(), "set.dat", [] { setData->Read(); }, first);
    Attempt(
        savaData->Loaded(), "savaData.dat", [] { savaData->Init(); }, first);
    Attempt(
        skillData->Loaded(), "skillData.dat", [] { skillData->Init(); }, first);
    // This comes before the rethrow, so settings that loaded take effect even when progress or
    // skills failed.
    if (setData->Loaded())
        ApplySettings();
    if (first)
        std::rethrow_exception(first);
    _isInit = true;
}

void GameData::ApplySettings()
{
    if (!setData)
        return;
    engine::AudioListener::SetVolume(setData->volume);
    engine::Quality::SetCurrent(setData->quality);
    const engine::ShadowMode shadows = setData->shadow == 1 ? engine::ShadowMode::Smooth : engine::ShadowMode::Off;
    for (engine::Light* light : engine::FindAll<engine::Light>(true))
        if (light->Kind() == engine::LightKind::Directional)
            light->SetShadows(shadows);
}

void GameData::Reset()
{
    // Drops just this class's reference; a holder elsewhere keeps the old record, and the next
    // Init makes a new one.
    setData.reset();
    savaData.reset();
    skillData.reset();
    mapName.clear();
    dayTime = 12;
    exp = 0;
    capturedItem = 0;
    death = false;
    deathPlayAds = false;
    _isInit = false;
}
