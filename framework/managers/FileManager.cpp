#include "framework/managers/FileManager.h"

#include "engine/core/FloatText.h"
#include "engine/core/JsonCheck.h"
#include "engine/input/Input.h"
#include "engine/io/PackagedData.h"
#include "engine/io/PersistentFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// Borrowed, not owned: the binding must outlive its use through RecordBinding.
const engine::nrbf::Binding* g_recordBinding = nullptr;
OnVoid<> g_saveKeyAction;

bool IsWhite(char c)
{
    // The range from tab to carriage return also holds line feed, vertical tab and form feed.
    // Sqlit leaves the '\r' of a "\r\n" line end in the last cell, and number parsing relies on
    // this test to strip it.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number's text without surrounding white space and without a leading '+' (which from_chars does not take).
std::string_view NumberText(std::string_view text, bool& negative)
{
    text = Trim(text);
    // A leading '-' is reported but stays in the text: from_chars reads it for floating types,
    // while ToInteger steps over it. " +5 " becomes "5", and "-5" stays "-5".
    negative = !text.empty() && text.front() == '-';
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return {}; // "+-1" is no number
    }
    return text;
}

[[noreturn]] void NotConvertible(std::string_view text, const char* what)
{
    throw engine::FormatError("the cell \"" + std::string(text) + "\" is not " + what);
}

template <class F>
F ParseFloating(std::string_view original, const char* what)
{
    bool negative = false;
    std::string_view text = NumberText(original, negative);
    F value{};
    // The whole text must be consumed: "1.5x" stops at the x and is refused, and "1e999" is
    // refused as out of range.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also takes "nan" and "inf": a table cell holds a number written with digits only.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        NotConvertible(original, what);
    return value;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
void FileManager::TxtData::Sqlit(std::string_view str)
{
    // Splits at each line feed and comma, with no quoting, so a cell can contain neither. "a,b\nc"
    // gives the rows {a, b} and {c}. A trailing line feed adds a last row with one empty cell, and
    // an empty text gives just such a row; a row therefore has at least one cell.
    data.clear();
    for (;;)
    {
        std::size_t feed = str.find('\n');
        std::string_view line = str.substr(0, feed);
        std::vector<std::string>& row = data.emplace_back();
        for (;;)
        {
            std::size_t comma = line.find(',');
            row.emplace_back(line.substr(0, comma));
            // Must leave before the prefix is removed: npos + 1 wraps to 0, which would remove
            // nothing and repeat the same cell forever. The line feed test below has the same
            // role.
            if (comma == std::string_view::npos)
                break;
            line.remove_prefix(comma + 1);
        }
        if (feed == std::string_view::npos)
            return;
        str.remove_prefix(feed + 1);
    }
}

const std::vector<std::string>& FileManager::TxtData::operator[](std::size_t row) const
{
    if (row >= data.size())
        throw engine::IndexOutOfRangeError("table row " + std::to_string(row) + " is outside the table of " +
                                           std::to_string(data.size()) + " rows");
    return data[row];
}

const std::string& FileManager::TxtData::operator()(std::size_t row, std::size_t cell) const
{
    // The row is checked by operator[] first, so a bad row is reported as such before the cell is
    // looked at.
    const std::vector<std::string>& cells = (*this)[row];
    if (cell >= cells.size())
        throw engine::IndexOutOfRangeError("table cell " + std::to_string(cell) + " is outside row " +
                                           std::to_string(row) + " of " + std::to_string(cells.size()) + " cells");
    return cells[cell];
}

// ---------------------------------------------------------------------------------------------------------------
long long FileManager::ToInteger(std::string_view original, long long min, unsigned long long max)
{
    bool negative = false;
    std::string_view text = NumberText(original, negative);
    if (text.empty())
        NotConvertible(original, "an integer");
    // The sign is skipped because from_chars takes no '-' for an unsigned type; that also makes
    // "--5" invalid.
    const char* first = text.data() + (negative ? 1 : 0);
    const char* last = text.data() + text.size();
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(first, last, magnitude, 10);
    // Overflow is not caught here: twenty nines are consumed to the end with a range error, and
    // are refused below with the message about the range.
    if (first == last || ec == std::errc::invalid_argument || end != last)
        NotConvertible(original, "an integer");
    // The most a negative value may have, as a magnitude: |min| (0 for unsigned types).
    unsigned long long negativeLimit = min < 0 ? static_cast<unsigned long long>(-(min + 1)) + 1 : 0;
    // For -128 to 127, negativeLimit is -(-127) + 1 = 128, so "-128" fits and "128" does not.
    // Adding 1 before negating avoids overflow at the lowest long long. With a `min` of 0, "-0" is
    // still accepted.
    bool fits = ec == std::errc() && magnitude <= (negative ? negativeLimit : max);
    if (!fits)
        NotConvertible(original, "an integer within range");
    // A magnitude above the long long maximum wraps to a negative result; converting it to
    // unsigned long long restores the value.
    if (!negative)
        return static_cast<long long>(magnitude);
    // Negates without overflow: 5 gives -4 - 1 = -5, and 2^63 gives the lowest long long, whose
    // magnitude has no positive long long.
    return magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
}

long long FileManager::RoundToInteger(double value, long long min, unsigned long long max)
{
    double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    // `max` + 1 is exact in double up to 2^32 and rounds to 2^63 for the widest type, so `<` is the exact bound.
    double upper = static_cast<double>(std::min<unsigned long long>(max, std::numeric_limits<long long>::max())) + 1.0;
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. It must
    // precede the cast, which is undefined for values out of range. With a `max` of 255, 255.4
    // rounds to 255 and passes; 255.5 rounds to 256 and is refused.
    if (!(rounded >= static_cast<double>(min) && rounded < upper))
        throw engine::FormatError("the cell " + CellText(engine::XlsxValue(value)) + " is not an integer within range");
    return static_cast<long long>(rounded);
}

std::string FileManager::CellText(const engine::XlsxValue& obj)
{
    if (const std::string* text = std::get_if<std::string>(&obj))
        return *text;
    if (const bool* flag = std::get_if<bool>(&obj))
        return *flag ? "True" : "False";
    return engine::FloatText(std::get<double>(obj));
}

float FileManager::ToFloat(std::string_view text)
{
    return ParseFloating<float>(text, "a number");
}

double FileManager::ToDouble(std::string_view text)
{
    return ParseFloating<double>(text, "a number");
}

// ---------------------------------------------------------------------------------------------------------------
std::shared_ptr<FileManager::TxtData> FileManager::ToTxt(const std::optional<std::string>& text)
{
    // Only absent text, as ReadWeb returns for a failed request, is an error; empty text still
    // makes a table.
    if (!text)
        throw engine::FormatError("FileManager::ToTxt: there is no text (the packaged file could not be read)");
    auto table = std::make_shared<TxtData>();
    table->Sqlit(*text);
    return table;
}

std::string FileManager::ReadWholeText(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<FileManager::TxtData> FileManager::ReadTxt(const std::string& path)
{
    return ToTxt(ReadWholeText(path));
}

std::string FileManager::ReadJson(const std::string& path)
{
    std::string text = ReadWholeText(path);
    engine::CheckJsonText(text, "JSON file " + path);
    try
    {
        // Parsing and dumping normalises the text: white space between tokens goes and object keys
        // come out sorted, so {"b": 1, "a": 2} becomes {"a":2,"b":1}.
        return nlohmann::json::parse(text).dump();
    }
    catch (const nlohmann::json::exception& e)
    {
        throw engine::FormatError("JSON file " + path + ": " + e.what());
    }
}

std::optional<std::string> FileManager::ReadWeb(const std::string& path)
{
    engine::PackagedDataRequest request(path);
    // Blocks the calling thread until the request is done.
    while (!request.IsDone())
    {
    }
    // The error text is dropped; the caller learns only that there is no text.
    if (!request.Error().empty())
        return std::nullopt;
    return request.Text();
}

std::vector<engine::XlsxRow> FileManager::ReadExcel(const std::string& path, int index)
{
    // Checked before the cast below, which would turn -1 into the largest std::size_t.
    if (index < 0)
        throw engine::IndexOutOfRangeError("workbook " + path + ": there is no sheet " + std::to_string(index));
    return engine::XlsxWorkbook(path).ReadSheet(static_cast<std::size_t>(index));
}

bool FileManager::ExistFile(const std::string& path) const
{
    return engine::FileExists(path);
}

bool FileManager::ExistDirectory(const std::string& path) const
{
    return engine::FolderExists(path);
}

std::vector<std::uint8_t> FileManager::ReadBytes(const std::string& path)
{
    return engine::ReadWholeFile(path);
}

std::vector<std::uint8_t> FileManager::ReadSaveBytes(const std::string& path)
{
    // Unlike ReadBytes, passes a size limit for the file.
    return engine::ReadWholeFile(path, MaxSaveFileBytes);
}

void FileManager::ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The qualification is needed: the bare name would find this method and recurse.
    engine::ReplaceFile(path, bytes);
}

// ---------------------------------------------------------------------------------------------------------------
const engine::nrbf::Binding& FileManager::RecordBinding()
{
    if (!g_recordBinding)
        throw engine::InvalidOperationError("FileManager: no binding of the save records is set");
    return *g_recordBinding;
}

void FileManager::SetRecordBinding(const engine::nrbf::Binding* binding)
{
    // Null takes the binding away, after which RecordBinding throws again.
    g_recordBinding = binding;
}

void FileManager::SetSaveKeyAction(OnVoid<> action)
{
    g_saveKeyAction = std::move(action);
}

void FileManager::EntityOnUpdate()
{
    // An empty action leaves the key without effect.
    if (engine::Input::KeyPressed(engine::Key::U) && g_saveKeyAction)
        g_saveKeyAction();
}
