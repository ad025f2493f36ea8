#include "ui/hud/WalkDriver.h"

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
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
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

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

// How many frames bare hands hold the fire button before pressing again.
constexpr int kStrikeFrames = 30;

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
    return object && root && object->GetTransform()->IsChildOf(root->GetTransform());
}

/// What a step with "in" looks for under its parent: objects of a name, or holding a component of a class.
class Kind
{
public:
    explicit Kind(const engine::InputScript::Step& step)
        : m_name(step.target), m_class(engine::TypeRegistry::Find(step.target)),
          m_parent(engine::FindByPath(step.in, true))
    {
        if (!m_parent)
            m_fault = "no scene object at \"" + step.in + "\"";
        for (const std::string& path : step.except)
            if (engine::SceneObject* o = engine::FindByPath(path, true))
                m_except.push_back(o);
            else if (m_fault.empty())
                m_fault = "no scene object at \"" + path + "\" to leave out";
    }

    /// Why the step cannot look (a parent or a place left out that is missing), or empty.
    const std::string& Fault() const { return m_fault; }
    engine::SceneObject* Parent() const { return m_parent; }
    bool Excepted(const engine::SceneObject* o) const
    {
        return std::any_of(m_except.begin(), m_except.end(), [&](const engine::SceneObject* e) { return Under(o, e); });
    }

    bool Matches(const engine::SceneObject& o) const
    {
        if (o.Name() == m_name)
            return true;
        if (m_class)
            for (std::size_t i = 0; i < o.ComponentCount(); ++i)
                if (const engine::Component* c = o.ComponentAt(i); c && !c->IsDestroyed() && c->Type().IsA(*m_class))
                    return true;
        return false;
    }

    /// The shown match under `root` nearest to `at`, or null.
    engine::SceneObject* Nearest(engine::SceneObject& root, const engine::Vector3& at) const
    {
        engine::SceneObject* best = nullptr;
        float bestDistance = engine::Scalar::Infinity;
        Visit(root,
              [&](engine::SceneObject& o)
              {
                  const float d = engine::Vector3::Distance(o.GetTransform()->Position(), at);
                  if (d < bestDistance)
                  {
                      best = &o;
                      bestDistance = d;
                  }
              });
        return best;
    }

    /// Whether the object, or one it lies under, is a shown match under the parent.
    bool Holds(const engine::SceneObject* o) const
    {
        for (; o && o != m_parent; o = o->Parent())
            if (Matches(*o))
                return o->ActiveInTree() && Under(o, m_parent) && !Excepted(o);
        return false;
    }

private:
    template <class F>
    void Visit(engine::SceneObject& o, const F& each) const
    {
        if (!o.ActiveInTree() || Excepted(&o))
            return;
        if (&o != m_parent && Matches(o))
            each(o);
        for (std::size_t i = 0; i < o.ChildCount(); ++i)
            Visit(*o.Child(i), each);
    }

    std::string m_name;
    const engine::TypeInfo* m_class;
    engine::SceneObject* m_parent;
    std::vector<const engine::SceneObject*> m_except;
    std::string m_fault;
};

/// A walk to the nearest match under a parent: while none is shown, it walks toward the nearest of the parent's
/// children not yet searched (a house, say, whose items show only when the player comes near), and a child shown
/// with no match under it counts as searched.
struct Search
{
    engine::Ref<engine::SceneObject> found;
    // Children seen shown with nothing under them, and for how many frames (the items a house makes as it shows
    // may come a frame later).
    std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> empty;

    static constexpr int kSearchedFrames = 2;

    bool Searched(const engine::SceneObject* child) const
    {
        return std::any_of(empty.begin(), empty.end(),
                           [&](const auto& e) { return e.first.Get() == child && e.second >= kSearchedFrames; });
    }

    void SeenEmpty(engine::SceneObject* child)
    {
        for (auto& [place, frames] : empty)
            if (place.Get() == child)
            {
                ++frames;
                return;
            }
        empty.emplace_back(child, 1);
    }
};

/// What the driver keeps from one frame of a step to the next: its fingers on the screen and what the step picked.
struct DriverState
{
    WalkFinger walk, look, fire, run;
    // Frames before the run button may be tapped again: a tap's press shows on the button a moment after it lifts.
    int runTapWait = 0;
    // The child a walk to the nearest of an object's children picked in its first frame.
    engine::Ref<engine::SceneObject> nearestGoal;
    // Frames bare hands have held the fire button.
    int fireHeld = 0;
    // The target a fire step picked, or the threat a walk that fights is shooting.
    engine::Ref<Character> fireTarget;
    Search search;
    // Frames a walk that fights has turned toward a threat it cannot see.
    int hiddenFrames = 0;
};

DriverState& State()
{
    static DriverState s;
    return s;
}

/// Where a step with "in" walks this frame: the match it found, else the nearest child of the parent not yet
/// searched; null with `why` set when there is neither.
engine::SceneObject* SearchStep(const Kind& kind, const engine::Vector3& at, bool first, std::string& why)
{
    Search& search = State().search;
    if (first)
        search = {};
    engine::SceneObject* parent = kind.Parent();
    if (engine::SceneObject* found = search.found.Get(); found && found->ActiveInTree() && kind.Holds(found))
        return found;
    if (engine::SceneObject* found = kind.Nearest(*parent, at))
    {
        search.found = found;
        return found;
    }
    engine::SceneObject* next = nullptr;
    float nextDistance = engine::Scalar::Infinity;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
    {
        engine::SceneObject* child = parent->Child(i);
        if (kind.Excepted(child))
            continue;
        if (child->ActiveInTree())
            search.SeenEmpty(child);
        if (search.Searched(child))
            continue;
        const float d = Flat(child->GetTransform()->Position() - at);
        if (d < nextDistance)
        {
            next = child;
            nextDistance = d;
        }
    }
    if (!next)
        why = "none under \"" + parent->Path() + "\", and every place there was searched";
    return next;
}

/// The first enabled collider of an object or of the objects under it, solid (`trigger` false) or not, the one the
/// reticle looks for.
const engine::Collider* AimCollider(const engine::SceneObject& object, bool trigger)
{
    for (const engine::Collider* c : object.GetComponents<engine::Collider>())
        if (c->Enabled() && c->IsTrigger() == trigger)
            return c;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (object.Child(i)->ActiveInTree())
            if (const engine::Collider* c = AimCollider(*object.Child(i), trigger))
                return c;
    return nullptr;
}

const engine::Collider* SolidCollider(const engine::SceneObject& object)
{
    return AimCollider(object, false);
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

/// The live player and the main camera a step plays with, or why it has none.
std::string Playing(Player*& player, engine::Camera*& camera)
{
    player = Player::instance.Get();
    camera = engine::Camera::Main();
    if (!player || !camera)
        return "there is no player or camera";
    if (player->hp <= 0)
        return "the player is dead";
    return {};
}

/// One frame of a thumb on the screen's right half turning the view by (part of) that turn, in degrees.
engine::InputScript::Drive SwipeView(const Player& player, float yaw, float pitch)
{
    // The view turns by a fifth of the swipe times the set's turning speed.
    const SetData* set = GameData::setData.get();
    const bool aiming = player.playerRotaComponent && player.playerRotaComponent->isAim;
    const float speed = std::max(set ? (aiming ? set->aimSpeed : set->viveSpeed) : 1.0f, 0.05f);
    const engine::Vector2 swipe = Swipe(yaw, pitch, speed);
    WalkFinger& finger = State().look;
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

/// Swipes the right half of the screen, as a thumb turns the view, until the reticle (the middle of the main
/// camera's view) rests on the target.
engine::InputScript::Drive TurnTo(const engine::InputScript::Step& step)
{
    Player* player = nullptr;
    engine::Camera* camera = nullptr;
    if (std::string why = Playing(player, camera); !why.empty())
        return Refuse(why);
    const engine::Transform* eye = camera->GetTransform();
    const engine::Vector3 from = eye->Position(), forward = eye->Forward();
    engine::SceneObject* goal = nullptr;
    std::optional<Kind> kind;
    if (step.in.empty())
        goal = FindTarget(step.target);
    else
    {
        kind.emplace(step);
        if (!kind->Fault().empty())
            return Refuse(kind->Fault());
        goal = kind->Nearest(*kind->Parent(), player->GetTransform()->Position());
    }
    if (!goal || !goal->ActiveInTree())
        return Refuse(kind ? "none shown under \"" + step.in + "\"" : "no shown scene object of that name or path");
    engine::Vector3 aim = goal->GetTransform()->Position();
    float size = 0.5f; // the object's narrower half on the ground, for how near its middle counts as on it
    const engine::Collider* c = AimCollider(*goal, false);
    if (!c)
        c = AimCollider(*goal, true); // a pick-up is taken through its trigger
    if (c)
    {
        aim = c->GetBounds().center;
        size = std::min(c->GetBounds().extents.x, c->GetBounds().extents.z);
    }
    engine::RayHit hit;
    const bool seen = engine::Physics::Raycast(from, forward, hit, engine::Scalar::Infinity, player->AimMask());
    const engine::Vector3 to = aim - from;
    const auto [yaw, pitch] = TurnFrom(forward, to);
    // The reticle rests on the object near its middle, not on the edge it first meets: a look that grazes the far
    // side of a crate would be beyond the hand's reach, and shots at a man's edge miss. Among copies lying side by
    // side, the one the reticle rests on will do.
    const float near = std::clamp(std::atan2(size * 0.5f, to.Length()) * engine::Scalar::RadToDeg, 0.5f, 3.0f);
    if (seen && hit.collider &&
        (kind ? kind->Holds(hit.collider->GetSceneObject()) : Under(hit.collider->GetSceneObject(), goal)) &&
        std::fabs(yaw) < near && std::fabs(pitch) < near)
    {
        engine::InputScript::Drive done;
        done.done = true;
        return done;
    }
    if (std::fabs(yaw) < 0.2f && std::fabs(pitch) < 0.2f && seen && hit.collider)
        return Refuse("it is covered by \"" + hit.collider->GetSceneObject()->Path() + "\"");
    return SwipeView(*player, yaw, pitch);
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

// How near a hidden threat may come before a walk that fights turns to face it, and for how many frames it turns.
constexpr float kBiting = 3;
constexpr int kTurnFrames = 60;

// Nearer than this a shooter's rounds miss a zombie: he backs off as he fires.
constexpr float kArmsLength = 2;
// How far off the reticle, in degrees, a walk that fights lets a threat be before it fires.
constexpr float kOnTarget = 4;

/// The nearest live character of that name, other than the player, within `range` of him that `takes`, or null.
template <class Takes>
Character* NearestCharacter(const std::string& name, const Player& player, float range, const Takes& takes)
{
    const engine::Vector3 at = player.GetTransform()->Position();
    Character* best = nullptr;
    float bestDistance = range;
    engine::VisitLoadedObjects(false,
                               [&](engine::SceneObject& o)
                               {
                                   if (o.Name() != name)
                                       return true;
                                   Character* c = o.GetComponent<Character>();
                                   const float d = c ? engine::Vector3::Distance(AimPoint(*c), at) : range;
                                   if (Alive(c) && c != &player && d < bestDistance && takes(*c))
                                   {
                                       best = c;
                                       bestDistance = d;
                                   }
                                   return true;
                               });
    return best;
}

/// The nearest live character of that name within `range` that comes at the player, seen or not, or null.
Character* NearestComing(const std::string& name, const Player& player, float range)
{
    return NearestCharacter(name, player, range,
                            [&](const Character& c) { return c.targetCharacter.Get() == &player; });
}

/// The nearest live character of that name in sight, or null; with `threats`, only one that comes at the player.
Character* PickTarget(const std::string& name, const Player& player, const engine::Vector3& eye, bool threats = false)
{
    return NearestCharacter(name, player, kSight,
                            [&](const Character& c) {
                                return (!threats || c.targetCharacter.Get() == &player) &&
                                       InSight(eye, c, player.AimMask());
                            });
}

void Lift(WalkFinger& finger, int id)
{
    if (finger.down)
        engine::Input::EndTouch(id, finger.at);
    finger.down = false;
}

/// Holds a fire button and drags it, as a thumb aims while it fires, at the nearest live character of that name in
/// sight, until it is dead; while none is in sight the thumb rests.
engine::InputScript::Drive FireAt(const std::string& name, bool first, bool chosen = false)
{
    Player* player = nullptr;
    engine::Camera* camera = nullptr;
    if (std::string why = Playing(player, camera); !why.empty())
        return Refuse(why);
    UIOperation* controls = UIOperation::Instance();
    MonoButton* button = controls ? controls->btnLeftFire.Get() : nullptr;
    if (!button)
        return Refuse("the run has no fire button");
    WalkFinger& finger = State().fire;
    engine::Ref<Character>& target = State().fireTarget;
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
    if (!target.Get() || (!chosen && !InSight(eye->Position(), *target.Get(), player->AimMask())))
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
    if (gun ? !gun->isFire && !gun->isFilling : ++State().fireHeld >= kStrikeFrames)
    {
        State().fireHeld = 0;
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
    WalkFinger& tap = State().run;
    int& wait = State().runTapWait;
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
/// Drags the movement joystick toward a direction on the ground (touching it first when the thumb is off).
engine::InputScript::Drive PushJoystick(const Player& player, engine::Vector3 d)
{
    WalkFinger& finger = State().walk;
    const engine::Transform* body = player.GetTransform();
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
    return {};
}

} // namespace

engine::InputScript::Drive DriveScriptStep(const engine::InputScript::Step& step)
{
    for (auto [f, id] : {std::pair{&State().walk, kWalkFinger}, std::pair{&State().look, kLookFinger},
                         std::pair{&State().fire, kFireFinger}, std::pair{&State().run, kRunFinger}})
        if ((step.stop || step.first) && f->down)
        {
            engine::Input::EndTouch(id, f->at);
            f->down = false;
        }
    if (step.stop || step.first)
        State().runTapWait = 0;
    if (step.stop)
        return {};
    if (step.kind == "turnTo")
        return TurnTo(step);
    if (step.kind == "fire")
        return FireAt(step.target, step.first);
    if (step.kind != "walkTo" && step.kind != "walkToNearest")
        return Refuse("no such step");
    WalkFinger& finger = State().walk;
    Player* player = Player::instance.Get();
    if (!player)
        return Refuse("there is no player");
    if (player->hp <= 0)
        return Refuse("the player is dead");
    if (!step.fight.empty())
    {
        // A walk through danger stops for what comes at the player in sight and fights it to death, then walks on;
        // what sleeps or has not seen the player is left alone.
        if (step.first)
            State().fireTarget = nullptr;
        // The nearest threat in sight goes first (a far one can wait while a near one bites); the one being fought
        // is kept while it stays in sight and comes on. What is hidden is not shot at: the walk goes on.
        const engine::Camera* camera = engine::Camera::Main();
        const engine::Vector3 eye = camera ? camera->GetTransform()->Position() : engine::Vector3::Zero();
        Character* threat = camera ? PickTarget(step.fight, *player, eye, true) : nullptr;
        const engine::Vector3 at = player->GetTransform()->Position();
        if (Character* fought = State().fireTarget.Get();
            threat && Alive(fought) && fought->targetCharacter.Get() == player &&
            InSight(eye, *fought, player->AimMask()) &&
            engine::Vector3::Distance(AimPoint(*fought), at) <= engine::Vector3::Distance(AimPoint(*threat), at) + 2)
            threat = fought;
        State().fireTarget = threat;
        if (threat)
        {
            State().hiddenFrames = 0;
            // At arm's length shots go past: the player backs off as he fires.
            if (engine::Vector3::Distance(AimPoint(*threat), at) < kArmsLength)
            {
                if (const engine::InputScript::Drive pushed = PushJoystick(*player, at - AimPoint(*threat));
                    !pushed.refusal.empty())
                    return pushed;
            }
            else
                Lift(finger, kWalkFinger);
            // The thumb on the view brings the reticle near the threat before the fire button is pressed: rounds
            // fired while turning go wide.
            const auto [yaw, pitch] =
                TurnFrom(camera->GetTransform()->Forward(), AimPoint(*threat) - camera->GetTransform()->Position());
            if (!State().fire.down && (std::fabs(yaw) > kOnTarget || std::fabs(pitch) > kOnTarget))
                return SwipeView(*player, yaw, pitch);
            Lift(State().look, kLookFinger);
            const engine::InputScript::Drive shot = FireAt(step.fight, false, true);
            if (!shot.refusal.empty())
                return shot;
            return {};
        }
        Lift(State().fire, kFireFinger);
        // One that bites from behind a wall is turned to, so that the view finds it; if a second's turn does not,
        // the walk goes on, to meet it where the view does.
        Character* biter = camera ? NearestComing(step.fight, *player, kBiting) : nullptr;
        int& turned = State().hiddenFrames;
        turned = biter ? turned + 1 : 0;
        if (biter && turned <= kTurnFrames)
        {
            Lift(finger, kWalkFinger);
            const auto [yaw, pitch] =
                TurnFrom(camera->GetTransform()->Forward(), AimPoint(*biter) - camera->GetTransform()->Position());
            return SwipeView(*player, yaw, pitch);
        }
        Lift(State().look, kLookFinger);
    }
    const engine::NavMesh* mesh = engine::NavMesh::For(player->GetSceneObject());
    engine::Transform* body = player->GetTransform();
    const engine::Vector3 from = body->Position();
    engine::SceneObject* goal = nullptr;
    bool searching = false;
    if (step.kind == "walkToNearest")
    {
        if (step.first)
        {
            engine::SceneObject* parent = FindTarget(step.target);
            if (!parent)
                return Refuse("no scene object of that name or path");
            if (!mesh)
                return Refuse("the scene has no navigation mesh");
            State().nearestGoal = NearestChild(*parent, from, *mesh);
            if (!State().nearestGoal.Get())
                return Refuse("no child of it can be reached on the navigation mesh");
        }
        goal = State().nearestGoal.Get();
        if (!goal)
            return Refuse("the place it picked is gone");
    }
    else if (step.in.empty())
    {
        goal = FindTarget(step.target);
        if (!goal)
            return Refuse("no scene object of that name or path");
    }
    else
    {
        const Kind kind(step);
        if (!kind.Fault().empty())
            return Refuse(kind.Fault());
        std::string why;
        goal = SearchStep(kind, from, step.first, why);
        if (!goal)
            return Refuse(why);
        searching = !kind.Holds(goal);
    }
    const engine::Vector3 to = goal->GetTransform()->Position();
    if (!searching && FlatGap(from, *goal) <= step.within)
    {
        engine::InputScript::Drive done;
        done.done = true;
        return done;
    }
    if (!mesh)
        return Refuse("the scene has no navigation mesh");
    engine::NavPath path;
    if (mesh->FindPath(from, to, path) == engine::NavStatus::Failure || path.Corners().empty())
        return Refuse(searching ? "no way to \"" + goal->Path() + "\" on the navigation mesh"
                                : "no way there on the navigation mesh");
    if (const float gap = FlatGap(path.Corners().back(), *goal); gap > step.within)
    {
        std::ostringstream why;
        why << "no way " << (searching ? "to \"" + goal->Path() + "\"" : std::string("there"))
            << " on the navigation mesh: it ends " << std::round(gap * 10) / 10 << " from it";
        return Refuse(why.str());
    }
    engine::Vector3 next = path.Corners().back();
    for (const engine::Vector3& corner : path.Corners())
        if (Flat(corner - from) > 0.3f)
        {
            next = corner;
            break;
        }
    // The run button is tapped once the thumb is on the joystick and dragging.
    const bool dragging = State().walk.down;
    if (const engine::InputScript::Drive pushed = PushJoystick(*player, next - from); !pushed.refusal.empty())
        return pushed;
    if (dragging)
        if (UIOperation* controls = UIOperation::Instance())
            TapRunWhenFar(*player, *controls, path.Length());
    return {};
}
