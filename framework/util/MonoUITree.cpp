/*
 * Turns a tree of nodes into a flat set of row objects and places them as an indented list.
 * Starting the control reads the row template, builds one row per node depth first, and then lays
 * the rows out. Building ties each node to its row's rectangle, icon and label, and layout and
 * click lookup work through those references. Opening or closing a node only needs a new layout,
 * while adding nodes or replacing the list needs the rows built again. A click is matched back to
 * its node by walking the same tree.
 */
#include "framework/util/MonoUITree.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

template <>
const engine::StructInfo& engine::StructOf<MonoUITree::UITreeNode>()
{
    static StructInfo info;
    static bool described = false;
    if (!described)
    {
        described = true; // before the fields: the child list's element description asks for this one
        info.name = "UITreeNode";
        FieldList<MonoUITree::UITreeNode> list(info.fields);
        MonoUITree::UITreeNode::DeclareFields(list);
    }
    return info;
}

namespace
{
engine::SceneObject* ChildOf(engine::SceneObject* row, int index)
{
    if (!row || index < 0 || static_cast<std::size_t>(index) >= row->ChildCount())
        return nullptr;
    return row->Child(static_cast<std::size_t>(index));
}

template <class T>
T* PartOf(engine::SceneObject* row, int index)
{
    engine::SceneObject* child = ChildOf(row, index);
    return child ? child->GetComponent<T>() : nullptr;
}
} // namespace

// Copying `childNodes` runs this constructor for each child, so deeper levels are already linked
// and only the direct children still point at the source node. The copy refers to the same row
// objects as the source.
MonoUITree::UITreeNode::UITreeNode(const UITreeNode& other)
    : isShow(other.isShow), str(other.str), parent(other.parent), rect(other.rect), image(other.image),
      text(other.text), childNodes(other.childNodes)
{
    AdoptChildren();
}

// A moved vector keeps its elements where they are, so grandchildren's `parent` pointers stay
// right and only the direct children need the new address.
MonoUITree::UITreeNode::UITreeNode(UITreeNode&& other) noexcept
    : isShow(other.isShow), str(std::move(other.str)), parent(other.parent), rect(other.rect), image(other.image),
      text(other.text), childNodes(std::move(other.childNodes))
{
    AdoptChildren();
}

MonoUITree::UITreeNode& MonoUITree::UITreeNode::operator=(const UITreeNode& other)
{
    // The full copy is made before anything here changes, so assigning a node from its own subtree
    // works: the source may be destroyed when `childNodes` is replaced.
    if (this != &other)
        *this = UITreeNode(other);
    return *this;
}

MonoUITree::UITreeNode& MonoUITree::UITreeNode::operator=(UITreeNode&& other) noexcept
{
    if (this == &other)
        return *this;
    isShow = other.isShow;
    str = std::move(other.str);
    parent = other.parent;
    rect = other.rect;
    image = other.image;
    text = other.text;
    childNodes = std::move(other.childNodes);
    AdoptChildren();
    return *this;
}

void MonoUITree::UITreeNode::AdoptChildren()
{
    for (UITreeNode& child : childNodes)
        child.parent = this;
}

void MonoUITree::UITreeNode::SetNodeStr(std::string label)
{
    // Before the row exists only `str` changes; InitNodeInfo writes it into the label later.
    str = std::move(label);
    if (engine::Text* shown = text.Get())
        shown->SetText(str);
}

void MonoUITree::UITreeNode::DeclareFields(engine::FieldList<UITreeNode>& f)
{
    f.Add<&UITreeNode::isShow>("isShow");
    f.Add<&UITreeNode::str>("str");
    f.Add<&UITreeNode::childNodes>("childNodes");
}

void MonoUITree::DeclareFields(engine::FieldList<MonoUITree>& f)
{
    f.Add<&MonoUITree::nodeTemplate>("nodeTemplate");
    f.Add<&MonoUITree::defSprite>("defSprite");
    f.Add<&MonoUITree::showSprite>("showSprite");
    f.Add<&MonoUITree::imgIndex>("imgIndex");
    f.Add<&MonoUITree::textIndex>("textIndex");
    f.Add<&MonoUITree::offsetX>("offsetX");
    f.Add<&MonoUITree::offsetY>("offsetY");
    f.Add<&MonoUITree::allNodes>("allNodes");
}

void MonoUITree::OnStart()
{
    // Needed before Init, whose layout sets the height through this rectangle.
    _baseRect = GetSceneObject()->GetComponent<engine::UIRect>();
    Init();
}

bool MonoUITree::ReadTemplate()
{
    engine::SceneObject* row = nodeTemplate.Get();
    const std::string place = "MonoUITree on \"" + GetSceneObject()->Path() + "\"";
    if (!row)
    {
        engine::Log::Error(place + ": no row template; the list stays empty");
        return false;
    }
    auto* rowRect = row->GetComponent<engine::UIRect>();
    auto* icon = PartOf<engine::UIRect>(row, imgIndex);
    auto* label = PartOf<engine::UIRect>(row, textIndex);
    if (!rowRect || !icon || !label || !PartOf<engine::Image>(row, imgIndex) || !PartOf<engine::Text>(row, textIndex))
    {
        engine::Log::Error(place + ": the row template \"" + row->Name() + "\" needs a rectangle, an image in child " +
                           std::to_string(imgIndex) + " and a text in child " + std::to_string(textIndex) +
                           "; the list stays empty");
        return false;
    }
    // Only the first successful read replaces `offsetY`, so a row height set afterwards survives
    // later Init calls.
    if (!m_templateRead)
        offsetY = rowRect->Size().y;
    m_templateRead = true;
    m_iconPosition = icon->AnchorOffset();
    m_labelPosition = label->AnchorOffset();
    return true;
}

void MonoUITree::Init()
{
    // `m_rows` tracks the rows apart from the nodes, so they can still be removed after SetNodes
    // has replaced the nodes that referred to them.
    for (const auto& row : m_rows)
        if (engine::SceneObject* object = row.Get())
            engine::Destroy(object);
    m_rows.clear();
    if (!ReadTemplate())
        return;
    InitNodeInfo(allNodes, nullptr);
    UpdateView();
}

void MonoUITree::SetNodes(std::vector<UITreeNode> list)
{
    allNodes = std::move(list);
    for (UITreeNode& node : allNodes)
        node.parent = nullptr;
}

// Stores the addresses of nodes as parents, so the node lists must not grow or shrink while this
// runs. Rows are all created directly under the control; depth shows only through the indent given
// in Compute.
void MonoUITree::InitNodeInfo(std::vector<UITreeNode>& nodes, UITreeNode* parent)
{
    for (UITreeNode& node : nodes)
    {
        engine::SceneObject* row = engine::Instantiate(nodeTemplate.Get(), GetSceneObject());
        if (!row)
            return;
        // The template may be inactive, and its copy has to be visible.
        row->SetActive(true);
        m_rows.emplace_back(row);
        node.parent = parent;
        node.rect = row->GetComponent<engine::UIRect>();
        node.image = PartOf<engine::Image>(row, imgIndex);
        node.text = PartOf<engine::Text>(row, textIndex);
        if (engine::Text* label = node.text.Get())
            label->SetText(node.str);
        // Decided only here: Compute never switches the icon back on, so a leaf given children
        // later needs Init to show its expander.
        if (node.childNodes.empty())
        {
            if (engine::SceneObject* icon = ChildOf(row, imgIndex))
                icon->SetActive(false);
        }
        else
            InitNodeInfo(node.childNodes, &node);
    }
}

// Passes the running y through the recursion. With both offsets 30, an open A holding leaf B,
// followed by C, puts the rows at 0, -30 and -60, indents B's icon and label by 30, and returns
// 90.
float MonoUITree::Compute(std::vector<UITreeNode>& nodes, int layer, float y)
{
    const engine::Vector2 indent{offsetX * static_cast<float>(layer), 0};
    for (UITreeNode& node : nodes)
    {
        engine::UIRect* rect = node.rect.Get();
        // A node without a row takes no height, and its children are skipped too.
        if (!rect)
            continue;
        rect->GetSceneObject()->SetActive(true);
        rect->SetAnchorOffset({0, -y});
        if (engine::Image* icon = node.image.Get())
            icon->GetUIRect()->SetAnchorOffset(m_iconPosition + indent);
        if (engine::Text* label = node.text.Get())
            label->GetUIRect()->SetAnchorOffset(m_labelPosition + indent);
        y += offsetY;
        const bool open = node.isShow && !node.childNodes.empty();
        if (engine::Image* icon = node.image.Get())
            icon->SetSprite(open ? showSprite : defSprite);
        // An open node's children take the space before its next sibling; otherwise the whole
        // subtree is hidden, since its rows are not children of this row and would stay visible.
        if (open)
            y = Compute(node.childNodes, layer + 1, y);
        else
            Hide(node.childNodes);
    }
    return y;
}

// Leaves `isShow` alone, so open nodes further down reappear open when their ancestor is opened
// again.
void MonoUITree::Hide(std::vector<UITreeNode>& nodes)
{
    for (UITreeNode& node : nodes)
    {
        if (engine::UIRect* rect = node.rect.Get())
            rect->GetSceneObject()->SetActive(false);
        Hide(node.childNodes);
    }
}

void MonoUITree::UpdateView()
{
    const float height = Compute(allNodes, 0, 0);
    if (engine::UIRect* base = _baseRect.Get())
        base->SetSizeAlongAxis(1, height);
}

// Depth-first search returning a pointer into the node vectors, valid only until those lists
// change.
MonoUITree::UITreeNode* MonoUITree::FindRow(std::vector<UITreeNode>& nodes, const engine::SceneObject* clicked)
{
    for (UITreeNode& node : nodes)
    {
        engine::UIRect* rect = node.rect.Get();
        // Hide covers whole subtrees, so nothing below a hidden row can have been clicked.
        if (!rect || !rect->GetSceneObject()->ActiveInTree())
            continue;
        const engine::Image* icon = node.image.Get();
        const engine::Text* label = node.text.Get();
        if (clicked == rect->GetSceneObject() || (icon && clicked == icon->GetSceneObject()) ||
            (label && clicked == label->GetSceneObject()))
            return &node;
        if (UITreeNode* inner = FindRow(node.childNodes, clicked))
            return inner;
    }
    return nullptr;
}

void MonoUITree::OnPointerClick(const engine::PointerEvent& event)
{
    if (!onCallback)
        return;
    const engine::SceneObject* clicked = event.currentHit.Object();
    // Falls back to the object that was pressed when the event carries no current hit.
    if (!clicked)
        clicked = event.rawPressObject.Get();
    // The click itself changes no node; the callback has to set `isShow` and call UpdateView to
    // open or close one.
    if (UITreeNode* node = clicked ? FindRow(allNodes, clicked) : nullptr)
        CallCopy(onCallback, *node); // it may replace itself
}
