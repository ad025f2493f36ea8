#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "support/EngineHarness.h"

namespace navtest
{
using namespace engine;

/// Settings for small test maps: fine cells, small tiles, one thread.
inline NavBakeSettings SmallSettings()
{
    NavBakeSettings s;
    s.cellSize = 0.25f;
    s.cellHeight = 0.1f;
    s.tileSize = 32;
    s.threads = 2;
    return s;
}

inline void AddBox(NavBakeGeometry& g, Vector3 center, Vector3 size, bool obstacle = false)
{
    ColliderShape box;
    box.kind = ColliderShapeKind::Box;
    box.size = size;
    g.AddShape(box, Matrix4x4::Translate(center), obstacle);
}

/// A 40 x 40 floor with its top at y = 0 and, when asked, a 6 x 2 x 6 obstacle block (no walkable roof) in its
/// middle.
inline NavBakeGeometry FloorWithBlock(bool block = true)
{
    NavBakeGeometry g;
    AddBox(g, {0, -0.5f, 0}, {40, 1, 40});
    if (block)
        AddBox(g, {0, 1, 0}, {6, 2, 6}, true);
    return g;
}

/// Bakes `g` and loads it as the active scene's mesh.
inline NavMesh& LoadMesh(const NavBakeGeometry& g, const NavBakeSettings& s = SmallSettings())
{
    NavMesh& mesh = SceneManager::ActiveScene()->Extension<NavMesh>();
    mesh.Load(BakeNavMesh(g, s));
    return mesh;
}

inline NavAgent* MakeAgent(const std::string& name, Vector3 position)
{
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(position);
    return o->AddComponent<NavAgent>();
}

/// Whether a point lies inside the block of FloorWithBlock grown by `margin`.
inline bool InsideBlock(Vector3 p, float margin)
{
    return std::abs(p.x) < 3 + margin && std::abs(p.z) < 3 + margin;
}
} // namespace navtest
