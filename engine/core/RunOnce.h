#pragma once

namespace engine
{
/// Runs `body` the first time its call site is reached, and never again in the process: registrations are asked
/// for by everything that needs them and must add each type, system and reader once. Each lambda has a type of its
/// own, so each call site keeps a mark of its own. The mark is set before the body runs, so a registration reached
/// again from inside its own body returns at once.
template <class Body>
void RunOnce(Body body)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    body();
}
} // namespace engine
