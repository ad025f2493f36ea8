/*
 * Steps an animator's layers through their states, starts transitions and gathers clip events.
 * Reset builds one value per parameter and one record per layer, and later calls index both by the
 * controller's numbering. Step advances a layer's slots, collects events from the span just
 * played, ends a finished cross-fade and only then looks for a transition, which passes through
 * Start, Begin and Enter. A span excludes its start and includes its end, so a time on the
 * boundary of two steps counts once; includeStart adds the start for a state just entered.
 */
#include "engine/animation/AnimatorPlayback.h"

#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// A step that spans more passes of a looping clip than this fires the events of the last passes only: a tiny clip
// under a huge step must not stall the frame.
constexpr double MaxPassesPerStep = 1000;
} // namespace

// A function-local static gives Name() a string that outlives the call, so it can return a
// reference even for an empty slot.
const std::string& AnimatorStateStatus::Empty()
{
    static const std::string empty;
    return empty;
}

// Grows the storage only when all entries are in use. A reused entry still holds its old contents,
// so the caller must write every field, and the reference may dangle after the next Push.
PendingAnimationEvent& AnimationEventBuffer::Push()
{
    if (m_count == m_items.size())
        m_items.emplace_back();
    return m_items[m_count++];
}

// Looks only at the first m_count entries; those beyond are leftovers kept for reuse. The strict
// comparison leaves entries with equal times in the order they were pushed.
void AnimationEventBuffer::SortByTime()
{
    // Insertion sort: the buffer is short and nearly sorted, and swapping keeps every entry's string capacity.
    for (std::size_t i = 1; i < m_count; ++i)
        for (std::size_t j = i; j > 0 && m_items[j].at < m_items[j - 1].at; --j)
            std::swap(m_items[j], m_items[j - 1]);
}

AnimatorPlayback::AnimatorPlayback(const AnimatorGraph* controller)
{
    SetController(controller);
}

void AnimatorPlayback::SetController(const AnimatorGraph* controller)
{
    // Must be worked out before m_controller is replaced. It reads the old controller, which
    // therefore still has to be alive here. Comparing Graph() rather than the controllers lets an
    // override swap in without restarting the states.
    bool sameGraph = controller && m_controller && &controller->Graph() == &m_controller->Graph();
    m_controller = controller;
    if (!sameGraph)
        Reset();
}

void AnimatorPlayback::Reset()
{
    m_values.clear();
    m_layers.clear();
    m_consumed.clear();
    // Without a controller the vectors stay empty, so LayerCount() is 0 and the layer queries
    // return their empty results.
    if (!m_controller)
        return;
    for (const AnimatorParameter& p : m_controller->Parameters())
    {
        Value v;
        // Only floats live in `f`; ints, bools and triggers live in `i`. Defaults are rounded, not
        // truncated, so an int default of 2.6 becomes 3.
        if (p.kind == AnimatorParameterKind::Float)
            v.f = p.defaultValue;
        else
            v.i = static_cast<int>(std::lround(p.defaultValue));
        m_values.push_back(v);
    }
    m_consumed.reserve(m_values.size());
    const auto& layers = m_controller->Layers();
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        Layer layer;
        layer.weight = i == 0 ? 1.0f : Scalar::Saturate(layers[i].weight);
        // The default index is clamped into range: with 3 states, 5 becomes 2 and -1 becomes 0. A
        // layer without states keeps state -1, which Step skips.
        if (!layers[i].states.empty())
            Enter(layer.current, std::clamp(layers[i].defaultState, 0, static_cast<int>(layers[i].states.size()) - 1),
                  0);
        m_layers.push_back(layer);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Parameters

int AnimatorPlayback::FindParameter(const std::string& name) const
{
    return m_controller ? m_controller->FindParameter(name) : -1;
}

namespace
{
// Guards every access by parameter index from outside. Because m_values has one entry per
// parameter, an index that passes here is also valid there.
bool IsKind(const AnimatorGraph* c, int parameter, AnimatorParameterKind kind)
{
    return c && parameter >= 0 && parameter < static_cast<int>(c->Parameters().size()) &&
           c->Parameters()[parameter].kind == kind;
}
} // namespace

bool AnimatorPlayback::SetFloat(int parameter, float value)
{
    if (!IsKind(m_controller, parameter, AnimatorParameterKind::Float))
        return false;
    m_values[parameter].f = value;
    return true;
}

bool AnimatorPlayback::SetInt(int parameter, int value)
{
    if (!IsKind(m_controller, parameter, AnimatorParameterKind::Int))
        return false;
    m_values[parameter].i = value;
    return true;
}

bool AnimatorPlayback::SetBool(int parameter, bool value)
{
    if (!IsKind(m_controller, parameter, AnimatorParameterKind::Bool))
        return false;
    m_values[parameter].i = value ? 1 : 0;
    return true;
}

// The trigger stays set across steps until a transition consumes it or ClearTrigger is called.
bool AnimatorPlayback::RaiseTrigger(int parameter)
{
    if (!IsKind(m_controller, parameter, AnimatorParameterKind::Trigger))
        return false;
    m_values[parameter].i = 1;
    return true;
}

bool AnimatorPlayback::ClearTrigger(int parameter)
{
    if (!IsKind(m_controller, parameter, AnimatorParameterKind::Trigger))
        return false;
    m_values[parameter].i = 0;
    return true;
}

float AnimatorPlayback::GetFloat(int parameter) const
{
    return IsKind(m_controller, parameter, AnimatorParameterKind::Float) ? m_values[parameter].f : 0.0f;
}

int AnimatorPlayback::GetInt(int parameter) const
{
    return IsKind(m_controller, parameter, AnimatorParameterKind::Int) ? m_values[parameter].i : 0;
}

bool AnimatorPlayback::GetBool(int parameter) const
{
    bool flag = IsKind(m_controller, parameter, AnimatorParameterKind::Bool) ||
                IsKind(m_controller, parameter, AnimatorParameterKind::Trigger);
    return flag && m_values[parameter].i != 0;
}

// ---------------------------------------------------------------------------------------------------------------
// State properties

void AnimatorPlayback::BlendWeights(const AnimatorStateDefinition& def, int& a, float& wa, int& b, float& wb) const
{
    // Yields at most two neighbouring clips whose weights add up to 1, or a = b = -1 for a state
    // without clips. This first result, clip 0 at full weight, also stands when the parameter is
    // below the first threshold or is NaN.
    a = b = -1;
    wa = wb = 0;
    const std::size_t n = def.clips.size();
    if (n == 0)
        return;
    a = 0;
    wa = 1;
    if (n == 1 || def.blendParameter < 0)
        return;
    const float v = m_values[def.blendParameter].f;
    // At or above the last threshold the last clip plays alone; the loop below only covers the
    // gaps between thresholds.
    if (v >= def.clips[n - 1].threshold)
    {
        a = static_cast<int>(n - 1);
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const float lo = def.clips[i].threshold;
        const float hi = def.clips[i + 1].threshold;
        // With thresholds 0, 1 and 3 and v = 1.5, the second gap matches: f = 0.5 / 2 = 0.25, so
        // clip 1 gets 0.75 and clip 2 gets 0.25. Two equal thresholds can never match, so the
        // division is never by zero.
        if (v >= lo && v < hi)
        {
            const float f = (v - lo) / (hi - lo);
            a = static_cast<int>(i);
            wa = 1 - f;
            b = static_cast<int>(i + 1);
            wb = f;
            return;
        }
    }
}

// On a tie the clip with the lower threshold wins. This choice decides both which events fire and,
// by default, whether the state loops.
int AnimatorPlayback::HeaviestClip(const AnimatorStateDefinition& def) const
{
    int a, b;
    float wa, wb;
    BlendWeights(def, a, wa, b, wb);
    return (b >= 0 && wb > wa) ? b : a;
}

float AnimatorPlayback::StateLength(int layer, int state) const
{
    const AnimatorStateDefinition& def = StateDef(layer, state);
    int a, b;
    float wa, wb;
    BlendWeights(def, a, wa, b, wb);
    // Clips of 1 s and 2 s weighted 0.75 and 0.25 give 1.25 s. A missing clip adds nothing, and a
    // total of 0 becomes 1 because Advance divides by this length.
    float length = 0;
    if (a >= 0)
        if (const AnimationClip* clip = m_controller->ClipAt(def.clips[a].use))
            length += wa * clip->Length();
    if (b >= 0)
        if (const AnimationClip* clip = m_controller->ClipAt(def.clips[b].use))
            length += wb * clip->Length();
    return length > 0 ? length : 1.0f;
}

bool AnimatorPlayback::StateLoops(int layer, int state) const
{
    const AnimatorStateDefinition& def = StateDef(layer, state);
    if (def.loopMode >= 0)
        return def.loopMode == 1;
    // With no explicit loop mode the heaviest clip decides, so moving the blend parameter can
    // change whether the state loops.
    int heaviest = HeaviestClip(def);
    const AnimationClip* clip = heaviest >= 0 ? m_controller->ClipAt(def.clips[heaviest].use) : nullptr;
    return clip && clip->Loop();
}

float AnimatorPlayback::StateSpeed(int layer, int state) const
{
    const AnimatorStateDefinition& def = StateDef(layer, state);
    float speed = def.speed;
    if (def.speedParameter >= 0)
        speed *= m_values[def.speedParameter].f;
    // Never negative, so a slot's time never runs backwards and `previous` stays at or below
    // `time`.
    return speed > 0 ? speed : 0.0f; // also maps NaN to 0
}

// ---------------------------------------------------------------------------------------------------------------
// Stepping

void AnimatorPlayback::Step(float dt, AnimationEventBuffer& events)
{
    if (!m_controller)
        return;
    // Written as a negated test so that NaN also becomes 0. A step of 0 still fires start events
    // and evaluates transitions.
    if (!(dt > 0))
        dt = 0;
    for (int l = 0; l < LayerCount(); ++l)
    {
        Layer& layer = m_layers[l];
        if (layer.current.state < 0)
            continue;
        Advance(l, layer.current, dt);
        if (layer.inTransition)
            Advance(l, layer.next, dt);
        // A silent layer still advances, changes state and consumes triggers; only its events are
        // dropped.
        if (l == 0 || layer.weight > 0)
        {
            // Events are collected before the cross-fade may end, so the outgoing state still
            // fires those of its last span. They are added slot by slot and layer by layer;
            // SortByTime puts them in time order.
            CollectEvents(l, layer.current, events);
            if (layer.inTransition)
                CollectEvents(l, layer.next, events);
        }
        if (layer.inTransition)
        {
            layer.elapsed += dt;
            if (layer.elapsed >= layer.duration)
            {
                // The whole slot is copied, including `previous` and includeStart, so the
                // transition check below still sees the span the new current state has just
                // played.
                layer.current = layer.next;
                layer.next = Slot{};
                layer.inTransition = false;
            }
        }
        EvaluateTransitions(l);
    }
    // Clearing waits until the layer loop is done, so one trigger can fire transitions on several
    // layers. A parameter listed twice does no harm.
    for (int p : m_consumed)
        m_values[p].i = 0;
    m_consumed.clear();
}

void AnimatorPlayback::Advance(int layer, Slot& slot, float dt) const
{
    // Normalised time moves by dt x speed / length: 0.5 s at speed 2 in a 4 s state adds 0.25.
    // `previous` keeps the start of the span for the event and exit time checks.
    slot.previous = slot.time;
    slot.time += static_cast<double>(dt) * StateSpeed(layer, slot.state) / StateLength(layer, slot.state);
}

void AnimatorPlayback::CollectEvents(int layer, const Slot& slot, AnimationEventBuffer& events) const
{
    const AnimatorStateDefinition& def = StateDef(layer, slot.state);
    const int heaviest = HeaviestClip(def);
    const AnimationClip* clip = heaviest >= 0 ? m_controller->ClipAt(def.clips[heaviest].use) : nullptr;
    if (!clip || clip->Events().empty())
        return;
    const double from = slot.previous;
    const double to = slot.time;
    const double span = to - from;
    const double length = clip->Length();
    // The interval is (from, to], or [from, to] for a state just entered. Without that exception
    // an event at the very start of a state would never fire.
    auto passed = [&](double x) { return (x > from || (slot.includeStart && x == from)) && x <= to; };
    auto push = [&](const AnimationEvent& e, double x)
    {
        PendingAnimationEvent& p = events.Push();
        // A zero span, as from dt = 0, has no fraction to compute, so its events are placed at 0.
        p.at = span > 0 ? std::clamp((x - from) / span, 0.0, 1.0) : 0.0;
        p.layer = layer;
        p.functionName = e.functionName;
        p.argument = e.argument;
    };
    // Event times are in seconds; this maps them into [0, 1] of a pass, so an event placed beyond
    // the clip's end fires at the end.
    auto normalised = [&](const AnimationEvent& e)
    { return length > 0 ? std::clamp(static_cast<double>(e.time) / length, 0.0, 1.0) : 0.0; };

    // Without looping each event has one position, so it fires once even though the time keeps
    // growing past 1.
    if (!StateLoops(layer, slot.state))
    {
        for (const AnimationEvent& e : clip->Events())
            if (passed(normalised(e)))
                push(e, normalised(e));
        return;
    }
    double last = std::floor(to);
    double first = std::max(0.0, std::floor(from) - 1); // an event at 1.0 of the previous pass lies at `from`
    first = std::max(first, last - MaxPassesPerStep);
    // Playing from 0.9 to 2.1 with an event at 0.5 tries passes 0, 1 and 2. Only 1.5 lies in the
    // span, and it is recorded at (1.5 - 0.9) / 1.2 = 0.5 of the step.
    for (double pass = first; pass <= last; ++pass)
        for (const AnimationEvent& e : clip->Events())
        {
            double x = pass + normalised(e);
            if (passed(x))
                push(e, x);
        }
}

void AnimatorPlayback::EvaluateTransitions(int l)
{
    Layer& layer = m_layers[l];
    const AnimatorLayerDefinition& def = LayerDef(l);
    // During a cross-fade any-state transitions are judged against the state being entered, both
    // for the self check and for exit times.
    const Slot& entering = layer.inTransition ? layer.next : layer.current;
    const StateTransition* fire = nullptr;
    for (const StateTransition& t : def.anyStateTransitions)
        if ((t.canTransitionToSelf || t.target != entering.state) && CanFire(l, t, entering))
        {
            fire = &t;
            break;
        }
    // A state's own transitions wait until the cross-fade into it has ended. On a looping state,
    // an exit time passed before then does not count.
    if (!fire && !layer.inTransition)
        for (const StateTransition& t : def.states[layer.current.state].transitions)
            if (CanFire(l, t, layer.current))
            {
                fire = &t;
                break;
            }
    // The flags are cleared after the checks above, which read them, and before Start, whose Enter
    // sets the flag again for the new state. Clearing them later would lose that state's start
    // events.
    layer.current.includeStart = false;
    layer.next.includeStart = false;
    if (fire)
        Start(l, *fire);
}

bool AnimatorPlayback::CanFire(int layer, const StateTransition& t, const Slot& source) const
{
    // A transition with neither an exit time nor conditions never fires by itself; otherwise it
    // would fire at the first check.
    if (!t.hasExitTime && t.conditions.empty())
        return false;
    if (t.hasExitTime && !ExitTimeReached(layer, t, source))
        return false;
    for (const TransitionCondition& c : t.conditions)
        if (!ConditionHolds(c))
            return false;
    return true;
}

bool AnimatorPlayback::ExitTimeReached(int layer, const StateTransition& t, const Slot& source) const
{
    const double exit = t.exitTime;
    // On a non-looping state this stays true once reached, so a condition met later can still let
    // the transition fire.
    if (!StateLoops(layer, source.state))
        return source.time >= exit;
    auto passed = [&](double x)
    { return (x > source.previous || (source.includeStart && x == source.previous)) && x <= source.time; };
    if (exit >= 1)
        return passed(exit);
    // Finds the first pass whose exit point is not before the span. With exit 0.75 and previous
    // 1.75 that is pass 1, whose point 1.75 was already counted by the last step, so 2.75 must be
    // tried too.
    double pass = std::max(0.0, std::ceil(source.previous - exit));
    return passed(pass + exit) || passed(pass + 1 + exit);
}

// Expects a valid parameter index. Ints are compared as floats because thresholds are floats, and
// IsSet or IsClear on a float tests it against 0.
bool AnimatorPlayback::ConditionHolds(const TransitionCondition& c) const
{
    const AnimatorParameterKind kind = m_controller->Parameters()[c.parameter].kind;
    const Value& v = m_values[c.parameter];
    const bool isFloat = kind == AnimatorParameterKind::Float;
    switch (c.mode)
    {
    case ConditionMode::IsSet:
        return isFloat ? v.f != 0 : v.i != 0;
    case ConditionMode::IsClear:
        return isFloat ? v.f == 0 : v.i == 0;
    case ConditionMode::Greater:
        return isFloat ? v.f > c.threshold : static_cast<float>(v.i) > c.threshold;
    case ConditionMode::Less:
        return isFloat ? v.f < c.threshold : static_cast<float>(v.i) < c.threshold;
    case ConditionMode::Equals:
        return isFloat ? v.f == c.threshold : static_cast<float>(v.i) == c.threshold;
    case ConditionMode::NotEqual:
        return isFloat ? v.f != c.threshold : static_cast<float>(v.i) != c.threshold;
    }
    return false;
}

void AnimatorPlayback::Start(int l, const StateTransition& t)
{
    // Triggers are only queued here; Step clears them after the remaining layers have been
    // evaluated.
    if (t.consumeTriggers)
        for (const TransitionCondition& c : t.conditions)
            if (m_controller->Parameters()[c.parameter].kind == AnimatorParameterKind::Trigger)
                m_consumed.push_back(c.parameter);
    Layer& layer = m_layers[l];
    // The target must become the current state before the duration is worked out, as a relative
    // duration refers to the state now being left: 0.25 of a 2 s state gives 0.5 s.
    if (layer.inTransition)
    {
        layer.current = layer.next;
        layer.next = Slot{};
        layer.inTransition = false;
    }
    const float seconds = t.fixedDuration ? t.duration : t.duration * StateLength(l, layer.current.state);
    Begin(l, t.target, seconds, t.offset);
}

void AnimatorPlayback::Begin(int l, int state, float seconds, float offset)
{
    Layer& layer = m_layers[l];
    if (!(offset >= 0))
        offset = 0;
    // A zero, negative or NaN duration switches at once. A running cross-fade therefore has a
    // duration above 0, which TransitionProgress relies on when it divides.
    if (!(seconds > 0))
    {
        Enter(layer.current, state, offset);
        layer.next = Slot{};
        layer.inTransition = false;
        return;
    }
    Enter(layer.next, state, offset);
    layer.inTransition = true;
    layer.elapsed = 0;
    layer.duration = seconds;
}

// Starting with `previous` equal to `time` makes the span empty until the next Advance, so a state
// entered at the end of a step plays nothing in that step.
void AnimatorPlayback::Enter(Slot& slot, int state, double time) const
{
    slot.state = state;
    slot.time = time;
    slot.previous = time;
    slot.includeStart = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Play, cross-fade and queries

int AnimatorPlayback::ResolveLayer(const std::string& stateName, int layer) const
{
    if (!m_controller)
        return -1;
    // An explicit layer is never replaced by another one that happens to hold the state.
    if (layer >= 0)
        return layer < LayerCount() && LayerDef(layer).FindState(stateName) >= 0 ? layer : -1;
    for (int l = 0; l < LayerCount(); ++l)
        if (LayerDef(l).FindState(stateName) >= 0)
            return l;
    return -1;
}

bool AnimatorPlayback::Play(const std::string& stateName, int layer, float normalizedTime)
{
    const int l = ResolveLayer(stateName, layer);
    if (l < 0)
        return false;
    Layer& target = m_layers[l];
    // The old elapsed and duration values can stay, since they are read only while inTransition is
    // set and Begin rewrites them.
    target.inTransition = false;
    target.next = Slot{};
    Enter(target.current, LayerDef(l).FindState(stateName), normalizedTime >= 0 ? normalizedTime : 0.0f);
    return true;
}

bool AnimatorPlayback::CrossFade(const std::string& stateName, float duration, bool fixed, int layer,
                                 float normalizedOffset)
{
    const int l = ResolveLayer(stateName, layer);
    if (l < 0)
        return false;
    const int state = LayerDef(l).FindState(stateName);
    Layer& target = m_layers[l];
    // The unfinished target takes over as the source, since a layer has room for only two states.
    if (target.inTransition)
    {
        target.current = target.next;
        target.next = Slot{};
        target.inTransition = false;
    }
    // With nothing to fade from, the state starts directly; StateLength below needs a valid state
    // index.
    if (target.current.state < 0)
    {
        Enter(target.current, state, normalizedOffset >= 0 ? normalizedOffset : 0.0f);
        return true;
    }
    const float seconds = fixed ? duration : duration * StateLength(l, target.current.state);
    Begin(l, state, seconds, normalizedOffset);
    return true;
}

// Length, looping and speed reflect the parameters and clips at the time of the call. The name
// points into the graph, so the result must not outlive it.
AnimatorStateStatus AnimatorPlayback::Info(int layer, const Slot& slot) const
{
    AnimatorStateStatus info;
    if (slot.state < 0)
        return info;
    info.state = slot.state;
    info.name = &StateDef(layer, slot.state).name;
    info.normalizedTime = static_cast<float>(slot.time);
    info.length = StateLength(layer, slot.state);
    info.loop = StateLoops(layer, slot.state);
    info.speed = StateSpeed(layer, slot.state);
    return info;
}

// During a cross-fade this is still the state being left; the target shows up here only once the
// fade has ended.
AnimatorStateStatus AnimatorPlayback::CurrentState(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return {};
    return Info(layer, m_layers[layer].current);
}

AnimatorStateStatus AnimatorPlayback::NextState(int layer) const
{
    if (layer < 0 || layer >= LayerCount() || !m_layers[layer].inTransition)
        return {};
    return Info(layer, m_layers[layer].next);
}

bool AnimatorPlayback::InTransition(int layer) const
{
    return layer >= 0 && layer < LayerCount() && m_layers[layer].inTransition;
}

float AnimatorPlayback::TransitionProgress(int layer) const
{
    if (!InTransition(layer))
        return 0;
    const Layer& l = m_layers[layer];
    return Scalar::Saturate(l.elapsed / l.duration);
}

void AnimatorPlayback::AppendClips(int layer, const Slot& slot, float share, std::vector<AnimatorClipWeight>& out) const
{
    if (slot.state < 0)
        return;
    const AnimatorStateDefinition& def = StateDef(layer, slot.state);
    int a, b;
    float wa, wb;
    BlendWeights(def, a, wa, b, wb);
    // A blend weight of 0.75 in a state with a 0.4 share gives 0.3. Clips of weight 0 and missing
    // clips are left out, so the weights may add up to less than the share.
    if (a >= 0 && wa * share > 0)
        if (AnimationClip* clip = m_controller->ClipAt(def.clips[a].use))
            out.push_back({clip, wa * share});
    if (b >= 0 && wb * share > 0)
        if (AnimationClip* clip = m_controller->ClipAt(def.clips[b].use))
            out.push_back({clip, wb * share});
}

void AnimatorPlayback::CurrentClips(int layer, std::vector<AnimatorClipWeight>& out) const
{
    if (layer < 0 || layer >= LayerCount())
        return;
    // The current state gets what the target has not yet taken. Without a cross-fade the progress
    // is 0, so its share is 1.
    AppendClips(layer, m_layers[layer].current, 1.0f - TransitionProgress(layer), out);
}

void AnimatorPlayback::NextClips(int layer, std::vector<AnimatorClipWeight>& out) const
{
    if (!InTransition(layer))
        return;
    AppendClips(layer, m_layers[layer].next, TransitionProgress(layer), out);
}

float AnimatorPlayback::LayerWeight(int layer) const
{
    return layer >= 0 && layer < LayerCount() ? m_layers[layer].weight : 0.0f;
}

void AnimatorPlayback::SetLayerWeight(int layer, float weight)
{
    // Layer 0 is left out on purpose, which keeps the weight of 1 that Reset gave it.
    if (layer > 0 && layer < LayerCount())
        m_layers[layer].weight = Scalar::Saturate(weight);
}
} // namespace engine
