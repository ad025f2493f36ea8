#include "framework/managers/Pool.h"

#include <algorithm>

Pool<engine::SceneObject>::Pool(const engine::SceneObject* go, int count) : _go(go)
{
    for (int i = 0; i < count; ++i)
        _stack.emplace_back(engine::Instantiate(_go));
}

engine::SceneObject* Pool<engine::SceneObject>::TakeTop()
{
    while (!_stack.empty())
    {
        engine::SceneObject* top = _stack.back().Get();
        _stack.pop_back();
        if (top)
            return top;
    }
    return nullptr;
}

engine::SceneObject* Pool<engine::SceneObject>::Pop()
{
    if (engine::SceneObject* top = TakeTop())
        return top;
    return engine::Instantiate(_go);
}

engine::SceneObject* Pool<engine::SceneObject>::Pop(engine::SceneObject* parent)
{
    engine::SceneObject* obj = TakeTop();
    if (!obj)
        obj = engine::Instantiate(_go, parent);
    obj->SetParent(parent);
    return obj;
}

void Pool<engine::SceneObject>::Push(engine::SceneObject* obj)
{
    bool held = std::any_of(_stack.begin(), _stack.end(), [obj](const auto& ref) { return ref.Get() == obj; });
    if (!held)
        _stack.emplace_back(obj);
}

void Pool<engine::SceneObject>::Clear()
{
    _stack.clear();
}
