#pragma once

#include "framework/util/Callbacks.h"

#include <initializer_list>
#include <string>
#include <vector>

/// One state of a flag-driven state machine (FsmComponent): a key with enter, update and exit callbacks, a request
/// flag, a lock against flag-driven changes away from it, and the states it may change into by request.
/// May be subclassed (register subclass instances with FsmComponent::AddState).
class FsmState
{
public:
    FsmState(std::string key, OnVoid<> onEnable, OnVoid<> onUpdae, OnVoid<> onDisable);
    virtual ~FsmState() = default;

    /// The state's name, unique within its machine ("Idle", "Walk", "Die", ...).
    std::string key;
    /// Request flag: set by game code to ask for this state; cleared by the machine when the state is left.
    bool active = false;
    /// While clear, flag-driven changes away from this state are refused. Set on entry, cleared when left; the
    /// state's own callbacks may change it.
    bool canChange = true;
    /// Run when the state is entered; may be none.
    OnVoid<> onEnable;
    /// Run each frame while the state is current; may be none.
    OnVoid<> onUpdae;
    /// Run when the state is left; may be none.
    OnVoid<> onDisable;
    /// The states this one may change into by request, in priority order. Not owned: the states belong to the
    /// machine (or must outlive it).
    std::vector<FsmState*> intoStates;

    /// Appends each given state to `intoStates`, skipping ones already listed and this state itself.
    void AddState(const std::vector<FsmState*>& states);
    void AddState(std::initializer_list<FsmState*> states) { AddState(std::vector<FsmState*>(states)); }
    /// The request flag.
    bool Condition() const { return active; }
};
