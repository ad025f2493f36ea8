#pragma once

#include <string>

namespace engine
{
class SceneObject;

/// The loaded objects as text, for the host's --dump-world and for tests: the active scene's objects, then the
/// kept ones, each under a line `scene <name>` (`scene (kept)`). One line per object in tree order,
/// `<path> active=<own flag> inTree=<active in its tree> position=[x, y, z] rotation=[x, y, z]` (world position,
/// world rotation in Euler degrees), then one line per component, indented by two spaces:
/// `<Type> enabled=<bool>` and every field its class and its bases declare, bases first, as ` name=value`.
/// Values: numbers in their shortest exact form, strings quoted, vectors, colours, rectangles and lists in
/// brackets, rotations in Euler degrees, enums by name, structs in braces; references as `<path>` (an object),
/// `<path Type>` (a component), `<template path>` and `<template path Type>` (in a template), `<asset path>`,
/// or `null`.
std::string DumpWorld();
/// One object and everything below it, in the form above.
std::string DumpObjectTree(const SceneObject& object);
} // namespace engine
