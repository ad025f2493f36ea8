#include "ui/hud/WalkDriver.h"

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/ui/FingerAim.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UIRect.h"
#include "gameplay/actors/Player.h"
#include "ui/hud/UIOperation.h"

#include <cmath>

namespace
{
// A finger of its own, apart from the ones a script's events use.
constexpr int kWalkFinger = 9;
// How far from the joystick's centre the finger pushes (the knob stops at 100).
constexpr float kPush = 80;
// UIOperation reads the finger 100 pixels above where it touches.
constexpr float kFingerLift = 100;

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
} // namespace

engine::InputScript::Drive DriveScriptStep(const std::string& step, const std::string& target, float within, bool first,
                                           bool stop)
{
    WalkFinger& finger = Finger();
    if (stop || first)
    {
        if (finger.down)
            engine::Input::EndTouch(kWalkFinger, finger.at);
        finger.down = false;
        if (stop)
            return {};
    }
    if (step != "walkTo")
        return Refuse("no such step");
    Player* player = Player::instance.Get();
    if (!player)
        return Refuse("there is no player");
    engine::SceneObject* goal = FindTarget(target);
    if (!goal)
        return Refuse("no scene object of that name or path");
    engine::Transform* body = player->GetTransform();
    const engine::Vector3 from = body->Position(), to = goal->GetTransform()->Position();
    if (Flat(to - from) <= within)
    {
        engine::InputScript::Drive done;
        done.done = true;
        return done;
    }
    const engine::NavMesh* mesh = engine::NavMesh::For(player->GetSceneObject());
    if (!mesh)
        return Refuse("the scene has no navigation mesh");
    engine::NavPath path;
    if (mesh->FindPath(from, to, path) == engine::NavStatus::Failure || path.Corners().empty() ||
        Flat(path.Corners().back() - to) > within)
        return Refuse("no way there on the navigation mesh");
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
    return {};
}
