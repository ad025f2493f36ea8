/*
 * Keeps an edited string fitted to its content type and limit. Text from callers and from the
 * keyboard runs through Set, which filters it with Fit, refreshes the text view and placeholder,
 * and then raises the event if asked. OnKeyboard gathers the frame's keys into one string for
 * Type. Focus and the UI selection are kept in step: Focus selects the object, and losing the
 * selection ends the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvents.h"

namespace engine
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Whether `c` may follow `sofar` in text of that content type.
bool Accepts(InputContent type, const std::string& sofar, char c)
{
    switch (type)
    {
    case InputContent::Standard:
        return c != '\0';
    case InputContent::Integer:
        // Characters are judged one at a time, so an unfinished number such as a lone "-" passes;
        // code that parses the text must expect it.
        return IsDigit(c) || (c == '-' && sofar.empty());
    case InputContent::Decimal:
        return IsDigit(c) || (c == '-' && sofar.empty()) || (c == '.' && sofar.find('.') == std::string::npos);
    case InputContent::Alphanumeric:
        return IsDigit(c) || IsLetter(c);
    }
    return false;
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void PopCodePoint(std::string& s)
{
    while (!s.empty() && IsContinuation(s.back()))
        s.pop_back();
    if (!s.empty())
        s.pop_back();
}
} // namespace

const EnumInfo& DescribeEnum(InputContent)
{
    static const EnumInfo info{{{"Standard", 0}, {"Integer", 1}, {"Decimal", 2}, {"Alphanumeric", 3}}};
    return info;
}

std::string InputField::Fit(std::string_view text, InputContent type, int limit)
{
    // As Integer with limit 3, "-12.5" becomes "-12": the dot is skipped without counting, and the
    // 5 then meets the limit.
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        std::size_t length = 1;
        while (i + length < text.size() && IsContinuation(text[i + length]))
            ++length;
        // A character of several bytes is never a digit or a letter: only free text keeps it.
        bool fits = length == 1 ? Accepts(type, out, text[i]) : type == InputContent::Standard;
        if (fits)
        {
            if (limit > 0 && count >= limit)
                break;
            out.append(text.substr(i, length));
            ++count;
        }
        i += length;
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify)
{
    // Fit builds a new string, so `text` may view m_text itself, as it does from SetContentType
    // and SetMaxLength.
    std::string fitted = Fit(text, m_contentType, m_maxLength);
    if (fitted == m_text)
        return;
    m_text = std::move(fitted);
    ShowText();
    if (notify)
        onValueChanged.Invoke(m_text);
}

void InputField::SetText(std::string_view text)
{
    Set(text, true);
}

void InputField::SetTextSilently(std::string_view text)
{
    Set(text, false);
}

void InputField::SetContentType(InputContent type)
{
    m_contentType = type;
    Set(m_text, true);
}

void InputField::SetMaxLength(int limit)
{
    m_maxLength = limit < 0 ? 0 : limit;
    Set(m_text, true);
}

Text* InputField::TextView() const
{
    return m_textView.Get();
}

void InputField::SetTextView(Text* text)
{
    m_textView = text;
    ShowText();
}

Graphic* InputField::Placeholder() const
{
    return m_placeholder.Get();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    m_placeholder = placeholder;
    ShowText();
}

void InputField::ShowText() const
{
    if (Text* t = m_textView.Get())
        t->SetText(m_text);
    if (Graphic* p = m_placeholder.Get())
        p->SetEnabled(m_text.empty());
}

void InputField::Focus()
{
    if (m_focused || m_readOnly || !IsInteractable())
        return;
    // Set before selecting, so an OnSelect that calls back into Focus stops at the guard above.
    m_focused = true;
    if (UIEvents::Selected() != GetSceneObject())
        UIEvents::SetSelected(GetSceneObject());
}

void InputField::Unfocus()
{
    if (!m_focused)
        return;
    // Cleared first, so an OnDeselect in answer to SetSelected cannot raise the end-of-edit event
    // twice.
    m_focused = false;
    if (UIEvents::Selected() == GetSceneObject())
        UIEvents::SetSelected(nullptr);
    onEndEdit.Invoke(m_text);
}

void InputField::Type(std::string_view characters)
{
    if (m_readOnly)
        return;
    // The whole batch is edited on a copy and fitted once at the end, raising at most one
    // value-changed event. The limit does not apply in between: "abc" with limit 3 and typed "d\b"
    // stays "abc".
    std::string text = m_text;
    for (char c : characters)
    {
        if (c == '\b')
            PopCodePoint(text);
        else
            text.push_back(c);
    }
    SetText(text);
}

void InputField::OnPointerClick(const PointerEvent&)
{
    Focus();
}

void InputField::OnSelect()
{
    Focus();
}

void InputField::OnDeselect()
{
    Unfocus();
}

void InputField::OnKeyboard()
{
    if (!m_focused)
        return;
    if (Input::KeyPressed(Key::Enter) || Input::KeyPressed(Key::Escape))
    {
        Unfocus();
        return;
    }
    bool shift = Input::KeyHeld(Key::LeftShift);
    std::string typed;
    // Needs the Key values to run from A to Z without gaps. Letters pressed in one frame are typed
    // in alphabetical order, not in the order pressed.
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k)
        if (Input::KeyPressed(static_cast<Key>(k)))
            typed.push_back(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(Key::A))));
    for (int k = static_cast<int>(Key::Digit0); k <= static_cast<int>(Key::Digit9); ++k)
        if (Input::KeyPressed(static_cast<Key>(k)))
            typed.push_back(static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
    if (Input::KeyPressed(Key::Space))
        typed.push_back(' ');
    // Added last, so it deletes a character typed in this same frame if there is one.
    if (Input::KeyPressed(Key::Backspace))
        typed.push_back('\b');
    if (!typed.empty())
        Type(typed);
}

void InputField::OnUIAwake()
{
    // The field's starting text has not been through Set; it is fitted here without raising an
    // event.
    m_text = Fit(m_text, m_contentType, m_maxLength);
    ShowText();
}

void InputField::OnUIDisable()
{
    Control::OnUIDisable();
    Unfocus();
}

void InputField::DeclareFields(FieldList<InputField>& f)
{
    f.Add<&InputField::m_text>("text");
    f.Add<&InputField::m_contentType>("contentType");
    f.Add<&InputField::m_maxLength>("maxLength");
    f.Add<&InputField::m_readOnly>("readOnly");
    f.Add<&InputField::m_textView>("textView");
    f.Add<&InputField::m_placeholder>("placeholder");
}
} // namespace engine
