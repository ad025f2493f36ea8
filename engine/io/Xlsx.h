#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine
{
/// One cell value of a workbook: a number, a text (shared, inline or a formula's text result) or a boolean.
using XlsxValue = std::variant<double, std::string, bool>;
/// One row of a sheet: the cells by column (column A at index 0); a column without a value holds none.
using XlsxRow = std::vector<std::optional<XlsxValue>>;

/// A spreadsheet workbook (xlsx: a zip of XML parts) opened for reading.
class XlsxWorkbook
{
public:
    /// Opens the workbook at `path` and reads its sheet list and shared strings. Throws FileNotFoundError when
    /// the file cannot be opened and FormatError (naming the file and part) when it is not a readable workbook.
    explicit XlsxWorkbook(std::filesystem::path path);

    /// Number of sheets, in workbook order.
    std::size_t SheetCount() const { return m_sheets.size(); }
    /// The name of the sheet at `index` (from 0). Throws IndexOutOfRangeError.
    const std::string& SheetName(std::size_t index) const;
    /// The rows of the sheet at `index` (from 0, in workbook order): sheet row r (from 1) at index r - 1, rows
    /// absent from the sheet empty. Throws IndexOutOfRangeError for a bad index and FormatError naming the cell
    /// for a bad cell.
    std::vector<XlsxRow> ReadSheet(std::size_t index) const;

private:
    struct Sheet
    {
        std::string name;
        std::string part; ///< the sheet's part in the zip ("xl/worksheets/sheet1.xml")
    };
    std::filesystem::path m_path;
    std::vector<Sheet> m_sheets;
    std::vector<std::string> m_sharedStrings;
};
} // namespace engine
