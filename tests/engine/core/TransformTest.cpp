// The pose version that caches of world poses key on.
#include "engine/core/Transform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

// Each case is a sequence of steps on Grand/Parent/Child with a sibling Other under Grand. Upper case changes the
// child's world pose: G, P, C move grand, parent, child; R re-parents the child between Parent and Other. Lower
// case does not: g, p, c read a world position; s moves Other while the child is not under it.
TEST(TransformVersion, changes_with_every_change_of_the_world_pose_and_only_then)
{
    EngineHarness harness;
    const char* const cases[] = {"cPP",  "cGG",  "PpP",   "GpG", "GGpc", "cPcPc",
                                 "Gcgg", "cRGG", "cRRPP", "RcG", "css",  "CpC"};
    for (const char* steps : cases)
    {
        SCOPED_TRACE(steps);
        SceneObject* grand = harness.Create("Grand");
        SceneObject* parent = harness.Create("Parent", grand);
        SceneObject* other = harness.Create("Other", grand);
        Transform* child = harness.Create("Child", parent)->GetTransform();
        parent->GetTransform()->SetLocalPosition({1, 0, 0});
        other->GetTransform()->SetLocalPosition({0, 0, 5});
        std::set<std::uint64_t> seen{child->Version()};
        std::uint64_t last = child->Version();
        for (const char* step = steps; *step; ++step)
        {
            switch (*step)
            {
            case 'G':
                grand->GetTransform()->Translate({1, 0, 0});
                break;
            case 'P':
                parent->GetTransform()->Translate({0, 1, 0});
                break;
            case 'C':
                child->Translate({0, 0, 1});
                break;
            case 'R':
                child->SetParent(
                    child->Parent() == parent->GetTransform() ? other->GetTransform() : parent->GetTransform(), false);
                break;
            case 's':
                other->GetTransform()->Translate({0, 2, 0});
                break;
            case 'g':
                grand->GetTransform()->Position();
                break;
            case 'p':
                parent->GetTransform()->Position();
                break;
            case 'c':
                child->Position();
                break;
            }
            std::uint64_t version = child->Version();
            if (std::isupper(static_cast<unsigned char>(*step)))
                EXPECT_TRUE(seen.insert(version).second) << "no new version after step " << *step;
            else
                EXPECT_EQ(version, last) << "a new version after step " << *step;
            last = version;
        }
        Destroy(grand);
        harness.Frame();
    }
}

// A parent with many children, some read and some never: every child follows every move of the parent, also one
// read only after several moves, and one that joins after the others have gone stale.
TEST(TransformWorld, children_follow_their_parent_whichever_of_them_are_read)
{
    EngineHarness harness;
    SceneObject* root = harness.Create("Root");
    std::vector<Transform*> children;
    for (int i = 0; i < 6; ++i)
    {
        Transform* child = harness.Create("Child", root)->GetTransform();
        child->SetLocalPosition({0, static_cast<float>(i), 0});
        children.push_back(child);
    }
    Transform* moved = root->GetTransform();
    auto expect = [&](Transform* child, float x, float y)
    {
        EXPECT_EQ(child->Position().x, x);
        EXPECT_EQ(child->Position().y, y);
    };
    moved->SetPosition({1, 0, 0});
    expect(children[0], 1, 0);
    moved->SetPosition({2, 0, 0});
    moved->SetPosition({3, 0, 0});
    expect(children[0], 3, 0);
    expect(children[5], 3, 5);
    moved->SetPosition({4, 0, 0});
    expect(children[3], 4, 3);
    expect(children[5], 4, 5);

    Transform* late = harness.Create("Late")->GetTransform();
    late->SetPosition({0, 10, 0});
    expect(late, 0, 10);
    moved->SetPosition({5, 0, 0}); // every child stale now
    late->SetParent(moved, false);
    expect(late, 5, 10);
    moved->SetPosition({6, 0, 0});
    expect(late, 6, 10);
    expect(children[1], 6, 1);
    Destroy(root);
    harness.Frame();
}
