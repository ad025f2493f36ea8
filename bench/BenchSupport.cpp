// Shared main of the benchmark programs: registers the types and counts heap allocations.
#include "bench/BenchSupport.h"
#include "engine/RegisterEngineTypes.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace
{
// Atomic because any thread may allocate. Relaxed order is enough, as no other data is published
// through the count.
std::atomic<std::uint64_t> g_allocations{0};
}

// Replaces the global allocator of the whole program. malloc may return null for size 0, so one
// byte is requested instead and null can only mean failure.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

// The memory came from malloc, so each delete form must hand it to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace benchsupport
{
std::uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace benchsupport

// Types are registered once here, before any benchmark boots the engine. Initialize removes the
// flags it knows from argv, so whatever remains is an error.
int main(int argc, char** argv)
{
    engine::RegisterEngineTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
