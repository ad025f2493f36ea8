#pragma once

#include "gameplay/data/SavaData.h"
#include "gameplay/data/SetData.h"
#include "gameplay/data/SkillData.h"

#include <memory>
#include <string>

/// The game's process-wide state: the three persisted records and the values of the current run. Scene changes
/// do not touch it.
class GameData
{
public:
    /// The settings record (made by Init).
    static inline std::shared_ptr<SetData> setData;
    /// The progress record (made by Init).
    static inline std::shared_ptr<SavaData> savaData;
    /// The skill record (made by Init); the player actor uses this very object.
    static inline std::shared_ptr<SkillData> skillData;
    /// Name of the run scene to load; set by the map choice.
    static inline std::string mapName;
    /// The map's clock in hours; grows by frame time / 60 during a run, never wrapped.
    static inline float dayTime = 12;
    /// Experience earned in the current run.
    static inline int exp = 0;
    /// Items found in the current run.
    static inline int capturedItem = 0;
    /// The last run ended with the player's death.
    static inline bool death = false;
    /// The death-penalty ad was watched when the last run ended.
    static inline bool deathPlayAds = false;

    /// Once per process: makes the three records and loads them from their files, in the order settings,
    /// progress, skills (ResourceData::Init first: a first run's progress takes its starter kit from the tables).
    /// The three records are present afterwards even when a load fails; every record is tried, each failure is
    /// logged as an error, the first reaches the caller, and the next call loads again the records that failed.
    static void Init();

    /// Puts the settings record's volume, quality level and shadows into effect: the volume on the listener, the
    /// quality on the engine, the shadows on every directional light of the loaded scenes. Init does it when the
    /// record loads, and each scene's first screen again at its start, so a saved setting holds everywhere.
    static void ApplySettings();

    /// Back to the state at process start (tests).
    static void Reset();

private:
    static inline bool _isInit = false;
};
