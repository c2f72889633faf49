#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/contents/towers/data/TowerTables.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Dict;

/// Everything the sky tower and the infinite tower know: their tables, the player's progress in both, the two
/// seasons, the infinite floors with their stars, the star-shop purchases, the finished season's roll-back reward
/// and the battle in progress. The tower requests, the world-map page and the reward lines fill it; it sends nothing.
class TowerDataSet {
public:
    ENUM_NESTED(TowerType, int, Tower = 0, TowerInfinite = 1, LevelTower = 2)
    static constexpr const char* TOWER_BG_KEY = "bg/bg_tower.prefab";

    /// Loads the "tower" table object. A malformed row is skipped and a repeated id replaced, both logged: one bad
    /// row costs that row, not both towers.
    static void initModel(const engine::Json& json);

    static void setPlayerTower(const engine::Json& json);
    static void setTowerSeason(const engine::Json& json);
    static void setPlayerTowerInfinite(const engine::Json& json);
    static void setPlayerTowerInfiniteFloor(const Ref<PlayerTowerInfiniteFloor>& floor);
    /// An array replaces every stored floor (null leaves none); an object adds or replaces one.
    static void setPlayerTowerInfiniteFloor(const engine::Json& json);
    static void setTowerInfiniteSeason(const engine::Json& json);
    static void SetPlayerTowerInfiniteShop(const Ref<PlayerTowerInfiniteShop>& shop);
    /// An array adds its records without clearing the others; an object adds one.
    static void SetPlayerTowerInfiniteShop(const engine::Json& json);
    static void SetBattleId(int id) { battleId = id; }
    static void SetInfiniteBattleId(int id) { infiniteBattleId = id; }
    static void SetIsFirstPage(bool on) { isFirstPage = on; }
    static void SetBeforeFloor(int floor) { beforeFloor = floor; }

    static Ref<TowerConstModel> getTowerConstModel() { return towerConstModel; }
    static Ref<TowerModel> getTowerModel(int floor) { return towerModelDict.get(floor, nullptr); }
    static std::vector<Ref<TowerModel>> getTowerModelList();
    static Ref<TowerBossModel> GetBossModel(int id) { return bossModelDict.get(id, nullptr); }
    /// Null for an unknown tower; an empty list for an unknown floor.
    static const std::vector<Ref<TowerFloorModel>>* GetFloorModelList(int towerId, int floor);
    static std::vector<Ref<CombatGroupEffectModel>> GetFloorEffectList(int towerId, int floor);
    static std::vector<Ref<TowerInfiniteModel>> getTowerInfiniteModelList(int towerId);
    static Ref<TowerInfiniteModel> getTowerInfiniteModel(int towerId, int floor);
    static Ref<TowerInfiniteFloorModel> getTowerInfiniteFloorModel(int towerId, int floor);
    static std::vector<Ref<CombatGroupEffectModel>> GetInfiniteFloorEffectList(int towerId, int floor);
    static Ref<TowerInfiniteGradeModel> getTowerInfiniteGradeModel(int id) {
        return infiniteGradeModelDict.get(id, nullptr);
    }
    /// The text of a star condition; empty for an unknown one.
    static std::string GetTowerInfiniteGradeDesc(int id);
    static Ref<TowerInfiniteBossModel> GetInfiniteBossModel(int id) { return infiniteBossModelDict.get(id, nullptr); }
    static std::vector<Ref<TowerInfiniteShopModel>> getTowerInfiniteShopModelList(int towerId);
    static Ref<TowerInfiniteShopModel> getTowerInfiniteShopModel(int towerId, int shopId);
    static Ref<PlayerTowerInfiniteShop> getPlayerTowerInfiniteShop(int towerId, int shopId);
    static Ref<TowerInfiniteLeagueModel> GetLeagueModel(int leagueId) {
        return infiniteLeagueModelDict.get(leagueId, nullptr);
    }
    static std::vector<Ref<TowerInfiniteLeagueModel>> GetLeagueModelList();
    static foundation::SpriteKey GetLeagueIcon(int league);
    static Ref<TowerInfiniteRewardModel> GetInfiniteRewardModel(int id) {
        return infiniteRewardModelDict.get(id, nullptr);
    }

    static Ref<PlayerTower> getPlayerTower() { return playerTower; }
    static Ref<PlayerTowerInfinite> getPlayerTowerInfinite() { return playerTowerInfinite; }
    static Ref<TowerSeason> getTowerSeason() { return towerSeason; }
    static Ref<TowerInfiniteSeason> getTowerInfiniteSeason() { return towerInfiniteSeason; }
    static Ref<PlayerTowerInfiniteFloor> getPlayerTowerInfiniteFloor(int floor) {
        return playerTowerInfiniteFloorDict.get(floor, nullptr);
    }
    /// The current seasons' tower ids, 0 without a season.
    static int skyTowerId() { return towerSeason ? towerSeason->tower_id : 0; }
    static int infiniteTowerId() { return towerInfiniteSeason ? towerInfiniteSeason->tower_id : 0; }

    /// The finished infinite season's roll-back reward; `claimed` is -1 when the last page carried none.
    static inline int best_floor = 0, roll_back = 0, roll_back_cash = 0, roll_back_star = 0, claimed = -1;
    static inline int battleId = 0, battleFloor = 0, infiniteBattleId = 0, infiniteBattleFloor = 0;
    static inline bool isFirstPage = false;
    static inline int beforeFloor = 0;

    /// The tables and the player's records.
    static void clear();
    /// The player's records in both towers, the seasons they came with, the roll-back reward and the battle in
    /// progress; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline Ref<TowerConstModel> towerConstModel;
    static inline Dict<int, Ref<TowerModel>> towerModelDict;
    static inline Dict<int, Ref<TowerBossModel>> bossModelDict;
    static inline Dict<int, Ref<TowerInfiniteBossModel>> infiniteBossModelDict;
    static inline Dict<int, Ref<TowerInfiniteGradeModel>> infiniteGradeModelDict;
    static inline Dict<int, Dict<int, std::vector<Ref<TowerFloorModel>>>> _floorModelDic;
    static inline Dict<int, Dict<int, Ref<TowerInfiniteModel>>> infiniteModelDict;
    static inline Dict<int, Dict<int, Ref<TowerInfiniteFloorModel>>> infiniteFloorModelDict;
    static inline Dict<int, Dict<int, Ref<TowerInfiniteShopModel>>> infiniteShopModelDict;
    static inline Dict<int, Ref<TowerInfiniteLeagueModel>> infiniteLeagueModelDict;
    static inline Dict<int, Ref<TowerInfiniteRewardModel>> infiniteRewardModelDict;

    static inline Ref<PlayerTower> playerTower;
    static inline Ref<TowerSeason> towerSeason;
    static inline Ref<PlayerTowerInfinite> playerTowerInfinite;
    static inline Ref<TowerInfiniteSeason> towerInfiniteSeason;
    static inline Dict<int, Ref<PlayerTowerInfiniteFloor>> playerTowerInfiniteFloorDict;
    static inline Dict<int, Dict<int, Ref<PlayerTowerInfiniteShop>>> playerTowerInfiniteShopDict;
};

}  // namespace features
