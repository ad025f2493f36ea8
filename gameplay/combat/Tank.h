#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehicleWheel.h"
#include "gameplay/combat/Armor.h"

#include <vector>

class PlayerTankMoveComponent;

/// A tank: a vehicle driven on wheel colliders, with two animated tracks, boarded by the player and crewed by
/// soldiers, whose seats fire cannons and machine guns. The three kinds bind their seats' callbacks.
class Tank : public Armor
{
    ENGINE_COMPONENT(Tank, Armor)
public:
    /// One rest slot of a track: the ring indexes of the slots ahead and behind and the pose of the link that stood
    /// there at creation.
    struct CaterpillarNode
    {
        int front = 0;
        int back = 0;
        engine::Vector3 pos;
        engine::Quaternion rota;
    };
    /// One moving link of a track.
    struct CaterpillarInfo
    {
        /// The slot the link belongs to, and that slot's neighbours.
        int cur = 0;
        int front = 0;
        int back = 0;
        /// 0 travelling, 1 arrived at the front slot, -1 at the back slot.
        int reach = 0;
        engine::Ref<engine::Transform> transSelfCaterpillar;
        const std::vector<CaterpillarNode>* caterpillarNodes = nullptr;

        /// Moves the link one frame toward the slot ahead (speed > 0) or behind (speed < 0).
        void OnUpdate(float speed);
        /// The link steps on to the slot it arrived at.
        void Reach();
    };

    std::vector<CaterpillarNode> leftCaterpillarNodes;
    std::vector<CaterpillarNode> rightCaterpillarNodes;
    std::vector<CaterpillarInfo> leftCaterpillarInfos;
    std::vector<CaterpillarInfo> rightCaterpillarInfos;
    /// Parents whose children are the track links, in ring order.
    engine::Ref<engine::Transform> transLeftCaterpillar;
    engine::Ref<engine::Transform> transRightCaterpillar;
    /// Parents whose children carry the wheel colliders.
    engine::Ref<engine::Transform> transLeftWheel;
    engine::Ref<engine::Transform> transRightWheel;
    engine::Ref<engine::Transform> transCenterOfMass;
    engine::AudioClip* defClip = nullptr;
    engine::AudioClip* moveClip = nullptr;
    engine::Ref<engine::RigidBody> tankRigidbody;
    std::vector<engine::Ref<engine::VehicleWheel>> leftWheels;
    std::vector<engine::Ref<engine::VehicleWheel>> rightWheels;

    static void DeclareFields(engine::FieldList<Tank>& f);

    /// The vehicle's set-up, the drive and tracks, then the seats' callbacks of the kind.
    void EntityOnAwake() override;
    /// The kind's reload and heat step.
    void EntityOnUpdate() override { Overheating(); }

    void PlayerUse(Player* player) override;
    void PlayerOut(Player* player) override;
    void RobotUse(Robot* robot) override;
    void RobotOut(Robot* robot) override;
    /// Seats `player` in `armorWeapon` (a free seat): frees the seat the player held, gives the mounted tank
    /// components the seat and rebinds the touch controls to it. None or a taken seat changes nothing.
    void PlayerChangeWeapon(Player* player, ArmorWeapon* armorWeapon) override;
    /// Seats a soldier, freeing the seat he held.
    void RobotChangeWeapon(Human* robot, ArmorWeapon* armorWeapon) override;
    virtual void Overheating() {}
    /// A soldier holds a seat.
    bool HasCrew() const override;

    /// The first free seat, or none.
    ArmorWeapon* GetNotWeapon();
    using Armor::SeatOf;
    /// The seat `human` holds, or none.
    ArmorWeapon* SeatOf(const Human* human);
    void Weapon1Fire(ArmorWeapon* armorWeapon);
    void Weapon2Fire(ArmorWeapon* armorWeapon);
    void Weapon2FireStop(ArmorWeapon* armorWeapon);
    /// An instant change of velocity of `dir` × 3.
    void Shake(engine::Vector3 dir);

    /// One drive step: `dir.x` turns, `dir.z` drives, each -1..1. A destroyed tank only brakes.
    void SetWheel(engine::Vector3 dir);
    void SetWheel(float motorTorque, float steerAngle, float brakeTorque);
    /// Plays `clip` unless the source already holds it.
    void PlayClip(engine::AudioClip* clip);
    void UpdataLeftCateroillar(float speed);
    void UpdataRightCateroillar(float speed);
    /// Builds one track from `parent`'s children; a track needs two links or more, so fewer build nothing.
    static bool SetCaterillar(engine::Transform* parent, std::vector<CaterpillarNode>& nodes,
                              std::vector<CaterpillarInfo>& infos);
    /// The 5-second wake of the crews' guide: it carries no work.
    engine::Routine GuideRobot();

protected:
    /// Binds cannon seats (first entry) and machine-gun seats (the rest) as the kind says.
    void BindCannon(ArmorWeapon& seat);
    void BindMachineGun(ArmorWeapon& seat);
    /// The reload and heat step: `loads` says which seats load shells, `hud` when the bar shows a seat.
    template <class Loads, class Hud>
    void HeatStep(Loads loads, Hud hud);
    /// The seat's gunner's ray origin: the player's camera for the player, the muzzle otherwise.
    engine::Transform* RaySource(const ArmorWeapon& seat) const;
    void Shoot(ArmorWeapon& seat, int type);
    virtual void BindSeats() {}

private:
    void SetupDrive();
    void AttachPlayer(Player* player);
    void DetachPlayer(Player* player);
    static void AdvanceTrack(std::vector<CaterpillarInfo>& infos, float speed);
};

#include "gameplay/combat/Tank.inl"
