/*
 * Works out the size and place of a sprite in its rectangle. NaturalSize feeds the other steps:
 * SetSprite compares it to detect a change of size, and DrawnRect takes the aspect ratio from it.
 * The mode and fill settings are only stored here.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UIRect.h"

namespace engine
{
const EnumInfo& DescribeEnum(ImageMode)
{
    static const EnumInfo info{{{"Plain", 0}, {"NineSlice", 1}, {"Tile", 2}, {"Fill", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(FillShape)
{
    static const EnumInfo info{{{"Horizontal", 0}, {"Vertical", 1}, {"Arc90", 2}, {"Arc180", 3}, {"Arc360", 4}}};
    return info;
}

void Image::SetSprite(Sprite* sprite)
{
    // Measured before the pointer is replaced, so swapping in a sprite of the same size leaves the
    // layout alone.
    Vector2 before = NaturalSize();
    m_sprite = sprite;
    if (!(NaturalSize() == before))
        UIStamp::TouchLayout(); // layouts and fitters size an image by its sprite
}

Vector2 Image::NaturalSize() const
{
    return m_sprite ? m_sprite->Size() : Vector2{};
}

Rect Image::DrawnRect() const
{
    const UIRect* rect = GetUIRect();
    Rect r = rect ? rect->GetRect() : Rect{};
    Vector2 sprite = NaturalSize();
    if (!m_preserveAspect || sprite.x <= 0 || sprite.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = sprite.x / sprite.y;
    Vector2 size{r.width, r.height};
    // A square sprite in a 200 x 100 rectangle: 2 > 1, so the height stays 100 and the width
    // shrinks to 100.
    if (r.width / r.height > aspect)
        size.x = r.height * aspect;
    else
        size.y = r.width / aspect;
    Vector2 c = r.Center();
    return Rect{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

void Image::SizeToSprite()
{
    if (UIRect* rect = GetUIRect(); rect && m_sprite)
        rect->SetSize(m_sprite->Size());
}

void Image::DeclareFields(FieldList<Image>& f)
{
    f.Add<&Image::m_sprite>("sprite");
    f.Add<&Image::m_mode>("mode");
    f.Add<&Image::m_fillShape>("fillShape");
    // Bypasses the clamp in SetFillAmount; OnUIAwake saturates the value instead.
    f.Add<&Image::m_fillAmount>("fillAmount");
    f.Add<&Image::m_fillStart>("fillStart");
    f.Add<&Image::m_fillsClockwise>("fillsClockwise");
    f.Add<&Image::m_preserveAspect>("preserveAspect");
}
} // namespace engine
