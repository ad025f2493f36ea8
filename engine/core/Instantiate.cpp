/*
 * Copies an object tree and puts the copy into a scene. Both Instantiate overloads run the same
 * path: CanCopy checks the arguments, TreeCopier builds a detached tree, and PlaceCopy hands it to
 * ObjectLifecycle::Place. The overload with a pose sets it between the last two steps, while the
 * copy is still detached. A refusal at either check is logged and gives null.
 */
#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
// Builds the copy in two passes, like the scene loader: the whole tree first, so that every reference into it can
// be mapped to its copy when the fields are copied.
class TreeCopier
{
public:
    // Fields wait until CopyObject has returned, because a component near the root may refer to
    // one deep in a later branch, whose copy would not be in m_remap yet.
    std::unique_ptr<SceneObject> Copy(const SceneObject& original)
    {
        auto root = CopyObject(original);
        for (const auto& [source, target] : m_components)
            CopyComponentFields(*source, *target);
        return root;
    }

private:
    std::unique_ptr<SceneObject> CopyObject(const SceneObject& source)
    {
        auto copy = ObjectLifecycle::NewDetached(source.Name());
        copy->SetTag(source.Tag());
        copy->SetLayer(source.Layer());
        // Copies the object's own flag, not its state in the tree: an original that is inactive
        // only because of its parent gives a copy that can be active elsewhere.
        ObjectLifecycle::SetActiveSelfDetached(*copy, source.OwnActive());
        CopyTransform(*source.GetTransform(), *copy->GetTransform());
        // Objects, transforms and components are all entered in m_remap, since a field may refer
        // to any of them.
        m_remap.emplace(&source, copy.get());
        for (std::size_t i = 0; i < source.ComponentCount(); ++i)
            CopyComponent(*source.ComponentAt(i), *copy);
        for (std::size_t i = 0; i < source.ChildCount(); ++i)
        {
            const SceneObject* child = source.Child(i);
            if (!child->IsDestroyed())
                ObjectLifecycle::AddChildDetached(*copy, CopyObject(*child));
        }
        return copy;
    }

    void CopyTransform(const Transform& source, Transform& target)
    {
        target.SetName(source.Name());
        target.SetLocalPosition(source.LocalPosition());
        target.SetLocalRotation(source.LocalRotation());
        target.SetLocalScale(source.LocalScale());
        m_remap.emplace(&source, &target);
    }

    void CopyComponent(const Component& source, SceneObject& owner)
    {
        // The new object already has its transform, which CopyTransform has filled; creating it
        // again here would give the copy a second one.
        if (source.IsDestroyed() || &source == source.GetSceneObject()->GetTransform())
            return;
        std::unique_ptr<Object> made = TypeRegistry::Create<Object>(source.Type());
        auto* component = dynamic_cast<Component*>(made.get());
        // Also reached when the registry returns null, as dynamic_cast of null is null. The rest
        // of the tree is still copied.
        if (!component)
        {
            Log::Error("Instantiate: the component " + source.Type().name + " on \"" + source.GetSceneObject()->Path() +
                       "\" cannot be created by the type registry; left out");
            return;
        }
        // `component` points to the same object as `made`, so `made` must let go before the new
        // unique_ptr takes over, or it would be deleted twice.
        made.release();
        Component* added = ObjectLifecycle::AddComponentDetached(owner, std::unique_ptr<Component>(component));
        added->SetName(source.Name());
        added->SetEnabled(source.Enabled());
        m_remap.emplace(&source, added);
        m_components.emplace_back(&source, added);
    }

    void CopyComponentFields(const Component& source, Component& target)
    {
        // The field accessors take non-const pointers; the source is only read through them.
        auto* sourceRoot = const_cast<Object*>(static_cast<const Object*>(&source));
        auto* targetRoot = static_cast<Object*>(&target);
        // Each TypeInfo lists the fields of its own class, so the base chain is walked to reach
        // inherited ones. fromRoot is applied per class because a field's address is taken from
        // that class's part of the object.
        for (const TypeInfo* type = &source.Type(); type; type = type->base)
        {
            void* from = type->fromRoot(sourceRoot);
            void* to = type->fromRoot(targetRoot);
            for (const FieldInfo& field : type->fields)
                if (!field.runtimeOnly)
                    CopyValue(field, field.address(to), field.address(from));
        }
    }

    // Copies one value by its kind, recursing through lists and structs so that references nested
    // in them are remapped too.
    void CopyValue(const FieldInfo& field, void* to, void* from)
    {
        switch (field.kind)
        {
        case FieldKind::ObjectRef:
        {
            Object* target = field.getRef(from);
            auto it = m_remap.find(target);
            // A reference into the copied tree moves to the matching copy; one to an object
            // outside it, or null, is not in the map and is kept as it is. A button that refers to
            // its own child thus gets the copied child, but still shares an outside target with
            // the original.
            field.setRef(to, it == m_remap.end() ? target : it->second);
            break;
        }
        case FieldKind::List:
        {
            std::size_t count = field.listSize(from);
            // The target list needs its full size first, since the loop writes to its elements by
            // index.
            field.listResize(to, count);
            for (std::size_t i = 0; i < count; ++i)
                CopyValue(*field.element, field.listAt(to, i), field.listAt(from, i));
            break;
        }
        case FieldKind::Struct:
            for (const FieldInfo& member : field.structInfo->fields)
                if (!member.runtimeOnly)
                    CopyValue(member, member.address(to), member.address(from));
            break;
        default:
            field.copy(to, from);
            break;
        }
    }

    // From each original object, transform and component to its copy.
    std::unordered_map<const Object*, Object*> m_remap;
    // Component pairs awaiting the field pass; the copies are owned by the tree being built, not
    // by this list.
    std::vector<std::pair<const Component*, Component*>> m_components;
};

// Takes ownership of the copy, so a refused copy is destroyed on return. Both refusals concern a
// copy without a parent, which would become a root of the active scene; with a parent, the
// parent's scene is used.
SceneObject* PlaceCopy(std::unique_ptr<SceneObject> copy, SceneObject* parent)
{
    Scene* scene = parent ? parent->GetScene() : SceneManager::ActiveScene();
    if (!parent && !scene)
    {
        Log::Error("Instantiate: there is no active scene to hold the copy of \"" + copy->Name() + "\"");
        return nullptr;
    }
    if (!parent && scene->IsEnding())
    {
        Log::Error("Instantiate: the scene \"" + scene->Name() + "\" is being unloaded: no copy of \"" + copy->Name() +
                   "\" is placed in it");
        return nullptr;
    }
    return ObjectLifecycle::Place(std::move(copy), scene, parent);
}

bool CanCopy(const SceneObject* original, const SceneObject* parent)
{
    if (IsAbsent(original))
    {
        Log::Error("Instantiate: the original is null or destroyed");
        return false;
    }
    // A null parent is allowed and means a scene root. Only the parent is refused for being a
    // template; an original may be one.
    if (parent && (parent->IsDestroyed() || parent->IsPrototype()))
    {
        Log::Error("Instantiate: the parent of the copy of \"" + original->Name() + "\" is " +
                   (parent->IsDestroyed() ? "destroyed" : "a template"));
        return false;
    }
    return true;
}
} // namespace

namespace detail
{
std::unique_ptr<SceneObject> CopyTreeDetached(const SceneObject& original)
{
    // A new copier for each call, so the map never holds pairs from an earlier copy.
    return TreeCopier().Copy(original);
}
} // namespace detail

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent)
{
    if (!CanCopy(original, parent))
        return nullptr;
    return PlaceCopy(detail::CopyTreeDetached(*original), parent);
}

SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent)
{
    // Must come before the copy, which dereferences the original.
    if (!CanCopy(original, parent))
        return nullptr;
    auto copy = detail::CopyTreeDetached(*original);
    // The pose is world space: under a parent it becomes the matching local pose before anything runs on the copy.
    Transform* transform = copy->GetTransform();
    if (parent)
    {
        const Transform* parentTransform = parent->GetTransform();
        transform->SetLocalPosition(parentTransform->PointToLocal(position));
        // The parent's rotation times this local one must give `rotation` again: under a parent
        // turned 90 degrees about an axis, a requested 120 degrees about the same axis becomes a
        // local 30. The local scale stays the original's.
        transform->SetLocalRotation(Quaternion::Inverse(parentTransform->Rotation()) * rotation);
    }
    else
    {
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
    }
    return PlaceCopy(std::move(copy), parent);
}
} // namespace engine
