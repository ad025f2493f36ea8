#pragma once

#include <cstddef>

namespace engine
{
class Script;

/// The scripts of the loaded scenes in the order they were first enabled, and the frame steps that call them.
class ScriptRunner
{
public:
    /// Lists a script at its first enabling (later calls keep its place).
    static void List(Script& script);
    static void Unlist(Script& script);
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    /// Drops destroyed scripts from the list (end of frame).
    static void Compact();
    static void Clear();
    static std::size_t Count();
};
} // namespace engine
