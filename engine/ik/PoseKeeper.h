#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine
{
/// Keeps a solver's bones from drifting. A solver writes its result onto the bones; when nothing else (an
/// animation, the game) has touched a bone since, the next solve must start again from the pose the bone had
/// before, or a partial weight would creep toward the full result frame after frame. Begin restores such bones to
/// their pose before the last solve and takes any bone changed by others as its new starting pose; End records
/// what the solver wrote.
class PoseKeeper
{
public:
    /// Call before solving with the bones about to be moved (null entries are skipped).
    void Begin(const std::vector<Transform*>& bones);
    /// Call after solving.
    void End();
    /// Puts bones that still hold the solver's result back to their pose before it (the solver is turned off).
    void Release();

    /// The starting local rotation of `bone` in this solve (its current one when it is not kept).
    Quaternion BaseRotation(const Transform* bone) const;

private:
    struct Entry
    {
        Ref<Transform> bone;
        Vector3 basePosition;
        Quaternion baseRotation;
        Vector3 writtenPosition;
        Quaternion writtenRotation;
        bool written = false;
    };
    std::vector<Entry> m_entries;
};
} // namespace engine
