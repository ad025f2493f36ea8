/*
 * Runs the world around the player. Zombies exist mainly as records; a frame step turns a record
 * near the player into a pooled object and later puts it back, keeping its position in the record.
 * Houses and interactables are switched on and off by the same kind of distance scan. The pools
 * are made on awake, the player is placed on start, and a delayed routine then fills the record,
 * house and item lists that the scans read. Ground heights come from RayPos, and the day clock
 * sets the light from one level.
 */
#include "gameplay/world/Map.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderEnvironment.h"
#include "framework/components/FsmComponent.h"
#include "framework/managers/AudioManager.h"
#include "gameplay/actors/Dog.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/ZombieBoss.h"
#include "gameplay/actors/ZombieBossShriek.h"
#include "gameplay/actors/ZombieFsmComponent.h"
#include "gameplay/combat/InteractionItem.h"
#include "gameplay/data/GameData.h"
#include "gameplay/world/House.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIOperation.h"

#include <cmath>

namespace
{
// A centre has no height, as RayPos finds the ground. The counts tour and sleep are for ordinary
// zombies, bosses and shrieks for the two other lists.
struct Centre
{
    float x, z;
    int tour, sleep, bosses, shrieks;
};

// The six main population centres.
constexpr Centre Centres[] = {
    {1000, 950, 150, 30, 20, 5}, {483, 776, 100, 30, 10, 5}, {-1139, 778, 80, 30, 10, 5},
    {-859, -436, 80, 20, 10, 5}, {49, -294, 80, 20, 10, 5},  {849, -489, 80, 20, 10, 5},
};

/// Squared distances to the player's position as it was when made; infinite without a player. The scans below
/// move no player: each reads its position once.
class PlayerDistance
{
public:
    PlayerDistance()
    {
        if (Player* player = Player::instance.Get())
        {
            m_at = player->GetTransform()->Position();
            m_present = true;
        }
    }
    // Infinity fails every range test, so without a player the scans hide the houses and put away
    // zombies that have no target.
    float Sqr(engine::Vector3 pos) const { return m_present ? (pos - m_at).LengthSquared() : engine::Scalar::Infinity; }

private:
    engine::Vector3 m_at;
    bool m_present = false;
};

engine::Quaternion Yaw(float degrees)
{
    return engine::Quaternion::FromEuler(0, degrees, 0);
}
} // namespace

void Map::DeclareFields(engine::FieldList<Map>& f)
{
    f.Add<&Map::directionalLight>("directionalLight");
    f.Add<&Map::playClip>("playClip");
    f.Add<&Map::houseContent>("houseContent");
    f.Add<&Map::playerPosContent>("playerPosContent");
    f.Add<&Map::zombieParfeb>("zombieParfeb");
    f.Add<&Map::zombieBossParfeb>("zombieBossParfeb");
    f.Add<&Map::zombieBossShriekParfeb>("zombieBossShriekParfeb");
    f.Add<&Map::zombieRangePos>("zombieRangePos");
    f.Add<&Map::rangeItems>("rangeItems");
}

void Map::EntityOnAwake()
{
    // The frame update dereferences these optionals unchecked, so they must be filled before it
    // first runs.
    _zombiePool.emplace(zombieParfeb.Get(), 0);
    _zombieBossPool.emplace(zombieBossParfeb.Get(), 0);
    _zombieBossShriekPool.emplace(zombieBossShriekParfeb.Get(), 0);
    _zombies.clear();
    _zombiesBoss.clear();
    _zombiesBossShriek.clear();
    _interactionItems.clear();
}

void Map::EntityOnStart()
{
    GameData::exp = 0;
    GameData::capturedItem = 0;
    SetPlayerPos();
    StartRoutine(WaitInitMap());
}

void Map::EntityOnUpdate()
{
    // The clock counts hours: one second of play is one minute of the day, and a full day takes 24
    // minutes.
    GameData::dayTime += engine::Time::DeltaTime() / 60;
    SetDayTime(GameData::dayTime);
    UpdateMapZombie(_zombies, *_zombiePool);
    UpdateMapZombie(_zombiesBoss, *_zombieBossPool);
    UpdateMapZombie(_zombiesBossShriek, *_zombieBossShriekPool);
    UpdateHouse();
    UpdateInteractionItem();
}

void Map::SetPlayerPos()
{
    Player* player = Player::instance.Get();
    engine::Transform* spawns = playerPosContent.Get();
    if (player && spawns && spawns->ChildCount() > 0)
    {
        // The upper bound of the integer Between is exclusive: with four spawns it gives 0 to 3,
        // each a valid child.
        engine::Transform* spawn =
            spawns->Child(static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(spawns->ChildCount()))));
        const float yaw = engine::Random::Between(0.0f, 360.0f);
        player->GetTransform()->SetPose(spawn->Position(), Yaw(yaw));
        // The look turns the body each frame from its own yaw.
        if (PlayerRotaComponent* look = player->playerRotaComponent)
            look->_viewX = yaw;
    }
    PlaceDog(player);
    if (playClip)
        AudioManager::Instance()->PlayOne2D(playClip, 1);
}

void Map::PlaceDog(Player* player)
{
    // Without save data the type is -1, which takes the same branch as owning no dog.
    const int type = GameData::savaData ? GameData::savaData->dog : -1;
    Dog* dog = Dog::instance.Get();
    // A saved pet the scene's dog has no model for has no dog to show, as has a scene without a dog.
    if (!dog || type < 0 || type >= dog->ModelCount())
    {
        if (dog)
            dog->EntityDisable();
        if (UIOperation* operation = UIOperation::Instance())
            if (engine::Button* button = operation->btnDog.Get())
                button->GetSceneObject()->SetActive(false);
        return;
    }
    dog->EntityEnable();
    dog->SetType(type);
    if (player)
    {
        engine::Transform* at = player->GetTransform();
        dog->GetTransform()->SetPosition(RayPos(at->Position() - at->Forward() * 3));
    }
}

engine::Routine Map::WaitInitMap()
{
    co_await engine::Wait(5);
    // The order matters. InitPopulation also places the range items, so interactables among them
    // exist when GetInteractionItem collects its list. GetHouse sets the flag that lets
    // UpdateHouse show houses, whose Init then appends their own sleepers.
    InitPopulation();
    GetHouse();
    GetInteractionItem();
}

void Map::InitPopulation()
{
    // The six main centres add 570 touring and 150 sleeping ordinary zombies, 70 bosses and 30
    // shriek bosses to what the extra centres give. These are only records; no zombie object is
    // made here.
    SetMapRange();
    for (const Centre& c : Centres)
    {
        SetMapZombiePos(_zombies, "Tour", 49, c.tour, {c.x, 0, c.z}, 300);
        SetMapZombiePos(_zombies, "Sleep", 49, c.sleep, {c.x, 0, c.z}, 300);
    }
    for (const Centre& c : Centres)
        SetMapZombiePos(_zombiesBoss, "Tour", 3, c.bosses, {c.x, 0, c.z}, 100);
    for (const Centre& c : Centres)
        SetMapZombiePos(_zombiesBossShriek, "Tour", 1, c.shrieks, {c.x, 0, c.z}, 100);
}

Map::ZombieInfos* Map::GetZombieInfos(int index)
{
    switch (index)
    {
    case 0:
        return &_zombies;
    case 1:
        return &_zombiesBoss;
    case 2:
        return &_zombiesBossShriek;
    default:
        return nullptr;
    }
}

void Map::SetMapZombiePos(ZombieInfos& list, engine::Vector3 pos, const std::string& stateKey, int type)
{
    list.push_back(ZombieInfo{pos, stateKey, type, {}});
}

void Map::SetMapZombiePos(ZombieInfos& list, const std::string& stateKey, int typeCount, int count, engine::Vector3 pos,
                          float size)
{
    for (int i = 0; i < count; ++i)
    {
        // The area is a square, not a circle: a centre at x = 1000 with size 300 gives x from 700
        // to 1300. The ray is started from high up so that it comes down on the ground.
        const float x = engine::Random::Between(pos.x - size, pos.x + size);
        const float z = engine::Random::Between(pos.z - size, pos.z + size);
        SetMapZombiePos(list, RayPos({x, 1000, z}), stateKey, engine::Random::Between(0, typeCount));
    }
}

void Map::SetMapRange()
{
    engine::Transform* centres = zombieRangePos.Get();
    if (!centres)
        return;
    for (std::size_t i = 0; i < centres->ChildCount(); ++i)
    {
        // Each extra centre adds 25 ordinary records and up to three items.
        const engine::Vector3 pos = centres->Child(i)->Position();
        SetMapZombiePos(_zombies, "Tour", 49, 20, pos, 100);
        SetMapZombiePos(_zombies, "Sleep", 49, 5, pos, 100);
        SetMapRangeItem(3, pos, 100);
    }
}

void Map::SetMapRangeItem(int count, engine::Vector3 pos, float size)
{
    // An empty list has no element for the random index below to pick.
    if (rangeItems.empty())
        return;
    for (int i = 0; i < count; ++i)
    {
        const float x = engine::Random::Between(pos.x - size, pos.x + size);
        const float z = engine::Random::Between(pos.z - size, pos.z + size);
        const engine::Vector3 at = RayPos({x, 1000, z});
        const engine::SceneObject* original =
            rangeItems[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(rangeItems.size())))].Get();
        // An unset template uses up its turn, so fewer than `count` items may be placed.
        if (!original)
            continue;
        WorldEntity* made = EntityInstantiate(original);
        engine::Transform* placed = made ? made->GetTransform() : nullptr;
        if (!placed)
            continue;
        placed->SetPose(at, Yaw(static_cast<float>(engine::Random::Between(0, 360))));
    }
}

Zombie* Map::CreateZombie(int type, engine::Vector3 pos, engine::Quaternion rota, Pool<>& pool)
{
    engine::SceneObject* object = pool.Pop();
    auto* zombie = object->GetComponent<Zombie>();
    if (!zombie)
        throw engine::InvalidOperationError("Map: the zombie template " + object->Name() + " has no Zombie");
    zombie->IsInit();
    zombie->SetType(type);
    object->GetTransform()->SetPose(pos, rota);
    // Type and pose are given on every pop, but Init runs only while the flag is unset, and it
    // finds both already in place.
    if (!zombie->isInit)
    {
        zombie->isInit = true;
        zombie->Init();
    }
    return zombie;
}

// Brings records within range into play and puts away those outside it. `info` refers into the
// vector, so appending to the same list during a step would leave it dangling.
void Map::UpdateMapZombie(ZombieInfos& list, Pool<>& pool)
{
    constexpr float range2 = ZombieRange * ZombieRange;
    const PlayerDistance player;
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping: three
    // records are visited as 2, 1, 0, and an empty list not at all.
    for (std::size_t i = list.size(); i-- > 0;)
    {
        ZombieInfo& info = list[i];
        // The distance is taken from the record's position, which does not follow a zombie in
        // play. One that wandered 60 away stays while its record is within 40 of the player.
        if (player.Sqr(info.pos) <= range2)
        {
            if (!info.zombie)
                info.zombie =
                    CreateZombie(info.type, info.pos, Yaw(static_cast<float>(engine::Random::Between(0, 360))), pool);
            Zombie* zombie = info.zombie.Get();
            // Only a zombie that is not active gets its state forced; otherwise it would be thrown
            // back to "Tour" or "Sleep" on every frame.
            if (!zombie->active)
            {
                zombie->EntityEnable();
                zombie->fsmComponent->ForceChange(info.stateKey);
            }
            continue;
        }
        Zombie* zombie = info.zombie.Get();
        // A dying zombie stays until its death completes: put away, its death timer would end with the object and
        // it would come back with no hit points.
        if (!zombie || !zombie->active || zombie->targetCharacter || zombie->hp <= 0)
            continue;
        pool.Push(zombie->GetSceneObject());
        // Saved before the reference is dropped, so the zombie reappears where it was left. The
        // reference must go because the pool may hand the same object to another record.
        info.pos = zombie->GetTransform()->Position();
        zombie->EntityDisable();
        info.zombie = nullptr;
    }
}

void Map::PushZombie(Zombie* zombie, ZombieInfos& list, std::optional<Pool<>>& pool)
{
    // The record is found by its live zombie. Erasing it is what keeps the dead zombie from being
    // brought back by the next scan; the loop stops there, since the erase shifts the later
    // elements. A zombie without a record is still pooled and disabled.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].zombie.Get() == zombie)
        {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (pool)
        pool->Push(zombie->GetSceneObject());
    zombie->EntityDisable();
}

void Map::PushZombie(Zombie* zombie)
{
    PushZombie(zombie, _zombies, _zombiePool);
}

// The overload is chosen by the pointer's static type. A boss passed as a Zombie* would be
// searched for in the ordinary list and its object pushed to the ordinary pool.
void Map::PushZombie(ZombieBoss* zombie)
{
    PushZombie(zombie, _zombiesBoss, _zombieBossPool);
}

void Map::PushZombie(ZombieBossShriek* zombie)
{
    PushZombie(zombie, _zombiesBossShriek, _zombieBossShriekPool);
}

// Casts downwards and, until the hit is on the ground layer, tries again from a point moved
// sideways and higher. The moves add up, so the result can lie well away from `pos`. With y = 0
// the tries start at 10, 30, 50 and so on, up to 630.
engine::Vector3 Map::RayPos(engine::Vector3 pos)
{
    engine::Vector3 start = pos;
    for (int tries = 0; tries < RayPosTries; ++tries)
    {
        start.y += 10;
        engine::RayHit hit;
        // All layers are cast against, so an object of another layer, such as a roof, counts as a
        // hit and sends the search sideways instead of giving a point beneath it.
        const bool any = engine::Physics::Raycast(start, engine::Vector3::Down(), hit, engine::Scalar::Infinity,
                                                  engine::Physics::AllLayers);
        if (any && hit.collider && hit.collider->GetSceneObject()->Layer() == GroundLayer)
            return hit.point;
        // A hit on something else moves the next try by up to 10 on each axis, a miss by up to 20.
        const float spread = any ? 10.0f : 20.0f;
        start.x += engine::Random::Between(-spread, spread);
        start.z += engine::Random::Between(-spread, spread);
        start.y += 10;
    }
    engine::Log::Warning("Map::RayPos: no ground (layer 19) below (" + std::to_string(pos.x) + ", " +
                         std::to_string(pos.y) + ", " + std::to_string(pos.z) + ") after " +
                         std::to_string(RayPosTries) + " tries; the point itself is used");
    return pos;
}

// Result i belongs to points[i]; a failed search still yields a point, so the sizes match.
std::vector<engine::Vector3> Map::RayPosArray(const std::vector<engine::Vector3>& points)
{
    std::vector<engine::Vector3> out;
    out.reserve(points.size());
    for (const engine::Vector3& p : points)
        out.push_back(RayPos(p));
    return out;
}

void Map::GetHouse()
{
    _houses.clear();
    // A child without a House still gets an empty entry; skipping it would shift the later indices
    // that UpdateHouse uses.
    if (engine::Transform* content = houseContent.Get())
        for (std::size_t i = 0; i < content->ChildCount(); ++i)
            _houses.emplace_back(content->Child(i)->GetSceneObject()->GetComponent<House>());
    _housesReady = true;
}

void Map::GetInteractionItem()
{
    // The list is a snapshot: interactables made after this call are not streamed until it is
    // called again.
    _interactionItems.clear();
    for (InteractionItem* item : engine::FindAll<InteractionItem>(true))
        _interactionItems.emplace_back(item);
}

// Works on changes only: a house is switched when its own active flag disagrees with the range
// test.
void Map::UpdateHouse()
{
    engine::Transform* content = houseContent.Get();
    if (!content)
        return;
    constexpr float range2 = HouseRange * HouseRange;
    const PlayerDistance player;
    for (std::size_t i = 0; i < content->ChildCount(); ++i)
    {
        engine::SceneObject* house = content->Child(i)->GetSceneObject();
        const bool near = player.Sqr(house->GetTransform()->Position()) <= range2;
        if (!near)
        {
            if (house->OwnActive())
                house->SetActive(false);
            continue;
        }
        // Before the delayed initialisation a near house waits hidden, so that it is initialised when shown.
        if (house->OwnActive() || !_housesReady)
            continue;
        house->SetActive(true);
        // Runs on each showing, but Init acts only the first time. The size test covers children
        // added after the list was filled.
        if (i < _houses.size())
            if (House* h = _houses[i].Get())
                h->Init();
    }
}

void Map::UpdateInteractionItem()
{
    constexpr float range2 = InteractionRange * InteractionRange;
    const PlayerDistance player;
    for (const engine::Ref<InteractionItem>& ref : _interactionItems)
    {
        InteractionItem* item = ref.Get();
        if (!item)
            continue;
        // An item with a crew stays enabled however far the player is.
        const bool near = player.Sqr(item->GetTransform()->Position()) <= range2 || item->HasCrew();
        if (near && !item->active)
            item->EntityEnable();
        else if (!near && item->active)
            item->EntityDisable();
    }
}

std::string Map::DayTimeText(float time)
{
    // A span of `time` hours kept to whole milliseconds, as a time span holds it, then its whole minutes.
    const long long ms = std::llround(static_cast<double>(time) * 3600000.0);
    // The rounding above matters for floats just below a whole minute: 0.7f hours is slightly
    // under 2520000 ms and would give minute 41 if cut off, but gives 42. Only the hours wrap, so
    // 25.5 becomes "1:30".
    const long long minutes = ms / 60000;
    const long long hours = (minutes / 60) % 24;
    return std::to_string(hours) + ":" + std::to_string(minutes % 60);
}

float Map::SunAngle(float time)
{
    // The sun turns 15 degrees an hour: 270 at midnight, 0 at 6, 90 at noon and 180 at 18. fmod
    // keeps the sign of its input, so the range holds for times from -18 up.
    return std::fmod(15 * time + 270, 360.0f);
}

float Map::LightLevel(float time, float brightness)
{
    // The level falls with the angle between the sun and its noon position at 90, measured the
    // shorter way round the circle. It is 1 at noon, 0.5 at 9 (angle 45) and 0 at 6; at midnight
    // the formula gives -1, and brightness - 0.5 takes over as the floor. A brightness of 0.8
    // keeps the night at 0.3.
    const float a = SunAngle(time);
    const float off = std::fabs(a - 90);
    const float m = engine::Scalar::Min(off, 360 - off);
    return engine::Scalar::Max(brightness - 0.5f, 1 - m / 90);
}

void Map::SetDayTime(float time)
{
    if (UIHP* hp = UIHP::Instance())
        hp->SetDayTime(DayTimeText(time));
    // Without settings, brightness 0.5 gives a floor of 0, so the night is fully dark.
    const float level = LightLevel(time, GameData::setData ? GameData::setData->brightness : 0.5f);
    if (engine::Light* light = directionalLight.Get())
    {
        light->GetTransform()->SetRotation(engine::Quaternion::FromEuler(SunAngle(time), 0, 0));
        light->SetIntensity(level);
    }
    // Only the ambient value is clamped to 0 to 1; the light and the reflections get the level
    // itself.
    engine::RenderEnvironment::SetAmbientIntensity(engine::Scalar::Saturate(level));
    engine::RenderEnvironment::SetReflectionIntensity(level);
    // The offset keeps the fog a little brighter than the level: 0.1 at level 0. The same value
    // goes into all four components, alpha included.
    const float fog = level + 0.1f;
    engine::RenderEnvironment::SetFogColor(engine::Color{fog, fog, fog, fog});
}
