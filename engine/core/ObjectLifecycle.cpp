#include "engine/core/ObjectLifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/Transform.h"

#include <deque>
#include <vector>

namespace engine
{
namespace
{
// Marked objects and components wait here until the end of the frame, so raw pointers stay valid meanwhile.
std::vector<std::unique_ptr<Object>>& Graveyard()
{
    static std::vector<std::unique_ptr<Object>> graveyard;
    return graveyard;
}

bool ShouldBeActive(const SceneObject& o)
{
    if (!o.OwnActive() || o.IsPrototype() || o.IsDestroyed())
        return false;
    if (o.Parent())
        return o.Parent()->ActiveInTree();
    return o.GetScene() != nullptr && o.GetScene()->IsLoaded();
}
} // namespace

std::unique_ptr<SceneObject> ObjectLifecycle::NewDetached(const std::string& name)
{
    auto o = std::make_unique<SceneObject>();
    o->SetName(name);
    return o;
}

SceneObject* ObjectLifecycle::AddChildDetached(SceneObject& parent, std::unique_ptr<SceneObject> child)
{
    SceneObject* raw = child.get();
    raw->m_parent = &parent;
    raw->m_scene = parent.m_scene;
    raw->m_prototype = parent.m_prototype;
    parent.m_children.push_back(std::move(child));
    parent.m_transform->ChildAdded();
    return raw;
}

Component* ObjectLifecycle::AddComponentDetached(SceneObject& object, std::unique_ptr<Component> component)
{
    return object.AttachComponent(std::move(component), false);
}

void ObjectLifecycle::SetActiveSelfDetached(SceneObject& object, bool active)
{
    object.m_activeSelf = active;
}

void ObjectLifecycle::MarkPrototype(SceneObject& root)
{
    root.m_prototype = true;
    root.m_activeInHierarchy = false;
    for (auto& child : root.m_children)
        MarkPrototype(*child);
}

SceneObject* ObjectLifecycle::Place(std::unique_ptr<SceneObject> root, Scene* scene, SceneObject* parent)
{
    SceneObject* raw = root.get();
    auto setScene = [](SceneObject& o, Scene* s, auto& self) -> void
    {
        o.m_scene = s;
        o.m_prototype = false;
        for (auto& child : o.m_children)
            self(*child, s, self);
    };
    if (parent)
    {
        if (parent->IsPrototype())
            throw InvalidOperationError("cannot place \"" + raw->Name() + "\" under a template");
        if (parent->IsDestroyed())
            throw InvalidOperationError("cannot place \"" + raw->Name() + "\" under the destroyed object \"" +
                                        parent->Name() + "\"");
        raw->m_parent = parent;
        setScene(*raw, parent->m_scene, setScene);
        parent->m_children.push_back(std::move(root));
        parent->m_transform->ChildAdded();
    }
    else
    {
        if (!scene)
            throw InvalidOperationError("cannot place \"" + raw->Name() + "\": no scene");
        // Its roots were listed when the unload began: a newcomer would be awakened, then freed without callbacks.
        if (scene->IsEnding())
            throw InvalidOperationError("cannot place \"" + raw->Name() + "\" in the scene \"" + scene->Name() +
                                        "\": it is being unloaded");
        raw->m_parent = nullptr;
        setScene(*raw, scene, setScene);
        scene->AdoptRoot(std::move(root));
    }
    raw->m_transform->InvalidateWorld();
    RefreshActivity(*raw);
    return raw;
}

void ObjectLifecycle::Awaken(Component& c)
{
    if (c.m_awakened)
        return;
    // Set before the callback, so activity changes made inside OnAwake cannot run it a second
    // time.
    c.m_awakened = true;
    Engine::Guard([&] { c.OnAwake(); });
}

void ObjectLifecycle::Enable(Component& c)
{
    if (c.m_enabledCalled || c.IsDestroyed())
        return;
    c.m_enabledCalled = true;
    if (auto* script = dynamic_cast<Script*>(&c))
        ScriptRunner::List(*script);
    Engine::Guard([&] { c.OnEnable(); });
}

void ObjectLifecycle::Disable(Component& c)
{
    if (!c.m_enabledCalled)
        return;
    c.m_enabledCalled = false;
    Engine::Guard([&] { c.OnDisable(); });
}

void ObjectLifecycle::MarkActive(SceneObject& o, std::vector<SceneObject*>& activated)
{
    // An object that is already active is left out with its whole subtree, so its callbacks are
    // not collected twice.
    if (o.m_activeInHierarchy || !ShouldBeActive(o))
        return;
    o.m_activeInHierarchy = true;
    activated.push_back(&o);
    for (std::size_t i = 0; i < o.m_children.size(); ++i)
        MarkActive(*o.m_children[i], activated);
}

void ObjectLifecycle::RunActivation(const std::vector<SceneObject*>& activated)
{
    // Every flag of the tree is set before the first callback, so a script waking early finds the objects that
    // wake after it; objects a callback switched off or destroyed meanwhile are skipped.
    for (SceneObject* o : activated)
    {
        // The size is read again on each turn because a callback may add components to this
        // object.
        for (std::size_t i = 0; i < o->m_components.size() && o->m_activeInHierarchy; ++i)
        {
            Component& c = *o->m_components[i];
            if (c.IsDestroyed())
                continue;
            Awaken(c);
            // Checked again because OnAwake may have disabled or destroyed the component or
            // switched off its object.
            if (c.m_enabled && o->m_activeInHierarchy && !c.IsDestroyed())
                Enable(c);
        }
    }
}

void ObjectLifecycle::Deactivate(SceneObject& o)
{
    if (!o.m_activeInHierarchy || ShouldBeActive(o))
        return;
    // Cleared before the children are visited: their ShouldBeActive reads this flag, and while it
    // was still true they would stay active.
    o.m_activeInHierarchy = false;
    for (std::size_t i = 0; i < o.m_components.size(); ++i)
    {
        Component& c = *o.m_components[i];
        Disable(c);
        // Routines are stopped even for a script that was not enabled, since Disable returns early
        // for it.
        if (auto* script = dynamic_cast<Script*>(&c))
            script->StopAllRoutines();
    }
    for (std::size_t i = 0; i < o.m_children.size(); ++i)
        Deactivate(*o.m_children[i]);
}

void ObjectLifecycle::RefreshActivity(SceneObject& o)
{
    if (ShouldBeActive(o))
    {
        // One list per nesting level (an activation's callbacks may activate more), kept for the next activation at
        // that level, so that showing a pooled object allocates nothing once the lists have grown.
        static std::deque<std::vector<SceneObject*>> lists;
        static std::size_t depth = 0;
        if (lists.size() <= depth)
            lists.emplace_back();
        std::vector<SceneObject*>& activated = lists[depth];
        activated.clear();
        struct Level
        {
            std::size_t& depth;
            ~Level() { --depth; }
        } level{++depth};
        MarkActive(o, activated);
        RunActivation(activated);
    }
    else
        Deactivate(o);
}

void ObjectLifecycle::ActivateRoots(Scene& scene)
{
    std::vector<SceneObject*> activated;
    // One list serves all roots: with active roots A and C and an active child B of A, all three
    // flags are set, then the callbacks run for A, B and C in that order.
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (!scene.Root(i)->IsDestroyed())
            MarkActive(*scene.Root(i), activated);
    RunActivation(activated);
}

void ObjectLifecycle::MarkDying(SceneObject& o)
{
    o.MarkDestroyed();
    o.m_activeInHierarchy = false;
    for (auto& child : o.m_children)
        MarkDying(*child);
}

void ObjectLifecycle::NotifyDestroy(SceneObject& o)
{
    // Snapshots: a callback may destroy a component or a neighbour. Children stay put, because a dying tree
    // refuses re-parenting and a second Destroy of a marked object does nothing.
    std::vector<Component*> components;
    components.reserve(o.m_components.size());
    for (auto& c : o.m_components)
        components.push_back(c.get());
    for (Component* c : components)
    {
        if (c->IsDestroyed())
            continue;
        Disable(*c);
        if (auto* script = dynamic_cast<Script*>(c))
            script->StopAllRoutines();
    }
    std::vector<SceneObject*> children;
    children.reserve(o.m_children.size());
    for (auto& child : o.m_children)
        children.push_back(child.get());
    for (SceneObject* child : children)
        NotifyDestroy(*child);
    for (Component* c : components)
    {
        if (c->IsDestroyed())
            continue;
        if (c->m_awakened)
            Engine::Guard([&] { c->OnDestroy(); });
        c->MarkDestroyed();
    }
}

void ObjectLifecycle::MarkTree(SceneObject& o)
{
    for (auto& c : o.m_components)
        c->MarkDestroyed();
    for (auto& child : o.m_children)
        MarkTree(*child);
}

void ObjectLifecycle::DestroyTree(SceneObject& root)
{
    if (root.IsDestroyed())
        return;
    // The whole tree is marked before the first callback, so callbacks see all of it as gone and cannot move
    // a part of it out (or anything in).
    MarkDying(root);
    NotifyDestroy(root);
    MarkTree(root);
}

void ObjectLifecycle::FreeDestroyed()
{
    // Freeing may destroy further objects (destructors hold nothing live), so swap and repeat.
    auto& graveyard = Graveyard();
    while (!graveyard.empty())
    {
        // Entries pushed by a destructor land in the emptied vector, not in the one being cleared.
        auto batch = std::move(graveyard);
        graveyard.clear();
        batch.clear();
    }
}

void Destroy(Object* object)
{
    ENGINE_MAIN_THREAD_ONLY("Destroy");
    if (!object || object->IsDestroyed())
        return;
    if (auto* o = dynamic_cast<SceneObject*>(object))
        ObjectLifecycle::DestroyObject(o);
    else if (auto* c = dynamic_cast<Component*>(object))
        ObjectLifecycle::DestroyComponent(c);
}

void ObjectLifecycle::DestroyObject(SceneObject* o)
{
    {
        if (o->IsPrototype())
        {
            Log::Error("\"" + o->Name() + "\" is a template: templates live until the process ends");
            return;
        }
        ObjectLifecycle::DestroyTree(*o);
        std::unique_ptr<SceneObject> owned;
        if (SceneObject* parent = o->m_parent)
        {
            auto& siblings = parent->m_children;
            for (auto it = siblings.begin(); it != siblings.end(); ++it)
                if (it->get() == o)
                {
                    owned = std::move(*it);
                    siblings.erase(it);
                    break;
                }
        }
        else if (o->m_scene)
            owned = o->m_scene->ReleaseRoot(o);
        if (owned)
            Graveyard().push_back(std::move(owned));
    }
}

void ObjectLifecycle::DestroyComponent(Component* c)
{
    SceneObject* owner = c->GetSceneObject();
    if (owner && owner->IsPrototype())
    {
        Log::Error("a component of the template \"" + owner->Name() + "\" cannot be destroyed: later copies need it");
        return;
    }
    if (dynamic_cast<Transform*>(c))
    {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object \"" +
                   (owner ? owner->Name() : std::string()) + "\"");
        return;
    }
    Disable(*c);
    if (auto* script = dynamic_cast<Script*>(c))
        script->StopAllRoutines();
    if (c->m_awakened)
        Engine::Guard([&] { c->OnDestroy(); });
    c->MarkDestroyed();
    if (!owner)
        return;
    auto& components = owner->m_components;
    for (auto it = components.begin(); it != components.end(); ++it)
        if (it->get() == c)
        {
            Graveyard().push_back(std::move(*it));
            components.erase(it);
            break;
        }
}
} // namespace engine
