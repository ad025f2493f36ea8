/*
 * Enters the framework's types in the engine's TypeRegistry, grouped by role into four local
 * helpers that a single public function calls in a fixed order. The helpers have no guard of their
 * own; they are reached only through the RunOnce call in RegisterFrameworkTypes, which also brings
 * in the engine's types first. Registration goes by template argument, so a class is known here
 * only through its include and its own line in one of the groups.
 */
#include "framework/RegisterFrameworkTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/RunOnce.h"
#include "engine/core/TypeRegistry.h"
#include "framework/components/AnimaComponent.h"
#include "framework/components/BTComponent.h"
#include "framework/components/BuffComponent.h"
#include "framework/components/FsmComponent.h"
#include "framework/components/OverrideAnimator.h"
#include "framework/components/UtilityAIComponent.h"
#include "framework/managers/AssetManager.h"
#include "framework/managers/AudioManager.h"
#include "framework/managers/CoroutineManager.h"
#include "framework/managers/EventManager.h"
#include "framework/managers/FileManager.h"
#include "framework/managers/InputManager.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/MonoButton.h"
#include "framework/managers/PoolManager.h"
#include "framework/managers/RayManager.h"
#include "framework/managers/SavaManager.h"
#include "framework/managers/ScenesManager.h"
#include "framework/managers/TaskManager.h"
#include "framework/managers/TimerManager.h"
#include "framework/managers/TweenManager.h"
#include "framework/managers/UIBase.h"
#include "framework/managers/UIManager.h"
#include "framework/util/MonoUITree.h"
#include "framework/util/Test.h"
#include "framework/world/ComponentBase.h"
#include "framework/world/ManagerBase.h"
#include "framework/world/World.h"
#include "framework/world/WorldEntity.h"
#include "framework/world/WorldInitialize.h"

namespace
{
using engine::TypeRegistry;

// These go in ahead of the other groups: ComponentBase, for one, is the base of AnimaComponent and
// BTComponent, which RegisterBehaviourComponents enters later.
void RegisterWorldTypes()
{
    TypeRegistry::Register<World>();
    TypeRegistry::Register<WorldEntity>();
    TypeRegistry::Register<ManagerBase>();
    TypeRegistry::Register<UIBase>();
    TypeRegistry::Register<ComponentBase>();
    TypeRegistry::Register<WorldInitialize>();
}

void RegisterManagers()
{
    TypeRegistry::Register<UIManager>();
    TypeRegistry::Register<ScenesManager>();
    TypeRegistry::Register<FileManager>();
    TypeRegistry::Register<SavaManager>();
    TypeRegistry::Register<LanguageManager>();
    TypeRegistry::Register<PoolManager>();
    TypeRegistry::Register<AssetManager>();
    // Not a type registration but a static call on AssetManager, made right after its own type is
    // entered; removing the manager from this list means dropping both lines.
    AssetManager::RegisterBundleReaders();
    TypeRegistry::Register<AudioManager>();
    TypeRegistry::Register<InputManager>();
    TypeRegistry::Register<RayManager>();
    TypeRegistry::Register<CoroutineManager>();
    TypeRegistry::Register<EventManager>();
    TypeRegistry::Register<TaskManager>();
    TypeRegistry::Register<TimerManager>();
    TypeRegistry::Register<TweenManager>();
}

void RegisterBehaviourComponents()
{
    TypeRegistry::Register<FsmComponent>();
    TypeRegistry::Register<UtilityAIComponent>();
    TypeRegistry::Register<BTComponent>();
    TypeRegistry::Register<AnimaComponent>();
    TypeRegistry::Register<OverrideAnimator>();
    TypeRegistry::Register<BuffComponent>();
}

// The button and tree list view helpers, and the look-rotation check script.
void RegisterUiHelpers()
{
    TypeRegistry::Register<MonoButton>();
    TypeRegistry::Register<MonoUITree>();
    TypeRegistry::Register<Test>();
}
} // namespace

void RegisterFrameworkTypes()
{
    // Repeated calls are harmless because of this wrapper alone. RegisterGameTypes calls this
    // function after registering the engine types itself, and a program that calls only this one
    // still gets them from the lambda.
    engine::RunOnce(
        []
        {
            engine::RegisterEngineTypes();
            RegisterWorldTypes();
            RegisterManagers();
            RegisterBehaviourComponents();
            RegisterUiHelpers();
        });
}
