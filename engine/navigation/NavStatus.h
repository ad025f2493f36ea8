#pragma once

namespace engine
{
/// The outcome of a navigation query.
enum class NavStatus
{
    Success,
    /// A path toward the nearest reachable point: the destination itself cannot be reached.
    PartialPath,
    /// The scene has no navigation mesh (not baked, or not loaded).
    NoMesh,
    /// No mesh polygon near the start or the end point.
    StartOffMesh,
    EndOffMesh,
    /// The search ran out of nodes or of room for the path; the result is the best part found.
    OutOfNodes,
    /// A point or argument is not a finite number.
    InvalidInput,
    Failure,
};

/// "Success", "PartialPath" and so on.
const char* ToString(NavStatus status);
} // namespace engine
