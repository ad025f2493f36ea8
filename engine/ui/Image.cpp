/*
 * Works out which part of an image's rectangle its sprite covers, and can give the rectangle the
 * sprite's own size. The sprite's size drives both; without a sprite it counts as zero and the
 * rectangle is left as it is.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UIRect.h"

namespace engine
{
const EnumInfo& DescribeEnum(ImageType)
{
    static const EnumInfo info{{{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(FillMethod)
{
    static const EnumInfo info{
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}}};
    return info;
}

Vector2 Image::PreferredSize() const
{
    return m_sprite ? m_sprite->Size() : Vector2{};
}

Rect Image::DrawnRect() const
{
    const UIRect* rect = GetUIRect();
    Rect r = rect ? rect->GetRect() : Rect{};
    Vector2 sprite = PreferredSize();
    // A zero or negative side would make the ratios below meaningless or divide by zero, so the
    // full rectangle is returned.
    if (!m_preserveAspect || sprite.x <= 0 || sprite.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = sprite.x / sprite.y;
    Vector2 size{r.width, r.height};
    // A 200 by 100 rectangle with a square sprite: 2 > 1, so the width becomes 100 and the
    // centring moves the left edge in by 50.
    if (r.width / r.height > aspect)
        size.x = r.height * aspect;
    else
        size.y = r.width / aspect;
    Vector2 c = r.Center();
    return Rect{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

void Image::SetNativeSize()
{
    if (UIRect* rect = GetUIRect(); rect && m_sprite)
        rect->SetSize(m_sprite->Size());
}

void Image::DeclareFields(FieldList<Image>& f)
{
    f.Add<&Image::m_sprite>("sprite");
    f.Add<&Image::m_imageType>("imageType");
    f.Add<&Image::m_fillMethod>("fillMethod");
    f.Add<&Image::m_fillAmount>("fillAmount");
    f.Add<&Image::m_fillOrigin>("fillOrigin");
    f.Add<&Image::m_fillClockwise>("fillClockwise");
    f.Add<&Image::m_preserveAspect>("preserveAspect");
}
} // namespace engine
