#pragma once
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/Bean.h"

namespace features {

/// The raid's settings row. The familiars read the price of a level reset from it.
struct RaidConstModel : foundation::Bean {
    int summon_stone_count = 0, summon_stone_tick = 0;
    float summon_stone_percent = 0;
    int battle_time = 0, summon_maintain_time = 0, my_battle_count = 0, other_battle_count = 0,
        other_battle_limit_count = 0, reward_cost = 0, reward_cost_dia = 0, adv_summon_count = 0, adv_search_count = 0,
        adv_search_tick = 0, adv_search_stack = 0, familiar_reset_amount = 0;
    BEAN_FIELDS(summon_stone_count, summon_stone_tick, summon_stone_percent, battle_time, summon_maintain_time,
                my_battle_count, other_battle_count, other_battle_limit_count, reward_cost, reward_cost_dia,
                adv_summon_count, adv_search_count, adv_search_tick, adv_search_stack, familiar_reset_amount)
};

/// The raid tables of the session; so far only their settings row.
class RaidDataSet {
public:
    /// Reads "raid_model_set"'s "const" (one object, or an array of one).
    // TODO(raid): the raid, floor, boss and reward rows, and the player's raids.
    static void InitModel(const engine::Json& json);
    static engine::Ref<RaidConstModel> GetConst() { return _const; }

private:
    static inline engine::Ref<RaidConstModel> _const;
};

}  // namespace features
