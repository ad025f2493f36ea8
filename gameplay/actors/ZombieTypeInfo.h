#pragma once

/// One zombie type: its full hit points and running speed.
class ZombieTypeInfo
{
public:
    ZombieTypeInfo(int maxHP, float runSpeed) : maxHP(maxHP), runSpeed(runSpeed) {}

    /// Hit points of a fresh zombie of this type.
    int maxHP;
    /// The path agent's top speed while running, units/s.
    float runSpeed;
};
