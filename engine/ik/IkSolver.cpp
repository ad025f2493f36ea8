/*
 * Brackets each solve with the keeper's Begin and End, and keeps a static list of enabled solvers
 * for UpdateSelfSolvers to walk. Enabling appends to the list and disabling removes from it, which
 * gives the order of activation.
 */
#include "engine/ik/IkSolver.h"

#include "engine/core/Ref.h"

#include <algorithm>

namespace engine
{
namespace
{
std::vector<Ref<IkSolver>>& Registry()
{
    static std::vector<Ref<IkSolver>> list;
    return list;
}

// Also sweeps out references whose solver is gone.
void Unlist(const IkSolver* solver)
{
    std::erase_if(Registry(), [&](const Ref<IkSolver>& r) { return !r || r.Get() == solver; });
}
} // namespace

IkSolver::IkSolver() = default;
IkSolver::~IkSolver() = default;

void IkSolver::DeclareFields(FieldList<IkSolver>& f)
{
    f.Add<&IkSolver::m_updateSelf>("updateSelf");
}

void IkSolver::Update()
{
    if (IsDestroyed() || !IsLive())
        return;
    m_keeper.Begin(Bones());
    Solve();
    m_keeper.End();
}

void IkSolver::OnEnable()
{
    // Unlisting first prevents a double entry, which would solve twice per frame.
    Unlist(this);
    Registry().push_back(Ref<IkSolver>(this));
}

void IkSolver::OnDisable()
{
    Unlist(this);
    m_keeper.Release();
}

void IkSolver::UpdateSelfSolvers()
{
    // Solving moves transforms only and runs no callbacks, so the list cannot change under the walk.
    for (const Ref<IkSolver>& r : Registry())
        if (IkSolver* s = r.Get())
            if (s->m_updateSelf)
                s->Update();
}

void IkSolver::ResetRegistry()
{
    Registry().clear();
}
} // namespace engine
