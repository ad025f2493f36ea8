// Damaged save files: mutations, truncations and extensions of valid files must give a clean FormatError or a
// valid graph, never a crash, a hang or another failure. Built with BLIGHTGATE_SANITIZE=ON this runs under
// AddressSanitizer and UndefinedBehaviorSanitizer; BLIGHTGATE_MUTATIONS sets the number of files (the sanitizer
// run of `make test` uses 100000).
#include "NrbfLookAlike.h"

#include "engine/core/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace
{
using Bytes = std::vector<std::uint8_t>;

int Iterations()
{
    if (const char* n = std::getenv("BLIGHTGATE_MUTATIONS"))
        return std::atoi(n);
    return 10000;
}

std::uint8_t InterestingByte(std::mt19937& rng)
{
    static const std::uint8_t values[] = {0x00, 0x01, 0x02, 0x05, 0x07, 0x09, 0x0A, 0x0B, 0x0D,
                                          0x0E, 0x0F, 0x10, 0x11, 0x7F, 0x80, 0xFE, 0xFF};
    return rng() % 2 ? values[rng() % std::size(values)] : static_cast<std::uint8_t>(rng());
}

Bytes Mutate(const Bytes& valid, std::mt19937& rng)
{
    Bytes b = valid;
    switch (rng() % 5)
    {
    case 0: // change a few bytes
        for (std::uint32_t n = 1 + rng() % 4; n > 0; --n)
            b[rng() % b.size()] = InterestingByte(rng);
        break;
    case 1: // cut short
        b.resize(rng() % b.size());
        break;
    case 2: // extend
        for (std::uint32_t n = 1 + rng() % 16; n > 0; --n)
            b.push_back(InterestingByte(rng));
        break;
    case 3: // insert inside
    {
        const std::size_t at = rng() % b.size();
        Bytes extra(1 + rng() % 8);
        for (auto& x : extra)
            x = InterestingByte(rng);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
        break;
    }
    default: // remove a range
    {
        const std::size_t at = rng() % b.size();
        const std::size_t n = std::min<std::size_t>(1 + rng() % 8, b.size() - at);
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
    }
    }
    return b;
}

TEST(NrbfMutation, DamagedFilesGiveOnlyFormatErrorsOrValidGraphs)
{
    engine::nrbf::Binding binding(lookalike::Library);
    lookalike::Bind(binding);
    const std::vector<Bytes> valid = {binding.Write(lookalike::MakeBag("bag30")),
                                      binding.Write(lookalike::MakeBag("bag100"))};
    std::mt19937 rng(20240607);
    int graphs = 0, bound = 0, errors = 0, unbound = 0;
    const int iterations = Iterations();
    for (int i = 0; i < iterations; ++i)
    {
        const Bytes bytes = Mutate(valid[i % valid.size()], rng);
        try
        {
            const engine::nrbf::Graph graph = engine::nrbf::Read(bytes);
            ++graphs;
            try
            {
                engine::nrbf::Write(graph); // a graph read back must also write without harm
            }
            catch (const engine::FormatError&)
            {
            }
            try
            {
                if (binding.FromGraph<lookalike::Bag>(graph))
                    ++bound;
            }
            catch (const engine::FormatError&)
            {
                ++unbound;
            }
        }
        catch (const engine::FormatError&)
        {
            ++errors;
        }
        catch (const std::exception& e)
        {
            FAIL() << "mutation " << i << " gave another error: " << e.what();
        }
    }
    EXPECT_EQ(graphs + errors, iterations);
    EXPECT_GT(errors, 0);
    EXPECT_GT(bound, 0) << "some mutations (of values only) still read as bags";
    std::printf("%d mutations: %d graphs (%d bags, %d refused by the binding), %d format errors\n", iterations, graphs,
                bound, unbound, errors);
}

/// What reading `bytes` gives: the bag's dump, "none", or the error.
template <typename F>
std::string Outcome(F read)
{
    try
    {
        const std::shared_ptr<lookalike::Bag> bag = read();
        return bag ? lookalike::Dump(*bag) : "none";
    }
    catch (const engine::FormatError& e)
    {
        return std::string("FormatError: ") + e.what();
    }
}

TEST(NrbfMutation, TheBindingReadsDamagedFilesAsTheGraphDoes)
{
    // The binding reads straight from the bytes where it can and through the graph where it declines: either
    // way a damaged file must give what the graph reader and filler give, the same objects or the same error.
    engine::nrbf::Binding binding(lookalike::Library);
    lookalike::Bind(binding);
    const std::vector<Bytes> valid = {binding.Write(lookalike::MakeBag("bag30")),
                                      binding.Write(lookalike::MakeBag("bag100"))};
    std::mt19937 rng(20240611);
    int direct = 0;
    const int iterations = Iterations();
    for (int i = 0; i < iterations; ++i)
    {
        const Bytes bytes = Mutate(valid[i % valid.size()], rng);
        const std::string graph = Outcome([&] { return binding.FromGraph<lookalike::Bag>(engine::nrbf::Read(bytes)); });
        std::shared_ptr<void> root;
        try
        {
            if (engine::nrbf::detail::LoadDirect(binding, bytes, {}, typeid(lookalike::Bag), root))
            {
                ++direct;
                const auto* bag = static_cast<const lookalike::Bag*>(root.get());
                ASSERT_EQ(bag ? lookalike::Dump(*bag) : "none", graph) << "mutation " << i;
            }
        }
        catch (const std::exception& e)
        {
            FAIL() << "mutation " << i << ": the direct reader threw " << e.what();
        }
        ASSERT_EQ(Outcome([&] { return binding.Read<lookalike::Bag>(bytes); }), graph) << "mutation " << i;
    }
    EXPECT_GT(direct, 0) << "some mutations (of values only) are still read straight from the bytes";
    std::printf("%d mutations: %d read straight from the bytes\n", iterations, direct);
}
} // namespace
