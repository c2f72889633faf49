#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class CaptainView;
class MonsterResourceModel;

/// The raid's settings: summon stones and their clock, fights per raid, the daily assists, the search prices, the
/// advert counts and the familiars' reset price.
struct RaidConstModel : Bean {
    int summon_stone_count = 0, summon_stone_tick = 0;
    float summon_stone_percent = 0;
    int battle_time = 0, summon_maintain_time = 0, my_battle_count = 0, other_battle_count = 0,
        other_battle_limit_count = 0, reward_cost = 0, reward_cost_dia = 0, friend_point = 0, battle_raid_point = 0;
    BBNumber battle_familiar_magicite, heart_break_familiar_magicite;
    int adv_summon_count = 0, adv_search_count = 0, adv_search_tick = 0, adv_search_stack = 0,
        familiar_reset_amount = 0;
    BEAN_FIELDS(summon_stone_count, summon_stone_tick, summon_stone_percent, battle_time, summon_maintain_time,
                my_battle_count, other_battle_count, other_battle_limit_count, reward_cost, reward_cost_dia,
                friend_point, battle_raid_point, battle_familiar_magicite, heart_break_familiar_magicite,
                adv_summon_count, adv_search_count, adv_search_tick, adv_search_stack, familiar_reset_amount)
};

/// Reads a text of integers separated by blanks; an empty text is an empty list.
std::vector<int> RaidIdList(const std::string& text);

/// One raid: its floors, its search prizes and its gold bosses.
class RaidModel : public Bean {
public:
    int id = 0, floor_id = 0, reward_id = 0;
    std::string gold_boss_id;
    BEAN_FIELDS(id, floor_id, reward_id, gold_boss_id)
    std::vector<int> goldBossId;
    void setdata(const engine::Json& json) override;
};

/// One level of one tier of a raid: what clearing it pays and the bosses it may summon.
class RaidFloorModel : public Bean {
public:
    int id = 0, tier = 0, level = 0, clear_raid_point = 0, heart_break = 0;
    std::string boss_id;
    BEAN_FIELDS(id, tier, level, clear_raid_point, heart_break, boss_id)
    std::vector<int> bossIdList;
    void setdata(const engine::Json& json) override;
};

/// A raid boss's strength; its level and health come with the raid that summoned it.
class RaidBossModel : public Bean {
public:
    int id = 0, monster_id = 0;
    foundation::Attribute attribute = foundation::Attribute::Fire;
    BBNumber atk, maxHp;
    float def = 0, penetration = 0, atk_spd = 0, atk_cooltime = 0, crit_prob = 0, crit_mag = 0, crit_res = 0,
          skill_prob = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, atk, def, penetration, atk_spd, atk_cooltime, crit_prob, crit_mag, crit_res, skill_prob,
                base_resist_all, base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind,
                base_resist_debuff, base_resist_cc)
    void setdata(const engine::Json& json) override;
    /// The monster row that gives the boss its name, thumbnail and figure (looked up once).
    Ref<MonsterResourceModel> GetResourceModel();
    std::string GetName();

private:
    Ref<MonsterResourceModel> _resource;
    bool _looked = false;
};

/// One weighted prize of a search grade.
class RaidRewardModel : public Bean {
public:
    int id = 0, reward_grade = 0;
    foundation::ResultItem::Target rewardType = foundation::ResultItem::Target::None;
    int reward_id = 0;
    BBNumber reward_value;
    int weight = 0;
    BEAN_FIELDS(id, reward_grade, reward_id, reward_value, weight)
    void setdata(const engine::Json& json) override;
};

/// One search grade and the experience that leads past it; -1 marks the top grade.
struct RaidRewardGradeModel : Bean {
    int id = 0, grade = 0, next_grade_exp = 0;
    BEAN_FIELDS(id, grade, next_grade_exp)
};

/// The raid season: which raid runs and when summoning opens and closes.
class RaidSeason : public Bean {
public:
    ENUM_NESTED(SeasonState, int, notStarted = 0, running = 1, waiting = 2, calculating = 3, done = 4, undone = 5)
    int id = 0, raid_id = 0;
    int64_t start_at = 0, close_at = 0, end_at = 0;
    BEAN_FIELDS(id, raid_id, start_at, close_at, end_at)
    SeasonState state = SeasonState::notStarted;
    void setdata(const engine::Json& json) override;
    /// Running by its state and between start and close by the server's clock.
    bool IsRunning() const;
    /// Closed while not started, before its start by the device's own clock, or in its last hour.
    bool IsClosed() const;
};

/// The player's raid state: the best summon, the search grade, the stones, the assists and adverts used and the
/// sweep record.
class PlayerRaid : public Bean {
public:
    int season_id = 0, tier = 0, level = 0, reward_grade = 0, reward_exp = 0, accumulate_raid_point = 0,
        other_battle_count = 0;
    int64_t refresh_at = 0;
    int summon_stone = 0;
    int64_t last_summon_stone_at = 0;
    int adv_summon_count = 0, adv_search_count = 0, adv_search_stack = 0;
    int64_t adv_search_at = 0;
    int sweep_tier = 0, sweep_level = 0;
    BEAN_FIELDS(season_id, tier, level, reward_grade, reward_exp, accumulate_raid_point, other_battle_count, refresh_at,
                summon_stone, last_summon_stone_at, adv_summon_count, adv_search_count, adv_search_stack, adv_search_at,
                sweep_tier, sweep_level)
    /// One stone more, and the regeneration base on by a tick, while below the cap.
    void UpdateSummonStone();
    int RemainAdvSummonCount() const;
    int RemainAdvSearchCount() const;
};

/// One summoned raid: its boss, health and hearts, who fights it now, and its end.
class RaidBattleInfo : public Bean {
public:
    int64_t battle_id = 0;
    int season_id = 0, raid_id = 0, tier = 0, level = 0, boss_id = 0, summon_player_id = 0;
    int64_t end_at = 0;
    int max_heart_break = 0, remain_heart_break = 0;
    BBNumber maxHp, remainHp;
    bool is_clear = false, is_battle = false;
    int battle_player_id = 0;
    int64_t battle_start_at = 0;
    bool can_assist = false, is_gold = false;
    BEAN_FIELDS(battle_id, season_id, raid_id, tier, level, boss_id, summon_player_id, end_at, max_heart_break,
                remain_heart_break, is_clear, is_battle, battle_player_id, battle_start_at, can_assist, is_gold)
    void setdata(const engine::Json& json) override;
    /// Cleared, or past its end by the server's clock.
    bool isRaidEnd() const;
};

/// One participant's part in a raid.
class PlayerRaidBattle : public Bean {
public:
    int player_id = 0;
    int64_t battle_id = 0;
    int remain_battle_count = 0;
    BBNumber damage;
    bool is_heart_break = false, is_finish_attack = false;
    int64_t create_at = 0;
    BEAN_FIELDS(player_id, battle_id, remain_battle_count, damage, is_heart_break, is_finish_attack, create_at)
    /// The part of a participant who has not fought yet.
    static Ref<PlayerRaidBattle> MakeTemp(int playerId, int64_t battleId);
};

/// A participant as anybody sees them.
class RaidMemberView : public Bean {
public:
    int player_id = 0;
    std::string player_name;
    int player_level = 0, tag = 0;
    BEAN_FIELDS(player_id, player_name, player_level, tag)
    Ref<CaptainView> captainView;
    RaidMemberView();
    void setdata(const engine::Json& json) override;
};

}  // namespace features
