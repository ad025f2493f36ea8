#include "framework/managers/TweenManager.h"

#include <algorithm>

void TweenManager::Add(std::shared_ptr<Tween> tween)
{
    _tweens.push_back(std::move(tween));
}

void TweenManager::EntityOnUpdate()
{
    // From the back; callbacks may add tweens (not visited before the next frame) or drop some.
    for (std::size_t i = _tweens.size(); i > 0;)
    {
        i = std::min(i, _tweens.size());
        if (i == 0)
            break;
        --i;
        std::shared_ptr<Tween> tween = _tweens[i];
        tween->Update();
        if (!tween->End())
            continue;
        if (tween->onComplete)
            CallCopy(tween->onComplete); // it may replace itself
        auto at = std::find(_tweens.begin(), _tweens.end(), tween);
        if (at != _tweens.end())
        {
            i = static_cast<std::size_t>(at - _tweens.begin());
            _tweens.erase(at);
        }
    }
}

void TweenManager::Release()
{
    _tweens.clear();
}

std::shared_ptr<TweenTransform> TweenManager::TweenPos(engine::Transform* transform, float speed,
                                                       std::vector<engine::Vector3> points)
{
    auto tween = std::make_shared<TweenTransform>(transform, speed, std::move(points));
    TweenManager* manager = Instance();
    if (!manager->Contains<TweenTransform>(*tween))
    {
        manager->Add(tween);
        tween->Start();
    }
    return tween;
}
