#pragma once

#include "engine/core/Exception.h"
#include "engine/core/Ref.h"
#include "framework/world/SingletonManager.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{
class Dropdown;
class Text;
} // namespace engine

/// The texts of one language, loaded from the packaged file "/Language/<name>.json": one JSON object whose members
/// map a key to a text or an array of texts. Answers lookups by key and sets, or binds, a screen's text elements
/// and dropdowns to keys. A missing key is never an error: lookups give the empty text (or none for a list) and
/// setters leave the element as it is.
///
/// The text of a JSON value: a text gives its characters, any other value (an array) its compact JSON notation.
class LanguageManager : public SingletonManager<LanguageManager>
{
    ENGINE_COMPONENT(LanguageManager, ManagerBase)
public:
    LanguageManager();
    ~LanguageManager() override;

    /// Loads the packaged file "/Language/" + `file` + ".json", replacing the previous language; bound elements
    /// keep their texts until set again. A missing file raises FileNotFoundError and a file that is not a JSON
    /// object FormatError, naming it; the loaded language and its Path stay then.
    void SetPath(const std::string& file);
    /// The whole file mapped onto a new T by the JSON object mapper (`from_json` of T). The caller includes
    /// <nlohmann/json.hpp>. FormatError when it does not map.
    template <class T, class Json = nlohmann::json>
    T GetObject() const
    {
        try
        {
            return Json::parse(_json).template get<T>();
        }
        catch (const typename Json::exception& e)
        {
            throw engine::FormatError("language file " + _path + ": " + e.what());
        }
    }

    /// The text of the key's value; empty when the key is missing.
    std::string GetSingleton(const std::string& key) const;
    /// The text of element `index` of the key's array; empty when the key is missing or has no such element.
    std::string GetSingleton(const std::string& key, int index) const;
    /// The text of each element of the key's value (empty for a single text); none when the key is missing.
    std::optional<std::vector<std::string>> GetArray(const std::string& key) const;

    /// `text` shows the text of the key's value.
    void SetText(const std::string& key, engine::Text* text);
    /// `text` shows element `index` of the key's array.
    void SetText(const std::string& key, int index, engine::Text* text);
    /// Every element of `textst` shows the text of the key's value (the same text in all).
    void SetText(const std::string& key, const std::vector<engine::Text*>& textst);
    /// Element i of `texts` shows element i of the key's array; array elements beyond the list are left out.
    void SetTexts(const std::string& key, const std::vector<engine::Text*>& texts);
    /// The dropdown's options become one per element of the key's array (none for a single text).
    void SetDropdown(const std::string& key, engine::Dropdown* dropdown);

    /// Binds `text` to `key`, then SetText. A key may be bound once per kind: DuplicateKeyError otherwise.
    void AddText(const std::string& key, engine::Text* text);
    /// Binds `texts` to `key`, then SetTexts. DuplicateKeyError for a key already bound to a list.
    void AddTexts(const std::string& key, const std::vector<engine::Text*>& texts);
    /// Binds `dropdown` to `key`, then SetDropdown. DuplicateKeyError for a key already bound to a dropdown.
    void AddDropdown(const std::string& key, engine::Dropdown* dropdown);
    /// Re-applies every binding, key by key in file order: a text binding first, else a list, else a dropdown.
    void SetAll();
    /// Forgets every binding; the loaded language stays.
    void Release() override;

    /// Path of the loaded file; empty before the first SetPath.
    const std::string& Path() const { return _path; }

private:
    const nlohmann::ordered_json* Find(const std::string& key) const;

    std::unique_ptr<nlohmann::ordered_json> _jsonInfos;
    std::unordered_map<std::string, engine::Ref<engine::Text>> _textInfos;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::Text>>> _textsInfos;
    std::unordered_map<std::string, engine::Ref<engine::Dropdown>> _dropdownInfos;
    std::string _path;
    std::string _json;
};
