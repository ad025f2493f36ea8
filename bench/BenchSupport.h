#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace benchsupport
{
/// Heap allocations made by the process so far (every operator new counts one).
std::uint64_t AllocationCount();

/// `prefix` followed by `n`, for object names. Built by appending: g++ 12 at -O3 reports a false overlap for
/// "literal" + std::to_string(n).
inline std::string Numbered(std::string_view prefix, int n)
{
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}
} // namespace benchsupport
