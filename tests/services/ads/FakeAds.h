/*
 * Plays the part of an ad provider in tests: a load or show request is counted first and then
 * handed to a replaceable function, which can move the state kept in AdsBase. The static functions
 * fit those two slots, so a test scripts an outcome by assigning one of them.
 */
#pragma once

#include "services/ads/AdsBase.h"

#include <functional>
#include <string>
#include <vector>

namespace servicestest
{
/// A provider whose load and show do what the test says, and which counts them.
class FakeAds : public AdsBase
{
public:
    explicit FakeAds(std::string name) : m_name(std::move(name)) {}
    const char* Name() const override { return m_name.c_str(); }

    std::function<void(FakeAds&)> onLoad;
    std::function<void(FakeAds&)> onShow;
    int loads = 0;
    int shows = 0;
    std::vector<std::string> placements;

    void LoadReward(const std::string& id) override
    {
        ++loads;
        placements.push_back(id);
        // With no function set the request is counted but the state stays as it was, like a
        // network that never answers.
        if (onLoad)
            onLoad(*this);
    }
    void ShowReward(const std::string&) override
    {
        ++shows;
        if (onShow)
            onShow(*this);
    }
    void FailStart() { MarkStartFailed(); }

    // Behaviours.
    static void Loads(FakeAds& a) { a.SetState(AdsState::LoadComplete); }
    static void Rewards(FakeAds& a) { a.SetState(AdsState::Succeed); }
    static void Fails(FakeAds& a) { a.SetState(AdsState::Fail); }
    static void EndsWithoutReward(FakeAds& a) { a.SetState(AdsState::End); }
    static void Throws(FakeAds&) { throw std::runtime_error("SECRET-KEY in the SDK's message"); }

private:
    std::string m_name;
};
} // namespace servicestest
