/*
 * Keeps time for the device-identifier helper: one shared wait for the OAID answer and a list of
 * independent condition waits. The plug-in's message or the timeout in OnUpdate ends the shared
 * wait, whichever comes first, and either way the receiver in cbFunc is called.
 */
#include "services/device/DeviceIDHelperObject.h"

#include "engine/core/Time.h"

#include <optional>
#include <variant>

DeviceIDHelperObject::DeviceIDHelperObject()
{
    OnMessage("onOAIDRecv",
              [this](const engine::MessageArgument& argument)
              {
                  const std::string* oaid = std::get_if<std::string>(&argument);
                  onOAIDRecv(oaid ? *oaid : std::string());
              });
}

void DeviceIDHelperObject::waitResult(float timeout)
{
    timer = timeout;
    waiting = true;
}

void DeviceIDHelperObject::onOAIDRecv(const std::string& oaid)
{
    // After a timeout waiting is false, so a late answer is dropped and the receiver hears one
    // result per wait.
    if (!cbFunc || !waiting)
        return;
    // Cleared before the call: the receiver may start the next wait.
    waiting = false;
    timer = 0;
    OnVoid<std::string> receiver = cbFunc;
    receiver(oaid);
}

void DeviceIDHelperObject::waitFor(OnBoole<> c, OnVoid<bool> f, float timeout)
{
    waits.push_back({std::move(c), std::move(f), timeout});
}

void DeviceIDHelperObject::OnUpdate()
{
    float dt = engine::Time::DeltaTime();
    StepAnswerWait(dt);
    StepWaits(dt);
}

void DeviceIDHelperObject::StepAnswerWait(float dt)
{
    if (timer <= 0)
        return;
    timer -= dt;
    if (timer > 0)
        return;
    // Cleared before the call, so a wait started by the receiver is not wiped afterwards.
    waiting = false;
    timer = 0;
    if (OnVoid<std::string> receiver = cbFunc)
        receiver("");
}

void DeviceIDHelperObject::StepWaits(float dt)
{
    // By index, re-reading the size: an answer may add waits (they are polled in this walk too).
    std::vector<bool> done;
    for (std::size_t i = 0; i < waits.size(); ++i)
    {
        done.resize(waits.size(), false);
        if (!waits[i].condition || !waits[i].runFunc)
        {
            done[i] = true; // nothing to poll or to answer
            continue;
        }
        std::optional<bool> answer;
        // The condition is tested before time is taken off, so one that comes true in the last
        // frame still answers true.
        if (waits[i].condition())
            answer = true;
        else if (waits[i].tiemrWaitFor > 0)
        {
            waits[i].tiemrWaitFor -= dt;
            if (waits[i].tiemrWaitFor <= 0)
                answer = false;
        }
        if (!answer)
            continue;
        done[i] = true;
        // Moved out first, since the call may add waits and reallocate the vector that holds it.
        OnVoid<bool> run = std::move(waits[i].runFunc);
        run(*answer);
    }
    // Covers waits added by the last answer, which have no flag yet.
    done.resize(waits.size(), false);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waits.size(); ++i)
        if (!done[i])
            waits[kept++] = std::move(waits[i]);
    waits.resize(kept);
}
