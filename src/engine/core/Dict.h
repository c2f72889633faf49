#pragma once
#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Error.h"

namespace engine {

template <class K>
std::string describeKey(const K& key) {
    if constexpr (fmt::is_formattable<K>::value)
        return fmt::format("{}", key);
    else if constexpr (std::is_enum_v<K>)
        return fmt::format("{}", static_cast<long long>(key));
    else
        return "?";
}

/// An insertion-ordered hash map. Iteration follows insertion order; `at` throws a GameError for a missing key;
/// `find` gives a pointer or null. Erasing keeps the order of the rest.
template <class K, class V, class Hash = std::hash<K>>
class Dict {
public:
    using Entry = std::pair<K, V>;

    Dict() = default;
    Dict(std::initializer_list<Entry> init) {
        for (auto& e : init) set(e.first, e.second);
    }

    V& at(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) fail("missing key " + describeKey(key));
        return _entries[it->second].second;
    }
    const V& at(const K& key) const { return const_cast<Dict*>(this)->at(key); }

    V* find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    const V* find(const K& key) const { return const_cast<Dict*>(this)->find(key); }
    bool contains(const K& key) const { return _index.count(key) != 0; }

    /// The value, or `fallback` when the key is absent.
    V get(const K& key, V fallback = V{}) const {
        auto* v = find(key);
        return v ? *v : fallback;
    }

    /// Inserts or replaces; a replaced key keeps its place.
    V& set(const K& key, V value) {
        auto it = _index.find(key);
        if (it != _index.end()) return _entries[it->second].second = std::move(value);
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
        return _entries.back().second;
    }
    /// The value under the key, added with a default value when absent.
    V& operator[](const K& key) {
        if (auto* v = find(key)) return *v;
        return set(key, V{});
    }

    bool erase(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        size_t pos = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [k, i] : _index)
            if (i > pos) --i;
        return true;
    }
    void clear() {
        _entries.clear();
        _index.clear();
    }

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(_entries.size());
        for (auto& e : _entries) out.push_back(e.first);
        return out;
    }
    std::vector<V> values() const {
        std::vector<V> out;
        out.reserve(_entries.size());
        for (auto& e : _entries) out.push_back(e.second);
        return out;
    }

private:
    std::vector<Entry> _entries;
    std::unordered_map<K, size_t, Hash> _index;
};

}  // namespace engine
