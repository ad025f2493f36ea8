#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SetData;

/// The run's settings screen: five tabs (game, audio, light, controls, layout), save and quit. The rows of the
/// first four tabs are made from three row templates; each writes its field of the settings record as soon as it
/// changes and applies sound, light, shadows and quality at once. With its background `imgSet` off (the layout
/// tab) the screen is the touch-layout editor: a touched control is selected, dragged and resized in steps of 10.
class UISet : public SingletonUI<UISet>
{
    ENGINE_COMPONENT(UISet, UIBase)
public:
    /// The settings record (the screen's own SetData() shadows the class name).
    using SetRecord = ::SetData;
    struct OptionInfo
    {
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> buttonImage;
        engine::Ref<engine::UIRect> content;
    };
    struct ToggleInfo
    {
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Toggle> toggle;
    };
    struct SliderInfo
    {
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Slider> slider;
        engine::Ref<engine::Text> sliderValue;
    };
    struct DropdownInfo
    {
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Dropdown> dropdown;
    };
    struct ButtonInfo
    {
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Button> button;
    };

    /// 0 to 4 the tabs, 5 save, 6 quit.
    std::vector<engine::Ref<engine::Button>> options;
    /// The five tab pages.
    std::vector<engine::Ref<engine::UIRect>> contentTrans;
    /// The parents of the rows of tabs 0 to 3.
    std::vector<engine::Ref<engine::UIRect>> contents;
    engine::Ref<engine::SceneObject> toggleTemplate;
    engine::Ref<engine::SceneObject> sliderTemplate;
    engine::Ref<engine::SceneObject> dropdownTemplate;
    engine::Ref<engine::Light> gameLight;
    /// The background; while it is off the layout editor is active.
    engine::Ref<engine::Image> imgSet;
    engine::Ref<engine::Button> btnBig;
    engine::Ref<engine::Button> btnSmall;
    engine::Ref<engine::Camera> uiCamera;

    std::vector<OptionInfo> _optionInfos;
    std::vector<ToggleInfo> _toggleInfos;
    std::vector<SliderInfo> _sliderInfos;
    std::vector<DropdownInfo> _dropdownInfos;
    std::vector<ButtonInfo> _buttonInfos;
    /// Index in `_optionInfos` of the selected tab, or -1.
    int _curOptionInfo = -1;
    /// The record being edited: the very object GameData::setData.
    std::shared_ptr<::SetData> _setData;

    // The layout editor: the eight touch controls, in the order of UIOperation::LayoutSlots.
    engine::Ref<engine::UIRect> _move;
    engine::Ref<engine::UIRect> _rightFire;
    engine::Ref<engine::UIRect> _leftFire;
    engine::Ref<engine::UIRect> _aim;
    engine::Ref<engine::UIRect> _filling;
    engine::Ref<engine::UIRect> _run;
    engine::Ref<engine::UIRect> _jump;
    engine::Ref<engine::UIRect> _dog;
    /// The selected control, or null.
    engine::Ref<engine::UIRect> _clickUI;
    /// The touch of the last press (only its finger id is used afterwards).
    engine::Touch _touch;
    /// Half the height of the parent's rectangle.
    float _dragY = 0;

    static void DeclareFields(engine::FieldList<UISet>& f);

    void EntityOnAwake() override;
    void EntityOnStart() override;
    void EntityOnEnable() override;
    void EntityOnDisable() override;
    void EntityOnUpdate() override;

    /// Builds the tabs and rows and applies the record and the touch layout.
    void SetData();
    void SelectInfo(int index);
    /// Switches `imgSet` to the opposite.
    void Layout();
    /// Stores the layout, writes the settings file and closes the screen.
    void Sava();
    /// Back to the menu; nothing is written.
    void Quit();

    void SetGyroValue(bool on);
    void SetAuxiliaryAimValue(bool on);
    void SetShadowValue(bool on);
    void SetGyroXValue(bool on);
    void SetGyroYValue(bool on);
    void SetVolumeValue(float value);
    void SetBrightnessValue(float value);
    void SetDefSpeedValue(float value);
    void SetAimSpeedValue(float value);
    void SetGyroSpeedValue(float value);
    void SetFireSpeedValue(float value);
    void SetQualityValue(int index);

    void CreateOption(engine::Button* button, engine::UIRect* content);
    void CreateToggle(engine::UIRect* content, OnVoid<bool> action);
    void CreateSlider(engine::UIRect* content, OnVoid<float> action);
    void CreateDropdown(engine::UIRect* content, OnVoid<int> action);
    void CreateButton(engine::Button* button, OnVoid<> action);

    /// The editor's press: selects one of the eight controls (only while the editor is active).
    void OnPress(const std::optional<engine::PointerEvent>& event);
    /// The editor's drag: the selected control follows the finger while the finger is over it.
    void OnDragControl(const std::optional<engine::PointerEvent>& event);
    /// Without an event clears the selection.
    void OnRelease(const std::optional<engine::PointerEvent>& event);
    /// The selected control grows by 10 while narrower than 400.
    void Big();
    /// The selected control shrinks by 10 while wider than 50.
    void Small();
    /// Stores the eight controls' places and sizes into the record and writes the settings file.
    void QuitLayout();

    /// "P0": the fraction as a whole percentage, rounded half away from zero ("50%").
    static std::string Percent(float value);
    /// Applies the touch layout of the record to the eight controls.
    void ApplyLayout();
    bool EditorActive() const;

private:
    std::array<engine::Ref<engine::UIRect>*, 8> Controls();
    /// Shows toggle row `index` as `on` (without its event) and writes `onValue` or `offValue` into `field`.
    void StoreToggle(std::size_t index, std::int32_t SetRecord::*field, bool on, std::int32_t onValue,
                     std::int32_t offValue);
    /// Writes `value` into `field` and shows it in slider row `index`'s value text.
    void StoreSlider(std::size_t index, float SetRecord::*field, float value);
    engine::SceneObject* Row(engine::SceneObject* rowTemplate, engine::UIRect* content);
};
