#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsBackend.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace engine::detail
{
namespace
{
/// The grid placed so that sample (0, 0) is at the origin (Bullet centres a grid on its bounds). It owns the heights
/// Bullet reads and the grid shape, so that a rebuilt shape never leaves the old one pointing at freed data.
struct PlacedHeightField final : btCompoundShape
{
    PlacedHeightField() : btCompoundShape(false, 1) {}
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> field;
};
} // namespace

std::unique_ptr<btCollisionShape> BuildHeightField(const Collider& collider, const ColliderShape& shape, Vector3 scale)
{
    static const std::vector<float> none;
    const std::vector<float>& heights = shape.heights ? *shape.heights : none;
    if (std::string problem = HeightFieldCollider::Problem(shape.columns, shape.rows, shape.cellSize, heights);
        !problem.empty())
    {
        // A grid read from a scene file is first checked here, where it takes a shape; a new collider's empty grid
        // is no error.
        if (!(shape.columns == 0 && shape.rows == 0 && heights.empty()))
            Log::Error("HeightFieldCollider on \"" + collider.GetSceneObject()->Path() + "\": " + problem +
                       "; the ground is empty");
        return std::make_unique<btEmptyShape>();
    }
    auto placed = std::make_unique<PlacedHeightField>();
    // The object's y scale goes into the heights, x and z into the spacing (a mirroring scale counts by its size).
    float sy = std::max(std::fabs(scale.y), 1e-4f);
    placed->heights.resize(heights.size());
    std::transform(heights.begin(), heights.end(), placed->heights.begin(), [&](float h) { return h * sy; });
    auto [lo, hi] = std::minmax_element(placed->heights.begin(), placed->heights.end());
    float low = *lo, high = std::max(*hi, *lo + 1e-3f);
    placed->field = std::make_unique<btHeightfieldTerrainShape>(shape.columns, shape.rows, placed->heights.data(), low,
                                                                high, 1, false);
    btVector3 spacing(shape.cellSize * std::max(std::fabs(scale.x), 1e-4f), 1,
                      shape.cellSize * std::max(std::fabs(scale.z), 1e-4f));
    placed->field->setLocalScaling(spacing);
    placed->field->buildAccelerator();
    btTransform at(btQuaternion::getIdentity(),
                   btVector3(spacing.x() * static_cast<float>(shape.columns - 1) * 0.5f, (low + high) * 0.5f,
                             spacing.z() * static_cast<float>(shape.rows - 1) * 0.5f));
    placed->addChildShape(at, placed->field.get());
    return placed;
}
} // namespace engine::detail
