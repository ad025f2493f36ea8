/*
 * Hooks the render types into the engine. RegisterRenderTypes registers the component and asset
 * types, the material loader, the per-frame systems and a reset handler, its body wrapped in
 * RunOnce. The functions above it serve as callbacks: LoadMaterial and ListMaterials provide
 * material assets, and ResetRenderState clears shared render state and hooks ApplyEnvironmentOf to
 * scene loading, which gives a loaded scene its environment.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunOnce.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Trail.h"
#include "engine/render/Vignette.h"

namespace engine
{
namespace
{
std::unique_ptr<Asset> LoadMaterial(const std::string& path)
{
    const std::string file = path + Material::Extension;
    std::optional<std::string> text = Assets::ReadText(file);
    // Null reports that no text could be had for the path; malformed text throws FormatError from
    // FromJson instead.
    if (!text)
        return nullptr;
    std::unique_ptr<Material> material = Material::FromJson(*text, "resources/" + file);
    // The path is stored without the extension, the form ListMaterials returns.
    material->SetPath(path);
    return material;
}

std::vector<std::string> ListMaterials(const std::string& folder)
{
    const std::string extension = Material::Extension;
    std::vector<std::string> out;
    for (std::string file : Assets::ListFiles(folder, extension))
    {
        if (file.size() >= extension.size() &&
            file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
            file.resize(file.size() - extension.size());
        // Accepts file names with or without the folder in front: for folder "fx", both "noise"
        // and "fx/noise" end up as "fx/noise".
        bool hasFolder = !folder.empty() && file.rfind(folder + "/", 0) == 0;
        out.push_back(hasFolder || folder.empty() ? file : folder + "/" + file);
    }
    return out;
}

void ApplyEnvironmentOf(Scene& scene)
{
    if (scene.IsKeptSet())
        return;
    try
    {
        RenderEnvironment::ApplySceneSettings(scene.SettingsJson(), scene.Name());
    }
    catch (const FormatError& e)
    {
        // A failed ApplySceneSettings changes nothing, so without this the values of the previous
        // scene would stay in force.
        RenderEnvironment::Reset();
        Log::Error(e.what());
    }
}

void ResetRenderState()
{
    // The token outlives the call so that the next reset can remove this hook before adding it
    // again; otherwise the settings could be applied twice for one load.
    static Event<Scene&>::Token sceneHook = 0;
    SceneManager::SceneLoaded().Remove(sceneHook);
    sceneHook = SceneManager::SceneLoaded().Add(&ApplyEnvironmentOf);
    Screen::Reset();
    Quality::Reset();
    RenderEnvironment::Reset();
    Camera::ResetRegistry();
    ParticleSystem::ResetRegistry();
    Trail::ResetRegistry();
}
} // namespace

void RegisterRenderTypes()
{
    RunOnce(
        []
        {
            RegisterMathTypes();
            RegisterCoreTypes();

            TypeRegistry::Register<Camera>();
            TypeRegistry::Register<Light>();
            TypeRegistry::Register<Material>();
            TypeRegistry::Register<Renderer>();
            TypeRegistry::Register<Trail>();
            TypeRegistry::Register<ParticleSystem>();
            TypeRegistry::Register<FullScreenPass>();
            TypeRegistry::Register<Vignette>();
            Assets::RegisterLoader<Material>(&LoadMaterial, &ListMaterials);

            Engine::AddSystem(FrameSystem::Particles, "particles", &ParticleSystem::AdvanceAll);
            Engine::AddSystem(FrameSystem::Trails, "trails", &Trail::SampleAll);
            Engine::AddSystem(FrameSystem::Render, "render", &Camera::RenderAll);
            Engine::AddResetHandler(&ResetRenderState);
        });
}
} // namespace engine
