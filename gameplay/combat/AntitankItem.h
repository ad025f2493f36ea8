#pragma once

#include "gameplay/combat/Item.h"

/// The anti-tank grenades a human carries: two per Init, one thrown per use.
class AntitankItem : public Item
{
public:
    /// Grenades left.
    int _count = 0;

    void Init() override;
    bool CanUse() override { return _count > 0; }
    /// Throws one grenade from the pool "antitank"; Human::UseItem asks CanUse first.
    void Use() override;

private:
    void ShowCount() const;
};
