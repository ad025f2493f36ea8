#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/combat/InteractionItem.h"

namespace engine
{
class Sprite;
}
class Character;
class Human;

/// A machine gun on a mount: manned by one gunner (a soldier, or the player), posed behind it by the full-body
/// solver, aimed within its limits and fired by its three trigger operations.
class PointWeapon : public InteractionItem
{
    ENGINE_COMPONENT(PointWeapon, InteractionItem)
public:
    PointWeapon();

    /// Camera shake per shot of a player gunner.
    engine::Vector3 _shakePos{0.1f, 0.1f, 0};
    /// The gunner, or none.
    engine::Ref<Human> _character;
    engine::Vector2 _rota;
    engine::Vector2 _limit;
    bool _isAim = false;
    bool _isPlayer = false;
    engine::Ref<engine::AudioSource> audioSource;
    float curFireTime = 10;
    /// Turn and elevation set by the player's aim, degrees.
    float viewX = 0;
    float viewY = 0;
    bool isFire = false;
    engine::Ref<engine::Transform> cameraLookAt;
    engine::Ref<engine::Transform> cameraDef;
    engine::Ref<engine::Transform> cameraAim;
    /// Where the gunner's body is held, and the grips and footholds.
    engine::Ref<engine::Transform> bodyIK;
    engine::Ref<engine::Transform> leftHandIK;
    engine::Ref<engine::Transform> rightHandIK;
    engine::Ref<engine::Transform> leftLegIK;
    engine::Ref<engine::Transform> rightLegIK;
    /// The elevating and the turning part.
    engine::Ref<engine::Transform> weaponBodyX;
    engine::Ref<engine::Transform> weaponBodyY;
    engine::Vector2 limitX;
    engine::Vector2 limitY;
    /// Least seconds between shots, also the camera shake's length.
    float fireInterval = 0;
    float curOverheating = 0;
    float addOverheating = 0;
    float maxOverheating = 0;
    engine::AudioClip* fireClip = nullptr;
    engine::Sprite* icon1 = nullptr;
    engine::Sprite* icon2 = nullptr;
    int damage = 0;
    engine::Ref<engine::ParticleSystem> shellEff;
    /// Muzzle flash; its transform is the muzzle.
    engine::Ref<engine::ParticleSystem> fireEff;

    static void DeclareFields(engine::FieldList<PointWeapon>& f);

    void EntityOnAwake() override;
    void EntityOnUpdate() override { Overheating(); }
    /// The player mans the gun: posed as a soldier would be, the touch controls work its trigger and aim.
    void PlayerUse(Player* player) override;
    void PlayerOut(Player* player) override;
    void RobotUse(Robot* robot) override;
    void RobotOut(Robot* robot) override;
    bool CanUse() override { return !_character; }
    bool HasCrew() const override { return _character && !_isPlayer; }

    virtual void FireStart() { isFire = true; }
    virtual void Fire() {}
    virtual void FireStop() { isFire = false; }
    virtual void Overheating() {}

    /// Mans the gun with `human` (the shared steps of a soldier's and the player's use).
    void Man(Human* human, bool isPlayer);
    /// Frees the gun: the solver released, the trigger up, the gunner's own gun back in hand.
    void Release();
    /// The gunner's full-body effectors to the five holds.
    void SetIK();
    void ResetIK();
    /// Turns `who` upright to the turning part's heading and puts it at the body hold.
    void StandAt(engine::Transform* who) const;
    static Character* FindCharacter(engine::Transform* trans);
    engine::Routine GuideRobot();
};
