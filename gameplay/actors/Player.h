#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "gameplay/actors/Human.h"

#include <vector>

class PlayerMoveComponent;
class PlayerRotaComponent;
class PlayerFsmComponent;
class PlayerControlComponent;
class PlayerInteractionComponent;
class Explore;

/// The soldier the user controls; one per scene. It owns the five player components, runs the needs tick, turns
/// damage into hit-point loss with defence and skill, dies into the game-over path, resets itself for a run and
/// loads the saved equipment.
class Player : public Human
{
    ENGINE_COMPONENT(Player, Human)
public:
    /// Seconds since the last needs tick.
    float _stateTime = 0;
    /// The player of the loaded scene; reads none once its object is gone.
    static inline engine::Ref<Player> instance;
    PlayerMoveComponent* moveComponent = nullptr;
    PlayerRotaComponent* playerRotaComponent = nullptr;
    PlayerFsmComponent* fsmComponent = nullptr;
    PlayerControlComponent* controlComponent = nullptr;
    PlayerInteractionComponent* interactionComponent = nullptr;
    /// Follows the player; the reticle screen changes its field of view.
    engine::Ref<engine::VirtualCamera> virtualCamera;
    /// The rendering camera: the aim origin of the player's guns.
    engine::Ref<engine::Camera> playerCamera;
    /// The marker shown where the dog is sent.
    engine::Ref<Explore> explore;
    engine::AudioClip* die = nullptr;
    engine::AudioClip* attackClip = nullptr;
    engine::AudioClip* injuredClip = nullptr;
    engine::AudioClip* jumpClip = nullptr;
    std::vector<engine::AudioClip*> attackHitClips;
    /// A player that only shows its equipment (the menu's, marked by its screen before the scene wakes): it takes
    /// none of the run's components, is not the scene's player and runs no needs, status pushes, drowning or
    /// opening fade; its own camera stays off and its screen loads its equipment. Run time only.
    bool showcase = false;
    /// Where the virtual camera sat under the player before a mounted weapon took it over. Run time only.
    engine::Vector3 mountedCameraPos;

    /// The layer of the player's hit zones ("Head", "Spine_01".."Spine_03", "Leg"): the default queries see it,
    /// so shells and other shooters' shots reach the player; the player's own aim rays skip it.
    static constexpr int HitZoneLayer = 9;

    static void DeclareFields(engine::FieldList<Player>& f);

    void EntityOnAwake() override;
    void EntityOnStart() override;
    void EntityOnUpdate() override;
    void InjuredHP(int value, bool isPlayer, Character* character) override;
    void AddHP(int value) override;
    void Init() override;
    void DieCallback() override;
    void InitBackpack() override;
    engine::Transform* FireTrans() override;
    std::uint32_t AimMask() const override;

    /// The needs tick, every 5 s.
    void StateUpdate();
    /// The hit points an attacker's blow of `value` takes, with the defence and the damage-taken skill.
    int DefendedDamage(int value) const;

private:
    void Die();
    void PlayClip(engine::AudioClip* clip, float volume = 1);
};
