/*
 * Lets a solver start each run from the pose a bone had before the solver moved it. Begin rebuilds
 * the entry list, End stores what was written, and the next Begin or Release compares the bone
 * with that record. With a base of 0 degrees, a goal of 40 and a weight of 0.5, each solve gives
 * 20; without the restore the second would start at 20 and give 30.
 */
#include "engine/ik/PoseKeeper.h"

namespace engine
{
namespace
{
bool Untouched(const Transform& t, const Vector3& position, const Quaternion& rotation)
{
    return t.LocalPosition() == position && t.LocalRotation() == rotation;
}
} // namespace

void PoseKeeper::Begin(const std::vector<Transform*>& bones)
{
    std::vector<Entry> next;
    next.reserve(bones.size());
    for (Transform* bone : bones)
    {
        if (!bone)
            continue;
        Entry entry;
        for (const Entry& old : m_entries)
            if (old.bone.Get() == bone)
                entry = old;
        entry.bone = bone;
        if (entry.written && Untouched(*bone, entry.writtenPosition, entry.writtenRotation))
        {
            bone->SetLocalPosition(entry.basePosition);
            bone->SetLocalRotation(entry.baseRotation);
        }
        else
        {
            entry.basePosition = bone->LocalPosition();
            entry.baseRotation = bone->LocalRotation();
        }
        // Stays false until End, so a Begin without an End leaves nothing to restore.
        entry.written = false;
        next.push_back(entry);
    }
    m_entries = std::move(next);
}

void PoseKeeper::End()
{
    for (Entry& e : m_entries)
        if (Transform* bone = e.bone.Get())
        {
            e.writtenPosition = bone->LocalPosition();
            e.writtenRotation = bone->LocalRotation();
            e.written = true;
        }
}

void PoseKeeper::Release()
{
    for (Entry& e : m_entries)
    {
        Transform* bone = e.bone.Get();
        if (bone && e.written && Untouched(*bone, e.writtenPosition, e.writtenRotation))
        {
            bone->SetLocalPosition(e.basePosition);
            bone->SetLocalRotation(e.baseRotation);
        }
        // A second Release then does nothing.
        e.written = false;
    }
}

Quaternion PoseKeeper::BaseRotation(const Transform* bone) const
{
    for (const Entry& e : m_entries)
        if (e.bone.Get() == bone)
            return e.baseRotation;
    return bone ? bone->LocalRotation() : Quaternion::Identity();
}
} // namespace engine
