#pragma once

#include <functional>
#include <memory>

namespace probes
{
/// Tells whether a callback's closure is still alive after the callback replaced or cleared the stored callback
/// while running. The closure captures Token(); after Release the closure alone owns it, so the token dies with the
/// closure. The callback copies the watch's address to the stack before it replaces itself (its captures may be
/// gone after that) and then calls Check through it:
///
///     ClosureWatch watch;
///     button->SetClickListen([w = &watch, token = watch.Token(), button](auto*) {
///         ClosureWatch* watch = w;
///         button->SetClickListen(nullptr);
///         watch->Check();
///     });
///     watch.Release();
class ClosureWatch
{
public:
    std::shared_ptr<int> Token() const { return m_token; }
    void Release() { m_token.reset(); }
    void Check()
    {
        ++m_checks;
        m_survived = !m_watch.expired();
    }
    /// The callback ran and its closure outlived its own replacement.
    bool Survived() const { return m_checks > 0 && m_survived; }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    std::weak_ptr<int> m_watch = m_token;
    int m_checks = 0;
    bool m_survived = false;
};

/// A callback for `slot` that clears `slot` while it runs (a one-shot callback), then checks `watch`. Store it in
/// `slot` and Release the watch.
inline std::function<void()> ClearsItself(std::function<void()>& slot, ClosureWatch& watch)
{
    return [s = &slot, w = &watch, token = watch.Token()]
    {
        std::function<void()>* stored = s;
        ClosureWatch* on = w;
        *stored = nullptr;
        on->Check();
    };
}
} // namespace probes
