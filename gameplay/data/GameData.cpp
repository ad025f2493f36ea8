/*
 * Loads the three saved records, with a loaded flag for each so that one failure does not stop the
 * others. Init makes the objects, tries each load and rethrows the first error. Reset drops the
 * records and clears the flags, so a later Init loads everything again.
 */
#include "gameplay/data/GameData.h"

#include <exception>
#include <functional>

namespace
{
/// Runs `load` unless `loaded` is set; sets it on success and keeps the first error in `first`.
void Attempt(bool& loaded, const std::function<void()>& load, std::exception_ptr& first)
{
    if (loaded)
        return;
    try
    {
        // A throw here skips the next line, so the flag stays false and the next Init retries this
        // record.
        load();
        loaded = true;
    }
    catch (...)
    {
        if (!first)
            first = std::current_exception();
    }
}
} // namespace

void GameData::Init()
{
    if (_isInit)
        return;
    if (!setData)
        setData = std::make_shared<SetData>();
    if (!savaData)
        savaData = std::make_shared<SavaData>();
    if (!skillData)
        skillData = std::make_shared<SkillData>();
    std::exception_ptr first;
    Attempt(
        _setLoaded, [] { setData->Read(); }, first);
    Attempt(
        _savaLoaded, [] { savaData->Init(); }, first);
    Attempt(
        _skillLoaded, [] { skillData->Init(); }, first);
    if (first)
        std::rethrow_exception(first);
    _isInit = true;
}

void GameData::Reset()
{
    setData.reset();
    savaData.reset();
    skillData.reset();
    mapName.clear();
    dayTime = 12;
    exp = 0;
    capturedItem = 0;
    death = false;
    deathPlayAds = false;
    _isInit = _setLoaded = _savaLoaded = _skillLoaded = false;
}
