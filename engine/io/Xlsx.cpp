/*
 * Reads .xlsx workbooks, which are zip archives of XML parts. The constructor follows
 * relationships from the package root to the workbook part and stores the sheet list and the
 * shared strings, then closes the archive. ReadSheet opens the file again on each call, parses one
 * sheet and resolves string cells through the stored strings, so the file must still be there and
 * unchanged. Malformed content ends in a FormatError raised by Fail, while a file that cannot be
 * opened gives FileNotFoundError.
 */
#include "engine/io/Xlsx.h"

#include "engine/core/Exception.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <minizip/unzip.h>
#include <tinyxml2.h>

namespace engine
{
namespace
{
// Bounds for damaged workbooks: the format's own limits, and a cap on one part's unpacked size.
constexpr std::size_t MaxPartBytes = 64u << 20;
// The last column is XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr std::size_t MaxColumns = 16384;
constexpr std::size_t MaxRows = 1048576;

// Closes the archive on every way out, including exceptions from Fail. unique_ptr skips the call
// for a null handle, so a failed open needs no special case.
struct ZipCloser
{
    void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what)
{
    throw FormatError("xlsx " + path.string() + ": " + what);
}

Zip OpenZip(const std::filesystem::path& path)
{
    // unzOpen64 returns null both for a missing file and for one that is no archive; this probe
    // tells the two apart.
    if (!std::ifstream(path, std::ios::binary))
        throw FileNotFoundError("xlsx " + path.string() + ": cannot open the file");
    Zip zip(unzOpen64(path.c_str()));
    if (!zip)
        Fail(path, "not a zip archive");
    return zip;
}

/// The unpacked part `name`, or none when the archive has no such part.
std::optional<std::string> ReadPart(void* zip, const std::filesystem::path& path, const std::string& name)
{
    // The 1 asks for a case-sensitive match. A successful lookup also makes the part the archive's
    // current file, which the calls below act on, so parts are read one after another from a
    // handle.
    if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK)
        return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        Fail(path, "part " + name + " unreadable");
    // The declared size is checked before unpacking; the loop below checks the real size again,
    // because a damaged header may declare too little.
    if (info.uncompressed_size > MaxPartBytes)
        Fail(path, "part " + name + " larger than " + std::to_string(MaxPartBytes) + " bytes");
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        Fail(path, "part " + name + " unreadable");
    std::string data;
    char buffer[16384];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
    {
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() > MaxPartBytes)
            break;
    }
    // Closing comes before the checks so that the part is closed on failure too. For a fully read
    // part it also reports a checksum mismatch, which is why its result counts.
    const int closed = unzCloseCurrentFile(zip);
    if (n < 0 || closed != UNZ_OK || data.size() > MaxPartBytes)
        Fail(path, "part " + name + " damaged");
    return data;
}

// For parts the reader cannot do without; optional ones go through ReadPart, and the caller
// handles their absence.
std::string RequirePart(void* zip, const std::filesystem::path& path, const std::string& name)
{
    std::optional<std::string> data = ReadPart(zip, path, name);
    if (!data)
        Fail(path, "part " + name + " missing");
    return *data;
}

void Parse(tinyxml2::XMLDocument& doc, const std::string& data, const std::filesystem::path& path,
           const std::string& part)
{
    // TinyXML-2 copies the text, so callers may pass a temporary such as the result of
    // RequirePart. Elements and their strings belong to `doc` and must not outlive it.
    if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS)
        Fail(path, "part " + part + ": bad XML at line " + std::to_string(doc.ErrorLineNum()));
}

/// The element's name without its namespace prefix.
const char* LocalName(const tinyxml2::XMLElement* e)
{
    // Writers may prefix elements, so "x:sheet" and "sheet" both give "sheet". The result points
    // into the element's own name.
    const char* name = e->Name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// The first direct child with that local name. A null parent gives null, so lookups can be nested
// without checks between them.
const tinyxml2::XMLElement* Child(const tinyxml2::XMLNode* parent, const char* local)
{
    for (const tinyxml2::XMLElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    {
        if (std::strcmp(LocalName(e), local) == 0)
            return e;
    }
    return nullptr;
}

// Calls `f` for the matching direct children in document order, which sheet order, shared string
// indexes and the row checks depend on. A null parent visits nothing.
template <typename F>
void ForChildren(const tinyxml2::XMLNode* parent, const char* local, F f)
{
    for (const tinyxml2::XMLElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    {
        if (std::strcmp(LocalName(e), local) == 0)
            f(e);
    }
}

/// The value of the attribute whose name without prefix is `local` (the relationship id is "r:id").
const char* Attribute(const tinyxml2::XMLElement* e, const char* local, bool prefixed)
{
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
    {
        const char* colon = std::strrchr(a->Name(), ':');
        // The prefix must be present or absent as asked, but its spelling is ignored: with
        // `prefixed` set, "id" matches "r:id" and not a plain "id".
        if ((colon != nullptr) == prefixed && std::strcmp(colon ? colon + 1 : a->Name(), local) == 0)
            return a->Value();
    }
    return nullptr;
}

/// The text of a string item (shared string or inline string): its `t`, or the `t` of each of its runs.
std::string ItemText(const tinyxml2::XMLElement* item)
{
    // GetText() is null for an empty element, hence the fallback to an empty string. Phonetic
    // hints sit in `rPh` elements, which neither lookup matches, so they stay out of the text.
    if (const tinyxml2::XMLElement* t = Child(item, "t"))
        return t->GetText() ? t->GetText() : "";
    std::string text;
    ForChildren(item, "r",
                [&](const tinyxml2::XMLElement* run)
                {
                    if (const tinyxml2::XMLElement* t = Child(run, "t"); t && t->GetText())
                        text += t->GetText();
                });
    return text;
}

/// Resolves a relationship target against the folder of the part that holds the relationships.
std::string ResolveTarget(const std::string& folder, const std::string& target)
{
    // Targets with a leading slash count from the archive root, and part names in the zip carry no
    // such slash.
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    std::string base = folder;
    std::string rest = target;
    while (rest.starts_with("../"))
    {
        rest = rest.substr(3);
        // `base` ends in a slash, so the search starts before it: "xl/worksheets/" becomes "xl/",
        // and "xl/" becomes empty. Further "../" steps leave it empty, at the archive root.
        const std::size_t slash = base.find_last_of('/', base.size() >= 2 ? base.size() - 2 : 0);
        base = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
    }
    return base + rest;
}

std::map<std::string, std::pair<std::string, std::string>> ReadRelationships(void* zip,
                                                                             const std::filesystem::path& path,
                                                                             const std::string& part,
                                                                             const std::string& folder)
{
    std::map<std::string, std::pair<std::string, std::string>> targets; // id -> (type, part)
    std::optional<std::string> data = ReadPart(zip, path, part);
    // A missing relationships part is no error here: the map stays empty and the constructor falls
    // back on its default part names.
    if (!data)
        return targets;
    tinyxml2::XMLDocument doc;
    Parse(doc, *data, path, part);
    ForChildren(Child(&doc, "Relationships"), "Relationship",
                [&](const tinyxml2::XMLElement* r)
                {
                    const char* id = r->Attribute("Id");
                    const char* target = r->Attribute("Target");
                    const char* type = r->Attribute("Type");
                    // Entries without an id or a target are skipped; a repeated id keeps the last
                    // one.
                    if (id && target)
                        targets[id] = {type ? type : "", ResolveTarget(folder, target)};
                });
    return targets;
}

// Relationship types are matched by their ending because the leading part of the URI differs
// between the transitional and strict forms of the format.
bool EndsWith(const std::string& s, const char* suffix)
{
    return s.ends_with(suffix);
}

/// Column (from 0) and row (from 1) of a cell reference like "C3"; false when it is not one.
bool ParseReference(const char* ref, std::size_t& column, std::size_t& row)
{
    std::size_t col = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p)
    {
        // Letters are base-26 digits running from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28,
        // which is column 27 from 0. Checking the limit at each letter keeps a long run from
        // overflowing.
        col = col * 26 + static_cast<std::size_t>(*p - 'A' + 1);
        if (col > MaxColumns)
            return false;
    }
    if (p == ref || col == 0)
        return false;
    std::size_t r = 0;
    const char* end = p + std::strlen(p);
    auto [last, ec] = std::from_chars(p, end, r);
    // The digits must reach the end of the text, so "C", "C3x" and "C0" are all refused.
    if (ec != std::errc() || last != end || r == 0 || r > MaxRows)
        return false;
    // The outputs are written only on success.
    column = col - 1;
    row = r;
    return true;
}
} // namespace

XlsxWorkbook::XlsxWorkbook(std::filesystem::path path) : m_path(std::move(path))
{
    Zip zip = OpenZip(m_path);
    // The usual location, kept when the package relationships name no other workbook part.
    std::string workbookPart = "xl/workbook.xml";
    for (const auto& [id, rel] : ReadRelationships(zip.get(), m_path, "_rels/.rels", ""))
    {
        if (EndsWith(rel.first, "/officeDocument"))
            workbookPart = rel.second;
    }
    const std::size_t slash = workbookPart.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : workbookPart.substr(0, slash + 1);
    // Relationships of a part live in a "_rels" folder beside it: "xl/workbook.xml" has
    // "xl/_rels/workbook.xml.rels".
    const std::string relsPart = folder + "_rels/" + workbookPart.substr(folder.size()) + ".rels";
    const auto rels = ReadRelationships(zip.get(), m_path, relsPart, folder);

    tinyxml2::XMLDocument workbook;
    Parse(workbook, RequirePart(zip.get(), m_path, workbookPart), m_path, workbookPart);
    ForChildren(Child(Child(&workbook, "workbook"), "sheets"), "sheet",
                [&](const tinyxml2::XMLElement* sheet)
                {
                    const char* name = sheet->Attribute("name");
                    const char* id = Attribute(sheet, "id", true);
                    auto rel = id ? rels.find(id) : rels.end();
                    // A sheet that cannot be traced to a part fails the whole workbook; skipping
                    // it would shift the indexes of the sheets after it.
                    if (!name || rel == rels.end())
                        Fail(m_path, "part " + workbookPart + ": a sheet without a name or a known relationship");
                    m_sheets.push_back({name, rel->second.second});
                });

    std::string sharedPart = folder + "sharedStrings.xml";
    for (const auto& [id, rel] : rels)
    {
        if (EndsWith(rel.first, "/sharedStrings"))
            sharedPart = rel.second;
    }
    // Workbooks without shared strings may omit this part. The list then stays empty, and a cell
    // that refers to it fails the index check in ReadSheet.
    if (std::optional<std::string> shared = ReadPart(zip.get(), m_path, sharedPart))
    {
        tinyxml2::XMLDocument doc;
        Parse(doc, *shared, m_path, sharedPart);
        // Cells refer to strings by position, so an empty item still adds an entry.
        ForChildren(Child(&doc, "sst"), "si",
                    [&](const tinyxml2::XMLElement* si) { m_sharedStrings.push_back(ItemText(si)); });
    }
}

const std::string& XlsxWorkbook::SheetName(std::size_t index) const
{
    if (index >= m_sheets.size())
        throw IndexOutOfRangeError("xlsx " + m_path.string() + ": sheet " + std::to_string(index) + " of " +
                                   std::to_string(m_sheets.size()));
    return m_sheets[index].name;
}

std::vector<XlsxRow> XlsxWorkbook::ReadSheet(std::size_t index) const
{
    SheetName(index); // checks the index
    const Sheet& sheet = m_sheets[index];
    // Opened afresh because the constructor keeps no handle.
    Zip zip = OpenZip(m_path);
    tinyxml2::XMLDocument doc;
    Parse(doc, RequirePart(zip.get(), m_path, sheet.part), m_path, sheet.part);
    std::vector<XlsxRow> rows;
    const std::string where = "sheet " + sheet.name;
    std::size_t rowNumber = 0;
    ForChildren(Child(Child(&doc, "worksheet"), "sheetData"), "row",
                [&](const tinyxml2::XMLElement* row)
                {
                    // Rows must ascend. One without a number takes the next, while a zero,
                    // repeated or smaller number fails the check below.
                    const std::size_t expected = rowNumber + 1;
                    rowNumber = row->UnsignedAttribute("r", static_cast<unsigned>(expected));
                    if (rowNumber < expected || rowNumber > MaxRows)
                        Fail(m_path, where + ": row " + std::to_string(rowNumber) + " out of order");
                    // Keeps row n at index n - 1: after row 1, a row numbered 4 grows the list to
                    // four and leaves rows 2 and 3 empty. The reference taken next stays valid
                    // because the list does not grow again until the following row.
                    rows.resize(rowNumber);
                    XlsxRow& cells = rows.back();
                    std::size_t column = 0;
                    ForChildren(row, "c",
                                [&](const tinyxml2::XMLElement* c)
                                {
                                    // A cell without a reference takes the column after the
                                    // previous cell: after C3 it lands in column 3, which is D.
                                    std::size_t col = column, r = rowNumber;
                                    const char* ref = c->Attribute("r");
                                    // The reference must name the current row and a column not yet
                                    // passed, so repeated or backward cells are refused.
                                    if (ref && (!ParseReference(ref, col, r) || r != rowNumber || col < column))
                                        Fail(m_path, where + ": bad cell reference " + std::string(ref));
                                    const std::string cell = ref ? ref : "column " + std::to_string(col + 1);
                                    column = col + 1;
                                    const char* type = c->Attribute("t");
                                    // A cell without a type is a number by the format's default.
                                    const std::string t = type ? type : "n";
                                    const tinyxml2::XMLElement* v = Child(c, "v");
                                    const char* text = v ? v->GetText() : nullptr;
                                    std::optional<XlsxValue> value;
                                    // Tested before the missing-text case because inline strings
                                    // keep their text in `is` and normally have no `v`.
                                    if (t == "inlineStr")
                                    {
                                        if (const tinyxml2::XMLElement* is = Child(c, "is"))
                                            value = ItemText(is);
                                    }
                                    else if (!text)
                                    {
                                        // no value: an empty cell (a styled blank)
                                    }
                                    else if (t == "n")
                                    {
                                        double number = 0;
                                        const char* end = text + std::strlen(text);
                                        // from_chars ignores the locale, so the decimal separator
                                        // is a point on every system. It accepts exponents such as
                                        // "1.5E-3", and the end check refuses trailing characters.
                                        auto [last, ec] = std::from_chars(text, end, number);
                                        if (ec != std::errc() || last != end)
                                            Fail(m_path, where + " cell " + cell + ": bad number " + text);
                                        value = number;
                                    }
                                    else if (t == "s")
                                    {
                                        std::size_t i = 0;
                                        const char* end = text + std::strlen(text);
                                        auto [last, ec] = std::from_chars(text, end, i);
                                        // The index counts from 0, so with 10 strings 9 is the
                                        // last valid one; a negative number fails to parse as
                                        // unsigned.
                                        if (ec != std::errc() || last != end || i >= m_sharedStrings.size())
                                            Fail(m_path, where + " cell " + cell + ": bad shared string index " + text);
                                        value = m_sharedStrings[i];
                                    }
                                    else if (t == "b")
                                    {
                                        if (std::strcmp(text, "0") != 0 && std::strcmp(text, "1") != 0)
                                            Fail(m_path, where + " cell " + cell + ": bad boolean " + text);
                                        value = text[0] == '1';
                                    }
                                    else
                                    {
                                        value =
                                            std::string(text); // "str" (formula text), "e" (error code), "d" (ISO date)
                                    }
                                    // Only cells with a value widen the row, so trailing blanks
                                    // add nothing. If the first value is in column D, the row
                                    // grows to four entries, and the three before it stay empty.
                                    if (value)
                                    {
                                        if (cells.size() <= col)
                                            cells.resize(col + 1);
                                        cells[col] = std::move(value);
                                    }
                                });
                });
    return rows;
}
} // namespace engine
