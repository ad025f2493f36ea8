/*
 * Holds a state's callbacks and its links to others; skipping itself and repeats lets one list be
 * given to every state to link them all.
 */
#include "framework/components/FsmState.h"

#include <algorithm>

FsmState::FsmState(std::string key, OnVoid<> onEnable, OnVoid<> onUpdae, OnVoid<> onDisable)
    : key(std::move(key)), onEnable(std::move(onEnable)), onUpdae(std::move(onUpdae)), onDisable(std::move(onDisable))
{
}

void FsmState::AddState(const std::vector<FsmState*>& states)
{
    for (FsmState* state : states)
        if (state && state != this && std::find(intoStates.begin(), intoStates.end(), state) == intoStates.end())
            intoStates.push_back(state);
}
