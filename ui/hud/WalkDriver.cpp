#include "ui/hud/WalkDriver.h"

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/FingerAim.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "gameplay/actors/Character.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/GameData.h"
#include "ui/hud/UIOperation.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace
{
// A finger of its own, apart from the ones a script's events use.
constexpr int kWalkFinger = 9;
// How far from the joystick's centre the finger pushes (the knob stops at 100).
constexpr float kPush = 80;
// UIOperation reads the finger 100 pixels above where it touches.
constexpr float kFingerLift = 100;

// The finger that turns the view, on the screen's right half.
constexpr int kLookFinger = 8;
// The finger that holds a fire button and aims by dragging it.
constexpr int kFireFinger = 7;
// The finger that taps the run button.
constexpr int kRunFinger = 6;
// A walk with more than this left along its path runs, as a player in a hurry taps the run button.
constexpr float kRunFrom = 12;
// How far a shooter looks for a target, scene units: the map brings zombies into play within 40.
constexpr float kSight = 40;
// The most a finger moves in one frame, pixels.
constexpr float kMostSwipe = 60;

struct WalkFinger
{
    bool down = false;
    engine::Vector2 at;
};

WalkFinger& Finger()
{
    static WalkFinger f;
    return f;
}

WalkFinger& LookFinger()
{
    static WalkFinger f;
    return f;
}

WalkFinger& FireFinger()
{
    static WalkFinger f;
    return f;
}

WalkFinger& RunFinger()
{
    static WalkFinger f;
    return f;
}

// Frames before the run button may be tapped again: a tap's press shows on the button a moment after it lifts.
int& RunTapWait()
{
    static int frames = 0;
    return frames;
}

// The child a walk to the nearest of an object's children picked in its first frame.
engine::Ref<engine::SceneObject>& NearestGoal()
{
    static engine::Ref<engine::SceneObject> goal;
    return goal;
}

// How many frames bare hands hold the fire button before pressing again.
constexpr int kStrikeFrames = 30;

int& FireHeld()
{
    static int frames = 0;
    return frames;
}

// The target a fire step picked.
engine::Ref<Character>& FireTarget()
{
    static engine::Ref<Character> target;
    return target;
}

float Wrap(float degrees)
{
    degrees = std::fmod(degrees + 540.0f, 360.0f) - 180.0f;
    return degrees;
}

engine::InputScript::Drive Refuse(std::string why)
{
    engine::InputScript::Drive d;
    d.refusal = std::move(why);
    return d;
}

engine::SceneObject* FindTarget(const std::string& target)
{
    // A place streamed out of sight (a far house) is still a place to walk to.
    if (engine::SceneObject* byPath = engine::FindByPath(target, true))
        return byPath;
    engine::SceneObject* found = nullptr;
    engine::VisitLoadedObjects(true,
                               [&](engine::SceneObject& o)
                               {
                                   if (o.Name() != target)
                                       return true;
                                   found = &o;
                                   return false;
                               });
    return found;
}

float Flat(engine::Vector3 v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}
bool Under(const engine::SceneObject* object, const engine::SceneObject* root)
{
    for (; object; object = object->Parent())
        if (object == root)
            return true;
    return false;
}

/// The first solid collider of an object or of the objects under it, the one the reticle looks for.
const engine::Collider* SolidCollider(const engine::SceneObject& object)
{
    for (const engine::Collider* c : object.GetComponents<engine::Collider>())
        if (c->Enabled() && !c->IsTrigger())
            return c;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (object.Child(i)->ActiveInTree())
            if (const engine::Collider* c = SolidCollider(*object.Child(i)))
                return c;
    return nullptr;
}

/// How far `from` lies from the goal on the ground plane: from the nearest point of its solid collider, for a thing
/// the player walks up to (a crate, a tank), else from its place.
float FlatGap(const engine::Vector3& from, const engine::SceneObject& goal)
{
    if (const engine::Collider* c = SolidCollider(goal))
        return Flat(from - c->GetBounds().ClosestPoint(from));
    return Flat(from - goal.GetTransform()->Position());
}

/// The turn, in degrees (yaw, then pitch), that brings a view looking along `forward` onto `to`.
std::pair<float, float> TurnFrom(const engine::Vector3& forward, const engine::Vector3& to)
{
    return {Wrap(std::atan2(to.x, to.z) * engine::Scalar::RadToDeg -
                 std::atan2(forward.x, forward.z) * engine::Scalar::RadToDeg),
            std::atan2(to.y, Flat(to)) * engine::Scalar::RadToDeg -
                std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * engine::Scalar::RadToDeg};
}

/// A finger's move this frame for half of that turn, when a move turns the view by a fifth of it times `speed`.
engine::Vector2 Swipe(float yaw, float pitch, float speed)
{
    engine::Vector2 swipe{yaw * 5 / speed * 0.5f, pitch * 5 / speed * 0.5f};
    if (swipe.Length() > kMostSwipe)
        swipe = swipe.Normalized() * kMostSwipe;
    return swipe;
}

/// Swipes the right half of the screen, as a thumb turns the view, until the reticle (the middle of the main
/// camera's view) rests on the target.
engine::InputScript::Drive TurnTo(const std::string& target)
{
    Player* player = Player::instance.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!player || !camera)
        return Refuse("there is no player or camera");
    engine::SceneObject* goal = FindTarget(target);
    if (!goal || !goal->ActiveInTree())
        return Refuse("no shown scene object of that name or path");
    engine::Vector3 aim = goal->GetTransform()->Position();
    float size = 0.5f; // the object's narrower half on the ground, for how near its middle counts as on it
    if (const engine::Collider* c = SolidCollider(*goal))
    {
        aim = c->GetBounds().center;
        size = std::min(c->GetBounds().extents.x, c->GetBounds().extents.z);
    }
    const engine::Transform* eye = camera->GetTransform();
    const engine::Vector3 from = eye->Position(), forward = eye->Forward();
    engine::RayHit hit;
    const bool seen = engine::Physics::Raycast(from, forward, hit, engine::Scalar::Infinity, player->AimMask());
    const engine::Vector3 to = aim - from;
    const auto [yaw, pitch] = TurnFrom(forward, to);
    // The reticle rests on the object near its middle, not on the edge it first meets: a look that grazes the far
    // side of a crate would be beyond the hand's reach, and shots at a man's edge miss.
    const float near = std::clamp(std::atan2(size * 0.5f, to.Length()) * engine::Scalar::RadToDeg, 0.5f, 3.0f);
    if (seen && hit.collider && Under(hit.collider->GetSceneObject(), goal) && std::fabs(yaw) < near &&
        std::fabs(pitch) < near)
    {
        engine::InputScript::Drive done;
        done.done = true;
        return done;
    }
    if (std::fabs(yaw) < 0.2f && std::fabs(pitch) < 0.2f && seen && hit.collider)
        return Refuse("it is covered by \"" + hit.collider->GetSceneObject()->Path() + "\"");
    // The view turns by a fifth of the swipe times the set's turning speed.
    const SetData* set = GameData::setData.get();
    const bool aiming = player->playerRotaComponent && player->playerRotaComponent->isAim;
    const float speed = std::max(set ? (aiming ? set->aimSpeed : set->viveSpeed) : 1.0f, 0.05f);
    const engine::Vector2 swipe = Swipe(yaw, pitch, speed);
    WalkFinger& finger = LookFinger();
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const engine::Vector2 next = finger.at + swipe;
    if (finger.down && next.x > w * 0.5f + 10 && next.x < w - 10 && next.y > 10 && next.y < h - 10)
    {
        finger.at = next;
        engine::Input::MoveTouch(kLookFinger, finger.at);
        return {};
    }
    if (finger.down)
    {
        // At the screen's edge the thumb lifts, to land again in the middle of the half.
        engine::Input::EndTouch(kLookFinger, finger.at);
        finger.down = false;
        return {};
    }
    for (const engine::Vector2 start : {engine::Vector2{w * 0.75f, h * 0.5f}, engine::Vector2{w * 0.75f, h * 0.7f},
                                        engine::Vector2{w * 0.65f, h * 0.3f}, engine::Vector2{w * 0.85f, h * 0.4f}})
        if (!engine::UILayout::HitTestTop(start).Object())
        {
            finger.at = start;
            engine::Input::BeginTouch(kLookFinger, finger.at);
            finger.down = true;
            return {};
        }
    return Refuse("the screen's right half has no free place to turn the view");
}

bool Alive(const Character* c)
{
    return c && c->hp > 0 && c->GetSceneObject()->ActiveInTree();
}

/// Where a shooter aims at a character: its body, as the game's own shooters do.
engine::Vector3 AimPoint(const Character& c)
{
    if (const engine::Transform* body = c.transBody.Get())
        return body->Position();
    return c.GetTransform()->Position();
}

/// Whether nothing stands between the eye and the character: the first thing the aim ray meets is part of it.
bool InSight(const engine::Vector3& eye, const Character& c, int mask)
{
    const engine::Vector3 to = AimPoint(c) - eye;
    engine::RayHit hit;
    return engine::Physics::Raycast(eye, to.Normalized(), hit, to.Length() + 1, mask) && hit.collider &&
           Under(hit.collider->GetSceneObject(), c.GetSceneObject());
}

/// The nearest live character of that name in sight, or null.
Character* PickTarget(const std::string& name, const Player& player, const engine::Vector3& eye)
{
    const engine::Vector3 at = player.GetTransform()->Position();
    Character* best = nullptr;
    float bestDistance = kSight;
    engine::VisitLoadedObjects(false,
                               [&](engine::SceneObject& o)
                               {
                                   if (o.Name() != name)
                                       return true;
                                   Character* c = o.GetComponent<Character>();
                                   const float d = c ? engine::Vector3::Distance(AimPoint(*c), at) : kSight;
                                   if (Alive(c) && c != &player && d < bestDistance &&
                                       InSight(eye, *c, player.AimMask()))
                                   {
                                       best = c;
                                       bestDistance = d;
                                   }
                                   return true;
                               });
    return best;
}

void Lift(WalkFinger& finger, int id)
{
    if (finger.down)
        engine::Input::EndTouch(id, finger.at);
    finger.down = false;
}

/// Holds a fire button and drags it, as a thumb aims while it fires, at the nearest live character of that name in
/// sight, until it is dead; while none is in sight the thumb rests.
engine::InputScript::Drive FireAt(const std::string& name, bool first)
{
    Player* player = Player::instance.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!player || !camera)
        return Refuse("there is no player or camera");
    if (player->hp <= 0)
        return Refuse("the player is dead");
    UIOperation* controls = UIOperation::Instance();
    MonoButton* button = controls ? controls->btnLeftFire.Get() : nullptr;
    if (!button)
        return Refuse("the run has no fire button");
    WalkFinger& finger = FireFinger();
    engine::Ref<Character>& target = FireTarget();
    const engine::Transform* eye = camera->GetTransform();
    if (first)
        target = nullptr;
    if (target.Get() && target->hp <= 0)
    {
        Lift(finger, kFireFinger);
        target = nullptr;
        engine::InputScript::Drive done;
        done.done = true;
        return done;
    }
    // One taken out of play alive (streamed away, or back in its pool) is no kill: the thumb looks for another.
    if (target.Get() && !target->GetSceneObject()->ActiveInTree())
        target = nullptr;
    if (!target.Get() || !InSight(eye->Position(), *target.Get(), player->AimMask()))
        target = PickTarget(name, *player, eye->Position());
    if (!target.Get())
    {
        Lift(finger, kFireFinger);
        return {};
    }
    if (!finger.down)
    {
        const std::string path = button->GetSceneObject()->Path();
        const engine::InputScript::Aim aim = engine::AimFinger(path);
        if (!aim.point)
            return Refuse("cannot touch the fire button \"" + path + "\": " + aim.refusal);
        finger.at = *aim.point;
        engine::Input::BeginTouch(kFireFinger, finger.at);
        finger.down = true;
        return {};
    }
    const engine::Vector3 forward = eye->Forward(), to = AimPoint(*target.Get()) - eye->Position();
    const auto [yaw, pitch] = TurnFrom(forward, to);
    // The drag turns the view by a fifth of the finger's move times the set's firing speed.
    const SetData* set = GameData::setData.get();
    const float speed = std::max(set ? set->fireSpeed : 0.4f, 0.05f);
    const engine::Vector2 drag = Swipe(yaw, pitch, speed);
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    const engine::Vector2 next = finger.at + drag;
    if (next.x < 10 || next.x > w - 10 || next.y < 10 || next.y > h - 10)
    {
        // At the screen's edge the thumb lifts, to press the button again.
        Lift(finger, kFireFinger);
        return {};
    }
    finger.at = next;
    engine::Input::MoveTouch(kFireFinger, finger.at);
    // A press that only reloaded, or a gun that ran dry, fires no more while held: the thumb lifts to press again
    // once the reload is done. Bare hands strike once a press.
    const Gun* gun = player->curWeapon.Get();
    if (gun ? !gun->isFire && !gun->isFilling : ++FireHeld() >= kStrikeFrames)
    {
        FireHeld() = 0;
        Lift(finger, kFireFinger);
    }
    return {};
}
/// The child of `parent` with the shortest way from `from` on the mesh, or null when none can be reached.
engine::SceneObject* NearestChild(engine::SceneObject& parent, const engine::Vector3& from, const engine::NavMesh& mesh)
{
    engine::SceneObject* best = nullptr;
    float shortest = engine::Scalar::Infinity;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
    {
        engine::SceneObject* child = parent.GetTransform()->Child(i)->GetSceneObject();
        const engine::Vector3 at = child->GetTransform()->Position();
        engine::NavPath path;
        if (mesh.FindPath(from, at, path) != engine::NavStatus::Success || path.Corners().empty() ||
            Flat(path.Corners().back() - at) > 1.5f)
            continue;
        if (path.Length() < shortest)
        {
            shortest = path.Length();
            best = child;
        }
    }
    return best;
}

/// On a long way, taps the run button once the player walks (a tap is down one frame, up the next); the run ends
/// by itself when the player stops.
void TapRunWhenFar(const Player& player, const UIOperation& controls, float left)
{
    WalkFinger& tap = RunFinger();
    int& wait = RunTapWait();
    if (tap.down)
    {
        engine::Input::EndTouch(kRunFinger, tap.at);
        tap.down = false;
        wait = 30;
        return;
    }
    if (wait > 0 && --wait > 0)
        return;
    const PlayerMoveComponent* move = player.moveComponent;
    const engine::Button* button = controls.btnRun.Get();
    if (!move || !button || move->isRun || !move->isMove || player.vigor < 10 || left < kRunFrom)
        return;
    const engine::InputScript::Aim aim = engine::AimFinger(button->GetSceneObject()->Path());
    if (!aim.point)
        return; // a covered run button leaves the player walking
    tap.at = *aim.point;
    engine::Input::BeginTouch(kRunFinger, tap.at);
    tap.down = true;
}
} // namespace

engine::InputScript::Drive DriveScriptStep(const std::string& step, const std::string& target, float within, bool first,
                                           bool stop)
{
    for (auto [f, id] : {std::pair{&Finger(), kWalkFinger}, std::pair{&LookFinger(), kLookFinger},
                         std::pair{&FireFinger(), kFireFinger}, std::pair{&RunFinger(), kRunFinger}})
        if ((stop || first) && f->down)
        {
            engine::Input::EndTouch(id, f->at);
            f->down = false;
        }
    if (stop || first)
        RunTapWait() = 0;
    if (stop)
        return {};
    if (step == "turnTo")
        return TurnTo(target);
    if (step == "fire")
        return FireAt(target, first);
    if (step != "walkTo" && step != "walkToNearest")
        return Refuse("no such step");
    WalkFinger& finger = Finger();
    Player* player = Player::instance.Get();
    if (!player)
        return Refuse("there is no player");
    const engine::NavMesh* mesh = engine::NavMesh::For(player->GetSceneObject());
    engine::Transform* body = player->GetTransform();
    const engine::Vector3 from = body->Position();
    engine::SceneObject* goal = nullptr;
    if (step == "walkTo")
        goal = FindTarget(target);
    else if (first)
    {
        engine::SceneObject* parent = FindTarget(target);
        if (!parent)
            return Refuse("no scene object of that name or path");
        if (!mesh)
            return Refuse("the scene has no navigation mesh");
        NearestGoal() = NearestChild(*parent, from, *mesh);
        if (!NearestGoal().Get())
            return Refuse("no child of it can be reached on the navigation mesh");
    }
    if (step == "walkToNearest")
        goal = NearestGoal().Get();
    if (!goal)
        return Refuse(step == "walkTo" ? "no scene object of that name or path" : "the place it picked is gone");
    const engine::Vector3 to = goal->GetTransform()->Position();
    if (FlatGap(from, *goal) <= within)
    {
        engine::InputScript::Drive done;
        done.done = true;
        return done;
    }
    if (!mesh)
        return Refuse("the scene has no navigation mesh");
    engine::NavPath path;
    if (mesh->FindPath(from, to, path) == engine::NavStatus::Failure || path.Corners().empty())
        return Refuse("no way there on the navigation mesh");
    if (const float gap = FlatGap(path.Corners().back(), *goal); gap > within)
    {
        std::ostringstream why;
        why << "no way there on the navigation mesh: it ends " << std::round(gap * 10) / 10 << " from it";
        return Refuse(why.str());
    }
    engine::Vector3 next = path.Corners().back();
    for (const engine::Vector3& corner : path.Corners())
        if (Flat(corner - from) > 0.3f)
        {
            next = corner;
            break;
        }
    engine::Vector3 d = next - from;
    d.y = 0;
    d = d.Normalized();
    const engine::Vector2 knob{engine::Vector3::Dot(d, body->Right()) * kPush,
                               engine::Vector3::Dot(d, body->Forward()) * kPush};
    UIOperation* controls = UIOperation::Instance();
    engine::UIRect* area = controls ? controls->transMove.Get() : nullptr;
    if (!area)
        return Refuse("the run has no movement joystick");
    const std::string areaPath = area->GetSceneObject()->Path();
    const engine::InputScript::Aim aim = engine::AimFinger(areaPath);
    if (!aim.point)
        return Refuse("cannot touch the joystick \"" + areaPath + "\": " + aim.refusal);
    // The screen point the joystick reads as its centre.
    engine::Vector2 local;
    engine::RectUtility::ScreenToLocal(*area, *aim.point - engine::Vector2{0, kFingerLift}, controls->uiCamera.Get(),
                                       local);
    const engine::Vector2 centre = *aim.point - local;
    if (!finger.down)
    {
        finger.at = *aim.point;
        engine::Input::BeginTouch(kWalkFinger, finger.at);
        finger.down = true;
        return {};
    }
    finger.at = centre + knob;
    engine::Input::MoveTouch(kWalkFinger, finger.at);
    TapRunWhenFar(*player, *controls, path.Length());
    return {};
}
