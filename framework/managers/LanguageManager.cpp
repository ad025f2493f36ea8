/*
 * Holds one parsed language document and three maps that bind its keys to UI elements. SetPath
 * loads and swaps the document, and the lookups and setters then go through Find and turn the
 * value into text with TextOf. The Add methods record a binding and apply it at once. Loading
 * leaves the screen alone, so after a language change SetAll has to run to bring the bound
 * elements up to date.
 */
#include "framework/managers/LanguageManager.h"

#include "engine/core/App.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "framework/managers/FileManager.h"

#include <nlohmann/json.hpp>

namespace
{
using Json = nlohmann::ordered_json;

std::string TextOf(const Json& value)
{
    // dump() would put quotes around a string and escape characters in it, so a string is taken
    // raw; the number 5 becomes "5".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The result points into `value`. A value that is not an array gives null as well, because
// indexing it by number would throw.
const Json* ElementAt(const Json& value, int index)
{
    if (!value.is_array() || index < 0 || static_cast<std::size_t>(index) >= value.size())
        return nullptr;
    return &value[static_cast<std::size_t>(index)];
}

std::vector<engine::Ref<engine::Text>> Handles(const std::vector<engine::Text*>& texts)
{
    return {texts.begin(), texts.end()};
}

// A destroyed element stays in the list as null: SetTexts pairs by position, and dropping it would
// shift every later text by one.
std::vector<engine::Text*> Live(const std::vector<engine::Ref<engine::Text>>& texts)
{
    std::vector<engine::Text*> out;
    for (const auto& ref : texts)
        out.push_back(ref.Get());
    return out;
}

template <class Map, class Value>
void Bind(Map& map, const std::string& key, Value value, const char* kind)
{
    // try_emplace leaves an existing entry as it was, so a refused key keeps its first binding.
    if (!map.try_emplace(key, std::move(value)).second)
        throw engine::DuplicateKeyError("LanguageManager: the key \"" + key + "\" is already bound to " + kind);
}
} // namespace

LanguageManager::LanguageManager() = default;
LanguageManager::~LanguageManager() = default;

void LanguageManager::SetPath(const std::string& file)
{
    // The path changes only with the texts: after a failed load it still names the file the texts came from.
    std::string path = engine::App::PackagedDataPath() + "/Language/" + file + ".json";
    std::optional<std::string> text = FileManager::Instance()->ReadWeb(path);
    if (!text)
        throw engine::FileNotFoundError("language file " + path + " cannot be read");
    Json parsed;
    engine::CheckJsonText(*text, "language file " + path);
    try
    {
        parsed = Json::parse(*text);
    }
    catch (const Json::exception& e)
    {
        throw engine::FormatError("language file " + path + ": " + e.what());
    }
    if (!parsed.is_object())
        throw engine::FormatError("language file " + path + ": the top level is not a JSON object");
    // The members change only after reading, parsing and the object test have succeeded on locals,
    // which keeps path, text and document in step.
    _path = std::move(path);
    // The raw text is kept because GetObject parses it again into the JSON type its caller
    // chooses.
    _json = std::move(*text);
    _jsonInfos = std::make_unique<Json>(std::move(parsed));
}

// The pointer leads into the loaded document and is good only until the next SetPath replaces it.
// Before the first load every key counts as missing.
const Json* LanguageManager::Find(const std::string& key) const
{
    if (!_jsonInfos)
        return nullptr;
    auto it = _jsonInfos->find(key);
    return it == _jsonInfos->end() ? nullptr : &*it;
}

std::string LanguageManager::GetSingleton(const std::string& key) const
{
    const Json* value = Find(key);
    return value ? TextOf(*value) : std::string();
}

std::string LanguageManager::GetSingleton(const std::string& key, int index) const
{
    const Json* value = Find(key);
    const Json* element = value ? ElementAt(*value, index) : nullptr;
    return element ? TextOf(*element) : std::string();
}

std::optional<std::vector<std::string>> LanguageManager::GetArray(const std::string& key) const
{
    const Json* value = Find(key);
    if (!value)
        return std::nullopt;
    std::vector<std::string> out;
    // A value that is no array leaves the list empty, which callers can tell from the missing
    // key's nullopt.
    if (value->is_array())
        for (const Json& element : *value)
            out.push_back(TextOf(element));
    return out;
}

void LanguageManager::SetText(const std::string& key, engine::Text* text)
{
    const Json* value = Find(key);
    if (value && text)
        text->SetText(TextOf(*value));
}

void LanguageManager::SetText(const std::string& key, int index, engine::Text* text)
{
    const Json* value = Find(key);
    const Json* element = value ? ElementAt(*value, index) : nullptr;
    if (element && text)
        text->SetText(TextOf(*element));
}

void LanguageManager::SetText(const std::string& key, const std::vector<engine::Text*>& textst)
{
    const Json* value = Find(key);
    if (!value)
        return;
    std::string shown = TextOf(*value);
    for (engine::Text* text : textst)
        if (text)
            text->SetText(shown);
}

void LanguageManager::SetTexts(const std::string& key, const std::vector<engine::Text*>& texts)
{
    const Json* value = Find(key);
    if (!value || !value->is_array())
        return;
    // Stops at the shorter side: three elements and two texts set two. A null text is skipped but
    // still uses up its element.
    for (std::size_t i = 0; i < value->size() && i < texts.size(); ++i)
        if (texts[i])
            texts[i]->SetText(TextOf((*value)[i]));
}

void LanguageManager::SetDropdown(const std::string& key, engine::Dropdown* dropdown)
{
    const Json* value = Find(key);
    if (!value || !dropdown)
        return;
    std::vector<engine::DropdownOption> options;
    if (value->is_array())
        for (const Json& element : *value)
            options.push_back(engine::DropdownOption{TextOf(element)});
    // Reached for a single text too, with no options, so the dropdown is emptied where SetTexts
    // would leave its elements alone.
    dropdown->SetOptions(std::move(options));
}

void LanguageManager::AddText(const std::string& key, engine::Text* text)
{
    // Binding comes first, so a duplicate key throws before the element is touched. The binding
    // also stays when the current language lacks the key, and a later language can fill it.
    Bind(_textInfos, key, engine::Ref<engine::Text>(text), "a text");
    SetText(key, text);
}

void LanguageManager::AddTexts(const std::string& key, const std::vector<engine::Text*>& texts)
{
    Bind(_textsInfos, key, Handles(texts), "a list of texts");
    SetTexts(key, texts);
}

void LanguageManager::AddDropdown(const std::string& key, engine::Dropdown* dropdown)
{
    Bind(_dropdownInfos, key, engine::Ref<engine::Dropdown>(dropdown), "a dropdown");
    SetDropdown(key, dropdown);
}

void LanguageManager::SetAll()
{
    if (!_jsonInfos)
        return;
    // Walks the document, not the maps, so elements bound to a key this language lacks keep their
    // old text. The ordered JSON type is what makes this file order.
    for (auto it = _jsonInfos->begin(); it != _jsonInfos->end(); ++it)
    {
        const std::string& key = it.key();
        // One kind is served per key: with both a text and a dropdown bound to it, only the text
        // is refreshed here.
        if (auto text = _textInfos.find(key); text != _textInfos.end())
            SetText(key, text->second.Get());
        else if (auto texts = _textsInfos.find(key); texts != _textsInfos.end())
            SetTexts(key, Live(texts->second));
        else if (auto dropdown = _dropdownInfos.find(key); dropdown != _dropdownInfos.end())
            SetDropdown(key, dropdown->second.Get());
    }
}

void LanguageManager::Release()
{
    // Only the handles go; the elements keep what they show, and their keys can be bound again.
    _textInfos.clear();
    _textsInfos.clear();
    _dropdownInfos.clear();
}
