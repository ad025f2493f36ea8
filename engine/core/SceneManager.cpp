#include "engine/core/SceneManager.h"

#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace engine
{
namespace
{
/// Root entries built per poll of a background load.
constexpr std::size_t RootsPerStep = 4;
/// Progress once the file is parsed, and while a finished load waits for activation.
constexpr float ParsedProgress = 0.1f;
constexpr float HeldProgress = 0.9f;

std::string SceneFileName(const std::string& name)
{
    return "assets/scenes/" + name + ".json";
}

std::filesystem::path ScenePath(const std::string& name)
{
    return std::filesystem::path(App::AssetsPath()) / "scenes" / (name + ".json");
}

class LoadOperation;
class UnloadOperation;

// One queued request, with one of the three members in use. Apply tests `load`, then `unload`, and
// treats an entry with neither as a direct load of `name`. The shared pointers keep an operation
// alive when the caller drops its handle.
struct PendingChange
{
    std::string name;                    // a direct load by name
    std::shared_ptr<LoadOperation> load; // a background load
    std::shared_ptr<UnloadOperation> unload;
};

struct ManagerState
{
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    // Scenes changed away from: their objects are marked destroyed and freed with them at the end of the frame.
    std::vector<std::unique_ptr<Scene>> retired;
    std::map<std::string, std::string> texts;
    std::vector<PendingChange> pending; // in request order
};

ManagerState& State()
{
    static ManagerState& state = *new ManagerState; // objects must not outlive the handle table at exit
    return state;
}

// Registered text wins over a file of the same name. The result is a copy, so registering new text
// later does not disturb a load that has already read its own. An empty name is not looked up on
// disk.
std::optional<std::string> ReadSceneText(const std::string& name)
{
    auto& texts = State().texts;
    if (auto it = texts.find(name); it != texts.end())
        return it->second;
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(ScenePath(name), ec))
        return std::nullopt;
    std::ifstream in(ScenePath(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string UnknownScene(const std::string& name)
{
    return "no scene \"" + name + "\" (" + SceneFileName(name) + ")";
}

/// Ends the active scene: its objects get OnDisable and OnDestroy, then the unloaded event fires.
void EndActiveScene()
{
    auto& s = State();
    if (!s.active)
        return;
    Scene& old = *s.active;
    old.MarkEnding();
    // A callback may move a later root away (kept across scenes, re-parented): it is no longer this scene's.
    for (SceneObject* root : old.Roots())
        if (root->GetScene() == &old)
            ObjectLifecycle::DestroyTree(*root);
    old.NotifyObjectsDestroyed();
    old.SetLoaded(false);
    Engine::Guard([&] { SceneManager::SceneUnloaded().Invoke(old); });
    s.retired.push_back(std::move(s.active));
}

/// Makes `scene` the active one with `roots`: every root is in the scene before any OnAwake runs, so that a
/// script waking in the first root finds the objects of the last.
Scene* StartScene(std::unique_ptr<Scene> scene, SceneFileContent content)
{
    auto& s = State();
    EndActiveScene();
    scene->SetSettingsJson(std::move(content.settingsJson));
    scene->SetLoaded(false);
    Scene* raw = scene.get();
    s.active = std::move(scene);
    for (auto& root : content.roots)
        ObjectLifecycle::Place(std::move(root), raw, nullptr);
    raw->SetLoaded(true);
    ObjectLifecycle::ActivateRoots(*raw);
    Engine::Guard([&] { SceneManager::SceneLoaded().Invoke(*raw); });
    return raw;
}

/// Reads and builds a whole scene file; throws FileNotFoundError or FormatError.
SceneFileContent BuildScene(const std::string& name)
{
    std::optional<std::string> text = ReadSceneText(name);
    if (!text)
        throw FileNotFoundError(UnknownScene(name));
    return SceneFile::Read(SceneFileName(name), *text);
}

// The fields encode the stage: no reader means nothing is read yet, a reader means roots are being
// built, m_built means waiting for activation, and m_done means activated, failed or cancelled.
// Polling and the end-of-frame Apply both call Advance, so a polled load moves faster than one
// left alone. Polling never activates the scene; only Apply does.
class LoadOperation final : public SceneOperation
{
public:
    explicit LoadOperation(std::string name) : m_name(std::move(name)) {}

    float Progress() override
    {
        Advance();
        return m_progress;
    }
    bool IsDone() override
    {
        Advance();
        return m_done;
    }

    const std::string& Name() const { return m_name; }
    bool Finished() const { return m_done; }
    bool ReadyToActivate() const { return m_built && !m_done && allowActivation; }

    /// One step of work: read and parse, then a few root objects per step, then fields and references.
    void Advance()
    {
        if (m_done || m_built)
            return;
        try
        {
            if (!m_reader)
                StartReading();
            else
                BuildSome();
        }
        catch (const std::exception& e)
        {
            // The error ends the operation instead of reaching whoever polled, so callers must
            // look at `error` once IsDone() is true.
            Fail(e.what());
        }
    }

    void Fail(const std::string& message)
    {
        error = message;
        Log::Error("background load of scene \"" + m_name + "\": " + message);
        Finish();
    }

    /// Activates the built scene (frame step 12).
    void Activate()
    {
        StartScene(std::make_unique<Scene>(m_name), std::move(m_content));
        // Marked done only after StartScene returns, so wake callbacks and loaded handlers that
        // poll this load still see 0.9 and not done.
        Finish();
    }

    void Finish()
    {
        m_reader.reset();
        // Frees trees that were built but never activated, as when Clear cancels a held load.
        m_content = {};
        m_done = true;
        m_progress = 1;
    }

private:
    void StartReading()
    {
        std::optional<std::string> text = ReadSceneText(m_name);
        if (!text)
            throw FileNotFoundError(UnknownScene(m_name));
        m_reader = std::make_unique<SceneFileReader>(SceneFileName(m_name), std::move(*text));
        m_reader->Parse();
        m_progress = ParsedProgress;
    }

    void BuildSome()
    {
        std::size_t total = m_reader->RootCount();
        bool all = m_reader->CreateRoots(RootsPerStep);
        m_created = std::min(total, m_created + RootsPerStep);
        if (!all)
        {
            // With 10 roots the first two steps bring the count to 4 and 8, giving 0.42 and 0.74;
            // the third creates the rest and jumps to 0.9. The total cannot be zero here, because
            // CreateRoots has just reported that roots are still to come.
            m_progress = ParsedProgress +
                         (HeldProgress - ParsedProgress) * static_cast<float>(m_created) / static_cast<float>(total);
            // Reserves 0.9 for a finished build: 996 of 1000 roots would give 0.8968, which is cut
            // to 0.89.
            m_progress = std::min(m_progress, HeldProgress - 0.01f);
            return;
        }
        m_content = m_reader->Finish();
        m_reader.reset();
        m_built = true;
        m_progress = HeldProgress;
    }

    std::string m_name;
    std::unique_ptr<SceneFileReader> m_reader;
    SceneFileContent m_content;
    std::size_t m_created = 0;
    float m_progress = 0;
    bool m_built = false;
    bool m_done = false;
};

// Polling does no work here, unlike a load: progress stays 0 until Finish or Fail turns it to 1.
class UnloadOperation final : public SceneOperation
{
public:
    explicit UnloadOperation(std::string name) : m_name(std::move(name)) {}
    float Progress() override { return m_done ? 1.0f : 0.0f; }
    bool IsDone() override { return m_done; }

    const std::string& Name() const { return m_name; }
    void Fail(const std::string& message)
    {
        error = message;
        Log::Error("unload of scene \"" + m_name + "\": " + message);
        m_done = true;
    }
    void Finish() { m_done = true; }

private:
    std::string m_name;
    bool m_done = false;
};

void ApplyDirectLoad(const std::string& name)
{
    try
    {
        // BuildScene runs before StartScene is entered, so a missing or malformed file throws
        // while the old scene is still active and untouched.
        StartScene(std::make_unique<Scene>(name), BuildScene(name));
    }
    catch (const std::exception& e)
    {
        Log::Error("load of scene \"" + name + "\": " + e.what());
    }
}

void ApplyUnload(UnloadOperation& op)
{
    auto& s = State();
    // Checked again because an earlier change in the queue may have replaced the scene: with A
    // active, Load("B") followed by UnloadInBackground("A") has already ended A when this runs, so
    // the unload fails.
    if (!s.active || s.active->Name() != op.Name())
    {
        op.Fail("it is not loaded");
        return;
    }
    EndActiveScene();
    // The active scene is never missing: copies made without a parent need a home.
    s.active = std::make_unique<Scene>("");
    s.active->SetLoaded(true);
    op.Finish();
}

/// Applies one change; false when it must wait for a later frame.
bool Apply(PendingChange& change)
{
    if (change.load)
    {
        LoadOperation& op = *change.load;
        op.Advance(); // a load advances each frame even when nobody polls it
        // Advance may complete the build in this same call, so an allowed load can activate in the
        // frame of its last step. A failed load counts as finished too and leaves the queue.
        if (op.ReadyToActivate())
            op.Activate();
        return op.Finished();
    }
    if (change.unload)
        ApplyUnload(*change.unload);
    else
        ApplyDirectLoad(change.name);
    return true;
}
} // namespace

Scene* SceneManager::ActiveScene()
{
    return State().active.get();
}

// Created on first use, and again if asked for after Clear. EndActiveScene never walks it, which
// is what lets its objects survive a change.
Scene* SceneManager::KeptScene()
{
    auto& kept = State().kept;
    if (!kept)
    {
        kept = std::make_unique<Scene>("KeptAcrossScenes");
        kept->MarkKeptSet();
        kept->SetLoaded(true);
    }
    return kept.get();
}

void SceneManager::Load(const std::string& name)
{
    if (!Exists(name))
    {
        Log::Error("load of scene \"" + name + "\": " + UnknownScene(name));
        return;
    }
    State().pending.push_back(PendingChange{name, nullptr, nullptr});
}

void SceneManager::LoadNow(const std::string& name)
{
    StartScene(std::make_unique<Scene>(name), BuildScene(name));
}

Scene* SceneManager::CreateEmpty(const std::string& name)
{
    return StartScene(std::make_unique<Scene>(name), SceneFileContent{});
}

// An unknown name gives back an operation that is already done with its `error` set, never a null
// pointer, and nothing is queued.
std::shared_ptr<SceneOperation> SceneManager::LoadInBackground(const std::string& name)
{
    auto op = std::make_shared<LoadOperation>(name);
    if (!Exists(name))
        op->Fail(UnknownScene(name));
    else
        State().pending.push_back(PendingChange{{}, op, nullptr});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadInBackground(const std::string& name)
{
    auto op = std::make_shared<UnloadOperation>(name);
    const Scene* active = ActiveScene();
    if (!active || active->Name() != name)
        op->Fail("it is not loaded");
    else
        State().pending.push_back(PendingChange{{}, nullptr, op});
    return op;
}

bool SceneManager::Exists(const std::string& name)
{
    std::error_code ec;
    return State().texts.count(name) || (!name.empty() && std::filesystem::is_regular_file(ScenePath(name), ec));
}

void SceneManager::RegisterSceneText(const std::string& name, const std::string& json)
{
    State().texts[name] = json;
}

Event<Scene&>& SceneManager::SceneLoaded()
{
    static Event<Scene&> event;
    return event;
}

Event<Scene&>& SceneManager::SceneUnloaded()
{
    static Event<Scene&> event;
    return event;
}

void SceneManager::ApplyPendingChanges()
{
    auto& s = State();
    // The queue is taken out first because callbacks run by Apply may request changes and push
    // into s.pending, which would invalidate a loop over it. A change that must wait does not hold
    // up those behind it.
    std::vector<PendingChange> changes = std::move(s.pending);
    s.pending.clear();
    std::vector<PendingChange> waiting;
    for (PendingChange& change : changes)
        if (!Apply(change))
            waiting.push_back(std::move(change));
    // Changes requested by the callbacks of this step come after those still waiting, in the next frame.
    for (PendingChange& change : s.pending)
        waiting.push_back(std::move(change));
    s.pending = std::move(waiting);
    s.retired.clear();
}

void SceneManager::Clear()
{
    auto& s = State();
    for (PendingChange& change : s.pending)
    {
        if (change.load && !change.load->Finished())
        {
            change.load->error = "cancelled: the engine shut down";
            change.load->Finish();
        }
        if (change.unload)
        {
            change.unload->error = "cancelled: the engine shut down";
            change.unload->Finish();
        }
    }
    s.pending.clear();
    for (Scene* scene : {s.active.get(), s.kept.get()})
        if (scene)
            scene->MarkEnding();
    for (Scene* scene : {s.active.get(), s.kept.get()})
        if (scene)
            for (SceneObject* root : scene->Roots())
                if (root->GetScene() == scene)
                    ObjectLifecycle::DestroyTree(*root);
    s.retired.clear();
    s.active.reset();
    s.kept.reset();
    s.texts.clear();
    s.pending.clear(); // anything the OnDestroy callbacks above asked for
}

void KeepAcrossScenes(SceneObject* object)
{
    if (IsAbsent(object))
        return;
    SceneObject* root = object;
    // Scenes own only root objects, so the whole tree that contains `object` moves, not just the
    // object itself.
    while (root->Parent())
        root = root->Parent();
    if (root->IsPrototype())
    {
        Log::Error("KeepAcrossScenes: \"" + root->Name() + "\" is a template, not a scene object");
        return;
    }
    Scene* from = root->GetScene();
    Scene* kept = SceneManager::KeptScene();
    if (!from || from == kept)
        return;
    std::unique_ptr<SceneObject> owned = from->ReleaseRoot(root);
    if (owned)
        ObjectLifecycle::Place(std::move(owned), kept, nullptr);
}
} // namespace engine
