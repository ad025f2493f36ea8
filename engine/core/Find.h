#pragma once

#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace engine
{
/// Visits the active scene in hierarchy pre-order, then the kept objects; prototypes are never visited.
void VisitLoadedObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);

/// Every component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindAll(bool includeInactive = false)
{
    std::vector<T*> out;
    VisitLoadedObjects(includeInactive,
                       [&](SceneObject& o)
                       {
                           for (std::size_t i = 0; i < o.ComponentCount(); ++i)
                           {
                               Component* c = o.ComponentAt(i);
                               if (!c->IsDestroyed())
                                   if (T* t = dynamic_cast<T*>(c))
                                       out.push_back(t);
                           }
                           return true;
                       });
    return out;
}

/// The first component of type T in the loaded scenes, or null.
template <class T>
T* FindFirst(bool includeInactive = false)
{
    T* found = nullptr;
    VisitLoadedObjects(includeInactive,
                       [&](SceneObject& o)
                       {
                           found = o.GetComponent<T>();
                           return found == nullptr;
                       });
    return found;
}

/// The first active object with `tag`, or null.
SceneObject* FindByTag(const std::string& tag);
std::vector<SceneObject*> FindAllByTag(const std::string& tag);
/// An active object by path from a root of the loaded scenes ("Canvas/Menu/Start"), or null.
SceneObject* FindByPath(const std::string& path, bool includeInactive = false);
} // namespace engine
