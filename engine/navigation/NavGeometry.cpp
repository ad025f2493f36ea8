/*
 * Turns collider shapes into one list of world-space triangles for baking, with vertices as flat
 * float triples and triangles as index triples. AddShape drives it: AddShapeTriangles picks a
 * builder by shape kind, and boxes, spheres and capsules pass through AddTriangle, which turns
 * each face away from a given inside point. Meshes and height fields append shared vertices and
 * their own winding instead, flipped when the transform mirrors. MakeSolid then reads back the
 * triangles just added, so it has to run after them.
 */
#include "engine/navigation/NavBake.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightFieldCollider.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Must stay even: ring kSphereRings / 2 is the equator, where the capsule is split to make room
// for its tube.
constexpr int kSphereRings = 8;
constexpr int kSphereSegments = 12;

// The column keeps the transform's scale: its length is the scale along that local axis, so
// callers multiply it by half sizes without normalizing.
Vector3 Axis(const Matrix4x4& m, int column)
{
    return {m(0, column), m(1, column), m(2, column)};
}

/// A box from its centre and three half-edge vectors, as 12 outward triangles.
void AddBox(NavBakeGeometry& g, Vector3 c, Vector3 ax, Vector3 ay, Vector3 az)
{
    Vector3 corner[8];
    // Bits 0, 1 and 2 of i pick the sign along ax, ay and az: corner 5 (binary 101) is c + ax - ay
    // + az.
    for (int i = 0; i < 8; ++i)
        corner[i] = c + ax * ((i & 1) ? 1.0f : -1.0f) + ay * ((i & 2) ? 1.0f : -1.0f) + az * ((i & 4) ? 1.0f : -1.0f);
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces)
    {
        g.AddTriangle(corner[f[0]], corner[f[1]], corner[f[2]], c);
        g.AddTriangle(corner[f[0]], corner[f[2]], corner[f[3]], c);
    }
}

/// A capsule of two half spheres joined by a tube (a sphere when the tube is empty), as rings of quads; the band
/// between the equators is the tube.
void AddCapsule(NavBakeGeometry& g, Vector3 center, Vector3 axis, float radius, float halfTube)
{
    Vector3 up = axis.Normalized();
    // An axis near vertical would make the cross product with Up almost zero, so Right takes its
    // place from 0.9 on.
    Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Cross(up, Vector3::Up()).Normalized()
                                          : Vector3::Cross(up, Vector3::Right()).Normalized();
    Vector3 other = Vector3::Cross(up, side);
    auto point = [&](int ring, int segment)
    {
        float polar = Scalar::Pi * ring / kSphereRings; // 0 at the top cap
        float azimuth = 2 * Scalar::Pi * segment / kSphereSegments;
        float h = std::cos(polar) * radius + (ring <= kSphereRings / 2 ? halfTube : -halfTube);
        float r = std::sin(polar) * radius;
        return center + up * h + side * (std::cos(azimuth) * r) + other * (std::sin(azimuth) * r);
    };
    for (int ring = 0; ring < kSphereRings; ++ring)
        for (int s = 0; s < kSphereSegments; ++s)
        {
            Vector3 a = point(ring, s), b = point(ring, s + 1), c = point(ring + 1, s + 1), d = point(ring + 1, s);
            // The point of the core segment nearest to a, from which the face points away; clamp
            // needs halfTube to be zero or more, which both callers ensure.
            Vector3 inside = center + up * std::clamp(Vector3::Dot(a - center, up), -halfTube, halfTube);
            // At ring 0, a and b meet in the pole, and at the last ring c and d do, so each cap
            // row has one triangle per segment instead of two.
            if (ring > 0)
                g.AddTriangle(a, b, c, inside);
            if (ring < kSphereRings - 1)
                g.AddTriangle(a, c, d, inside);
        }
}
void AddShapeTriangles(NavBakeGeometry& g, const ColliderShape& shape, const Matrix4x4& world);

/// A height field's squares as two up-facing triangles each, split as the physics grid splits them; an unusable
/// grid adds nothing (the physics side reports it).
void AddHeightField(NavBakeGeometry& g, const ColliderShape& shape, const Matrix4x4& world)
{
    if (!shape.heights ||
        !HeightFieldCollider::Problem(shape.columns, shape.rows, shape.cellSize, *shape.heights).empty())
        return;
    const std::vector<float>& h = *shape.heights;
    // Taken before any vertex is added, as the new indices count from here: with 3 columns,
    // corner(1, 2) is base + 7.
    int base = static_cast<int>(g.vertices.size() / 3);
    for (int r = 0; r < shape.rows; ++r)
        for (int c = 0; c < shape.columns; ++c)
            g.AddVertex(world.TransformAffine(shape.center + Vector3{c * shape.cellSize,
                                                                     h[static_cast<std::size_t>(r) * shape.columns + c],
                                                                     r * shape.cellSize}));
    // Clockwise seen from above, whichever way a mirroring transform turns the grid.
    bool mirrored = world.Determinant() < 0;
    auto corner = [&](int c, int r) { return base + r * shape.columns + c; };
    auto add = [&](int a, int b, int c)
    {
        g.triangles.push_back(a);
        g.triangles.push_back(mirrored ? c : b);
        g.triangles.push_back(mirrored ? b : c);
    };
    // Indices are pushed directly, so neighbouring squares share vertices; a grid of 3 by 3
    // heights gives 4 squares and 8 triangles.
    for (int r = 0; r + 1 < shape.rows; ++r)
        for (int c = 0; c + 1 < shape.columns; ++c)
        {
            add(corner(c, r), corner(c, r + 1), corner(c + 1, r));
            add(corner(c + 1, r), corner(c, r + 1), corner(c + 1, r + 1));
        }
}

NavBakeGeometry::Solid MakeSolid(const ColliderShape& shape, const Matrix4x4& world, const NavBakeGeometry& g,
                                 std::size_t firstTriangle)
{
    NavBakeGeometry::Solid solid;
    solid.kind = shape.kind;
    solid.center = world.TransformAffine(shape.center);
    Vector3 ax = Axis(world, 0), ay = Axis(world, 1), az = Axis(world, 2);
    solid.axes[0] = ax * (shape.size.x * 0.5f);
    solid.axes[1] = ay * (shape.size.y * 0.5f);
    solid.axes[2] = az * (shape.size.z * 0.5f);
    solid.a = solid.b = solid.center;
    // A sphere stays a sphere under uneven scale by taking the largest: radius 0.5 scaled (1, 3,
    // 2) becomes 1.5.
    if (shape.kind == ColliderShapeKind::Sphere)
        solid.radius = shape.radius * std::max({ax.Length(), ay.Length(), az.Length()});
    if (shape.kind == ColliderShapeKind::Capsule)
    {
        Vector3 axis = shape.direction == 0 ? ax : shape.direction == 2 ? az : ay;
        Vector3 across1 = shape.direction == 0 ? ay : ax, across2 = shape.direction == 2 ? ay : az;
        solid.radius = shape.radius * std::max(across1.Length(), across2.Length());
        // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half tube of
        // 0.5, and a height under the diameter leaves 0. AddShapeTriangles computes the same, and
        // the two must agree.
        float halfTube = std::max(shape.height * axis.Length() * 0.5f - solid.radius, 0.0f);
        solid.a = solid.center + axis.Normalized() * halfTube;
        solid.b = solid.center - axis.Normalized() * halfTube;
    }
    // Its bounds are those of its triangles.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // At least one triangle exists here, since AddShape checks for it, so lo and hi get real
    // values.
    for (std::size_t i = firstTriangle * 3; i < g.triangles.size(); ++i)
    {
        const float* v = &g.vertices[3 * g.triangles[i]];
        lo = Vector3::Min(lo, {v[0], v[1], v[2]});
        hi = Vector3::Max(hi, {v[0], v[1], v[2]});
    }
    solid.bounds.SetMinMax(lo, hi);
    return solid;
}
} // namespace

int NavBakeGeometry::AddVertex(Vector3 v)
{
    vertices.push_back(v.x);
    vertices.push_back(v.y);
    vertices.push_back(v.z);
    return static_cast<int>(vertices.size() / 3 - 1);
}

void NavBakeGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside)
{
    Vector3 n = Vector3::Cross(b - a, c - a);
    // Drops slivers whose normal has no reliable direction; the length of n is twice the
    // triangle's area.
    if (n.LengthSquared() < 1e-20f)
        return;
    // Flips a face whose normal points towards inside, so callers may pass corners in either
    // order.
    if (Vector3::Dot(n, (a + b + c) / 3.0f - inside) < 0)
        std::swap(b, c);
    triangles.push_back(AddVertex(a));
    triangles.push_back(AddVertex(b));
    triangles.push_back(AddVertex(c));
}

void NavBakeGeometry::AddShape(const ColliderShape& shape, const Matrix4x4& world, bool isObstacle)
{
    std::size_t first = TriangleCount();
    AddShapeTriangles(*this, shape, world);
    if (shape.kind != ColliderShapeKind::Mesh && shape.kind != ColliderShapeKind::HeightField &&
        TriangleCount() > first)
        solids.push_back(MakeSolid(shape, world, *this, first));
    // The flags stay empty until the first obstacle arrives, then keep one entry per triangle: 10
    // plain triangles followed by a 12-triangle box give 22 flags, the first 10 of them 0.
    if (isObstacle || !obstacle.empty())
        obstacle.resize(TriangleCount(), 0);
    if (isObstacle)
        std::fill(obstacle.begin() + static_cast<std::ptrdiff_t>(first), obstacle.end(), 1);
}

namespace
{
void AddShapeTriangles(NavBakeGeometry& g, const ColliderShape& shape, const Matrix4x4& world)
{
    Vector3 center = world.TransformAffine(shape.center);
    Vector3 ax = Axis(world, 0), ay = Axis(world, 1), az = Axis(world, 2);
    float largest = std::max({ax.Length(), ay.Length(), az.Length()});
    switch (shape.kind)
    {
    case ColliderShapeKind::Box:
        AddBox(g, center, ax * (shape.size.x * 0.5f), ay * (shape.size.y * 0.5f), az * (shape.size.z * 0.5f));
        break;
    case ColliderShapeKind::Sphere:
        AddCapsule(g, center, Vector3::Up(), shape.radius * largest, 0);
        break;
    case ColliderShapeKind::Capsule:
    {
        Vector3 axis = shape.direction == 0 ? ax : shape.direction == 2 ? az : ay;
        Vector3 across1 = shape.direction == 0 ? ay : ax, across2 = shape.direction == 2 ? ay : az;
        float radius = shape.radius * std::max(across1.Length(), across2.Length());
        float halfTube = std::max(shape.height * axis.Length() * 0.5f - radius, 0.0f);
        AddCapsule(g, center, axis, radius, halfTube);
        break;
    }
    case ColliderShapeKind::Mesh:
    {
        if (!shape.vertices || !shape.triangles)
            break;
        int base = static_cast<int>(g.vertices.size() / 3);
        for (Vector3 v : *shape.vertices)
            g.AddVertex(world.TransformAffine(v + shape.center));
        // A mirroring transform turns the faces inside out: swap their winding back.
        bool mirrored = world.Determinant() < 0;
        const auto& t = *shape.triangles;
        // Leftover indices that do not fill a triple are ignored.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        {
            g.triangles.push_back(base + t[i]);
            g.triangles.push_back(base + (mirrored ? t[i + 2] : t[i + 1]));
            g.triangles.push_back(base + (mirrored ? t[i + 1] : t[i + 2]));
        }
        break;
    }
    case ColliderShapeKind::HeightField:
        AddHeightField(g, shape, world);
        break;
    }
}
} // namespace

Bounds NavBakeGeometry::ComputeBounds() const
{
    // With no vertices there is no first one to start from, so default bounds come back.
    if (vertices.empty())
        return {};
    Vector3 lo{vertices[0], vertices[1], vertices[2]}, hi = lo;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
    {
        Vector3 v{vertices[i], vertices[i + 1], vertices[i + 2]};
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}
} // namespace engine
