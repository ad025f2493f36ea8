/*
 * Checks how keyed texts from a JSON language file reach text and dropdown elements. The fixture
 * writes two small language files and loads the English one before each test, so the expected
 * strings come from the literals below. Lookups read the loaded file, Set calls write to an
 * element at once, and Add calls also bind the element to its key for a later SetAll. SetPath
 * alone leaves bound elements as they are, so a language switch takes SetPath followed by SetAll.
 */
#include "framework/managers/LanguageManager.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/AssetsHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using Strings = std::vector<std::string>;

// The shapes matter: "title" is a single text, "names" a filled list, and "empty" a list that
// exists but has no elements, which must stay distinct from a missing key.
const char* const English = R"({
    "title": "Blightgate",
    "names": ["ump", "ak", "m4"],
    "empty": [],
    "mode": ["Easy", "Hard"]
})";

const char* const Chinese = R"({"title": "枯门", "names": ["一", "二", "三"], "mode": ["简单", "困难"]})";

class LanguageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.WritePackaged("Language/english.json", English);
        harness.WritePackaged("Language/chinese.json", Chinese);
        language = LanguageManager::Instance();
        // Both files have to be written before this point, because SetPath reads the named file
        // and reports an error when it is missing.
        language->SetPath("english");
    }
    // The default "unset" occurs in neither language file, so an element still showing it was
    // never written to.
    engine::Text* NewText(const std::string& shown = "unset")
    {
        engine::Text* text = engine::SceneObject::Create("Text")->AddComponent<engine::Text>();
        text->SetText(shown);
        return text;
    }
    engine::Dropdown* NewDropdown(const Strings& options)
    {
        engine::Dropdown* dropdown = engine::SceneObject::Create("Dropdown")->AddComponent<engine::Dropdown>();
        dropdown->AddOptions(options);
        return dropdown;
    }
    // Copies the option texts out in order, so one comparison covers both the contents and the
    // sequence.
    static Strings Options(const engine::Dropdown* dropdown)
    {
        Strings out;
        for (const auto& option : dropdown->Options())
            out.push_back(option.text);
        return out;
    }

    probes::AssetsHarness harness;
    LanguageManager* language = nullptr;
};
} // namespace

TEST_F(LanguageManagerTest, single_text_lookups)
{
    struct Case
    {
        std::string key;
        std::optional<int> index; // none: the single-text lookup
        std::string text;
    };
    const std::vector<Case> cases = {
        {"title", std::nullopt, "Blightgate"},
        {"names", std::nullopt, R"(["ump","ak","m4"])"}, // an array's JSON notation, not one of its texts
        {"missing", std::nullopt, ""},
        {"names", 2, "m4"},
        {"names", 3, ""},
        {"names", -2, ""},
        {"title", 0, ""}, // a single text has no elements
        {"missing", 0, ""},
    };
    for (const Case& c : cases)
    {
        // The presence of an index selects the overload, so both lookups share one table. In the
        // failure label -1 stands for "no index", which is why the negative case uses -2.
        std::string got = c.index ? language->GetSingleton(c.key, *c.index) : language->GetSingleton(c.key);
        EXPECT_EQ(got, c.text) << c.key << "[" << c.index.value_or(-1) << "]";
    }
}

TEST_F(LanguageManagerTest, list_lookups_give_none_only_for_a_missing_key)
{
    EXPECT_EQ(language->GetArray("names"), (Strings{"ump", "ak", "m4"}));
    // Comparing an optional with a plain list succeeds only when the optional holds a value. So
    // "title", which exists but is no list, gives a present, empty list, and only "missing" gives
    // none.
    EXPECT_EQ(language->GetArray("title"), Strings{});
    EXPECT_EQ(language->GetArray("empty"), Strings{});
    EXPECT_FALSE(language->GetArray("missing").has_value());
}

TEST_F(LanguageManagerTest, setters_change_elements_only_for_keys_that_exist)
{
    engine::Text* text = NewText();
    language->SetText("missing", text);
    EXPECT_EQ(text->GetText(), "unset");
    language->SetText("title", text);
    EXPECT_EQ(text->GetText(), "Blightgate");
    language->SetText("names", 1, text);
    EXPECT_EQ(text->GetText(), "ak");
    // Index 5 lies past the three names. GetSingleton returns "" for such an index, but the setter
    // leaves the element alone, so "ak" from the previous call remains.
    language->SetText("names", 5, text);
    EXPECT_EQ(text->GetText(), "ak");

    // This overload puts one and the same text into all the elements of the list, whereas SetTexts
    // below pairs element i with entry i of the array.
    std::vector<engine::Text*> same = {NewText(), NewText()};
    language->SetText("title", same);
    EXPECT_EQ(same[1]->GetText(), "Blightgate");

    std::vector<engine::Text*> list = {NewText(), NewText(), NewText()};
    language->SetTexts("names", list);
    EXPECT_EQ(list[0]->GetText(), "ump");
    EXPECT_EQ(list[2]->GetText(), "m4");
    // One element against three names: the pairing stops at the shorter side and the surplus names
    // are dropped.
    std::vector<engine::Text*> shorter = {NewText()};
    language->SetTexts("names", shorter);
    EXPECT_EQ(shorter[0]->GetText(), "ump");
}

TEST_F(LanguageManagerTest, dropdowns_get_one_option_per_element_and_a_missing_key_leaves_them)
{
    engine::Dropdown* dropdown = NewDropdown({"old"});
    language->SetDropdown("missing", dropdown);
    EXPECT_EQ(Options(dropdown), (Strings{"old"}));
    language->SetDropdown("mode", dropdown);
    EXPECT_EQ(Options(dropdown), (Strings{"Easy", "Hard"}));
    // "title" exists, so the dropdown is updated, but as a list it is empty and the two earlier
    // options go. A missing key would have left them.
    language->SetDropdown("title", dropdown);
    EXPECT_EQ(Options(dropdown), Strings{});
}

TEST_F(LanguageManagerTest, a_key_binds_once_per_kind_and_binds_again_after_a_scene_change)
{
    engine::Text* text = NewText();
    language->AddText("title", text);
    EXPECT_EQ(text->GetText(), "Blightgate");
    // The key alone decides: a different element under the same key and kind is still refused.
    EXPECT_THROW(language->AddText("title", NewText()), engine::DuplicateKeyError);
    std::vector<engine::Text*> list = {NewText(), NewText(), NewText()};
    // "title" has no list entries to show, yet the binding is recorded, as the throw on the next
    // call proves.
    language->AddTexts("title", list); // another kind under the same key
    EXPECT_THROW(language->AddTexts("title", list), engine::DuplicateKeyError);
    language->AddDropdown("mode", NewDropdown({}));
    EXPECT_THROW(language->AddDropdown("mode", NewDropdown({})), engine::DuplicateKeyError);

    // Has to exist before the new scene is created, so that the scene event reaches the framework.
    // If the old bindings were still held, the two Add calls after the change would throw.
    ScenesManager::Instance();
    engine::SceneManager::CreateEmpty("Next");
    language->AddText("title", NewText());
    language->AddDropdown("mode", NewDropdown({}));
    EXPECT_EQ(language->GetSingleton("title"), "Blightgate") << "the loaded language stays";
}

TEST_F(LanguageManagerTest, another_language_changes_bound_elements_only_when_they_are_set_again)
{
    engine::Text* title = NewText();
    std::vector<engine::Text*> names = {NewText(), NewText(), NewText()};
    engine::Dropdown* mode = NewDropdown({});
    language->AddText("title", title);
    language->AddTexts("names", names);
    language->AddDropdown("mode", mode);
    language->SetPath("chinese");
    // Lookups already answer in Chinese here while the bound element keeps its English text,
    // because nothing has written to it since AddText.
    EXPECT_EQ(title->GetText(), "Blightgate");
    EXPECT_EQ(language->GetSingleton("title"), "枯门");
    language->SetAll();
    EXPECT_EQ(title->GetText(), "枯门");
    EXPECT_EQ(names[2]->GetText(), "三");
    EXPECT_EQ(Options(mode), (Strings{"简单", "困难"}));
}

// The precedence follows the kind, not the time of binding: the list is bound first here, yet the
// single text takes the key.
TEST_F(LanguageManagerTest, set_all_applies_a_key_bound_in_several_kinds_in_the_first_kind_only)
{
    std::vector<engine::Text*> list = {NewText(), NewText(), NewText()};
    language->AddTexts("names", list);
    engine::Text* single = NewText();
    language->AddText("names", single);
    // A marker that SetAll would overwrite with "ump" if it reached the list binding.
    list[0]->SetText("changed");
    language->SetAll();
    EXPECT_EQ(list[0]->GetText(), "changed");
    EXPECT_EQ(single->GetText(), R"(["ump","ak","m4"])");
}

// Three failures at different stages: no file, JSON cut off in the middle, and valid JSON whose
// top value is a list. The path and the texts may change only after a file has passed all of them.
TEST_F(LanguageManagerTest, a_missing_or_malformed_file_is_an_error_naming_it_and_the_loaded_language_stays)
{
    const std::string loaded = language->Path();
    EXPECT_ERROR_TEXT(language->SetPath("klingon"), "Language/klingon.json");
    EXPECT_EQ(language->Path(), loaded);
    harness.WritePackaged("Language/broken.json", "{ \"title\": ");
    EXPECT_ERROR_TEXT(language->SetPath("broken"), "Language/broken.json");
    EXPECT_EQ(language->Path(), loaded);
    harness.WritePackaged("Language/list.json", "[\"a\"]");
    EXPECT_ERROR_TEXT(language->SetPath("list"), "not a JSON object");
    EXPECT_EQ(language->Path(), loaded);
    EXPECT_EQ(language->GetSingleton("title"), "Blightgate");
}

TEST_F(LanguageManagerTest, a_file_nested_too_deep_or_with_a_number_out_of_range_names_the_place)
{
    // Growing the top object's member list copied the deep value recursively, past the end of the stack.
    harness.WritePackaged("Language/deep.json",
                          R"({"a": )" + std::string(50000, '[') + std::string(50000, ']') + R"(, "b": 1})");
    // The prefix {"a": takes six characters with its space, so the first bracket is in column 7
    // and column 262 holds the 256th. Counting the outer object, that is the 257th level.
    EXPECT_ERROR_TEXT(language->SetPath("deep"), "Language/deep.json: line 1, column 262: arrays and objects nested");
    harness.WritePackaged("Language/huge.json", "{\"title\": \"A\",\n \"names\": [1e400]}");
    // On the second line the space, the quoted key, the colon, a space and the bracket fill
    // columns 1 to 11, so the number starts in column 12. 1e400 is beyond the range of a double,
    // which ends near 1.8e308.
    EXPECT_ERROR_TEXT(language->SetPath("huge"), "Language/huge.json: line 2, column 12: the number 1e400 is out");
}

TEST_F(LanguageManagerTest, lookups_before_any_file_behave_as_if_every_key_were_missing)
{
    // SetUp has already loaded English, so the old manager must go first. Destroy only marks it
    // until the end of the frame, hence the frame before Instance() is asked for a new one.
    engine::Destroy(language->GetSceneObject());
    harness.Frame();
    LanguageManager* fresh = LanguageManager::Instance();
    EXPECT_EQ(fresh->GetSingleton("title"), "");
    EXPECT_FALSE(fresh->GetArray("names").has_value());
    engine::Text* text = NewText();
    fresh->AddText("title", text);
    EXPECT_EQ(text->GetText(), "unset");
}

namespace
{
struct Titles
{
    std::string title;
    std::vector<std::string> names;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of Titles. at() throws for an absent key, and keys not read here, such as "mode", are
// ignored.
void from_json(const nlohmann::json& j, Titles& t)
{
    j.at("title").get_to(t.title);
    j.at("names").get_to(t.names);
}
} // namespace

TEST_F(LanguageManagerTest, the_whole_file_maps_onto_a_record)
{
    Titles titles = language->GetObject<Titles>();
    EXPECT_EQ(titles.title, "Blightgate");
    EXPECT_EQ(titles.names.size(), 3u);
}
