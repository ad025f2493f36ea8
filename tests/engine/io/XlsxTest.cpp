/*
 * Checks reading of xlsx workbooks, first from a stored fixture and then from small archives
 * assembled here with minizip. A workbook is opened from a path, and its sheets are read by index
 * into rows of optional values, where an empty optional marks a cell without a value. The error
 * tests damage one cell, row or tag at a time and compare the message with the place of the
 * damage.
 */
#include "engine/io/Xlsx.h"
#include "engine/core/Exception.h"

#include "support/TestSupport.h"

#include <fstream>
#include <minizip/zip.h>

namespace
{
using engine::XlsxRow;
using engine::XlsxValue;
using engine::XlsxWorkbook;

// The fixture is found from the parent of the assets folder, so the result does not depend on the
// working directory.
std::filesystem::path Fixture()
{
    return testsupport::AssetsDir().parent_path() / "tests/engine/io/fixtures/workbook.xlsx";
}

// Built in place: moving a variant temporary into the optional makes g++ 12 under the sanitizers warn,
// falsely, about the string alternative of a variant that holds a number.
std::optional<XlsxValue> Text(const char* s)
{
    return std::optional<XlsxValue>(std::in_place, std::in_place_type<std::string>, s);
}

std::optional<XlsxValue> Number(double d)
{
    return std::optional<XlsxValue>(std::in_place, std::in_place_type<double>, d);
}

std::optional<XlsxValue> Bool(bool b)
{
    return std::optional<XlsxValue>(std::in_place, std::in_place_type<bool>, b);
}

/// Writes a workbook of the given parts (name, XML).
void WriteWorkbook(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    // The ASSERT macros need a function returning void, and a failure leaves this helper only, not
    // the test that called it.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, xml] : parts)
    {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, xml.data(), static_cast<unsigned>(xml.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// The sheet is reached in two steps: r:id "rId1" here matches the Id in RelsXml, whose Target is
// relative to xl/. The part must therefore be named xl/worksheets/only.xml.
const std::string WorkbookXml =
    R"(<workbook xmlns:r="urn:r"><sheets><sheet name="Only" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const std::string RelsXml =
    R"(<Relationships><Relationship Id="rId1" Type="urn:worksheet" Target="worksheets/only.xml"/></Relationships>)";

std::string SheetXml(const std::string& rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

TEST(Xlsx, ReadsTheSheetsOfAWorkbookMadeByASpreadsheetProgram)
{
    const XlsxWorkbook book(Fixture());
    ASSERT_EQ(book.SheetCount(), 2u);
    EXPECT_EQ(book.SheetName(0), "Items");
    EXPECT_EQ(book.SheetName(1), "Second");
    const std::vector<XlsxRow> items = book.ReadSheet(0);
    // Row n of the sheet lands at index n - 1 and column A at index 0, so gaps must be filled for
    // later cells to keep their places. Rows end at their last cell and are not padded to equal
    // width.
    const std::vector<XlsxRow> expected = {
        {Text("key"), Text("price"), Text("stackable"), Text("tags")},
        {Text("ump"), Number(1200), Bool(false), Text("1,2,3")},
        {Text("Bullet9"), std::nullopt, Bool(true), Number(3.5)}, // B3 is empty; C3 a formula's cached value
        {},                                                       // row 4 has no cells
        {std::nullopt, std::nullopt, Text("ump"), Number(-0.25)}, // columns kept by the cell references
    };
    EXPECT_EQ(items, expected);
    // The text cell mixes multi-byte UTF-8 with an ampersand, which XML cannot hold bare, so both
    // encoding and unescaping are covered.
    const std::vector<XlsxRow> second = {{Text("name"), Number(42)},
                                         {Text("\xE4\xB8\xAD\xE6\x96\x87 & more"), Number(-7)}};
    EXPECT_EQ(book.ReadSheet(1), second);
}

TEST(Xlsx, ReadsInlineAndRichTextStrings)
{
    testsupport::TempDir dir;
    const auto path = dir.Path() / "inline.xlsx";
    // The only row is number 2 and starts at column B, so an empty row and an empty cell come
    // first. The shared string is split into the runs "ri" and "ch", which must join to "rich". D2
    // has a style but no value and reads as empty.
    WriteWorkbook(path, {{"xl/workbook.xml", WorkbookXml},
                         {"xl/_rels/workbook.xml.rels", RelsXml},
                         {"xl/sharedStrings.xml", "<sst><si><r><t>ri</t></r><r><t>ch</t></r></si></sst>"},
                         {"xl/worksheets/only.xml",
                          SheetXml(R"(<row r="2"><c r="B2" t="inlineStr"><is><t>inline</t></is></c>)"
                                   R"(<c r="C2" t="s"><v>0</v></c><c r="D2" s="3"/><c r="E2" t="str"><v>f</v></c>)"
                                   R"(</row>)")}});
    const XlsxWorkbook book(path);
    const std::vector<XlsxRow> rows = book.ReadSheet(0);
    const std::vector<XlsxRow> expected = {{}, {std::nullopt, Text("inline"), Text("rich"), std::nullopt, Text("f")}};
    EXPECT_EQ(rows, expected);
}

TEST(Xlsx, ErrorsNameTheFileAndThePlace)
{
    testsupport::TempDir dir;
    EXPECT_THROW(XlsxWorkbook(dir.Path() / "missing.xlsx"), engine::FileNotFoundError);
    const auto text = dir.Path() / "text.xlsx";
    std::ofstream(text) << "not a zip";
    // Braces keep this an expression; as a statement, XlsxWorkbook(text) would declare a variable
    // named text.
    EXPECT_ERROR_TEXT(XlsxWorkbook{text}, "not a zip archive");
    // The fixture has two sheets, so index 2 is the first one past the end.
    EXPECT_THROW(XlsxWorkbook(Fixture()).ReadSheet(2), engine::IndexOutOfRangeError);

    struct Case
    {
        const char* rows;
        // Text expected after the "xlsx <path>: " prefix that is added below.
        const char* error;
    };
    // No shared strings part is written for these cases, so index 3 has nothing to refer to. A bad
    // reference is reported by sheet alone, since it gives no usable cell name. The last case
    // leaves the c element open, which breaks the XML itself, so the message names the part
    // instead of a cell.
    const std::vector<Case> cases = {
        {R"(<row r="1"><c r="A1"><v>1.5x</v></c></row>)", "sheet Only cell A1: bad number 1.5x"},
        {R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)", "sheet Only cell A1: bad shared string index 3"},
        {R"(<row r="1"><c r="A1" t="b"><v>yes</v></c></row>)", "sheet Only cell A1: bad boolean yes"},
        {R"(<row r="1"><c r="ZZZZ1"><v>1</v></c></row>)", "sheet Only: bad cell reference ZZZZ1"},
        {R"(<row r="2"/><row r="1"/>)", "sheet Only: row 1 out of order"},
        {R"(<row r="1"><c r="A1"><v>1</v></row>)", "part xl/worksheets/only.xml: bad XML"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows);
        const auto path = dir.Path() / "bad.xlsx";
        // The cases share one file name, so the previous archive is removed before the next is
        // written.
        std::filesystem::remove(path);
        WriteWorkbook(path, {{"xl/workbook.xml", WorkbookXml},
                             {"xl/_rels/workbook.xml.rels", RelsXml},
                             {"xl/worksheets/only.xml", SheetXml(c.rows)}});
        EXPECT_ERROR_TEXT(XlsxWorkbook(path).ReadSheet(0), "xlsx " + path.string() + ": " + c.error);
    }
}
} // namespace
