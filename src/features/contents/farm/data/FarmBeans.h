/*
 * Holds the farm's server records as plain structs that fill themselves from JSON. Each reply
 * object passes through setdata: the shared Bean reading takes the fields named in BEAN_FIELDS,
 * and records with an override then add nested objects, alternative keys or special defaults, with
 * the guard record reading its keys entirely by itself. Lists go through farmBeanList, which makes
 * one record per object. The small query methods work only on the stored fields, two of them also
 * against the server clock, so their answers are as fresh as the last reading.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "features/contents/farm/data/FarmTables.h"

namespace features {

/// The records of the object elements of an array, in order; anything else gives none.
template <class T>
std::vector<Ref<T>> farmBeanList(const engine::Json& array) {
    std::vector<Ref<T>> out;
    if (!array.isArray()) return out;
    // Elements that are not objects are skipped without leaving a gap, so positions may shift: an
    // object, a null and an object give two records, the second from the array's third element.
    for (engine::Json e : array.elements())
        if (e.isObject()) out.push_back(Bean::makeBean<T>(e));
    return out;
}

/// Two texts equal but for the letter case of ASCII letters.
bool farmEqualsIgnoreCase(std::string_view a, std::string_view b);

/// A farm's record: its owner, level and counters.
struct PlayerFarm : Bean {
    static constexpr const char* KEY = "player_farm";
    // Every field defaults to 0, so a key the reply lacks cannot be told from a real 0 in a fresh
    // record.
    int player_id = 0, level = 0, exp = 0, token_count = 0, ticket_count = 0;
    int64_t ticket_update_at = 0;
    int buy_ticket_count = 0;
    int64_t buy_ticket_refresh_at = 0;
    int water_count = 0, fertilize_count = 0, assist_in_watering_count = 0, assist_in_fertilize_count = 0;
    int64_t assist_count_refresh_at = 0;
    int assist_received_count = 0;
    int64_t assist_received_refresh_at = 0;
    int boss_cur_stage_id = 0, boss_cur_monster_id = 0, boss_best_stage_id = 0;
    int64_t boss_battle_at = 0;
    int boss_battle_count = 0, guard_familiar_id = 0;
    int64_t guard_end_at = 0, update_at = 0, create_at = 0;
    // A new field must be added here as well as declared; one that is only declared keeps its
    // default after Bean::setdata.
    BEAN_FIELDS(player_id, level, exp, token_count, ticket_count, ticket_update_at, buy_ticket_count,
                buy_ticket_refresh_at, water_count, fertilize_count, assist_in_watering_count,
                assist_in_fertilize_count, assist_count_refresh_at, assist_received_count, assist_received_refresh_at,
                boss_cur_stage_id, boss_cur_monster_id, boss_best_stage_id, boss_battle_at, boss_battle_count,
                guard_familiar_id, guard_end_at, update_at, create_at)
};

/// One numbered land of a farm and the crop on it.
struct PlayerFarmLand : Bean {
    // The land's id is 64-bit and separate from land_index; assists, visit logs and stealable
    // items refer to it as land_id.
    int64_t id = 0;
    int player_id = 0, land_index = 0;
    // Free text from the servers, so test for ripeness with HasRipeStatus rather than by comparing
    // it directly.
    std::string status;
    // 0 only in a fresh record: after setdata a land without a seed holds -1. Test for a seed with
    // that in mind.
    int seed_id = 0;
    int64_t plant_at = 0, growth_id = 0, stage_begin_at = 0, stage_end_at = 0;
    int water_self_used = 0, water_friend_used = 0, fertilize_self_used = 0, fertilize_friend_used = 0;
    int water_reduce_total = 0, fertilize_reduce_total = 0, harvested = 0;
    int64_t harvest_at = 0, update_at = 0, create_at = 0;
    // pending_fruit_count is also taken from "fruit_yield_total" when its own key gives 0.
    int pending_fruit_id = 0, pending_fruit_quality = 0, pending_fruit_count = 0;
    int64_t mature_time = 0;
    // Three of these have a second key, used when the first gives 0: "fruit_remain" for
    // remaining_fruit, "crop_steal_count" for steal_count and "self_steal_used" for self_stolen.
    int remaining_fruit = 0, stolen_fruit_total = 0, steal_cap = 0, stealable = 0, steal_count = 0, self_stolen = 0;
    // Falls back to "protect_end_at" when its own key gives 0.
    int64_t protect_end_time = 0;
    std::string steal_block_reason;
    // seed_id is left out on purpose: setdata reads it by itself to turn a missing value into -1.
    BEAN_FIELDS(id, player_id, land_index, status, plant_at, growth_id, stage_begin_at, stage_end_at, water_self_used,
                water_friend_used, fertilize_self_used, fertilize_friend_used, water_reduce_total,
                fertilize_reduce_total, harvested, harvest_at, update_at, create_at, pending_fruit_id,
                pending_fruit_quality, pending_fruit_count, mature_time, remaining_fruit, stolen_fruit_total, steal_cap,
                stealable, steal_count, self_stolen, protect_end_time, steal_block_reason)
    void setdata(const engine::Json& json) override;
    /// The servers' state names the crop ripe: "ripe", "mature", "ready" or "harvest", in any letter case and with
    /// blanks around it.
    bool HasRipeStatus() const;
};

/// Friends' assists on one land during one growth.
struct PlayerFarmEveryLandAssist : Bean {
    int player_id = 0;
    int64_t land_id = 0;
    int land_index = 0;
    // Ties the counts to one growth, matching growth_id of the land; counts from an earlier crop
    // carry another id.
    int64_t growth_id = 0;
    int water_count = 0, fertilize_count = 0;
    BEAN_FIELDS(player_id, land_id, land_index, growth_id, water_count, fertilize_count)
};

/// What collecting one land gave.
struct FarmCollectOpResult : Bean {
    int land_index = 0, success = 0;
    std::string error;
    int dew_reward = 0;
    std::string reward_type;
    // Filled from the nested "fruit_reward" object, where the quality and count keys have shorter
    // names, and therefore absent from the field list below. They stay 0 in a fresh record when
    // the reply has no such object.
    int fruit_id = 0, fruit_quality = 0, fruit_count = 0;
    BEAN_FIELDS(land_index, success, error, dew_reward, reward_type)
    void setdata(const engine::Json& json) override;
};

// A stock of one kind of seed: id names the record, seed_id the kind.
struct PlayerFarmSeed : Bean {
    int64_t id = 0;
    int player_id = 0, seed_id = 0, count = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(id, player_id, seed_id, count, create_at, update_at)
};

// One seed's unlock in the player's atlas, with the time of the unlock and its cash reward.
struct PlayerFarmSeedAtlasStage : Bean {
    int64_t id = 0;
    int player_id = 0, seed_id = 0;
    int64_t unlocked_at = 0;
    int reward_cash = 0;
    BEAN_FIELDS(id, player_id, seed_id, unlocked_at, reward_cash)
};

// One stage of an atlas chain as the page shows it. Its state and is_unlocked are separate
// numbers, and nothing here derives one from the other.
struct FarmAtlasStagePageModel : Bean {
    int seed_id = 0, state = 0, quality = 0;
    std::string name;
    int skin_id = 0, stat_reward_cash = 0;
    std::string bonus_type;
    float bonus_value = 0;
    int addition_method = 0, is_unlocked = 0;
    BEAN_FIELDS(seed_id, state, quality, name, skin_id, stat_reward_cash, bonus_type, bonus_value, addition_method,
                is_unlocked)
};

// A chain and its stages, kept in the order the servers list them.
struct FarmAtlasChainPageModel : Bean {
    int chain_id = 0;
    // Rebuilt from scratch on each setdata, so references to the old records do not follow a new
    // reading.
    std::vector<Ref<FarmAtlasStagePageModel>> stage_list;
    BEAN_FIELDS(chain_id)
    void setdata(const engine::Json& json) override;
};

// The short form of an atlas stage: just the seed and its state, without the name, skin or bonus.
struct FarmAtlasStageHintModel : Bean {
    int seed_id = 0, state = 0;
    BEAN_FIELDS(seed_id, state)
};

/// A visitor's record on the farm on screen.
struct PlayerFarmVisitLog : Bean {
    int64_t id = 0;
    int owner_player_id = 0, visitor_player_id = 0, visitor_level = 0;
    std::string visitor_name;
    int visit_count = 0, water_count = 0, fertilize_count = 0, steal_count = 0, stolen_count = 0;
    // The seed totals are the ones to show. Where a record gives only fruit totals, setdata copies
    // them into the seed totals, and the getters apply the same rule and never go below 0.
    int steal_seed_total = 0, stolen_seed_total = 0, steal_fruit_total = 0, stolen_fruit_total = 0;
    int guard_caught_count = 0;
    // Not in the field list: setdata reads it alone and stores -1 when the reply names no land,
    // whereas a fresh record holds 0.
    int64_t land_id = 0;
    int behavior_id = 0;
    std::string behavior_key;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(id, owner_player_id, visitor_player_id, visitor_level, visitor_name, visit_count, water_count,
                fertilize_count, steal_count, stolen_count, steal_seed_total, stolen_seed_total, steal_fruit_total,
                stolen_fruit_total, guard_caught_count, behavior_id, behavior_key, create_at, update_at)
    void setdata(const engine::Json& json) override;
    int GetStealSeedTotal() const;
    int GetStolenSeedTotal() const;
};

/// The player's own record on another farm.
struct PlayerFarmMyVisitLog : Bean {
    int64_t id = 0;
    int owner_player_id = 0;
    // Read by setdata outside the field list, and only while still empty.
    std::string owner_name;
    int visit_count = 0, water_count = 0, fertilize_count = 0, steal_count = 0, stolen_count = 0;
    int steal_seed_total = 0, stolen_seed_total = 0, steal_fruit_total = 0, stolen_fruit_total = 0;
    int guard_caught_count = 0;
    int64_t update_at = 0;
    BEAN_FIELDS(id, owner_player_id, visit_count, water_count, fertilize_count, steal_count, stolen_count,
                steal_seed_total, stolen_seed_total, steal_fruit_total, stolen_fruit_total, guard_caught_count,
                update_at)
    void setdata(const engine::Json& json) override;
    int GetStealSeedTotal() const;
    int GetStolenSeedTotal() const;
};

// The help the player has used up in one day, told apart by biz_date; the ceilings come in
// FarmAssistLimit.
struct FarmAssistDaily : Bean {
    int player_id = 0, biz_date = 0, help_water_used = 0, help_fertilize_used = 0;
    int64_t update_at = 0, create_at = 0;
    BEAN_FIELDS(player_id, biz_date, help_water_used, help_fertilize_used, update_at, create_at)
};

struct FarmAssistLimit : Bean {
    // Fertilizing has two fields, one for each key name. They are read side by side and not merged
    // here, so a reader has to consider both.
    int assist_in_watering = 0, assist_in_fertilization = 0, assist_in_fertilizing = 0;
    BEAN_FIELDS(assist_in_watering, assist_in_fertilization, assist_in_fertilizing)
};

// The player's steals of one day over every farm; the limits towards a single owner are in
// FarmOwnerStealDaily.
struct FarmStealDaily : Bean {
    int biz_day = 0, steal_count = 0, steal_daily_remain = 0;
    BEAN_FIELDS(biz_day, steal_count, steal_daily_remain)
};

/// The daily steal limits towards one owner. A record made from the friend-only form carries no owner-stolen
/// figures, and the checks then leave that limit out.
struct FarmOwnerStealDaily : Bean {
    int biz_day = 0, owner_player_id = 0, steal_count_to_friend = 0, steal_remain_to_friend = 0;
    int owner_stolen_count = 0, owner_stolen_remain = 0;
    // Not a field of the reply, so reading never changes it. Code that builds the record from
    // FarmStealFriendDaily must set it to false; otherwise the untouched 0 in owner_stolen_remain
    // would look like a limit already used up.
    bool hasOwnerStolenFigures = true;
    BEAN_FIELDS(biz_day, owner_player_id, steal_count_to_friend, steal_remain_to_friend, owner_stolen_count,
                owner_stolen_remain)
};

// The friend-only form: steals from one owner and what remains, without how much that owner has
// lost to others.
struct FarmStealFriendDaily : Bean {
    int owner_player_id = 0, steal_count = 0, steal_remain = 0;
    BEAN_FIELDS(owner_player_id, steal_count, steal_remain)
};

// A land offered for stealing, with its owner and crop in one flat record. The crop's id and
// original amount also accept the land record's pending_fruit keys.
struct FarmStealableLandItem : Bean {
    int owner_player_id = 0;
    std::string owner_name;
    int64_t land_id = 0;
    int land_index = 0, seed_id = 0, fruit_id = 0, fruit_quality = 0, remaining_fruit = 0, original_fruit = 0;
    int stolen_fruit_total = 0, steal_cap = 0;
    int64_t mature_time = 0, protect_end_time = 0;
    int stealable = 0;
    std::string steal_block_reason;
    int steal_count = 0, self_stolen = 0;
    BEAN_FIELDS(owner_player_id, owner_name, land_id, land_index, seed_id, fruit_id, fruit_quality, remaining_fruit,
                original_fruit, stolen_fruit_total, steal_cap, mature_time, protect_end_time, stealable,
                steal_block_reason, steal_count, self_stolen)
    void setdata(const engine::Json& json) override;
    // Both signs must agree: the flag is 1 and no reason blocks it. The protection time and the
    // remaining fruit are not looked at, so the answer is the servers' view at the last reply.
    bool IsCurrentlyStealable() const { return stealable == 1 && steal_block_reason.empty(); }
};

// The outcome of a steal on one land. A steal can bring seeds and fruit, and the guard fields tell
// whether the guard stepped in, whether it succeeded and how much dew that cost.
struct FarmStealOpResult : Bean {
    int land_index = 0, success = 0;
    std::string error;
    int seed_stolen = 0, fruit_stolen = 0, fruit_id = 0, fruit_quality = 0, seed_stolen_id = 0;
    int guard_triggered = 0, guard_success = 0, dew_lost = 0, owner_stolen_cap_reached = 0, guard_dew_zero_hint = 0;
    BEAN_FIELDS(land_index, success, error, seed_stolen, fruit_stolen, fruit_id, fruit_quality, seed_stolen_id,
                guard_triggered, guard_success, dew_lost, owner_stolen_cap_reached, guard_dew_zero_hint)
};

/// The visited owner's guard familiar, read from the reply itself.
struct FarmVisitOwnerGuard : Bean {
    // No BEAN_FIELDS here: setdata takes these keys one by one from the reply that surrounds them.
    // The active number counts only when it is exactly 1, and an end time of 0 means no end.
    int owner_guard_active = 0, owner_guard_familiar_id = 0;
    int64_t owner_guard_end_at = 0;
    void setdata(const engine::Json& json) override;
    bool IsGuardActive() const;
};

// The shop's current turn and its next refresh; turn_id and week_key are also found in
// PlayerFarmShop, whose purchases belong to one turn.
struct FarmShopTurn : Bean {
    int id = 0, turn_id = 0, week_key = 0;
    int64_t next_refresh_at = 0, update_at = 0;
    BEAN_FIELDS(id, turn_id, week_key, next_refresh_at, update_at)
};

struct PlayerFarmShop : Bean {
    static constexpr const char* KEY = "player_farm_shop";
    int player_id = 0, week_key = 0, turn_id = 0;
    std::string shop_type;
    // Purchases are counted per shop entry, so the count is meaningful only together with the week
    // and turn above.
    int shop_id = 0, buy_count = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, week_key, turn_id, shop_type, shop_id, buy_count, create_at, update_at)
};

// The warehouse as a whole: how many normal slots are open and how a running expansion stands. The
// contents are in the slot records.
struct PlayerFarmFruitWarehouseMeta : Bean {
    static constexpr const char* KEY = "warehouse_meta";
    int player_id = 0, unlocked_normal_slots = 0, expand_status = 0;
    int64_t expand_finish_at = 0, updated_at = 0;
    BEAN_FIELDS(player_id, unlocked_normal_slots, expand_status, expand_finish_at, updated_at)
};

struct PlayerFarmFruitWarehouseSlot : Bean {
    int player_id = 0, slot_index = 0;
    // May be empty, in which case isVip goes by slot_index. Any text other than exactly "vip"
    // means a normal slot.
    std::string slot_type;
    int is_unlocked = 0, fruit_id = 0, quality = 0, count = 0;
    std::string market_status;
    int64_t updated_at = 0;
    BEAN_FIELDS(player_id, slot_index, slot_type, is_unlocked, fruit_id, quality, count, market_status, updated_at)
    /// A slot of the VIP range: by its type, or by its index when the type is empty.
    bool isVip() const;
};

// One worn dress id per place on the farm. The same shape is read under two keys, one for the
// player and one for an owner.
struct PlayerFarmDressEquip : Bean {
    static constexpr const char* KEY = "player_dress_equip";
    static constexpr const char* OWNER_KEY = "owner_dress_equip";
    int player_id = 0, nest_id = 0, windmill_id = 0, mailbox_id = 0, ship_id = 0, field_id = 0, grassland_id = 0;
    int64_t update_at = 0;
    // A new place needs its field here and a matching branch in GetDressId, which otherwise
    // answers 0 for it.
    BEAN_FIELDS(player_id, nest_id, windmill_id, mailbox_id, ship_id, field_id, grassland_id, update_at)
    int GetDressId(std::string_view type) const;
};

struct PlayerFarmDressOwn : Bean {
    static constexpr const char* KEY = "player_farm_dress_own";
    int player_id = 0, dress_id = 0;
    std::string acquire_type;
    int64_t acquired_at = 0;
    int set_id = 0;
    std::string dress_type, name;
    float stat_value = 0;
    // Read together with active_time through IsActiveNow; the flag alone may be set before the
    // dress takes effect.
    bool is_active = false;
    int64_t active_time = 0;
    bool is_hide = false;
    BEAN_FIELDS(player_id, dress_id, acquire_type, acquired_at, set_id, dress_type, name, stat_value, is_active,
                active_time, is_hide)
    bool IsActiveNow() const;
};

// A dress as listed for choosing, with is_equipped as a number; the owned record above carries the
// activation times instead.
struct PlayerFarmDressUpItem : Bean {
    int dress_id = 0, set_id = 0;
    std::string name;
    float stat_value = 0;
    int is_equipped = 0;
    std::string acquire_type;
    int64_t acquired_at = 0;
    BEAN_FIELDS(dress_id, set_id, name, stat_value, is_equipped, acquire_type, acquired_at)
};

// One bonus the farm gives the player, as a type and its value.
struct PlayerFarmAtk : Bean {
    int player_id = 0;
    std::string bonus_type;
    float bonus_value = 0;
    BEAN_FIELDS(player_id, bonus_type, bonus_value)
};

// The player's standing on one boss stage: the attacks made, the last and highest floor, and the
// first and last attack times.
struct PlayerFarmBossStageSummary : Bean {
    int attack_count = 0, player_id = 0, last_floor = 0, stage_id = 0, highest_floor = 0;
    int64_t last_attack_time = 0, first_attack_time = 0;
    BEAN_FIELDS(attack_count, player_id, last_floor, stage_id, highest_floor, last_attack_time, first_attack_time)
};

}  // namespace features
