/*
 * Keeps a chosen index within a list of options, mirrors the choice in a caption, and builds a
 * clickable list on demand. Value changes go through Set, which refreshes the caption and then
 * raises the event if asked. Show creates a blocker and a list under the root canvas; the items
 * and the blocker hold a reference back to the dropdown and report clicks to ChooseFromList or
 * Hide. The reference to the list object doubles as the open state.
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
                Vector2 sizeDelta)
{
    UIRect* rect = object.AddComponent<UIRect>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(sizeDelta);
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
    // Without options the last index is -1, which is no valid range to clamp to, so the value
    // falls back to 0.
    int last = static_cast<int>(m_options.size()) - 1;
    return last < 0 ? 0 : Mathf::Clamp(value, 0, last);
}

void Dropdown::Set(int value, bool notify)
{
    if (m_options.empty())
        return;
    // Clamped before the comparison: with three options and value 2, setting 9 gives 2 again and
    // raises no event.
    int v = Clamped(value);
    if (v == m_value)
        return;
    // The value and caption are updated before the event, so a handler that reads them sees the
    // new choice.
    m_value = v;
    RefreshShownValue();
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::SetValue(int value)
{
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    Set(value, false);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options)
{
    m_options = std::move(options);
    // An index past the new end moves to the last option: value 4 with two new options becomes 1.
    m_value = Clamped(m_value);
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    m_options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        m_options.push_back({t, nullptr});
    // The value stays as it was, but the caption can change: the first options added to an empty
    // dropdown make option 0 visible.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options)
{
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    const DropdownOption* shown = m_options.empty() ? nullptr : &m_options[static_cast<std::size_t>(Clamped(m_value))];
    if (Text* caption = m_captionText.Get())
        caption->SetText(shown ? shown->text : std::string());
    if (Image* image = m_captionImage.Get())
    {
        image->SetSprite(shown ? shown->image : nullptr);
        // Hides the image when the shown option has no sprite or there are no options.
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
    RefreshShownValue();
}

Image* Dropdown::CaptionImage() const
{
    return m_captionImage.Get();
}

void Dropdown::SetCaptionImage(Image* image)
{
    m_captionImage = image;
    RefreshShownValue();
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
    // A second list is never opened over the first, and a dropdown without its own rectangle has
    // no canvas here, so it stops too.
    if (IsExpanded() || !IsInteractable() || !canvas)
        return;
    SceneObject* root = canvas->GetSceneObject();
    const UIFrame rootFrame = UIRect::FrameOf(*root);

    // Created before the list, which has to lie in front of it to receive clicks. Its clear image
    // is there as a graphic for the pointer to hit.
    SceneObject* blocker = SceneObject::Create("Blocker", root);
    AddRect(*blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->AddComponent<DropdownBlocker>()->dropdown = this;
    m_blocker = blocker;

    // The list hangs below the dropdown, as wide as it, one dropdown height per item.
    Vector2 size = own->Size();
    // Screen pixels are converted back to the root's units, because the list is placed under the
    // root and not under the dropdown.
    Vector2 bottomLeft = rootFrame.toScreen.Inverse().Apply(own->ScreenCorners()[0]);
    Vector2 rootPivot = rootFrame.local.Center();
    SceneObject* list = SceneObject::Create("Dropdown List", root);
    // The anchors sit at the root's centre, so the position is taken relative to it. The pivot is
    // the list's top left corner, which makes it grow downwards: a 160 by 30 dropdown with four
    // options gets a list of 160 by 120.
    AddRect(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, bottomLeft - rootPivot,
            {size.x, size.y * static_cast<float>(m_options.size())});
    list->AddComponent<Image>();
    auto* column = list->AddComponent<VerticalLayout>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    m_list = list;

    int fontSize = m_captionText ? m_captionText->FontSize() : 14;
    for (std::size_t i = 0; i < m_options.size(); ++i)
    {
        SceneObject* item = SceneObject::Create("Item " + std::to_string(i) + ": " + m_options[i].text, list);
        AddRect(*item, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, size);
        item->AddComponent<Image>();
        auto* element = item->AddComponent<LayoutElement>();
        // One dropdown height per item, matching the list height computed above.
        element->SetPreferredHeight(size.y);
        auto* choice = item->AddComponent<DropdownItem>();
        choice->dropdown = this;
        choice->index = static_cast<int>(i);
        SceneObject* label = SceneObject::Create("Item Label", item);
        AddRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        auto* text = label->AddComponent<Text>();
        text->SetText(m_options[i].text);
        text->SetFontSize(fontSize);
        // The label must not catch the pointer, so that the click lands on the item's own image,
        // beside the click handler.
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide()
{
    Destroy(m_list.Get());
    Destroy(m_blocker.Get());
    // Cleared at once so that IsExpanded turns false here and a following Show can build a new
    // list.
    m_list = nullptr;
    m_blocker = nullptr;
}

void Dropdown::ChooseFromList(int index)
{
    // The event is raised while the list is still open. Picking the current option raises none but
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
    // The value and the options are separate declared fields, so the index is brought into range
    // before use, without an event.
    m_value = Clamped(m_value);
    RefreshShownValue();
}

void Dropdown::OnUIDisable()
{
    Selectable::OnUIDisable();
    // The list and blocker live under the root canvas, so they would stay on screen if not removed
    // here.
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

void DropdownBlocker::OnPointerClick(const PointerEvent&)
{
    if (Dropdown* d = dropdown.Get())
        d->Hide();
}
} // namespace engine
