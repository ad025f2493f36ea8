#pragma once

#include "engine/core/Exception.h"

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

/// A map from text keys to values that enumerates in insertion order (the item tables list their rows in file
/// order). Keys are unique. References to values stay valid while entries are added.
template <class V>
class OrderedDic
{
public:
    using Entry = std::pair<std::string, V>;

    /// Adds `value` under `key`; DuplicateKeyError when the key is taken.
    V& Add(const std::string& key, V value)
    {
        if (m_index.contains(key))
            throw engine::DuplicateKeyError("the key \"" + key + "\" is already present");
        m_index.emplace(key, m_entries.size());
        return m_entries.emplace_back(key, std::move(value)).second;
    }

    /// The value under `key`; KeyNotFoundError when there is none.
    const V& At(const std::string& key) const
    {
        if (const V* v = Find(key))
            return *v;
        throw engine::KeyNotFoundError("the key \"" + key + "\" is not present");
    }
    V& At(const std::string& key) { return const_cast<V&>(static_cast<const OrderedDic&>(*this).At(key)); }

    /// The value under `key`, or null.
    const V* Find(const std::string& key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    bool Contains(const std::string& key) const { return m_index.contains(key); }

    std::size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    /// The n-th entry in insertion order (0 <= n < Count()).
    const Entry& ElementAt(std::size_t n) const { return m_entries.at(n); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::deque<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};
