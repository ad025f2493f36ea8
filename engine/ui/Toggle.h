#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Control.h"

#include <vector>

namespace engine
{
class Graphic;
class ToggleGroup;

/// An on/off control: a click flips it. In a toggle group at most one member is on, and, unless the group allows
/// all off, the member that is on stays on when clicked. The value-changed event is raised only when the value
/// changes. The check graphic is enabled while the toggle is on.
class Toggle final : public Control, public PointerClickHandler
{
    ENGINE_COMPONENT(Toggle, Control)
public:
    /// Raised with the new value, only on a change.
    Event<bool> onValueChanged;

    bool Checked() const { return m_checked; }
    void SetChecked(bool on);
    void SetCheckedSilently(bool on);

    ToggleGroup* Group() const;
    /// Moves the toggle into `group` (null: none).
    void SetGroup(ToggleGroup* group);
    /// The check mark shown while on (may be null).
    Graphic* CheckGraphic() const;
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEvent& event) override;

    static void DeclareFields(FieldList<Toggle>& f);

private:
    friend class ToggleGroup;
    void OnUIEnable() override;
    void OnUIDisable() override;
    void Set(bool on, bool notify);
    void ShowState() const;

    bool m_checked = false;
    Ref<ToggleGroup> m_group;
    Ref<Graphic> m_graphic;
    Ref<ToggleGroup> m_registeredIn;
};

/// A set of toggles of which at most one is on.
class ToggleGroup final : public UIComponent
{
    ENGINE_COMPONENT(ToggleGroup, UIComponent)
public:
    /// Whether clicking the one toggle that is on may turn it off.
    bool AllowNone() const { return m_allowNone; }
    void SetAllowNone(bool allow) { m_allowNone = allow; }

    bool AnyChecked() const;
    /// The members that are on (at most one, unless values were set directly).
    std::vector<Toggle*> CheckedToggles() const;
    /// Turns every member off (notifying those that change), even when switching off is not allowed.
    void UncheckAll(bool notify = true);
    /// Turns the other members off after `toggle` was turned on.
    void NoteChecked(Toggle& toggle, bool notify = true);
    const std::vector<Toggle*>& Toggles() const { return m_toggles; }

    static void DeclareFields(FieldList<ToggleGroup>& f);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void OnUIDestroy() override;

    bool m_allowNone = false;
    std::vector<Toggle*> m_toggles;
};
} // namespace engine
