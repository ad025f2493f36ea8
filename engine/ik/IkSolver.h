#pragma once

#include "engine/core/Component.h"
#include "engine/ik/PoseKeeper.h"

namespace engine
{
/// Base of the solvers: each moves its bones toward its targets when updated. The game updates its solvers
/// itself, in the order it needs, after animation; a solver with `updateSelf` set is updated by the engine in the
/// late-frame step instead (in the order the solvers became active). A disabled solver does nothing when updated,
/// and turning one off puts back the bones it still holds.
class IkSolver : public Component
{
    ENGINE_COMPONENT(IkSolver, Component)
public:
    IkSolver();
    ~IkSolver() override;

    /// Solves once now (nothing when the solver is not active and enabled).
    void Update();

    bool UpdateSelf() const { return m_updateSelf; }
    void SetUpdateSelf(bool updateSelf) { m_updateSelf = updateSelf; }

    static void DeclareFields(FieldList<IkSolver>& f);

    /// Updates every active and enabled solver with `updateSelf` set (engine internal).
    static void UpdateSelfSolvers();
    static void ResetRegistry();

protected:
    /// Moves the bones; `keeper` has already restored the pose to solve from.
    virtual void Solve() = 0;
    /// The bones Solve may move.
    virtual std::vector<Transform*> Bones() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    PoseKeeper m_keeper;
    bool m_updateSelf = false;
};
} // namespace engine
