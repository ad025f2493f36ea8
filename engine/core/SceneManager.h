#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace engine
{
/// A background scene load or unload, advanced each time it is polled.
class SceneOperation
{
public:
    virtual ~SceneOperation() = default;
    /// Progress in [0, 1]; a held load stops at 0.9. Polling advances the work.
    virtual float Progress() = 0;
    /// True once the change has taken effect.
    virtual bool IsDone() = 0;
    /// While false a finished load waits at 0.9; set it to let the scene activate at the end of a frame.
    bool allowActivation = true;
    /// Non-empty when the operation failed (unknown scene, malformed file); it is then done.
    std::string error;
};

/// Loads scenes by name (files under assets/scenes/, or texts registered in memory). A direct load and the
/// activation of a background load take effect at the end of the frame. A change raises the unloaded event of the
/// old scene, then the loaded event of the new one.
class SceneManager
{
public:
    static Scene* ActiveScene();
    /// The set of objects kept across scene changes.
    static Scene* KeptScene();

    /// Replaces the active scene at the end of this frame.
    static void Load(const std::string& name);
    /// Replaces the active scene now (for the host's first scene and for tests; never during a walk).
    static void LoadNow(const std::string& name);
    /// Makes an empty scene the active one now (tests, the host's fallback).
    static Scene* CreateEmpty(const std::string& name);
    static std::shared_ptr<SceneOperation> LoadInBackground(const std::string& name);
    static std::shared_ptr<SceneOperation> UnloadInBackground(const std::string& name);
    static bool Exists(const std::string& name);

    /// A scene text in memory, found before the files (tests).
    static void RegisterSceneText(const std::string& name, const std::string& json);

    static Event<Scene&>& SceneLoaded();
    static Event<Scene&>& SceneUnloaded();

    /// Applies the requested scene changes (frame step 12, engine internal).
    static void ApplyPendingChanges();
    static void Clear();
};
} // namespace engine
