#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{
/// The timeline behind a TweenChain (library internal). Its progress maps linearly (by default) onto its
/// timeline; each tween on it is shown at its own local time, forward in start order, backward in reverse order,
/// and only when that time changed, so a finished tween no longer writes its target.
class ChainCore : public TweenCore
{
public:
    ChainCore();

    void AddTween(double start, const std::shared_ptr<TweenCore>& tween);
    void AddCall(std::function<void()> call);
    void AddGap(double seconds);
    double Tail() const { return m_tail; }
    double LastStart() const { return m_lastStart; }

protected:
    void Apply(float eased, float raw) override;
    void PassEnded(int loop) override;
    bool TargetAlive() const override;
    void Killed() override;

private:
    struct Item
    {
        double start = 0;
        double span = 0;
        double shown = -1; // local time last shown; -1: never reached
        std::shared_ptr<TweenCore> tween;
        std::function<void()> call;
    };
    void Insert(Item item);
    void ShowTime(double t);
    void Forward(double t);
    void Backward(double t);
    /// Seeks the tween of `item` to `local` seconds into it unless it shows that time already; a tween whose target
    /// is gone is killed instead.
    static void Show(Item& item, double local, bool forward);

    std::vector<Item> m_items;
    double m_tail = 0;
    double m_lastStart = 0;
    double m_last = -1;
};
} // namespace engine
