#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
using foundation::Bean;
using foundation::FeatureType;
using foundation::StatType;

/// A laboratory research item: the account bonus it raises and the laboratory level it needs.
struct LaboratoryModel : Bean {
    int id = 0, limit_level = 0, max_level = 0;
    FeatureType featureType = FeatureType::NONE;
    BEAN_FIELDS(id, limit_level, max_level)
    void setdata(const engine::Json& json) override;
};

/// The row of level L holds the value at L and the time and cost of the research to L + 1 (time -1: none).
struct LaboratoryLevelModel : Bean {
    int id = 0, level = 0;
    int64_t time = 0;
    int cost = 0;
    BBNumber featureValue;
    Ref<LaboratoryModel> GetModel;
    bool IsMaxLevel = false;
    BEAN_FIELDS(id, level, time, cost)
    void setdata(const engine::Json& json) override;
    int GetResultCost() const;
    int64_t GetResultTime() const;
};

struct PlayerLaboratory : Bean {
    int id = 0, level = 0;
    BEAN_FIELDS(id, level)
};

/// A training item: the stat it raises for the units that match its target.
struct TrainingModel : Bean {
    int id = 0, limit_level = 0, max_level = 0;
    std::string name;
    StatType stat_type = StatType::None;
    TargetBase targetBase = TargetBase::None;
    BEAN_FIELDS(id, limit_level, max_level, name)
    void setdata(const engine::Json& json) override;
};

struct TrainingLevelModel : Bean {
    int id = 0, level = 0;
    int64_t time = 0;
    int cost = 0;
    float stat_value = 0;
    BEAN_FIELDS(id, level, time, cost, stat_value)
    Ref<TrainingModel> GetModel() const;
    bool IsMaxLevel() const;
    int GetResultCost() const;
    int64_t GetResultTime() const;
};

struct CombatUnitInfo;

struct PlayerTraining : Bean {
    int id = 0, level = 0;
    BEAN_FIELDS(id, level)
    Ref<TrainingLevelModel> getLevelModel() const;
    /// The current level's value for a unit that matches the item's target; 0 otherwise.
    float GetTrainingStatValue(const CombatUnitInfo& unit) const;
};

}  // namespace features
