#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/IkSolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/ik/RecoilModifier.h"

namespace engine
{
void RegisterIkTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterMathTypes();
    RegisterCoreTypes();

    TypeRegistry::Register<IkSolver>();
    TypeRegistry::Register<AimSolver>();
    TypeRegistry::Register<LookAtSolver>();
    TypeRegistry::Register<FullBodySolver>();
    TypeRegistry::Register<RecoilModifier>();
    // Recoil recovers with the animation of the frame; solvers that update themselves run early in the late-frame
    // step, before the camera rig (order 100) reads the poses.
    Engine::AddSystem(FramePhase::Animation, 450, "recoil", &RecoilModifier::AdvanceAll);
    Engine::AddSystem(FramePhase::LateUpdate, 50, "ik", &IkSolver::UpdateSelfSolvers);
    Engine::AddResetHandler(
        []
        {
            IkSolver::ResetRegistry();
            RecoilModifier::ResetRegistry();
        });
}
} // namespace engine
