#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine
{
void Toggle::SetChecked(bool on)
{
    Set(on, true);
}

void Toggle::SetCheckedSilently(bool on)
{
    Set(on, false);
}

void Toggle::Set(bool on, bool notify)
{
    ToggleGroup* group = m_registeredIn.Get();
    // In a group that must keep one toggle on, the one that is on cannot be turned off by itself.
    if (!on && group && m_checked && !group->AllowNone() && IsLive())
    {
        bool otherOn = false;
        for (Toggle* t : group->Toggles())
            otherOn = otherOn || (t != this && t->m_checked);
        if (!otherOn)
            return;
    }
    if (on == m_checked)
        return;
    m_checked = on;
    ShowState();
    if (on && group)
        group->NoteChecked(*this, notify);
    if (notify)
        onValueChanged.Invoke(m_checked);
}

void Toggle::ShowState() const
{
    if (Graphic* g = m_graphic.Get())
        g->SetEnabled(m_checked);
}

ToggleGroup* Toggle::Group() const
{
    return m_group.Get();
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (m_registeredIn)
        m_registeredIn->Unregister(*this);
    m_group = group;
    if (group && IsLive())
    {
        group->Register(*this);
        if (m_checked)
            group->NoteChecked(*this);
    }
}

Graphic* Toggle::CheckGraphic() const
{
    return m_graphic.Get();
}

void Toggle::SetCheckGraphic(Graphic* graphic)
{
    m_graphic = graphic;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (IsInteractable())
        SetChecked(!m_checked);
}

void Toggle::OnUIEnable()
{
    if (ToggleGroup* group = m_group.Get())
    {
        group->Register(*this);
        // A second toggle that starts on hands the group's on state to itself, as a click would.
        if (m_checked)
            group->NoteChecked(*this, false);
    }
    ShowState();
}

void Toggle::OnUIDisable()
{
    Control::OnUIDisable();
    if (m_registeredIn)
        m_registeredIn->Unregister(*this);
}

void Toggle::DeclareFields(FieldList<Toggle>& f)
{
    f.Add<&Toggle::m_checked>("checked");
    f.Add<&Toggle::m_group>("group");
    f.Add<&Toggle::m_graphic>("graphic");
}

bool ToggleGroup::AnyChecked() const
{
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->Checked(); });
}

std::vector<Toggle*> ToggleGroup::CheckedToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->Checked())
            out.push_back(t);
    return out;
}

void ToggleGroup::UncheckAll(bool notify)
{
    bool allow = m_allowNone;
    m_allowNone = true;
    std::vector<Toggle*> members = m_toggles;
    for (Toggle* t : members)
        t->Set(false, notify);
    m_allowNone = allow;
}

void ToggleGroup::NoteChecked(Toggle& toggle, bool notify)
{
    // A copy: a listener may move toggles between groups.
    std::vector<Toggle*> members = m_toggles;
    for (Toggle* t : members)
        if (t != &toggle && t->m_checked)
        {
            t->m_checked = false;
            t->ShowState();
            if (notify)
                t->onValueChanged.Invoke(false);
        }
}

void ToggleGroup::Register(Toggle& toggle)
{
    // A repeated call leaves the list as it is, so a toggle appears in it once.
    if (toggle.m_registeredIn == this)
        return;
    if (toggle.m_registeredIn)
        toggle.m_registeredIn->Unregister(toggle);
    m_toggles.push_back(&toggle);
    toggle.m_registeredIn = this;
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), &toggle), m_toggles.end());
    if (toggle.m_registeredIn == this)
        toggle.m_registeredIn = nullptr;
}

void ToggleGroup::OnUIDestroy()
{
    // Members keep m_group but lose the link to this list, so a later Set or disable of theirs
    // does not reach a destroyed group.
    for (Toggle* t : m_toggles)
        t->m_registeredIn = nullptr;
    m_toggles.clear();
}

void ToggleGroup::DeclareFields(FieldList<ToggleGroup>& f)
{
    f.Add<&ToggleGroup::m_allowNone>("allowNone");
}
} // namespace engine
