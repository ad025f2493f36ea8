/*
 * Shows from which side a hit came by turning one image and fading it out. Injured sets the angle
 * from MarkerAngle on each call, while _injuredTweener decides whether a new fade starts or the
 * running one goes on. The colour saved on waking is what each new fade starts from.
 */
#include "ui/hud/UIInjured.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

void UIInjured::DeclareFields(engine::FieldList<UIInjured>& f)
{
    f.Add<&UIInjured::injuredImage>("injuredImage");
}

void UIInjured::EntityOnAwake()
{
    if (engine::Image* image = injuredImage.Get())
        _color = image->GetColor();
}

float UIInjured::MarkerAngle(const engine::Transform& self, engine::Vector3 targetPosition)
{
    const engine::Vector3 d = targetPosition - self.Position();
    const engine::Vector3 forward = self.Forward();
    const float dot = engine::Vector3::Dot(forward, d);
    const float lengths = forward.Length() * d.Length();
    float theta = 0;
    // A target at the same position has no direction, so the angle stays 0 instead of dividing by
    // zero. The clamp guards against rounding: acos of a ratio just above 1 is not a number.
    if (lengths >= 1e-15f)
        theta = std::acos(std::clamp(dot / lengths, -1.0f, 1.0f)) * engine::Scalar::RadToDeg;
    // The arc cosine gives 0 to 180 without a side, so the right vector decides it: a target
    // straight to the right has theta 90 and yields 270, one to the left stays 90.
    return engine::Vector3::Dot(self.Right(), d) > 0 ? 360 - theta : theta;
}

void UIInjured::Injured(const engine::Transform* self, const engine::Transform* target, OnVoid<> ua)
{
    engine::Image* image = injuredImage.Get();
    if (!image || !self || !target)
        return;
    image->GetTransform()->SetLocalEulerAngles({0, 0, MarkerAngle(*self, target->Position())});
    // A hit during a fade turns the marker but does not restart the fade.
    if (_injuredTweener.IsActive())
        return;
    image->GetSceneObject()->SetActive(true);
    // The last fade left the image at alpha 0, so without this the marker would stay invisible
    // from the second fade on.
    image->SetColor(_color);
    engine::Ref<engine::Image> marker = image;
    _injuredTweener = engine::Tweens::Fade(image, 0, 2)
                          .WhenDone(
                              [this, marker]
                              {
                                  _injuredTweener = {};
                                  if (marker)
                                      marker->GetSceneObject()->SetActive(false);
                              });
    if (ua)
        ua();
}
