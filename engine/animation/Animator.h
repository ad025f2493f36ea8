#pragma once

#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/AnimatorPlayback.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine
{
/// Plays an animator graph on its object. Every frame's animation step advances it by the scaled frame time
/// times `speed` (AnimatorPlayback describes one step) and sends each clip event passed over to its object as the
/// message of the event's function name (SceneObject::Send), in the order the events happened.
///
/// Scene fields: "controller" (controller asset path), "speed"; the component's "enabled".
/// Changes take effect at once: Play and CrossFade switch the state the queries report immediately.
/// An animator that is disabled, or whose object is deactivated, starts again from its controller's default states
/// and parameters when it is enabled again.
/// Parameters are set and read by name (or by the index from ParameterIndex); a name the controller lacks, or a
/// parameter of another kind, is ignored and reads as 0 / false.
class Animator : public Component
{
    ENGINE_COMPONENT(Animator, Component)
public:
    Animator();
    ~Animator() override;

    AnimatorGraph* Controller() const { return m_controller; }
    /// Replaces the controller (null: nothing plays). One over the same graph (an override of the current one, or
    /// its base) keeps the playing states and parameters; any other starts from its defaults.
    void SetController(AnimatorGraph* controller);
    /// Playback rate of the whole animator, >= 0 (1 by default).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed > 0 ? speed : 0.0f; }

    // Parameters -------------------------------------------------------------------------------------------------
    /// The parameter's index, or -1.
    int ParameterIndex(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetInt(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    /// Sets a trigger: it stays set until a transition that uses it fires, or until ClearTrigger.
    void RaiseTrigger(const std::string& name);
    void ClearTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    /// Bools and triggers.
    bool GetBool(const std::string& name) const;
    void SetFloat(int parameter, float value) { Sync().SetFloat(parameter, value); }
    void SetBool(int parameter, bool value) { Sync().SetBool(parameter, value); }

    // States -----------------------------------------------------------------------------------------------------
    /// Switches to `stateName` on `layer` (-1: the first layer that has it) at `normalizedTime`, without a
    /// cross-fade. Logs a warning and changes nothing when no such state exists.
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    /// Cross-fades over `normalizedDuration` times the current state's length.
    bool CrossFade(const std::string& stateName, float normalizedDuration, int layer = -1, float normalizedOffset = 0);
    /// Cross-fades over `seconds`.
    bool CrossFadeFixed(const std::string& stateName, float seconds, int layer = -1, float normalizedOffset = 0);
    bool HasState(int layer, const std::string& stateName) const;

    AnimatorStateStatus CurrentState(int layer) const { return Sync().CurrentState(layer); }
    /// The target of a cross-fade under way (`state` -1 when none).
    AnimatorStateStatus NextState(int layer) const { return Sync().NextState(layer); }
    bool InTransition(int layer) const { return Sync().InTransition(layer); }
    /// The current state's clips with their weights (blend weight times the share of a cross-fade).
    std::vector<AnimatorClipWeight> CurrentClips(int layer) const;
    void CurrentClips(int layer, std::vector<AnimatorClipWeight>& out) const { Sync().CurrentClips(layer, out); }
    std::vector<AnimatorClipWeight> NextClips(int layer) const;

    int LayerCount() const { return Sync().LayerCount(); }
    /// The layer of that name, or -1.
    int LayerIndex(const std::string& name) const;
    std::string LayerName(int layer) const;
    float LayerWeight(int layer) const { return Sync().LayerWeight(layer); }
    /// Weight in [0, 1]; the first layer always counts as 1.
    void SetLayerWeight(int layer, float weight) { Sync().SetLayerWeight(layer, weight); }

    /// Picks up changes to the controller's clips (events are read live, so this only re-reads the controller).
    void Refresh() { Sync(); }
    /// Advances by `dt` seconds (times `speed`) now and sends the events passed over. The frame calls this.
    void Advance(float dt);

    /// The state machine itself.
    AnimatorPlayback& Playback() { return Sync(); }

    static void DeclareFields(FieldList<Animator>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AnimatorPlayback& Sync() const;

    AnimatorGraph* m_controller = nullptr;
    float m_speed = 1;
    bool m_wasEnabled = false;
    mutable AnimatorPlayback m_playback;
};
} // namespace engine
