// Sprites by path and the text size estimate.
#include "UiTestSupport.h"

#include "engine/core/Assets.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace
{
// Builds just the start of a PNG file: signature, header chunk length and name, then width and
// height. No checksum or pixels follow, which is enough for a sprite to learn its size.
std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The explicit length 4 keeps the zero bytes; without it the string would end at the first one
    // and be empty.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the highest byte first: 200 becomes 0, 0, 0, 200.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    // Five more bytes complete the 13 the chunk length announces: 4 + 4 + 5.
    return bytes + std::string(5, '\0');
}

// Adds nothing to the shared UI fixture but a suite name.
class Sprites : public uitest::UiTest
{
};
} // namespace

TEST_F(Sprites, exist_as_pictures_descriptions_or_list_entries)
{
    Assets::RegisterText("SpriteTest/icon.png", PngHeader(64, 32));
    Assets::RegisterText("SpriteTest/frame.json", R"({"sprite": {"width": 12, "height": 8}})");
    Assets::RegisterText("SpriteTest/sprites.json", R"({"listed": [20, 10], "unsized": []})");
    Assets::RegisterText("SpriteTest/panel.json", R"({"format": 1, "objects": [{"name": "Panel"}]})");
    struct SpriteCase
    {
        const char* path;
        bool exists;
        Vector2 size;
    };
    // Paths carry no extension. An empty size list still makes a sprite, of size 0 by 0, whereas a
    // JSON file without a sprite entry, like the panel, is not one.
    const SpriteCase cases[] = {
        {"SpriteTest/icon", true, {64, 32}},   {"SpriteTest/frame", true, {12, 8}},
        {"SpriteTest/listed", true, {20, 10}}, {"SpriteTest/unsized", true, {0, 0}},
        {"SpriteTest/panel", false, {}},       {"SpriteTest/missing", false, {}},
    };
    for (const SpriteCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        Sprite* sprite = Assets::Load<Sprite>(c.path);
        ASSERT_EQ(sprite != nullptr, c.exists);
        if (sprite)
        {
            EXPECT_EQ(sprite->Size(), c.size);
            EXPECT_EQ(sprite->Path(), c.path);
        }
    }
    std::vector<std::string> names;
    for (Sprite* s : Assets::LoadFolder<Sprite>("SpriteTest"))
        names.push_back(s->Name());
    // Sorted by name, not in order of registration; neither the panel nor the list file itself
    // appears.
    EXPECT_EQ(names, (std::vector<std::string>{"frame", "icon", "listed", "unsized"}));
}

TEST_F(Sprites, a_damaged_sprite_file_is_an_error_naming_it)
{
    Assets::RegisterText("SpriteBad/broken.png", "not a picture");
    Assets::RegisterText("SpriteBad/sizes.json", R"({"sprite": {"width": -3}})");
    std::string error;
    EXPECT_EQ(Assets::Load(TypeOf<Sprite>(), "SpriteBad/broken", &error), nullptr);
    // The request had no extension, but the message must name the actual file.
    EXPECT_NE(error.find("SpriteBad/broken.png"), std::string::npos) << error;
    EXPECT_EQ(Assets::Load(TypeOf<Sprite>(), "SpriteBad/sizes", &error), nullptr);
    EXPECT_NE(error.find("SpriteBad/sizes.json"), std::string::npos) << error;
}

TEST_F(Sprites, an_image_that_keeps_its_aspect_draws_centred_inside_its_rectangle)
{
    Assets::RegisterText("SpriteAspect/wide.png", PngHeader(200, 100));
    SceneObject* o = Box("Icon", nullptr, {0, 0}, {100, 100});
    auto* image = o->GetComponent<Image>();
    image->SetSprite(Assets::Load<Sprite>("SpriteAspect/wide"));
    EXPECT_EQ(image->DrawnRect(), (Rect{-50, -50, 100, 100}));
    image->SetPreserveAspect(true);
    // The sprite is twice as wide as high, so at full width 100 it is 50 high, and centring puts
    // its lower edge at -25.
    EXPECT_EQ(image->DrawnRect(), (Rect{-50, -25, 100, 50}));
    image->SizeToSprite();
    EXPECT_EQ(RectOf(o)->Size(), (Vector2{200, 100}));
}

TEST(TextEstimate, measures_narrow_and_wide_characters_and_lines)
{
    struct EstimateCase
    {
        const char* text;
        int fontSize;
        Vector2 size;
    };
    // A narrow character is half the font size wide, a wide one the full size, counted by
    // character and not by byte: "Start" at 20 is 5 * 10 = 50. The widest line sets the width.
    // Empty text is still one line high, and a final line break opens another line, so
    // "ab\nabcd\n" has three.
    const EstimateCase cases[] = {
        {"", 20, {0, 20}},
        {"Start", 20, {50, 20}},
        {"\xe5\xbc\x80\xe5\xa7\x8b", 20, {40, 20}}, // two ideographs
        {"ab\nabcd\n", 10, {20, 30}},
        {"x\xef\xbc\x81", 30, {45, 30}}, // a full-width exclamation mark
    };
    for (const EstimateCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text::EstimateSize(c.text, c.fontSize, 1.0f), c.size);
    }
    // The last argument scales the line height: 2 lines * 10 * 1.5 = 30.
    EXPECT_EQ(Text::EstimateSize("a\nb", 10, 1.5f), (Vector2{5, 30}));
}

TEST(TextEstimate, strips_only_rich_text_tags)
{
    struct TagCase
    {
        const char* typed;
        const char* shown;
    };
    // An opening tag goes only if it is known, closed and in its proper form: color and size with
    // a value, b and i without. Closing tags are judged on their own, so "</b>" goes even where
    // "<b=1>" stays.
    const TagCase cases[] = {
        {"A <color='#ff0000'>kill</color> B", "A kill B"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<size=30>big</size>", "big"},
        {"1 < 2 and <x> stays", "1 < 2 and <x> stays"},
        {"<b=1>no value for b</b>", "<b=1>no value for b"},
        {"<color>needs a value", "<color>needs a value"},
        {"unclosed <color='red'", "unclosed <color='red'"},
    };
    for (const TagCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Text::StripTags(c.typed), c.shown);
    }
}
