#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/IslandsGuardRecords.h"
#include "features/captain/data/CaptainTables.h"
#include "features/gear/data/EquipmentTables.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class CaptainView;
using IslandsTarget = foundation::ResultItemTarget;

// ---------------------------------------------------------------------------------------------------------------
// Static tables

/// The islands constants, read from {"field", "value"} pairs; every number is 0 until its pair arrives, and the
/// readers apply their own fallbacks.
struct IslandsConstModel : Bean {
    int default_max_hero_battle = 0, default_max_team_battle = 0;
    float dying_init_hp_ratio = 0;
    int dying_hp_recovery_seconds = 0;
    float dying_hp_recovery_ratio = 0, dying_hp_recovery_limit = 0, dying_hp_recovery_hard_cap = 0;
    float dying_damage_mul = 0, hero_attack_island_req_hp_ratio = 0, heal_pill_recover_ratio = 0;
    float fire_beat_wind = 0, wind_beat_earth = 0, earth_beat_water = 0, water_beat_fire = 0;
    float meleedealer_deat_supporter = 0, supporter_deat_tanker = 0, tanker_deat_rangedealer = 0,
          rangedealer_deat_meleedealer = 0;
    int peerless_byssz_rune_num_for_islundyingitem = 0;
    int offline_income_max_hour = 0, offline_income_tick_interval = 0, vip_offline_income_max_hour = 0;
    float vip_income_percentage_increase = 0;
    int defender_instant_hp_recover = 0, defender_hp_recover_cd_sec = 0;
    float defender_hp_recover_percent = 0;
    int attack_duration = 0, daily_refresh_ticket_num = 0, daily_buy_ticket_need_cash = 0,
        daily_buy_ticket_max_count = 0, isl_skip_battle_need_second = 0;
    int isl_pass_weekly_exp_limit = 0, isl_pass_add_exp = 0, isl_pass_add_exp_cash = 0;
    int max_team_battle = 0, default_max_hero_per_team = 0, battle_log_keep_seasons = 0;
    std::optional<std::string> season_first_start_at;
    int season_settle_lead_hours = 0, season_duration_days = 0, hero_concentrate_collect_cash_reward = 0;
    float isl_hero_atkspd_max = 0, isl_hero_skill_prob_max = 0;
    int island_in_test = 0, reset_hero_used_each = 0, swap_daily_max_times = 0, swap_cost_cash = 0,
        free_heal_daily_max_times = 0, immune_to_the_same_type_of_control = 0;

    /// Always a new row: a token that is not an array gives the all-zero row.
    static Ref<IslandsConstModel> Parse(const engine::Json& token);
    /// Stores one value under its exact (case-sensitive) name; an unknown name is ignored.
    void ApplyEntry(std::string_view field, std::string_view value);
    /// Whole and decimal numbers as the tables write them, blanks around allowed; 0 for anything else.
    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);
};

/// The static row of one small island: its guards' build and the battle caps it opens as the top layer.
struct IslandsPveStageModel : Bean {
    int small_islands_id = 0, small_islands_resource = 0, big_islands_id = 0, islands_difficulty = 0;
    int max_hero_battle = 0, max_team_battle = 0;
    std::string monster_list, monster_name;
    int monster_grade = 0, monster_awaken = 0, monster_equipment_tier = 0;
    std::string monster_equipment_rarity;
    int monster_reveal = 0, monster_emblem = 0, monster_concentrate = 0, monster_level = 0;
    int preset_0_crest_id_1 = 0, preset_0_crest_id_2 = 0, preset_0_crest_id_3 = 0, preset_0_crest_id_4 = 0;
    float atk_multiplier = 0, def_multiplier = 0, life_multiplier = 0, penetration_multiplier = 0,
          atkspd_multiplier = 0, crit_prob_multiplier = 0, crit_mag_multiplier = 0, skill_prob_multiplier = 0;
    int order_no = 0;
    BEAN_FIELDS(small_islands_id, small_islands_resource, big_islands_id, islands_difficulty, max_hero_battle,
                max_team_battle, monster_list, monster_name, monster_grade, monster_awaken, monster_equipment_tier,
                monster_equipment_rarity, monster_reveal, monster_emblem, monster_concentrate, monster_level,
                preset_0_crest_id_1, preset_0_crest_id_2, preset_0_crest_id_3, preset_0_crest_id_4, atk_multiplier,
                def_multiplier, life_multiplier, penetration_multiplier, atkspd_multiplier, crit_prob_multiplier,
                crit_mag_multiplier, skill_prob_multiplier, order_no)
    std::vector<int> monsterList;
    EquipRarity equipmentRarity = EquipRarity::NONE;
    void setdata(const engine::Json& json) override;
    std::vector<int> GetEmblemCrestIds() const {
        return {preset_0_crest_id_1, preset_0_crest_id_2, preset_0_crest_id_3, preset_0_crest_id_4};
    }
};

/// The guards' equipment of one island, over the stage's own.
struct IslandsPveStageEquipmentModel : Bean {
    int small_islands_id = 0, monster_equipment_tier = 0;
    std::string monster_equipment_rarity;
    int preset_0_crest_value_prob_id_1 = 0, preset_0_crest_value_prob_id_2 = 0, preset_0_crest_value_prob_id_3 = 0;
    BEAN_FIELDS(small_islands_id, monster_equipment_tier, monster_equipment_rarity, preset_0_crest_value_prob_id_1,
                preset_0_crest_value_prob_id_2, preset_0_crest_value_prob_id_3)
    EquipRarity equipmentRarity = EquipRarity::NONE;
    void setdata(const engine::Json& json) override;
    std::vector<int> GetCrestProbIds() const {
        return {preset_0_crest_value_prob_id_1, preset_0_crest_value_prob_id_2, preset_0_crest_value_prob_id_3};
    }
};

/// The look of an island's guard captain.
struct IslandsPveCaptainModel : Bean {
    int small_islands_id = 0, big_islands_id = 0;
    std::string gender;
    int set_skin = 0, hair_idx = 0, hair_color = 0, eye_idx = 0, eye_color = 0;
    BEAN_FIELDS(small_islands_id, big_islands_id, gender, set_skin, hair_idx, hair_color, eye_idx, eye_color)
    Ref<CaptainView> MakeCaptainView() const;
};

/// A stat bonus granted while its island counts as defeated.
struct IslandsPveStageAtkModel : Bean {
    int id = 0, small_islands_id = 0;
    BEAN_FIELDS(id, small_islands_id)
    std::optional<std::string> effect;
    float value = 0;
    foundation::StatType statType = foundation::StatType::None;
    void setdata(const engine::Json& json) override;
};

struct IslandsPveStageRewardModel : Bean {
    int big_islands_id = 0, small_islands_id = 0, first_capture_reward = 0, continue_capture_reward = 0;
    BEAN_FIELDS(big_islands_id, small_islands_id, first_capture_reward, continue_capture_reward)
};

struct IslandsPveStageRewardContentModel : Bean {
    int id = 0, reward_id = 0, reward_amount = 0;
    BEAN_FIELDS(id, reward_id, reward_amount)
    IslandsTarget rewardType = IslandsTarget::None;
    void setdata(const engine::Json& json) override;
};

/// A band of layers (inclusive, in small island ids) and the layer it rolls back to.
struct IslandsPveStageRetreat : Bean {
    int id = 0, min_layer = 0, max_layer = 0, roll_back = 0;
    BEAN_FIELDS(id, min_layer, max_layer, roll_back)
};

/// A season ban: a hero id or a buff type name.
struct IslandsBanModel : Bean {
    int id = 0;
    std::string ban_type, ban_details;
    BEAN_FIELDS(id, ban_type, ban_details)
};

/// One islands shop row, from the table and from every shop reply.
struct IslandsShopModel : Bean {
    int id = 0;
    std::string shopType;
    IslandsTarget rewardType = IslandsTarget::None;
    int reward_id = 0;
    int rewardValue = 0;
    IslandsTarget costType = IslandsTarget::IslOccupyPoint;
    int cost_id = 0, cost = 0, buy_count = 0;
    std::string refresh_type;
    int bought_count = 0;
    std::string objective;
    int objective_value = 0, order = 0;
    BEAN_FIELDS(id, reward_id, cost_id, cost, buy_count, refresh_type, bought_count, objective, objective_value, order)
    void setdata(const engine::Json& json) override;
    ShopTokenRefreshType RefreshType() const;
};

/// One level of one pass content, with its three tracks (base, advanced, premium).
struct IslandsPassModel : Bean {
    static constexpr int RewardSlotCount = 3;
    int content_id = 0, mail_id = 0, pass_exp = 0, level = 0;
    IslandsTarget reward1_type = IslandsTarget::None;
    int reward1_id = 0, reward1_value = 0;
    IslandsTarget reward2_type = IslandsTarget::None;
    int reward2_id = 0, reward2_value = 0;
    IslandsTarget reward3_type = IslandsTarget::None;
    int reward3_id = 0, reward3_value = 0;
    BEAN_FIELDS(content_id, mail_id, pass_exp, level, reward1_id, reward1_value, reward2_id, reward2_value, reward3_id,
                reward3_value)
    void setdata(const engine::Json& json) override;
    struct Reward {
        IslandsTarget target = IslandsTarget::None;
        int id = 0, amount = 0;
    };
    Reward GetReward(int slot) const;
    bool HasReward(int slot) const;
};

/// One step of one islands mission.
struct IslandsMissionModel : Bean {
    int mission_id = 0, idx = 0;
    std::string objective, objective_name, objective_desc;
    int64_t objective_value = 0;
    std::string reward_type;
    int reward_id = 0;
    int64_t reward_value = 0;
    int islands_pass_exp_value = 0, is_achievement = 0, mail_id = 0;
    BEAN_FIELDS(mission_id, idx, objective, objective_name, objective_desc, objective_value, reward_type, reward_id,
                reward_value, islands_pass_exp_value, is_achievement, mail_id)
    IslandsTarget rewardType = IslandsTarget::None;
    void setdata(const engine::Json& json) override;
    /// The title with "{0}" as the steps still to go (0 once cleared).
    static std::string FormatObjectiveName(const std::string& title, int stepCount, int currentStep, bool cleared);
};

// ---------------------------------------------------------------------------------------------------------------
// Season, map and stations

struct IslandsSeason : Bean {
    int id = 0;
    int64_t start_at = 0, close_at = 0, end_at = 0;
    std::string state;
    BEAN_FIELDS(id, start_at, close_at, end_at, state)
};

/// The player's record of the season.
struct PlayerIslands : Bean {
    int player_id = 0, season_id = 0, max_cleared_small_id = 0, season_occupy_point = 0, roster_confirmed = 0,
        reset_hero_used = 0, free_heal_used = 0;
    int64_t free_heal_reset_at = 0, income_claim_at = 0, income_last_claim_at = 0;
    std::string income_pending_json;
    int income_daily_used_sec = 0;
    int64_t income_daily_reset_at = 0;
    std::string income_yield_paid_json, income_hang_paid_json, income_diff_pending_json;
    int64_t vip_income_expire_at = 0;
    int peerless_snapshot = 0, undying_claimed_cnt = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, season_id, max_cleared_small_id, season_occupy_point, roster_confirmed, reset_hero_used,
                free_heal_used, free_heal_reset_at, income_claim_at, income_last_claim_at, income_pending_json,
                income_daily_used_sec, income_daily_reset_at, income_yield_paid_json, income_hang_paid_json,
                income_diff_pending_json, vip_income_expire_at, peerless_snapshot, undying_claimed_cnt, create_at,
                update_at)
};

/// Who holds an island, with which party slot, since when.
struct PlayerIslandsIsland : Bean {
    int player_id = 0, season_id = 0, small_islands_id = 0, big_islands_id = 0, occupy_party_slot = 0,
        first_captured = 0;
    int64_t occupy_at = 0;
    BEAN_FIELDS(player_id, season_id, small_islands_id, big_islands_id, occupy_party_slot, first_captured, occupy_at)
};

/// The attack bonus that held islands give.
struct PlayerIslandsAtk : Bean {
    int player_id = 0, small_islands_id = 0;
    float atk_value = 0;
    int64_t create_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, small_islands_id, atk_value, create_at, update_at)
};

/// The reported health of one hero or guard.
struct IslandsBattleHpEntry {
    int hero_id = 0;
    double hp = 0, max_hp = 0;
};

ENUM(IslandsResourceType, int, Gold = 0, Wood = 1, Iron = 2, Stone = 3)
ENUM(IslandsStatus, int, Unoccupied = 0, SelfOccupied = 1, OtherOccupied = 2, Locked = 3)

/// One row of the map reply.
struct IslandsMapModel : Bean {
    int small_islands_id = 0, big_islands_id = 0;
    std::string small_islands_resource;
    int islands_difficulty = 0, max_hero_battle = 0, max_team_battle = 0;
    std::string name, monster_name, monster_list;
    bool occupied = false, can_attack = false;
    int station_party_slot = 0, status = 0;
    bool is_pve = true;
    std::string npc_status = "none";
    float npc_hp_ratio = 1;
    BEAN_FIELDS(small_islands_id, big_islands_id, small_islands_resource, islands_difficulty, max_hero_battle,
                max_team_battle, name, monster_name, monster_list, occupied, can_attack, station_party_slot, status,
                is_pve, npc_status, npc_hp_ratio)
    std::vector<IslandsBattleHpEntry> HpEntries;
    Ref<PlayerIslandsIsland> occupy;
    Ref<IslandsPveCaptainModel> captain;
    bool HasMapStatus = false, HasStationPartySlot = false;
    void setdata(const engine::Json& json) override;
    /// The status from the row alone.
    IslandsStatus ToIslandStatus() const;
};

/// One small island as the map shows it. Its guard build is the battle's guard settings, so a guard record can be
/// made from the island itself.
struct IslandsInfo : IslandsGuardSettings {
    using ResourceType = IslandsResourceType;
    using Status = IslandsStatus;
    int islandId = 0, smallIslandsId = 0, bigIslandsId = 0, orderNo = 0;
    std::string name;
    int level = 0;
    ResourceType resourceType = ResourceType::Gold;
    int productionPerHour = 0;
    Status status = Status::Unoccupied;
    std::vector<int> guardHeroIds;
    float guardHpRatio = 1;
    std::string npcStatus = "none";
    std::map<int, float> guardHpRatios;
    std::vector<IslandsBattleHpEntry> guardHpEntries;
    std::string defenderCaptainName;
    /// Literal names of the resource kinds and of the statuses.
    static std::string GetResourceName(ResourceType type);
    static std::string GetStatusName(Status status);
};

/// A party stationed on an island.
struct PlayerIslandsStation : Bean {
    int player_id = 0, season_id = 0, party_slot = 0, small_islands_id = 0;
    int64_t station_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, season_id, party_slot, small_islands_id, station_at, update_at)
};

// ---------------------------------------------------------------------------------------------------------------
// Roster, health and party slots

struct IslandsRosterSlot : Bean {
    int player_id = 0, season_id = 0, slot = 0, hero_id = 0;
    BEAN_FIELDS(player_id, season_id, slot, hero_id)
};

/// The season health of one roster hero.
struct PlayerIslandsHero : Bean {
    int player_id = 0, season_id = 0, hero_id = 0;
    int64_t max_hp_base = 0, hp = 0;
    float hp_cap_ratio = 0;
    std::string status;
    int64_t dying_at = 0, last_regen_at = 0;
    BEAN_FIELDS(player_id, season_id, hero_id, max_hp_base, hp, hp_cap_ratio, status, dying_at, last_regen_at)
    bool IsDying() const { return status == "dying"; }
};

/// One hero's health as reported to the server.
struct IslandsRosterHeroHp {
    int heroId = 0;
    int64_t hp = 0, maxHp = 0;
};

struct IslandsPartyStatusHero : Bean {
    int hero_id = 0;
    int64_t hp = 0, max_hp_base = 0;
    std::string status;
    BEAN_FIELDS(hero_id, hp, max_hp_base, status)
};

/// The server's view of one party slot.
struct IslandsPartyStatus : Bean {
    int slot = 0;
    std::string hero_ids, status;
    int station_small_islands_id = 0;
    int64_t hp_sum = 0, max_hp_sum = 0;
    BEAN_FIELDS(slot, hero_ids, status, station_small_islands_id, hp_sum, max_hp_sum)
    std::vector<Ref<IslandsPartyStatusHero>> heroes;
    bool hasHeroList = false;
    void setdata(const engine::Json& json) override;
    bool IsStationed() const { return status == "stationed"; }
};

/// One islands party slot of six hero positions, read by hand.
struct IslandsPartySlot {
    static constexpr int MAX_HERO = 6;
    int playerId = 0, seasonId = 0, slot = 0;
    std::vector<int> heroIds = std::vector<int>(MAX_HERO, 0);
    int64_t updateAt = 0;
    IslandsPartySlot() = default;
    explicit IslandsPartySlot(int slotNo) : slot(slotNo) {}

    static Ref<IslandsPartySlot> Parse(const engine::Json& token);
    static std::vector<int> ParseHeroIds(std::string_view text);
    static std::string ToHeroIdsString(const std::vector<int>& heroIds);
    std::string GetDisplayName() const { return DisplayName(slot); }
    /// The name a party slot shows, with or without its record.
    static std::string DisplayName(int slot);
    bool HasAnyHero() const;
};

// ---------------------------------------------------------------------------------------------------------------
// Wallet, pass, red dots, missions

/// The ten islands currencies.
struct PlayerIslandsWallet : Bean {
    int player_id = 0, isl_heal_pill = 0, isl_undying_item = 0, isl_lg_coin = 0, isl_rare_power_star = 0, isl_shell = 0,
        isl_occupy_point = 0, isl_meteor_stone_1 = 0, isl_meteor_stone_2 = 0, isl_meteor_stone_3 = 0,
        isl_conc_crystal = 0, isl_pearl_orb = 0, isl_ticket = 0, ticket_buy_count = 0;
    int64_t ticket_update_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, isl_heal_pill, isl_undying_item, isl_lg_coin, isl_rare_power_star, isl_shell,
                isl_occupy_point, isl_meteor_stone_1, isl_meteor_stone_2, isl_meteor_stone_3, isl_conc_crystal,
                isl_pearl_orb, isl_ticket, ticket_buy_count, ticket_update_at, update_at)
    static bool IsWalletItem(IslandsTarget target);
    int GetAmount(IslandsTarget target, int itemId) const;
    /// Overwrites the fields the object names, keeping the rest; a value that is not a number is skipped.
    void Patch(const engine::Json& json);
};

struct PlayerIslandsPass : Bean {
    static constexpr const char* KEY = "player_islands_pass";
    int player_id = 0, season_id = 0, content_id = 0, event_id = 0, score = 0, base_level = 0, advanced_level = 0,
        premium_level = 0;
    bool is_advanced = false, is_premium = false;
    int weekly_exp = 0;
    int64_t weekly_refresh_at = 0, create_at = 0, update_at = 0;
    BEAN_FIELDS(player_id, season_id, content_id, event_id, score, base_level, advanced_level, premium_level,
                is_advanced, is_premium, weekly_exp, weekly_refresh_at, create_at, update_at)
    int GetClaimedLevel(int slot) const;
    bool IsTrackUnlocked(int slot) const;
};

struct IslandsPassPurchaseState : Bean {
    bool can_buy_advanced = false, can_buy_premium = false, can_buy_bundle = false, can_buy_exp = false;
    int isl_pass_add_exp_cash = 0, isl_pass_add_exp = 0;
    BEAN_FIELDS(can_buy_advanced, can_buy_premium, can_buy_bundle, can_buy_exp, isl_pass_add_exp_cash, isl_pass_add_exp)
};

/// The red-dot flags of the islands screens.
struct IslandsRed : Bean {
    bool has_islands_income = false, has_islands_undying_exchange = false, has_islands_roster = false,
         has_islands_shop = false, has_islands_talent = false, has_islands_pass_reward = false,
         has_islands_mission_reward = false;
    BEAN_FIELDS(has_islands_income, has_islands_undying_exchange, has_islands_roster, has_islands_shop,
                has_islands_talent, has_islands_pass_reward, has_islands_mission_reward)
};

/// The player's current step of one mission, joined with its table row.
struct IslandsMissionView : IslandsMissionModel {
    static constexpr const char* KEY = "islands_mission_list";
    int current_idx = 0;
    int64_t current_count = 0;
    BEAN_FIELDS_EXTEND(IslandsMissionModel, current_idx, current_count)
    std::string state = "Ready";
    void setdata(const engine::Json& json) override;
    bool IsAchievement() const { return is_achievement == 1; }
    bool IsCanClear() const { return state == "CanClear"; }
};

struct PlayerIslandsMission : Bean {
    static constexpr const char* KEY = "player_islands_mission";
    static constexpr const char* LIST_KEY = "player_islands_mission_list";
    static constexpr const char* FINISHED_KEY = "player_islands_finished_mission";
    static constexpr const char* FINISHED_LIST_KEY = "player_islands_finished_mission_list";
    int player_id = 0, mission_id = 0, current_idx = 0;
    BEAN_FIELDS(player_id, mission_id, current_idx)
    std::string state = "Ready";
    void setdata(const engine::Json& json) override;
};

struct PlayerIslandsMissionCount : Bean {
    static constexpr const char* KEY = "player_islands_mission_count";
    int player_id = 0;
    std::string objective;
    int64_t count = 0;
    BEAN_FIELDS(player_id, objective, count)
};

// ---------------------------------------------------------------------------------------------------------------
// Rankings, reward info, battle logs

struct RankingItemIslands : Bean {
    int player_id = 0, rank = 0;
    float score = 0;
    int max_cleared_small_id = 0, occupy_point = 0;
    int64_t island_first_at = 0;
    int channel = 0, guild_id = 0, rank_group = 0;
    std::string name, guild_name;
    int tag = 0, level = 0;
    BEAN_FIELDS(player_id, rank, score, max_cleared_small_id, occupy_point, island_first_at, channel, guild_id,
                rank_group, name, guild_name, tag, level)
    Ref<CaptainView> captain_view;
    void setdata(const engine::Json& json) override;
};

struct IslandsRankInfo : Bean {
    Ref<IslandsSeason> season;
    std::string rank_type;
    int rank_group = 0;
    BEAN_FIELDS(rank_type, rank_group)
    Ref<RankingItemIslands> playerRank;
    std::vector<Ref<RankingItemIslands>> rankList;
    void setdata(const engine::Json& json) override;
};

struct IslandsRankingRewardModel : Bean {
    int id = 0, min_rank = 0, max_rank = 0, mail_id = 0;
    IslandsTarget reward_target1 = IslandsTarget::None;
    int reward_id1 = 0, reward_amount1 = 0;
    IslandsTarget reward_target2 = IslandsTarget::None;
    int reward_id2 = 0, reward_amount2 = 0;
    IslandsTarget reward_target3 = IslandsTarget::None;
    int reward_id3 = 0, reward_amount3 = 0;
    IslandsTarget reward_target4 = IslandsTarget::None;
    int reward_id4 = 0, reward_amount4 = 0;
    BEAN_FIELDS(id, min_rank, max_rank, mail_id, reward_id1, reward_id2, reward_id3, reward_id4)
    void setdata(const engine::Json& json) override;
};

struct IslandsRewardItem : Bean {
    int id = 0, reward_group = 0;
    IslandsTarget reward_target = IslandsTarget::None;
    int reward_id = 0, reward_amount = 0;
    BEAN_FIELDS(id, reward_group, reward_id, reward_amount)
    void setdata(const engine::Json& json) override;
};

/// The capture rewards of one island.
struct IslandsRewardInfo : Bean {
    int small_islands_id = 0;
    std::vector<Ref<IslandsRewardItem>> first_capture, continue_capture;
    void setdata(const engine::Json& json) override;
};

struct IslandsRewardInfoResponse : Bean {
    std::vector<Ref<IslandsRewardInfo>> reward_info;
    std::vector<Ref<IslandsRankingRewardModel>> ranking_group_reward, ranking_global_reward;
    void setdata(const engine::Json& json) override;
};

/// One hero's statistics in one islands battle.
struct IslandsBattleLogHero : Bean {
    int hero_id = 0;
    float damage = 0, taken = 0;
    int kills = 0;
    int64_t hp = 0, max_hp = 0;
    BEAN_FIELDS(hero_id, damage, taken, kills, hp, max_hp)
    void setdata(const engine::Json& json) override;
};

/// One side of a logged battle.
struct IslandsBattleSide : Bean {
    int player_id = 0, party_slot = 0;
    bool npc = false;
    int small_islands_id = 0;
    BEAN_FIELDS(player_id, party_slot, npc, small_islands_id)
    std::optional<std::vector<Ref<IslandsBattleLogHero>>> heroes;
    void setdata(const engine::Json& json) override;
    BBNumber SumDamage() const;
    BBNumber SumTaken() const;
};

struct PlayerIslandsBattleLog : Bean {
    int64_t id = 0;
    std::string battle_id;
    int battle_type = 0, is_attacker = 0, player_id = 0, opponent_player_id = 0;
    std::string opponent_name;
    int season_id = 0, small_islands_id = 0, party_slot = 0, is_win = 0;
    int64_t battle_at = 0;
    BEAN_FIELDS(id, battle_id, battle_type, is_attacker, player_id, opponent_player_id, opponent_name, season_id,
                small_islands_id, party_slot, is_win, battle_at)
    std::string detail_json;
    Ref<IslandsBattleSide> attacker, defender;
    std::optional<std::vector<Ref<IslandsBattleLogHero>>> heroes;
    void setdata(const engine::Json& json) override;
    Ref<IslandsBattleSide> MySide() const { return is_attacker == 1 ? attacker : defender; }
    Ref<IslandsBattleSide> OpponentSide() const { return is_attacker == 1 ? defender : attacker; }
};

/// One page of the player's battle logs.
struct IslandsBattleLogInfo : Bean {
    std::vector<Ref<PlayerIslandsBattleLog>> battleLogList;
    std::string battle_log_source, battle_log_role;
    void setdata(const engine::Json& json) override;
};

// ---------------------------------------------------------------------------------------------------------------
// Helpers shared by the readers

namespace islands_json {
/// The value when it is of that kind, else an absent value: a key of the wrong kind counts as absent.
inline engine::Json object(const engine::Json& parent, std::string_view key) {
    if (!parent.isObject()) return {};
    auto v = parent[key];
    return v.isObject() ? v : engine::Json();
}
inline engine::Json array(const engine::Json& parent, std::string_view key) {
    if (!parent.isObject()) return {};
    auto v = parent[key];
    return v.isArray() ? v : engine::Json();
}
/// Whether the key holds a number or a text (the kinds a whole number comes as); any other kind counts as absent.
inline bool hasNumber(const engine::Json& parent, std::string_view key) {
    if (!parent.isObject() || !parent.contains(key)) return false;
    auto v = parent[key];
    return v.isNumber() || v.isText();
}
/// A reward target by name, ignoring case; the fallback for an empty or unrecognised name.
IslandsTarget target(const engine::Json& parent, std::string_view key, IslandsTarget fallback);
/// A list of beans made of the object elements of an array (other elements skipped).
template <class T>
std::vector<Ref<T>> beans(const engine::Json& arr) {
    std::vector<Ref<T>> out;
    if (!arr.isArray()) return out;
    for (engine::Json e : arr.elements())
        if (e.isObject()) out.push_back(Bean::makeBean<T>(e));
    return out;
}
}  // namespace islands_json

}  // namespace features
