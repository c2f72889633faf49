#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class MonsterResourceModel;

/// The farm's named settings, read from {"field", "value"} text pairs. Every setting is 0 until its pair arrives;
/// the defaults belong to the readers.
struct FarmConstModel : Bean {
    int max_ticket = 0, buy_ticket_cash = 0, max_buy_ticket_count = 0, battle_time = 0;
    int water_reduce_time = 0, fertilize_reduce_time = 0, assist_in_watering = 0, assist_in_fertilizing = 0;
    int self_water_count = 0, self_fertilize_count = 0, friend_water_count = 0, friend_fertilize_count = 0;
    int friend_max_count = 0, stealcrop_unlocklv = 0, crop_protecttime = 0;
    float base_steal_limit = 0;
    int friend_steal_limit_per_crop = 0, max_warehouse_capacity = 0, max_warehouse_expand_cost = 0, vip_add_slots = 0;
    int daily_sell_limit_per_fruit = 0;
    // Kept as the server sends them; no client code reads these.
    int create_team_cash = 0, rename_cash = 0, rejoin_team_cd = 0, rename_team_cd = 0;
    float team_points_buff = 0;
    int seed_count_win = 0, seed_count_lose = 0, chest_count_win = 0, chest_count_lose = 0;
    int max_team_request_receive = 0, max_team_request_send = 0, earn_friend_farmseed = 0, max_send_farmseed = 0;
    int max_receive_farmseed = 0, min_steal = 0, max_steal = 0, daily_steal_limit_per_friend = 0;
    int daily_plot_steal_limit_per_friend = 0, daily_steal_cap = 0, daily_stolen_cap = 0;
    int initial_warehouse_capacity = 0, single_grid_stack_limit = 0, capacity_expansion_time = 0;
    int care_unlock_level = 0, drop_captainskincolorstone = 0, adv_count = 0, adv_tick = 0;
    int repeat_buy_dress_up_cash = 0, max_user_deposit = 0;

    /// A new row from the "const" array (absent or not an array: every setting 0). A value that is no number of
    /// its setting's kind fails the load.
    static Ref<FarmConstModel> Parse(const engine::Json& pairs);
    /// Sets one setting by its exact name; an unknown name is ignored.
    void ApplyEntry(std::string_view field, std::string_view value);
};

struct FarmSeedModel : Bean {
    int id = 0;
    std::string name;
    int state = 0, quality = 0, skin_id = 0, stage_time = 0, stat_reward_cash = 0;
    std::string bonus_type;
    int ripe_value = 0;
    float bonus_value = 0;
    int is_active = 0, addition_method = 0;
    BEAN_FIELDS(id, name, state, quality, skin_id, stage_time, stat_reward_cash, bonus_type, ripe_value, bonus_value,
                is_active, addition_method)
};

struct FarmFruitModel : Bean {
    int id = 0;
    std::string seed_name;
    int seed_id = 0, single_value = 0, min_yield_fruit = 0, max_yield_fruit = 0;
    BEAN_FIELDS(id, seed_name, seed_id, single_value, min_yield_fruit, max_yield_fruit)
};

struct FarmStealSeedModel : Bean {
    int seed_id = 0, quality = 0, steal_seed_id = 0;
    float weight = 0;
    BEAN_FIELDS(seed_id, quality, steal_seed_id, weight)
};

struct FarmStealWeightFactorModel : Bean {
    int quality = 0;
    float weight_factor = 0;
    BEAN_FIELDS(quality, weight_factor)
};

struct FarmSeedSynthesizeModel : Bean {
    int id = 0, from_seed_id = 0, to_seed_id = 0, need_seed_amount = 0, reward_seed_count = 0, farmtoken_cost = 0;
    int is_active = 0;
    BEAN_FIELDS(id, from_seed_id, to_seed_id, need_seed_amount, reward_seed_count, farmtoken_cost, is_active)
};

struct FarmLevelModel : Bean {
    int id = 0, level_up_exp = 0, unlock_land_count = 0;
    BEAN_FIELDS(id, level_up_exp, unlock_land_count)
};

struct FarmLevelExpModel : Bean {
    int id = 0;
    std::string behavior, name;
    int exp = 0;
    BEAN_FIELDS(id, behavior, name, exp)
};

/// A row of the shop table; the same shape carries the rows of the current turn in replies.
struct FarmShopModel : Bean {
    int id = 0;
    std::string shop_type;
    int shop_id = 0;
    std::string reward_type;
    int reward_id = 0, reward_value = 0, cost = 0, buy_count = 0;
    MissionObjective objective = MissionObjective::NONE;
    int objective_value = 0;
    BEAN_FIELDS(id, shop_type, shop_id, reward_type, reward_id, reward_value, cost, buy_count, objective_value)
    void setdata(const engine::Json& json) override;
};

/// The scene parts a farm can be dressed in, by their type strings (the nest's is written as the tables write it).
struct FarmDressUpType {
    static constexpr const char* Windmill = "FarmDressUpWindmill";
    static constexpr const char* Mailbox = "FarmDressUpMailbox";
    static constexpr const char* Nest = "FarmDressUpNeed";
    static constexpr const char* Ship = "FarmDressUpShip";
    static constexpr const char* Field = "FarmDressUpField";
    static constexpr const char* Grassland = "FarmDressUpGrassland";
    static const std::vector<std::string>& All();
};

struct FarmDressUpModel : Bean {
    int id = 0, dress_id = 0;
    std::string dress_type, name, acquire_type;
    int acquire_value = 0;
    float stat_value = 0;
    bool is_active = false;
    int64_t active_time = 0;
    bool is_hide = false;
    int set_id = 0;
    BEAN_FIELDS(id, dress_id, dress_type, name, acquire_type, acquire_value, stat_value, is_active, active_time,
                is_hide, set_id)
    /// Active and past its start time (server time).
    bool isActive() const;
};

struct FarmBossMonsterModel : Bean {
    int id = 0, monster_id = 0;
    std::string attribute = "Fire";
    BBNumber base_hp, base_atk, base_def, base_penetration;
    float atk_cooltime = 0, base_atkspd = 0, base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0, skill_prob = 0;
    int combat_skill_id = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, atk_cooltime, base_atkspd, base_crit_prob, base_crit_mag, base_crit_res, skill_prob,
                combat_skill_id, base_resist_all, base_resist_fire, base_resist_water, base_resist_earth,
                base_resist_wind, base_resist_debuff, base_resist_cc)
    void setdata(const engine::Json& json) override;
    /// The monster's resource row, looked up on first use and remembered.
    Ref<MonsterResourceModel> GetResourceModel();
    std::string getName();

private:
    Ref<MonsterResourceModel> _resource;
};

struct FarmBossStageModel : Bean {
    int id = 0, monster_id = 0, unlock_level = 0, monster_level_max = 0, monster_level_reward = 0;
    BEAN_FIELDS(id, monster_id, unlock_level, monster_level_max, monster_level_reward)
};

struct FarmBossSeedDropModel : Bean {
    int id = 0, difficulty_id = 0, quality = 0, weight = 0;
    std::string drop_seed;
    BEAN_FIELDS(id, difficulty_id, quality, weight, drop_seed)
    std::vector<int> GetDropSeedList() const;
};

struct FarmBossMileageRewardModel : Bean {
    int id = 0, teams_required = 0, reward_list = 0, mail_id = 0;
    BEAN_FIELDS(id, teams_required, reward_list, mail_id)
};

struct FarmBossMonthlyRewardModel : Bean {
    int id = 0, start = 0, end = 0;
    std::string reward_list;
    int mail_id = 0;
    BEAN_FIELDS(id, start, end, reward_list, mail_id)
    std::vector<int> GetRewardList() const;
};

struct FarmBossRewardContentModel : Bean {
    int id = 0;
    std::string reward_type;
    int reward_id = 0, reward_amount = 0;
    BEAN_FIELDS(id, reward_type, reward_id, reward_amount)
};

/// The whole numbers of a text of blank-separated ids; parts that are no numbers are dropped.
std::vector<int> farmIdList(std::string_view text);

}  // namespace features
