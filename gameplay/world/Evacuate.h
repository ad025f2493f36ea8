#pragma once

#include "engine/core/Script.h"

/// The evacuation zone: its children are the evacuation points. Standing closer than 3 to one through six
/// consecutive checks (one a second) with no zombie within 10 opens the screen "GameOver". A dead player's
/// countdown stops.
class Evacuate : public engine::Script
{
    ENGINE_COMPONENT(Evacuate, engine::Script)
public:
    /// Seconds since the last check.
    float _time = 0;
    bool _restart = false;
    /// The countdown, from 5.
    int _detectionTime = 5;

    void OnUpdate() override { Detection(); }
    /// The per-frame step; acts once a second.
    void Detection();

private:
    /// A zombie object of the map's lists (alive or dead) is closer than 10 to `at`.
    static bool ZombieNear(const engine::Vector3& at);
};
