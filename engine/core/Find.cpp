/*
 * Searches the active scene and then the kept scene, depth first from each root.
 * VisitLoadedObjects drives a visitor whose false return ends the whole walk: it travels back
 * through VisitTree and VisitScene, so the kept scene is skipped too. The tag searches are
 * visitors over that walk. FindByPath descends by itself, since it need only enter objects whose
 * names match the path.
 */
#include "engine/core/Find.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine
{
namespace
{
// includeInactive lifts the activity test alone; destroyed objects and prototypes are rejected
// either way.
bool Visible(const SceneObject& object, bool includeInactive)
{
    return !object.IsDestroyed() && !object.IsPrototype() && (includeInactive || object.ActiveInTree());
}

// Pre-order; false once the visitor asked to stop. Indexes are re-checked each step, since a visitor may destroy.
bool VisitTree(SceneObject& object, bool includeInactive, const std::function<bool(SceneObject&)>& visit)
{
    // A rejected object takes its whole subtree out of the walk, but the result is true so that
    // its siblings are still visited.
    if (!Visible(object, includeInactive))
        return true;
    if (!visit(object))
        return false;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (!VisitTree(*object.Child(i), includeInactive, visit))
            return false;
    return true;
}

bool VisitScene(const Scene* scene, bool includeInactive, const std::function<bool(SceneObject&)>& visit)
{
    // A missing scene counts as a finished walk, so VisitLoadedObjects still goes on to the kept
    // scene.
    if (!scene)
        return true;
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        if (!VisitTree(*scene->Root(i), includeInactive, visit))
            return false;
    return true;
}

// Matches the path segment that begins at `start`. For "Canvas/Menu/Start" the calls get start 0,
// 7 and 12; the last finds no slash, so its object is the result.
SceneObject* FindUnder(SceneObject& object, const std::string& path, std::size_t start, bool includeInactive)
{
    std::size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (object.IsDestroyed() || object.Name() != name)
        return nullptr;
    if (slash == std::string::npos)
        return Visible(object, includeInactive) ? &object : nullptr;
    // Siblings may share a name: when one leads nowhere, the next is tried.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (SceneObject* found = FindUnder(*object.Child(i), path, slash + 1, includeInactive))
            return found;
    return nullptr;
}
} // namespace

void VisitLoadedObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit)
{
    if (VisitScene(SceneManager::ActiveScene(), includeInactive, visit))
        VisitScene(SceneManager::KeptScene(), includeInactive, visit);
}

SceneObject* FindByTag(const std::string& tag)
{
    SceneObject* found = nullptr;
    VisitLoadedObjects(false,
                       [&](SceneObject& o)
                       {
                           if (o.Tag() == tag)
                               found = &o;
                           // False on the first match, so a later object cannot overwrite `found`.
                           return found == nullptr;
                       });
    return found;
}

std::vector<SceneObject*> FindAllByTag(const std::string& tag)
{
    std::vector<SceneObject*> out;
    VisitLoadedObjects(false,
                       [&](SceneObject& o)
                       {
                           if (o.Tag() == tag)
                               out.push_back(&o);
                           return true;
                       });
    return out;
}

SceneObject* FindByPath(const std::string& path, bool includeInactive)
{
    for (const Scene* scene : {SceneManager::ActiveScene(), SceneManager::KeptScene()})
        if (scene)
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                if (SceneObject* found = FindUnder(*scene->Root(i), path, 0, includeInactive))
                    return found;
    return nullptr;
}
} // namespace engine
