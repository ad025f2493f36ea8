/*
 * Checks file access in three layers: splitting text into tables, converting cells to typed
 * values, and reading or writing whole files. The table and conversion tests call static functions
 * and need no engine, while the file tests use the assets harness with its packaged and persistent
 * folders. The conversion checks are shared functions, so the same cases run under the normal
 * locale and under one with a decimal comma. Save files go through a record binding, passed with
 * the call or set once for the class, and the last test drives saving from a key press through
 * engine frames.
 */
#include "framework/managers/FileManager.h"
#include "engine/input/Input.h"
#include "framework/world/World.h"
#include "support/TestSupport.h"
#include "tests/framework/AssetsHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using Rows = std::vector<std::vector<std::string>>;

// Binary mode matters, since save files are compared byte by byte.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The parent folder must exist already: a stream that cannot open its
// file writes nothing and raises no error.
void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Records of a small save format.
struct Progress
{
    virtual ~Progress() = default;
    int coins = 0;
    std::string name;
    std::vector<int> items;
};
struct Settings
{
    virtual ~Settings() = default;
    float volume = 1;
};
// Left out of the binding below on purpose, so that saving it fails.
struct Unbound
{
    int x = 0;
};

const engine::nrbf::Binding& Records()
{
    // The binding is built on the first call and lives until the program ends, so the reference
    // stays valid and later calls reuse the same object.
    static const engine::nrbf::Binding& binding = []() -> const engine::nrbf::Binding&
    {
        static engine::nrbf::Binding b("Records, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        b.Class<Progress>("Progress")
            .Member("coins", &Progress::coins)
            .Member("name", &Progress::name)
            .Member("items", &Progress::items);
        b.Class<Settings>("Settings").Member("volume", &Settings::volume);
        return b;
    }();
    return binding;
}

class FileManagerTest : public ::testing::Test
{
protected:
    // The save action is static and outlives the test, while the action set below refers to a
    // local variable. Clearing it here keeps a later frame from calling into a test that is over.
    void TearDown() override { FileManager::SetSaveKeyAction({}); }
    std::string Packaged(const std::string& relative) const { return probes::AssetsHarness::Packaged(relative); }

    probes::AssetsHarness harness;
    // These references point into the harness, so they must be declared after it. The manager too
    // is fetched only once the harness exists.
    testsupport::TempDir& assets = harness.assets;
    testsupport::TempDir& persistent = harness.persistent;
    FileManager* files = FileManager::Instance();
};
} // namespace

// Text tables ---------------------------------------------------------------------------------------------------

TEST(TxtDataTest, sqlit_splits_rows_at_line_feeds_and_cells_at_commas_without_trimming)
{
    struct Case
    {
        std::string text;
        Rows rows;
    };
    // Only line feeds and commas split. A carriage return stays in its cell, a closing line feed
    // adds a row with one empty cell, an empty text is one such row rather than none, and quotes
    // do not protect a comma.
    const std::vector<Case> cases = {
        {"a,,b", {{"a", "", "b"}}},
        {"key,1\r\nump,2", {{"key", "1\r"}, {"ump", "2"}}},
        {"a\nb\n", {{"a"}, {"b"}, {""}}},
        {"", {{""}}},
        {",", {{"", ""}}},
        {"\n\n", {{""}, {""}, {""}}},
        {"x, y ,\"z,w\"", {{"x", " y ", "\"z", "w\""}}},
    };
    for (const Case& c : cases)
    {
        FileManager::TxtData table;
        table.Sqlit(c.text);
        EXPECT_EQ(table.data, c.rows) << "text: " << testing::PrintToString(c.text);
    }
}

TEST(TxtDataTest, indexers_outside_the_table_raise_an_index_error)
{
    FileManager::TxtData table;
    // The rows differ in length: row 0 has two cells and row 1 only one. So (1, 1) is out of range
    // although (0, 1) is not.
    table.Sqlit("a,b\nc");
    EXPECT_EQ(table[1][0], "c");
    EXPECT_EQ(table(0, 1), "b");
    EXPECT_THROW(table[2], engine::IndexOutOfRangeError);
    EXPECT_THROW(table(1, 1), engine::IndexOutOfRangeError);
}

// Cell conversion -----------------------------------------------------------------------------------------------

namespace
{
/// Integer cells that convert, and those that do not.
void ExpectIntegerConversions()
{
    // Surrounding white space is dropped, including the carriage return that row splitting leaves
    // behind. The smallest value is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const std::vector<std::pair<std::string, int>> good = {{"1\r", 1},
                                                           {" -42 ", -42},
                                                           {"+7", 7},
                                                           {"0", 0},
                                                           {"\t12\n", 12},
                                                           {"2147483647", 2147483647},
                                                           {"-2147483648", -2147483647 - 1},
                                                           {"007", 7}};
    for (const auto& [text, value] : good)
        EXPECT_EQ(FileManager::DataConversion<int>(text), value) << testing::PrintToString(text);
    // The whole cell has to be one decimal integer. Fractions, exponents, hexadecimal, inner
    // spaces and values one past either end are refused, not cut or wrapped.
    for (const std::string text :
         {"3.5", "", " ", "abc", "1e3", "2147483648", "-2147483649", "--1", "+-1", "1 2", "0x10", "1,5"})
        EXPECT_THROW(FileManager::DataConversion<int>(text), engine::FormatError) << testing::PrintToString(text);
    // The range is that of the asked type: 255 is the last value that fits an unsigned char, and
    // -1 does not wrap round for unsigned.
    EXPECT_EQ(FileManager::DataConversion<unsigned char>("255"), 255);
    EXPECT_THROW(FileManager::DataConversion<unsigned char>("256"), engine::FormatError);
    EXPECT_THROW(FileManager::DataConversion<unsigned>("-1"), engine::FormatError);
}

/// Floating-point cells that convert, and those that do not.
void ExpectFloatConversions()
{
    const std::vector<std::pair<std::string, float>> good = {{"3.5", 3.5f},       {"-0.25", -0.25f}, {"1e3", 1000.0f},
                                                             {" 2.5\r", 2.5f},    {".5", 0.5f},      {"5.", 5.0f},
                                                             {"+1.5E-2", 0.015f}, {"12", 12.0f},     {"0.1", 0.1f}};
    // Compared exactly, so each text must give the very float that the compiler makes of the
    // literal.
    for (const auto& [text, value] : good)
        EXPECT_EQ(FileManager::DataConversion<float>(text), value) << testing::PrintToString(text);
    // The double 0.1 differs from 0.1f, so a conversion that went through float would fail here.
    EXPECT_EQ(FileManager::DataConversion<double>("0.1"), 0.1);
    // The words for infinity and not-a-number are refused, though common number parsers accept
    // them, and so is 1e400, which is beyond the range of float.
    for (const std::string text :
         {"3,5", "", "abc", "1.2.3", "1e", "--1", "nan", "inf", "-Infinity", "NAN(1)", "1e400"})
        EXPECT_THROW(FileManager::DataConversion<float>(text), engine::FormatError) << testing::PrintToString(text);
}

/// A decimal comma for everything that reads the global locale.
class CommaDecimal : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One character of value 3: digits are grouped in threes, so 1200 would print as 1.200 and
    // integers are affected as well as fractions.
    std::string do_grouping() const override { return "\3"; }
};

/// Makes the process's locale one with a decimal comma for its life: an installed one if there is (which also sets
/// the C library's locale), else the classic locale with a comma facet.
class CommaLocale
{
public:
    // Setting the global locale returns the one before it, which is kept for the destructor.
    CommaLocale() : m_old(std::locale::global(Make())) {}
    ~CommaLocale()
    {
        std::locale::global(m_old);
        // The C library has its own locale, so it is set back separately, and to "C" whatever it
        // was before.
        std::setlocale(LC_ALL, "C");
    }

private:
    static std::locale Make()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        {
            try
            {
                // The constructor throws when the system does not have the named locale; the empty
                // handler moves on to the next name.
                return std::locale(name);
            }
            catch (const std::runtime_error&)
            {
            }
        }
        // The locale takes ownership of the facet and deletes it, so no delete is needed here.
        return std::locale(std::locale::classic(), new CommaDecimal);
    }
    std::locale m_old;
};
} // namespace

TEST(DataConversionTest, integers_and_texts_convert_and_bad_cells_raise_a_format_error)
{
    ExpectIntegerConversions();
    // Text cells come back unchanged; only numbers have their surrounding white space dropped.
    EXPECT_EQ(FileManager::DataConversion<std::string>(" ump\r"), " ump\r");
    EXPECT_ERROR_TEXT(FileManager::DataConversion<int>("abc"), "\"abc\"");
}

TEST(DataConversionTest, floating_point_cells_use_a_decimal_point)
{
    ExpectFloatConversions();
}

TEST(DataConversionTest, conversions_ignore_a_global_locale_with_a_decimal_comma)
{
    // Stays in force until the test ends. The stream check that follows proves it took effect, as
    // the rest would otherwise show nothing.
    CommaLocale comma;
    std::ostringstream check;
    check << 1.5;
    ASSERT_EQ(check.str(), "1,5") << "the comma locale is in force";
    ExpectIntegerConversions();
    ExpectFloatConversions();
    FileManager::TxtData table;
    // The last cell of the first row is "12\r", and it still converts to 12.
    table.Sqlit("ump,3.5,12\r\n");
    EXPECT_EQ(FileManager::DataConversion<float>(table(0, 1)), 3.5f);
    EXPECT_EQ(FileManager::DataConversion<int>(table(0, 2)), 12);
}

TEST(DataConversionTest, a_list_cell_converts_piece_by_piece_and_an_absent_cell_is_none)
{
    // Each piece follows the rules for a single cell, so " 3" becomes 3, an empty piece stays an
    // empty text, and one bad piece fails the whole list. An absent cell gives no list at all,
    // which is not the same as an empty one.
    EXPECT_EQ(FileManager::DataConversionArr<int>(std::optional<std::string>("1,2, 3")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FileManager::DataConversionArr<std::string>(std::optional<std::string>("a,,b")),
              (std::vector<std::string>{"a", "", "b"}));
    EXPECT_FALSE(FileManager::DataConversionArr<int>(std::optional<std::string>()).has_value());
    EXPECT_THROW(FileManager::DataConversionArr<int>(std::optional<std::string>("1,x")), engine::FormatError);
}

TEST(DataConversionTest, spreadsheet_cells_convert_by_their_kind)
{
    using engine::XlsxValue;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Text cells in a sheet are
    // held to other rules, but numbers are rounded rather than refused.
    EXPECT_EQ(FileManager::DataConversion<int>(XlsxValue(2.5)), 2);
    EXPECT_EQ(FileManager::DataConversion<int>(XlsxValue(3.5)), 4);
    EXPECT_EQ(FileManager::DataConversion<int>(XlsxValue(-1200.0)), -1200);
    EXPECT_EQ(FileManager::DataConversion<int>(XlsxValue(std::string(" 7"))), 7);
    EXPECT_EQ(FileManager::DataConversion<int>(XlsxValue(true)), 1);
    EXPECT_EQ(FileManager::DataConversion<float>(XlsxValue(-0.25)), -0.25f);
    // A whole number loses its decimal part as text, and a truth value is written with a capital
    // letter.
    EXPECT_EQ(FileManager::DataConversion<std::string>(XlsxValue(1200.0)), "1200");
    EXPECT_EQ(FileManager::DataConversion<std::string>(XlsxValue(false)), "False");
    EXPECT_THROW(FileManager::DataConversion<int>(XlsxValue(3e10)), engine::FormatError);
    EXPECT_EQ(FileManager::DataConversionArr<int>(std::optional<XlsxValue>(XlsxValue(std::string("1,2,3")))),
              (std::vector<int>{1, 2, 3}));
    // A single numeric cell counts as a list of one.
    EXPECT_EQ(FileManager::DataConversionArr<int>(std::optional<XlsxValue>(XlsxValue(5.0))), (std::vector<int>{5}));
    EXPECT_FALSE(FileManager::DataConversionArr<int>(std::optional<XlsxValue>()).has_value());
}

// Packaged files, text and JSON files, workbooks -------------------------------------------------------------------

TEST_F(FileManagerTest, a_packaged_file_reads_whole_and_a_missing_one_is_none_whose_table_fails)
{
    WriteAll(assets.Path() / "packaged/Config/Gun.txt", "key,price\r\nump,1200");
    std::optional<std::string> text = files->ReadWeb(Packaged("/Config/Gun.txt"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "key,price\r\nump,1200");
    EXPECT_EQ(files->ToTxt(text)->data, (Rows{{"key", "price\r"}, {"ump", "1200"}}));
    // A missing packaged file is reported by an empty optional, not an exception. The error comes
    // only when that empty result is turned into a table.
    std::optional<std::string> missing = files->ReadWeb(Packaged("/Config/Missing.txt"));
    EXPECT_FALSE(missing.has_value());
    EXPECT_THROW(files->ToTxt(missing), engine::FormatError);
}

TEST_F(FileManagerTest, text_and_json_files_read_from_the_file_system)
{
    std::filesystem::path table = persistent.Path() / "table.txt";
    WriteAll(table, "a,b\n1,2");
    EXPECT_EQ(files->ReadTxt(table.string())->data, (Rows{{"a", "b"}, {"1", "2"}}));
    std::filesystem::path json = persistent.Path() / "doc.json";
    WriteAll(json, "{ \"b\" : [1, 2],\n  \"a\": \"x\" }");
    // The text is parsed and written again, which drops the white space and puts the keys in
    // sorted order.
    EXPECT_EQ(files->ReadJson(json.string()), R"({"a":"x","b":[1,2]})");
    WriteAll(json, "{ broken");
    EXPECT_ERROR_TEXT(files->ReadJson(json.string()), json.string());
    // The column counts from 1: in "{ broken" the first wrong character is the third.
    EXPECT_ERROR_TEXT(files->ReadJson(json.string()), "line 1, column 3");
    // Writing the copy back recursed once per level, past the end of the stack.
    WriteAll(json, std::string(200000, '[') + std::string(200000, ']'));
    // The first 256 opening brackets are accepted and the error points at the next one, so the
    // nesting is refused long before its 200000 levels are read.
    EXPECT_ERROR_TEXT(files->ReadJson(json.string()), json.string() + ": line 1, column 257: arrays and objects");
    EXPECT_THROW(files->ReadTxt((persistent.Path() / "none.txt").string()), engine::FileNotFoundError);
    EXPECT_TRUE(files->ExistFile(table.string()));
    // The two checks exclude each other: a folder is no file, and a file is no folder.
    EXPECT_FALSE(files->ExistFile(persistent.String()));
    EXPECT_TRUE(files->ExistDirectory(persistent.String()));
    EXPECT_FALSE(files->ExistDirectory(table.string()));
}

TEST_F(FileManagerTest, a_workbook_sheet_reads_by_index_with_empty_cells_absent)
{
    std::string fixture = (testsupport::AssetsDir().parent_path() / "tests/engine/io/fixtures/workbook.xlsx").string();
    std::vector<engine::XlsxRow> rows = files->ReadExcel(fixture, 0);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(FileManager::DataConversion<std::string>(*rows[1][0]), "ump");
    EXPECT_EQ(FileManager::DataConversion<int>(*rows[1][1]), 1200);
    // An empty cell is an optional without a value, so callers must test it before they
    // dereference it as the lines above do.
    EXPECT_FALSE(rows[2][1].has_value());
    EXPECT_EQ(FileManager::DataConversion<std::string>(*files->ReadExcel(fixture, 1)[0][0]), "name");
    // The fixture has two sheets, counted from 0, so 2 is the first index past the end.
    EXPECT_THROW(files->ReadExcel(fixture, 2), engine::IndexOutOfRangeError);
    EXPECT_THROW(files->ReadExcel(fixture, -1), engine::IndexOutOfRangeError);
}

// Save files ----------------------------------------------------------------------------------------------------

TEST_F(FileManagerTest, a_save_file_round_trips_and_replacing_a_longer_file_leaves_exactly_the_new_graph)
{
    std::string path = persistent.String() + "/savaData.dat";
    // The large record goes first. If the second save wrote over it without shortening the file,
    // its 500 characters and 200 numbers would leave bytes behind, and the comparison with the
    // binding's own output would fail.
    Progress big;
    big.name = std::string(500, 'x');
    big.items.assign(200, 9);
    files->SavaFile(path, big, Records());
    Progress small;
    small.coins = 120;
    small.name = "ump";
    small.items = {1, 2};
    files->SavaFile(path, small, Records());
    std::vector<std::uint8_t> expected = Records().Write(small);
    std::string onDisk = ReadAll(path);
    EXPECT_EQ(std::vector<std::uint8_t>(onDisk.begin(), onDisk.end()), expected);
    std::shared_ptr<Progress> back = files->ReadFile<Progress>(path, Records());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->coins, 120);
    EXPECT_EQ(back->name, "ump");
    EXPECT_EQ(back->items, (std::vector<int>{1, 2}));
    EXPECT_EQ(std::filesystem::directory_iterator(persistent.Path())->path().filename(), "savaData.dat");
}

TEST_F(FileManagerTest, a_save_that_fails_leaves_the_old_file_as_it_was)
{
    std::string path = persistent.String() + "/savaData.dat";
    Progress old;
    old.coins = 5;
    files->SavaFile(path, old, Records());
    std::string before = ReadAll(path);
    // This save fails because the record's class is unknown to the binding; the old file must keep
    // its bytes.
    EXPECT_ANY_THROW(files->SavaFile(path, Unbound{}, Records()));
    EXPECT_EQ(ReadAll(path), before);
    // Here the record is fine but a folder occupies the target path, so the failure comes from the
    // file system. The folder must survive it.
    std::filesystem::create_directories(persistent.Path() / "blocked");
    std::string blocked = (persistent.Path() / "blocked").string();
    EXPECT_ANY_THROW(files->SavaFile(blocked, old, Records()));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(files->ReadFile<Progress>(path, Records())->coins, 5);
}

TEST_F(FileManagerTest, reading_a_save_file_of_another_class_missing_or_damaged)
{
    std::string path = persistent.String() + "/set.dat";
    files->SavaFile(path, Settings{}, Records());
    // A readable file that holds another class gives null. Exceptions are kept for a file that is
    // missing or cannot be decoded.
    EXPECT_EQ(files->ReadFile<Progress>(path, Records()), nullptr);
    EXPECT_NE(files->ReadFile<Settings>(path, Records()), nullptr);
    EXPECT_THROW(files->ReadFile<Settings>(persistent.String() + "/none.dat", Records()), engine::FileNotFoundError);
    std::string bytes = ReadAll(path);
    // Half the bytes make a file that starts correctly and breaks off. The error is a format error
    // and names the path.
    WriteAll(path, bytes.substr(0, bytes.size() / 2));
    EXPECT_ERROR_TEXT(files->ReadFile<Settings>(path, Records()), path);
    EXPECT_THROW(files->ReadFile<Settings>(path, Records()), engine::FormatError);
}

TEST_F(FileManagerTest, the_record_binding_is_used_once_set_and_refused_while_unset)
{
    std::string path = persistent.String() + "/set.dat";
    // The binding is static and shared by the whole class, so the test first puts it into a known
    // unset state and unsets it again at its end.
    FileManager::SetRecordBinding(nullptr);
    EXPECT_THROW(files->SavaFile(path, Settings{}), engine::InvalidOperationError);
    FileManager::SetRecordBinding(&Records());
    files->SavaFile(path, Settings{});
    EXPECT_NE(files->ReadFile<Settings>(path), nullptr);
    FileManager::SetRecordBinding(nullptr);
}

TEST_F(FileManagerTest, the_u_key_runs_the_save_action_only_while_the_world_is_not_paused)
{
    int saves = 0;
    FileManager::SetSaveKeyAction([&] { ++saves; });
    engine::Input::PressKey(engine::Key::U);
    engine::Engine::Frame(1.0f / 64);
    EXPECT_EQ(saves, 1);
    engine::Engine::Frame(1.0f / 64); // held, not newly down
    EXPECT_EQ(saves, 1);
    // The key has to be up for a frame before it can count as newly down. Otherwise the press
    // during the pause would be ignored as held, and the last check would prove nothing about the
    // pause.
    engine::Input::ReleaseKey(engine::Key::U);
    engine::Engine::Frame(1.0f / 64);
    World::instance->pause = true;
    engine::Input::PressKey(engine::Key::U);
    engine::Engine::Frame(1.0f / 64);
    EXPECT_EQ(saves, 1);
}
