/*
 * Plays a controller on a scene object by passing calls on to an AnimatorPlayback and sending out
 * the clip events that a step produces. Calls that need the playback get it from Sync, which first
 * brings it in line with the controller field. While enabled, the component is registered with
 * AnimationSystem. Parameter names are turned into indices on the way, and a failed state switch
 * is logged here.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine
{
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::DeclareFields(FieldList<Animator>& f)
{
    f.Add<&Animator::m_controller>("controller");
    f.Add<&Animator::m_speed>("speed");
}

// Const because read-only queries need it too, hence the mutable m_playback. The comparison keeps
// the running states: the playback's SetController is called only when the controller has changed.
AnimatorPlayback& Animator::Sync() const
{
    // The scene loader and Instantiate write the controller field directly.
    if (m_playback.Controller() != m_controller)
        m_playback.SetController(m_controller);
    return m_playback;
}

void Animator::SetController(AnimatorGraph* controller)
{
    m_controller = controller;
    Sync();
}

// The first enable skips the reset, so parameters or states set before it are kept. Later enables
// start over, after Sync has picked up the current controller.
void Animator::OnEnable()
{
    if (m_wasEnabled)
        Sync().Reset();
    m_wasEnabled = true;
    AnimationSystem::Add(this);
}

void Animator::OnDisable()
{
    AnimationSystem::Remove(this);
}

int Animator::ParameterIndex(const std::string& name) const
{
    return Sync().FindParameter(name);
}

void Animator::SetFloat(const std::string& name, float value)
{
    Sync().SetFloat(ParameterIndex(name), value);
}

void Animator::SetInt(const std::string& name, int value)
{
    Sync().SetInt(ParameterIndex(name), value);
}

void Animator::SetBool(const std::string& name, bool value)
{
    Sync().SetBool(ParameterIndex(name), value);
}

void Animator::RaiseTrigger(const std::string& name)
{
    Sync().RaiseTrigger(ParameterIndex(name));
}

void Animator::ClearTrigger(const std::string& name)
{
    Sync().ClearTrigger(ParameterIndex(name));
}

float Animator::GetFloat(const std::string& name) const
{
    return Sync().GetFloat(ParameterIndex(name));
}

int Animator::GetInt(const std::string& name) const
{
    return Sync().GetInt(ParameterIndex(name));
}

bool Animator::GetBool(const std::string& name) const
{
    return Sync().GetBool(ParameterIndex(name));
}

namespace
{
void WarnMissingState(const Animator& animator, const std::string& stateName, int layer)
{
    const SceneObject* o = animator.GetSceneObject();
    Log::Warning("Animator on \"" + (o ? o->Path() : std::string("?")) + "\": no state \"" + stateName + "\"" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
}
} // namespace

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime)
{
    if (Sync().Play(stateName, layer, normalizedTime))
        return true;
    WarnMissingState(*this, stateName, layer);
    return false;
}

bool Animator::CrossFade(const std::string& stateName, float normalizedDuration, int layer, float normalizedOffset)
{
    if (Sync().CrossFade(stateName, normalizedDuration, false, layer, normalizedOffset))
        return true;
    WarnMissingState(*this, stateName, layer);
    return false;
}

bool Animator::CrossFadeFixed(const std::string& stateName, float seconds, int layer, float normalizedOffset)
{
    if (Sync().CrossFade(stateName, seconds, true, layer, normalizedOffset))
        return true;
    WarnMissingState(*this, stateName, layer);
    return false;
}

// A negative layer answers false at once; elsewhere -1 stands for whichever layer has the state,
// which is not the question here.
bool Animator::HasState(int layer, const std::string& stateName) const
{
    return layer >= 0 && Sync().ResolveLayer(stateName, layer) == layer;
}

std::vector<AnimatorClipWeight> Animator::CurrentClips(int layer) const
{
    std::vector<AnimatorClipWeight> out;
    Sync().CurrentClips(layer, out);
    return out;
}

std::vector<AnimatorClipWeight> Animator::NextClips(int layer) const
{
    std::vector<AnimatorClipWeight> out;
    Sync().NextClips(layer, out);
    return out;
}

int Animator::LayerIndex(const std::string& name) const
{
    return m_controller ? m_controller->FindLayer(name) : -1;
}

std::string Animator::LayerName(int layer) const
{
    if (!m_controller || layer < 0 || layer >= m_controller->LayerCount())
        return {};
    return m_controller->Layers()[layer].name;
}

// The early return comes before AcquireBuffer, so acquire and release stay paired. Events are sent
// only after the step is done, so a handler that calls Play or Advance meets a finished step. With
// speed 2, a dt of 0.02 steps by 0.04.
void Animator::Advance(float dt)
{
    if (!m_controller)
        return;
    AnimationEventBuffer& events = AnimationSystem::AcquireBuffer();
    Sync().Step(dt * m_speed, events);
    events.SortByTime();
    const SceneObject* object = GetSceneObject();
    for (std::size_t i = 0; i < events.Count(); ++i)
    {
        // Tested before each send, because the previous handler may have destroyed the object. It
        // breaks rather than returns, so that the buffer is still released.
        if (!object || object->IsDestroyed())
            break;
        object->Send(events[i].functionName, events[i].argument);
    }
    AnimationSystem::ReleaseBuffer();
}
} // namespace engine
