#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Control.h"

#include <string>
#include <string_view>

namespace engine
{
struct EnumInfo;
class Graphic;
class Text;

enum class InputContent
{
    Standard,     ///< any text
    Integer,      ///< digits with an optional leading '-'
    Decimal,      ///< digits, an optional leading '-' and one '.'
    Alphanumeric, ///< letters and digits
};
const EnumInfo& DescribeEnum(InputContent);

/// An editable text. Text that does not suit the content type loses the characters that do not fit, and a
/// character limit cuts it. Pressing the field selects it and starts editing; pressing anything else (or
/// nothing), Enter or Escape ends the edit, which raises the end-of-edit event with the text.
///
/// While editing, this frame's key presses type: letters (capitals with Shift), digits, Space, and Backspace to
/// delete the last character. The text shows in the text component; the placeholder shows while it is empty.
class InputField final : public Control,
                         public PointerClickHandler,
                         public SelectHandler,
                         public DeselectHandler,
                         public KeyboardHandler
{
    ENGINE_COMPONENT(InputField, Control)
public:
    /// Raised with the new text after each change.
    Event<const std::string&> onValueChanged;
    /// Raised with the text when an edit ends.
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_text; }
    /// Sets the text (fitted to the content type and limit), raising the value-changed event on a change.
    void SetText(std::string_view text);
    void SetTextSilently(std::string_view text);

    InputContent ContentType() const { return m_contentType; }
    void SetContentType(InputContent type);
    /// Most characters (code points) kept; 0: no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int limit);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    Text* TextView() const;
    void SetTextView(Text* text);
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return m_focused; }
    /// Starts editing (when interactable and not read-only).
    void Focus();
    /// Ends editing, raising the end-of-edit event.
    void Unfocus();
    /// Types `characters` at the end, as the keyboard would ('\b' deletes the last character).
    void Type(std::string_view characters);

    /// `text` fitted to a content type and a limit.
    static std::string Fit(std::string_view text, InputContent type, int limit);

    void OnPointerClick(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyboard() override;

    static void DeclareFields(FieldList<InputField>& f);

private:
    void OnUIAwake() override;
    void OnUIDisable() override;
    void Set(std::string_view text, bool notify);
    void ShowText() const;

    std::string m_text;
    InputContent m_contentType = InputContent::Standard;
    int m_maxLength = 0;
    bool m_readOnly = false;
    Ref<Text> m_textView;
    Ref<Graphic> m_placeholder;
    bool m_focused = false;
};
} // namespace engine
