#pragma once

// savemake's description of a prepared progress record: the JSON text read and checked, then applied to a record
// against the packaged item tables.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

class ResourceData;
class SavaData;

namespace savemake
{
/// A fault of the description, naming the place in it (and the file, for ParseDescription).
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// The description `text` of the file `name`: one JSON object. Failure naming the file (and the line and column of
/// a syntax fault) otherwise.
nlohmann::json ParseDescription(const std::string& text, const std::string& name);

/// Changes `sava` (a first start's record) as the description says, items read from `tables`. Failure naming the
/// member or item ("backpack[2]: ...") of a description that does not fit.
void Apply(SavaData& sava, const nlohmann::json& d, const ResourceData& tables);
} // namespace savemake
