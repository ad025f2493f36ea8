#pragma once

#include "engine/core/Script.h"
#include "framework/util/Callbacks.h"

#include <string>
#include <vector>

/// The scene component of the device-identifier helper: it receives the OAID plug-in's answer (the message
/// "onOAIDRecv", on the main thread) and polls the helper's waits once per frame. It lives on the kept object
/// DeviceIDHelper::helperName.
class DeviceIDHelperObject : public engine::Script
{
    ENGINE_COMPONENT(DeviceIDHelperObject, engine::Script)
public:
    /// One caller's wait for a condition (the phone permission): `runFunc(true)` once `condition` holds, or
    /// `runFunc(false)` when `tiemrWaitFor` seconds of game time run out first (never, when it starts at 0).
    struct Wait
    {
        OnBoole<> condition;
        OnVoid<bool> runFunc;
        float tiemrWaitFor = 0;
    };

    DeviceIDHelperObject();

    /// The receiver of the OAID answer.
    OnVoid<std::string> cbFunc;
    /// Seconds left for the OAID answer; 0 when none is awaited.
    float timer = 0;
    /// An OAID answer is awaited.
    bool waiting = false;
    /// Every caller's wait, each answered on its own.
    std::vector<Wait> waits;

    void setCbFunc(OnVoid<std::string> f) { cbFunc = std::move(f); }
    /// Awaits an OAID answer for `timeout` seconds; at its end the receiver gets "".
    void waitResult(float timeout);
    /// The plug-in's answer: passed to the receiver when one is awaited, else ignored.
    void onOAIDRecv(const std::string& oaid);
    /// Adds a wait (waits of earlier callers stay).
    void waitFor(OnBoole<> c, OnVoid<bool> f, float timeout);

    void OnUpdate() override;

private:
    void StepAnswerWait(float dt);
    void StepWaits(float dt);
};
