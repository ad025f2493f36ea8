/*
 * Owns a scene's root objects in their order and, beside them, at most one extension per type;
 * roots move in and out through AdoptRoot and ReleaseRoot.
 */
#include "engine/core/Scene.h"

#include "engine/core/Exception.h"

namespace engine
{
Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene()
{
    // The objects go first, while the extensions still exist. By the members' own order of
    // destruction the extensions would go before them.
    m_roots.clear();
    m_extensions.clear();
}

std::vector<SceneObject*> Scene::Roots() const
{
    std::vector<SceneObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots)
        out.push_back(r.get());
    return out;
}

void Scene::NotifyObjectsDestroyed()
{
    // The pointers are collected first because a callback that adds an extension may rehash the
    // map and invalidate its iterators. An extension added meanwhile is not told.
    std::vector<SceneExtension*> extensions;
    extensions.reserve(m_extensions.size());
    for (auto& entry : m_extensions)
        extensions.push_back(entry.second.get());
    for (SceneExtension* extension : extensions)
        extension->OnObjectsDestroyed();
}

SceneObject* Scene::AdoptRoot(std::unique_ptr<SceneObject> object, std::size_t index)
{
    SceneObject* raw = object.get();
    // The default index, SIZE_MAX, appends.
    if (index >= m_roots.size())
        m_roots.push_back(std::move(object));
    else
        m_roots.insert(m_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    return raw;
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* object)
{
    for (auto it = m_roots.begin(); it != m_roots.end(); ++it)
        if (it->get() == object)
        {
            auto owned = std::move(*it);
            m_roots.erase(it);
            return owned;
        }
    return nullptr;
}

std::size_t Scene::IndexOfRoot(const SceneObject* object) const
{
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (m_roots[i].get() == object)
            return i;
    return SIZE_MAX;
}
} // namespace engine
