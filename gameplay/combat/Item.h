#pragma once

#include "engine/core/Ref.h"

#include <string>

class Human;

/// Plain base of the throwable items a human carries. In the base nothing can be used.
class Item
{
public:
    virtual ~Item() = default;

    /// The holder.
    engine::Ref<Human> character;
    /// The holder is the player.
    bool isPlayer = false;
    std::string itemName;

    virtual void Init() {}
    virtual void Use() {}
    virtual bool CanUse() { return false; }
};
