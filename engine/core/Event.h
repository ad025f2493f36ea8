#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{
/// A list of listeners. `Add` appends and returns a token for `Remove`; assigning a new event replaces every
/// listener; raising calls a copy of the list, so a listener may change the list while it runs.
template <class... Args>
class Event
{
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    Event(std::initializer_list<Listener> listeners)
    {
        for (const auto& l : listeners)
            Add(l);
    }

    Token Add(Listener listener)
    {
        Token token = ++m_nextToken;
        m_listeners.push_back({token, std::move(listener)});
        return token;
    }
    /// Removes the listener added under `token`; unknown tokens are ignored.
    void Remove(Token token)
    {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->first == token)
            {
                m_listeners.erase(it);
                return;
            }
    }
    void Clear() { m_listeners.clear(); }
    std::size_t Count() const { return m_listeners.size(); }
    bool Empty() const { return m_listeners.empty(); }

    void Invoke(Args... args) const
    {
        if (m_listeners.empty())
            return;
        if (m_listeners.size() == 1)
        {
            Listener copy = m_listeners.front().second;
            copy(args...);
            return;
        }
        auto copy = m_listeners;
        for (auto& entry : copy)
            entry.second(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<std::pair<Token, Listener>> m_listeners;
    Token m_nextToken = 0;
};
} // namespace engine
