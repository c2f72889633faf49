#pragma once
#include <cstdint>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
using foundation::Bean;
using foundation::FeatureType;
using foundation::StatType;

/// The eight component slots of the ship.
ENUM(CorvaneComponentType, int, NONE = 0, Engine = 1, Bolt = 2, Gear = 3, Screw = 4, Handle = 5, Booster = 6,
     Weapon = 7, Dessert = 8)

/// A component the player holds, equipped or drawn and not yet decided (a temp component).
struct CorvaneComponent : Bean {
    static constexpr const char* KEY = "corvane_component";
    static constexpr const char* KEY_TEMP = "corvane_component_temp";
    int64_t id = 0;
    CorvaneComponentType type = CorvaneComponentType::NONE;
    int corvane_component_id = 0, grade = 0, level = 0;
    StatType subStatType = StatType::None;
    BBNumber subStatValue;
    int64_t battle_power = 0;
    /// The abilities, in their order: stat ratios and account bonuses.
    engine::Dict<StatType, BBNumber> statDic;
    engine::Dict<FeatureType, BBNumber> featureTypeDic;
    BEAN_FIELDS(id, corvane_component_id, grade, level, battle_power)
    void setdata(const engine::Json& json) override;
    bool IsEmpty() const { return type == CorvaneComponentType::NONE || corvane_component_id == 0; }
    /// The metal the screens show for selling it.
    int SellMetal() const;
};

struct CorvaneComponentModel : Bean {
    int id = 0, prob = 0;
    CorvaneComponentType type = CorvaneComponentType::NONE;
    engine::Dict<StatType, float> statDic;
    engine::Dict<FeatureType, float> featureTypeDic;
    StatType subStatType = StatType::None;
    float subStatValue = 0;
    BEAN_FIELDS(id, prob)
    void setdata(const engine::Json& json) override;
};

/// A box level and the component metal that raises it to the next.
struct CorvaneComponentLevelModel : Bean {
    int level = 0, level_up_metal = 0;
    BEAN_FIELDS(level, level_up_metal)
};

/// The weight of a grade at a box level.
struct CorvaneComponentGradeProbModel : Bean {
    int level = 0, grade = 0, prob = 0;
    BEAN_FIELDS(level, grade, prob)
};

/// The player's box: its level and the boxes owned.
struct PlayerCorvaneComponent : Bean {
    static constexpr const char* KEY = "player_corvane_component";
    int level = 0, box = 0;
    BEAN_FIELDS(level, box)
};

}  // namespace features
