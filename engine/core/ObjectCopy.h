#pragma once

#include <memory>

namespace engine
{
class SceneObject;

namespace detail
{
/// A detached deep copy of `original` (engine internal; Instantiate and template entries of scene files): the same
/// tree with new components made by the type registry, every serialised field that is not runtime-only copied, and
/// object references into the copied tree pointing at their copies. Names, tags, layers, own active flags,
/// enabled flags and local transforms are kept. Nothing has run on the copy.
std::unique_ptr<SceneObject> CopyTreeDetached(const SceneObject& original);
} // namespace detail
} // namespace engine
