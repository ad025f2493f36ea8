#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/world/SingletonUI.h"
#include "gameplay/data/OrderedDic.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Armor;
class Gun;
class Item;

/// The loadout configuration screen of the battle: four page buttons, the main-gun and second-gun option lists
/// made from the gun templates, an item selection, and the button that opens a gun's statistics page.
class UIConfigInfos : public SingletonUI<UIConfigInfos>
{
    ENGINE_COMPONENT(UIConfigInfos, UIBase)
public:
    /// What every option record shares, whatever it offers.
    struct ConfigOption
    {
        virtual ~ConfigOption() = default;
        /// Whether selecting it enables the item-page button.
        bool canEditor = false;
        bool isAds = false;
        /// The slot key, or the item key for item options.
        std::string key;
        engine::Ref<engine::Text> targetText;
        engine::Ref<engine::UIRect> selectRect;
        /// The option's own button object.
        engine::Ref<engine::SceneObject> option;
    };
    template <class Handle>
    struct ConfigOptionInfo : ConfigOption
    {
        Handle item{};
    };
    using GunOption = ConfigOptionInfo<engine::Ref<Gun>>;
    using ItemOption = ConfigOptionInfo<std::shared_ptr<Item>>;
    using ArmorOption = ConfigOptionInfo<engine::Ref<Armor>>;

    static constexpr const char* MainGunKey = "MainGun";
    static constexpr const char* ViceGunKey = "ViceGun";

    std::vector<std::shared_ptr<GunOption>> _mianGunInfos;
    std::vector<std::shared_ptr<GunOption>> _viceGunInfos;
    std::vector<std::shared_ptr<ItemOption>> _itemInfos;
    std::vector<std::shared_ptr<ArmorOption>> _tankInfos;
    engine::Ref<engine::SceneObject> _curSelectPage;
    engine::Ref<engine::Image> _pageOptionImg;
    /// The gun of the last selected gun option.
    engine::Ref<Gun> _selectObj;
    int _selectItemIndex = 0;
    /// Per slot key, the option last selected for it (none until one is).
    std::map<std::string, std::shared_ptr<ConfigOption>> selectObjs;
    std::array<std::shared_ptr<ConfigOption>, 1> selectItems;

    engine::Ref<engine::Button> btnInfantry;
    engine::Ref<engine::Button> btnCavalry;
    engine::Ref<engine::Button> btnArmor;
    engine::Ref<engine::Button> btnArcraft;
    engine::Ref<engine::Button> btnConfig;
    /// The option template; its child 0 holds the label.
    engine::Ref<engine::SceneObject> objTemplateOption;
    std::vector<engine::Ref<engine::SceneObject>> pageObjs;
    std::vector<engine::Ref<engine::UIRect>> selectRects;
    std::vector<engine::Ref<engine::UIRect>> selectItemRects;
    std::vector<engine::Ref<engine::Transform>> contents;

    static void DeclareFields(engine::FieldList<UIConfigInfos>& f);

    void EntityOnAwake() override;
    /// Binds the page buttons, builds both gun lists from the gun templates, shows the infantry page and selects
    /// the first option of each list that has one.
    void EntityOnStart() override;
    void AddOption(const OrderedDic<engine::SceneObject*>& templates, engine::Transform* content,
                   std::vector<std::shared_ptr<GunOption>>& infos, engine::UIRect* selectRect, const std::string& key);
    void AddItemOption(const OrderedDic<engine::SceneObject*>& templates, engine::Transform* content,
                       std::vector<std::shared_ptr<ItemOption>>& infos, const std::string& key);
    void Select(const std::shared_ptr<GunOption>& option);
    void SelectItem(const std::shared_ptr<ItemOption>& option);
    void SelectConfigPage(engine::SceneObject* page, engine::Button* button);
    /// Closes the item page when it is open, else opens it for the selected gun.
    void ConfigItemPage();

private:
    engine::SceneObject* MakeOption(engine::Transform* content, const std::string& name, ConfigOption& option);
};
