#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

#include <array>

namespace engine
{
namespace
{
bool IsTagName(std::string_view name)
{
    static constexpr std::array<std::string_view, 6> names{"b", "i", "size", "color", "material", "quad"};
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

/// Length of the rich-text tag at the start of `rest` (0 when it does not start with one).
std::size_t TagLength(std::string_view rest)
{
    if (rest.size() < 3 || rest[0] != '<')
        return 0;
    std::size_t close = rest.find('>');
    if (close == std::string_view::npos)
        return 0;
    std::string_view body = rest.substr(1, close - 1);
    if (!body.empty() && body[0] == '/')
        return IsTagName(body.substr(1)) ? close + 1 : 0;
    std::size_t end = body.find_first_of("= ");
    std::string_view name = body.substr(0, end);
    if (!IsTagName(name))
        return 0;
    // Tags with a value need one; b and i take none.
    bool valued = name != "b" && name != "i";
    // With size=20 between the brackets, end is 4, so the tag has the value it needs and all 9
    // characters count; a bare size, or a b followed by a space, gives 0 and stays visible as
    // text.
    return (valued == (end != std::string_view::npos)) ? close + 1 : 0;
}

/// Decodes the code point at `i` and moves `i` past it (a broken sequence counts as one narrow character).
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the string must not be read past it, so its lead byte then
    // stands alone.
    if (i + static_cast<std::size_t>(extra) >= s.size())
        extra = 0;
    for (int k = 1; k <= extra; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            extra = 0;
    // The mask drops the length bits of the lead byte: for E6 97 A5, extra is 2, 0xE6 & 0x0F gives
    // 6, and the two six-bit steps below make 0x65E5, which is wide.
    char32_t cp = extra == 0 ? lead : lead & (0x7F >> (extra + 1));
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    i += 1 + static_cast<std::size_t>(extra);
    return cp;
}

bool IsWide(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
} // namespace

const EnumInfo& DescribeEnum(Align9)
{
    static const EnumInfo info{{{"TopLeft", 0},
                                {"Top", 1},
                                {"TopRight", 2},
                                {"Left", 3},
                                {"Center", 4},
                                {"Right", 5},
                                {"BottomLeft", 6},
                                {"Bottom", 7},
                                {"BottomRight", 8}}};
    return info;
}

// Works in a single pass: a tag that only forms once another is removed stays in the result.
std::string Text::StripTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        if (std::size_t n = TagLength(text.substr(i)))
        {
            i += n;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

Vector2 Text::EstimateSize(std::string_view shown, int fontSize, float lineSpacing)
{
    float em = static_cast<float>(fontSize < 1 ? 1 : fontSize);
    float lineHeight = em * (lineSpacing > 0 ? lineSpacing : 1.0f);
    float widest = 0;
    float line = 0;
    int lines = 1;
    for (std::size_t i = 0; i < shown.size();)
    {
        char32_t cp = NextCodePoint(shown, i);
        if (cp == U'\n')
        {
            widest = Scalar::Max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        if (cp == U'\r')
            continue;
        line += IsWide(cp) ? em : em * 0.5f;
    }
    widest = Scalar::Max(widest, line);
    return {widest, lineHeight * static_cast<float>(lines)};
}

std::string Text::ShownText() const
{
    return m_richText ? StripTags(m_text) : m_text;
}

void Text::SetText(std::string text)
{
    if (text == m_text)
        return;
    Vector2 before = NaturalSize();
    m_text = std::move(text);
    NoteSize(before);
}

void Text::SetFontSize(int size)
{
    Vector2 before = NaturalSize();
    m_fontSize = size < 1 ? 1 : size;
    NoteSize(before);
}

void Text::SetRichText(bool rich)
{
    Vector2 before = NaturalSize();
    m_richText = rich;
    NoteSize(before);
}

void Text::SetLineSpacing(float spacing)
{
    Vector2 before = NaturalSize();
    m_lineSpacing = spacing;
    NoteSize(before);
}

void Text::NoteSize(Vector2 before) const
{
    // A text that changes without changing its size (a counter going from 12 to 13) needs no layout pass.
    if (!(NaturalSize() == before))
        UIStamp::TouchLayout();
}

Vector2 Text::NaturalSize() const
{
    if (!m_richText)
        return EstimateSize(m_text, m_fontSize, m_lineSpacing);
    return EstimateSize(StripTags(m_text), m_fontSize, m_lineSpacing);
}

void Text::DeclareFields(FieldList<Text>& f)
{
    f.Add<&Text::m_text>("text");
    f.Add<&Text::m_fontSize>("fontSize");
    f.Add<&Text::m_alignment>("alignment");
    f.Add<&Text::m_richText>("richText");
    f.Add<&Text::m_lineSpacing>("lineSpacing");
}
} // namespace engine
