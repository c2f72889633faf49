#pragma once
#include <array>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
using foundation::Bean;
using foundation::FeatureType;
using foundation::StatType;

/// The eight rooms of the ship. The Bridge (the control room) caps the level of every other room.
ENUM(FacilityType, int, NONE = 0, Bridge = 1, Engine = 2, SteelMill = 3, Laboratory = 4, RemodelRoom = 5,
     TrainingRoom = 6, Kitchen = 7, StrategyRoom = 8)

/// A room's two abilities: each a stat or an account bonus.
struct FacilityModel : Bean {
    FacilityType facility_type = FacilityType::NONE;
    StatType statType1 = StatType::None, statType2 = StatType::None;
    FeatureType featureType1 = FeatureType::NONE, featureType2 = FeatureType::NONE;
    void setdata(const engine::Json& json) override;
    bool isResearchFacility() const {
        return facility_type == FacilityType::Laboratory || facility_type == FacilityType::TrainingRoom;
    }
    std::string getAbilityName1() const;
    std::string getAbilityName2() const;
};

/// One level of a room: its ability values and the essence that leaves it.
struct FacilityLevelModel : Bean {
    FacilityType facility_type = FacilityType::NONE;
    int level = 0, level_up_cost = 0;
    BBNumber stat_value_1, stat_value_2, feature_value_1, feature_value_2;
    BEAN_FIELDS(level, level_up_cost)
    void setdata(const engine::Json& json) override;
    /// The essence that leaves this level, after the account's reductions, floored to whole essence.
    int levelUpCost() const;
};

/// A room the player has: its level and the two heroes standing in it (0 = empty).
struct PlayerFacility : Bean {
    static constexpr int MAX_HERO = 2;
    FacilityType facility_type = FacilityType::NONE;
    int level = 0;
    std::array<int, MAX_HERO> heroes{};
    BEAN_FIELDS(level)
    void setdata(const engine::Json& json) override;
    Ref<FacilityModel> getModel() const;
    Ref<FacilityLevelModel> getFacilityLevelModel() const;
    Ref<FacilityLevelModel> getFacilityNextLevelModel() const;
    bool isMaxLevel() const { return !getFacilityNextLevelModel(); }
};

}  // namespace features
