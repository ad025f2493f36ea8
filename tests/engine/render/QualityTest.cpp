/*
 * Loads quality levels from the assets or from a text, switches between them, and checks what the
 * switch changes: the current level, the event it raises and the shadows a light casts. The levels
 * are reached through static calls on Quality, so every test first builds an EngineHarness, which
 * leaves the four levels of the assets in use. Tests that need known numbers then replace those
 * with ThreeLevels. The last test feeds in bad texts and matches the error against the place at
 * fault.
 */
#include "engine/render/Quality.h"
#include "engine/core/Exception.h"
#include "engine/render/Light.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Starts on Medium, index 1. The shadow settings rise from Disabled through HardOnly to All, an
// order the light test below relies on.
const char* ThreeLevels = R"({"current": 1, "levels": [
    {"name": "Low", "shadows": "Disabled", "shadowDistance": 10},
    {"name": "Medium", "shadows": "HardOnly", "shadowCascades": 2},
    {"name": "High", "shadows": "All", "shadowResolution": "VeryHigh", "antiAliasing": 4}]})";
} // namespace

TEST(QualityTest, the_levels_of_the_assets_load_with_their_starting_level)
{
    EngineHarness harness;
    EXPECT_EQ(Quality::LevelNames(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_EQ(Quality::CurrentIndex(), 2);
    EXPECT_EQ(Quality::Current().name, "High");
    EXPECT_EQ(Quality::Levels()[0].shadows, ShadowQuality::Disabled);
}

TEST(QualityTest, levels_switch_by_index_and_by_name_and_report_the_change)
{
    EngineHarness harness;
    Quality::LoadFromText(ThreeLevels, "test");
    ASSERT_EQ(Quality::CurrentIndex(), 1);
    std::vector<int> changes;
    // Added after the load, so the list holds just the switches made below.
    Quality::Changed().Add([&](int index) { changes.push_back(index); });

    Quality::SetCurrent(0);
    EXPECT_EQ(Quality::Current().name, "Low");
    EXPECT_FLOAT_EQ(Quality::Current().shadowDistance, 10.0f);
    EXPECT_TRUE(Quality::SetCurrent(std::string("High")));
    EXPECT_EQ(Quality::CurrentIndex(), 2);
    EXPECT_EQ(Quality::Current().antiAliasing, 4);
    // An unknown name gives false and leaves index 2 in place, where an index out of range is
    // clamped instead.
    EXPECT_FALSE(Quality::SetCurrent(std::string("Missing")));
    EXPECT_EQ(Quality::CurrentIndex(), 2);
    Quality::SetCurrent(2); // no change, no event
    Quality::SetCurrent(7); // clamped to the last level
    Quality::SetCurrent(-3);
    EXPECT_EQ(Quality::CurrentIndex(), 0);
    // Six calls give three events: 0, then 2 for High, then 0 for -3. The unknown name, the
    // repeated 2 and the 7 clamped to 2 leave the level as it was.
    EXPECT_EQ(changes, (std::vector<int>{0, 2, 0}));
}

TEST(QualityTest, the_level_caps_the_shadows_lights_cast)
{
    EngineHarness harness;
    Quality::LoadFromText(ThreeLevels, "test");
    Light* light = harness.Create("Sun")->AddComponent<Light>();
    light->SetShadows(ShadowMode::Smooth);
    // The light asks for Smooth throughout, so the level alone makes the difference: Disabled
    // turns it off, HardOnly lowers it to Sharp and All lets it through.
    const ShadowMode expected[] = {ShadowMode::Off, ShadowMode::Sharp, ShadowMode::Smooth};
    for (int level = 0; level < 3; ++level)
    {
        Quality::SetCurrent(level);
        EXPECT_EQ(light->EffectiveShadows(), expected[level]) << "level " << level;
    }
}

TEST(QualityTest, a_malformed_quality_file_names_the_place)
{
    EngineHarness harness;
    struct Case
    {
        const char* text;
        const char* error;
    };
    // 1e400 is too large for a double and fails while the text is parsed, at a line and column;
    // 1e300 fits a double but not a float, so the setting is named. 4294967297 is 2^32 + 1, which
    // cut to 32 bits would pass as the allowed 1.
    const Case cases[] = {
        {"{", "q.json: file: not valid JSON"},
        {R"({"levels": []})", "q.json: levels: expected a non-empty list"},
        {R"({"levels": [{"shadows": "All"}]})", "q.json: levels[0].name"},
        {R"({"levels": [{"name": "A", "shadows": "Some"}]})", "levels[0].shadows: expected one of Disabled"},
        {R"({"levels": [{"name": "A", "shadowCascades": 3}]})", "levels[0].shadowCascades: expected one of 1, 2, 4"},
        {R"({"levels": [{"name": "A"}, {"name": "A"}]})", "levels[1].name: \"A\" names two levels"},
        {R"({"levels": [{"name": "A", "fog": 1}]})", "levels[0].fog: unknown setting"},
        {R"({"current": 1, "levels": [{"name": "A"}]})", "q.json: current: expected a level index from 0 to 0"},
        {"{\n  \"levels\": [", "q.json: file: not valid JSON: line 2, column 14: syntax error"},
        {"{\"levels\": [{\"name\": \"A\", \"shadowDistance\": 1e400}]}", "line 1, column 45: the number 1e400"},
        {R"({"levels": [{"name": "A", "shadowDistance": 1e300}]})", "levels[0].shadowDistance: expected a number"},
        {R"({"levels": [{"name": "A", "shadowCascades": 4294967297}]})", "levels[0].shadowCascades: expected one of"},
    };
    for (const Case& c : cases)
        EXPECT_ERROR_TEXT(Quality::LoadFromText(c.text, "q.json"), c.error);
    // A failed load keeps the levels in use.
    EXPECT_EQ(Quality::LevelCount(), 4);
}
