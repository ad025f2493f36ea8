#pragma once

#include "engine/math/Vector3.h"

/// One cell of a Grid. The search keeps its working values here: `gCost`, `hCost` and `parent` hold the last
/// search's results for the cells it reached.
class AStarNode
{
public:
    AStarNode() = default;
    AStarNode(int type, engine::Vector3 worldPos, int gridX, int gridY)
        : type(type), worldPos(worldPos), gridX(gridX), gridY(gridY)
    {
    }

    /// 1: blocked; any other value: walkable.
    int type = 0;
    /// The cell's scene position (gridX, 0, gridY).
    engine::Vector3 worldPos;
    int gridX = 0;
    int gridY = 0;
    /// Cost of the best known way from the start (10 per step).
    int gCost = 0;
    /// Estimated cost to the target.
    int hCost = 0;
    /// Predecessor on the best known way; null for the start.
    AStarNode* parent = nullptr;

    int fCost() const { return gCost + hCost; }
};
