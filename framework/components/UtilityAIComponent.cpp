/*
 * Picks the best-scored activity at intervals and runs its callbacks. Between decisions
 * ComponentOnUpdate only runs the current node's onUpdate; at a decision it clears the scores,
 * lets ComputeScore fill them and, if the winner differs, calls the old node's onStop and then the
 * new one's onStart.
 */
#include "framework/components/UtilityAIComponent.h"

#include "engine/core/Time.h"

UtilityAIComponent::UtilityNode* UtilityAIComponent::CreateUtilityNode(OnVoid<> onStart, OnVoid<> onUpdate,
                                                                       OnVoid<> onStop)
{
    auto node = std::make_unique<UtilityNode>();
    node->onStart = std::move(onStart);
    node->onUpdate = std::move(onUpdate);
    node->onStop = std::move(onStop);
    _utilityNodes.push_back(std::move(node));
    return _utilityNodes.back().get();
}

void UtilityAIComponent::RestarScore()
{
    for (const auto& node : _utilityNodes)
        node->score = 0;
}

UtilityAIComponent::UtilityNode* UtilityAIComponent::DecisionNode() const
{
    if (_utilityNodes.empty())
        return nullptr;
    // The strict comparison keeps the earlier node on a tie: scores 2, 5, 5 choose the second.
    // With every score at 0 the first node wins.
    UtilityNode* best = _utilityNodes.front().get();
    for (std::size_t i = 1; i < _utilityNodes.size(); ++i)
        if (_utilityNodes[i]->score > best->score)
            best = _utilityNodes[i].get();
    return best;
}

// Callbacks run through copies: one may replace or clear itself while it runs.
void UtilityAIComponent::ComponentOnUpdate()
{
    _curTime += engine::Time::DeltaTime();
    if (_curTime >= interval)
    {
        RestarScore();
        ComputeScore();
        _curTime = 0;
        UtilityNode* winner = DecisionNode();
        if (winner != _curNode)
        {
            if (_curNode && _curNode->onStop)
                CallCopy(_curNode->onStop);
            if (winner && winner->onStart)
                CallCopy(winner->onStart);
        }
        // Assigned after the callbacks, so _curNode still names the outgoing node while onStop and
        // onStart run.
        _curNode = winner;
    }
    if (_curNode && _curNode->onUpdate)
        CallCopy(_curNode->onUpdate);
}
