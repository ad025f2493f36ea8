#pragma once

#include "engine/navigation/NavBake.h"

#include <string>

namespace engine
{
class Scene;

/// Reads a scene file for baking: its navigation settings and the static colliders (of the chosen layers, on
/// objects without a rigid body, not triggers) as triangles, templates expanded from `resourcesDir`. Returns false
/// when the scene does not ask for a mesh. Malformed files throw FormatError naming the file and object path;
/// a missing template throws FileNotFoundError.
bool ReadSceneForBaking(const std::string& scenePath, const std::string& resourcesDir, NavBakeSettings& settings,
                        NavBakeGeometry& geometry);

/// The same selection of colliders from a loaded scene (for meshes baked at run time).
NavBakeGeometry CollectSceneGeometry(const Scene& scene, const NavBakeSettings& settings);
} // namespace engine
