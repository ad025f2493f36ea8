#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Control.h"

#include <string>
#include <vector>

namespace engine
{
class Image;
class Sprite;
class Text;

/// One choice of a dropdown.
struct DropdownOption
{
    std::string text;
    Sprite* image = nullptr;

    static void DeclareFields(FieldList<DropdownOption>& f);
};

/// A choice among options. The value is the index of the chosen option, clamped to the options; the caption text
/// (and image) show it. The value-changed event is raised only when the value changes.
///
/// A click opens the list: under the root canvas it adds a full-screen "Shield" (a click on it closes the list)
/// and a "Options" below the dropdown with one child "Option <i>: <text>" per option (each with an "Option
/// Label" text); a click on an item chooses it and closes the list.
class Dropdown final : public Control, public PointerClickHandler
{
    ENGINE_COMPONENT(Dropdown, Control)
public:
    /// Raised with the new value, only on a change.
    Event<int> onValueChanged;

    const std::vector<DropdownOption>& Options() const { return m_options; }
    /// Replaces the options; the value is clamped to them and the caption refreshed (no event).
    void SetOptions(std::vector<DropdownOption> options);
    /// Removes every option; the value becomes 0 (no event).
    void ClearOptions();
    /// Appends options and refreshes the caption.
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);

    int Value() const { return m_value; }
    /// Sets the value, clamped to [0, options - 1]; without options nothing changes.
    void SetValue(int value);
    void SetValueSilently(int value);
    /// Shows the chosen option in the caption (the empty text without options).
    void RefreshCaption();

    Text* CaptionText() const;
    void SetCaptionText(Text* text);
    Image* CaptionImage() const;
    void SetCaptionImage(Image* image);

    /// Opens the list (when interactable and under a canvas).
    void Show();
    /// Closes the list.
    void Hide();
    bool IsExpanded() const;
    /// The open list's object, or null.
    SceneObject* ListObject() const;

    void OnPointerClick(const PointerEvent& event) override;

    static void DeclareFields(FieldList<Dropdown>& f);

    /// An option of the open list was clicked (toolkit internal).
    void ChooseFromList(int index);

private:
    void OnUIAwake() override;
    void OnUIDisable() override;
    void Set(int value, bool notify);
    int Clamped(int value) const;

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    Ref<Text> m_captionText;
    Ref<Image> m_captionImage;
    Ref<SceneObject> m_list;
    Ref<SceneObject> m_blocker;
};

/// An item of an open dropdown list (toolkit internal).
class DropdownItem final : public UIComponent, public PointerClickHandler
{
    ENGINE_COMPONENT(DropdownItem, UIComponent)
public:
    Ref<Dropdown> dropdown;
    int index = 0;
    void OnPointerClick(const PointerEvent& event) override;
};

/// The full-screen catcher behind an open dropdown list (toolkit internal).
class DropdownShield final : public UIComponent, public PointerClickHandler
{
    ENGINE_COMPONENT(DropdownShield, UIComponent)
public:
    Ref<Dropdown> dropdown;
    void OnPointerClick(const PointerEvent& event) override;
};
} // namespace engine
