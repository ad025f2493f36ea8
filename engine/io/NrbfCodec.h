#pragma once

// Reading and writing MS-NRBF object graphs (the .NET BinaryFormatter's binary format).

#include "engine/io/NrbfGraph.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::nrbf
{
/// Bounds the reader puts on untrusted input.
struct ReadLimits
{
    /// Most member and element values in one graph (a null run can cover many in a few bytes).
    std::uint32_t maxValues = 1u << 22;
    /// Deepest nesting of records written inside other records (structs within structs).
    std::uint32_t maxDepth = 64;
};

/// Reads one object graph: the serialisation header, then records up to the message end (bytes after it are
/// ignored). Every record of the format but the method-call records is understood. Nothing in the input is
/// trusted: sizes are checked against the bytes left, object ids must be unique and every reference resolved.
/// Throws FormatError naming the byte offset of the fault.
Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
/// Reads into `graph`, replacing its contents and reusing its storage.
void Read(std::span<const std::uint8_t> bytes, Graph& graph, const ReadLimits& limits = {});

/// Writes `graph` as the .NET BinaryFormatter writes the same object graph: the root first, then the objects it
/// refers to in first-reference order; class records on first use and class-with-id records after; value-type
/// class instances inside their owner; strings once per object; ids by object identity, numbered as the
/// formatter numbers them. Appends to `out`. Throws FormatError when the graph is malformed (a value that does
/// not fit its member's type, a missing root).
void Write(const Graph& graph, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Write(const Graph& graph);
} // namespace engine::nrbf
