#pragma once

#include <functional>
#include <utility>

/// The framework's callback types: `OnVoid<>` takes nothing and returns nothing, `OnVoid<float>` takes a float;
/// `OnBoole<>` and `OnBoole<T...>` answer a truth value. An empty callback counts as none.
template <class... T>
using OnVoid = std::function<void(T...)>;

template <class... T>
using OnBoole = std::function<bool(T...)>;

/// Calls `callback` (which must be set) through a copy: the call may replace or clear the stored callback, which
/// would otherwise free the closure while it runs.
template <class R, class... P, class... A>
R CallCopy(const std::function<R(P...)>& callback, A&&... args)
{
    std::function<R(P...)> run = callback;
    return run(std::forward<A>(args)...);
}
