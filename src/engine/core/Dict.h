#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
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
///
/// The entries lie in one list in their order, and the index beside them is an open table of their places, probed
/// in line: a key costs no allocation of its own, which matters to the tables of thousands of rows read at every
/// sign-in.
template <class K, class V, class Hash = std::hash<K>>
class Dict {
public:
    using Entry = std::pair<K, V>;

    Dict() = default;
    Dict(std::initializer_list<Entry> init) {
        for (auto& e : init) set(e.first, e.second);
    }

    V& at(const K& key) {
        size_t i = indexOf(key);
        if (i == kNone) fail("missing key " + describeKey(key));
        return _entries[i].second;
    }
    const V& at(const K& key) const { return const_cast<Dict*>(this)->at(key); }

    V* find(const K& key) {
        size_t i = indexOf(key);
        return i == kNone ? nullptr : &_entries[i].second;
    }
    const V* find(const K& key) const { return const_cast<Dict*>(this)->find(key); }
    bool contains(const K& key) const { return indexOf(key) != kNone; }

    /// The value, or `fallback` when the key is absent.
    V get(const K& key, V fallback = V{}) const {
        auto* v = find(key);
        return v ? *v : fallback;
    }

    /// Inserts or replaces; a replaced key keeps its place.
    V& set(const K& key, V value) {
        if (2 * (_entries.size() + 1) > _slots.size()) grow();
        size_t slot = slotOf(key);
        if (_slots[slot] != 0) return _entries[_slots[slot] - 1].second = std::move(value);
        _entries.emplace_back(key, std::move(value));
        _slots[slot] = static_cast<uint32_t>(_entries.size());
        return _entries.back().second;
    }
    /// The value under the key, added with a default value when absent.
    V& operator[](const K& key) {
        if (auto* v = find(key)) return *v;
        return set(key, V{});
    }

    bool erase(const K& key) {
        size_t pos = indexOf(key);
        if (pos == kNone) return false;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(pos));
        reindex(_slots.size());
        return true;
    }
    void clear() {
        _entries.clear();
        _slots.clear();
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
    static constexpr size_t kNone = static_cast<size_t>(-1);

    /// The first slot of a key: its hash spread over the table by a multiplication, so that keys with a common
    /// step (ids counted in thousands) do not share their first slots.
    size_t homeOf(const K& key) const {
        return static_cast<size_t>((static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    /// The slot that holds the key, or the empty slot where it would go; the table is never full.
    size_t slotOf(const K& key) const {
        size_t mask = _slots.size() - 1;
        for (size_t at = homeOf(key);; at = (at + 1) & mask)
            if (_slots[at] == 0 || _entries[_slots[at] - 1].first == key) return at;
    }
    size_t indexOf(const K& key) const {
        if (_slots.empty()) return kNone;
        uint32_t place = _slots[slotOf(key)];
        return place == 0 ? kNone : place - 1;
    }
    /// Twice the slots, at least 8, kept at most half full.
    void grow() { reindex(std::max<size_t>(8, 2 * _slots.size())); }
    void reindex(size_t slots) {
        _slots.assign(slots, 0);
        _shift = 64 - std::countr_zero(slots);
        size_t mask = slots - 1;
        for (size_t i = 0; i < _entries.size(); ++i) {
            size_t at = homeOf(_entries[i].first);
            while (_slots[at] != 0) at = (at + 1) & mask;
            _slots[at] = static_cast<uint32_t>(i + 1);
        }
    }

    std::vector<Entry> _entries;
    /// Each entry's place plus one, 0 for an empty slot; a power of two long, or empty.
    std::vector<uint32_t> _slots;
    int _shift = 64;
};

}  // namespace engine
