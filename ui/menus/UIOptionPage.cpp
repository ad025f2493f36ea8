/*
 * Switches between five pages that lie side by side on one strip. Each button calls SetPage with
 * its index, which replaces the running moves of strip and marker, blanks the page shown before
 * and fades the chosen one in. The strip handles and _curPageIndex carry the state from one switch
 * to the next.
 */
#include "ui/menus/UIOptionPage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIGroup.h"

void UIOptionPage::DeclareFields(engine::FieldList<UIOptionPage>& f)
{
    f.Add<&UIOptionPage::pages>("pages");
    f.Add<&UIOptionPage::curPage>("curPage");
    f.Add<&UIOptionPage::btnConfig>("btnConfig");
    f.Add<&UIOptionPage::btnPlay>("btnPlay");
    f.Add<&UIOptionPage::btnAchievement>("btnAchievement");
    f.Add<&UIOptionPage::btnPet>("btnPet");
    f.Add<&UIOptionPage::btnAbout>("btnAbout");
}

void UIOptionPage::EntityOnStart()
{
    // Replaces whatever the declared field held with this object's own rectangle, whose children
    // are the pages.
    pages = GetSceneObject()->GetComponent<engine::UIRect>();
    // The position in this array is the page index, so it must follow the order of the strip's
    // children. The handler copies i, since the loop is long over when a button is pressed.
    const engine::Ref<engine::Button>* buttons[] = {&btnConfig, &btnPlay, &btnAchievement, &btnPet, &btnAbout};
    for (int i = 0; i < 5; ++i)
        if (engine::Button* b = buttons[i]->Get())
            b->onClick.Add([this, i] { SetPage(i); });
}

namespace
{
/// Moves the rectangle's x to `x` over the page move's time.
engine::TweenHandle MoveX(engine::UIRect* rect, float x)
{
    if (!rect)
        return {};
    engine::Ref<engine::UIRect> target = rect;
    // The move starts from the rectangle's present x, so one cut short continues from where it
    // stopped. The setter reads y afresh and leaves the vertical position alone.
    return engine::Tweens::Property([target] { return target ? target->AnchorOffset().x : 0.0f; },
                                    [target](float v)
                                    {
                                        if (engine::UIRect* r = target.Get())
                                            r->SetAnchorOffset({v, r->AnchorOffset().y});
                                    },
                                    x, UIOptionPage::MoveTime)
        .Bind(rect);
}

// Gives null for an index outside the children or a page without a group; SetPage then slides
// without fading that page.
engine::UIGroup* PageGroup(engine::UIRect* strip, int index)
{
    if (!strip || index < 0 || static_cast<std::size_t>(index) >= strip->GetTransform()->ChildCount())
        return nullptr;
    return strip->GetTransform()
        ->Child(static_cast<std::size_t>(index))
        ->GetSceneObject()
        ->GetComponent<engine::UIGroup>();
}
} // namespace

void UIOptionPage::SetPage(int index)
{
    // A move still running would pull the strip or the marker back toward the page chosen before.
    _tweener1.Kill();
    _tweener2.Kill();
    // Page 2 puts the strip at 2 * -1920 = -3840 and the marker at 2 * 200 - 760 = -360.
    _tweener1 = MoveX(pages.Get(), static_cast<float>(index) * -PageWidth);
    _tweener2 = MoveX(curPage.Get(), static_cast<float>(index) * MarkerStep + MarkerFirst);
    if (engine::UIGroup* shown = PageGroup(pages.Get(), _curPageIndex))
        shown->SetAlpha(0);
    if (engine::UIGroup* next = PageGroup(pages.Get(), index))
    {
        // Cleared now because the fade waits 0.1 s: the page would otherwise slide in at its old
        // alpha. The fade ends 0.4 s after the press, the slide after 0.3 s.
        next->SetAlpha(0);
        engine::Ref<engine::UIGroup> group = next;
        engine::Tweens::Property([] { return 0.0f; },
                                 [group](float v)
                                 {
                                     if (engine::UIGroup* g = group.Get())
                                         g->SetAlpha(v);
                                 },
                                 1, MoveTime)
            .StartAfter(FadeDelay)
            .Bind(next);
    }
    // Stored last, since the blanking above still needs the previous index.
    _curPageIndex = index;
}
