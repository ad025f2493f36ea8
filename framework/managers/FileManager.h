#pragma once

#include "engine/core/Exception.h"
#include "engine/io/NrbfBinding.h"
#include "engine/io/Xlsx.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonManager.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

/// Reads the packaged read-only data (item tables, language files), converts table cells, and reads and writes the
/// save files, each one MS-NRBF object graph. Files are opened and closed within each call.
class FileManager : public SingletonManager<FileManager>
{
    ENGINE_COMPONENT(FileManager, ManagerBase)
public:
    /// A table of text cells: rows of cells, rows may differ in length.
    class TxtData
    {
    public:
        std::vector<std::vector<std::string>> data;

        /// Splits `str` at every line feed into rows and every row at every comma into cells. Nothing is trimmed
        /// and nothing is quoted: a carriage return stays in the last cell of its row, a final line feed makes a
        /// last row of one empty cell, and an empty text is one row of one empty cell.
        void Sqlit(std::string_view str);

        /// The cells of row `row`; IndexOutOfRangeError outside the table.
        const std::vector<std::string>& operator[](std::size_t row) const;
        /// One cell; IndexOutOfRangeError outside the table.
        const std::string& operator()(std::size_t row, std::size_t cell) const;
        std::size_t RowCount() const { return data.size(); }
    };

    /// The whole packaged file at `path` (the packaged data folder + "/Config/Gun.txt" and the like), or none when
    /// the request fails. Blocks until the request has completed.
    std::optional<std::string> ReadWeb(const std::string& path);
    /// A table filled from `text`; FormatError when there is no text (a failed ReadWeb).
    std::shared_ptr<TxtData> ToTxt(const std::optional<std::string>& text);
    /// The file at `path` read as text, then ToTxt. FileNotFoundError when it cannot be read.
    std::shared_ptr<TxtData> ReadTxt(const std::string& path);
    /// The JSON file at `path`, parsed and written back as compact JSON text. FileNotFoundError, FormatError.
    std::string ReadJson(const std::string& path);
    /// Rows of sheet `index` (from 0) of the xlsx workbook at `path`, in sheet order; an empty cell has no value.
    /// FileNotFoundError, FormatError (naming the file), IndexOutOfRangeError for a sheet that is not there.
    std::vector<engine::XlsxRow> ReadExcel(const std::string& path, int index);

    /// One cell as T: an integer (decimal, optional sign), a floating-point number (a point as the decimal
    /// separator, optional exponent) or the text itself. White space around a number, a trailing carriage return
    /// included, is ignored; the device's language settings play no part. FormatError when it does not convert.
    template <class T>
    static T DataConversion(std::string_view obj);
    template <class T>
    static T DataConversion(const std::string& obj)
    {
        return DataConversion<T>(std::string_view(obj));
    }
    template <class T>
    static T DataConversion(const char* obj)
    {
        return DataConversion<T>(std::string_view(obj));
    }
    /// A cell holding a comma-separated list: none when the cell has no value, else one converted element per
    /// piece.
    template <class T>
    static std::optional<std::vector<T>> DataConversionArr(const std::optional<std::string>& obj);
    /// A spreadsheet cell as T: a text cell converts as above; a number converts to a floating-point T as it is,
    /// to an integer rounded to the nearest (halves to even), to a text in its shortest form; a boolean is 1 or 0,
    /// or "True" / "False".
    template <class T>
    static T DataConversion(const engine::XlsxValue& obj);
    template <class T>
    static std::optional<std::vector<T>> DataConversionArr(const std::optional<engine::XlsxValue>& obj);
    /// A spreadsheet cell's text: a text as it is, a number in its shortest form, "True" or "False".
    static std::string CellText(const engine::XlsxValue& obj);

    bool ExistFile(const std::string& path) const;
    bool ExistDirectory(const std::string& path) const;

    /// The most bytes a save file holds; a real one holds a few kilobytes.
    static constexpr std::uintmax_t MaxSaveFileBytes = 16 * 1024 * 1024;

    /// The root object of the save file at `path` as a T, or null when the root is another class.
    /// FileNotFoundError when the file is missing, FormatError (naming the file) when it is damaged or larger than
    /// MaxSaveFileBytes (which is not read whole).
    template <class T>
    std::shared_ptr<T> ReadFile(const std::string& path, const engine::nrbf::Binding& binding);
    template <class T>
    std::shared_ptr<T> ReadFile(const std::string& path)
    {
        return ReadFile<T>(path, RecordBinding());
    }
    /// Writes `data` as one object graph to `path`, replacing the file whole: the graph goes to a temporary file
    /// in the same folder that is then renamed over the old one, so an interruption leaves the old file intact.
    /// Every error (no space, no permission) reaches the caller.
    template <class T>
    void SavaFile(const std::string& path, const T& data, const engine::nrbf::Binding& binding);
    template <class T>
    void SavaFile(const std::string& path, const T& data)
    {
        SavaFile(path, data, RecordBinding());
    }

    /// The binding of the save records' classes used by ReadFile and SavaFile without one; set by the records'
    /// registration. InvalidOperationError while none is set.
    static const engine::nrbf::Binding& RecordBinding();
    static void SetRecordBinding(const engine::nrbf::Binding* binding);
    /// What the debug key U does (the records' registration sets it to save the progress record).
    static void SetSaveKeyAction(OnVoid<> action);

    /// The debug key U: when it went down this frame, runs the save-key action.
    void EntityOnUpdate() override;

private:
    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
    static std::vector<std::uint8_t> ReadSaveBytes(const std::string& path);
    static void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static std::string ReadWholeText(const std::string& path);

    static long long ToInteger(std::string_view text, long long min, unsigned long long max);
    static long long RoundToInteger(double value, long long min, unsigned long long max);
    static float ToFloat(std::string_view text);
    static double ToDouble(std::string_view text);
};

template <class T>
T FileManager::DataConversion(std::string_view obj)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(obj);
    else if constexpr (std::is_same_v<T, float>)
        return ToFloat(obj);
    else if constexpr (std::is_same_v<T, double>)
        return ToDouble(obj);
    else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        return static_cast<T>(ToInteger(obj, static_cast<long long>(std::numeric_limits<T>::min()),
                                        static_cast<unsigned long long>(std::numeric_limits<T>::max())));
    else
        static_assert(sizeof(T) == 0, "a cell converts to an integer, a floating-point number or a text");
}

template <class T>
std::optional<std::vector<T>> FileManager::DataConversionArr(const std::optional<std::string>& obj)
{
    if (!obj)
        return std::nullopt;
    std::vector<T> out;
    std::string_view rest = *obj;
    for (;;)
    {
        std::size_t comma = rest.find(',');
        out.push_back(DataConversion<T>(rest.substr(0, comma)));
        if (comma == std::string_view::npos)
            return out;
        rest.remove_prefix(comma + 1);
    }
}

template <class T>
T FileManager::DataConversion(const engine::XlsxValue& obj)
{
    if (const std::string* text = std::get_if<std::string>(&obj))
        return DataConversion<T>(std::string_view(*text));
    if constexpr (std::is_same_v<T, std::string>)
        return CellText(obj);
    else
    {
        double number = std::holds_alternative<bool>(obj) ? (std::get<bool>(obj) ? 1.0 : 0.0) : std::get<double>(obj);
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(number);
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            return static_cast<T>(RoundToInteger(number, static_cast<long long>(std::numeric_limits<T>::min()),
                                                 static_cast<unsigned long long>(std::numeric_limits<T>::max())));
        else
            static_assert(sizeof(T) == 0, "a cell converts to an integer, a floating-point number or a text");
    }
}

template <class T>
std::optional<std::vector<T>> FileManager::DataConversionArr(const std::optional<engine::XlsxValue>& obj)
{
    if (!obj)
        return std::nullopt;
    return DataConversionArr<T>(std::optional<std::string>(CellText(*obj)));
}

template <class T>
std::shared_ptr<T> FileManager::ReadFile(const std::string& path, const engine::nrbf::Binding& binding)
{
    std::vector<std::uint8_t> bytes = ReadSaveBytes(path);
    try
    {
        return binding.Read<T>(bytes);
    }
    catch (const engine::FormatError& e)
    {
        throw engine::FormatError("save file " + path + ": " + e.what());
    }
}

template <class T>
void FileManager::SavaFile(const std::string& path, const T& data, const engine::nrbf::Binding& binding)
{
    ReplaceFile(path, binding.Write(data));
}
