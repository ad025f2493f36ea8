/*
 * Ticks a tree of condition nodes and keeps the node reached as the current activity. Every tick
 * starts again at the root, so an earlier sibling whose condition turns true takes over from the
 * current node, and when no child qualifies the root itself becomes current.
 */
#include "framework/components/BTComponent.h"

#include "engine/core/Time.h"

BTComponent::BTNode::BTNode(OnBoole<> condition, OnVoid<> start, OnVoid<> action, OnVoid<> stop)
    : onCondition(std::move(condition)), onStart(std::move(start)), onAction(std::move(action)), onStop(std::move(stop))
{
}

BTComponent::BTNode* BTComponent::BTNode::AddChild(std::shared_ptr<BTNode> node)
{
    _childs.push_back(std::move(node));
    return _childs.back().get();
}

void BTComponent::BTNode::AddChild(const std::vector<std::shared_ptr<BTNode>>& nodes)
{
    for (const auto& node : nodes)
        _childs.push_back(node);
}

// Callbacks run through copies: one may replace or clear itself while it runs.
void BTComponent::BTNode::Update(std::shared_ptr<BTNode>& current)
{
    BTNode* node = this;
    for (bool descended = true; descended;)
    {
        descended = false;
        for (std::size_t i = 0; i < node->_childs.size(); ++i)
        {
            BTNode* child = node->_childs[i].get();
            if (child && child->onCondition && CallCopy(child->onCondition))
            {
                node = child;
                descended = true;
                break;
            }
        }
    }
    if (node != current.get())
    {
        // Moved out first, so the current node reads as null while onStop runs.
        std::shared_ptr<BTNode> old = std::move(current);
        if (old && old->onStop)
            CallCopy(old->onStop);
        // Needs the node to be owned by a shared_ptr. The new reference keeps it alive even if the
        // root is replaced.
        current = node->shared_from_this();
        if (current->onStart)
            CallCopy(current->onStart);
    }
    if (current && current->onAction)
        CallCopy(current->onAction);
}

BTComponent::BTNode* BTComponent::SetRoot(std::shared_ptr<BTNode> root)
{
    _root = std::move(root);
    return _root.get();
}

void BTComponent::ComponentOnUpdate()
{
    _curTime += engine::Time::DeltaTime();
    if (_curTime >= interval)
    {
        // The excess is dropped: with interval 0.5 and frames of 0.2 s, ticks come every 0.6 s.
        _curTime = 0;
        if (_root)
        {
            std::shared_ptr<BTNode> root = _root; // the callbacks may replace the root
            root->Update(_curNode);
        }
    }
}
