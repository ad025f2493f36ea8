#pragma once

#include "framework/world/SingletonManager.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

/// A JSON-based save manager: records mapped to and from JSON text by the JSON object mapper (`to_json` /
/// `from_json` of the record), one file "<name>.json" per record in the persistent folder's "Data" folder.
/// Callers of Read and Sava include <nlohmann/json.hpp>.
class SavaManager : public SingletonManager<SavaManager>
{
    ENGINE_COMPONENT(SavaManager, ManagerBase)
public:
    /// Sets `_dirPath` to the persistent folder + "/Data/".
    SavaManager();

    /// The record of `_dirPath` + `fileName` + ".json", or null when the folder or the file is missing or the text
    /// does not map onto a T (the failure is swallowed).
    template <class T, class Json = nlohmann::json>
    std::shared_ptr<T> Read(const std::string& fileName)
    {
        std::optional<std::string> text = ReadText(fileName);
        if (!text)
            return nullptr;
        try
        {
            return std::make_shared<T>(Json::parse(*text).template get<T>());
        }
        catch (const std::exception&)
        {
            return nullptr;
        }
    }

    /// Writes the JSON text of `data` to `_dirPath` + `fileName` + ".json", creating the folder and the file or
    /// replacing the file. A failure is written to the engine log and goes no further.
    template <class T, class Json = nlohmann::json>
    void Sava(const T& data, const std::string& fileName)
    {
        std::string text;
        try
        {
            text = Json(data).dump();
        }
        catch (const std::exception& e)
        {
            LogFailure(e);
            return;
        }
        WriteText(fileName, text);
    }

    std::string _dirPath;

private:
    std::optional<std::string> ReadText(const std::string& fileName) const;
    void WriteText(const std::string& fileName, const std::string& text) const;
    static void LogFailure(const std::exception& e);
};
