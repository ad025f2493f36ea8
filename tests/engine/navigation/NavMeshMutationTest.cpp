// Damaged baked meshes: bytes changed in place (the tile sizes stay right, so the damage reaches Detour's own
// data) must give a FormatError or a mesh whose queries run clean. Under AddressSanitizer (`make test`) a read
// outside a tile shows; BLIGHTGATE_MUTATIONS sets the number of meshes.
#include "NavTestSupport.h"

#include "engine/core/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace navtest
{
namespace
{
int Iterations()
{
    if (const char* n = std::getenv("BLIGHTGATE_MUTATIONS"))
        return std::atoi(n);
    return 5000;
}

void Mutate(std::vector<std::uint8_t>& b, std::mt19937& rng)
{
    static const std::int32_t words[] = {0, 1, 2, -1, 255, 256, 65535, 65536, 1 << 24, 0x7fffffff, INT32_MIN};
    // Past the file header, so that most damage lands in the tiles.
    const std::size_t from = 52;
    for (std::uint32_t n = 1 + rng() % 3; n > 0; --n)
    {
        const std::size_t at = from + rng() % (b.size() - from - 4);
        switch (rng() % 4)
        {
        case 0:
            b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            b[at] = static_cast<std::uint8_t>(rng());
            break;
        case 2: // a count, an index or a float's bits
            std::memcpy(&b[at & ~std::size_t(3)], &words[rng() % std::size(words)], 4);
            break;
        default: // a 16-bit vertex or neighbour index
        {
            const auto index = static_cast<std::uint16_t>(rng() % 2 ? rng() % 64 : rng());
            std::memcpy(&b[at & ~std::size_t(1)], &index, 2);
            break;
        }
        }
    }
}

/// Every kind of query, across the mesh and around its damage.
void Query(const NavMesh& mesh, std::mt19937& rng)
{
    std::uniform_real_distribution<float> coordinate(-22, 22);
    for (int i = 0; i < 4; ++i)
    {
        Vector3 from{coordinate(rng), 0, coordinate(rng)}, to{coordinate(rng), 0, coordinate(rng)};
        NavPath path;
        mesh.FindPath(from, to, path);
        NavPoint hit;
        mesh.ClosestPoint(from, hit);
        mesh.NearestPointWithin(to, 3, hit);
    }
}

TEST(NavMeshMutation, DamagedMeshesAreRefusedOrQueriedWithoutHarm)
{
    testsupport::EngineHarness harness;
    NavBakeGeometry g = FloorWithBlock();
    AddBox(g, {14, 1, 14}, {3, 2, 3}, true);
    const std::vector<std::uint8_t> valid = BakeNavMesh(g, SmallSettings());
    std::mt19937 rng(20240612);
    int refused = 0, loaded = 0;
    const int iterations = Iterations();
    for (int i = 0; i < iterations; ++i)
    {
        std::vector<std::uint8_t> bytes = valid;
        Mutate(bytes, rng);
        NavMesh mesh;
        try
        {
            mesh.Load(bytes, "mutated.navmesh");
            ++loaded;
        }
        catch (const FormatError&)
        {
            ++refused;
            continue;
        }
        catch (const std::exception& e)
        {
            FAIL() << "mutation " << i << " gave another error: " << e.what();
        }
        Query(mesh, rng);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0) << "some damage (to positions, flags) leaves a usable mesh";
    std::printf("%d mutated meshes: %d refused, %d loaded and queried\n", iterations, refused, loaded);
}
} // namespace
} // namespace navtest
