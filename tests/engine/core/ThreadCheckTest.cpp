/*
 * Checks that the engine knows its main thread and turns away calls made from another one. Each
 * refused call runs on a short-lived thread, and the text of its exception is carried back to the
 * test thread and compared with the name of the call. Afterwards the scene and the log's listeners
 * are compared with their state from before the calls.
 */
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "support/EngineHarness.h"
#include "support/ThrowingThreadCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::ThrowingThreadCheck;

namespace
{
class Idle : public Script
{
    ENGINE_COMPONENT(Idle, Script)
};

/// Runs `call` on a thread of its own and returns the error it raised ("" for none).
std::string ErrorOnAnotherThread(const std::function<void()>& call)
{
    // Written by the new thread and read here; the join comes before the read, so the two never
    // overlap. An exception leaving the thread's function would end the process, hence the catch
    // inside it.
    std::string error;
    std::thread(
        [&]
        {
            try
            {
                call();
            }
            catch (const std::exception& e)
            {
                error = e.what();
            }
        })
        .join();
    return error;
}
} // namespace

TEST(ThreadCheckTest, the_main_thread_is_the_one_that_booted_the_engine)
{
    EngineHarness harness;
    EXPECT_TRUE(IsMainThread());
    // Starts as true so that the false expected below can come only from the other thread's write.
    bool elsewhere = true;
    std::thread([&] { elsewhere = IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST(ThreadCheckTest, engine_calls_off_the_main_thread_are_refused_before_they_touch_anything)
{
    if (!BLIGHTGATE_MAIN_THREAD_CHECKS)
        GTEST_SKIP() << "main-thread checks are compiled into debug and thread-sanitized builds only";
    EngineHarness harness;
    ThrowingThreadCheck throwing;
    SceneObject* object = harness.Create("Object");
    SceneObject* other = harness.Create("Other");
    Idle* script = object->AddComponent<Idle>();
    Ref<SceneObject> ref(object);
    const std::size_t listeners = Log::MessageLogged().Count();
    struct Case
    {
        const char* call;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"Ref::Get", [&] { (void)ref.Get(); }},
        {"Ref of an object", [&] { (void)Ref<SceneObject>(other); }},
        {"making an engine object", [] { SceneObject::Create("Made"); }},
        {"making an engine object", [&] { object->AddComponent<Idle>(); }},
        {"SceneObject::SetActive", [&] { object->SetActive(false); }},
        {"SceneObject::SetParent", [&] { other->SetParent(object); }},
        {"SceneObject::MoveToIndex", [&] { other->MoveToIndex(0); }},
        {"Destroy", [&] { Destroy(other); }},
        {"Script::StartRoutine", [&] { script->StartRoutine({}); }},
        {"Engine::Frame", [] { Engine::Frame(1.0f / 64); }},
        {"Engine::AddSystem", [] { Engine::AddSystem(FrameSystem::Physics, "off-thread", [] {}); }},
        {"Log::Recent", [] { (void)Log::Recent(); }},
        {"Log::MessageLogged", [] { Log::MessageLogged().Add([](const LogEntry&) {}); }},
    };
    // A position of 0 means the message starts with the name, as in "Destroy called off the main
    // thread"; a call that raises nothing gives "", where find returns npos.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOnAnotherThread(c.make).find(std::string(c.call) + " called off the main thread"), 0u) << c.call;

    // Nothing was changed.
    EXPECT_TRUE(object->OwnActive());
    EXPECT_EQ(other->Parent(), nullptr);
    EXPECT_FALSE(other->IsDestroyed());
    // The script added above is one of the two; the refused AddComponent would have made it three.
    EXPECT_EQ(object->ComponentCount(), 2u);
    EXPECT_EQ(Log::MessageLogged().Count(), listeners);
    EXPECT_NO_THROW(harness.Frame());
}
