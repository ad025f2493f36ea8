/*
 * Builds the settings pages by cloning row templates and ties each control to a setter that writes
 * the settings record; volume, brightness, shadows and quality also take effect at once. Setters
 * find their rows by creation order, so the sequence of Create calls in SetData and the numbers in
 * the setters belong together. The layout editor works on the live on-screen controls: a press
 * selects one, a drag moves it, and Big and Small resize it. Their positions and sizes reach the
 * record only through QuitLayout, which Sava calls.
 */
#include "ui/settings/UISet.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/render/Quality.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UILayout.h"
#include "framework/managers/InputManager.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/ScenesManager.h"
#include "gameplay/data/GameData.h"
#include "ui/hud/UIOperation.h"

#include <cmath>

void UISet::DeclareFields(engine::FieldList<UISet>& f)
{
    f.Add<&UISet::options>("options");
    f.Add<&UISet::contentTrans>("contentTrans");
    f.Add<&UISet::contents>("contents");
    f.Add<&UISet::toggleTemplate>("toggleTemplate");
    f.Add<&UISet::sliderTemplate>("sliderTemplate");
    f.Add<&UISet::dropdownTemplate>("dropdownTemplate");
    f.Add<&UISet::gameLight>("gameLight");
    f.Add<&UISet::imgSet>("imgSet");
    f.Add<&UISet::btnBig>("btnBig");
    f.Add<&UISet::btnSmall>("btnSmall");
    f.Add<&UISet::uiCamera>("uiCamera");
}

namespace
{
constexpr float SizeStep = 10;
constexpr float MaxWidth = 400;
constexpr float MinWidth = 50;

template <class T>
T* ChildComponent(engine::SceneObject* object, std::size_t index)
{
    if (!object || index >= object->GetTransform()->ChildCount())
        return nullptr;
    return object->GetTransform()->Child(index)->GetSceneObject()->template GetComponent<T>();
}

std::vector<engine::Text*> Texts(std::initializer_list<engine::Text*> texts)
{
    return std::vector<engine::Text*>(texts);
}
} // namespace

// The order must match UIOperation::LayoutSlots(), since EntityOnAwake and QuitLayout pair the two
// by index. A swapped pair would store one control's place under another's field.
std::array<engine::Ref<engine::UIRect>*, 8> UISet::Controls()
{
    return {&_move, &_rightFire, &_leftFire, &_aim, &_filling, &_run, &_jump, &_dog};
}

// Finds each control by its slot name below the operation screen. Without that screen or that name
// the reference is null, and the later steps pass over it.
void UISet::EntityOnAwake()
{
    UIOperation* operation = UIOperation::Instance();
    const auto slots = UIOperation::LayoutSlots();
    const auto controls = Controls();
    for (std::size_t i = 0; i < controls.size() && i < slots.size(); ++i)
    {
        engine::Transform* found = operation ? operation->GetTransform()->Find(slots[i].name) : nullptr;
        *controls[i] = found ? found->GetSceneObject()->GetComponent<engine::UIRect>() : nullptr;
    }
}

void UISet::EntityOnStart()
{
    // SetData comes first because everything below uses its rows and its record. It also binds
    // SelectInfo to option 4 before Layout is bound: with handlers run in that order, a click
    // first shows the background, then hides it, which leaves the editor on.
    SetData();
    if (options.size() > 4 && options[4])
        options[4]->onClick.Add([this] { Layout(); });
    if (options.size() > 5 && options[5])
        options[5]->onClick.Add([this] { Sava(); });
    if (options.size() > 6 && options[6])
        options[6]->onClick.Add([this] { Quit(); });
    if (engine::Button* b = btnSmall.Get())
        b->onClick.Add([this] { Small(); });
    if (engine::Button* b = btnBig.Get())
        b->onClick.Add([this] { Big(); });
    // The layout of a screen first shown this frame is not computed yet. The parent may be the canvas itself,
    // which has no rectangle of its own: the frame this screen is placed in is the parent's rectangle.
    engine::UILayout::Update();
    // Half the height of the parent's frame, for example 540 for a height of 1080. OnDragControl
    // adds it to the finger's height.
    if (auto* own = GetSceneObject()->GetComponent<engine::UIRect>())
        _dragY = own->ParentFrame().local.Size().y * 0.5f;

    // The record's values are shown without raising the change events, then applied whether or not they differ
    // from what the controls held.
    const float values[] = {_setData->volume,   _setData->brightness, _setData->viveSpeed,
                            _setData->aimSpeed, _setData->gyroSpeed,  _setData->fireSpeed};
    // Values, setters and sliders share one index, in the order of the CreateSlider calls. The
    // setter is needed besides the silent change because it also writes the percent text.
    void (UISet::*setters[])(float) = {&UISet::SetVolumeValue,   &UISet::SetBrightnessValue, &UISet::SetDefSpeedValue,
                                       &UISet::SetAimSpeedValue, &UISet::SetGyroSpeedValue,  &UISet::SetFireSpeedValue};
    for (std::size_t i = 0; i < _sliderInfos.size() && i < std::size(values); ++i)
    {
        if (engine::Slider* s = _sliderInfos[i].slider.Get())
            s->SetValueSilently(values[i]);
        (this->*setters[i])(values[i]);
    }

    LanguageManager& language = *LanguageManager::Instance();
    std::vector<engine::Text*> tabs;
    for (std::size_t i = 0; i < _optionInfos.size() && i < 4; ++i)
        tabs.push_back(_optionInfos[i].text.Get());
    language.AddTexts("setOptions", tabs);
    const char* buttonKeys[] = {"layout", "sava", "quit"};
    // Options 4, 5 and 6 take the keys 0, 1 and 2; the tabs before them were labelled above.
    for (std::size_t i = 4; i < options.size() && i < 7; ++i)
        if (engine::Text* t = ChildComponent<engine::Text>(options[i] ? options[i]->GetSceneObject() : nullptr, 0))
            language.AddText(buttonKeys[i - 4], t);
    // A missing row gives null rather than a shorter list, so the labels after it keep their
    // places.
    auto toggle = [this](std::size_t i) { return i < _toggleInfos.size() ? _toggleInfos[i].text.Get() : nullptr; };
    auto slider = [this](std::size_t i) { return i < _sliderInfos.size() ? _sliderInfos[i].text.Get() : nullptr; };
    engine::Text* quality = _dropdownInfos.empty() ? nullptr : _dropdownInfos[0].text.Get();
    // Toggle and slider numbers run on across the pages. The control page therefore takes toggles
    // 3 and 4 and sliders 2 to 5, not numbers starting from 0.
    language.AddTexts("gameOptions", Texts({toggle(0), toggle(1), quality}));
    language.AddTexts("audioOptions", Texts({slider(0)}));
    language.AddTexts("environmentOptions", Texts({toggle(2), slider(1)}));
    language.AddTexts("controlOptions", Texts({toggle(3), toggle(4), slider(2), slider(3), slider(4), slider(5)}));
    std::vector<engine::Text*> layoutLabels;
    for (const ButtonInfo& info : _buttonInfos)
        layoutLabels.push_back(info.text.Get());
    language.AddTexts("layoutOptions", layoutLabels);
}

// Builds the rows, loads the record, then pushes its values through the setters. The rows must
// exist first, because the setters update them by index.
void UISet::SetData()
{
    for (std::size_t i = 0; i < 5 && i < options.size() && i < contentTrans.size(); ++i)
        CreateOption(options[i].Get(), contentTrans[i].Get());
    auto content = [this](std::size_t tab) { return tab < contents.size() ? contents[tab].Get() : nullptr; };
    // The order of these calls fixes the numbers used in the setters: shadow is the third toggle
    // created, so SetShadowValue uses index 2. A new toggle placed earlier would shift the ones
    // after it.
    CreateToggle(content(0), [this](bool on) { SetGyroValue(on); });
    CreateToggle(content(0), [this](bool on) { SetAuxiliaryAimValue(on); });
    CreateToggle(content(2), [this](bool on) { SetShadowValue(on); });
    CreateToggle(content(3), [this](bool on) { SetGyroXValue(on); });
    CreateToggle(content(3), [this](bool on) { SetGyroYValue(on); });
    CreateSlider(content(1), [this](float v) { SetVolumeValue(v); });
    CreateSlider(content(2), [this](float v) { SetBrightnessValue(v); });
    CreateSlider(content(3), [this](float v) { SetDefSpeedValue(v); });
    CreateSlider(content(3), [this](float v) { SetAimSpeedValue(v); });
    CreateSlider(content(3), [this](float v) { SetGyroSpeedValue(v); });
    CreateSlider(content(3), [this](float v) { SetFireSpeedValue(v); });
    CreateDropdown(content(0), [this](int index) { SetQualityValue(index); });
    if (contentTrans.size() > 4 && contentTrans[4])
    {
        engine::Transform* page = contentTrans[4]->GetTransform();
        for (auto [path, action] :
             {std::pair{"Viewport/Content/Big", &UISet::Big}, std::pair{"Viewport/Content/Small", &UISet::Small}})
            if (engine::Transform* found = page->Find(path))
                CreateButton(found->GetSceneObject()->GetComponent<engine::Button>(),
                             [this, action = action] { (this->*action)(); });
    }

    GameData::Init();
    // From here the setters write into the record that GameData holds too, so a change counts in
    // memory before Sava is pressed.
    _setData = GameData::setData;
    SetBrightnessValue(_setData->brightness);
    // The two axis settings hold -1 for on and 1 for off, the others 1 and 0. Any other number
    // reads as off and is written back as the off value: a gyroX of 0 becomes 1.
    const bool states[] = {_setData->gyro == 1, _setData->auxiliaryAim == 1, _setData->shadow == 1,
                           _setData->gyroX == -1, _setData->gyroY == -1};
    void (UISet::*setters[])(bool) = {&UISet::SetGyroValue, &UISet::SetAuxiliaryAimValue, &UISet::SetShadowValue,
                                      &UISet::SetGyroXValue, &UISet::SetGyroYValue};
    for (std::size_t i = 0; i < std::size(states); ++i)
        (this->*setters[i])(states[i]);
    // The options first: a dropdown without them keeps its value at 0, showing "Low" whatever level runs.
    if (!_dropdownInfos.empty())
        if (engine::Dropdown* d = _dropdownInfos[0].dropdown.Get())
        {
            LanguageManager::Instance()->AddDropdown("quality", d);
            d->SetValueSilently(_setData->quality);
        }
    // Called directly, since the silent change above does not reach SetQualityValue.
    engine::Quality::SetCurrent(_setData->quality);
    ApplyLayout();
}

void UISet::EntityOnEnable()
{
    if (engine::Image* bg = imgSet.Get())
        bg->GetSceneObject()->SetActive(true);
    // While no options are built, SelectInfo stops at its range check and this does nothing.
    SelectInfo(0);
    if (UIOperation* operation = UIOperation::Instance())
        operation->SetOperatopnState(false);
}

void UISet::EntityOnDisable()
{
    // Without a selection, drags, Big and Small do nothing until a control is pressed again.
    _clickUI = nullptr;
    if (UIOperation* operation = UIOperation::Instance())
        operation->SetOperatopnState(true);
}

void UISet::SelectInfo(int index)
{
    if (index < 0 || index >= static_cast<int>(_optionInfos.size()))
        return;
    // A negative index means that no tab has been chosen yet, so there is no old one to reset.
    if (_curOptionInfo >= 0)
    {
        OptionInfo& old = _optionInfos[static_cast<std::size_t>(_curOptionInfo)];
        if (engine::Image* image = old.buttonImage.Get())
            image->SetColor({0, 0, 0, 0.4f});
        if (engine::UIRect* page = old.content.Get())
            page->GetSceneObject()->SetActive(false);
    }
    // Every other page is hidden too, so a page the scene left shown never shows beside the chosen one.
    for (std::size_t i = 0; i < _optionInfos.size(); ++i)
        if (engine::UIRect* page = _optionInfos[i].content.Get(); page && static_cast<int>(i) != index)
            page->GetSceneObject()->SetActive(false);
    // The new page is activated after all hiding is done, so choosing the current tab again leaves
    // its page shown.
    _curOptionInfo = index;
    OptionInfo& now = _optionInfos[static_cast<std::size_t>(index)];
    if (engine::Image* image = now.buttonImage.Get())
        image->SetColor({0.6f, 0.6f, 0.6f, 0.4f});
    if (engine::UIRect* page = now.content.Get())
        page->GetSceneObject()->SetActive(true);
    // Showing the background also ends layout editing, because EditorActive reads the editor's
    // state from it.
    if (engine::Image* bg = imgSet.Get())
        bg->GetSceneObject()->SetActive(true);
}

// Switches the layout editor by hiding or showing the background; hidden means editing.
void UISet::Layout()
{
    if (engine::Image* bg = imgSet.Get())
        bg->GetSceneObject()->SetActive(!bg->GetSceneObject()->OwnActive());
}

// The background's own active flag is the only record of the editor's state. Without a background
// image the editor counts as off.
bool UISet::EditorActive() const
{
    const engine::Image* bg = imgSet.Get();
    return bg && !bg->GetSceneObject()->OwnActive();
}

void UISet::Sava()
{
    // Must precede the save and the closing: it copies the controls' current positions and sizes
    // into the record.
    QuitLayout();
    GameData::setData = _setData;
    _setData->Sava();
    EntityDisable();
}

// Leaves without calling QuitLayout or Sava, so moved controls are not copied to the record and
// nothing is written here.
void UISet::Quit()
{
    ScenesManager::Instance()->Load("Menu");
}

// Serves both a click on the toggle and the loading in SetData. The toggle is set silently,
// because raising its change event would call the same setter again.
void UISet::StoreToggle(std::size_t index, std::int32_t SetRecord::*field, bool on, std::int32_t onValue,
                        std::int32_t offValue)
{
    if (index < _toggleInfos.size())
        if (engine::Toggle* t = _toggleInfos[index].toggle.Get())
            t->SetCheckedSilently(on);
    if (_setData)
        _setData.get()->*field = on ? onValue : offValue;
}

// Only the record and the percent text are updated. The slider's own position is set by the user
// or, at start, by EntityOnStart.
void UISet::StoreSlider(std::size_t index, float SetRecord::*field, float value)
{
    if (_setData)
        _setData.get()->*field = value;
    if (index < _sliderInfos.size())
        if (engine::Text* t = _sliderInfos[index].sliderValue.Get())
            t->SetText(Percent(value));
}

void UISet::SetGyroValue(bool on)
{
    // The leading :: selects the record type; plain SetData would name this class's method here.
    StoreToggle(0, &::SetData::gyro, on, 1, 0);
}

void UISet::SetAuxiliaryAimValue(bool on)
{
    StoreToggle(1, &::SetData::auxiliaryAim, on, 1, 0);
}

void UISet::SetShadowValue(bool on)
{
    StoreToggle(2, &::SetData::shadow, on, 1, 0);
    if (engine::Light* light = gameLight.Get())
        light->SetShadows(on ? engine::ShadowMode::Smooth : engine::ShadowMode::Off);
}

void UISet::SetGyroXValue(bool on)
{
    StoreToggle(3, &::SetData::gyroX, on, -1, 1);
}

void UISet::SetGyroYValue(bool on)
{
    StoreToggle(4, &::SetData::gyroY, on, -1, 1);
}

void UISet::SetVolumeValue(float value)
{
    StoreSlider(0, &::SetData::volume, value);
    engine::AudioListener::SetVolume(value);
}

void UISet::SetBrightnessValue(float value)
{
    StoreSlider(1, &::SetData::brightness, value);
    // In a run the day clock sets the light every frame, with this value as its floor.
    if (engine::Light* light = gameLight.Get())
        light->SetIntensity(value);
}

void UISet::SetDefSpeedValue(float value)
{
    StoreSlider(2, &::SetData::viveSpeed, value);
}

void UISet::SetAimSpeedValue(float value)
{
    StoreSlider(3, &::SetData::aimSpeed, value);
}

void UISet::SetGyroSpeedValue(float value)
{
    StoreSlider(4, &::SetData::gyroSpeed, value);
}

void UISet::SetFireSpeedValue(float value)
{
    StoreSlider(5, &::SetData::fireSpeed, value);
}

void UISet::SetQualityValue(int index)
{
    if (_setData)
        _setData->quality = index;
    engine::Quality::SetCurrent(index);
}

std::string UISet::Percent(float value)
{
    // Rounds instead of cutting off: 0.29f is slightly below 0.29, so times 100 it gives 28.99...,
    // which would be cut to 28 but is shown as "29%".
    return std::to_string(static_cast<long long>(std::round(static_cast<double>(value) * 100))) + "%";
}

engine::SceneObject* UISet::Row(engine::SceneObject* rowTemplate, engine::UIRect* content)
{
    if (!rowTemplate || !content)
        return nullptr;
    engine::SceneObject* row = engine::Instantiate(rowTemplate, content->GetSceneObject());
    // The copy is activated explicitly, so a template that is kept hidden still gives visible
    // rows.
    row->SetActive(true);
    return row;
}

void UISet::CreateOption(engine::Button* button, engine::UIRect* content)
{
    OptionInfo info;
    info.button = button;
    info.content = content;
    if (button)
    {
        info.text = ChildComponent<engine::Text>(button->GetSceneObject(), 0);
        info.buttonImage = button->GetSceneObject()->GetComponent<engine::Image>();
        // Taken before the entry is added, so it equals the entry's future position: with three
        // options present, this one gets 3.
        const int index = static_cast<int>(_optionInfos.size());
        button->onClick.Add([this, index] { SelectInfo(index); });
    }
    // Added even without a button, so that the numbers of later options still match options and
    // contentTrans.
    _optionInfos.push_back(info);
}

void UISet::CreateToggle(engine::UIRect* content, OnVoid<bool> action)
{
    ToggleInfo info;
    if (engine::SceneObject* row = Row(toggleTemplate.Get(), content))
    {
        info.text = ChildComponent<engine::Text>(row, 0);
        info.toggle = ChildComponent<engine::Toggle>(row, 1);
        if (engine::Toggle* t = info.toggle.Get())
            t->onValueChanged.Add(std::move(action));
    }
    // Added even when no row could be made; otherwise every later toggle would move down one index
    // and its setter would reach the wrong row. The sliders follow the same rule.
    _toggleInfos.push_back(info);
}

void UISet::CreateSlider(engine::UIRect* content, OnVoid<float> action)
{
    SliderInfo info;
    if (engine::SceneObject* row = Row(sliderTemplate.Get(), content))
    {
        info.text = ChildComponent<engine::Text>(row, 0);
        info.slider = ChildComponent<engine::Slider>(row, 1);
        if (engine::Slider* s = info.slider.Get())
        {
            // The percent text is the fourth child of the slider itself, not of the row.
            info.sliderValue = ChildComponent<engine::Text>(s->GetSceneObject(), 3);
            s->onValueChanged.Add(std::move(action));
        }
    }
    _sliderInfos.push_back(info);
}

void UISet::CreateDropdown(engine::UIRect* content, OnVoid<int> action)
{
    DropdownInfo info;
    if (engine::SceneObject* row = Row(dropdownTemplate.Get(), content))
    {
        info.text = ChildComponent<engine::Text>(row, 0);
        info.dropdown = ChildComponent<engine::Dropdown>(row, 1);
        if (engine::Dropdown* d = info.dropdown.Get())
            d->onValueChanged.Add(std::move(action));
    }
    _dropdownInfos.push_back(info);
}

void UISet::CreateButton(engine::Button* button, OnVoid<> action)
{
    ButtonInfo info;
    info.button = button;
    if (button)
    {
        info.text = ChildComponent<engine::Text>(button->GetSceneObject(), 0);
        button->onClick.Add(std::move(action));
    }
    _buttonInfos.push_back(info);
}

// The reverse of QuitLayout: hands the record to the operation screen to place its controls. Does
// nothing while either is missing.
void UISet::ApplyLayout()
{
    if (UIOperation* operation = UIOperation::Instance(); operation && _setData)
        operation->ApplyLayout(*_setData);
}

void UISet::EntityOnUpdate()
{
    const auto touches = engine::Input::Touches();
    if (touches.empty())
        return;
    InputManager* input = InputManager::Instance();
    // The first touch that began this frame becomes the tracked one, even if another finger was
    // tracked before. Taking only one keeps a single control in hand.
    for (const engine::Touch& touch : touches)
        if (touch.phase == engine::TouchPhase::Began)
        {
            _touch = touch;
            OnPress(input->GetPointerEventData(touch.position));
            break;
        }
    for (const engine::Touch& touch : touches)
    {
        // Fingers other than the tracked one can neither drag nor clear the selection.
        if (touch.fingerId != _touch.fingerId)
            continue;
        if (touch.phase == engine::TouchPhase::Moved)
            OnDragControl(input->GetPointerEventData(touch.position));
        else if (touch.phase == engine::TouchPhase::Ended && !input->GetPointerEventData(touch.position))
            _clickUI = nullptr;
        break;
    }
}

void UISet::OnPress(const std::optional<engine::PointerEvent>& event)
{
    if (!event || !EditorActive())
        return;
    engine::SceneObject* hit = event->enterObject.Get();
    if (!hit)
    {
        _clickUI = nullptr;
        return;
    }
    // A hit on anything that is not a layout control falls through and keeps the selection.
    // Otherwise pressing the Big or Small button would drop the very control it is meant to
    // resize.
    for (const UIOperation::LayoutSlot& slot : UIOperation::LayoutSlots())
        if (hit->Name() == slot.name)
        {
            _clickUI = hit->GetComponent<engine::UIRect>();
            return;
        }
}

void UISet::OnDragControl(const std::optional<engine::PointerEvent>& event)
{
    engine::UIRect* control = _clickUI.Get();
    // The pointer must still be over the selected control; a move that lands on another object is
    // ignored. EditorActive need not be asked for the selection to exist, as OnPress selects only
    // while editing.
    if (!event || !control || event->enterObject.Get() != control->GetSceneObject())
        return;
    auto* own = GetSceneObject()->GetComponent<engine::UIRect>();
    engine::Vector2 local;
    if (!own || !engine::RectUtility::ScreenToLocal(*own, event->position, uiCamera.Get(), local))
        return;
    // The finger holds the control by its centre, whatever the control's pivot.
    const float height = control->Size().y;
    // With height 100, pivot 0, _dragY 540 and local.y 30 the offset is 30 - (50 - 540) = 520.
    // With the pivot at 0.5 it is 570: the lower pivot is placed 50 lower, which puts the centre
    // at the same height.
    control->SetAnchorOffset({local.x, local.y - (height * (0.5f - control->Pivot().y) - _dragY)});
}

void UISet::OnRelease(const std::optional<engine::PointerEvent>& event)
{
    if (!event)
        _clickUI = nullptr;
}

void UISet::Big()
{
    engine::UIRect* control = _clickUI.Get();
    // Only the width is tested, before the step, and both sides then grow by 10. A width offset of
    // 390 becomes 400, and the next press is refused.
    if (!control || control->SizeOffset().x >= MaxWidth)
        return;
    control->SetSizeOffset(control->SizeOffset() + engine::Vector2{SizeStep, SizeStep});
}

void UISet::Small()
{
    engine::UIRect* control = _clickUI.Get();
    // The same test downwards: 60 becomes 50, and then no further step is taken. Both sides shrink
    // equally, so their difference is kept.
    if (!control || control->SizeOffset().x <= MinWidth)
        return;
    control->SetSizeOffset(control->SizeOffset() - engine::Vector2{SizeStep, SizeStep});
}

// Copies the live controls into the record and saves it. A control that was not found keeps the
// position and size already recorded.
void UISet::QuitLayout()
{
    if (!_setData)
        return;
    const auto slots = UIOperation::LayoutSlots();
    const auto controls = Controls();
    // Slot i names the record fields for control i, so the same index must be used for both lists
    // here and in the size loop below.
    for (std::size_t i = 0; i < controls.size() && i < slots.size(); ++i)
        if (engine::UIRect* rect = controls[i]->Get())
            _setData.get()->*slots[i].position = ::SetData::Vector2(rect->AnchorOffset());
    for (std::size_t i = 0; i < controls.size() && i < slots.size(); ++i)
        if (engine::UIRect* rect = controls[i]->Get())
            _setData.get()->*slots[i].size = ::SetData::Vector2(rect->SizeOffset());
    _setData->Sava();
}
