#pragma once

#include "framework/util/Callbacks.h"
#include "framework/world/ComponentBase.h"

#include <memory>
#include <vector>

/// Chooses an actor's current activity by score. A subclass creates one node per activity and overrides
/// ComputeScore to add points to the nodes whose conditions hold. Every `interval` seconds of game time all scores
/// return to 0, ComputeScore runs and the highest-scored node becomes current (on equal scores the node created
/// first); every frame the current node's onUpdate runs.
class UtilityAIComponent : public ComponentBase
{
    ENGINE_TYPE(UtilityAIComponent, ComponentBase)
protected:
    /// One activity: three callbacks (each may be none) and the score of the last decision.
    class UtilityNode
    {
    public:
        OnVoid<> onStart;
        OnVoid<> onUpdate;
        OnVoid<> onStop;
        float score = 0;
    };

public:
    /// Seconds of game time between decisions, 0.1 by default.
    float interval = 0.1f;

    /// Appends a new node (nodes are never removed) and returns it.
    UtilityNode* CreateUtilityNode(OnVoid<> onStart, OnVoid<> onUpdate, OnVoid<> onStop);
    /// Adds to the scores of the nodes whose conditions hold; runs right after every score was set to 0. Empty here.
    virtual void ComputeScore() {}
    /// Sets every node's score to 0.
    void RestarScore();
    /// The node with the highest score (the first created among equals), or null without nodes.
    UtilityNode* DecisionNode() const;
    /// The per-frame step: time accumulates; at `interval` a decision (excess time is dropped); then the current
    /// node's onUpdate.
    void ComponentOnUpdate() override;

protected:
    std::vector<std::unique_ptr<UtilityNode>> _utilityNodes;
    UtilityNode* _curNode = nullptr;
    /// Seconds accumulated since the last decision.
    float _curTime = 0;
};
