#pragma once

#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "framework/world/WorldEntity.h"

/// Access point of a one-of-a-kind scene entity `T` (the deriving class itself): found in the loaded scenes on first
/// use, inactive objects included, and held until its object is destroyed; then the next read searches again.
/// Nothing is initialised by the search. Declare `T` with ENGINE_COMPONENT(T, WorldEntity).
template <class T>
class SingletonEntity : public WorldEntity
{
public:
    /// The entity, or null while none is loaded.
    static T* Instance()
    {
        if (!_instance)
            _instance = engine::FindFirst<T>(true);
        return _instance.Get();
    }

protected:
    static inline engine::Ref<T> _instance;
};
