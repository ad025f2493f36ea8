#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstddef>
#include <vector>

/// A last-in, first-out pool of plain objects: `Pop` gives the most recently pushed item, or a new default-made T
/// when the pool is empty. `Pool<>` (T = SceneObject) is the pool of scene-object copies below.
template <class T = engine::SceneObject>
class Pool
{
public:
    /// Number of idle objects.
    std::size_t Count() const { return _stack.size(); }
    /// Stacks `item` (no duplicate test).
    void Push(T item) { _stack.push_back(std::move(item)); }
    T Pop()
    {
        if (_stack.empty())
            return T();
        T item = std::move(_stack.back());
        _stack.pop_back();
        return item;
    }
    void Clear() { _stack.clear(); }

private:
    std::vector<T> _stack;
};

/// Copies of one object template, reused last-in, first-out. The pool does not own the copies: they live in the
/// scene where they were made. Pop and Push change neither activation nor position: the caller activates and
/// places a popped object and deactivates one it gives back.
template <>
class Pool<engine::SceneObject>
{
public:
    /// A pool of `go`; makes `count` copies at once (without a parent, each as active as the template).
    Pool(const engine::SceneObject* go, int count);

    /// The most recently returned copy, or a new copy of the template (without a parent) when there is none.
    engine::SceneObject* Pop();
    /// As Pop, but a new copy is made under `parent`; the object returned hangs under `parent` in both cases.
    engine::SceneObject* Pop(engine::SceneObject* parent);
    /// Stacks `obj` unless the stack already holds it.
    void Push(engine::SceneObject* obj);
    /// Empties the stack; the copies are not destroyed.
    void Clear();

    /// Number of idle copies.
    std::size_t Count() const { return _stack.size(); }
    /// The template the copies are made of.
    const engine::SceneObject* Template() const { return _go; }

private:
    std::vector<engine::Ref<engine::SceneObject>> _stack;
    const engine::SceneObject* _go;

    /// The top copy that still exists, or null (copies destroyed meanwhile, e.g. by a scene change, are dropped).
    engine::SceneObject* TakeTop();
};
