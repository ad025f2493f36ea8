/*
 * Drives the scoreboard of a team mode. SetGameType comes first: it switches on one layout and
 * records the images and texts found below it as numbered entries. The Conquer, Capture and
 * Annihilate setters then look an entry up by index, pick its image or text and update it. A wrong
 * index or an absent part costs a warning and leaves the screen as it was. The time text and team
 * icons stand apart from the entries and work without SetGameType.
 */
#include "ui/battle/UIGameMode.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace
{
/// Component T of child `path` (indices, one per level) below `root`, or null when a level is missing.
template <class T>
T* Below(const engine::SceneObject* root, std::initializer_list<std::size_t> path)
{
    // A layout reference that is unset arrives here as null, so its entries are still recorded,
    // with empty parts, and the indices stay the same.
    if (!root)
        return nullptr;
    const engine::Transform* t = root->GetTransform();
    for (std::size_t index : path)
    {
        // The bound is checked at each level before descending: with path {3, 0}, a root of three
        // children stops here at index 3.
        if (index >= t->ChildCount())
            return nullptr;
        t = t->Child(index);
    }
    return t->GetSceneObject()->GetComponent<T>();
}

/// Entry `index` of `list`, or null with a warning naming the setter: an index the layout never recorded (or a
/// setter called before SetGameType) is a driver's slip the scoreboard survives.
template <class Info>
Info* Entry(std::vector<Info>& list, int index, const char* setter)
{
    // The sign test comes first, so the cast sees no negative index. The returned pointer goes
    // into the vector's own storage, and a later push_back may invalidate it; callers use it at
    // once and don't keep it.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        return &list[static_cast<std::size_t>(index)];
    engine::Log::Warning(std::string("UIGameMode.") + setter + ": no entry " + std::to_string(index) + " (" +
                         std::to_string(list.size()) + " recorded)");
    return nullptr;
}

// The part of an entry, or null with a warning. This catches a valid index used with the wrong
// kind of setter, such as a fill amount sent to a capture entry that holds a text.
template <class G>
G* Part(const engine::Ref<G>& part, const char* setter, int index)
{
    if (G* p = part.Get())
        return p;
    engine::Log::Warning(std::string("UIGameMode.") + setter + ": entry " + std::to_string(index) +
                         " has no such part");
    return nullptr;
}

void Show(const engine::Ref<engine::SceneObject>& layout)
{
    if (engine::SceneObject* o = layout.Get())
        o->SetActive(true);
}
} // namespace

void UIGameMode::DeclareFields(engine::FieldList<UIGameMode>& f)
{
    f.Add<&UIGameMode::conquer>("conquer");
    f.Add<&UIGameMode::capture>("capture");
    f.Add<&UIGameMode::annihilate>("annihilate");
    f.Add<&UIGameMode::textTime>("textTime");
    f.Add<&UIGameMode::imgTeam1>("imgTeam1");
    f.Add<&UIGameMode::imgTeam2>("imgTeam2");
}

void UIGameMode::SetGameType(int type)
{
    switch (type)
    {
    case 0:
        Show(conquer);
        _conquerList.push_back({Below<engine::Image>(conquer.Get(), {0}), Below<engine::Text>(conquer.Get(), {1})});
        break;
    case 1:
        Show(capture);
        // The order of these two loops fixes the indices drivers use: entries 0 to 2 are images
        // and 3 to 4 are texts, each matching the child of the same number.
        for (std::size_t i = 0; i < 3; ++i)
            _captureList.push_back({Below<engine::Image>(capture.Get(), {i, 0}), nullptr});
        for (std::size_t i = 3; i < 5; ++i)
            _captureList.push_back({nullptr, Below<engine::Text>(capture.Get(), {i, 0})});
        break;
    case 2:
        Show(annihilate);
        // The image sits two levels below the side's own child: entry 1 is child 1, then its first
        // child, then that one's first child.
        for (std::size_t i = 0; i < 2; ++i)
            _annihilateList.push_back({Below<engine::Image>(annihilate.Get(), {i, 0, 0})});
        break;
    default:
        break;
    }
}

void UIGameMode::Conquer(int index, float value)
{
    if (ConquerInfo* e = Entry(_conquerList, index, "Conquer"))
        if (engine::Image* image = Part(e->image, "Conquer", index))
            image->SetFillAmount(value);
}

void UIGameMode::Conquer(int index, const std::string& str)
{
    if (ConquerInfo* e = Entry(_conquerList, index, "Conquer"))
        if (engine::Text* text = Part(e->text, "Conquer", index))
            text->SetText(str);
}

void UIGameMode::Capture(int index, float value)
{
    if (CaptureInfo* e = Entry(_captureList, index, "Capture"))
        if (engine::Image* image = Part(e->image, "Capture", index))
            image->SetFillAmount(value);
}

void UIGameMode::Capture(int index, engine::Color color)
{
    if (CaptureInfo* e = Entry(_captureList, index, "Capture"))
        if (engine::Image* image = Part(e->image, "Capture", index))
            image->SetColor(color);
}

void UIGameMode::Capture(int index, const std::string& str)
{
    if (CaptureInfo* e = Entry(_captureList, index, "Capture"))
        if (engine::Text* text = Part(e->text, "Capture", index))
            text->SetText(str);
}

void UIGameMode::Annihilate(int index, float value)
{
    if (AnnihilateInfo* e = Entry(_annihilateList, index, "Annihilate"))
        if (engine::Image* image = Part(e->image, "Annihilate", index))
            image->SetFillAmount(value);
}

void UIGameMode::SetTime(const std::string& str)
{
    // Unlike the entry setters, a missing text is passed over without a warning.
    if (engine::Text* text = textTime.Get())
        text->SetText(str);
}

void UIGameMode::SetTeamIcon(engine::Sprite* icon1, engine::Sprite* icon2)
{
    if (engine::Image* image = imgTeam1.Get())
        image->SetSprite(icon1);
    if (engine::Image* image = imgTeam2.Get())
        image->SetSprite(icon2);
}
