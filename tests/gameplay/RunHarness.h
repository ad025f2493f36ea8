#pragma once

// Boots the engine on the real assets and loads the run scene "Game" with the arena's prepared progress record.
// The player is moved to a quiet corner of the map, far from every population centre and house, where a test
// places the zombies it needs; the map's own population appears 5 seconds after the start as it would. The map is
// hilly: the player and the zombies a test places stand on the ground wherever they are put.

#include "engine/physics/Physics.h"
#include "gameplay/ArenaHarness.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieFsmComponent.h"
#include "gameplay/world/Map.h"

#include <string>

namespace gameplaytest
{
class RunHarness : public GameBoot
{
public:
    /// Over 400 units from every centre's zombies and every house (its height: see Ground).
    static constexpr engine::Vector3 Quiet{600, 16, -1200};

    /// `scene` another scene that carries the run's HUD (the battle starts with its player switched off: leave
    /// `moveToQuiet` false there).
    template <class F>
    explicit RunHarness(F prepare, bool moveToQuiet = true, const char* scene = "Game")
    {
        BootEngine();
        engine::SceneManager::CreateEmpty("Boot");
        World::RuntimeInitializeInitialize();
        ScenesManager::Instance();
        ResourceData::Instance()->Init();
        GameData::Init();
        prepare(*GameData::savaData);
        engine::SceneManager::LoadNow(scene);
        Frame();
        if (moveToQuiet)
        {
            MovePlayer(Quiet);
            Frame(); // the player settles on the ground
        }
    }
    RunHarness() : RunHarness([](SavaData& sava) { ArenaHarness::Standard(sava); }) {}
    /// Frames until `done` holds, at most `seconds`; whether it held.
    template <class F>
    bool Until(F done, float seconds)
    {
        for (float t = 0; t < seconds; t += Step)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    static Player& player() { return *Player::instance.Get(); }
    static Map& map() { return *Map::Instance(); }
    /// The ground (layer 19) below or above `at`, with `at`'s x and z.
    static engine::Vector3 Ground(engine::Vector3 at)
    {
        engine::RayHit hit;
        if (engine::Physics::Raycast({at.x, 2000, at.z}, engine::Vector3::Down(), hit, engine::Scalar::Infinity,
                                     1u << Map::GroundLayer))
            at.y = hit.point.y;
        return at;
    }
    /// Puts the player at `at`'s x and z, 1 above the ground as a spawn point does (its capsule centre, which the
    /// next frames settle onto the ground).
    static void MovePlayer(engine::Vector3 at)
    {
        player().GetTransform()->SetPosition(Ground(at) + engine::Vector3{0, 1, 0});
    }
    /// An ordinary zombie record at `offset` from the player, streamed in at the next frame (the zombie's agent puts
    /// it on the ground). Returns the record's index in its list.
    static std::size_t AddRecord(engine::Vector3 offset, const std::string& state = "Tour", int type = 3, int list = 0)
    {
        Map::ZombieInfos& records = *map().GetZombieInfos(list);
        map().SetMapZombiePos(records, player().GetTransform()->Position() + offset, state, type);
        return records.size() - 1;
    }
    static Map::ZombieInfo& Record(std::size_t index, int list = 0) { return (*map().GetZombieInfos(list))[index]; }
    static std::string State(const Zombie& z) { return z.fsmComponent->GetCur() ? z.fsmComponent->GetCur()->key : ""; }
    static int Errors()
    {
        int n = 0;
        for (const auto& e : engine::Log::Recent())
            n += e.kind >= engine::LogKind::Error;
        return n;
    }
    std::string Persistent() const { return m_persistent.String(); }
};
} // namespace gameplaytest
