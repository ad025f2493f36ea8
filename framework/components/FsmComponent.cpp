/*
 * Keeps states by key and switches between them on request. Request raises a flag,
 * ComponentOnUpdate looks for a raised one among the current state's links, and Change checks the
 * lock before IntoState does the switch. ForceChange goes from the key lookup straight to
 * IntoState. Until a first state has been entered, the per-frame step does nothing.
 */
#include "framework/components/FsmComponent.h"

#include "engine/core/Exception.h"

FsmState* FsmComponent::CreateState(const std::string& key, OnVoid<> onEnable, OnVoid<> onUpdae, OnVoid<> onDisable)
{
    if (_states.contains(key))
        throw engine::DuplicateKeyError("FsmComponent: a state \"" + key + "\" is already registered");
    auto state = std::make_shared<FsmState>(key, std::move(onEnable), std::move(onUpdae), std::move(onDisable));
    FsmState* made = state.get();
    _states.emplace(key, std::move(state));
    return made;
}

void FsmComponent::AddState(const std::vector<std::shared_ptr<FsmState>>& states)
{
    std::vector<FsmState*> linked;
    for (const std::shared_ptr<FsmState>& state : states)
    {
        if (!state)
            continue;
        // emplace leaves the map as it was when the key is taken. A different object under that
        // key then needs an owner of its own, or the raw pointers linked below would dangle.
        auto [it, added] = _states.emplace(state->key, state);
        if (!added && it->second != state)
            m_unregistered.push_back(state);
        linked.push_back(state.get());
    }
    AddState(linked);
}

void FsmComponent::AddState(const std::vector<FsmState*>& states)
{
    for (FsmState* state : states)
        if (state)
            state->AddState(states);
}

FsmState* FsmComponent::GetState(const std::string& key) const
{
    auto it = _states.find(key);
    return it == _states.end() ? nullptr : it->second.get();
}

FsmState& FsmComponent::Registered(const std::string& key) const
{
    FsmState* state = GetState(key);
    if (!state)
        throw engine::KeyNotFoundError("FsmComponent: there is no state \"" + key + "\"");
    return *state;
}

void FsmComponent::Change(const std::string& key)
{
    if (_curState && _curState->key == key)
        return;
    // The lookup precedes the flag tests, so an unregistered key throws even while the current
    // state is locked.
    FsmState& target = Registered(key);
    if (!target.active || (_curState && !_curState->canChange))
        return;
    IntoState(&target);
}

void FsmComponent::ForceChange(const std::string& key)
{
    if (FsmState* target = GetState(key))
        IntoState(target);
}

// Callbacks run through copies: one may replace or clear itself while it runs.
void FsmComponent::ResetState(const std::string& key)
{
    FsmState& target = Registered(key);
    _curState = &target;
    if (target.onEnable)
        CallCopy(target.onEnable);
}

void FsmComponent::IntoState(FsmState* state)
{
    if (FsmState* old = _curState)
    {
        // Lowering the flag uses up the request; left raised, it would let a state that links here
        // switch straight back.
        old->active = false;
        old->canChange = false;
        if (old->onDisable)
            CallCopy(old->onDisable);
    }
    _curState = state;
    // Set before onEnable so that the callback can lock the state by clearing it.
    state->canChange = true;
    if (state->onEnable)
        CallCopy(state->onEnable);
}

void FsmComponent::ComponentOnUpdate()
{
    if (!_curState)
        return;
    if (_curState->onUpdae)
        CallCopy(_curState->onUpdae);
    FsmState* cur = _curState;
    for (std::size_t i = 0; i < cur->intoStates.size(); ++i)
    {
        FsmState* next = cur->intoStates[i];
        if (next->active)
        {
            // The first raised flag settles the frame even when Change refuses it: under a lock
            // the flag stays up and is tried again next frame.
            Change(next->key);
            return;
        }
    }
}

void FsmComponent::Request(const std::string& key)
{
    if (FsmState* state = GetState(key))
        state->active = true;
}
