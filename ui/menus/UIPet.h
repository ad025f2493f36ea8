#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/UIBase.h"

#include <cstdint>
#include <string>

/// The menu's pet page: the first pet comes with one rewarded ad; then the type buttons choose among the unlocked
/// pets at once, and a locked type is unlocked by another ad, at most one unlock per calendar day. Every unlocked
/// type adds 1 m to the dog's search range of 20 m.
class UIPet : public UIBase
{
    ENGINE_COMPONENT(UIPet, UIBase)
public:
    static constexpr float BaseRange = 20;

    /// The pet models, one child per type, at most one shown.
    engine::Ref<engine::Transform> dog;
    /// The type buttons, child i for type i, each with an image.
    engine::Ref<engine::Transform> petTypeContent;
    engine::Ref<engine::SceneObject> petType;
    /// The marker put on the pressed type button.
    engine::Ref<engine::UIRect> select;
    engine::Ref<engine::Button> ads;
    engine::Ref<engine::Text> unlockTxt;
    engine::Ref<engine::Text> petInfoTxt;
    /// The type whose model is shown.
    std::int32_t _curIndex = 0;

    static void DeclareFields(engine::FieldList<UIPet>& f);

    void EntityOnStart() override;
    /// A saved pet the page cannot show (a type past its buttons or models) becomes the first unlocked type it
    /// shows, else type 0.
    void BoundPet();
    /// Binds the type buttons from `index` on to AdsTypeListener.
    void AddAdsEvent(int index);
    /// The range and the information text; the record's range (not saved here).
    void SetInfo();
    /// The first pet's ad.
    void Ads();
    /// A type button pressed: shows its model; an unlocked type becomes the pet, a locked one arms the ad button.
    void AdsTypeListener(int type);
    /// Unlocks `type` by an ad, unless a pet was unlocked today.
    void UnlockPet(int type);
    /// Whether the last unlock was today's local date; then it shows the refusal.
    bool IsToday() const;
    /// The types the page offers: as many as there are both type buttons and models, at most the record's 18.
    int TypeCount() const;
    /// Today's local date as ticks, time of day zero.
    static std::int64_t Today();

private:
    void Colour(int type, bool current) const;
    void ShowModel(int type, bool shown) const;
};
