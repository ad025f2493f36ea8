#pragma once

#include "engine/animation/AnimatorGraph.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace engine
{
/// What a layer is playing in one of its two slots (the current state, or the state a cross-fade leads to).
struct AnimatorStateStatus
{
    /// State index in the layer; -1 when the slot is empty (no state, or no cross-fade under way).
    int state = -1;
    /// The state's name (null when the slot is empty); see Name().
    const std::string* name = nullptr;
    /// Normalised time: 0 at the state's start, 1 at the end of its first pass. It keeps growing past 1 on every
    /// state, looping or not: 1.5 is halfway through the second pass of a looping state, and on a non-looping state
    /// the pose stays at its end while the time grows. Its fraction is the position within the current pass.
    float normalizedTime = 0;
    /// Seconds of one pass at speed 1 (the clip's length; a blend's weighted length; 1 for a state without a clip).
    float length = 0;
    bool loop = false;
    /// The state's effective playback rate (its speed times its speed parameter).
    float speed = 1;

    const std::string& Name() const { return name ? *name : Empty(); }
    bool IsName(const std::string& stateName) const { return state >= 0 && Name() == stateName; }

private:
    static const std::string& Empty();
};

struct AnimatorClipWeight
{
    AnimationClip* clip = nullptr;
    /// The clip's share of its layer's pose: its blend weight times its state's share of a cross-fade.
    float weight = 0;
};

/// A clip event that a step passed over, in the order the events happened within the step.
struct PendingAnimationEvent
{
    double at = 0; ///< fraction of the step at which it happened, [0, 1]
    int layer = 0;
    std::string functionName;
    MessageArgument argument;
};

/// Reusable storage for the events of one step (entries keep their string capacity, so steady play does not
/// allocate).
class AnimationEventBuffer
{
public:
    std::size_t Count() const { return m_count; }
    const PendingAnimationEvent& operator[](std::size_t i) const { return m_items[i]; }
    void Clear() { m_count = 0; }
    PendingAnimationEvent& Push();
    /// Orders the entries by `at`, stable.
    void SortByTime();

private:
    std::vector<PendingAnimationEvent> m_items;
    std::size_t m_count = 0;
};

/// The running state of an animator over a controller, free of the scene graph: parameter values and, per layer,
/// the current state, a cross-fade in progress and the layer weight. Step() advances it and collects the clip events
/// passed over.
///
/// One step of a layer, in order:
/// 1. The current state (and, during a cross-fade, the target state) advance by dt x state speed / state length.
/// 2. Clip events passed over fire: every event whose time lies in the span played, once per pass, across loop
///    wraps and long steps. A state entered since the last step includes its start time. A blend fires the events of
///    its heaviest clip only. Layers of weight 0 (other than the first) fire none.
/// 3. A cross-fade whose duration has elapsed ends: its target becomes the current state.
/// 4. At most one transition starts: any-state transitions first (also during a cross-fade, which they cut short:
///    its target becomes the current state), then, when no cross-fade runs, the current state's transitions, each
///    list in order. The new state starts at the transition's offset and advances from the next step; the part of
///    the step after the exit time is not carried over.
/// Triggers used by the transitions that fired are cleared after all layers have stepped, so every layer sees a
/// trigger set before the step.
class AnimatorPlayback
{
public:
    AnimatorPlayback() = default;
    explicit AnimatorPlayback(const AnimatorGraph* controller);

    const AnimatorGraph* Controller() const { return m_controller; }
    /// Starts over on `controller` (null: nothing plays) with default parameters and states. A controller over the
    /// same graph (an override of it, or its base) keeps the states and parameters.
    void SetController(const AnimatorGraph* controller);
    /// Back to the default parameters, states and layer weights.
    void Reset();

    /// Advances by `dt` seconds (negative counts as 0) and appends the events passed over to `events`.
    void Step(float dt, AnimationEventBuffer& events);

    // Parameters: unknown names and kinds that do not match are ignored (reads give 0 / false); see Animator.
    int FindParameter(const std::string& name) const;
    bool SetFloat(int parameter, float value);
    bool SetInt(int parameter, int value);
    bool SetBool(int parameter, bool value);
    bool RaiseTrigger(int parameter);
    bool ClearTrigger(int parameter);
    float GetFloat(int parameter) const;
    int GetInt(int parameter) const;
    /// Bools and triggers.
    bool GetBool(int parameter) const;

    // States -------------------------------------------------------------------------------------------------------
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    /// The layer holding `stateName` for `layer` = -1 (the first that has it), else `layer` if it has it; -1 if none.
    int ResolveLayer(const std::string& stateName, int layer) const;
    /// Switches `layer` to the state at once, at `normalizedTime`, ending any cross-fade. False when not found.
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    /// Starts a cross-fade from the current state; `duration` is seconds when `fixed`, else a fraction of the
    /// current state's length. A cross-fade under way is cut short first. False when the state is not found.
    bool CrossFade(const std::string& stateName, float duration, bool fixed, int layer = -1,
                   float normalizedOffset = 0);

    AnimatorStateStatus CurrentState(int layer) const;
    /// The state a cross-fade leads to; `state` -1 when none runs.
    AnimatorStateStatus NextState(int layer) const;
    bool InTransition(int layer) const;
    /// Progress of the cross-fade in [0, 1] (0 when none).
    float TransitionProgress(int layer) const;
    /// Appends the clips of the current state with weight above 0 (blend order) to `out`.
    void CurrentClips(int layer, std::vector<AnimatorClipWeight>& out) const;
    void NextClips(int layer, std::vector<AnimatorClipWeight>& out) const;

    float LayerWeight(int layer) const;
    /// Clamped to [0, 1].
    void SetLayerWeight(int layer, float weight);

private:
    struct Slot
    {
        int state = -1;
        double time = 0;
        double previous = 0;
        bool includeStart = true; // the next span played includes its start (the state was just entered)
    };
    struct Layer
    {
        Slot current;
        Slot next;
        bool inTransition = false;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
    };
    struct Value
    {
        float f = 0;
        int i = 0;
    };

    const AnimatorLayerDefinition& LayerDef(int layer) const { return m_controller->Layers()[layer]; }
    const AnimatorStateDefinition& StateDef(int layer, int state) const { return LayerDef(layer).states[state]; }
    float StateLength(int layer, int state) const;
    bool StateLoops(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    int HeaviestClip(const AnimatorStateDefinition& def) const;
    void BlendWeights(const AnimatorStateDefinition& def, int& a, float& wa, int& b, float& wb) const;
    void AppendClips(int layer, const Slot& slot, float share, std::vector<AnimatorClipWeight>& out) const;
    AnimatorStateStatus Info(int layer, const Slot& slot) const;

    void Advance(int layer, Slot& slot, float dt) const;
    void CollectEvents(int layer, const Slot& slot, AnimationEventBuffer& events) const;
    void EvaluateTransitions(int layer);
    bool CanFire(int layer, const StateTransition& t, const Slot& source) const;
    bool ExitTimeReached(int layer, const StateTransition& t, const Slot& source) const;
    bool ConditionHolds(const TransitionCondition& c) const;
    void Start(int layer, const StateTransition& t);
    void Begin(int layer, int state, float seconds, float offset);
    void Enter(Slot& slot, int state, double time) const;

    const AnimatorGraph* m_controller = nullptr;
    std::vector<Value> m_values;
    std::vector<Layer> m_layers;
    std::vector<int> m_consumed; // triggers to clear after the step
};
} // namespace engine
