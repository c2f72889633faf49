#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// The level tower's settings. The client reads the idle minimum, the unlock time, the fight time and the result's
/// countdown; the rest are the server's rules, kept as they come.
struct LevelTowerConstModel : Bean {
    static constexpr const char* KEY = "const_view";
    int initial_max_afk_duration = 0, vip_max_afk_duration = 0, minimum_afk_reward_collect_time = 0;
    int daily_magicite_chest_count = 0, magicite_essence_cost = 0;
    int64_t unlock_time = 0;
    int research_speed_up = 0, convert_to_magicite = 0, battle_duration_seconds = 0, auto_next_countdown_seconds = 0;
    int rank_display_count = 0, max_floor = 0;
    float magic_stone_pct_per_single_chest = 0;
    BEAN_FIELDS(initial_max_afk_duration, vip_max_afk_duration, minimum_afk_reward_collect_time,
                daily_magicite_chest_count, magicite_essence_cost, unlock_time, research_speed_up, convert_to_magicite,
                battle_duration_seconds, auto_next_countdown_seconds, rank_display_count, max_floor,
                magic_stone_pct_per_single_chest)
};

/// One floor: its boss, the group effects of the fight and the requirement to enter it.
struct LevelTowerFloor : Bean {
    static constexpr const char* KEY = "floor";
    int id = 0, monster_id = 0;
    foundation::Attribute attribute = foundation::Attribute::NONE;
    BBNumber base_atk, base_life, base_def, base_penetration;
    float atk_cooltime = 0, base_atkspd = 0, base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0;
    float base_skill_prob = 0;
    int combat_skill_id = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0;
    float base_resist_wind = 0, base_resist_debuff = 0, base_resist_cc = 0;
    int group_effect_id_1 = 0, group_effect_id_2 = 0, group_effect_id_3 = 0, group_effect_id_4 = 0;
    std::optional<std::string> objective;
    int objective_value = 0;
    /// Which of the four stat texts the row gives (a text "0" gives a stat of 0, an empty one none).
    bool givesAtk = false, givesLife = false, givesDef = false, givesPenetration = false;
    BEAN_FIELDS(id, monster_id, attribute, base_atk, base_life, base_def, base_penetration, atk_cooltime, base_atkspd,
                base_crit_prob, base_crit_mag, base_crit_res, base_skill_prob, combat_skill_id, base_resist_all,
                base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind, base_resist_debuff,
                base_resist_cc, group_effect_id_1, group_effect_id_2, group_effect_id_3, group_effect_id_4, objective,
                objective_value)
    void setdata(const engine::Json& json) override;
};

/// The rewards shown for clearing a floor: up to three lines.
struct LevelTowerFloorReward : Bean {
    static constexpr const char* KEY = "floor_reward";
    int floor = 0;
    foundation::ResultItemTarget reward_type_1 = foundation::ResultItemTarget::None;
    foundation::ResultItemTarget reward_type_2 = foundation::ResultItemTarget::None;
    foundation::ResultItemTarget reward_type_3 = foundation::ResultItemTarget::None;
    int reward_id_1 = 0, reward_amount_1 = 0, reward_id_2 = 0, reward_amount_2 = 0, reward_id_3 = 0;
    int reward_amount_3 = 0;
    BEAN_FIELDS(floor, reward_type_1, reward_id_1, reward_amount_1, reward_type_2, reward_id_2, reward_amount_2,
                reward_type_3, reward_id_3, reward_amount_3)
};

/// The idle income of an idle level, an hour at a time.
struct LevelTowerIdle : Bean {
    static constexpr const char* KEY = "idle";
    int level = 0, magicite_essence_per_hour = 0, level_essence_per_hour = 0;
    BEAN_FIELDS(level, magicite_essence_per_hour, level_essence_per_hour)
};

/// What raising the idle level from this level costs.
struct LevelTowerIdleLevelCost : Bean {
    static constexpr const char* KEY = "idle_cost";
    int level = 0, cost_id = 0, cost_amount = 0;
    foundation::ResultItemTarget cost_type = foundation::ResultItemTarget::None;
    BEAN_FIELDS(level, cost_id, cost_amount, cost_type)
};

/// The one-time reward of reaching an idle level.
struct LevelTowerIdleMilestone : Bean {
    static constexpr const char* KEY = "idle_milestone";
    int level = 0, reward_amount = 0, reward_id = 0;
    foundation::ResultItemTarget reward_type = foundation::ResultItemTarget::None;
    BEAN_FIELDS(level, reward_type, reward_amount, reward_id)
};

/// One research line of the laboratory; `name` is its code name in the text keys.
struct LevelTowerLaboratory : Bean {
    static constexpr const char* KEY = "laboratory";
    int id = 0, max_level = 0;
    std::optional<std::string> name, cost1, cost2, target;
    BEAN_FIELDS(id, max_level, name, cost1, cost2, target)
    foundation::StatType effect_stat = foundation::StatType::None;
    void setdata(const engine::Json& json) override;
    foundation::ResultItemTarget cost1Target() const;
    foundation::ResultItemTarget cost2Target() const;
};

/// One level of a research: its costs, time, value and requirement.
struct LevelTowerLaboratoryLevel : Bean {
    static constexpr const char* KEY = "laboratory_level";
    int laboratory_id = 0, level = 0, cost1_amount = 0, cost2_amount = 0, duration_seconds = 0;
    float effect_value = 0;
    int objective_value = 0;
    BEAN_FIELDS(laboratory_id, level, cost1_amount, cost2_amount, duration_seconds, effect_value, objective_value)
    /// The requirement as sent, and the mission count it names (none for the level tower's own kinds).
    std::optional<std::string> objective_raw;
    MissionObjective objective = MissionObjective::NONE;
    void setdata(const engine::Json& json) override;
};

/// One step of the level tower's pass: its floor and the reward groups of both tracks.
struct LevelTowerPass : Bean {
    static constexpr const char* KEY = "pass";
    int pass_id = 0, floor = 0, free_reward_group = 0, gold_reward_group = 0;
    BEAN_FIELDS(pass_id, floor, free_reward_group, gold_reward_group)
};

/// One reward line of a reward group.
struct LevelTowerRewardItem : Bean {
    static constexpr const char* KEY = "reward_item";
    int reward_group = 0, slot = 0, reward_id = 0, reward_amount = 0;
    foundation::ResultItemTarget reward_type = foundation::ResultItemTarget::None;
    BEAN_FIELDS(reward_group, slot, reward_type, reward_id, reward_amount)
};

/// A named band of floors from `min_floor` on; the page and the chest popup show it.
struct LevelTowerStage : Bean {
    static constexpr const char* KEY = "stage";
    int min_floor = 0;
    std::optional<std::string> name;
    BEAN_FIELDS(min_floor, name)
};

/// How many daily magicite chests a best floor in `min_floor`..`max_floor` grants.
struct LevelTowerDailyMagiciteChestCount : Bean {
    static constexpr const char* KEY = "daily_magicite_chest_count";
    int min_floor = 0, max_floor = 0, daily_magicite_chest_count = 0;
    BEAN_FIELDS(min_floor, max_floor, daily_magicite_chest_count)
};

/// One good of the level tower's shop as the shop replies send it. Every number is read tolerantly: a decimal is
/// cut to a whole number, anything else is 0, each with a development diagnostic.
struct LevelTowerShop : Bean {
    static constexpr const char* KEY = "shop_list";
    int id = 0;
    std::optional<std::string> reward_type;
    int reward_id = 0, reward_value = 0;
    std::optional<std::string> cost_type;
    int cost_id = 0;
    int64_t cost_value = 0;
    /// The purchase limit; 0 or less sells without a limit.
    int buy_count = 0;
    std::optional<std::string> objective;
    int objective_value = 0, bought_count = 0;
    void setdata(const engine::Json& json) override;
    foundation::ResultItemTarget rewardTarget() const;
    foundation::ResultItemTarget costTarget() const;

    /// The readers of a reply's field: a text (none when absent or null), a 32-bit and a 64-bit whole number.
    static std::optional<std::string> ReadString(const engine::Json& json, const char* key);
    static int ReadInt(const engine::Json& json, const char* key, int defaultValue = 0);
    static int64_t ReadLong(const engine::Json& json, const char* key, int64_t defaultValue = 0);
};

/// The servers' notice marks of the level tower.
struct LevelTowerRedDot : Bean {
    static constexpr const char* KEY = "red_dot";
    bool has_level_tower_idle_full = false, has_level_tower_idle_milestone = false;
    bool has_level_tower_pass_reward = false, has_level_tower_magicite_chest = false;
    BEAN_FIELDS(has_level_tower_idle_full, has_level_tower_idle_milestone, has_level_tower_pass_reward,
                has_level_tower_magicite_chest)
};

/// The hourly idle income now.
struct LevelTowerIdlePerHour : Bean {
    int level = 0;
    BBNumber magicite_essence_per_hour, level_essence_per_hour;
    BEAN_FIELDS(level, magicite_essence_per_hour, level_essence_per_hour)
};

/// What the idle store holds: the servers count it, the client only shows it.
struct LevelTowerIdlePreview : Bean {
    static constexpr const char* KEY = "idle_preview";
    int cap_seconds = 0;
    BBNumber pending_magicite_essence, pending_level_essence;
    BEAN_FIELDS(cap_seconds, pending_magicite_essence, pending_level_essence)
    int64_t elapsed_seconds = 0;
    Ref<LevelTowerIdlePerHour> per_hour;
    void setdata(const engine::Json& json) override;
};

/// The daily magicite chests, read tolerantly: a damaged number is 0 with a development diagnostic.
struct MagiciteChestInfo : Bean {
    static constexpr const char* KEY = "chest_info";
    int remain_count = 0, daily_limit = 0, mine_stage = 0, max_cleared_floor = 0;
    int64_t single_magicite_reward = 0;
    bool claimable = false;
    int64_t next_reset_at = 0;
    int pending_makeup_chest_count = 0, daily_claimed = 0;
    void setdata(const engine::Json& json) override;
};

/// The player's level tower: best floor, idle level, both currencies and the fight last opened.
struct PlayerLevelTower : Bean {
    static constexpr const char* KEY = "player_level_tower";
    int player_id = 0, max_cleared_floor = 0;
    int64_t max_floor_cleared_at = 0;
    int max_floor_clear_ms = 0, idle_level = 0;
    int64_t idle_settle_at = 0, idle_cycle_started_at = 0;
    int idle_cap_seconds_snapshot = 0;
    std::optional<std::string> idle_pending_magicite_essence, idle_pending_level_essence;
    int afk_core = 0;
    int64_t level_essence = 0;
    int milestone_claimed_level = 0, battle_id = 0, battle_floor = 0;
    BEAN_FIELDS(player_id, max_cleared_floor, max_floor_cleared_at, max_floor_clear_ms, idle_level, idle_settle_at,
                idle_cycle_started_at, idle_cap_seconds_snapshot, idle_pending_magicite_essence,
                idle_pending_level_essence, afk_core, level_essence, milestone_claimed_level, battle_id, battle_floor)
};

/// The player's wallet of the day: the magicite essence and the chests opened and owed.
struct PlayerLevelTowerDaily : Bean {
    static constexpr const char* KEY = "player_level_tower_daily";
    int player_id = 0, business_date = 0, magicite_essence = 0, magicite_chest_open_count = 0;
    int pending_makeup_chest_count = 0, daily_claimed = 0;
    BEAN_FIELDS(player_id, business_date, magicite_essence, magicite_chest_open_count, pending_makeup_chest_count,
                daily_claimed)
};

/// One research of the player: the level reached and the research running towards the next.
struct PlayerLevelTowerLaboratory : Bean {
    static constexpr const char* KEY = "player_level_tower_laboratory";
    int player_id = 0, laboratory_id = 0, level = 0, researching_target_level = 0;
    int64_t research_started_at = 0, research_finish_at = 0;
    BEAN_FIELDS(player_id, laboratory_id, level, researching_target_level, research_started_at, research_finish_at)
};

/// The player's level-tower pass, kept as it comes.
struct PlayerLevelTowerPass : Bean {
    static constexpr const char* KEY = "player_level_tower_pass";
    int player_id = 0, pass_id = 0, gold_purchased = 0;
    std::optional<std::string> free_claimed_mask, gold_claimed_mask;
    BEAN_FIELDS(player_id, pass_id, gold_purchased, free_claimed_mask, gold_claimed_mask)
};

/// The tolerant readers of the level tower's replies: what a value reads as, and the diagnostic it gives when it
/// had to be cut or dropped (empty when it read cleanly).
namespace level_tower_read {
struct Read {
    int64_t value = 0;
    std::string diagnostic;
    /// The number was dropped (out of range, or no number at all) rather than cut: an error, not a warning.
    bool error = false;
};
/// A whole number of at most `bits` bits (32 or 64); a decimal within range is cut toward zero.
Read Whole(const engine::Json& token, int bits, std::string_view prefix, std::string_view longNoun);
/// The chest's wide numbers: an integer text as it is, a decimal or exponent text cut toward zero, no range test.
Read Wide(const engine::Json& token, std::string_view prefix);
/// Whether a field holds anything to read: not absent, not null, not an empty text.
bool tokenPresent(const engine::Json& token);
/// "1", "true" in any case and JSON true are true; every other text false; absent, null or empty the default.
bool Flag(const engine::Json& token, bool defaultValue);
}  // namespace level_tower_read

}  // namespace features
