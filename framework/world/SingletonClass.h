#pragma once

#include <memory>

/// Access point of a plain one-of-a-kind object `T` (the deriving class itself): constructed with its default
/// constructor on first use and kept for the rest of the process.
template <class T>
class SingletonClass
{
public:
    static T* Instance()
    {
        if (!_instance)
            _instance.reset(new T());
        return _instance.get();
    }

protected:
    SingletonClass() = default;
    static inline std::unique_ptr<T> _instance;
};
