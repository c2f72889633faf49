#include "features/social/raid/data/RaidDataSet.h"

namespace features {

void RaidDataSet::InitModel(const engine::Json& json) {
    _const = nullptr;
    engine::Json set = json.isObject() ? json["raid_model_set"] : engine::Json();
    if (!set.isObject()) return;
    engine::Json row = set["const"];
    if (row.isArray() && row.size() > 0) row = row[0];
    if (row.isObject()) _const = foundation::Bean::makeBean<RaidConstModel>(row);
}

}  // namespace features
