/*
 * Shakes the picture by feeding decaying sine and cosine waves to the pass's material until the
 * strength runs out.
 */
#include "gameplay/actors/PlayerCameraShaking.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

void PlayerCameraShaking::Shaking(float num)
{
    v = num;
    SetEnabled(true);
}

void PlayerCameraShaking::OnUpdate()
{
    if (v <= 0.03f)
    {
        SetEnabled(false);
        return;
    }
    // Below 5 the loss is v squared over 5, so 1 becomes 0.8, then 0.672; the cut-off above ends
    // the ever slower tail.
    v += (0 - v) * std::clamp(v / 5, 0.0f, 1.0f);
    const auto t = static_cast<float>(engine::Time::GameTime());
    if (engine::Material* mat = GetMaterial())
    {
        mat->SetFloat("_OffsetX", v * std::sin(10 * t));
        mat->SetFloat("_OffsetY", v * std::cos(-10 * t));
        mat->SetFloat("_Degree", v * std::sin(20 * t));
    }
}
