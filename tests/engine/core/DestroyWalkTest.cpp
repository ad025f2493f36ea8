// Destruction while callbacks change the tree: moves and destroys from OnDisable, parenting under the dead,
// objects made while a scene unloads, and templates.
#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
struct Counts
{
    int awake = 0, enable = 0, disable = 0, destroy = 0;
};
std::map<std::string, Counts> g_counts; // by object name

/// Counts its callbacks under its object's name and runs what a test hands it.
class Tracked : public Script
{
    ENGINE_COMPONENT(Tracked, Script)
public:
    std::function<void(Tracked&)> onDisable;
    std::function<void(Tracked&)> onDestroy;
    void OnAwake() override { ++g_counts[Name()].awake; }
    void OnEnable() override { ++g_counts[Name()].enable; }
    void OnDisable() override
    {
        ++g_counts[Name()].disable;
        if (onDisable)
            onDisable(*this);
    }
    void OnDestroy() override
    {
        ++g_counts[Name()].destroy;
        if (onDestroy)
            onDestroy(*this);
    }

private:
    const std::string& Name() const { return GetSceneObject()->Name(); }
};

bool Logged(const std::string& text)
{
    for (const LogEntry& e : Log::Recent())
        if (e.kind >= LogKind::Error && e.text.find(text) != std::string::npos)
            return true;
    return false;
}

class DestroyWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TypeRegistry::Register<Tracked>();
        g_counts.clear();
    }

    Tracked* Make(const std::string& name, SceneObject* parent = nullptr)
    {
        return harness.Create(name, parent)->AddComponent<Tracked>();
    }

    EngineHarness harness;
};
} // namespace

TEST_F(DestroyWalkTest, every_object_of_a_dying_tree_hears_once_whatever_a_child_does_in_its_on_disable)
{
    struct Case
    {
        const char* title;
        std::function<void(SceneObject* a, SceneObject* b, SceneObject* parent, SceneObject* pool)> act;
        const char* error; // logged by the refused move, if any
    };
    const Case cases[] = {
        {"returns itself to a pool",
         [](SceneObject* a, SceneObject*, SceneObject*, SceneObject* pool) { a->SetParent(pool); },
         "cannot re-parent \"A\": it is destroyed"},
        {"leaves for the scene's roots",
         [](SceneObject* a, SceneObject*, SceneObject*, SceneObject*) { a->SetParent(nullptr); },
         "cannot re-parent \"A\": it is destroyed"},
        {"destroys itself", [](SceneObject* a, SceneObject*, SceneObject*, SceneObject*) { Destroy(a); }, nullptr},
        {"destroys its sibling", [](SceneObject*, SceneObject* b, SceneObject*, SceneObject*) { Destroy(b); }, nullptr},
        {"destroys the parent again",
         [](SceneObject*, SceneObject*, SceneObject* parent, SceneObject*) { Destroy(parent); }, nullptr},
        {"destroys its sibling's script",
         [](SceneObject*, SceneObject* b, SceneObject*, SceneObject*) { Destroy(b->GetComponent<Tracked>()); },
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        g_counts.clear();
        Log::ClearRecent();
        SceneObject* pool = harness.Create("Pool");
        SceneObject* parent = Make("P")->GetSceneObject();
        Tracked* a = Make("A", parent);
        SceneObject* b = Make("B", parent)->GetSceneObject();
        Make("C", parent);
        Make("D", b);
        Ref<SceneObject> aRef = a->GetSceneObject();
        a->onDisable = [&](Tracked& self) { c.act(self.GetSceneObject(), b, parent, pool); };
        harness.Frame();

        Destroy(parent);
        harness.Frame();
        for (const char* name : {"P", "A", "B", "C", "D"})
        {
            EXPECT_EQ(g_counts[name].disable, 1) << name;
            EXPECT_EQ(g_counts[name].destroy, 1) << name;
        }
        EXPECT_FALSE(aRef) << "no part of the tree lives on";
        EXPECT_EQ(pool->ChildCount(), 0u);
        EXPECT_EQ(FindByPath("A"), nullptr);
        if (c.error)
        {
            EXPECT_TRUE(Logged(c.error));
        }
        else
        {
            EXPECT_EQ(EngineHarness::LogCount(LogKind::Error), 0);
        }
        Destroy(pool);
        harness.Frame();
    }
}

TEST_F(DestroyWalkTest, a_destroyed_object_takes_no_new_children)
{
    SceneObject* dead = harness.Create("Dead");
    Tracked* x = Make("X");
    Ref<SceneObject> xRef = x->GetSceneObject();
    harness.Frame();
    Destroy(dead);
    EXPECT_ERROR_TEXT(x->GetSceneObject()->SetParent(dead), "cannot parent \"X\" under the destroyed object \"Dead\"");
    EXPECT_ERROR_TEXT(SceneObject::Create("Y", dead), "\"Y\" under the destroyed object \"Dead\"");
    EXPECT_EQ(Instantiate(x->GetSceneObject(), dead), nullptr);
    EXPECT_TRUE(Logged("the parent of the copy of \"X\" is destroyed"));
    harness.Frame();
    ASSERT_TRUE(xRef) << "the refused child lives on where it was";
    EXPECT_TRUE(xRef->ActiveInTree());
    EXPECT_EQ(xRef->Parent(), nullptr);
    EXPECT_EQ(g_counts["X"].disable, 0);
    EXPECT_EQ(g_counts["Y"].awake, 0);
}

// Each case boots its own session, because one of them ends it.
TEST(DestroyWalk, an_object_made_while_its_scene_ends_is_refused_so_no_object_is_awake_without_its_end)
{
    TypeRegistry::Register<Tracked>();
    struct Case
    {
        const char* title;
        std::function<void()> drop; // run by a dying object's OnDestroy
        std::function<void(EngineHarness&)> end;
        const char* error;
    };
    const Case cases[] = {
        {"made by name while a scene change ends the scene",
         [] { SceneObject::Create("Loot")->AddComponent<Tracked>(); },
         [](EngineHarness& h)
         {
             SceneManager::Load("Next");
             h.Frame();
         },
         "cannot place \"Loot\" in the scene \"Test\": it is being unloaded"},
        {"copied from a template while a scene change ends the scene",
         [] { Instantiate(Assets::LoadTemplate("Probe/Loot")); },
         [](EngineHarness& h)
         {
             SceneManager::Load("Next");
             h.Frame();
         },
         "the scene \"Test\" is being unloaded: no copy of \"Loot\" is placed in it"},
        {"made by name while the engine shuts down", [] { SceneObject::Create("Loot")->AddComponent<Tracked>(); },
         [](EngineHarness&) { Engine::Shutdown(); },
         "cannot place \"Loot\" in the scene \"Test\": it is being unloaded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        EngineHarness session;
        Assets::RegisterText("Probe/Loot.json",
                             R"({"objects": [{"name": "Loot", "components": [{"type": "Tracked"}]}]})");
        SceneManager::RegisterSceneText("Next", R"({"objects": []})");
        g_counts.clear();
        session.Create("Zombie")->AddComponent<Tracked>()->onDestroy = [&](Tracked&) { c.drop(); };
        session.Frame();
        c.end(session);
        EXPECT_EQ(g_counts["Zombie"].destroy, 1);
        EXPECT_EQ(g_counts["Loot"].awake, g_counts["Loot"].destroy) << "awakened, then freed without OnDestroy";
        EXPECT_EQ(g_counts["Loot"].enable, g_counts["Loot"].disable);
        EXPECT_TRUE(Logged(c.error));
        if (Engine::IsBooted())
        {
            EXPECT_EQ(FindByPath("Loot"), nullptr) << "nor does it slip into the next scene";
        }
    }
}

TEST_F(DestroyWalkTest, a_templates_components_cannot_be_destroyed)
{
    Assets::RegisterText("Probe/Guard.json",
                         R"({"objects": [{"name": "Guard", "components": [{"type": "Tracked"}]}]})");
    SceneObject* prototype = Assets::LoadTemplate("Probe/Guard");
    ASSERT_NE(prototype, nullptr);
    Destroy(prototype->GetComponent<Tracked>());
    Destroy(prototype);
    harness.Frame();
    EXPECT_TRUE(Logged("a component of the template \"Guard\" cannot be destroyed"));
    EXPECT_TRUE(Logged("\"Guard\" is a template"));
    SceneObject* copy = Instantiate(prototype);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Tracked>(), nullptr) << "later copies keep what the template has";
    EXPECT_EQ(g_counts["Guard"].awake, 1);
}
