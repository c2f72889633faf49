#pragma once
#include <optional>
#include <string>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// The return-to-base terms of a privileged player for one bonus choice: its cash cost and magicite multiplier.
struct PrivilegeReturnBonusModel : foundation::Bean {
    int id = 0, cash = 0, bonus = 0;
    BEAN_FIELDS(id, cash, bonus)
};

/// An extra value of an account bonus kind that privileged players add to the normal one.
struct PrivilegeReturnFeatureModel : foundation::Bean {
    int id = 0;
    std::string feature_type;
    std::string feature_value;
    BEAN_FIELDS(id, feature_type, feature_value)
};

/// The two tables of the privilege (VIP) terms, read at login.
class PrivilegeDataSet {
public:
    static void initModel(const engine::Json& json);
    static engine::Ref<PrivilegeReturnBonusModel> GetReturnBonusModel(int id) {
        return GetPrivilegeReturnBonusModel(id);
    }
    static engine::Ref<PrivilegeReturnBonusModel> GetPrivilegeReturnBonusModel(int id);
    static bool HasPrivilegeReturnBonus() {
        return _privilegeReturnBonusModelDic && !_privilegeReturnBonusModelDic->empty();
    }
    static int GetPrivilegeReturnBonusCount() {
        return _privilegeReturnBonusModelDic ? static_cast<int>(_privilegeReturnBonusModelDic->size()) : 0;
    }
    static engine::Ref<PrivilegeReturnFeatureModel> GetPrivilegeReturnFeatureModel(foundation::FeatureType type);
    /// The row's value as a big number; 0 without a row or for an empty value.
    static BBNumber GetPrivilegeFeatureValue(foundation::FeatureType type);
    static void clear();

private:
    static inline std::optional<engine::Dict<int, engine::Ref<PrivilegeReturnBonusModel>>>
        _privilegeReturnBonusModelDic;
    static inline std::optional<engine::Dict<foundation::FeatureType, engine::Ref<PrivilegeReturnFeatureModel>>>
        _privilegeReturnFeatureModelDic;
};

}  // namespace features
