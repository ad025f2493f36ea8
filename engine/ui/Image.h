#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine
{
class Sprite;
struct EnumInfo;

enum class ImageMode
{
    Plain,
    NineSlice,
    Tile,
    Fill, ///< only a part is shown, as the fill method and amount say
};
const EnumInfo& DescribeEnum(ImageMode);

enum class FillShape
{
    Horizontal,
    Vertical,
    Arc90,
    Arc180,
    Arc360,
};
const EnumInfo& DescribeEnum(FillShape);

/// A sprite drawn in the rectangle, tinted by the colour. Without a sprite it is a plain coloured rectangle (and
/// still hit-testable).
class Image final : public Graphic
{
    ENGINE_COMPONENT(Image, Graphic)
public:
    Sprite* GetSprite() const { return m_sprite; }
    void SetSprite(Sprite* sprite);

    ImageMode Mode() const { return m_mode; }
    void SetMode(ImageMode type) { m_mode = type; }
    FillShape GetFillShape() const { return m_fillShape; }
    void SetFillShape(FillShape method) { m_fillShape = method; }
    /// The shown part of a filled image, 0..1 (values outside are clamped).
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = Scalar::Saturate(amount); }
    /// The edge or corner the fill starts from (0..3, by method).
    int FillStart() const { return m_fillStart; }
    void SetFillStart(int origin) { m_fillStart = origin; }
    bool FillsClockwise() const { return m_fillsClockwise; }
    void SetFillsClockwise(bool clockwise) { m_fillsClockwise = clockwise; }
    /// Draw the sprite at its own aspect ratio, centred in the rectangle.
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    /// The sprite's size in pixels (0 without a sprite).
    Vector2 NaturalSize() const override;
    /// Where the sprite is drawn in the rectangle's own space: the whole rectangle, or the largest centred part of
    /// the sprite's aspect ratio when the aspect is preserved.
    Rect DrawnRect() const;
    /// Sizes the rectangle to the sprite's size.
    void SizeToSprite();

    static void DeclareFields(FieldList<Image>& f);

private:
    void OnUIAwake() override { m_fillAmount = Scalar::Saturate(m_fillAmount); }

    Sprite* m_sprite = nullptr;
    ImageMode m_mode = ImageMode::Plain;
    FillShape m_fillShape = FillShape::Horizontal;
    float m_fillAmount = 1.0f;
    int m_fillStart = 0;
    bool m_fillsClockwise = true;
    bool m_preserveAspect = false;
};
} // namespace engine
