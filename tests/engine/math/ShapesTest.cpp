/*
 * Checks the engine's 2D and 3D shapes, rays and colours against small results worked out by hand.
 * Rectangles are half-open and boxes are closed, so the tests put points exactly on edges to hold
 * that difference. Each test builds its own values, so nothing is shared and order does not
 * matter.
 */
#include "MathTestSupport.h"

using namespace engine;
using mathtest::Near;

namespace
{
TEST(Rect, ContainsMinEdgesButNotMaxEdges)
{
    // The arguments are a corner and a size, so XMax is 10 + 30 and YMax is 20 + 40.
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.XMax(), 40);
    EXPECT_EQ(r.YMax(), 60);
    EXPECT_EQ(r.Center(), (Vector2{25, 40}));
    const std::pair<Vector2, bool> cases[] = {
        {{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 19.99f}, false},
    };
    for (const auto& [p, inside] : cases)
        EXPECT_EQ(r.Contains(p), inside) << p;
    // Two tiles sharing an edge: a point on it belongs to one only.
    Rect right{40, 20, 30, 40};
    EXPECT_NE(r.Contains({40, 30}), right.Contains({40, 30}));
    EXPECT_FALSE(r.Overlaps(right));
    EXPECT_TRUE(r.Overlaps({39, 59, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, 0, 5, 5}));
    EXPECT_EQ(Rect::FromCorners(1, 2, 4, 8), (Rect{1, 2, 3, 6}));
}

TEST(Bounds, EdgesCountAsInside)
{
    // Bounds takes a centre and half sizes: this box runs from (-1, -2, -3) to (1, 2, 3).
    Bounds b{{0, 0, 0}, {1, 2, 3}};
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_TRUE(b.Contains({-1, -2, -3}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    // The other box starts at x = 2 - 1 = 1 and only touches this one, which counts; from 2.01 it
    // leaves a gap.
    EXPECT_TRUE(b.Intersects({{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects({{2.01f, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(b.ClosestPoint({5, 1, -9}), (Vector3{1, 1, -3}));
    // The point is 3 past the x face and 4 past the y face: 9 + 16 = 25.
    EXPECT_EQ(b.SqrDistance({4, 6, 0}), 25);
    EXPECT_EQ(b.SqrDistance({0.5f, 0, 0}), 0);

    Bounds grown{{0, 0, 0}, {0, 0, 0}};
    grown.Include(Vector3{2, -1, 0});
    grown.Include(Bounds{{-3, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(grown.Min(), (Vector3{-4, -1, -1}));
    EXPECT_EQ(grown.Max(), (Vector3{2, 1, 1}));
    grown.SetMinMax({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(grown.center, (Vector3{1, 2, 3}));
    EXPECT_EQ(grown.Size(), (Vector3{2, 4, 6}));
}

TEST(Bounds, IntersectRayReportsEntryDistance)
{
    const Bounds b{{0, 0, 10}, {1, 1, 1}};
    struct Case
    {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float distance;
    };
    // The box starts at z = 9. Direction (0, 0, 5) still gives 9, so the distance is in units, not
    // in multiples of the direction. The diagonal ray enters after 2 steps on x and z, so 2 times
    // the root of 2.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, true, 9},   {{0, 0, 0}, {0, 0, 5}, true, 9},  {{0, 0, 10}, {1, 0, 0}, true, 0},
        {{0, 0, 0}, {0, 0, -1}, false, 0}, {{0, 2, 0}, {0, 0, 1}, false, 0}, {{0, 1, 0}, {0, 0, 1}, true, 9},
        {{-5, 0, 10}, {1, 0, 0}, true, 4}, {{0, 0, 0}, {0, 0, 0}, false, 0}, {{3, 0, 7}, {-1, 0, 1}, true, 2.828427f},
        {{0, 0, 20}, {0, 0, 1}, false, 0},
    };
    for (const auto& c : cases)
    {
        float d = -1;
        EXPECT_EQ(b.IntersectRay(c.origin, c.direction, d), c.hit) << c.origin << " along " << c.direction;
        if (c.hit)
        {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.origin << " along " << c.direction;
        }
    }
}

TEST(Ray, MakeNormalisesTheDirection)
{
    Ray r = Ray::Make({1, 0, 0}, {0, 0, 4});
    EXPECT_EQ(r.direction, Vector3::Forward());
    EXPECT_EQ(r.GetPoint(2), (Vector3{1, 0, 2}));
}

TEST(Color, LerpClampsAndOperatorsWorkPerChannel)
{
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4), Color::White());
    EXPECT_EQ(Color::White() * Color::Grey(), Color::Grey());
    EXPECT_EQ(Color::Transparent().a, 0);
}
} // namespace
