#include "framework/managers/GameTask.h"

void GameTask::Stop()
{
    // Through copies: the callback or the condition may replace itself.
    if (onCallback)
        CallCopy(onCallback);
    if (nextTask)
        curTask = nextTask.get();
    else
        end = true;
}

void GameTask::Update()
{
    if (CallCopy(onTaskListen))
        Stop();
}
