#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace features {

/// The rows a shop table set holds under `key`; none when that is no array.
template <class Row>
std::vector<engine::Ref<Row>> shopRowsOf(const engine::Json& set, std::string_view key) {
    engine::Json array = set[key];
    if (!array.isArray()) return {};
    return foundation::Bean::makeBeanList<Row>(array);
}

}  // namespace features
