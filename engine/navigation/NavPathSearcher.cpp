/*
 * Joins the object's NavAgent and its scene's navigation mesh: SearchPath lets the agent find and
 * take a path, StartPath only fills the caller's.
 */
#include "engine/navigation/NavPathSearcher.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

namespace engine
{
bool NavPathSearcher::SearchPath(Vector3 target)
{
    auto* agent = GetComponent<NavAgent>();
    if (!IsLive() || !agent || !agent->PathTo(target, m_path))
        return false;
    return agent->SetPath(m_path, target);
}

bool NavPathSearcher::StartPath(Vector3 start, Vector3 end, NavPath& path) const
{
    NavMesh* mesh = NavMesh::For(GetSceneObject());
    if (!IsLive() || !mesh)
    {
        // Leaves no earlier path behind that could look valid.
        path.Clear();
        return false;
    }
    mesh->FindPath(start, end, path);
    return path.IsValid();
}
} // namespace engine
