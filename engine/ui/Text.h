#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace engine
{
struct EnumInfo;

/// Where text sits in its rectangle.
enum class Align9
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};
const EnumInfo& DescribeEnum(Align9);

/// A text drawn in the rectangle. The text is kept exactly as set, rich-text tags included; with rich text on, the
/// tags <b>, <i>, <size=…>, <color=…>, <material=…>, <quad …> and their closing forms take no room.
///
/// No glyphs are rasterised: the preferred size is an estimate with fixed advances, half the font size for a
/// narrow character and the whole font size for a wide one (CJK ideographs, kana, Hangul, full-width forms), one
/// line per '\n', each line `fontSize * lineSpacing` high (an empty text is one line high and 0 wide).
class Text final : public Graphic
{
    ENGINE_COMPONENT(Text, Graphic)
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    /// Font size in reference pixels (>= 1).
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    Align9 Alignment() const { return m_alignment; }
    void SetAlignment(Align9 alignment) { m_alignment = alignment; }
    bool RichText() const { return m_richText; }
    void SetRichText(bool rich);
    /// Line height as a multiple of the font size (> 0).
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

    /// The text as shown: without rich-text tags when rich text is on.
    std::string ShownText() const;
    Vector2 NaturalSize() const override;
    float NaturalWidth() const { return NaturalSize().x; }
    float NaturalHeight() const { return NaturalSize().y; }

    /// `text` without the rich-text tags listed above.
    static std::string StripTags(std::string_view text);
    /// The fixed-advance size of text shown without tags, reference pixels.
    static Vector2 EstimateSize(std::string_view shown, int fontSize, float lineSpacing);

    static void DeclareFields(FieldList<Text>& f);

private:
    /// Tells the layout when the preferred size is no longer `before` (layouts and fitters read it).
    void NoteSize(Vector2 before) const;

    std::string m_text;
    int m_fontSize = 14;
    Align9 m_alignment = Align9::TopLeft;
    bool m_richText = true;
    float m_lineSpacing = 1.0f;
};
} // namespace engine
