#pragma once

#include "framework/components/FsmState.h"

/// A state that is a plain FsmState under its own class name.
class TourState : public FsmState
{
public:
    TourState(std::string key, OnVoid<> onEnable, OnVoid<> onUpdae, OnVoid<> onDisable)
        : FsmState(std::move(key), std::move(onEnable), std::move(onUpdae), std::move(onDisable))
    {
    }
};
