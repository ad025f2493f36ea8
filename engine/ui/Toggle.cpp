/*
 * Keeps toggles and their groups in agreement on which member is on. A toggle holds two links:
 * m_group is the group it is assigned to, and m_registeredIn the one that lists it now, filled on
 * enable and emptied on disable. SetIsOn, clicks and SetAllTogglesOff go through Set, which may
 * refuse a switch-off; otherwise it updates the graphic, lets the group turn the others off and
 * raises the toggle's own event last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine
{
void Toggle::SetIsOn(bool on)
{
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    Set(on, false);
}

void Toggle::Set(bool on, bool notify)
{
    ToggleGroup* group = m_registeredIn.Get();
    // In a group that must keep one toggle on, the one that is on cannot be turned off by itself.
    if (!on && group && m_isOn && !group->AllowSwitchOff() && IsActiveAndEnabled())
    {
        // The switch-off is refused only while this is the last member on; if two are on, one of
        // them may still go off.
        bool otherOn = false;
        for (Toggle* t : group->Toggles())
            otherOn = otherOn || (t != this && t->m_isOn);
        if (!otherOn)
            return;
    }
    if (on == m_isOn)
        return;
    m_isOn = on;
    ShowState();
    // The other members go off and raise their events before this toggle raises its own.
    if (on && group)
        group->NotifyToggleOn(*this, notify);
    if (notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowState() const
{
    if (Graphic* g = m_graphic.Get())
        g->SetEnabled(m_isOn);
}

ToggleGroup* Toggle::Group() const
{
    return m_group.Get();
}

// An inactive toggle only stores the group here and joins its list when it is next enabled.
// Joining while on turns the others off with their events raised, unlike the silent hand-over in
// OnUIEnable.
void Toggle::SetGroup(ToggleGroup* group)
{
    if (m_registeredIn)
        m_registeredIn->Unregister(*this);
    m_group = group;
    if (group && IsActiveAndEnabled())
    {
        group->Register(*this);
        if (m_isOn)
            group->NotifyToggleOn(*this);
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
        SetIsOn(!m_isOn);
}

void Toggle::OnUIEnable()
{
    if (ToggleGroup* group = m_group.Get())
    {
        group->Register(*this);
        // A second toggle that starts on hands the group's on state to itself, as a click would.
        if (m_isOn)
            group->NotifyToggleOn(*this, false);
    }
    ShowState();
}

void Toggle::OnUIDisable()
{
    Selectable::OnUIDisable();
    if (m_registeredIn)
        m_registeredIn->Unregister(*this);
}

void Toggle::DeclareFields(FieldList<Toggle>& f)
{
    f.Add<&Toggle::m_isOn>("isOn");
    f.Add<&Toggle::m_group>("group");
    f.Add<&Toggle::m_graphic>("graphic");
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->IsOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    // Set would refuse to turn off the last member that is on, so the rule is lifted for the loop
    // and put back after it.
    bool allow = m_allowSwitchOff;
    m_allowSwitchOff = true;
    std::vector<Toggle*> members = m_toggles;
    for (Toggle* t : members)
        t->Set(false, notify);
    m_allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    // A copy: a listener may move toggles between groups.
    std::vector<Toggle*> members = m_toggles;
    for (Toggle* t : members)
        if (t != &toggle && t->m_isOn)
        {
            t->m_isOn = false;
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
    f.Add<&ToggleGroup::m_allowSwitchOff>("allowSwitchOff");
}
} // namespace engine
