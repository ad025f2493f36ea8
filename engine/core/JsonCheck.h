#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace engine
{
/// Deepest nesting of arrays and objects that a JSON file read by the engine may have. Far beyond what our files
/// need (a scene object nested 100 levels deep is about 200), and far below where the JSON library, which copies,
/// prints and compares values recursively, would run out of stack.
inline constexpr int JsonMaxDepth = 256;

/// Whether an error may quote the file's text: not for files that hold secrets.
enum class JsonQuoting
{
    QuoteText,
    NoText,
};

/// Checks that `text` is one JSON document that may be handed to the JSON library: well-formed, nested at most
/// JsonMaxDepth deep, every number within the range of a double. Otherwise throws FormatError
/// "<context>: line L, column C: <what is wrong>".
void CheckJsonText(std::string_view text, const std::string& context, JsonQuoting quoting = JsonQuoting::QuoteText);

/// Whether a number read from a file stays finite as a float (1e300 does not).
inline bool FitsFloat(double value)
{
    return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}
} // namespace engine
