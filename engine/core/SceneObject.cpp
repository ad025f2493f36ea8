/*
 * Keeps a tree of objects in which a parent owns its children through unique pointers and a scene
 * owns the roots. Moving an object means taking its owning pointer out of one list and putting it
 * into another, then bringing the raw parent and scene pointers in line with the new place.
 * Changes of the active flag or of the parent end in ObjectLifecycle::RefreshActivity, which works
 * on the finished tree. Destroyed objects and components can stay in the lists until they are
 * freed, so the searches by name or type skip them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Exception.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/core/ThreadCheck.h"
#include "engine/core/Transform.h"

namespace engine
{
SceneObject::SceneObject()
{
    SetName("SceneObject");
    // The transform goes straight into the list, without AttachComponent and its callbacks, which
    // makes it component 0. The list owns it; m_transform only borrows it.
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_owner = this;
    m_components.push_back(std::move(transform));
}

SceneObject::~SceneObject()
{
    // Children go first, so this object's transform and other components still exist while the
    // children are destructed. Member order alone would free the components first.
    m_children.clear();
    m_components.clear();
}

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent)
{
    // The active scene matters only for a root; with a parent, Place receives a null scene and the
    // parent instead.
    Scene* scene = parent ? nullptr : SceneManager::ActiveScene();
    if (!parent && !scene)
        throw InvalidOperationError("cannot create \"" + name + "\": no scene is loaded");
    return ObjectLifecycle::Place(ObjectLifecycle::NewDetached(name), scene, parent);
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
        throw IndexOutOfRangeError("layer " + std::to_string(layer) + " of \"" + Name() + "\" is outside 0..31");
    m_layer = layer;
}

void SceneObject::SetActive(bool active)
{
    ENGINE_MAIN_THREAD_ONLY("SceneObject::SetActive");
    if (m_activeSelf == active || IsDestroyed())
        return;
    m_activeSelf = active;
    ObjectLifecycle::RefreshActivity(*this);
}

std::string SceneObject::Path() const
{
    std::string path = Name();
    // Names are put in front while walking up: "C", then "B/C", then "A/B/C".
    for (const SceneObject* p = m_parent; p; p = p->m_parent)
        path = p->Name() + "/" + path;
    return path;
}

namespace
{
// The setter is passed in because this free function cannot reach the private m_scene, while a
// lambda written inside a member function can.
void SetSceneRecursive(SceneObject& o, Scene* scene, void (*set)(SceneObject&, Scene*))
{
    set(o, scene);
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        SetSceneRecursive(*o.Child(i), scene, set);
}
} // namespace

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose)
{
    // All checks below come before the first change, so a refused move leaves the tree as it was.
    ENGINE_MAIN_THREAD_ONLY("SceneObject::SetParent");
    // A dying tree keeps its shape until it is freed: what left it would live on with destroyed components,
    // what joined it would be freed without its callbacks.
    if (IsDestroyed())
        throw InvalidOperationError("cannot re-parent \"" + Name() + "\": it is destroyed");
    if (parent && parent->IsDestroyed())
        throw InvalidOperationError("cannot parent \"" + Name() + "\" under the destroyed object \"" + parent->Name() +
                                    "\"");
    if (parent == m_parent)
        return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would leave the subtree owning itself, cut off from its scene.
    for (SceneObject* p = parent; p; p = p->m_parent)
        if (p == this)
            throw InvalidOperationError("cannot parent \"" + Name() + "\" under its own descendant");
    if (parent && parent->m_prototype != m_prototype)
        throw InvalidOperationError("cannot parent \"" + Name() + "\" across a template boundary");

    // The world values depend on the old chain of parents, so they must be read before the object
    // moves.
    Vector3 position = m_transform->Position();
    Quaternion rotation = m_transform->Rotation();
    Vector3 scale = m_transform->WorldScale();

    // Holds the object between the two lists; erasing the entry without moving the pointer out
    // first would delete this object in the middle of the call.
    std::unique_ptr<SceneObject> owned;
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this)
            {
                owned = std::move(*it);
                siblings.erase(it);
                break;
            }
    }
    else if (m_scene)
        owned = m_scene->ReleaseRoot(this);
    if (!owned)
        throw InvalidOperationError("\"" + Name() + "\" has no owner to move from");

    Scene* scene = m_scene;
    m_parent = parent;
    if (parent)
    {
        parent->m_children.push_back(std::move(owned));
        parent->m_transform->ChildAdded();
        scene = parent->m_scene;
    }
    else
        scene->AdoptRoot(std::move(owned));
    // Each object stores its own scene pointer, so the whole subtree must be updated, not just the
    // moved object.
    SetSceneRecursive(*this, scene, [](SceneObject& o, Scene* s) { o.m_scene = s; });

    if (keepWorldPose)
    {
        Transform* p = parent ? parent->m_transform : nullptr;
        m_transform->SetPosition(position);
        m_transform->SetRotation(rotation);
        // Local scale is world scale divided by the new parent's: a world scale of 6 under a
        // parent scale of 2 becomes 3. On an axis where the parent's scale is 0, the world value
        // is used undivided.
        Vector3 parentScale = p ? p->WorldScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        m_transform->SetLocalScale(
            {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)});
    }
    m_transform->InvalidateWorld();
    // The new parent may differ in activity from the old one, so the subtree's effective state is
    // worked out again once all links are set.
    ObjectLifecycle::RefreshActivity(*this);
}

// Destroyed siblings that are not yet freed count towards the index.
std::size_t SceneObject::IndexInParent() const
{
    if (m_parent)
    {
        for (std::size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i].get() == this)
                return i;
        return 0;
    }
    return m_scene ? m_scene->IndexOfRoot(this) : 0;
}

void SceneObject::MoveToIndex(std::size_t index)
{
    ENGINE_MAIN_THREAD_ONLY("SceneObject::MoveToIndex");
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        std::size_t from = IndexInParent();
        auto owned = std::move(siblings[from]);
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
        // The index applies to the list after removal: moving A to 2 in [A, B, C, D] leaves [B, C,
        // D] and then gives [B, C, A, D]. Larger values are clamped to the end, which MoveToLast
        // relies on.
        index = std::min(index, siblings.size());
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    }
    else if (m_scene)
    {
        auto owned = m_scene->ReleaseRoot(this);
        m_scene->AdoptRoot(std::move(owned), index);
    }
}

void SceneObject::MoveToLast()
{
    MoveToIndex(SIZE_MAX);
}

SceneObject* SceneObject::FindChild(const std::string& path) const
{
    const SceneObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size())
    {
        std::size_t slash = path.find('/', start);
        std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        // The first live match is final, with no backtracking: if two children are named "Panel"
        // and only the second has a "Button", "Panel/Button" gives null. Inactive children are
        // found as well.
        for (const auto& child : current->m_children)
            if (!child->IsDestroyed() && child->Name() == segment)
            {
                next = child.get();
                break;
            }
        current = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

Component* SceneObject::AddComponent(const TypeInfo& type)
{
    auto created = TypeRegistry::Create<Object>(type);
    if (!created)
        return nullptr;
    auto* component = dynamic_cast<Component*>(created.get());
    // A second Transform is refused, as the constructor already made one. On this return `created`
    // still owns the rejected object and frees it.
    if (!component || dynamic_cast<Transform*>(component))
        return nullptr;
    created.release();
    return AttachComponent(std::unique_ptr<Component>(component));
}

Component* SceneObject::GetComponent(const TypeInfo& type) const
{
    for (const auto& c : m_components)
        if (!c->IsDestroyed() && c->Type().IsA(type))
            return c.get();
    return nullptr;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, bool runLifecycle)
{
    ENGINE_MAIN_THREAD_ONLY("SceneObject::AddComponent");
    if (IsDestroyed())
        throw InvalidOperationError("cannot add a component to the destroyed object \"" + Name() + "\"");
    Component* raw = component.get();
    // Owner and list entry are set before the callbacks, so that these already see the component
    // in place.
    raw->m_owner = this;
    m_components.push_back(std::move(component));
    if (runLifecycle && m_activeInHierarchy)
    {
        ObjectLifecycle::Awaken(*raw);
        // Awaken can run code that disables or destroys the component or deactivates the object,
        // so the state is checked again before enabling.
        if (raw->m_enabled && !raw->IsDestroyed() && m_activeInHierarchy)
            ObjectLifecycle::Enable(*raw);
    }
    return raw;
}

void SceneObject::ForEachDescendant(const std::function<void(SceneObject&)>& visit, bool includeInactive)
{
    // Read by index because `visit` may add children, which could invalidate an iterator. Skipping
    // a child skips its whole subtree; this object itself is not visited.
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        SceneObject& child = *m_children[i];
        if (child.IsDestroyed() || (!includeInactive && !child.m_activeInHierarchy))
            continue;
        visit(child);
        child.ForEachDescendant(visit, includeInactive);
    }
}

Component* SceneObject::FindComponentRecursive(const TypeInfo& type, bool includeInactive) const
{
    if (IsDestroyed() || (!includeInactive && !m_activeInHierarchy))
        return nullptr;
    // Depth first: this object, then the first child's whole subtree before the second child.
    if (Component* c = GetComponent(type))
        return c;
    for (const auto& child : m_children)
        if (Component* c = child->FindComponentRecursive(type, includeInactive))
            return c;
    return nullptr;
}

// Appends to `out` without clearing it, so the recursive calls share one list.
void SceneObject::CollectComponentsRecursive(const TypeInfo& type, bool includeInactive,
                                             std::vector<Component*>& out) const
{
    if (IsDestroyed() || (!includeInactive && !m_activeInHierarchy))
        return;
    for (const auto& c : m_components)
        if (!c->IsDestroyed() && c->Type().IsA(type))
            out.push_back(c.get());
    for (const auto& child : m_children)
        child->CollectComponentsRecursive(type, includeInactive, out);
}

bool SceneObject::Send(const std::string& name, const MessageArgument& argument) const
{
    bool handled = false;
    for (std::size_t i = 0; i < m_components.size(); ++i)
    {
        Component* c = m_components[i].get();
        if (c->IsDestroyed())
            continue;
        // The |= evaluates its right side even when `handled` is already true, so later scripts
        // still get the message.
        if (auto* script = dynamic_cast<Script*>(c))
            handled |= script->HandleMessage(name, argument);
    }
    return handled;
}
} // namespace engine
