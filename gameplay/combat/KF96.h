#pragma once

#include "gameplay/combat/PointWeapon.h"

/// An emplaced gun that is manned and aimed but does not shoot: its trigger only sets and clears `isFire`.
class KF96 : public PointWeapon
{
    ENGINE_COMPONENT(KF96, PointWeapon)
};
