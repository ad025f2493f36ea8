#include "engine/core/JsonCheck.h"

#include "engine/core/Exception.h"

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
/// Builds nothing: it only notes the first problem, so that a hostile document costs no memory.
class Checker
{
public:
    explicit Checker(JsonQuoting quoting) : m_quoting(quoting) {}

    using Json = nlohmann::json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(string_t&) { return true; }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e)
    {
        if (e.id == 406)
        {
            // The lexer has read the whole number: point at its first character.
            offset = position >= token.size() ? position - token.size() : 0;
            problem = m_quoting == JsonQuoting::QuoteText ? "the number " + token + " is out of range"
                                                          : "a number is out of range";
            return false;
        }
        offset = position > 0 ? position - 1 : 0;
        problem = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
        if (std::size_t at = problem.find(": "); at != std::string::npos && problem.find("parse error") < at)
            problem.erase(0, at + 2);
        else if (std::size_t bracket = problem.find("] "); bracket != std::string::npos)
            problem.erase(0, bracket + 2);
        if (std::size_t quote = problem.find("; last read: ");
            quote != std::string::npos && m_quoting == JsonQuoting::NoText)
            problem.erase(quote);
        return false;
    }

    std::size_t offset = 0;
    std::string problem;
    bool tooDeep = false;

private:
    bool Open()
    {
        if (++m_depth <= JsonMaxDepth)
            return true;
        tooDeep = true;
        problem = "arrays and objects nested more than " + std::to_string(JsonMaxDepth) + " deep";
        return false;
    }
    bool Close()
    {
        --m_depth;
        return true;
    }

    JsonQuoting m_quoting;
    int m_depth = 0;
};

/// Where the bracket that opens level JsonMaxDepth + 1 sits. The text before it is well-formed (the parser got
/// there), so counting brackets outside strings is exact.
std::size_t OffsetOfTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > JsonMaxDepth)
            return i;
        else if (c == ']' || c == '}')
            --depth;
    }
    return text.size();
}

std::string LineAndColumn(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n')
        {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}
} // namespace

void CheckJsonText(std::string_view text, const std::string& context, JsonQuoting quoting)
{
    Checker checker(quoting);
    if (nlohmann::json::sax_parse(text, &checker))
        return;
    std::size_t offset = checker.tooDeep ? OffsetOfTooDeep(text) : checker.offset;
    throw FormatError(context + ": " + LineAndColumn(text, offset) + ": " + checker.problem);
}
} // namespace engine
