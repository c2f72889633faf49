#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class MonsterResourceModel;
class CombatGroupEffectModel;

/// The tower settings. The client reads the ticket cap and refresh, the infinite tower's free tries a day and its
/// highest floor; the rest are the server's rules, kept as they come.
struct TowerConstModel : Bean {
    int max_ticket = 0, ticket_tick = 0, ticket_use = 0, fail_bonus = 0, clear_mail_content_id = 0;
    int max_ticket_infinite = 0, try_count_infinite = 0, daily_ticket_infinite = 0;
    int clear_mail_content_id_infinite = 0, ticket_cost_infinite = 0, infinite_max_floor = 0;
    BEAN_FIELDS(max_ticket, ticket_tick, ticket_use, fail_bonus, clear_mail_content_id, max_ticket_infinite,
                try_count_infinite, daily_ticket_infinite, clear_mail_content_id_infinite, ticket_cost_infinite,
                infinite_max_floor)
};

/// One sky-tower floor: its boss and what a clear of it pays.
struct TowerModel : Bean {
    int id = 0, boss_id = 0, reward_id = 0;
    BEAN_FIELDS(id, boss_id, reward_id)
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BBNumber rewardValue;
    void setdata(const engine::Json& json) override;
};

/// A group effect of a sky-tower floor of one season's tower; a floor may have several.
struct TowerFloorModel : Bean {
    int id = 0, floor = 0, idx = 0, group_effect_id = 0;
    BEAN_FIELDS(id, floor, idx, group_effect_id)
};

/// The stats a tower boss row carries, shared by both towers' bosses.
struct TowerBossStats : Bean {
    int id = 0, monster_id = 0;
    float def = 0, penetration = 0, atk_cooltime = 0, atk_spd = 0, crit_prob = 0, crit_mag = 0, crit_res = 0;
    float skill_prob = 0, base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0;
    float base_resist_wind = 0, base_resist_debuff = 0, base_resist_cc = 0;
    foundation::Attribute attribute = foundation::Attribute::Fire;
    BBNumber atk;

    Ref<MonsterResourceModel> GetResourceModel();
    std::string GetName();
    /// The boss as the battle takes it in: level 1 on the first enemy cell, with `maxHp` as its health.
    UnitInfoRef MakeUnitInfo(CombatUnitType type, const BBNumber& maxHp) const;

protected:
    void readCommon(const engine::Json& json);

private:
    Ref<MonsterResourceModel> _resourceModel;
};

/// A sky-tower boss, whose health carries over from try to try.
struct TowerBossModel : TowerBossStats {
    BEAN_FIELDS(id, monster_id, def, penetration, atk_cooltime, atk_spd, crit_prob, crit_mag, crit_res, skill_prob,
                base_resist_all, base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind,
                base_resist_debuff, base_resist_cc)
    BBNumber maxHp;
    void setdata(const engine::Json& json) override;
};

/// An infinite-tower boss: every level absorbs `base_hp` of damage; reaching `max_level` beats it.
struct TowerInfiniteBossModel : TowerBossStats {
    int max_level = 0;
    BEAN_FIELDS(id, monster_id, def, max_level, penetration, atk_cooltime, atk_spd, crit_prob, crit_mag, crit_res,
                skill_prob, base_resist_all, base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind,
                base_resist_debuff, base_resist_cc)
    BBNumber base_hp;
    void setdata(const engine::Json& json) override;
};

/// One infinite-tower floor of a season's tower: its boss and its clear reward.
struct TowerInfiniteModel : Bean {
    int id = 0, floor = 0, boss_id = 0, reward_id = 0;
    BEAN_FIELDS(id, floor, boss_id, reward_id)
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BBNumber rewardValue;
    void setdata(const engine::Json& json) override;
};

/// The three star conditions (slots 1 to 3) and the group effects of an infinite floor.
struct TowerInfiniteFloorModel : Bean {
    int id = 0, floor = 0;
    BEAN_FIELDS(id, floor)
    std::map<int, int> gradeIdMap;
    std::vector<int> groupIdList;
    void setdata(const engine::Json& json) override;
};

/// One star condition of the infinite tower.
struct TowerInfiniteGradeModel : Bean {
    ENUM_NESTED(GradeType, int, Clear = 0, Survive = 1, FireSurvive = 2, WaterSurvive = 3, EarthSurvive = 4,
                WindSurvive = 5, ClearTimeUnder = 6, SameAttribute = 7, DoNotUseAttribute = 100, UseHero = 101,
                DoNotUseHero = 102, UseHeroGrade5 = 103, UseHeroAwake5 = 104)
    int id = 0, value = 0;
    BEAN_FIELDS(id, value)
    GradeType gradeType = GradeType::Clear;
    void setdata(const engine::Json& json) override;
};

/// One league of the infinite tower: the ranks and best floors it covers and its rewards.
struct TowerInfiniteLeagueModel : Bean {
    int id = 0, league = 0, min_rank = 0, max_rank = 0, min_floor = 0, max_floor = 0, season_dia_reward = 0;
    BEAN_FIELDS(id, league, min_rank, max_rank, min_floor, max_floor, season_dia_reward)
    std::vector<int> rewardList;
    void setdata(const engine::Json& json) override;
};

/// One reward line of a league.
struct TowerInfiniteRewardModel : Bean {
    int id = 0, reward_id = 0, reward_amount = 0;
    BEAN_FIELDS(id, reward_id, reward_amount)
    foundation::ResultItemTarget reward_type = foundation::ResultItemTarget::None;
    void setdata(const engine::Json& json) override;
};

/// One item of the infinite tower's star shop.
struct TowerInfiniteShopModel : Bean {
    int tower_id = 0, shop_id = 0, order = 0, reward_id = 0, cost = 0, max_buy_count = 0, objective_value = 0;
    BEAN_FIELDS(tower_id, shop_id, order, reward_id, cost, max_buy_count, objective_value)
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    BBNumber rewardAmount;
    MissionObjective objective = MissionObjective::NONE;
    void setdata(const engine::Json& json) override;
};

/// A season of either tower. Its clock tests read the device's clock, its countdowns the server's.
struct TowerSeasonBase : Bean {
    ENUM_NESTED(SeasonState, int, notStarted = 0, running = 1, waiting = 2, calculating = 3, done = 4, undone = 5)
    int id = 0;
    int64_t start_at = 0, close_at = 0, end_at = 0;
    std::string state;
    int tower_id = 0;
    BEAN_FIELDS(id, start_at, close_at, end_at, state, tower_id)
    SeasonState cur_state = SeasonState::undone;
    void setdata(const engine::Json& json) override;

    bool isSeasonClosed() const;
    bool IsCalculating() const;
    bool isSeasonRemainDay() const;
    std::string getRemainTimeStr() const;
};

struct TowerSeason : TowerSeasonBase {};
struct TowerInfiniteSeason : TowerSeasonBase {};

/// The player's sky tower: the floor to fight, the share of its boss's health left, and the tickets.
struct PlayerTower : Bean {
    int season_id = 0, floor = 0;
    float remain_progress = 0;
    int best_floor = 0, try_count = 0;
    int64_t floor_move_at = 0;
    int ticket_count = 0;
    int64_t ticket_update_at = 0;
    BEAN_FIELDS(season_id, floor, remain_progress, best_floor, try_count, floor_move_at, ticket_count, ticket_update_at)
    Ref<TowerModel> towerModel;
    void setdata(const engine::Json& json) override;

    BBNumber getBonus() const;
    std::string getBonusStr() const;
    /// Seconds until the tickets are full on the server's clock.
    int getMaxTicketTick() const;
    std::vector<UnitInfoRef> MakeTowerEnemyInfo() const;
    std::vector<Ref<CombatGroupEffectModel>> GetCombatGroupEffectList() const;
};

/// The player's infinite tower: the floor to fight, the best floor, free tries used today, tickets and stars.
struct PlayerTowerInfinite : Bean {
    int season_id = 0, floor = 0, best_floor = 0, try_count = 0;
    int64_t floor_move_at = 0;
    int ticket_count = 0;
    int64_t ticket_update_at = 0;
    int star = 0, total_star = 0;
    float clear_time = 0;
    BEAN_FIELDS(season_id, floor, best_floor, try_count, floor_move_at, ticket_count, ticket_update_at, star,
                total_star, clear_time)

    BBNumber getBonus() const;
    std::string getBonusStr() const;
    std::vector<UnitInfoRef> MakeTowerInfiniteEnemyInfo() const;
    std::vector<Ref<CombatGroupEffectModel>> GetCombatGroupEffectList() const;
};

/// An infinite floor the player has fought, with which of its star conditions were ever met.
struct PlayerTowerInfiniteFloor : Bean {
    int floor = 0;
    BEAN_FIELDS(floor)
    std::map<int, bool> gradeClearDic;
    void setdata(const engine::Json& json) override;
    bool IsClearGrade(int slot) const;
    int GetClearGradeCount() const;
};

/// What the player bought of one infinite-shop item.
struct PlayerTowerInfiniteShop : Bean {
    static constexpr const char* KEY = "player_tower_infinite_shop";
    int tower_id = 0, shop_id = 0, buy_count = 0;
    BEAN_FIELDS(tower_id, shop_id, buy_count)
};

/// The integers of a space-separated list; pieces that are not numbers are skipped and logged.
std::vector<int> SplitIdList(std::string_view text, std::string_view what);

}  // namespace features
