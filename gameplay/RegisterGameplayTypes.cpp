/*
 * Makes the gameplay classes known to the type registry and connects saving to the file manager.
 * Registration lets code that holds just a class name or a TypeInfo build an object:
 * WorldEntity::ComponentInitialize does so for the names in a scene file, and WorldEntity::Clone
 * for the class of the entity it copies. The framework's list runs first, then the classes, then
 * the two FileManager hooks, all inside one RunOnce. A new gameplay class that is to be created by
 * name needs its header above and a line in the list.
 */
#include "gameplay/RegisterGameplayTypes.h"

#include "engine/core/RunOnce.h"
#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/managers/FileManager.h"
#include "gameplay/actors/Character.h"
#include "gameplay/actors/Dog.h"
#include "gameplay/actors/DogFsmComponent.h"
#include "gameplay/actors/DogMoveComponent.h"
#include "gameplay/actors/DogUtilityAIComponent.h"
#include "gameplay/actors/Human.h"
#include "gameplay/actors/MoveComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerCameraShaking.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerInteractionComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerPointWeaponControlComponent.h"
#include "gameplay/actors/PlayerPointWeaponRotaComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/PlayerStateComponent.h"
#include "gameplay/actors/PlayerTankControlComponent.h"
#include "gameplay/actors/PlayerTankMoveComponent.h"
#include "gameplay/actors/PlayerTankRotaComponent.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotBtComponent.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotPointWeaponRotaComponent.h"
#include "gameplay/actors/RobotPointWeaponUtilityAIComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/actors/RobotTankMoveComponent.h"
#include "gameplay/actors/RobotTankRotaComponent.h"
#include "gameplay/actors/RobotTankUtilityAIComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/actors/RotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieBoss.h"
#include "gameplay/actors/ZombieBossShriek.h"
#include "gameplay/actors/ZombieBossShriekFsmComponent.h"
#include "gameplay/actors/ZombieFsmComponent.h"
#include "gameplay/actors/ZombieMoveComponent.h"
#include "gameplay/actors/ZombieUtilityAIComponent.h"
#include "gameplay/combat/A7V.h"
#include "gameplay/combat/Antitank.h"
#include "gameplay/combat/Armor.h"
#include "gameplay/combat/Bullet.h"
#include "gameplay/combat/FT17.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/InteractionItem.h"
#include "gameplay/combat/KF96.h"
#include "gameplay/combat/MarkV.h"
#include "gameplay/combat/OverrideAnimaEvent.h"
#include "gameplay/combat/PointWeapon.h"
#include "gameplay/combat/Tank.h"
#include "gameplay/combat/Vickers.h"
#include "gameplay/combat/Weapon.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/InitData.h"
#include "gameplay/data/SaveRecords.h"
#include "gameplay/world/CapturedItem.h"
#include "gameplay/world/Evacuate.h"
#include "gameplay/world/Explore.h"
#include "gameplay/world/House.h"
#include "gameplay/world/InitMap.h"
#include "gameplay/world/LayerMakeAnima.h"
#include "gameplay/world/Map.h"
#include "gameplay/world/MapStore.h"
#include "gameplay/world/WorldItem.h"

void RegisterGameplayTypes()
{
    // When RegisterGameTypes is the caller, this RunOnce runs inside another one, so the two
    // guards have to be independent of each other.
    engine::RunOnce(
        []
        {
            // RegisterGameTypes has already made this call. Repeating it here keeps the
            // framework's classes first when this function is called on its own, and it requires
            // that list to accept a second call.
            RegisterFrameworkTypes();
            using engine::TypeRegistry;
            // The order of these lines can matter: World::InitializeData runs start-up hooks in
            // registration order, so moving a WorldInitialize subclass within the list changes
            // when its Initialize runs.
            TypeRegistry::Register<InitData>();
            TypeRegistry::Register<MoveComponent>();
            TypeRegistry::Register<RotaComponent>();
            // Character derives from the framework's WorldEntity, which this list does not
            // register.
            TypeRegistry::Register<Character>();
            TypeRegistry::Register<Human>();
            TypeRegistry::Register<Player>();
            // Components are looked up by simple class name, without a namespace, so a name must
            // be unique across the lists of all subsystems.
            TypeRegistry::Register<PlayerMoveComponent>();
            TypeRegistry::Register<PlayerRotaComponent>();
            TypeRegistry::Register<PlayerFsmComponent>();
            TypeRegistry::Register<PlayerControlComponent>();
            TypeRegistry::Register<PlayerInteractionComponent>();
            TypeRegistry::Register<PlayerStateComponent>();
            TypeRegistry::Register<PlayerCameraShaking>();
            TypeRegistry::Register<Zombie>();
            TypeRegistry::Register<ZombieBoss>();
            TypeRegistry::Register<ZombieBossShriek>();
            // The registry creates objects without constructor arguments, so a component that
            // scene files name must be default constructible.
            TypeRegistry::Register<ZombieMoveComponent>();
            TypeRegistry::Register<ZombieFsmComponent>();
            TypeRegistry::Register<ZombieBossShriekFsmComponent>();
            TypeRegistry::Register<ZombieUtilityAIComponent>();
            TypeRegistry::Register<Robot>();
            TypeRegistry::Register<RobotMoveComponent>();
            TypeRegistry::Register<RobotRotaComponent>();
            TypeRegistry::Register<RobotFsmComponent>();
            TypeRegistry::Register<RobotUtilityAIComponent>();
            TypeRegistry::Register<RobotBtComponent>();
            TypeRegistry::Register<Dog>();
            // If this line were absent, a scene file naming DogMoveComponent in `components` would
            // get no component and no error, since ComponentInitialize skips unknown names. Dog
            // itself would still have one, because its EntityOnAwake constructs the component
            // directly.
            TypeRegistry::Register<DogMoveComponent>();
            TypeRegistry::Register<DogFsmComponent>();
            TypeRegistry::Register<DogUtilityAIComponent>();
            TypeRegistry::Register<Weapon>();
            TypeRegistry::Register<Gun>();
            TypeRegistry::Register<Bullet>();
            TypeRegistry::Register<InteractionItem>();
            TypeRegistry::Register<Armor>();
            TypeRegistry::Register<Tank>();
            TypeRegistry::Register<A7V>();
            TypeRegistry::Register<FT17>();
            TypeRegistry::Register<MarkV>();
            TypeRegistry::Register<PointWeapon>();
            TypeRegistry::Register<Vickers>();
            TypeRegistry::Register<KF96>();
            TypeRegistry::Register<Antitank>();
            // The tank and point weapon components are classes of their own beside the on-foot
            // ones. RobotTankMoveComponent and RobotMoveComponent are separate entries, and
            // registering one does not make the other available.
            TypeRegistry::Register<RobotTankMoveComponent>();
            TypeRegistry::Register<RobotTankRotaComponent>();
            TypeRegistry::Register<RobotTankUtilityAIComponent>();
            TypeRegistry::Register<RobotPointWeaponRotaComponent>();
            TypeRegistry::Register<RobotPointWeaponUtilityAIComponent>();
            TypeRegistry::Register<PlayerTankMoveComponent>();
            TypeRegistry::Register<PlayerTankRotaComponent>();
            TypeRegistry::Register<PlayerTankControlComponent>();
            TypeRegistry::Register<PlayerPointWeaponRotaComponent>();
            TypeRegistry::Register<PlayerPointWeaponControlComponent>();
            TypeRegistry::Register<CapturedItem>();
            TypeRegistry::Register<WorldItem>();
            TypeRegistry::Register<MapStore>();
            // Merchant has no header of its own name among the includes; its declaration arrives
            // through one of the others.
            TypeRegistry::Register<Merchant>();
            TypeRegistry::Register<LayerMakeAnima>();
            TypeRegistry::Register<OverrideAnimaEvent>();
            TypeRegistry::Register<Explore>();
            TypeRegistry::Register<Map>();
            TypeRegistry::Register<House>();
            TypeRegistry::Register<Evacuate>();
            TypeRegistry::Register<InitMap>();
            // Argon, like Merchant, is declared in a header that bears another name.
            TypeRegistry::Register<Argon>();

            // The file manager receives a pointer to the object that SaveBinding returns by
            // reference, so that object must live as long as the pointer may be used.
            FileManager::SetRecordBinding(&SaveBinding());
            // The action captures nothing and looks up GameData::savaData at each call, so it can
            // be installed before a record exists and follows a later replacement of the record.
            FileManager::SetSaveKeyAction(
                []
                {
                    // With no progress record loaded, the key does nothing.
                    if (GameData::savaData)
                        GameData::savaData->Sava();
                });
        });
}
