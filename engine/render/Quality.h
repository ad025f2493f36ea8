#pragma once

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace engine
{
struct EnumInfo;

/// Which shadows a quality level lets lights cast.
enum class ShadowQuality
{
    Disabled,
    HardOnly,
    All,
};
const EnumInfo& DescribeEnum(ShadowQuality);

enum class ShadowResolution
{
    Low,
    Medium,
    High,
    VeryHigh,
};
const EnumInfo& DescribeEnum(ShadowResolution);

/// One named set of rendering settings.
struct QualityLevel
{
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    /// Distance from the camera up to which shadows are drawn, scene units (>= 0).
    float shadowDistance = 50.0f;
    /// Number of shadow cascades: 1, 2 or 4.
    int shadowCascades = 1;
    /// Multisample count: 0 (off), 2, 4 or 8.
    int antiAliasing = 0;
    /// Scale of the distances at which detail levels switch (> 0).
    float detailBias = 1.0f;
};

/// The quality levels of the application, loaded once from assets/quality.json:
/// `{"current": 2, "levels": [{"name": "Low", "shadows": "Disabled", "shadowResolution": "Low",
///   "shadowDistance": 20, "shadowCascades": 1, "antiAliasing": 0, "detailBias": 0.5}, ...]}`
/// ("current" is the index in use at start, 0 when absent; every level member but "name" is optional).
/// Without the file there is one level, "Default". A malformed file is reported to the log with its place and the
/// default level is used.
class Quality
{
public:
    static int LevelCount();
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> LevelNames();

    /// Index of the level in use, in [0, LevelCount()).
    static int CurrentIndex();
    static const QualityLevel& Current();
    /// Switches to the level at `index`; an index outside the list is clamped into it. Raises Changed when the
    /// level changes.
    static void SetCurrent(int index);
    /// Switches to the level of that name; false (and no change) when there is none.
    static bool SetCurrent(const std::string& name);
    /// Index of the level of that name, or -1.
    static int IndexOf(const std::string& name);

    /// Raised with the new index after the current level changes.
    static Event<int>& Changed();

    /// Replaces the levels with those of a quality file's text; `source` names it in errors (FormatError).
    /// The current level becomes the file's "current".
    static void LoadFromText(const std::string& text, const std::string& source);
    /// Forgets the loaded levels: the next use reads assets/quality.json again (engine boot and shutdown).
    static void Reset();
};
} // namespace engine
