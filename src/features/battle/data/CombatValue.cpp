/*
 * Turns the server's tuning rows into a table and answers lookups from it by key. InitCombatValue
 * fills a fresh table and moves it in whole at the end, so keys from an earlier load do not
 * linger. The getters share that table and fall back, with a warning, on a missing key or on the
 * markers that a non-numeric row leaves in its number fields.
 */
#include "features/battle/data/CombatValue.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "features/battle/data/BattleParse.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;

namespace {
/// Every tuning value by key.
engine::Dict<std::string, CombatValue>& valueDict() {
    // Built at first use, so a getter called before InitCombatValue finds an empty table and
    // returns its fallback.
    static engine::Dict<std::string, CombatValue> t;
    return t;
}
}  // namespace

CombatValue::CombatValue(const engine::Json& row) {
    auto text = [&](const char* k) { return row.contains(k) ? row[k].asNullableText().value_or("") : std::string(); };
    key = text("key"), value = text("value"), type = text("type");
    // Rows of other types keep NaN and the smallest int from the field defaults, which the numeric
    // getters reject.
    if (type == "int" || type == "float") {
        // Both numbers are read whatever the type says; a text that does not parse reads as 0. The whole number
        // is read on its own, not through the float, which would round one above about sixteen million.
        auto f = battle_parse::tryFloat(value);
        floatValue = f.value_or(0);
        auto d = battle_parse::tryDouble(value);
        bool whole =
            d && std::floor(*d) == *d && *d >= std::numeric_limits<int>::min() && *d <= std::numeric_limits<int>::max();
        // "2.5" gives floatValue 2.5 but intValue 0; a number outside the int range also gives 0.
        intValue = whole ? static_cast<int>(*d) : 0;
    }
}

void CombatValue::InitCombatValue(const engine::Json& rows) {
    engine::Dict<std::string, CombatValue> next;
    if (rows.isArray())
        for (engine::Json row : rows.elements()) {
            if (!row.isObject()) continue;
            CombatValue v(row);
            if (v.key.empty()) {
                Log::w("combat_value: a row without a key is skipped");
                continue;
            }
            // Copied first, because the move in the next line could empty v before its key is
            // read.
            std::string key = v.key;
            next.set(key, std::move(v));  // a repeated key: the later row wins
        }
    // Rows that are not an array leave `next` empty, so the getters then answer with their
    // fallbacks.
    valueDict() = std::move(next);
}

float CombatValue::GetFloatValue(const std::string& key, float fallback) {
    auto* row = valueDict().find(key);
    if (!row) {
        Log::w(key + " is invalid data key. return default value - " + fmt::format("{}", fallback));
        return fallback;
    }
    if (std::isnan(row->floatValue)) {
        Log::w(key + " is Invalid float Value. Check CombatValue Sheet");
        return fallback;
    }
    return row->floatValue;
}

int CombatValue::GetIntValue(const std::string& key, int fallback) {
    auto* row = valueDict().find(key);
    if (!row) {
        Log::w(key + " is invalid data key. return default value - " + std::to_string(fallback));
        return fallback;
    }
    // A row holding exactly the smallest int looks the same as an unset one and also falls back.
    if (row->intValue == std::numeric_limits<int>::min()) {
        Log::w(key + " is Invalid int Value. Check CombatValue Sheet");
        return fallback;
    }
    return row->intValue;
}

std::string CombatValue::GetStringValue(const std::string& key, const std::string& fallback) {
    auto* row = valueDict().find(key);
    if (!row) {
        Log::w(key + " is invalid data key. return default value - " + fallback);
        return fallback;
    }
    return row->value;
}

}  // namespace features
