#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// The reward kind a daily table row names under "reward_type"; none when it names none.
inline foundation::ResultItemTarget dailyRewardTargetOf(const engine::Json& json) {
    engine::Json type = json["reward_type"];
    return type.isText() ? foundation::ResultItem::parseTarget(std::string(type.text()))
                         : foundation::ResultItemTarget::None;
}

/// The objects of a daily table array as rows; anything else in it is skipped, and no array gives none.
template <class M>
std::vector<engine::Ref<M>> dailyRowsOf(const engine::Json& array) {
    std::vector<engine::Ref<M>> out;
    if (!array.isArray()) return out;
    for (engine::Json item : array.elements())
        if (item.isObject()) out.push_back(foundation::Bean::makeBean<M>(item));
    return out;
}

}  // namespace features
