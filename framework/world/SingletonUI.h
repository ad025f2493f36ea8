#pragma once

#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "framework/managers/UIBase.h"

/// Access point of a one-of-a-kind screen `T` (the deriving class itself): found in the loaded scenes on first use,
/// inactive objects included, and held until its object is destroyed; then the next read searches again.
/// Declare `T` with ENGINE_COMPONENT(T, UIBase).
template <class T>
class SingletonUI : public UIBase
{
public:
    /// The screen, or null while none is loaded.
    static T* Instance()
    {
        if (!_instance)
            _instance = engine::FindFirst<T>(true);
        return _instance.Get();
    }

protected:
    static inline engine::Ref<T> _instance;
};
