/*
 * Runs an entity's life: registration, component creation, awake, start, per-frame calls,
 * switching on and off, copying and destruction. EntityInitialize registers the entity and builds
 * its components; EntityAwake, EntityStart and the two update drivers then call the entity's own
 * hook first and its components after it, in list order. Three private flags make component
 * creation, awake and start happen once each, which lets IsInit bring a late arrival up to date
 * without repeating those steps. EntityEnable goes through IsInit, so an entity that was off
 * during the scene passes is prepared before its enable hook runs.
 */
#include "framework/world/WorldEntity.h"

#include "engine/core/Exception.h"
#include "engine/core/SceneObject.h"
#include "framework/world/World.h"

#include <algorithm>

namespace
{
// Copies one declared field; references keep their targets (a shallow copy).
void CopyField(const engine::FieldInfo& field, void* to, void* from)
{
    switch (field.kind)
    {
    case engine::FieldKind::ObjectRef:
        field.setRef(to, field.getRef(from));
        break;
    // The target list takes the source's length before its elements are copied one by one. Three
    // entries copied over a list of five leave three.
    case engine::FieldKind::List:
    {
        std::size_t count = field.listSize(from);
        field.listResize(to, count);
        for (std::size_t i = 0; i < count; ++i)
            CopyField(*field.element, field.listAt(to, i), field.listAt(from, i));
        break;
    }
    case engine::FieldKind::Struct:
        for (const engine::FieldInfo& member : field.structInfo->fields)
            CopyField(member, member.address(to), member.address(from));
        break;
    default:
        field.copy(to, from);
        break;
    }
}
} // namespace

WorldEntity::WorldEntity() = default;
WorldEntity::~WorldEntity() = default;

void WorldEntity::DeclareFields(engine::FieldList<WorldEntity>& f)
{
    f.Add<&WorldEntity::active>("active");
    f.Add<&WorldEntity::components>("components");
}

void WorldEntity::EntityOnInitialize()
{
    // An override replaces this registration unless it calls the base version.
    World::Current().AddEntity(this);
}

std::unique_ptr<WorldEntity> WorldEntity::Clone() const
{
    // Type() is the dynamic class, so cloning through a WorldEntity pointer still builds the
    // derived class.
    std::unique_ptr<engine::Object> made = engine::TypeRegistry::Create<engine::Object>(Type());
    auto* copy = dynamic_cast<WorldEntity*>(made.get());
    if (!copy)
        throw engine::InvalidOperationError("WorldEntity::Clone: the class " + Type().name +
                                            " cannot be created by the type registry");
    // Ownership leaves `made` only after the cast has succeeded; on the throw above, the object is
    // still freed by `made`.
    made.release();
    auto* from = const_cast<engine::Object*>(static_cast<const engine::Object*>(this));
    auto* to = static_cast<engine::Object*>(copy);
    // Each class lists just its own fields, so the walk climbs the base chain. For a Dog it copies
    // barkClips and state first, then active and components from WorldEntity.
    for (const engine::TypeInfo* type = &Type(); type; type = type->base)
        for (const engine::FieldInfo& field : type->fields)
            CopyField(field, field.address(type->fromRoot(to)), field.address(type->fromRoot(from)));
    copy->_components = _components;
    // The flags travel with the component list, so the copy of a started entity is not woken,
    // started or given components a second time.
    copy->_initAwake = _initAwake;
    copy->_initStart = _initStart;
    copy->_componentsCreated = _componentsCreated;
    return std::unique_ptr<WorldEntity>(copy);
}

void WorldEntity::EntityAwake()
{
    if (_initAwake)
        return;
    // Set before the hook, so a hook that leads back here, for instance through IsInit, returns at
    // once instead of recursing.
    _initAwake = true;
    EntityOnAwake();
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        std::shared_ptr<ComponentBase> c = _components[i];
        c->ComponentAwake();
    }
}

void WorldEntity::EntityStart()
{
    if (_initStart)
        return;
    _initStart = true;
    EntityOnStart();
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        std::shared_ptr<ComponentBase> c = _components[i];
        c->ComponentStart();
    }
}

void WorldEntity::IsInit()
{
    // Both flags must be set to leave early. An entity that is awake but not started passes
    // through EntityAwake without effect, and EntityStart does the remaining work.
    if (_initAwake && _initStart)
        return;
    EntityOnInitialize();
    ComponentInitialize();
    EntityAwake();
    EntityStart();
}

void WorldEntity::ComponentInitialize()
{
    if (_componentsCreated)
        return;
    _componentsCreated = true;
    const engine::TypeInfo& base = ComponentBase::StaticType();
    // The names move to a local list, so the loop does not depend on the member; clear() then
    // guarantees that it is empty, which a move alone does not promise.
    std::vector<std::string> names = std::move(components);
    components.clear();
    for (const std::string& name : names)
    {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        if (!type || type == &base || !type->IsA(base))
            continue;
        std::unique_ptr<ComponentBase> made = engine::TypeRegistry::Create<ComponentBase>(*type);
        if (made)
            EntityAddComponent(std::shared_ptr<ComponentBase>(std::move(made)));
    }
}

void WorldEntity::EntityInitialize()
{
    EntityOnInitialize();
    ComponentInitialize();
}

void WorldEntity::EntityUpdate()
{
    EntityOnUpdate();
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        // The local shared_ptr keeps the component alive if its own update removes it from the
        // list.
        std::shared_ptr<ComponentBase> c = _components[i];
        if (c->active)
            c->ComponentUpdate();
    }
}

void WorldEntity::EntityLateUpdate()
{
    EntityOnLateUpdate();
    for (std::size_t i = 0; i < _components.size(); ++i)
    {
        std::shared_ptr<ComponentBase> c = _components[i];
        if (c->active)
            c->ComponentLastUpdate();
    }
}

void WorldEntity::ComponentEnable()
{
    for (std::size_t i = 0; i < _components.size(); ++i)
        _components[i]->active = true;
}

void WorldEntity::ComponentDisable()
{
    for (std::size_t i = 0; i < _components.size(); ++i)
        _components[i]->active = false;
}

void WorldEntity::EntityEnable()
{
    // A new entity has `active` true, so calling this on it does nothing and does not initialise
    // it.
    if (active)
        return;
    active = true;
    if (engine::SceneObject* object = GetSceneObject())
        object->SetActive(true);
    IsInit();
    EntityOnEnable();
    ComponentEnable();
}

void WorldEntity::EntityDisable()
{
    if (!active)
        return;
    active = false;
    if (engine::SceneObject* object = GetSceneObject())
        object->SetActive(false);
    EntityOnDisable();
    ComponentDisable();
}

ComponentBase* WorldEntity::EntityAddComponent(std::shared_ptr<ComponentBase> component)
{
    // `component` must not be null. The returned raw pointer survives growth of the list, because
    // the vector moves the shared_ptrs and not the components.
    component->entity = this;
    component->active = true;
    _components.push_back(std::move(component));
    return _components.back().get();
}

void WorldEntity::EntityRemoveComponent(const ComponentBase* component)
{
    // Only addresses are compared, so a null or foreign pointer matches nothing and the list stays
    // unchanged.
    auto it = std::find_if(_components.begin(), _components.end(),
                           [component](const std::shared_ptr<ComponentBase>& c) { return c.get() == component; });
    if (it != _components.end())
        _components.erase(it);
}

WorldEntity* WorldEntity::EntityInstantiate(const engine::SceneObject* original, engine::SceneObject* parent)
{
    engine::SceneObject* copy = engine::Instantiate(original, parent);
    if (!copy)
        return nullptr;
    auto* entity = copy->GetComponent<WorldEntity>();
    if (entity)
        entity->IsInit();
    return entity;
}

void WorldEntity::EntityDestroy(WorldEntity* entity, bool destroyObj)
{
    if (engine::IsAbsent(entity))
        return;
    // Without a world there are no lists to clean, but the destruction below still happens.
    if (World* world = World::instance.Get())
    {
        World::RemoveFirst(world->entities, entity);
        World::RemoveFirst(world->uiEntities, entity);
    }
    if (destroyObj)
        engine::Destroy(entity->GetSceneObject());
    else
        engine::Destroy(entity);
}
