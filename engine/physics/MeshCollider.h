#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine
{
/// A static triangle mesh (ground, walls, houses) in the object's space. It never joins a rigid body: it is
/// double-sided for queries and contacts, and follows its Transform like any static collider.
class MeshCollider final : public Collider
{
    ENGINE_COMPONENT(MeshCollider, Collider)
public:
    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    /// Three vertex indices per triangle, front faces clockwise seen from outside.
    const std::vector<int>& Triangles() const { return m_triangles; }
    /// Replaces the mesh. Indices outside the vertex list and a count not divisible by three are an error
    /// (FormatError); the old mesh then stays.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    ColliderShape Shape() const override;
    static void DeclareFields(FieldList<MeshCollider>& f);

private:
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
};
} // namespace engine
