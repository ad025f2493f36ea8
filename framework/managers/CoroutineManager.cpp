/*
 * Starts and stops routines on the manager's own object, so Release ends them together.
 */
#include "framework/managers/CoroutineManager.h"

engine::RoutineHandle CoroutineManager::Coroutine(engine::Routine enumerator)
{
    return StartRoutine(std::move(enumerator));
}

void CoroutineManager::Release()
{
    StopAllRoutines();
}
