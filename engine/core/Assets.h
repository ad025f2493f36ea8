#pragma once

#include "engine/core/TypeRegistry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;

/// Base of loadable assets (clips, sprites, controllers, materials). Loaded once, cached until shutdown.
class Asset
{
    ENGINE_ROOT_TYPE(Asset)
public:
    virtual ~Asset() = default;
    /// Path under assets/resources/ without extension ("Audio/shot").
    const std::string& Path() const { return m_path; }
    /// The last segment of the path.
    std::string Name() const;
    void SetPath(std::string path) { m_path = std::move(path); }

private:
    std::string m_path;
};

/// Resources by path under assets/resources/ (or texts registered in memory). Templates are JSON files there;
/// other asset types load through the loader their module registers.
class Assets
{
public:
    /// Makes an asset of type T from its path (the loader finds its own files); null when there is none.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& path)>;
    /// Lists the asset paths of a folder for LoadFolder.
    using Lister = std::function<std::vector<std::string>(const std::string& folder)>;

    template <class T>
    static void RegisterLoader(Loader loader, Lister lister = {})
    {
        RegisterLoader(TypeOf<T>(), std::move(loader), std::move(lister));
    }
    static void RegisterLoader(const TypeInfo& type, Loader loader, Lister lister);

    /// The asset of type T at `path`, loaded once; null when missing (T = SceneObject: a template's root).
    template <class T>
    static T* Load(const std::string& path);
    /// Every asset of type T in `folder` (not recursive), in name order.
    template <class T>
    static std::vector<T*> LoadFolder(const std::string& folder);

    static Asset* Load(const TypeInfo& type, const std::string& path, std::string* error = nullptr);
    static std::vector<Asset*> LoadFolder(const TypeInfo& type, const std::string& folder);
    /// Most templates being read at once, each placed inside the one before.
    static constexpr std::size_t MaxTemplateNesting = 16;
    /// A template's prototype root (outside every scene, never updated); null with `error` set when missing.
    static SceneObject* LoadTemplate(const std::string& path, std::string* error = nullptr);
    static std::vector<SceneObject*> LoadTemplateFolder(const std::string& folder);

    /// A resource file's text, by its path under resources/ with extension ("Gun/ump.json"); memory first.
    static std::optional<std::string> ReadText(const std::string& relativePath);
    /// The files (with extension) directly in a resources folder, memory and disk, in name order.
    static std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);
    /// A resource file held in memory, found before the files on disk (tests).
    static void RegisterText(const std::string& relativePath, const std::string& text);
    static void Clear();
};

template <class T>
T* Assets::Load(const std::string& path)
{
    if constexpr (std::is_same_v<T, SceneObject>)
        return LoadTemplate(path);
    else
        return dynamic_cast<T*>(Load(TypeOf<T>(), path));
}

template <class T>
std::vector<T*> Assets::LoadFolder(const std::string& folder)
{
    std::vector<T*> out;
    if constexpr (std::is_same_v<T, SceneObject>)
        out = LoadTemplateFolder(folder);
    else
        for (Asset* a : LoadFolder(TypeOf<T>(), folder))
            if (T* t = dynamic_cast<T*>(a))
                out.push_back(t);
    return out;
}
} // namespace engine
