#pragma once
// How the tower data sets read their tables and replies: a damaged row is skipped with a log line, a repeated key
// lets the later row win, and a record that is not an object is none.
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Error.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Log.h"

namespace features::tower_rows {

/// The records of one list; a row that cannot be read is skipped with a log line under `owner`.
template <class T>
std::vector<engine::Ref<T>> rowsOf(const engine::Json& set, const char* key, const char* owner = "[TowerDataSet]") {
    std::vector<engine::Ref<T>> out;
    engine::Json list = set.isObject() ? set[key] : engine::Json();
    if (!list.isArray()) {
        if (list.exists()) foundation::Log::w(std::string(owner) + " " + key + " is not a list");
        return out;
    }
    for (engine::Json item : list.elements()) {
        try {
            if (!item.isObject()) engine::fail("a row that is not an object");
            out.push_back(foundation::Bean::makeBean<T>(item));
        } catch (const std::exception& e) {
            foundation::Log::w(std::string(owner) + " a row of " + key + " is skipped: " + e.what());
        }
    }
    return out;
}

/// Stores a row under its key; a later row of the same key replaces the earlier one, with a log line.
template <class K, class V>
void put(engine::Dict<K, V>& dict, const K& key, V value, const char* what, const char* owner = "[TowerDataSet]") {
    if (dict.contains(key))
        foundation::Log::w(std::string(owner) + " " + what + " " + std::to_string(key) + " repeats");
    dict.set(key, std::move(value));
}

/// A record filled from an object; none for anything else.
template <class T>
engine::Ref<T> fresh(const engine::Json& json) {
    return json.isObject() ? foundation::Bean::makeBean<T>(json) : nullptr;
}

}  // namespace features::tower_rows
