#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine
{
class Sprite;
struct EnumInfo;

enum class ImageType
{
    Simple,
    Sliced,
    Tiled,
    Filled, ///< only a part is shown, as the fill method and amount say
};
const EnumInfo& DescribeEnum(ImageType);

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial90,
    Radial180,
    Radial360,
};
const EnumInfo& DescribeEnum(FillMethod);

/// A sprite drawn in the rectangle, tinted by the colour. Without a sprite it is a plain coloured rectangle (and
/// still hit-testable).
class Image final : public Graphic
{
    ENGINE_COMPONENT(Image, Graphic)
public:
    Sprite* GetSprite() const { return m_sprite; }
    void SetSprite(Sprite* sprite) { m_sprite = sprite; }

    ImageType GetImageType() const { return m_imageType; }
    void SetImageType(ImageType type) { m_imageType = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    /// The shown part of a filled image, 0..1 (values outside are clamped).
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }
    /// The edge or corner the fill starts from (0..3, by method).
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    /// Draw the sprite at its own aspect ratio, centred in the rectangle.
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    /// The sprite's size in pixels (0 without a sprite).
    Vector2 PreferredSize() const override;
    /// Where the sprite is drawn in the rectangle's own space: the whole rectangle, or the largest centred part of
    /// the sprite's aspect ratio when the aspect is preserved.
    Rect DrawnRect() const;
    /// Sizes the rectangle to the sprite's size.
    void SetNativeSize();

    static void DeclareFields(FieldList<Image>& f);

private:
    void OnUIAwake() override { m_fillAmount = Mathf::Clamp01(m_fillAmount); }

    Sprite* m_sprite = nullptr;
    ImageType m_imageType = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};
} // namespace engine
