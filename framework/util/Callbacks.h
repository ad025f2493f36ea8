#pragma once

#include <functional>

/// The framework's callback types: `OnVoid<>` takes nothing and returns nothing, `OnVoid<float>` takes a float;
/// `OnBoole<>` and `OnBoole<T...>` answer a truth value. An empty callback counts as none.
template <class... T>
using OnVoid = std::function<void(T...)>;

template <class... T>
using OnBoole = std::function<bool(T...)>;
