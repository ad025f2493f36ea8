/*
 * Holds a triangle mesh, checks a new one before it replaces the old, and lends it to the physics
 * shape by pointer.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Exception.h"

namespace engine
{
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
{
    // Both checks run before any member changes, so a throw leaves the collider as it was.
    if (triangles.size() % 3 != 0)
        throw FormatError("MeshCollider: " + std::to_string(triangles.size()) +
                          " triangle indices is not a multiple of 3");
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            throw FormatError("MeshCollider: triangle index " + std::to_string(index) + " is outside its " +
                              std::to_string(vertices.size()) + " vertices");
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShapeKind::Mesh;
    s.center = Center();
    // Borrowed, not copied: valid only while this collider lives, and SetMesh changes what they
    // show.
    s.vertices = &m_vertices;
    s.triangles = &m_triangles;
    return s;
}

void MeshCollider::DeclareFields(FieldList<MeshCollider>& f)
{
    f.Add<&MeshCollider::m_vertices>("vertices");
    f.Add<&MeshCollider::m_triangles>("triangles");
}
} // namespace engine
