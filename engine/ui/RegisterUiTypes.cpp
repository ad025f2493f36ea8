/*
 * Connects the UI to the rest of the engine: its component types, the sprite loader, the hooks
 * that scene files and input call, and its two per-frame systems. RegisterUiTypes does this
 * through RunOnce and also adds ResetUiState as a reset handler. InstallHooks is shared by both
 * paths, so the hooks are in place after registration and again after each reset.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/RunOnce.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FingerAim.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutHints.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace engine
{
namespace
{
/// A `rect` of a scene file creates the object's UIRect (or adjusts the one a template copy brings). Left-out
/// members keep the UIRect's defaults, except the size offset, which is 0: a rectangle written in a file spans its
/// anchors unless it says otherwise.
void ApplySceneRect(SceneObject& object, const SceneFileRect& file)
{
    UIRect* rect = object.GetComponent<UIRect>();
    if (!rect)
    {
        rect = static_cast<UIRect*>(ObjectLifecycle::AddComponentDetached(object, std::make_unique<UIRect>()));
        // Done only for a rectangle created here. One that was already on the object keeps its
        // size offset unless the file gives another, so a template's size survives a scene entry
        // that sets just the anchors.
        rect->SetSizeOffset({0, 0});
    }
    // Each member is tested for presence and not for its value, so an explicit zero in the file is
    // applied while a left-out member changes nothing.
    if (file.anchorMin)
        rect->SetAnchorMin(*file.anchorMin);
    if (file.anchorMax)
        rect->SetAnchorMax(*file.anchorMax);
    if (file.pivot)
        rect->SetPivot(*file.pivot);
    if (file.anchorOffset)
        rect->SetAnchorOffset(*file.anchorOffset);
    if (file.sizeOffset)
        rect->SetSizeOffset(*file.sizeOffset);
}

// Passes plain function pointers, so calling it again merely sets the same three handlers.
void InstallHooks()
{
    SceneFile::SetRectHandler(&ApplySceneRect);
    InputScript::SetUiAim(&AimFinger);
    InputScript::SetUiShown(&ShownOnScreen);
}

void ResetUiState()
{
    // Installed anew at each boot: a test of another module may have replaced them.
    InstallHooks();
    // These calls take no object: they clear state the UI classes hold for the program as a whole.
    // A new UI class with state of that kind needs its own call here, or the state carries over a
    // reset.
    Canvas::ResetRegistry();
    UILayout::Reset();
    UIEvents::Reset();
    UIStamp::Reset();
}
} // namespace

void RegisterUiTypes()
{
    RunOnce(
        []
        {
            // The types of the modules that the UI builds on go in ahead of the UI's own.
            RegisterMathTypes();
            RegisterCoreTypes();
            RegisterInputTypes();
            RegisterRenderTypes();

            // Base classes stand ahead of the classes built on them: UIComponent before
            // ScrollView, Control before Slider, and Layout before LinearLayout before
            // HorizontalLayout. Keep to that order when adding a type.
            TypeRegistry::Register<UIComponent>();
            TypeRegistry::Register<UIRect>();
            TypeRegistry::Register<Canvas>();
            TypeRegistry::Register<UIGroup>();
            TypeRegistry::Register<ClipRect>();
            TypeRegistry::Register<Graphic>();
            TypeRegistry::Register<Image>();
            TypeRegistry::Register<Text>();
            TypeRegistry::Register<Control>();
            TypeRegistry::Register<Button>();
            TypeRegistry::Register<Toggle>();
            TypeRegistry::Register<ToggleGroup>();
            TypeRegistry::Register<Slider>();
            TypeRegistry::Register<Dropdown>();
            TypeRegistry::Register<DropdownItem>();
            TypeRegistry::Register<DropdownShield>();
            TypeRegistry::Register<InputField>();
            TypeRegistry::Register<ScrollView>();
            TypeRegistry::Register<Layout>();
            TypeRegistry::Register<GridLayout>();
            TypeRegistry::Register<LinearLayout>();
            TypeRegistry::Register<HorizontalLayout>();
            TypeRegistry::Register<VerticalLayout>();
            TypeRegistry::Register<FitToContent>();
            TypeRegistry::Register<LayoutHints>();
            TypeRegistry::Register<Sprite>();
            // Sprite is an asset as well as a registered type, so it also needs functions to load
            // and list it.
            Assets::RegisterLoader<Sprite>(&Sprite::Load, &Sprite::List);

            InstallHooks();
            // The FrameSystem value names the slot each system takes in the frame; the text is its
            // label.
            Engine::AddSystem(FrameSystem::UiPointerRouting, "ui pointer routing", &UIEvents::Route);
            Engine::AddSystem(FrameSystem::UiLayout, "ui layout", &UILayout::Update);
            Engine::AddResetHandler(&ResetUiState);
        });
}
} // namespace engine
