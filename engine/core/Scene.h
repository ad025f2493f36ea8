#pragma once

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{
/// Per-scene state of an engine module (a physics world, a navigation mesh), destroyed with its scene.
class SceneExtension
{
public:
    virtual ~SceneExtension() = default;
    /// The scene is being unloaded: its objects are destroyed but still in memory until the scene is freed.
    virtual void OnObjectsDestroyed() {}
};

/// A loaded scene: its root objects in order, its settings, and the modules' per-scene state.
class Scene
{
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    /// The scene file's "settings" member as JSON text ("{}" when absent).
    const std::string& SettingsJson() const { return m_settingsJson; }
    void SetSettingsJson(std::string json) { m_settingsJson = std::move(json); }
    /// False while a background load is still building it and after it has been unloaded.
    bool IsLoaded() const { return m_loaded; }
    /// True from the moment its objects start to be destroyed at an unload: it takes no new objects.
    bool IsEnding() const { return m_ending; }
    /// The set of objects kept across scene changes is a scene of its own.
    bool IsKeptSet() const { return m_kept; }

    std::size_t RootCount() const { return m_roots.size(); }
    SceneObject* Root(std::size_t index) const { return m_roots[index].get(); }
    std::vector<SceneObject*> Roots() const;

    /// The module state of type T, created on first use.
    template <class T>
    T& Extension()
    {
        auto& slot = m_extensions[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindExtension() const
    {
        auto it = m_extensions.find(std::type_index(typeid(T)));
        return it == m_extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Engine internals.
    /// Tells every extension that this scene's objects are destroyed (an extension may be added meanwhile).
    void NotifyObjectsDestroyed();
    SceneObject* AdoptRoot(std::unique_ptr<SceneObject> object, std::size_t index = SIZE_MAX);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject* object);
    std::size_t IndexOfRoot(const SceneObject* object) const;
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    void MarkKeptSet() { m_kept = true; }
    void MarkEnding() { m_ending = true; }

private:
    std::string m_name;
    std::string m_settingsJson = "{}";
    bool m_loaded = false;
    bool m_kept = false;
    bool m_ending = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> m_extensions;
};
} // namespace engine
