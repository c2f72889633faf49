#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/contents/starry_coast/data/RelicType.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

ENUM(CoastDifficulty, int, NONE = 0, Easy = 1, Normal = 2, Hard = 3, VeryHard = 4)
ENUM(CoastResearchType, int, NONE = 0, MaxHp = 1, GetCoastShovel = 2, GetCoastGun = 3, AddTileDamage = 4,
     AddTileArrange = 5, GetPowerStar = 6, SweepCost = 7, SweepDifficulty = 8, AddCoastGunDamage = 9,
     AddCoastGunArrange = 10)

/// A cell of the coast's board: whole-number grid coordinates kept as floats.
struct CoastPoint {
    float x = 0, y = 0;
    bool operator==(const CoastPoint&) const = default;
};

struct CoastPointHash {
    size_t operator()(const CoastPoint& p) const { return std::hash<float>()(p.x) * 31u ^ std::hash<float>()(p.y); }
};

/// The coast's constants.
struct StarryCoastConstModel : foundation::Bean {
    int relic_piece_count = 0, default_hp = 0, max_coast_shovel = 0, coast_shovel_tick = 0, init_coast_shovel = 0,
        init_coast_gun = 0, buy_coast_shovel_count = 0, buy_coast_shovel_amount = 0, buy_coast_shovel_cost = 0;
    BEAN_FIELDS(relic_piece_count, default_hp, max_coast_shovel, coast_shovel_tick, init_coast_shovel, init_coast_gun,
                buy_coast_shovel_count, buy_coast_shovel_amount, buy_coast_shovel_cost)
};

/// A map of one relic type and one difficulty: its board, its tile kind, the pool of its relics and its pieces.
struct StarryCoastMapModel : foundation::Bean {
    int id = 0;
    RelicType relicType = RelicType::NONE;
    CoastDifficulty difficulty = CoastDifficulty::Normal;
    int unlock_map_id = 0, map_type = 0, tile_id = 0, reward_count = 0, obstacle_1_count = 0, obstacle_2_count = 0,
        relic_pool_id = 0, relic_count = 0;
    BEAN_FIELDS(id, unlock_map_id, map_type, tile_id, reward_count, obstacle_1_count, obstacle_2_count, relic_pool_id,
                relic_count)
    /// The type and difficulty by name; an unknown difficulty is Normal.
    void setdata(const engine::Json& json) override;
};

struct StarryCoastTileModel : foundation::Bean {
    int id = 0, hp = 0;
    BEAN_FIELDS(id, hp)
};

struct StarryCoastObstacleModel : foundation::Bean {
    int id = 0, max_hp = 0;
    BEAN_FIELDS(id, max_hp)
};

struct StarryCoastRelicPoolModel : foundation::Bean {
    int id = 0, relic_id = 0, weight = 0;
    BEAN_FIELDS(id, relic_id, weight)
};

struct StarryCoastRewardPoolModel : foundation::Bean {
    int id = 0;
    foundation::ResultItemTarget rewardType = static_cast<foundation::ResultItemTarget>(-1);
    int reward_value = 0, weight = 0;
    BEAN_FIELDS(id, reward_value, weight)
    void setdata(const engine::Json& json) override;
};

struct StarryCoastResearchModel : foundation::Bean {
    int id = 0;
    CoastResearchType researchType = CoastResearchType::NONE;
    int unlock_id = 0, unlock_level = 0;
    BEAN_FIELDS(id, unlock_id, unlock_level)
    void setdata(const engine::Json& json) override;
};

struct StarryCoastResearchLevelModel : foundation::Bean {
    int research_id = 0, level = 0, stat_value = 0, level_up_cost = 0;
    BEAN_FIELDS(research_id, level, stat_value, level_up_cost)
};

/// The player's coast resources and the maps cleared.
struct PlayerStarryCoast : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast";
    int coast_coin = 0, coast_shovel = 0, coast_gun = 0;
    int64_t last_coast_shovel_at = 0;
    std::vector<int> clearMapList;
    int buy_coast_shovel_count = 0;
    int64_t daily_refresh_at = 0;
    BEAN_FIELDS(coast_coin, coast_shovel, coast_gun, last_coast_shovel_at, buy_coast_shovel_count, daily_refresh_at)
    /// The cleared maps come as ids separated by spaces.
    void setdata(const engine::Json& json) override;
    /// One shovel regenerated here: below the cap, one more and the next due a tick later.
    void UpdateCoastShovel();
    /// Map 0 stands for no prerequisite.
    bool IsClear(int mapId) const;
};

/// The player's current map and its dig budget.
struct PlayerStarryCoastMap : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast_map";
    int map_id = 0, current_hp = 0, max_hp = 0;
    bool is_finish = false;
    engine::Ref<StarryCoastMapModel> mapModel;
    BEAN_FIELDS(map_id, current_hp, max_hp, is_finish)
    void setdata(const engine::Json& json) override;
    /// The sweep research covers this map's difficulty.
    bool CanSweepDifficulty() const;
};

/// Reads "pos_x" and "pos_y" as decimal texts into a point.
CoastPoint ParseCoastPoint(const engine::Json& json);

struct PlayerStarryCoastTile : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast_tile";
    CoastPoint point;
    int hp = 0;
    BEAN_FIELDS(hp)
    void setdata(const engine::Json& json) override;
};

struct PlayerStarryCoastRelicTile : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast_relic_tile";
    CoastPoint point;
    int relic_id = 0, piece_id = 0, get_hp = 0;
    bool is_get = false;
    BEAN_FIELDS(relic_id, piece_id, get_hp, is_get)
    void setdata(const engine::Json& json) override;
};

struct PlayerStarryCoastObstacleTile : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast_obstacle_tile";
    CoastPoint point;
    int obstacle_id = 0, current_hp = 0;
    BEAN_FIELDS(obstacle_id, current_hp)
    void setdata(const engine::Json& json) override;
};

struct PlayerStarryCoastRewardTile : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast_reward_tile";
    CoastPoint point;
    foundation::ResultItemTarget rewardType = static_cast<foundation::ResultItemTarget>(-1);
    int reward_value = 0, get_hp = 0;
    bool is_get = false;
    BEAN_FIELDS(reward_value, get_hp, is_get)
    void setdata(const engine::Json& json) override;
};

struct PlayerStarryCoastResearch : foundation::Bean {
    static constexpr const char* KEY = "player_starry_coast_research";
    int research_id = 0, level = 0;
    BEAN_FIELDS(research_id, level)
};

/// A relic piece a dig has just found.
struct RelicTileGetView : foundation::Bean {
    static constexpr const char* KEY = "relic_tile_get_view";
    CoastPoint point;
    int relic_id = 0, piece_id = 0;
    bool is_already_get = false;
    BEAN_FIELDS(relic_id, piece_id, is_already_get)
    void setdata(const engine::Json& json) override;
};

/// A reward a dig has just taken.
struct RewardTileGetView : foundation::Bean {
    static constexpr const char* KEY = "reward_tile_get_view";
    CoastPoint point;
    foundation::ResultItemTarget rewardType = static_cast<foundation::ResultItemTarget>(-1);
    int reward_value = 0;
    BEAN_FIELDS(reward_value)
    void setdata(const engine::Json& json) override;
};

}  // namespace features
