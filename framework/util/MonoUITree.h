#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvent.h"
#include "framework/util/Callbacks.h"

#include <string>
#include <vector>

namespace engine
{
class Image;
class Sprite;
class Text;
class UIRect;
} // namespace engine

/// A tree of labelled nodes shown as an indented list on a UI object: one row per node, copied from a row template
/// whose child `imgIndex` holds the expander icon and child `textIndex` the label. A node's children are listed
/// under it, `offsetX` further right per level, while it is open; the rows of a closed node's children are hidden.
/// A click on a shown row (its background, icon or label) reports the row's node to `onCallback`.
///
/// The rows are built at the control's start from `allNodes` (from the scene file or set before), and again by
/// Init, which first removes the rows it built before. UpdateView lays the list out again after nodes were opened
/// or closed.
class MonoUITree : public engine::Script, public engine::PointerClickHandler
{
    ENGINE_COMPONENT(MonoUITree, engine::Script)
public:
    /// One node: its label and open state and its children (from the scene file), and its row once built.
    ///
    /// Nodes are values held in vectors, which move them when they grow: a node's children always point to where
    /// the node is now (copying or moving a node re-links its children), so `parent` stays right however the lists
    /// change.
    class UITreeNode
    {
    public:
        UITreeNode() = default;
        UITreeNode(const UITreeNode& other);
        UITreeNode(UITreeNode&& other) noexcept;
        UITreeNode& operator=(const UITreeNode& other);
        UITreeNode& operator=(UITreeNode&& other) noexcept;
        ~UITreeNode() = default;

        /// Open: its children are shown.
        bool isShow = false;
        /// The label.
        std::string str;
        /// The node whose `childNodes` hold this one, or null at the top level (set when the rows are built; a copy
        /// taken out of a tree keeps its parent).
        UITreeNode* parent = nullptr;
        /// The row's rectangle, expander icon and label (set when the rows are built).
        engine::Ref<engine::UIRect> rect;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> text;
        std::vector<UITreeNode> childNodes;

        /// Writes a new label (into `str` and the row's text).
        void SetNodeStr(std::string label);
        static void DeclareFields(engine::FieldList<UITreeNode>& f);

    private:
        void AdoptChildren();
    };

    /// The row template (a template or a scene object, active or not).
    engine::Ref<engine::SceneObject> nodeTemplate;
    /// Expander icon of a closed node (and of a leaf, whose icon is hidden).
    engine::Sprite* defSprite = nullptr;
    /// Expander icon of an open node with children.
    engine::Sprite* showSprite = nullptr;
    /// The row child holding the expander icon, and the one holding the label.
    int imgIndex = 0;
    int textIndex = 1;
    /// Indentation per level, reference pixels.
    float offsetX = 30;
    /// Row height, reference pixels; replaced at the start by the row template's height.
    float offsetY = 30;
    /// The top-level nodes.
    std::vector<UITreeNode> allNodes;
    /// Told the node of a clicked row.
    OnVoid<UITreeNode&> onCallback;

    /// Builds the rows again (removing those built before) and lays them out.
    void Init();
    /// Replaces the nodes; the rows are built by the next Init.
    void SetNodes(std::vector<UITreeNode> list);
    /// Builds a row under this control for each node of `nodes` and, depth first, for their children.
    void InitNodeInfo(std::vector<UITreeNode>& nodes, UITreeNode* parent);
    /// Lays out `nodes` at depth `layer` from `y` (reference pixels down from the top); returns the y below the
    /// last row laid out.
    float Compute(std::vector<UITreeNode>& nodes, int layer, float y);
    /// Lays the list out and sets the control's height to that of the shown rows, keeping its width.
    void UpdateView();

    void OnPointerClick(const engine::PointerEvent& event) override;
    static void DeclareFields(engine::FieldList<MonoUITree>& f);

protected:
    void OnStart() override;

private:
    bool ReadTemplate();
    void Hide(std::vector<UITreeNode>& nodes);
    static UITreeNode* FindRow(std::vector<UITreeNode>& nodes, const engine::SceneObject* clicked);

    engine::Ref<engine::UIRect> _baseRect;
    std::vector<engine::Ref<engine::SceneObject>> m_rows;
    engine::Vector2 m_iconPosition;
    engine::Vector2 m_labelPosition;
    bool m_templateRead = false;
};

namespace engine
{
/// The node's fields hold a list of nodes: its description is made once and refers to itself.
template <>
const StructInfo& StructOf<MonoUITree::UITreeNode>();
} // namespace engine
