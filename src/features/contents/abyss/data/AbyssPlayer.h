/*
 * Declares the abyss records that the server's JSON is read into: seasons, player progress, shop,
 * runes and the duck altar. Most derive from Bean, where BEAN_FIELDS names the members filled by
 * the generic reading, and small methods derive answers from the raw values. Types with members of
 * irregular shape override setdata and fill those by hand, while PlayerAbyssRollbackReward is no
 * Bean and is built by its own Read. Members default to zero, false or empty, so a record that was
 * never filled can still be queried.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;
struct CombatUnitInfo;

/// The states of a season as the server writes them; the comparison is exact, and anything else is Undone.
ENUM(AbyssSeasonState, int, NotStarted = 0, Running = 1, Waiting = 2, Calculating = 3, Done = 4, Undone = 5)
AbyssSeasonState AbyssSeasonStateOf(const std::string& text);

// The state stays as the server's text and GetState() translates it on each call, so it follows
// every refill without a second member to keep in step.
struct AbyssSeason : Bean {
    static constexpr const char* KEY = "abyss_season";
    /// Each season kind names its states; both kinds share one reading of the text.
    using SeasonState = AbyssSeasonState;
    int id = 0;
    int64_t start_at = 0, close_at = 0, end_at = 0;
    std::string state;
    int boss_id = 0;
    // The member names listed here are also the JSON keys, so renaming a member changes what is
    // read from the server.
    BEAN_FIELDS(id, start_at, close_at, end_at, state, boss_id)
    SeasonState GetState() const { return AbyssSeasonStateOf(state); }
};

// Has the same times and state text as AbyssSeason, but is numbered by day_id and refers to a
// season through abyss_season_id instead of naming a boss.
struct AbyssDailySeason : Bean {
    static constexpr const char* KEY = "abyss_daily_season";
    using SeasonState = AbyssSeasonState;
    int day_id = 0;
    int64_t start_at = 0, close_at = 0, end_at = 0;
    std::string state;
    int abyss_season_id = 0;
    BEAN_FIELDS(day_id, start_at, close_at, end_at, state, abyss_season_id)
    SeasonState GetState() const { return AbyssSeasonStateOf(state); }
};

/// The player's abyss record of the season: the floor stood on, the best cleared, the tickets.
struct PlayerAbyss : Bean {
    static constexpr const char* KEY = "player_abyss";
    // MakeAbyssEnemyInfo() picks the boss by floor, not by best_floor, so floor must be current
    // before a battle is built.
    int player_id = 0, season_id = 0, floor = 0, battle_count = 0, best_floor = 0;
    int64_t floor_battle_at = 0;
    int ticket_count = 0;
    int64_t ticket_update_at = 0;
    int buy_ticket_count = 0;
    int64_t buy_ticket_update_at = 0;
    float clear_time = 0;
    BEAN_FIELDS(player_id, season_id, floor, battle_count, best_floor, floor_battle_at, ticket_count, ticket_update_at,
                buy_ticket_count, buy_ticket_update_at, clear_time)
    /// The boss of the record's floor as the battle's one enemy; empty without a boss.
    std::vector<std::shared_ptr<CombatUnitInfo>> MakeAbyssEnemyInfo() const;
};

struct PlayerAbyssAtk : Bean {
    static constexpr const char* KEY = "player_abyss_atk";
    int player_id = 0, season_id = 0, level = 0;
    float atk_value = 0;
    int hide_rune = 0;
    int64_t create_at = 0;
    BEAN_FIELDS(player_id, season_id, level, atk_value, hide_rune, create_at)
};

// A plain pair without BEAN_FIELDS; PlayerAbyssRollbackReward::Read fills it from the keys
// "reward_id" and "count", in this member order.
struct PlayerAbyssRollbackRandomReward {
    int reward_id = 0;
    int count = 0;
};

/// The season chest of a roll-back. Read field by field: anything missing or malformed is 0.
struct PlayerAbyssRollbackReward {
    static constexpr const char* KEY = "player_abyss_rollback_reward";
    int season_id = 0, source_season_id = 0, source_best_floor = 0, settlement_floor = 0, applied_floor = 0,
        applied_best_floor = 0, reward_ticket = 0;
    // The one reward amount held in 64 bits; Read takes it with the 64-bit helper, so it is not
    // limited to the int range like the others.
    int64_t reward_blackcash = 0;
    int reward_abyss_stone = 0, claimed = 0, floor_applied = 0;
    int64_t claimed_at = 0;
    std::vector<PlayerAbyssRollbackRandomReward> random_resource_rewards;
    static Ref<PlayerAbyssRollbackReward> Read(const engine::Json& json);
    // Looks at the claimed mark alone: 0 is open and any other value is closed. Whether there is
    // something to collect is the separate question of HasAnyReward().
    bool CanClaim() const { return claimed == 0; }
    bool HasAnyReward() const;
};

struct PlayerAbyssShop : Bean {
    static constexpr const char* KEY = "player_abyss_shop";
    int player_id = 0, season_id = 0, shop_id = 0, buy_count = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, season_id, shop_id, buy_count, create_at, update_at)
};

struct PlayerAbyssRune : Bean {
    // The keys follow no single pattern: this one and the instances' are plural, the inlaid one is
    // singular. They cannot be derived from the type name.
    static constexpr const char* KEY = "player_abyss_runes";
    int64_t id = 0;
    int player_id = 0, season_id = 0, rune_id = 0, count = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(id, player_id, season_id, rune_id, count, create_at, update_at)
};

// One single rune with its own id and rolled value, where PlayerAbyssRune keeps only a count for
// each rune_id.
struct PlayerAbyssRuneInstance : Bean {
    static constexpr const char* KEY = "player_abyss_rune_instances";
    int64_t id = 0;
    int player_id = 0, season_id = 0, rune_id = 0;
    float rune_value = 0;
    // Kept as text; InBag() compares it exactly with "in_bag", so any other status, an empty one
    // included, counts as not in the bag.
    std::string status;
    int inlaid_layer_id = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(id, player_id, season_id, rune_id, rune_value, status, inlaid_layer_id, create_at, update_at)
    bool InBag() const { return status == "in_bag"; }
};

// A place in a layer together with the rune in it. Occupied() goes by rune_id, with 0 meaning
// empty, while the altar's AbyssDuckPanelSlot goes by rune_instance_id.
struct PlayerAbyssRuneInlaid : Bean {
    static constexpr const char* KEY = "player_abyss_rune_inlaid";
    int64_t id = 0;
    int player_id = 0, layer_id = 0;
    int64_t rune_instance_id = 0;
    int rune_id = 0;
    float rune_value = 0;
    int slot_id = 0, level = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(id, player_id, layer_id, rune_instance_id, rune_id, rune_value, slot_id, level, create_at, update_at)
    bool Occupied() const { return rune_id >= 1; }
};

/// The server's totals of the inlaid runes, by effect.
struct PlayerAbyssRuneEffectBonus : Bean {
    static constexpr const char* KEY = "player_abyss_rune_effect_bonus";
    int player_id = 0;
    // The capitals are part of the JSON keys, since BEAN_FIELDS uses these names as they are
    // written.
    float Atk = 0, Life = 0, Def = 0, Penetration = 0, CritProb = 0, CritMag = 0, CritRes = 0, SkillProb = 0,
          ResistFire = 0, ResistWater = 0, ResistEarth = 0, ResistWind = 0, HPReduction = 0, DefenseReduction = 0;
    BEAN_FIELDS(player_id, Atk, Life, Def, Penetration, CritProb, CritMag, CritRes, SkillProb, ResistFire, ResistWater,
                ResistEarth, ResistWind, HPReduction, DefenseReduction)
};

/// One slot of the spirit altar.
struct AbyssDuckPanelSlot : Bean {
    int slot_index = 0;
    bool is_unlocked = false;
    int unlock_cost = 0;
    // This id and the two below are left out of BEAN_FIELDS so that setdata can turn a JSON null
    // into 0. Adding them to the list would have them read twice.
    int64_t rune_instance_id = 0;
    int rune_id = 0, rune_config_id = 0;
    bool extract_claimed = false;
    int extract_value = 0, extract_hint = 0;
    float atk_bonus_rate = 0;
    int64_t inlay_time = 0;
    BEAN_FIELDS(slot_index, is_unlocked, unlock_cost, extract_claimed, extract_value, extract_hint, atk_bonus_rate,
                inlay_time)
    /// The rune ids are read by hand: missing or null is 0.
    void setdata(const engine::Json& json) override;
    bool HasInlaidRune() const { return rune_instance_id > 0; }
    /// A member read as a number; missing or JSON null gives 0.
    static int64_t ParseNullableLong(const engine::Json& json, const char* key);
    // Also gives 0 for a number beyond the int range.
    static int ParseNullableInt(const engine::Json& json, const char* key);
};

/// The spirit altar as the server sends it.
struct AbyssDuckPanel : Bean {
    static constexpr const char* KEY = "abyss_duck_panel";
    bool is_unlocked = false;
    int season_id = 0;
    int64_t unlock_time = 0;
    int total_extract = 0, duck_state_id = 0;
    std::string duck_state_name;
    // duck_weight is in BEAN_FIELDS, yet setdata passes over it in the loop and truncates it
    // itself, since the server may send a fraction.
    int duck_height = 0, duck_weight = 0, duck_color_id = 0, color_change_cost = 0;
    bool color_change_unlocked = false, profile_fixed = false;
    int locked_count = 0, need_level = 0, need_floor = 0, current_level = 0, current_best_floor = 0;
    float main_world_atk_bonus = 0, abyss_atk_bonus = 0, abyss_penetration_bonus = 0;
    bool has_red_point = false;
    int switch_pet_cost = 0;
    std::string pet_type, pet_colors;
    // This list and the slots are outside BEAN_FIELDS; setdata converts their arrays element by
    // element and ignores elements of the wrong kind.
    std::vector<std::string> available_pet_types;
    // Each message with an object replaces all the slots with new objects. A Ref obtained earlier
    // from GetSlot() keeps showing the old data, so fetch it again after an update.
    std::vector<Ref<AbyssDuckPanelSlot>> slots;
    BEAN_FIELDS(is_unlocked, season_id, unlock_time, total_extract, duck_state_id, duck_state_name, duck_height,
                duck_weight, duck_color_id, color_change_cost, color_change_unlocked, profile_fixed, locked_count,
                need_level, need_floor, current_level, current_best_floor, main_world_atk_bonus, abyss_atk_bonus,
                abyss_penetration_bonus, has_red_point, switch_pet_cost, pet_type, pet_colors)
    void setdata(const engine::Json& json) override;
    Ref<AbyssDuckPanelSlot> GetSlot(int slotIndex) const;
};

// The player's own duck record, separate from the panel, whose setdata handles the weight and the
// list of locked runes outside the generic reading.
struct PlayerAbyssDuck : Bean {
    static constexpr const char* KEY = "player_abyss_duck";
    int player_id = 0, season_id = 0;
    bool is_unlocked = false;
    int64_t unlock_time = 0;
    // The text as it was received, replaced only when the member comes as text. If the server
    // sends an array, only lockedRuneIdList changes, so ask IsRuneLocked() and not this string.
    std::string locked_runes;
    int total_extract = 0, duck_height = 0, duck_weight = 0, duck_color_id = 0;
    int64_t create_time = 0, update_time = 0;
    int version = 0;
    // Derived from the locked_runes member and rebuilt on each setdata with an object; it holds
    // rune instance ids, not rune_id values.
    std::vector<int64_t> lockedRuneIdList;
    BEAN_FIELDS(player_id, season_id, is_unlocked, unlock_time, total_extract, duck_height, duck_weight, duck_color_id,
                create_time, update_time, version)
    void setdata(const engine::Json& json) override;
    void ParseLockedRunes(const engine::Json& member);
    bool IsRuneLocked(int64_t runeInstanceId) const;
};

struct AbyssDuckAvailableRune : Bean {
    static constexpr const char* KEY = "abyss_duck_available_runes";
    int64_t rune_instance_id = 0;
    int rune_id = 0, rune_config_id = 0;
    std::string name;
    bool is_peerless = false;
    BEAN_FIELDS(rune_instance_id, rune_id, rune_config_id, name, is_peerless)
};

// The same three bonuses also appear under the same names in AbyssDuckPanel; the two are filled
// independently of each other.
struct AbyssDuckBonus : Bean {
    static constexpr const char* KEY = "abyss_duck_bonus";
    float main_world_atk_bonus = 0, abyss_atk_bonus = 0, abyss_penetration_bonus = 0;
    BEAN_FIELDS(main_world_atk_bonus, abyss_atk_bonus, abyss_penetration_bonus)
};

}  // namespace features
