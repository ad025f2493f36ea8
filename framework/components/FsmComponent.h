#pragma once

#include "framework/components/FsmState.h"
#include "framework/world/ComponentBase.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// A flag-driven state machine. States are requested by raising their `active` flag; once per frame the machine
/// runs the current state's update callback and then tries the first requested state among those the current state
/// lists in `intoStates`, provided the current state allows leaving (`canChange`). Change honours the lock,
/// ForceChange ignores it, ResetState also skips the old state's exit. The machine owns its states.
class FsmComponent : public ComponentBase
{
    ENGINE_TYPE(FsmComponent, ComponentBase)
public:
    /// Makes a state, registers it under `key` and returns it; DuplicateKeyError when the key is registered.
    FsmState* CreateState(const std::string& key, OnVoid<> onEnable, OnVoid<> onUpdae, OnVoid<> onDisable);
    /// Registers each given state whose key is not yet registered, then links every given state to every other:
    /// for each state in order, FsmState::AddState with each of the others in order. The machine keeps every given
    /// state alive (also one whose key was taken).
    void AddState(const std::vector<std::shared_ptr<FsmState>>& states);
    /// The same for states the machine already holds (made by CreateState).
    void AddState(const std::vector<FsmState*>& states);
    void AddState(std::initializer_list<FsmState*> states) { AddState(std::vector<FsmState*>(states)); }

    /// The guarded change: enters the state registered under `key` only if it is not the current state, its
    /// request flag is set and the current state's `canChange` is set. KeyNotFoundError for an unregistered key.
    /// With no current state the requested state is entered.
    void Change(const std::string& key);
    void Change(const FsmState* state) { Change(state->key); }
    /// Enters the registered state at once (the old state's exit and the new one's entry run, whatever the lock,
    /// the request flag or sameness); an unregistered key does nothing.
    void ForceChange(const std::string& key);
    void ForceChange(const FsmState* state) { ForceChange(state->key); }
    /// Makes the registered state current and runs its onEnable; the old state's onDisable does not run and no flag
    /// changes. KeyNotFoundError for an unregistered key.
    void ResetState(const std::string& key);
    void ResetState(const FsmState* state) { ResetState(state->key); }

    /// Raises the request flag of the state `key`; nothing for a key the machine does not hold.
    void Request(const std::string& key);

    /// The current state (null before the first entry).
    FsmState* GetCur() const { return _curState; }
    template <class T>
    T* GetCur() const
    {
        return dynamic_cast<T*>(_curState);
    }
    /// The registered state, or null.
    FsmState* GetState(const std::string& key) const;
    template <class T>
    T* GetState(const std::string& key) const
    {
        return dynamic_cast<T*>(GetState(key));
    }

    /// The per-frame step: the current state's onUpdae, then the first requested state of the (then) current
    /// state's list is tried with Change; later requested states wait for another frame.
    void ComponentOnUpdate() override;

protected:
    std::unordered_map<std::string, std::shared_ptr<FsmState>> _states;
    FsmState* _curState = nullptr;

private:
    /// Leaves the current state (clearing its flags, then its onDisable) and enters `state` (canChange, onEnable).
    void IntoState(FsmState* state);
    FsmState& Registered(const std::string& key) const;
    /// States given to AddState under a key that was taken: linked, so kept alive.
    std::vector<std::shared_ptr<FsmState>> m_unregistered;
};
