#pragma once

#include <cstdint>

namespace benchsupport
{
/// Heap allocations made by the process so far (every operator new counts one).
std::uint64_t AllocationCount();
} // namespace benchsupport
