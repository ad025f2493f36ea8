#pragma once

#include "framework/util/Callbacks.h"
#include "framework/world/ComponentBase.h"

#include <memory>
#include <vector>

/// Picks an activity by walking a tree of condition nodes: at each tick it descends from the root, always into the
/// first child whose condition holds; the node where the descent stops is the activity (the tree's current node).
/// Each tree keeps its own current node.
class BTComponent : public ComponentBase
{
    ENGINE_TYPE(BTComponent, ComponentBase)
public:
    class BTNode : public std::enable_shared_from_this<BTNode>
    {
    public:
        /// A node without callbacks (a root, or a node whose callbacks are filled in later).
        BTNode() = default;
        BTNode(OnBoole<> condition, OnVoid<> start, OnVoid<> action, OnVoid<> stop);

        /// The children, in priority order.
        std::vector<std::shared_ptr<BTNode>> _childs;
        /// Whether the descent may enter this node. The root's is never evaluated; a child without one is skipped.
        OnBoole<> onCondition;
        /// Run when the node becomes the tree's current node.
        OnVoid<> onStart;
        /// Run at every tick while the node is current.
        OnVoid<> onAction;
        /// Run when the node stops being current.
        OnVoid<> onStop;

        /// Appends one child and returns it (for chaining).
        BTNode* AddChild(std::shared_ptr<BTNode> node);
        /// Appends the given nodes in order.
        void AddChild(const std::vector<std::shared_ptr<BTNode>>& nodes);
        /// One tick from this node down, for a tree whose current node is `current`: descends, switches `current`
        /// to the node reached (onStop of the old one, then onStart of the new one) and runs its onAction.
        void Update(std::shared_ptr<BTNode>& current);
    };

    /// Seconds of game time between ticks; 0 at construction, so the tree ticks every frame.
    float interval = 0;

    /// Sets the root and returns it.
    BTNode* SetRoot(std::shared_ptr<BTNode> root);
    /// The tree's current node (null before the first tick).
    BTNode* Current() const { return _curNode.get(); }
    /// The per-frame step: time accumulates; at `interval` it restarts and the tree ticks from the root.
    void ComponentOnUpdate() override;

protected:
    std::shared_ptr<BTNode> _root;
    float _curTime = 0;
    std::shared_ptr<BTNode> _curNode;
};
