/*
 * Builds the loadout option lists by cloning one template per gun, and tracks which page, option
 * and gun are current. EntityOnAwake empties the records; EntityOnStart then wires the buttons and
 * fills both gun lists, and from there clicks arrive through Select, SelectItem and
 * SelectConfigPage. Select stores the gun that ConfigItemPage later hands to the "ItemConfig"
 * page. All three selection paths set whether btnConfig can be pressed, so the latest call
 * decides.
 */
#include "ui/battle/UIConfigInfos.h"

#include "engine/core/Log.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/Human.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/ResourceData.h"
#include "ui/battle/UIItemConfigPage.h"

namespace
{
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

// An index past the end gives null, just like an unset entry, so callers handle a short list and
// an empty slot in the same way.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t index)
{
    return index < list.size() ? list[index].Get() : nullptr;
}

/// Shows `frame` as the first child of `option`, at its origin.
void Frame(engine::UIRect* frame, engine::SceneObject* option)
{
    if (!frame || !option)
        return;
    frame->GetSceneObject()->SetActive(true);
    frame->GetTransform()->SetParent(option->GetTransform(), false);
    // This takes index 0 away from the label. MakeOption has stored the label in targetText by
    // then, so look it up there and not by child index once an option has been framed.
    frame->GetTransform()->MoveToIndex(0);
    frame->SetAnchorOffset({0, 0});
}
} // namespace

void UIConfigInfos::DeclareFields(engine::FieldList<UIConfigInfos>& f)
{
    f.Add<&UIConfigInfos::btnInfantry>("btnInfantry");
    f.Add<&UIConfigInfos::btnCavalry>("btnCavalry");
    f.Add<&UIConfigInfos::btnArmor>("btnArmor");
    f.Add<&UIConfigInfos::btnArcraft>("btnArcraft");
    f.Add<&UIConfigInfos::btnConfig>("btnConfig");
    f.Add<&UIConfigInfos::objTemplateOption>("objTemplateOption");
    f.Add<&UIConfigInfos::pageObjs>("pageObjs");
    f.Add<&UIConfigInfos::selectRects>("selectRects");
    f.Add<&UIConfigInfos::selectItemRects>("selectItemRects");
    f.Add<&UIConfigInfos::contents>("contents");
}

void UIConfigInfos::EntityOnAwake()
{
    _mianGunInfos.clear();
    _viceGunInfos.clear();
    _itemInfos.clear();
    _tankInfos.clear();
    selectObjs.clear();
    selectItems = {};
}

void UIConfigInfos::EntityOnStart()
{
    engine::Button* const buttons[] = {btnInfantry.Get(), btnCavalry.Get(), btnArmor.Get(), btnArcraft.Get()};
    for (std::size_t i = 0; i < 4; ++i)
        if (engine::Button* button = buttons[i])
        {
            // Buttons and pages pair up by position: btnArmor is button 2 and opens pageObjs[2].
            // Without a page at that index the click still hides the current page and shows none.
            engine::Ref<engine::SceneObject> page = At(pageObjs, i);
            engine::Ref<engine::Button> self = button;
            button->onClick.Add([this, page, self] { SelectConfigPage(page.Get(), self.Get()); });
        }
    if (engine::Button* button = btnConfig.Get())
        button->onClick.Add([this] { ConfigItemPage(); });
    // A named local, because `guns` may refer to it through both AddOption calls. With no gun
    // table both lists stay empty and the front() calls below are skipped.
    const OrderedDic<engine::SceneObject*> none;
    const auto& guns = ResourceData::Instance()->gunDic ? *ResourceData::Instance()->gunDic : none;
    AddOption(guns, At(contents, 0), _mianGunInfos, At(selectRects, 0), MainGunKey);
    AddOption(guns, At(contents, 1), _viceGunInfos, At(selectRects, 1), ViceGunKey);
    // The page comes before the options: SelectConfigPage switches btnConfig off, and Select then
    // sets it from the option's canEditor. The second list is selected last, so _selectObj starts
    // as that list's first gun when it has one.
    SelectConfigPage(At(pageObjs, 0), btnInfantry.Get());
    if (!_mianGunInfos.empty())
        Select(_mianGunInfos.front());
    if (!_viceGunInfos.empty())
        Select(_viceGunInfos.front());
    if (!_itemInfos.empty())
        SelectItem(_itemInfos.front());
}

// Uses `content` and objTemplateOption unchecked; both callers test them first. The label is
// optional, and an option without one keeps a null targetText.
engine::SceneObject* UIConfigInfos::MakeOption(engine::Transform* content, const std::string& name,
                                               ConfigOption& option)
{
    engine::SceneObject* copy = engine::Instantiate(objTemplateOption.Get(), content->GetSceneObject());
    copy->SetActive(true);
    // Named after what it offers, so that each option has a path of its own.
    copy->SetName(name);
    option.option = copy;
    if (copy->GetTransform()->ChildCount() > 0)
        if (auto* label = copy->GetTransform()->Child(0)->GetSceneObject()->GetComponent<engine::Text>())
        {
            option.targetText = label;
            // The name serves as the text key too, so the label shows whatever LanguageManager
            // holds for it.
            LanguageManager::Instance()->SetText(name, label);
        }
    return copy;
}

void UIConfigInfos::AddOption(const OrderedDic<engine::SceneObject*>& templates, engine::Transform* content,
                              std::vector<std::shared_ptr<GunOption>>& infos, engine::UIRect* selectRect,
                              const std::string& key)
{
    // Done before the check below, so the key exists with an empty choice even when the list can't
    // be built. An existing choice is left as it is.
    selectObjs.try_emplace(key);
    if (!content || !objTemplateOption)
    {
        engine::Log::Warning("UIConfigInfos: no option template or parent for \"" + key + "\"");
        return;
    }
    for (const auto& [name, object] : templates)
    {
        auto option = std::make_shared<GunOption>();
        engine::SceneObject* copy = MakeOption(content, name, *option);
        // A template without a Gun still gets an option, with a null item. Selecting it clears
        // _selectObj, and ConfigItemPage then opens nothing.
        option->item = object ? object->GetComponent<Gun>() : nullptr;
        option->key = key;
        option->selectRect = selectRect;
        infos.push_back(option);
        if (auto* button = copy->GetComponent<engine::Button>())
        {
            // The list owns the record and the button only watches it. A strong pointer here would
            // keep the record alive as long as the button's handler; this way a click after the
            // lists are cleared does nothing.
            std::weak_ptr<GunOption> weak = option;
            button->onClick.Add(
                [this, weak]
                {
                    if (auto o = weak.lock())
                        Select(o);
                });
        }
    }
}

void UIConfigInfos::AddItemOption(const OrderedDic<engine::SceneObject*>& templates, engine::Transform* content,
                                  std::vector<std::shared_ptr<ItemOption>>& infos, const std::string& key)
{
    if (!content || !objTemplateOption)
    {
        engine::Log::Warning("UIConfigInfos: no option template or parent for \"" + key + "\"");
        return;
    }
    for (const auto& entry : templates)
    {
        const std::string& name = entry.first;
        // Inside the loop, so an empty template list adds no key, unlike in AddOption.
        selectObjs.try_emplace(key);
        auto option = std::make_shared<ItemOption>();
        engine::SceneObject* copy = MakeOption(content, name, *option);
        // No throwable offered here has a record of its own yet: the option names the item only.
        option->key = name;
        infos.push_back(option);
        if (auto* button = copy->GetComponent<engine::Button>())
        {
            std::weak_ptr<ItemOption> weak = option;
            button->onClick.Add(
                [this, weak]
                {
                    if (auto o = weak.lock())
                        SelectItem(o);
                });
        }
    }
}

void UIConfigInfos::Select(const std::shared_ptr<GunOption>& option)
{
    if (!option)
        return;
    // Each list has a single frame that moves from option to option, so the previous choice needs
    // no unmarking.
    Frame(option->selectRect.Get(), option->option.Get());
    // Main and second gun have different keys and don't replace each other here, but _selectObj is
    // shared: the gun clicked last in either list is the one the statistics page shows.
    selectObjs[option->key] = option;
    _selectObj = option->item;
    if (engine::Button* button = btnConfig.Get())
        button->SetInteractable(option->canEditor);
}

void UIConfigInfos::SelectItem(const std::shared_ptr<ItemOption>& option)
{
    if (!option)
        return;
    // Choices go round the slots in turn. selectItems holds one slot, so 0 % 1 and 1 % 1 both give
    // 0 and each choice replaces the one before.
    const std::size_t slot = static_cast<std::size_t>(_selectItemIndex) % selectItems.size();
    Frame(At(selectItemRects, slot), option->option.Get());
    selectItems[slot] = option;
    ++_selectItemIndex;
    // Items have no statistics page to open. _selectObj still holds the last gun.
    if (engine::Button* button = btnConfig.Get())
        button->SetInteractable(false);
}

void UIConfigInfos::SelectConfigPage(engine::SceneObject* page, engine::Button* button)
{
    // The old page is hidden before the new one is shown, and likewise greyed before whitened.
    // Clicking the current page's button therefore leaves it visible and white; the reverse order
    // would hide it.
    if (engine::SceneObject* current = _curSelectPage.Get())
        current->SetActive(false);
    if (engine::Image* previous = _pageOptionImg.Get())
        previous->SetColor(Grey);
    if (page)
        page->SetActive(true);
    _curSelectPage = page;
    engine::Image* image = button ? button->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
    if (image)
        image->SetColor(White);
    // Stored even when null, so the next switch doesn't recolour an image that is no longer
    // current.
    _pageOptionImg = image;
    if (engine::Button* config = btnConfig.Get())
        config->SetInteractable(false);
    if (UIBase* itemPage = UIManager::Instance()->Get("ItemConfig"))
        itemPage->EntityDisable();
}

void UIConfigInfos::ConfigItemPage()
{
    auto* page = UIManager::Instance()->Get<UIItemConfigPage>("ItemConfig");
    // Closing is tested first, so an open page can be closed even when no gun is selected.
    if (page && page->active)
    {
        page->EntityDisable();
        return;
    }
    if (!page || !_selectObj)
        return;
    page->EntityEnable();
    page->SetGun(_selectObj.Get());
}
