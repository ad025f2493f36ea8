#include "engine/RegisterEngineTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/RunOnce.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavPathSearcher.h"

#include <vector>

namespace engine
{
namespace
{
/// Moves every agent along its path, in the order the agents were enabled.
void StepAgents()
{
    float dt = Time::DeltaTime();
    // A copy, since an agent's move may enable or disable others; kept between frames so its storage is reused
    // (the step never runs inside itself).
    static std::vector<Ref<NavAgent>> agents;
    agents.assign(NavAgent::Active().begin(), NavAgent::Active().end());
    for (const Ref<NavAgent>& agent : agents)
        if (NavAgent* a = agent.Get())
            a->Step(dt);
    agents.clear();
}
} // namespace

void RegisterNavigationTypes()
{
    RunOnce(
        []
        {
            RegisterPhysicsTypes();
            TypeRegistry::Register<NavAgent>();
            TypeRegistry::Register<NavPathSearcher>();
            Engine::AddSystem(FrameSystem::NavigationAgents, "navigation agents", &StepAgents);
            Engine::AddResetHandler(&NavAgent::ClearRegistry);
        });
}
} // namespace engine
