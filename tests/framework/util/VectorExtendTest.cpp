/*
 * Checks the angle, distance, child-list and deep-copy helpers against hand-worked values. The
 * plain vector angles come from a table that feeds one parameterised test, while the transform
 * tests build their objects in a harness that each test gets afresh. The copy tests need no
 * harness: they share one small binding, built on first use, which tells DeepClone the members of
 * each class to carry over.
 */
#include "framework/util/VectorExtend.h"
#include "engine/core/Transform.h"
#include "engine/io/NrbfBinding.h"
#include "framework/util/ObjExtend.h"
#include "framework/util/TransformExtend.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using engine::Vector3;

struct AngleCase
{
    Vector3 a, b;
    // Degrees clockwise from a to b. A zero turn is expected as 360, and so are the two rows with
    // a zero vector.
    float angle;
    // 0 is ahead, 1 behind, 2 left and 3 right; -1 stands for an angle right on the border of two
    // sectors.
    int direction;
};

class Angle360Test : public ::testing::TestWithParam<AngleCase>
{
};

TEST_P(Angle360Test, turns_clockwise_seen_from_above_and_falls_into_its_sector)
{
    const AngleCase& c = GetParam();
    EXPECT_NEAR(VectorExtend::Angle360(c.a, c.b), c.angle, 1e-3f);
    EXPECT_EQ(VectorExtend::Direction(c.a, c.b), c.direction);
}

// The square root of one half, so {Diagonal, 0, Diagonal} has length 1 and lies exactly between
// ahead and right, at 45 degrees.
const float Diagonal = 0.70710678f;
// The odd angles come from the arctangent: {1, 0, 2} gives atan(1/2) = 26.565, and {-3, 0, -0.01}
// lies atan(0.01/3) = 0.191 short of 270, which gives 269.809. The vectors of length 2 and 3 show
// that length does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, Angle360Test,
                         ::testing::Values(AngleCase{{0, 0, 1}, {1, 0, 0}, 90, 3},                // right
                                           AngleCase{{0, 0, 1}, {-1, 0, 0}, 270, 2},              // left
                                           AngleCase{{0, 0, 1}, {0, 0, -1}, 180, 1},              // behind
                                           AngleCase{{0, 0, 1}, {0, 0, 1}, 360, 0},               // straight ahead
                                           AngleCase{{0, 0, 1}, {0, 0, 0}, 360, 0},               // zero vector
                                           AngleCase{{0, 0, 0}, {1, 0, 0}, 360, 0},               // zero vector first
                                           AngleCase{{0, 0, 1}, {Diagonal, 0, Diagonal}, 45, -1}, // on a boundary
                                           AngleCase{{0, 0, 1}, {1, 0, 2}, 26.565f, 0},
                                           AngleCase{{1, 0, 0}, {0, 0, -1}, 90, 3}, // right of +x is -z
                                           AngleCase{{0, 0, 2}, {-3, 0, -0.01f}, 269.809f, 2}));

TEST(VectorExtendTest, distance_tests_are_strict)
{
    // The 3-4-5 triangle makes the distance exactly 5, so a limit of 5 must fail and one slightly
    // larger must pass.
    EXPECT_FALSE(VectorExtend::DistanceV3({0, 0, 0}, {3, 4, 0}, 5));
    EXPECT_TRUE(VectorExtend::DistanceV3({0, 0, 0}, {3, 4, 0}, 5.001f));
    EXPECT_FLOAT_EQ(VectorExtend::DistanceV3({1, 1, 1}, {1, 4, 5}), 5);
    EXPECT_FALSE(VectorExtend::DistanceV2({0, 0}, {0, 2}, 2));
    EXPECT_TRUE(VectorExtend::DistanceV2({0, 0}, {0, 1.99f}, 2));
    EXPECT_FLOAT_EQ(VectorExtend::DistanceV2({0, 0}, {6, 8}), 10);
}

class TransformExtendTest : public ::testing::Test
{
protected:
    testsupport::EngineHarness harness;
};

TEST_F(TransformExtendTest, angle180_is_negative_on_the_right_and_positive_on_the_left)
{
    engine::Transform* t = harness.Create("Looker")->GetTransform();
    // Standing away from the origin shows that Angle180 measures from the transform's own
    // position: {11, 0, 10} is one unit to its right.
    t->SetPosition({10, 0, 10});
    EXPECT_NEAR(TransformExtend::Angle180(t, {11, 0, 10}), -90, 1e-3f);
    EXPECT_NEAR(TransformExtend::Angle180(t, {9, 0, 10}), 90, 1e-3f);
    EXPECT_NEAR(TransformExtend::Angle180(t, {10, 0, 20}), 0, 1e-3f);
    EXPECT_NEAR(TransformExtend::Angle180(t, {10, 0, 0}), 180, 1e-3f);
    EXPECT_EQ(TransformExtend::Angle180(t, {10, 0, 10}), 0); // the point itself
    t->SetEulerAngles({0, 90, 0});                           // now facing +x: +x is ahead, -z on the right
    EXPECT_NEAR(TransformExtend::Angle180(t, {10, 0, 5}), -90, 1e-3f);
    // Angle360 and Direction take a direction where Angle180 takes a point. Read as a point, {0,
    // 0, -1} would lie about 132 degrees round from here instead of 90.
    EXPECT_NEAR(TransformExtend::Angle360(t, {0, 0, -1}), 90, 1e-3f);
    EXPECT_EQ(TransformExtend::Direction(t, {0, 0, 1}), 2);
}

TEST_F(TransformExtendTest, child_lists_keep_child_order_and_skip_children_without_the_component)
{
    engine::SceneObject* root = harness.Create("Root");
    engine::SceneObject* first = harness.Create("First", root);
    harness.Create("Second", root);
    engine::SceneObject* third = harness.Create("Third", root);
    // The list of three below shows that only direct children count, as this one is left out.
    harness.Create("Grandchild", first);
    // The second child gets no Script, so the component lists must close the gap and hold just a
    // and c.
    auto* a = first->AddComponent<engine::Script>();
    auto* c = third->AddComponent<engine::Script>();

    std::vector<engine::SceneObject*> objects = TransformExtend::GetChildsObj(root->GetTransform());
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], first);
    EXPECT_EQ(objects[2], third);
    EXPECT_EQ(TransformExtend::GetChildsComponent<engine::Script>(root->GetTransform()),
              (std::vector<engine::Script*>{a, c}));
    EXPECT_EQ(TransformExtend::GetChildsComponent(root->GetTransform(), engine::Script::StaticType()),
              (std::vector<engine::Component*>{a, c}));
}

namespace
{
struct Stack
{
    virtual ~Stack() = default;
    std::string itemName;
    int num = 0;
    // Held by pointer so that the copy test can tell a shared vector from a copied one.
    std::shared_ptr<std::vector<int>> marks;
};
struct OtherRecord
{
    virtual ~OtherRecord() = default;
    int value = 0;
};

const engine::nrbf::Binding& TestBinding()
{
    // The lambda runs once, on the first call. The binding is not deleted, so the returned
    // reference holds for the rest of the process.
    static engine::nrbf::Binding* binding = []
    {
        auto* b = new engine::nrbf::Binding("Tests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
        b->Class<Stack>("Stack")
            .Member("itemName", &Stack::itemName)
            .Member("num", &Stack::num)
            .Member("marks", &Stack::marks);
        b->Class<OtherRecord>("OtherRecord").Member("value", &OtherRecord::value);
        return b;
    }();
    return *binding;
}
} // namespace

TEST(ObjExtendTest, a_deep_copy_is_equal_but_separate_down_to_what_it_refers_to)
{
    auto source = std::make_shared<Stack>();
    source->itemName = "9mm";
    source->num = 30;
    source->marks = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    std::shared_ptr<Stack> copy = ObjExtend::DeepClone(source, TestBinding());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->itemName, "9mm");
    EXPECT_EQ(copy->num, 30);
    // Comparing the pointers first matters: a shared vector would pass the comparison of contents
    // below.
    ASSERT_NE(copy->marks, source->marks);
    EXPECT_EQ(*copy->marks, *source->marks);
    copy->num = 5;
    copy->marks->push_back(3);
    EXPECT_EQ(source->num, 30);
    EXPECT_EQ(source->marks->size(), 2u);
}

TEST(ObjExtendTest, a_null_source_copies_to_null_and_an_unbound_class_is_the_codecs_error)
{
    // The empty pointer is typed, since a bare nullptr would give the template no class to deduce.
    EXPECT_EQ(ObjExtend::DeepClone(std::shared_ptr<Stack>(), TestBinding()), nullptr);
    // A local class that TestBinding does not list, so cloning it has to throw.
    struct Unbound
    {
        virtual ~Unbound() = default;
    };
    EXPECT_ANY_THROW(ObjExtend::DeepClone(std::make_shared<Unbound>(), TestBinding()));
}
