// Shortcuts for the UI toolkit's colours and alphas, on top of the getter/setter tweens.
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIGroup.h"

namespace engine
{
TweenHandle Tweens::Tint(Graphic* graphic, Color to, float duration)
{
    // The lambdas capture a Ref instead of the raw pointer, so each call can test whether the
    // graphic still exists.
    Ref<Graphic> ref(graphic);
    auto h = Tint([ref] { return ref ? ref->GetColor() : Color{}; },
                  [ref](Color c)
                  {
                      if (ref)
                          ref->SetColor(c);
                  },
                  to, duration);
    // A getter/setter tween knows no target of its own; this ties its life to the graphic.
    h.Bind(graphic);
    return h;
}

TweenHandle Tweens::Fade(Graphic* graphic, float to, float duration)
{
    Ref<Graphic> ref(graphic);
    auto h = Fade([ref] { return ref ? ref->GetColor().a : 0.0f; },
                  [ref](float a)
                  {
                      if (Graphic* g = ref.Get())
                      {
                          // The colour is read afresh on each step and only its alpha replaced, so
                          // a colour set during the fade is kept: (1, 0, 0, 1) halfway to alpha 0
                          // becomes (1, 0, 0, 0.5).
                          Color c = g->GetColor();
                          c.a = a;
                          g->SetColor(c);
                      }
                  },
                  to, duration);
    h.Bind(graphic);
    return h;
}

TweenHandle Tweens::Fade(UIGroup* group, float to, float duration)
{
    Ref<UIGroup> ref(group);
    auto h = Fade([ref] { return ref ? ref->Alpha() : 0.0f; },
                  [ref](float a)
                  {
                      if (ref)
                          ref->SetAlpha(a);
                  },
                  to, duration);
    h.Bind(group);
    return h;
}
} // namespace engine
