/*
 * Lets the player obtain, preview and choose pets, with the saved record as the source of truth.
 * On start the saved choice is bounded to what the page can show, and the page offers either the
 * first pet's ad or the type buttons. A type press previews its model and then either selects the
 * pet or re-arms the ad button for UnlockPet. Both ad rewards mark the pet as unlocked, stamp the
 * day, recompute the search range through SetInfo and save.
 */
#include "ui/menus/UIPet.h"

#include "engine/core/Clock.h"
#include "engine/core/FloatText.h"
#include "engine/ui/Image.h"
#include "framework/managers/LanguageManager.h"
#include "gameplay/data/GameData.h"
#include "services/ads/AdsManager.h"
#include "ui/popups/UIHint.h"

#include <algorithm>
#include <sstream>

void UIPet::DeclareFields(engine::FieldList<UIPet>& f)
{
    f.Add<&UIPet::dog>("dog");
    f.Add<&UIPet::petTypeContent>("petTypeContent");
    f.Add<&UIPet::petType>("petType");
    f.Add<&UIPet::select>("select");
    f.Add<&UIPet::ads>("ads");
    f.Add<&UIPet::unlockTxt>("unlockTxt");
    f.Add<&UIPet::petInfoTxt>("petInfoTxt");
}

namespace
{
void Shown(engine::SceneObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

// An index of -1, which stands for no pet, or one past the last child gives null. Shown and the
// helpers below accept that, so callers need not check first.
engine::SceneObject* ChildOf(const engine::Ref<engine::Transform>& parent, int index)
{
    engine::Transform* t = parent.Get();
    if (!t || index < 0 || static_cast<std::size_t>(index) >= t->ChildCount())
        return nullptr;
    return t->Child(static_cast<std::size_t>(index))->GetSceneObject();
}
} // namespace

// The smallest count wins: 6 buttons, 5 models and 18 record entries give 5. An index below the
// result is therefore valid for the buttons, the models and, where the record has its list,
// dogAds.
int UIPet::TypeCount() const
{
    const SavaData* sava = GameData::savaData.get();
    std::size_t n = std::min(petTypeContent ? petTypeContent->ChildCount() : 0, dog ? dog->ChildCount() : 0);
    if (sava && sava->dogAds)
        n = std::min(n, sava->dogAds->size());
    return static_cast<int>(n);
}

std::int64_t UIPet::Today()
{
    engine::DateTime now = engine::Clock::Now();
    return engine::Clock::ToTicks({now.year, now.month, now.day});
}

void UIPet::EntityOnStart()
{
    // Assigned, not added: the ad button has one handler at a time, and AdsTypeListener later
    // replaces this one with UnlockPet.
    if (engine::Button* b = ads.Get())
        b->onClick = GetBtnEvent({[this] { Ads(); }});
    if (engine::Text* t = unlockTxt.Get())
        LanguageManager::Instance()->AddText("unlock", t);
    SavaData& sava = *GameData::savaData;
    // Must run before the pet is read below, as it may change sava.dog.
    BoundPet();
    const bool none = sava.dog == -1;
    Shown(ads ? ads->GetSceneObject() : nullptr, none);
    Shown(petType.Get(), !none);
    if (!none)
        Colour(sava.dog, true);
    AddAdsEvent(0);
    SetInfo();
}

void UIPet::BoundPet()
{
    SavaData& sava = *GameData::savaData;
    const int types = TypeCount();
    // Also returns for -1 when no pet is owned yet, so that state survives.
    if (sava.dog < types)
        return;
    int bounded = -1;
    for (int i = 0; i < types && bounded < 0; ++i)
        if ((*sava.dogAds)[static_cast<std::size_t>(i)] != 0)
            bounded = i;
    // With 5 types, a saved pet 7 and dogAds starting 0, 0, 1, 0, 1, the result is 2. With none
    // unlocked it is 0, and with no types at all -1. The change stays in memory until something
    // saves the record.
    sava.dog = bounded >= 0 ? bounded : (types > 0 ? 0 : -1);
}

void UIPet::AddAdsEvent(int index)
{
    for (int i = std::max(index, 0); i < TypeCount(); ++i)
        if (engine::SceneObject* o = ChildOf(petTypeContent, i))
            if (auto* b = o->GetComponent<engine::Button>())
                b->onClick = GetBtnEvent({[this, i] { AdsTypeListener(i); }});
}

void UIPet::SetInfo()
{
    SavaData& sava = *GameData::savaData;
    // Counts the entries equal to 1, the value the ad rewards write, over the whole list and not
    // just the types shown: three unlocked pets give 20 + 3 = 23.
    const float range =
        BaseRange + static_cast<float>(std::count(sava.dogAds->begin(), sava.dogAds->end(), std::int32_t{1}));
    LanguageManager& language = *LanguageManager::Instance();
    std::ostringstream text;
    text << language.GetSingleton("petInfos", 0) << ":" << engine::FloatText(range) << "m\n\n"
         << language.GetSingleton("petInfos", 1) << "\n[<color=#ff4500>" << language.GetSingleton("petInfos", 2)
         << "</color>]";
    if (engine::Text* t = petInfoTxt.Get())
        t->SetText(text.str());
    sava.dogRange = range;
}

void UIPet::Ads()
{
    AdsManager* manager = AdsManager::Instance();
    manager->Play(manager->mainAds, AdsType::Reward, "pet",
                  AdsReward(this,
                            [](UIPet& self)
                            {
                                SavaData& sava = *GameData::savaData;
                                self._curIndex = 0;
                                sava.dog = 0;
                                (*sava.dogAds)[0] = 1;
                                // The first pet uses up the day's unlock too: UnlockPet refuses
                                // another until the date changes.
                                sava.petTicks = Today();
                                // The range first, so the file holds the range of the pets it lists.
                                self.SetInfo();
                                sava.Sava();
                                Shown(self.ads ? self.ads->GetSceneObject() : nullptr, false);
                                Shown(self.petType.Get(), true);
                                self.Colour(0, true);
                            }));
}

void UIPet::AdsTypeListener(int type)
{
    // Keeps the dogAds access below within the list.
    if (type < 0 || type >= TypeCount())
        return;
    if (engine::UIRect* marker = select.Get())
    {
        marker->GetSceneObject()->SetActive(true);
        // The marker and the buttons share their frame and anchors on the page.
        if (engine::SceneObject* button = ChildOf(petTypeContent, type))
            if (auto* rect = button->GetComponent<engine::UIRect>())
                marker->SetAnchorOffset(rect->AnchorOffset());
    }
    // Hiding comes before showing, so pressing the type already shown leaves its model visible;
    // the reverse order would hide it.
    ShowModel(_curIndex, false);
    ShowModel(type, true);
    _curIndex = type;
    SavaData& sava = *GameData::savaData;
    if ((*sava.dogAds)[static_cast<std::size_t>(type)] != 0)
    {
        // The old pet is greyed before the new one is lit, so pressing the current pet again
        // leaves it lit.
        Colour(sava.dog, false);
        Colour(type, true);
        Shown(ads ? ads->GetSceneObject() : nullptr, false);
        sava.dog = type;
        sava.Sava();
        return;
    }
    // A locked type is only previewed: the saved pet and the button colours stay as they are. The
    // handler carries this type, and pressing another locked type replaces it.
    Shown(ads ? ads->GetSceneObject() : nullptr, true);
    if (engine::Button* b = ads.Get())
        b->onClick = GetBtnEvent({[this, type] { UnlockPet(type); }});
}

void UIPet::UnlockPet(int type)
{
    // Checked before the ad is requested, so a refused press plays no ad.
    if (IsToday())
        return;
    AdsManager* manager = AdsManager::Instance();
    manager->Play(manager->mainAds, AdsType::Reward, "pet",
                  AdsReward(this,
                            [type](UIPet& self)
                            {
                                SavaData& sava = *GameData::savaData;
                                // The record must still name the old pet here and for the colour
                                // below, which is why sava.dog is assigned only afterwards.
                                self.ShowModel(sava.dog, false);
                                self.ShowModel(type, true);
                                self.Colour(sava.dog, false);
                                self.Colour(type, true);
                                Shown(self.ads ? self.ads->GetSceneObject() : nullptr, false);
                                (*sava.dogAds)[static_cast<std::size_t>(type)] = 1;
                                sava.dog = type;
                                sava.petTicks = Today();
                                // Runs after the new entry is set, so going from two pets to three
                                // stores 23 instead of 22.
                                self.SetInfo();
                                sava.Sava();
                            }));
}

bool UIPet::IsToday() const
{
    const engine::DateTime last = engine::Clock::FromTicks(GameData::savaData->petTicks);
    const engine::DateTime now = engine::Clock::Now();
    // Compares calendar dates, not elapsed hours: an unlock at 23:50 allows the next one at 00:10.
    if (last.year != now.year || last.month != now.month || last.day != now.day)
        return false;
    if (UIHint* hint = UIHint::Instance())
        hint->Show2("24" + LanguageManager::Instance()->GetSingleton("datelock"));
    return true;
}

// Does nothing for a type without a button or a button without an image, which covers a pet of -1.
void UIPet::Colour(int type, bool current) const
{
    if (engine::SceneObject* o = ChildOf(petTypeContent, type))
        if (auto* image = o->GetComponent<engine::Image>())
            image->SetColor(current ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
}

void UIPet::ShowModel(int type, bool shown) const
{
    Shown(ChildOf(dog, type), shown);
}
