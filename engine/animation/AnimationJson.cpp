// Reading clips, clip lists and controllers from JSON: the one place of this module that sees the JSON library.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"

#include <nlohmann/json.hpp>

#include <set>
#include <unordered_map>

namespace engine
{
namespace
{
using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& place, const std::string& message)
{
    throw FormatError(place + ": " + message);
}

// CheckJsonText runs first, outside the try, so whatever it throws passes through unchanged. The
// library's own parse_error is caught and turned into a FormatError, so callers need not know the
// JSON library's exception type.
Json Parse(const std::string& text, const std::string& place)
{
    CheckJsonText(text, place + ": malformed JSON");
    try
    {
        return Json::parse(text);
    }
    catch (const Json::parse_error& e)
    {
        Fail(place, std::string("malformed JSON (") + e.what() + ")");
    }
}

// An explicit null counts as absent, so "speed": null gives the fallback just as leaving the key
// out does. The pointer leads into `object` and is valid only while that document lives unchanged.
const Json* Member(const Json& object, const char* name)
{
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

float Number(const Json& object, const char* name, float fallback, const std::string& place)
{
    const Json* m = Member(object, name);
    if (!m)
        return fallback;
    if (!m->is_number())
        Fail(place, std::string("\"") + name + "\" must be a number");
    return m->get<float>();
}

float RequiredNumber(const Json& object, const char* name, const std::string& place)
{
    if (!Member(object, name))
        Fail(place, std::string("\"") + name + "\" is missing");
    return Number(object, name, 0, place);
}

bool Flag(const Json& object, const char* name, bool fallback, const std::string& place)
{
    const Json* m = Member(object, name);
    if (!m)
        return fallback;
    if (!m->is_boolean())
        Fail(place, std::string("\"") + name + "\" must be true or false");
    return m->get<bool>();
}

// `required` asks for presence, not content: a written "" passes, and callers that need a
// non-empty text test for it themselves. An absent optional text also comes back empty.
std::string Text(const Json& object, const char* name, const std::string& place, bool required = true)
{
    const Json* m = Member(object, name);
    if (!m)
    {
        if (required)
            Fail(place, std::string("\"") + name + "\" is missing");
        return {};
    }
    if (!m->is_string())
        Fail(place, std::string("\"") + name + "\" must be a text");
    return m->get<std::string>();
}

// A missing list reads as an empty one, so callers loop without a null test. The empty list is
// static because a reference is returned.
const Json& Array(const Json& object, const char* name, const std::string& place)
{
    static const Json empty = Json::array();
    const Json* m = Member(object, name);
    if (!m)
        return empty;
    if (!m->is_array())
        Fail(place, std::string("\"") + name + "\" must be a list");
    return *m;
}

void RequireObject(const Json& value, const std::string& place)
{
    if (!value.is_object())
        Fail(place, "must be an object");
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

// Clips ------------------------------------------------------------------------------------------------------------

std::unique_ptr<AnimationClip> ReadClip(const Json& o, const std::string& folderPath, const std::string& place)
{
    RequireObject(o, place);
    const std::string name = Text(o, "name", place);
    // SplitPath cuts a clip path at its last slash, so a slash in the name would break the way
    // back: folder "hero" with name "a/b" would give "hero/a/b", which splits into "hero/a" and
    // "b".
    if (name.empty() || name.find('/') != std::string::npos)
        Fail(place, "a clip name must be non-empty and without '/'");
    const std::string here = place + ", clip " + Quoted(name);
    const float length = RequiredNumber(o, "length", here);
    // Written as a negated >= so that NaN, which fails the comparison, is rejected too. A length
    // of 0 is allowed.
    if (!(length >= 0))
        Fail(here, "\"length\" must be 0 or more seconds");
    auto clip = std::make_unique<AnimationClip>(name, length, Flag(o, "loop", false, here));
    clip->SetPath(folderPath.empty() ? name : folderPath + "/" + name);
    const Json& events = Array(o, "events", here);
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const std::string at = here + ", event " + std::to_string(i);
        RequireObject(events[i], at);
        AnimationEvent e;
        e.time = RequiredNumber(events[i], "time", at);
        e.functionName = Text(events[i], "function", at);
        if (e.functionName.empty())
            Fail(at, "\"function\" must not be empty");
        if (const Json* arg = Member(events[i], "argument"))
        {
            // Integers are tested first because is_number accepts them as well: 3 becomes an int
            // argument, 3.0 a float. A missing or null argument leaves the event's own default,
            // while true or a list fails.
            if (arg->is_number_integer())
                e.argument = arg->get<int>();
            else if (arg->is_number())
                e.argument = arg->get<float>();
            else if (arg->is_string())
                e.argument = arg->get<std::string>();
            else
                Fail(at, "\"argument\" must be a number or a text");
        }
        clip->AddEvent(std::move(e));
    }
    return clip;
}

// Cuts at the last slash: "hero/fast/run" gives folder "hero/fast" and name "run". Without a slash
// the folder is empty and the whole path is the name.
void SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    auto slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Checks just what a search by name needs: an array of objects whose text names differ. LoadListed
// and ListFolder rely on this when they read entry["name"] unchecked. Length and events are
// checked by ReadClip, once a clip is really loaded.
Json ReadClipList(const std::string& folder, bool& found)
{
    const std::string file = AnimationClip::ListFile(folder);
    auto text = Assets::ReadText(file);
    found = text.has_value();
    // A missing file is no error here: the empty array makes LoadListed return null and ListFolder
    // return no paths.
    if (!found)
        return Json::array();
    Json list = Parse(*text, file);
    if (!list.is_array())
        Fail(file, "a clip list must be a list of clips");
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const std::string place = file + ", entry " + std::to_string(i);
        RequireObject(list[i], place);
        if (!names.insert(Text(list[i], "name", place)).second)
            Fail(place, "a second clip named " + Quoted(Text(list[i], "name", place)));
    }
    return list;
}
} // namespace

// Only the folder part of `path` is used. The clip's name comes from the JSON, so `path`
// "hero/run" with "name": "walk" yields a clip at "hero/walk".
std::unique_ptr<AnimationClip> AnimationClip::FromJsonText(const std::string& objectText, const std::string& path,
                                                           const std::string& place)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    return ReadClip(Parse(objectText, place), folder, place);
}

// Builds only the entry whose name matches, so a bad event in another clip does not stop this one.
// Null means that the clip or the list file does not exist; malformed text throws.
std::unique_ptr<Asset> AnimationClip::LoadListed(const std::string& path)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    bool found = false;
    const Json list = ReadClipList(folder, found);
    for (const Json& entry : list)
        if (entry["name"].get<std::string>() == name)
            return ReadClip(entry, folder, ListFile(folder));
    return nullptr;
}

std::vector<std::string> AnimationClip::ListFolder(const std::string& folder)
{
    bool found = false;
    const Json list = ReadClipList(folder, found);
    std::vector<std::string> paths;
    for (const Json& entry : list)
    {
        const std::string name = entry["name"].get<std::string>();
        paths.push_back(folder.empty() ? name : folder + "/" + name);
    }
    return paths;
}

// Controllers ----------------------------------------------------------------------------------------------------

namespace
{
// Fills one AnimatorGraph from a parsed controller file. Names become indices or pointers while
// reading, so their targets must be read first. A failure throws midway and leaves the graph
// partly filled; FromJsonText and Get hold it in a unique_ptr, so it is destroyed and never
// returned.
class ControllerReader
{
public:
    ControllerReader(AnimatorGraph& controller, const std::string& path)
        : m_controller(controller), m_path(path), m_file(path + ".json")
    {
    }

    // The order matters: states look up parameters and clips, and conditions look up parameters.
    // The closing Finish rebuilds the name indices once the layers are in the graph.
    void Read(const Json& root)
    {
        RequireObject(root, m_file);
        ReadParameters(Array(root, "parameters", m_file));
        ReadClips(Array(root, "clips", m_file));
        const Json& layers = Array(root, "layers", m_file);
        for (std::size_t i = 0; i < layers.size(); ++i)
            ReadLayer(layers[i], i);
        m_controller.Finish();
    }

private:
    void ReadParameters(const Json& list)
    {
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            std::string place = m_file + ", parameter " + std::to_string(i);
            RequireObject(list[i], place);
            AnimatorParameter p;
            p.name = Text(list[i], "name", place);
            place = m_file + ", parameter " + Quoted(p.name);
            if (!names.insert(p.name).second)
                Fail(place, "a second parameter of that name");
            long long kind = 0;
            const std::string type = Text(list[i], "type", place);
            // The dummy AnimatorParameterKind{} only selects the DescribeEnum overload. FindValue
            // turns the text into the table's number, "bool" into 2, which is then cast to the
            // enum, so table and enum must keep the same numbers.
            if (!DescribeEnum(AnimatorParameterKind{}).FindValue(type, kind))
                Fail(place, "unknown type " + Quoted(type) + " (float, int, bool or trigger)");
            p.kind = static_cast<AnimatorParameterKind>(kind);
            if (const Json* d = Member(list[i], "default"))
            {
                // Defaults are held as float whatever the kind: true becomes 1, false 0, and an
                // int default of 7 becomes 7.0f.
                if (d->is_boolean())
                    p.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
                else if (d->is_number())
                    p.defaultValue = d->get<float>();
                else
                    Fail(place, "\"default\" must be a number or true or false");
            }
            m_controller.AddParameter(std::move(p));
        }
        // AddParameter does not touch the name index that FindParameter searches. Without this
        // call the states and conditions read next would find no parameter.
        m_controller.Finish();
    }

    // Clips written inside the controller file use the controller's path as their folder: "run" in
    // "hero" gets the path "hero/run". The graph takes ownership; m_clips keeps plain pointers for
    // ResolveClip.
    void ReadClips(const Json& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            auto clip = ReadClip(list[i], m_path, m_file);
            const std::string name = clip->Name();
            if (m_clips.count(name))
                Fail(m_file, "a second clip named " + Quoted(name));
            m_clips[name] = m_controller.AdoptClip(std::move(clip));
        }
    }

    // The file's own clips are searched first by plain name, so an inline "run" hides a clip asset
    // whose path is "run". Other names are taken as asset paths.
    AnimationClip* ResolveClip(const std::string& name, const std::string& place)
    {
        auto it = m_clips.find(name);
        if (it != m_clips.end())
            return it->second;
        if (AnimationClip* clip = Assets::Load<AnimationClip>(name))
            return clip;
        Fail(place, "unknown clip " + Quoted(name) + " (neither in the file's \"clips\" nor a clip asset)");
    }

    int Parameter(const std::string& name, const std::string& place) const
    {
        int p = m_controller.FindParameter(name);
        if (p < 0)
            Fail(place, "unknown parameter " + Quoted(name));
        return p;
    }

    int FloatParameter(const std::string& name, const std::string& place) const
    {
        int p = Parameter(name, place);
        if (m_controller.Parameters()[p].kind != AnimatorParameterKind::Float)
            Fail(place, "parameter " + Quoted(name) + " must be a float");
        return p;
    }

    // Works in passes, because transitions name their targets: first the states without
    // transitions, then the name index, then the default state and the transitions. A state can
    // thus lead to one listed after it.
    void ReadLayer(const Json& o, std::size_t index)
    {
        std::string place = m_file + ", layer " + std::to_string(index);
        RequireObject(o, place);
        AnimatorLayerDefinition layer;
        layer.name = Text(o, "name", place, false);
        if (layer.name.empty())
            layer.name = "Layer " + std::to_string(index);
        place = m_file + ", layer " + Quoted(layer.name);
        layer.weight = Number(o, "weight", 1, place);
        if (!(layer.weight >= 0 && layer.weight <= 1))
            Fail(place, "\"weight\" must lie in [0, 1]");
        const Json& states = Array(o, "states", place);
        for (std::size_t i = 0; i < states.size(); ++i)
            layer.states.push_back(ReadState(states[i], place, i));
        // FindState, used for the default state and by ReadTransition, needs this index now,
        // before Finish runs. emplace refuses a repeated name, which reveals the duplicate.
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (!layer.stateIndex.emplace(layer.states[i].name, static_cast<int>(i)).second)
                Fail(place, "a second state named " + Quoted(layer.states[i].name));
        const std::string defaultState = Text(o, "default", place, false);
        if (!defaultState.empty())
        {
            layer.defaultState = layer.FindState(defaultState);
            if (layer.defaultState < 0)
                Fail(place, "unknown default state " + Quoted(defaultState));
        }
        // states[i] and layer.states[i] are the same state, since the first loop pushed one entry
        // per JSON state, in order.
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            const std::string at = place + ", state " + Quoted(layer.states[i].name);
            const Json& list = Array(states[i], "transitions", at);
            for (std::size_t t = 0; t < list.size(); ++t)
                layer.states[i].transitions.push_back(
                    ReadTransition(list[t], layer, at + ", transition " + std::to_string(t)));
        }
        const Json& any = Array(o, "anyState", place);
        for (std::size_t t = 0; t < any.size(); ++t)
            layer.anyStateTransitions.push_back(
                ReadTransition(any[t], layer, place + ", any-state transition " + std::to_string(t)));
        m_controller.AddLayer(std::move(layer));
    }

    // Reads everything of a state but its transitions, which ReadLayer adds once the state names
    // are known. A state with neither "clip" nor "blend" is accepted and has no clips.
    AnimatorStateDefinition ReadState(const Json& o, const std::string& layerPlace, std::size_t index)
    {
        std::string place = layerPlace + ", state " + std::to_string(index);
        RequireObject(o, place);
        AnimatorStateDefinition state;
        state.name = Text(o, "name", place);
        place = layerPlace + ", state " + Quoted(state.name);
        state.speed = Number(o, "speed", 1, place);
        const std::string speedParameter = Text(o, "speedParameter", place, false);
        if (!speedParameter.empty())
            state.speedParameter = FloatParameter(speedParameter, place);
        // Tested for presence first: a missing or null "loop" leaves loopMode at its initial value
        // instead of writing 0.
        if (Member(o, "loop"))
            state.loopMode = Flag(o, "loop", false, place) ? 1 : 0;
        const std::string clip = Text(o, "clip", place, false);
        const std::string blend = Text(o, "blend", place, false);
        if (!clip.empty() && !blend.empty())
            Fail(place, "a state has either a \"clip\" or a \"blend\" with \"clips\"");
        if (!clip.empty())
            state.clips.push_back({m_controller.AddClipUse(ResolveClip(clip, place)), 0});
        if (!blend.empty())
        {
            state.blendParameter = FloatParameter(blend, place);
            const Json& clips = Array(o, "clips", place);
            if (clips.empty())
                Fail(place, "a blend needs at least one entry in \"clips\"");
            for (std::size_t i = 0; i < clips.size(); ++i)
            {
                const std::string at = place + ", blend entry " + std::to_string(i);
                RequireObject(clips[i], at);
                StateClip entry;
                entry.threshold = RequiredNumber(clips[i], "threshold", at);
                // Keeps the thresholds in ascending order. Equal neighbours pass: 0, 0.5, 0.5 is
                // accepted, while 0, 0.5, 0.4 fails at entry 2. The first entry has nothing to
                // compare with.
                if (!state.clips.empty() && entry.threshold < state.clips.back().threshold)
                    Fail(at, "blend thresholds must not decrease");
                // Each entry takes a use index of its own, even when a clip repeats. The state
                // holds this index, not the clip, so an override controller can swap the clip
                // behind it.
                entry.use = m_controller.AddClipUse(ResolveClip(Text(clips[i], "clip", at), at));
                state.clips.push_back(entry);
            }
        }
        return state;
    }

    // Needs the layer's stateIndex to be complete, as FindState looks only there. Targets are thus
    // states of the same layer.
    StateTransition ReadTransition(const Json& o, const AnimatorLayerDefinition& layer, const std::string& place)
    {
        RequireObject(o, place);
        StateTransition t;
        const std::string to = Text(o, "to", place);
        t.target = layer.FindState(to);
        if (t.target < 0)
            Fail(place, "unknown target state " + Quoted(to));
        // Presence is recorded apart from the value, because 0 is a valid exit time. Without the
        // key, exitTime holds 1 but hasExitTime is false. Values above 1, such as 2.5, are
        // accepted.
        t.hasExitTime = Member(o, "exitTime") != nullptr;
        t.exitTime = Number(o, "exitTime", 1, place);
        if (!(t.exitTime >= 0))
            Fail(place, "\"exitTime\" must be 0 or more");
        t.duration = Number(o, "duration", t.duration, place);
        if (!(t.duration >= 0))
            Fail(place, "\"duration\" must be 0 or more");
        t.fixedDuration = Flag(o, "fixedDuration", false, place);
        t.offset = Number(o, "offset", 0, place);
        if (!(t.offset >= 0))
            Fail(place, "\"offset\" must be 0 or more");
        t.consumeTriggers = Flag(o, "consumeTriggers", true, place);
        t.canTransitionToSelf = Flag(o, "canTransitionToSelf", false, place);
        const Json& conditions = Array(o, "conditions", place);
        for (std::size_t i = 0; i < conditions.size(); ++i)
            t.conditions.push_back(ReadCondition(conditions[i], place + ", condition " + std::to_string(i)));
        // A transition with only "to" fails here; adding "exitTime": 0 or one condition is enough.
        if (!t.hasExitTime && t.conditions.empty())
            Fail(place, "a transition needs an \"exitTime\" or at least one condition");
        return t;
    }

    // The parameter is resolved first, because its kind decides which modes are allowed and
    // whether "mode" may be left out.
    TransitionCondition ReadCondition(const Json& o, const std::string& place) const
    {
        RequireObject(o, place);
        TransitionCondition c;
        c.parameter = Parameter(Text(o, "parameter", place), place);
        const AnimatorParameterKind kind = m_controller.Parameters()[c.parameter].kind;
        const bool flag = kind == AnimatorParameterKind::Bool || kind == AnimatorParameterKind::Trigger;
        // For a bool or trigger a missing mode means isSet; for a float or int it is an error. A
        // written "" also turns into isSet, which the check of mode against kind then refuses for
        // float and int.
        std::string mode = Text(o, "mode", place, !flag);
        if (mode.empty())
            mode = "isSet";
        long long value = 0;
        if (!DescribeEnum(ConditionMode{}).FindValue(mode, value))
            Fail(place, "unknown mode " + Quoted(mode) + " (isSet, isClear, greater, less, equals, notEqual)");
        c.mode = static_cast<ConditionMode>(value);
        const bool flagMode = c.mode == ConditionMode::IsSet || c.mode == ConditionMode::IsClear;
        // Both must be flags or both not: isSet on a float fails, and so does greater on a
        // trigger.
        if (flag != flagMode)
            Fail(place, "mode " + Quoted(mode) + " does not apply to a " +
                            DescribeEnum(AnimatorParameterKind{}).FindName(static_cast<long long>(kind)) +
                            " parameter");
        if ((c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual) &&
            kind != AnimatorParameterKind::Int)
            Fail(place, "modes equals and notEqual apply to int parameters only");
        c.threshold = Number(o, "threshold", 0, place);
        return c;
    }

    AnimatorGraph& m_controller;
    std::string m_path;
    std::string m_file;
    std::unordered_map<std::string, AnimationClip*> m_clips;
};

// Override files name their base; a chain that comes back to a file being read would never end.
std::set<std::string>& OverridesBeingRead()
{
    static std::set<std::string> paths;
    return paths;
}

std::unique_ptr<Asset> ReadOverride(const Json& root, const std::string& path)
{
    const std::string file = path + ".json";
    const std::string basePath = Text(root, "base", file);
    // Entered before the base is loaded: if "a" has base "b" and "b" has base "a", the nested read
    // of "a" finds its path here and throws instead of recursing on.
    if (!OverridesBeingRead().insert(path).second)
        Fail(file, "its \"base\" chain comes back to itself");
    // Removes the path on return and on a throw, so a file that failed can be read again. It is
    // made only after the insert succeeded; otherwise the failing nested call would erase the
    // outer read's entry.
    struct Leave
    {
        std::string path;
        ~Leave() { OverridesBeingRead().erase(path); }
    } leave{path};
    const AnimatorGraph* base = Assets::Load<AnimatorGraph>(basePath);
    if (!base)
        Fail(file, "unknown base controller " + Quoted(basePath));
    auto controller = std::make_unique<ClipOverrideController>(base);
    controller->SetPath(path);
    if (const Json* overrides = Member(root, "overrides"))
    {
        if (!overrides->is_object())
            Fail(file, "\"overrides\" must map clip names to clip paths");
        // Keys are names of the clips the graph was authored with, values are asset paths. A key
        // that matches no clip is an error, so a misspelt name does not go unnoticed.
        for (auto it = overrides->begin(); it != overrides->end(); ++it)
        {
            const std::string place = file + ", override " + Quoted(it.key());
            if (!it->is_string())
                Fail(place, "the replacement must be a clip path");
            AnimationClip* clip = Assets::Load<AnimationClip>(it->get<std::string>());
            if (!clip)
                Fail(place, "unknown clip " + Quoted(it->get<std::string>()));
            if (!controller->SetReplacement(it.key(), clip))
                Fail(place, "the base plays no clip of that name");
        }
    }
    return controller;
}
} // namespace

// Reads `text` as a full controller; a "base" key gets no special treatment here, unlike in Get.
std::unique_ptr<AnimatorGraph> AnimatorGraph::FromJsonText(const std::string& text, const std::string& path)
{
    auto controller = std::make_unique<AnimatorGraph>();
    controller->SetPath(path);
    ControllerReader(*controller, path).Read(Parse(text, path + ".json"));
    return controller;
}

// Null means there is no such file; a file that exists but cannot be read as a controller throws.
std::unique_ptr<Asset> AnimatorGraph::Get(const std::string& path)
{
    auto text = Assets::ReadText(path + ".json");
    if (!text)
        return nullptr;
    Json root = Parse(*text, path + ".json");
    // The mere presence of "base" selects an override file, so "base": null goes to ReadOverride
    // and fails there as missing. A root that is no object goes on to ControllerReader, whose Read
    // rejects it.
    if (root.is_object() && root.contains("base"))
        return ReadOverride(root, path);
    auto controller = std::make_unique<AnimatorGraph>();
    controller->SetPath(path);
    ControllerReader(*controller, path).Read(root);
    return controller;
}
} // namespace engine
