/*
 * Keeps a chosen index within a list of options, mirrors it in a caption, and builds the pop-up
 * list from scene objects each time it opens. Value changes from SetValue, SetValueSilently and a
 * click in the list go through Set, which refreshes the caption before it raises the event. Show
 * creates a shield and a list under the root canvas, and their click handlers call back into the
 * dropdown through references. Hide destroys both, and it also runs when the dropdown is disabled,
 * since they are not children of the dropdown.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace engine
{
namespace
{
UIRect* AddRect(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                Vector2 sizeOffset)
{
    UIRect* rect = object.AddComponent<UIRect>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchorOffset(position);
    rect->SetSizeOffset(sizeOffset);
    return rect;
}
} // namespace

void DropdownOption::DeclareFields(FieldList<DropdownOption>& f)
{
    f.Add<&DropdownOption::text>("text");
    f.Add<&DropdownOption::image>("image");
}

int Dropdown::Clamped(int value) const
{
    // The size is converted to int before the subtraction, so no options gives -1 instead of a
    // huge unsigned number, and the result is then 0. With three options, 7 becomes 2 and -4
    // becomes 0.
    int last = static_cast<int>(m_options.size()) - 1;
    return last < 0 ? 0 : Scalar::Clamp(value, 0, last);
}

void Dropdown::Set(int value, bool notify)
{
    if (m_options.empty())
        return;
    int v = Clamped(value);
    // Compared after clamping: with three options and a value of 2, setting 9 changes nothing and
    // raises no event.
    if (v == m_value)
        return;
    m_value = v;
    RefreshCaption();
    // The event comes last, so listeners that read the value or the caption find the new state.
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::SetValue(int value)
{
    Set(value, true);
}

void Dropdown::SetValueSilently(int value)
{
    Set(value, false);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options)
{
    m_options = std::move(options);
    // A shorter list may leave the old index past its end; the index is kept where it still fits,
    // even though it may now name a different option.
    m_value = Clamped(m_value);
    RefreshCaption();
}

void Dropdown::ClearOptions()
{
    m_options.clear();
    m_value = 0;
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        m_options.push_back({t, nullptr});
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options)
{
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshCaption();
}

void Dropdown::RefreshCaption()
{
    const DropdownOption* shown = m_options.empty() ? nullptr : &m_options[static_cast<std::size_t>(Clamped(m_value))];
    if (Text* caption = m_captionText.Get())
        caption->SetText(shown ? shown->text : std::string());
    if (Image* image = m_captionImage.Get())
    {
        image->SetSprite(shown ? shown->image : nullptr);
        // The image is switched off when the option has no sprite, so no blank graphic is left in
        // the caption.
        image->SetEnabled(shown && shown->image);
    }
}

Text* Dropdown::CaptionText() const
{
    return m_captionText.Get();
}

void Dropdown::SetCaptionText(Text* text)
{
    m_captionText = text;
    RefreshCaption();
}

Image* Dropdown::CaptionImage() const
{
    return m_captionImage.Get();
}

void Dropdown::SetCaptionImage(Image* image)
{
    m_captionImage = image;
    RefreshCaption();
}

bool Dropdown::IsExpanded() const
{
    return m_list.Get() != nullptr;
}

SceneObject* Dropdown::ListObject() const
{
    return m_list.Get();
}

void Dropdown::Show()
{
    const UIRect* own = GetComponent<UIRect>();
    Canvas* canvas = own ? own->RootCanvas() : nullptr;
    // An open list is left as it is, so a second call cannot add another shield and list.
    if (IsExpanded() || !IsInteractable() || !canvas)
        return;
    SceneObject* root = canvas->GetSceneObject();
    const UIFrame rootFrame = UIRect::FrameOf(*root);

    SceneObject* blocker = SceneObject::Create("Shield", root);
    AddRect(*blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The shield needs a graphic for the pointer to hit, and a transparent one catches clicks
    // without hiding the UI.
    blocker->AddComponent<Image>()->SetColor(Color::Transparent());
    blocker->AddComponent<DropdownShield>()->dropdown = this;
    m_blocker = blocker;

    // The list hangs below the dropdown, as wide as it, one dropdown height per item.
    Vector2 size = own->Size();
    // The corner goes from screen pixels to the root's reference pixels, because the list is a
    // child of the root and not of the dropdown.
    Vector2 bottomLeft = rootFrame.toScreen.Inverse().Apply(own->ScreenCorners()[0]);
    Vector2 rootPivot = rootFrame.local.Center();
    SceneObject* list = SceneObject::Create("Options", root);
    // The anchors sit at the root's centre and the pivot is the list's top left corner. For a
    // dropdown 160 by 30 whose bottom left is at (-80, 100) from that centre, three options give a
    // list 160 by 90 that reaches down to y 10.
    AddRect(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, bottomLeft - rootPivot,
            {size.x, size.y * static_cast<float>(m_options.size())});
    list->AddComponent<Image>();
    auto* column = list->AddComponent<VerticalLayout>();
    column->SetSizesChildWidth(true);
    column->SetSizesChildHeight(true);
    column->SetStretchesChildWidth(true);
    m_list = list;

    int fontSize = m_captionText ? m_captionText->FontSize() : 14;
    for (std::size_t i = 0; i < m_options.size(); ++i)
    {
        SceneObject* item = SceneObject::Create("Option " + std::to_string(i) + ": " + m_options[i].text, list);
        AddRect(*item, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, size);
        item->AddComponent<Image>();
        auto* element = item->AddComponent<LayoutHints>();
        // The column sets the heights of its children, so each item states the dropdown's height
        // as its preferred one.
        element->SetPreferredHeight(size.y);
        auto* choice = item->AddComponent<DropdownItem>();
        choice->dropdown = this;
        choice->index = static_cast<int>(i);
        SceneObject* label = SceneObject::Create("Option Text", item);
        AddRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        auto* text = label->AddComponent<Text>();
        text->SetText(m_options[i].text);
        text->SetFontSize(fontSize);
        // Clicks must reach the item's image, whose object carries the DropdownItem, and not stop
        // at the label.
        text->SetHitTestable(false);
    }
}

void Dropdown::Hide()
{
    Destroy(m_list.Get());
    Destroy(m_blocker.Get());
    // Clearing the references makes IsExpanded false at once, whenever the objects themselves go
    // away.
    m_list = nullptr;
    m_blocker = nullptr;
}

void Dropdown::ChooseFromList(int index)
{
    // Listeners run before the list is closed. Choosing the current option raises no event but
    // still closes the list.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(const PointerEvent&)
{
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnUIAwake()
{
    // The value and options are declared fields that can be filled without Set, so the index is
    // brought into range here.
    m_value = Clamped(m_value);
    RefreshCaption();
}

void Dropdown::OnUIDisable()
{
    // The base version clears the pressed and hovered flags and has to be called from this
    // override.
    Control::OnUIDisable();
    Hide();
}

void Dropdown::DeclareFields(FieldList<Dropdown>& f)
{
    f.Add<&Dropdown::m_options>("options");
    f.Add<&Dropdown::m_value>("value");
    f.Add<&Dropdown::m_captionText>("captionText");
    f.Add<&Dropdown::m_captionImage>("captionImage");
}

void DropdownItem::OnPointerClick(const PointerEvent&)
{
    if (Dropdown* d = dropdown.Get())
        d->ChooseFromList(index);
}

void DropdownShield::OnPointerClick(const PointerEvent&)
{
    if (Dropdown* d = dropdown.Get())
        d->Hide();
}
} // namespace engine
