#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Assets.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{
struct EnumInfo;

enum class AnimatorParameterKind
{
    Float,
    Int,
    Bool,
    /// A bool that a transition clears when it fires on it (see StateTransition::consumeTriggers).
    Trigger,
};
const EnumInfo& DescribeEnum(AnimatorParameterKind);

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    /// Initial value: the float, the int (as a float) or 0/1 for bools and triggers.
    float defaultValue = 0;
};

enum class ConditionMode
{
    IsSet,    ///< bool or trigger set
    IsClear,  ///< bool or trigger clear
    Greater,  ///< float or int above the threshold
    Less,     ///< float or int below the threshold
    Equals,   ///< int equal to the threshold
    NotEqual, ///< int not equal to the threshold
};
const EnumInfo& DescribeEnum(ConditionMode);

struct TransitionCondition
{
    int parameter = -1; ///< index into AnimatorGraph::Parameters()
    ConditionMode mode = ConditionMode::IsSet;
    float threshold = 0;
};

/// A transition out of a state (or out of any state of its layer).
struct StateTransition
{
    int target = -1; ///< state index in the layer
    std::vector<TransitionCondition> conditions;
    /// With an exit time the transition may fire only when the source state's normalised time reaches `exitTime`:
    /// on a looping state, in a step that passes k + `exitTime` for a whole k (an `exitTime` below 1: once per pass)
    /// or that passes `exitTime` itself (1 and above: once); on a non-looping state, in any step from `exitTime` on.
    bool hasExitTime = false;
    float exitTime = 1;
    /// Cross-fade length: seconds when `fixedDuration`, else a fraction of the source state's length.
    float duration = 0.25f;
    bool fixedDuration = false;
    /// Normalised time at which the target state starts.
    float offset = 0;
    /// Clears the triggers of its conditions when it fires.
    bool consumeTriggers = true;
    /// Any-state transitions only: may fire while the target is already the current state.
    bool canTransitionToSelf = false;
};

/// One clip of a state (several make a blend by one float parameter).
struct StateClip
{
    int use = -1;        ///< index into the controller's clip uses (see AnimatorGraph::ClipUse)
    float threshold = 0; ///< blend parameter value at which this clip has full weight
};

struct AnimatorStateDefinition
{
    std::string name;
    /// Playback rate, multiplied by the float parameter `speedParameter` when one is set (>= 0 counts).
    float speed = 1;
    int speedParameter = -1;
    /// -1: loops as its (first) clip does; 0: never; 1: always.
    int loopMode = -1;
    /// Blend by this float parameter across `clips` (sorted by threshold); -1: a single clip (or none).
    int blendParameter = -1;
    std::vector<StateClip> clips;
    std::vector<StateTransition> transitions;
};

struct AnimatorLayerDefinition
{
    std::string name;
    /// Initial weight in [0, 1]; the first layer always counts as 1.
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateDefinition> states;
    /// Checked before the current state's own transitions, and also during a cross-fade.
    std::vector<StateTransition> anyStateTransitions;
    std::unordered_map<std::string, int> stateIndex;

    /// The state of that name, or -1.
    int FindState(const std::string& name) const;
};

/// The authored structure of an animator: parameters, layers, states and transitions. It is an asset loaded by path
/// from a JSON file under assets/resources/ (Assets::Load<AnimatorGraph>("Anim/Player")); the file format is
/// described in docs of AnimatorGraph::FromJsonText. Clip references in states are "uses": one per place a clip
/// appears, so an override controller can swap every use of a clip at once and a listing can repeat a clip.
class AnimatorGraph : public Asset
{
    ENGINE_TYPE(AnimatorGraph, Asset)
public:
    AnimatorGraph() = default;
    ~AnimatorGraph() override;

    /// The controller whose graph this one plays (itself for an authored controller).
    virtual const AnimatorGraph& Graph() const { return *this; }
    /// The clip played at use `use` (after any override); null when none.
    virtual AnimationClip* ClipAt(int use) const;

    const std::vector<AnimatorParameter>& Parameters() const { return Graph().m_parameters; }
    /// The parameter of that name, or -1.
    int FindParameter(const std::string& name) const;
    const std::vector<AnimatorLayerDefinition>& Layers() const { return Graph().m_layers; }
    int LayerCount() const { return static_cast<int>(Layers().size()); }
    /// The layer of that name, or -1.
    int FindLayer(const std::string& name) const;

    /// Number of clip uses in the graph; use i is played by ClipAt(i).
    int ClipUseCount() const { return static_cast<int>(Graph().m_clipUses.size()); }
    /// The clip authored at use `use`.
    AnimationClip* AuthoredClipAt(int use) const;
    /// Every clip the controller plays, in layer, state and blend order, once per use (overrides applied).
    std::vector<AnimationClip*> AnimationClips() const;

    /// Reads a controller from JSON text; `path` names it in errors (FormatError naming the layer, state or
    /// transition). Clip names resolve first to the file's own "clips", then to clip assets by path.
    ///
    /// ```
    /// {"parameters": [{"name": "Move", "type": "float", "default": 0}, {"name": "Jump", "type": "trigger"}],
    ///  "clips": [{"name": "Idle", "length": 2, "loop": true, "events": [{"time": 1, "function": "Breathe"}]}],
    ///  "layers": [{"name": "Base", "weight": 1, "default": "Idle",
    ///    "states": [{"name": "Idle", "clip": "Idle"},
    ///               {"name": "Move", "blend": "Move", "clips": [{"clip": "Walk", "threshold": 0}, ...]},
    ///               {"name": "Jump", "clip": "Jump", "speed": 1.5, "loop": false,
    ///                "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.1}]}],
    ///    "anyState": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "isSet"}], "duration": 0.05,
    ///                  "fixedDuration": true}]}]}
    /// ```
    /// Transition members: "to", "conditions" (parameter, mode: isSet, isClear, greater, less, equals, notEqual;
    /// threshold), "exitTime" (present: has an exit time), "duration", "fixedDuration", "offset",
    /// "consumeTriggers", "canTransitionToSelf".
    static std::unique_ptr<AnimatorGraph> FromJsonText(const std::string& text, const std::string& path);
    /// Assets loader: `<path>.json` under resources; a file with a "base" member makes a ClipOverrideController.
    static std::unique_ptr<Asset> Get(const std::string& path);

    // Building (used by the JSON reader and by tests) ------------------------------------------------------------
    int AddParameter(AnimatorParameter parameter);
    int AddLayer(AnimatorLayerDefinition layer);
    /// Registers a use of `clip` and returns its index.
    int AddClipUse(AnimationClip* clip);
    /// Keeps a clip alive with the controller (clips declared inside a controller file).
    AnimationClip* AdoptClip(std::unique_ptr<AnimationClip> clip);
    /// Fills the name indexes after building.
    void Finish();

private:
    std::vector<AnimatorParameter> m_parameters;
    std::unordered_map<std::string, int> m_parameterIndex;
    std::vector<AnimatorLayerDefinition> m_layers;
    std::vector<AnimationClip*> m_clipUses;
    std::vector<std::unique_ptr<AnimationClip>> m_ownClips;
};

/// One pair of an override controller: every use of `original` plays `replacement` (the original when null).
struct ClipOverride
{
    AnimationClip* original = nullptr;
    AnimationClip* replacement = nullptr;
};

/// An override layer over a base controller: the base's graph with clips swapped by original clip. It can be made at
/// run time over any controller, or loaded from a file {"base": "Anim/Human", "overrides": {"Walk": "Anim/X/Walk2"}}.
/// The pairs are keyed by the distinct authored clips of the graph, in their order of first use. Replacements apply
/// at once to every animator playing the override (a state keeps its normalised time and reports the new length).
/// The base and the replacement clips must outlive the override, and the override the animators that play it.
class ClipOverrideController : public AnimatorGraph
{
    ENGINE_TYPE(ClipOverrideController, AnimatorGraph)
public:
    ClipOverrideController() = default;
    explicit ClipOverrideController(const AnimatorGraph* base);

    const AnimatorGraph& Graph() const override { return m_base ? m_base->Graph() : *this; }
    AnimationClip* ClipAt(int use) const override;

    const AnimatorGraph* Base() const { return m_base; }
    /// Rebinds to a new base; every pair starts without replacement.
    void SetBase(const AnimatorGraph* base);

    /// Number of pairs (distinct authored clips).
    int OverridesCount() const { return static_cast<int>(m_pairs.size()); }
    /// The pairs in order (replacement null where none is set).
    const std::vector<ClipOverride>& Overrides() const { return m_pairs; }
    /// Sets the replacements of the given pairs whose original is a clip of the graph; others are ignored.
    void ApplyOverrides(const std::vector<ClipOverride>& overrides);
    /// The replacement of the first authored clip named `originalName`, or null.
    AnimationClip* Replacement(const std::string& originalName) const;
    /// Sets the replacement of the first authored clip named `originalName`; false (and nothing changes) when the
    /// graph has no clip of that name.
    bool SetReplacement(const std::string& originalName, AnimationClip* replacement);

private:
    void Rebuild();
    const AnimatorGraph* m_base = nullptr;
    std::vector<ClipOverride> m_pairs;
    std::vector<int> m_pairOfUse; // pair index per clip use
};
} // namespace engine
