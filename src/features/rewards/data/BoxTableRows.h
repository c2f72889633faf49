#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Error.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// How the pick-box and random-box tables read their rows: each row names its box by `id`. `table` names the table
/// in the refusals ("pick_item", "random_item"), so a bad row says where it lies.
namespace box_table_rows {

/// The four elements a box that deals by element weighs, in the order of its weight columns.
inline constexpr foundation::Attribute kElements[] = {foundation::Attribute::Fire, foundation::Attribute::Water,
                                                      foundation::Attribute::Earth, foundation::Attribute::Wind};

/// Every row of each box, in table order; none for a missing or null member.
template <class T>
engine::Dict<int, std::vector<engine::Ref<T>>> byBox(const engine::Json& rows) {
    engine::Dict<int, std::vector<engine::Ref<T>>> out;
    if (!rows.exists() || rows.isNull()) return out;
    for (auto& row : foundation::Bean::makeBeanList<T>(rows)) out[row->id].push_back(row);
    return out;
}

/// The one row of each box; a box named twice refuses the table.
template <class T>
engine::Dict<int, engine::Ref<T>> unique(const char* table, const engine::Json& rows, const char* member) {
    engine::Dict<int, engine::Ref<T>> out;
    if (!rows.exists() || rows.isNull()) return out;
    for (auto& row : foundation::Bean::makeBeanList<T>(rows)) {
        if (out.contains(row->id))
            engine::fail(std::string(table) + ": " + member + " repeats the box " + std::to_string(row->id));
        out.set(row->id, row);
    }
    return out;
}

/// A member the table cannot do without; its absence refuses the table.
inline engine::Json required(const char* table, const engine::Json& set, const char* member) {
    if (!set.contains(member)) engine::fail(std::string(table) + ": the member " + member + " is missing");
    return set[member];
}

}  // namespace box_table_rows
}  // namespace features
