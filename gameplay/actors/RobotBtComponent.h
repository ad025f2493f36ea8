#pragma once

#include "framework/components/BTComponent.h"

/// A soldier's condition tree, kept for its shape: an idle root over a move, a fire and an injured node, none with a
/// condition or an action. No soldier adds it.
class RobotBtComponent : public BTComponent
{
    ENGINE_TYPE(RobotBtComponent, BTComponent)
public:
    BTNode* _idleNode = nullptr;
    BTNode* _moveNode = nullptr;
    BTNode* _fireNode = nullptr;
    BTNode* _injuredNode = nullptr;

    void ComponentOnAwake() override
    {
        interval = 0;
        _idleNode = SetRoot(std::make_shared<BTNode>());
        _moveNode = _idleNode->AddChild(std::make_shared<BTNode>());
        _fireNode = _idleNode->AddChild(std::make_shared<BTNode>());
        _injuredNode = _idleNode->AddChild(std::make_shared<BTNode>());
    }
};
