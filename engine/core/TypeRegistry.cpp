/*
 * Holds the process-wide class list and the name lookups for classes and enum values. Add stores
 * each TypeInfo once, owned by the list and indexed by name, and Find and DerivedFrom read from
 * there.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Exception.h"

#include <algorithm>
#include <unordered_map>

namespace engine
{
namespace
{
struct RegistryData
{
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
};

RegistryData& Data()
{
    static RegistryData data;
    return data;
}
} // namespace

bool EnumInfo::FindValue(const std::string& name, long long& value) const
{
    // The first match wins; without one, `value` is left untouched.
    for (const auto& [n, v] : values)
        if (n == name)
        {
            value = v;
            return true;
        }
    return false;
}

const char* EnumInfo::FindName(long long value) const
{
    for (const auto& [n, v] : values)
        if (v == value)
            return n.c_str();
    // A returned name points into `values` and lasts only while that list is unchanged.
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info)
{
    auto& data = Data();
    auto it = data.byName.find(info->name);
    // Checked before anything is stored, so a rejected class leaves the registry as it was.
    if (it != data.byName.end())
        throw DuplicateKeyError("two registered classes are named \"" + info->name + "\"");
    info->order = static_cast<int>(data.types.size());
    // Taken before the move; the object stays at its heap address, so references remain valid as
    // `types` grows.
    TypeInfo& added = *info;
    data.byName.emplace(added.name, &added);
    data.types.push_back(std::move(info));
    return added;
}

const TypeInfo* TypeRegistry::Find(const std::string& name)
{
    auto& data = Data();
    auto it = data.byName.find(name);
    return it == data.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base)
{
    std::vector<const TypeInfo*> out;
    for (const auto& t : Data().types)
        if (t.get() != &base && t->IsA(base))
            out.push_back(t.get());
    return out;
}
} // namespace engine
