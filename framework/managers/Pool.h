#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstddef>
#include <cstdint>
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
    /// The most recently pushed item, or a new T made with its default constructor when the pool is empty.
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
///
/// The stack holds handles: a copy destroyed while it waits in the pool (with its scene, or by hand) is never
/// handed out again; Pop drops it and takes the next one. Push and Pop take constant time (the duplicate test
/// of Push is a hash lookup) and allocate nothing once the pool has reached its largest size.
template <>
class Pool<engine::SceneObject>
{
public:
    /// A pool of `go` (a template root or a live object); makes `count` copies at once (without a parent, each
    /// as active as the template).
    Pool(const engine::SceneObject* go, int count);

    /// The most recently returned copy that still exists, or a new copy of the template (without a parent) when
    /// there is none. InvalidOperationError when a copy must be made and the template no longer exists.
    engine::SceneObject* Pop();
    /// As Pop, but a new copy is made under `parent`; the object returned hangs under `parent` in both cases
    /// (a stacked copy keeps its world pose when it moves there).
    engine::SceneObject* Pop(engine::SceneObject* parent);
    /// Stacks `obj` unless the stack already holds it; a null or destroyed object is ignored.
    void Push(engine::SceneObject* obj);
    /// Empties the stack; the copies are not destroyed.
    void Clear();
    /// Empties the stack and destroys the idle copies that still exist.
    void DestroyIdle();

    /// Number of idle copies (copies destroyed meanwhile still count until a Pop reaches them).
    std::size_t Count() const { return _stack.size(); }
    /// The template the copies are made of (null once it no longer exists).
    const engine::SceneObject* Template() const { return _go.Get(); }

private:
    struct Entry
    {
        engine::Ref<engine::SceneObject> object;
        std::uint64_t key;
    };

    /// Open-addressing set of the handle keys of the stacked copies (0 marks a free cell).
    class KeySet
    {
    public:
        bool Contains(std::uint64_t key) const;
        void Insert(std::uint64_t key);
        void Erase(std::uint64_t key);
        void Clear();

    private:
        std::size_t Find(std::uint64_t key) const;
        void Grow();
        std::vector<std::uint64_t> m_cells;
        std::size_t m_count = 0;
    };

    std::vector<Entry> _stack;
    KeySet _keys;
    engine::Ref<engine::SceneObject> _go;

    /// The top copy that still exists, or null.
    engine::SceneObject* TakeTop();
    engine::SceneObject* MakeCopy(engine::SceneObject* parent) const;
};
