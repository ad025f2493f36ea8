/*
 * Registers the inverse-kinematics types and hooks the recoil and solver updates and their reset
 * into the engine. The whole body goes through RunOnce, as it adds systems and a reset handler
 * besides registering types.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/IkSolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/ik/RecoilModifier.h"

namespace engine
{
void RegisterIkTypes()
{
    RunOnce(
        []
        {
            RegisterMathTypes();
            RegisterCoreTypes();

            TypeRegistry::Register<IkSolver>();
            TypeRegistry::Register<AimSolver>();
            TypeRegistry::Register<LookAtSolver>();
            TypeRegistry::Register<FullBodySolver>();
            TypeRegistry::Register<RecoilModifier>();
            Engine::AddSystem(FrameSystem::Recoil, "recoil", &RecoilModifier::AdvanceAll);
            Engine::AddSystem(FrameSystem::Ik, "ik", &IkSolver::UpdateSelfSolvers);
            Engine::AddResetHandler(
                []
                {
                    // Solvers and recoil modifiers keep separate registries, so one reset has to
                    // go through both.
                    IkSolver::ResetRegistry();
                    RecoilModifier::ResetRegistry();
                });
        });
}
} // namespace engine
