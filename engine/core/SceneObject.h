#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine
{
class Scene;
class Transform;
struct Vector3;
struct Quaternion;

/// The argument of a named message (SceneObject::Send).
using MessageArgument = std::variant<std::monostate, int, float, std::string, Object*>;

/// An object in a scene's tree: name, tag, layer 0..31, its own active flag, a Transform (always its first
/// component), further components and children, both in order. Owned by its scene (roots) or its parent.
class SceneObject final : public Object
{
    ENGINE_TYPE(SceneObject, Object)
public:
    SceneObject();
    ~SceneObject() override;

    /// Creates an active object in the active scene, or under `parent` when given.
    static SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    /// Physics layer, 0..31.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool OwnActive() const { return m_activeSelf; }
    /// Active when it and all its parents are (a template prototype never is).
    bool ActiveInTree() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform* GetTransform() const { return m_transform; }
    SceneObject* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    SceneObject* Child(std::size_t index) const { return m_children[index].get(); }
    /// The scene that holds this object's root (null for template prototypes).
    Scene* GetScene() const { return m_scene; }
    bool IsPrototype() const { return m_prototype; }
    /// "Root/Child/Grandchild" from the root of its tree.
    std::string Path() const;

    /// Re-parents the object (null: a root of its scene). `keepWorldPose` keeps its world position, rotation
    /// and scale; otherwise its local values stay.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t IndexInParent() const;
    void MoveToIndex(std::size_t index);
    void MoveToLast();
    /// A descendant by slash path of names ("Panel/Button/Text"); among siblings of one name the first wins.
    SceneObject* FindChild(const std::string& path) const;

    // Components ---------------------------------------------------------------------------------------------
    template <class T>
    T* AddComponent();
    /// Adds a component of a registered class by type (null if the class is abstract or not a component).
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    Component* GetComponent(const TypeInfo& type) const;
    std::size_t ComponentCount() const { return m_components.size(); }
    Component* ComponentAt(std::size_t index) const { return m_components[index].get(); }
    template <class T>
    T* FindBelow(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllBelow(bool includeInactive = false) const;
    template <class T>
    T* FindAbove(bool includeInactive = false) const;

    /// Calls the handlers registered under `name` by every script of this object, in component order.
    /// Returns whether any handler ran.
    bool Send(const std::string& name, const MessageArgument& argument = {}) const;

    // Engine internals -----------------------------------------------------------------------------------------
    Component* AttachComponent(std::unique_ptr<Component> component, bool runLifecycle = true);
    void ForEachDescendant(const std::function<void(SceneObject&)>& visit, bool includeInactive);
    Component* FindComponentRecursive(const TypeInfo& type, bool includeInactive) const;
    void CollectComponentsRecursive(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;

private:
    friend class Scene;
    friend class ObjectLifecycle;
    friend void Destroy(Object*);
    std::string m_tag;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_prototype = false;
    Transform* m_transform = nullptr;
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

/// A deep copy of `original` (a template prototype or a live object) with references inside the copied tree
/// pointing into the copy. Without a parent the copy becomes a root of the active scene.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);
/// Moves a root object (or the root of its tree) into the set kept across scene changes.
void KeepAcrossScenes(SceneObject* object);

// ---------------------------------------------------------------------------------------------------------------
template <class T>
T* SceneObject::AddComponent()
{
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>()));
}

template <class T>
T* SceneObject::GetComponent() const
{
    for (const auto& c : m_components)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::FindBelow(bool includeInactive) const
{
    if (!includeInactive && !m_activeInHierarchy)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (const auto& child : m_children)
        if (!child->IsDestroyed())
            if (T* t = child->FindBelow<T>(includeInactive))
                return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindAllBelow(bool includeInactive) const
{
    std::vector<T*> out;
    auto visit = [&](const SceneObject& o, auto& self) -> void
    {
        if (o.IsDestroyed() || (!includeInactive && !o.m_activeInHierarchy))
            return;
        for (const auto& c : o.m_components)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        for (const auto& child : o.m_children)
            self(*child, self);
    };
    visit(*this, visit);
    return out;
}

template <class T>
T* SceneObject::FindAbove(bool includeInactive) const
{
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (includeInactive || o->m_activeInHierarchy)
            if (T* t = o->GetComponent<T>())
                return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return m_owner ? m_owner->GetComponent<T>() : nullptr;
}
} // namespace engine
