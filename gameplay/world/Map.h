#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "framework/managers/Pool.h"
#include "framework/world/SingletonEntity.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Zombie;
class ZombieBoss;
class ZombieBossShriek;
class House;
class InteractionItem;
class Player;

/// The one map entity of a run scene. It places the player and the dog, lays out the zombie population as spawn
/// records 5 seconds after it starts, streams zombies (40), houses (100) and interactables (50) by distance from
/// the player every frame, and runs the day clock that drives the sun, the ambient light and the fog.
class Map : public SingletonEntity<Map>
{
    ENGINE_COMPONENT(Map, WorldEntity)
public:
    /// The spawn record of one zombie.
    struct ZombieInfo
    {
        /// Where the zombie comes into play; the zombie's last position once it has been put away alive.
        engine::Vector3 pos;
        /// The state forced at every appearance: "Tour" or "Sleep".
        std::string stateKey;
        /// Index into the kind's type table.
        int type = 0;
        /// The live zombie while the record is in play.
        engine::Ref<Zombie> zombie;
    };
    using ZombieInfos = std::vector<ZombieInfo>;

    /// Streaming radii and the ground layer.
    static constexpr float ZombieRange = 40;
    static constexpr float HouseRange = 100;
    static constexpr float InteractionRange = 50;
    static constexpr int GroundLayer = 19;
    /// Tries of RayPos before it gives up on finding ground.
    static constexpr int RayPosTries = 32;

    std::optional<Pool<>> _zombiePool, _zombieBossPool, _zombieBossShriekPool;
    ZombieInfos _zombies, _zombiesBoss, _zombiesBossShriek;
    std::vector<engine::Ref<InteractionItem>> _interactionItems;
    /// Element i is the House of child i of houseContent; filled by the delayed initialisation.
    std::vector<engine::Ref<House>> _houses;
    /// The delayed initialisation has filled `_houses`.
    bool _housesReady = false;

    engine::Ref<engine::Light> directionalLight;
    engine::AudioClip* playClip = nullptr;
    engine::Ref<engine::Transform> houseContent;
    engine::Ref<engine::Transform> playerPosContent;
    engine::Ref<engine::SceneObject> zombieParfeb, zombieBossParfeb, zombieBossShriekParfeb;
    engine::Ref<engine::Transform> zombieRangePos;
    std::vector<engine::Ref<engine::SceneObject>> rangeItems;

    static void DeclareFields(engine::FieldList<Map>& f);

    void EntityOnAwake() override;
    void EntityOnStart() override;
    void EntityOnUpdate() override;

    /// 0 ordinary, 1 bosses, 2 shriek bosses; null for any other index.
    ZombieInfos* GetZombieInfos(int index);
    /// Appends a record with no zombie.
    void SetMapZombiePos(ZombieInfos& list, engine::Vector3 pos, const std::string& stateKey, int type);
    /// Appends `count` records on ground points within `size` of `pos` (x and z), types 0 to typeCount - 1.
    void SetMapZombiePos(ZombieInfos& list, const std::string& stateKey, int typeCount, int count, engine::Vector3 pos,
                         float size);
    void SetMapRange();
    void SetMapRangeItem(int count, engine::Vector3 pos, float size);
    /// The zombie of a popped object: woken on first use, typed, placed, prepared unless `isInit` is set.
    Zombie* CreateZombie(int type, engine::Vector3 pos, engine::Quaternion rota, Pool<>& pool);
    /// The end of a dead zombie: its record leaves the kind's list, the object goes back to the pool.
    void PushZombie(Zombie* zombie);
    void PushZombie(ZombieBoss* zombie);
    void PushZombie(ZombieBossShriek* zombie);
    /// A ground point (layer 19) below or near `pos`. Where none is found within RayPosTries tries, `pos` itself,
    /// with a warning.
    engine::Vector3 RayPos(engine::Vector3 pos);
    std::vector<engine::Vector3> RayPosArray(const std::vector<engine::Vector3>& points);
    std::vector<engine::Vector3> GetTargetPos(const std::vector<engine::Vector3>& points) const { return points; }
    void GetHouse();
    void GetInteractionItem();

    void SetPlayerPos();
    /// Shows the saved dog 3 behind the player, or disables the dog and hides the Dog button when no dog is
    /// owned, the scene has none or it has no model of the saved type.
    void PlaceDog(Player* player);
    engine::Routine WaitInitMap();
    /// Lays out the population of the extra and the six main centres.
    void InitPopulation();
    void UpdateMapZombie(ZombieInfos& list, Pool<>& pool);
    void UpdateHouse();
    void UpdateInteractionItem();
    /// The clock text, the sun's angle and the light level for `time` hours.
    void SetDayTime(float time);

    /// "{hours}:{minutes}" of `time` hours, hours 0 to 23, no leading zeros.
    static std::string DayTimeText(float time);
    /// The sun's angle about x, degrees in [0, 360).
    static float SunAngle(float time);
    /// The light level at `time` with the settings' brightness.
    static float LightLevel(float time, float brightness);

private:
    void PushZombie(Zombie* zombie, ZombieInfos& list, std::optional<Pool<>>& pool);
};
