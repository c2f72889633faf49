/*
 * Parses the two privilege tables out of `privilege_model_set` and serves lookups by bonus id and
 * by feature type. Both tables live in static optionals that `initModel` fills and `clear`
 * empties, and the getters answer null or zero while they are unset.
 */
#include "features/shop/data/PrivilegeDataSet.h"

#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::FeatureType;

void PrivilegeDataSet::initModel(const engine::Json& json) {
    // Without the set the tables stay as they were; a set that lacks one of the arrays leaves that
    // table empty but present.
    if (!json.isObject() || !json["privilege_model_set"].isObject()) return;
    engine::Json set = json["privilege_model_set"];
    engine::Dict<int, engine::Ref<PrivilegeReturnBonusModel>> bonus;
    if (set["privilege_return_bonus"].isArray())
        for (auto& row : foundation::Bean::makeBeanList<PrivilegeReturnBonusModel>(set["privilege_return_bonus"]))
            bonus.set(row->id, row);
    // The table is built in a local first, so the old one is replaced in a single step.
    _privilegeReturnBonusModelDic = std::move(bonus);
    engine::Dict<FeatureType, engine::Ref<PrivilegeReturnFeatureModel>> features;
    if (set["privilege_return_feature"].isArray())
        for (auto& row : foundation::Bean::makeBeanList<PrivilegeReturnFeatureModel>(set["privilege_return_feature"])) {
            auto type = foundation::ZUtil::stringToEnum(row->feature_type, FeatureType::NONE);
            // A feature name the enum does not know is dropped, since such rows would otherwise
            // share the NONE key.
            if (type == FeatureType::NONE) continue;
            features.set(type, row);
        }
    _privilegeReturnFeatureModelDic = std::move(features);
}

engine::Ref<PrivilegeReturnBonusModel> PrivilegeDataSet::GetPrivilegeReturnBonusModel(int id) {
    return _privilegeReturnBonusModelDic ? _privilegeReturnBonusModelDic->get(id, nullptr) : nullptr;
}

engine::Ref<PrivilegeReturnFeatureModel> PrivilegeDataSet::GetPrivilegeReturnFeatureModel(FeatureType type) {
    return _privilegeReturnFeatureModelDic ? _privilegeReturnFeatureModelDic->get(type, nullptr) : nullptr;
}

BBNumber PrivilegeDataSet::GetPrivilegeFeatureValue(FeatureType type) {
    auto row = GetPrivilegeReturnFeatureModel(type);
    // An empty string never reaches the number parser.
    if (!row || row->feature_value.empty()) return BBNumber();
    return BBNumber(row->feature_value);
}

void PrivilegeDataSet::clear() {
    _privilegeReturnBonusModelDic.reset();
    _privilegeReturnFeatureModelDic.reset();
}

}  // namespace features
