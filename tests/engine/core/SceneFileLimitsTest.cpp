// Scene and template files written to hurt: deep nesting, templates that multiply, numbers out of range, values
// below a field's least value. Each must end in a FormatError that names the file and the place.
#include "engine/core/Assets.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Carries one field of each kind that the bounds are tested on. The default of 1 satisfies them
// all: count above 0, radius at least 0, weight above 0.5, each part of size at least 0.
class SfLimited : public Component
{
    ENGINE_COMPONENT(SfLimited, Component)
public:
    int count = 1;
    float radius = 1;
    double weight = 1;
    Vector3 size{1, 1, 1};
    static void DeclareFields(FieldList<SfLimited>& f)
    {
        // A bound applies to the field added just before it, so the order of this chain matters.
        // Above excludes the bound itself and AtLeast includes it.
        f.Add<&SfLimited::count>("count")
            .Above(0)
            .Add<&SfLimited::radius>("radius")
            .AtLeast(0)
            .Add<&SfLimited::weight>("weight")
            .Above(0.5)
            .Add<&SfLimited::size>("size")
            .AtLeast(0);
    }
};

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

/// A file of one root: `levels` objects, each the only child of the one before, around `innermost`.
std::string Nest(std::size_t levels, const std::string& innermost)
{
    // Each level opens two brackets, an object and its children array, and the file itself opens
    // two more. JSON depth therefore grows twice as fast as object depth.
    return R"({"objects": [)" + Repeat(R"({"name": "n", "children": [)", levels) + innermost + Repeat("]}", levels) +
           "]}";
}

std::string NestedChildren(std::size_t depth)
{
    // The innermost object is the last level, hence one wrapper fewer. depth must be at least 1,
    // as 0 would wrap around to a huge count.
    return Nest(depth - 1, R"({"name": "n"})");
}

/// An entry that places `copies` copies of `templatePath`, as a comma-separated list.
std::string Copies(const std::string& templatePath, int copies)
{
    std::string out;
    for (int i = 0; i < copies; ++i)
        out += std::string(i ? ", " : "") + R"({"template": ")" + templatePath + R"("})";
    return out;
}

class SceneFileLimitsTest : public ::testing::Test
{
protected:
    // The harness member is constructed before this body runs, so the type is registered with the
    // harness in place and ahead of any read that names it.
    SceneFileLimitsTest() { TypeRegistry::Register<SfLimited>(); }

    testsupport::EngineHarness harness;
};

TEST_F(SceneFileLimitsTest, children_nested_far_too_deep_are_refused_at_the_bracket_that_goes_too_deep)
{
    // 20 000 levels overflowed the stack of the recursive object builder.
    std::string text = NestedChildren(20000);
    std::size_t tooDeep = 0;
    // Counts opening brackets until the depth first passes the limit. The text has no closing
    // bracket before that point, so counting openings is enough. The index is stepped once more
    // after that bracket, which turns it into the 1-based column the message gives.
    for (int depth = 0; depth <= JsonMaxDepth; ++tooDeep)
        depth += text[tooDeep] == '[' || text[tooDeep] == '{';
    EXPECT_ERROR_TEXT(SceneFile::Read("deep.json", text), "deep.json");
    EXPECT_ERROR_TEXT(SceneFile::Read("deep.json", text), "line 1, column " + std::to_string(tooDeep));
    EXPECT_ERROR_TEXT(SceneFile::Read("deep.json", text), "nested more than 256 deep");
}

TEST_F(SceneFileLimitsTest, a_deep_array_followed_by_a_key_is_refused_before_the_parser_copies_it)
{
    // Growing an object's member list copied the deep value recursively: 100 000 levels overflowed the stack.
    std::string text = R"({"settings": {"x": )" + Repeat("[", 100000) + Repeat("]", 100000) + R"(, "y": 1},
        "objects": []})";
    EXPECT_ERROR_TEXT(SceneFile::Read("settings.json", text), "settings.json: bad JSON: line 1, column");
    EXPECT_ERROR_TEXT(SceneFile::Read("settings.json", text), "nested more than 256 deep");
}

TEST_F(SceneFileLimitsTest, files_just_within_the_limits_load)
{
    EXPECT_EQ(SceneFile::Read("ok.json", NestedChildren(100)).roots.size(), 1u);
    // The file object and the settings object use two levels, so JsonMaxDepth - 2 arrays reach the
    // limit exactly.
    std::string settings = R"({"settings": {"x": )" + Repeat("[", JsonMaxDepth - 2) + Repeat("]", JsonMaxDepth - 2) +
                           R"(}, "objects": []})";
    EXPECT_NE(SceneFile::Read("ok.json", settings).settingsJson.find("[[]]"), std::string::npos);
}

TEST_F(SceneFileLimitsTest, templates_that_copy_each_other_stop_at_the_object_limit)
{
    // Each level places ten copies of the one below: ten copies of level 4 make 111 110 objects.
    Assets::RegisterText("Fan/l1.json", R"({"objects": [{"name": "l1", "children": [)" +
                                            Repeat(R"({"name": "leaf"}, )", 9) + R"({"name": "leaf"}]}]})");
    // A copy of level 1 is 11 objects, level 2 is 1 + 10 * 11 = 111, level 3 is 1111 and level 4
    // is 11111.
    for (int level = 2; level <= 4; ++level)
        Assets::RegisterText("Fan/l" + std::to_string(level) + ".json",
                             R"({"objects": [{"name": "l", "children": [)" +
                                 Copies("Fan/l" + std::to_string(level - 1), 10) + "]}]}");
    const std::string scene = R"({"objects": [{"name": "Root", "children": [)" + Copies("Fan/l4", 10) + "]}]}";
    // The tenth copy takes the total past the limit. It has no name in the scene file, so the path
    // gives its index, counted from 0.
    EXPECT_ERROR_TEXT(SceneFile::Read("fan.json", scene), "fan.json: object \"Root/#9\"");
    EXPECT_ERROR_TEXT(SceneFile::Read("fan.json", scene), "more than 100000 objects (template copies included)");
    // Nine copies stay within the limit.
    const std::string nine = R"({"objects": [{"name": "Root", "children": [)" + Copies("Fan/l4", 9) + "]}]}";
    // 9 * 11111 = 99999 objects, and Root makes exactly 100000.
    EXPECT_EQ(SceneFile::Read("fan.json", nine).roots.at(0)->ChildCount(), 9u);
}

TEST_F(SceneFileLimitsTest, an_object_of_more_components_than_the_limit_is_refused_before_any_is_made)
{
    // The last entry is written apart to avoid a trailing comma, so components must be at least 1.
    auto object = [](std::size_t components)
    {
        return R"({"objects": [{"name": "Root", "children": [{"name": "Many", "components": [)" +
               Repeat(R"({"type": "SfLimited"}, )", components - 1) + R"({"type": "SfLimited"}]}]}]})";
    };
    // The limit counts listed components only; the transform comes on top, which is why
    // ComponentCount is one higher.
    const SceneFileContent held = SceneFile::Read("ok.json", object(SceneFile::MaxComponents));
    EXPECT_EQ(held.roots.at(0)->Child(0)->ComponentCount(), SceneFile::MaxComponents + 1)
        << "the listed components and the transform";
    // As a template too: its copies would each start that many components.
    Assets::RegisterText("Many/t.json", object(SceneFile::MaxComponents + 1));
    std::string error;
    EXPECT_EQ(Assets::LoadTemplate("Many/t", &error), nullptr);
    EXPECT_NE(error.find("object \"Root/Many\""), std::string::npos) << error;
    EXPECT_NE(error.find("an object lists 257 components, more than the 256 an object may have"), std::string::npos)
        << error;
}

TEST_F(SceneFileLimitsTest, a_template_placed_deep_counts_its_own_depth)
{
    // One file holds at most about 127 levels; a template inside a template holds more.
    Assets::RegisterText("Deep/t.json", NestedChildren(100));
    Assets::RegisterText("Deep/u.json", Nest(99, R"({"template": "Deep/t"})"));
    ASSERT_NE(Assets::LoadTemplate("Deep/u"), nullptr) << "199 levels";
    // The scene text itself is only 2 + 2 * 57 + 1 = 117 brackets deep, so it is the depth of
    // objects across templates that is tested here, not the JSON limit.
    EXPECT_EQ(SceneFile::Read("ok.json", Nest(57, R"({"template": "Deep/u"})")).roots.size(), 1u)
        << "57 + 199 = 256 levels";
    // One level more makes 58 + 199 = 257. The path in the error stops at the placed entry, the
    // first child under 58 objects named n.
    std::string deeper = Nest(58, R"({"template": "Deep/u"})");
    EXPECT_ERROR_TEXT(SceneFile::Read("deeper.json", deeper), "deeper.json: object \"" + Repeat("n/", 58) + "#0\"");
    EXPECT_ERROR_TEXT(SceneFile::Read("deeper.json", deeper), "objects nested more than 256 deep");
}

TEST_F(SceneFileLimitsTest, a_long_chain_of_templates_each_inside_the_next_is_refused)
{
    // Each template is read while the one that places it is half built: 20 000 of them overflowed the stack.
    const int chain = 20000;
    for (int i = 0; i < chain; ++i)
        Assets::RegisterText("Chain/t" + std::to_string(i) + ".json",
                             i + 1 < chain ? R"({"objects": [{"name": "t", "children": [{"template": "Chain/t)" +
                                                 std::to_string(i + 1) + R"("}]}]})"
                                           : R"({"objects": [{"name": "end"}]})");
    std::string error;
    EXPECT_EQ(Assets::LoadTemplate("Chain/t0", &error), nullptr);
    // t0 to t15 are the 16 templates around t16, so loading stops there and does not get to the
    // far end of the chain.
    EXPECT_NE(error.find("the template \"Chain/t16\" is placed inside 16 templates"), std::string::npos) << error;
    // t19990 to t19999 are ten templates, well within the limit.
    EXPECT_NE(Assets::LoadTemplate("Chain/t19990"), nullptr) << "a short chain loads";
}

// objects is the JSON text of the file's "objects" array; each expected string must occur in the
// error.
struct NumberCase
{
    const char* what;
    std::string objects;
    std::vector<std::string> expected;
};

TEST_F(SceneFileLimitsTest, numbers_out_of_range_name_the_file_and_the_place)
{
    const std::vector<NumberCase> cases = {
        {"beyond a double",
         "[\n  {\"name\": \"A\",\n   \"position\": [0, 1e400, 0]}]",
         {"numbers.json: bad JSON: line 3, column 20: the number 1e400 is out of range"}},
        {"beyond a float in a vector",
         R"([{"name": "A", "position": [0, 1e300, 0]}])",
         {"numbers.json: object \"A\", field \"position\"", "1e+300 is out of range for a 32-bit float"}},
        {"beyond a float in a field",
         R"([{"name": "A", "components": [{"type": "SfLimited", "radius": -1e39}]}])",
         {"object \"A\", component SfLimited, field \"radius\"", "out of range for a 32-bit float"}},
        {"an integer beyond 64 bits",
         R"([{"name": "A", "components": [{"type": "SfLimited", "count": 1e19}]}])",
         {"field \"count\"", "expected an integer"}},
        {"an integer beyond its field",
         R"([{"name": "A", "components": [{"type": "SfLimited", "count": 4294967297}]}])",
         {"field \"count\"", "4294967297 out of range"}},
    };
    for (const NumberCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string& text : c.expected)
            EXPECT_ERROR_TEXT(SceneFile::Read("numbers.json", R"({"objects": )" + c.objects + "}"), text);
    }
}

TEST_F(SceneFileLimitsTest, values_below_a_fields_least_value_and_zero_scales_are_refused)
{
    // 0 for count and 0.5 for weight are the bounds themselves, refused because Above is strict.
    // In size only the middle part is negative, so the parts must be checked one by one.
    const std::vector<NumberCase> cases = {
        {"negative",
         R"([{"name": "A", "components": [{"type": "SfLimited", "radius": -0.5}]}])",
         {"object \"A\", component SfLimited, field \"radius\"", "expected a value of at least 0, found -0.5"}},
        {"zero where it must be above",
         R"([{"name": "A", "components": [{"type": "SfLimited", "count": 0}]}])",
         {"field \"count\"", "expected a value above 0, found 0"}},
        {"a double at its bound",
         R"([{"name": "A", "components": [{"type": "SfLimited", "weight": 0.5}]}])",
         {"field \"weight\"", "above 0.5"}},
        {"one negative component",
         R"([{"name": "A", "components": [{"type": "SfLimited", "size": [1, -2, 1]}]}])",
         {"field \"size\"", "expected components of at least 0, found [1,-2,1]"}},
        {"zero scale",
         R"([{"name": "A", "children": [{"name": "B", "scale": [1, 0, 1]}]}])",
         {"object \"A/B\", field \"scale\"", "no component of a scale may be 0"}},
        {"zero scale on a template copy", R"([{"template": "Limits/t", "scale": [0, 0, 0]}])", {"field \"scale\""}},
    };
    // The template itself is valid; the zero scale stands on the entry that places it, which is
    // checked as well.
    Assets::RegisterText("Limits/t.json", R"({"objects": [{"name": "t"}]})");
    for (const NumberCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string& text : c.expected)
            EXPECT_ERROR_TEXT(SceneFile::Read("least.json", R"({"objects": )" + c.objects + "}"), text);
    }
}

TEST_F(SceneFileLimitsTest, values_at_a_fields_least_value_and_negative_scales_load)
{
    // The values sit at or near their bounds: 0 is allowed for radius and size, 1 is the least
    // integer above 0, and 0.75 lies above 0.5.
    auto content = SceneFile::Read("ok.json", R"({"objects": [{"name": "A", "scale": [-1, 2, 1], "components": [
        {"type": "SfLimited", "count": 1, "radius": 0, "weight": 0.75, "size": [0, 0, 0]}]}]})");
    const SceneObject& a = *content.roots.at(0);
    EXPECT_EQ(a.GetTransform()->LocalScale(), (Vector3{-1, 2, 1})) << "a mirror is a valid scale";
    const auto* limited = a.GetComponent<SfLimited>();
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->radius, 0.0f);
    EXPECT_EQ(limited->size, (Vector3{0, 0, 0}));
}
} // namespace
