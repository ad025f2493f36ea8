#pragma once

#include "engine/core/Ref.h"

#include <concepts>
#include <functional>
#include <utility>

/// A callback that reaches its receiver (a screen, say) only through a handle: it runs while the receiver lives and
/// does nothing once the receiver has been destroyed, so an answer that comes late finds no dangling screen. The
/// action gets the receiver as its first argument; it should hold no other pointer to it.
template <class... Args>
class BoundCallback
{
public:
    BoundCallback() = default;

    template <class T, class F>
    requires std::invocable<F&, T&, const Args&...> BoundCallback(T* receiver, F action)
    {
        engine::Ref<T> handle(receiver);
        m_receiver = handle;
        m_call = [handle, action = std::move(action)](const Args&... args) mutable
        {
            if (T* live = handle.Get())
                action(*live, args...);
        };
    }

    /// Set, and its receiver still lives.
    bool Live() const { return m_call && m_receiver.GetObject() != nullptr; }
    explicit operator bool() const { return static_cast<bool>(m_call); }

    /// Runs the action unless the receiver is gone; true when it ran. Main thread only (it reads the handle).
    bool operator()(const Args&... args) const
    {
        if (!Live())
            return false;
        m_call(args...);
        return true;
    }

private:
    engine::RefBase m_receiver;
    std::function<void(const Args&...)> m_call;
};
