#pragma once

#include "engine/math/Vector2.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;

/// The `rect` member of an object under a canvas, as written in the file. Members the file leaves out are empty,
/// so the UI module applies its own defaults. Anchors and pivot are fractions of the parent's rectangle (0..1),
/// positions and sizes are in reference pixels.
struct SceneFileRect
{
    std::optional<Vector2> anchorMin;
    std::optional<Vector2> anchorMax;
    std::optional<Vector2> pivot;
    std::optional<Vector2> anchorOffset;
    std::optional<Vector2> sizeOffset;
};

/// What a scene or template file holds once built: detached root trees in file order (no callbacks have run) and
/// the file's "settings" member as JSON text.
struct SceneFileContent
{
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::string settingsJson = "{}";
};

/// Builds a scene or template file into detached object trees in two passes: first every object and component,
/// parent first (template entries are copied then), then every field with its references, so a reference may point
/// forward. The steps are separate so that a background load can spread them over several polls.
/// Every error is a FormatError naming the file, the object path and, where it applies, the component and field.
class SceneFileReader
{
public:
    /// `fileName` names the file in error messages ("assets/scenes/Game.json").
    SceneFileReader(std::string fileName, std::string text);
    ~SceneFileReader();
    SceneFileReader(const SceneFileReader&) = delete;
    SceneFileReader& operator=(const SceneFileReader&) = delete;

    /// Parses the JSON text and checks the file's outer shape.
    void Parse();
    /// Number of root entries (after Parse).
    std::size_t RootCount() const;
    /// Creates the next `count` root entries with their children and components (first pass). Returns true once
    /// every root exists.
    bool CreateRoots(std::size_t count);
    /// Sets every field and resolves every reference (second pass), then hands the trees over.
    SceneFileContent Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// The scene and template file format.
class SceneFile
{
public:
    /// Most objects one file may create, template copies included: a few templates that each place ten copies of
    /// the next would otherwise grow without limit.
    static constexpr std::size_t MaxObjects = 100000;
    /// Deepest nesting of objects in a file's trees, template copies included.
    static constexpr std::size_t MaxDepth = 256;
    /// Most components one object may list. Components find their siblings by scanning the object's list when they
    /// wake and enable, so the work of starting an object grows with the square of its count; real objects hold
    /// about ten.
    static constexpr std::size_t MaxComponents = 256;

    /// Parses and builds a whole file at once. Throws FormatError.
    static SceneFileContent Read(const std::string& fileName, const std::string& text);

    /// Called for each object with a `rect` in the first pass, once the tree of its root exists and before any
    /// field is set, so that a component the handler adds can be the target of references. The tree is still
    /// detached: add components with ObjectLifecycle::AddComponentDetached. Also called on the root of a template
    /// copy whose entry has a `rect`. The UI module registers it; without a handler rects are ignored.
    static void SetRectHandler(std::function<void(SceneObject&, const SceneFileRect&)> handler);
};
} // namespace engine
