/*
 * Runs a finishing task's callback before nextTask is read, so the callback may still set the
 * successor.
 */
#include "framework/managers/GameTask.h"

void GameTask::Stop()
{
    if (onCallback)
        onCallback();
    if (nextTask)
        curTask = nextTask.get();
    else
        end = true;
}

void GameTask::Update()
{
    if (onTaskListen())
        Stop();
}
