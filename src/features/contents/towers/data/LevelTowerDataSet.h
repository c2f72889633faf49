#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/json/Json.h"
#include "features/contents/towers/data/LevelTowerTables.h"
#include "features/social/ranking/data/RankingItems.h"

namespace features {

class CombatGroupEffectModel;

/// Everything the client knows of the level tower: the tables of the login, the player's state as the last replies
/// left it, the idle preview, the laboratory, the shop, the daily magicite chests and the last ranking page; and the
/// level tower's questions (is it open, which stage a floor is in, what a day's chests are, whether a requirement
/// is met). The servers count the idle income and apply the researches: the client only shows them.
class LevelTowerDataSet {
public:
    static constexpr const char* MODEL_KEY = "level_tower";
    static constexpr const char* MODEL_SET_KEY = "level_tower_model_set";
    static constexpr const char* PAGE_LABORATORY_LIST_KEY = "laboratory_list";
    static constexpr const char* PAGE_NEXT_FLOOR_KEY = "next_floor";
    static constexpr const char* PAGE_PARTY_KEY = "party";
    static constexpr const char* RANK_LIST_KEY = "rank_list";
    static constexpr const char* RANK_SELF_KEY = "rank_self";
    static constexpr const char* RANK_GROUP_KEY = "rank_group";
    static constexpr const char* RANK_TYPE_KEY = "rank_type";

    ENUM_NESTED(LaboratoryObjective, int, None = 0, PlayerLevel = 1, IdleLevel = 2, MissionCount = 3, Unknown = 4)
    ENUM_NESTED(ShopObjective, int, None = 0, Floor = 1, PlayerLevel = 2, IdleLevel = 3, MissionCount = 4, Unknown = 5)
    /// A label's text key and the text it falls back to.
    using TextKey = std::pair<std::string, std::string>;

    // ---- loading and merging
    static void initModel(const engine::Json& json);
    static void setPageResponse(const engine::Json& json);
    /// Merges the reply's nested "player_level_tower", or the reply's own keys, into the player's state.
    static void setPlayerLevelTower(const engine::Json& json);
    /// The reward lines' form of the same: both the nested and the bare record merge.
    static void MergePlayerLevelTower(const engine::Json& json);
    /// A nested "player_level_tower_daily" replaces the wallet; bare keys merge into it.
    static void MergePlayerDaily(const engine::Json& json);
    static void setMagiciteChestPageResponse(const engine::Json& json);
    /// One opening takes every chest of the day.
    static void setMagiciteChestOpenResponse(const engine::Json& json);
    static void ClearMagiciteChestRedDot();
    static void setMagiciteChestMakeupResponse(const engine::Json& json);
    static void ApplyRankList(const engine::Json& json);
    static void setIdleInfoResponse(const engine::Json& json);
    static void setLaboratoryPageResponse(const engine::Json& json);
    /// Throws, leaving the previous rows and the player's state, when the reply repeats a shop id.
    static void setShopPageResponse(const engine::Json& json);
    static void NotifyLevelTowerResourceChanged();
    /// Forgets every table and record (an account switch, a test).
    static void clear();
    /// The player's tower, day, research, chest, dots and ranking rows; the tables stay.
    static void ClearPlayerSessionData();

    // ---- lookups
    static Ref<LevelTowerConstModel> getConst() { return _const; }
    static Ref<PlayerLevelTower> getPlayerLevelTower() { return _playerLevelTower; }
    static Ref<PlayerLevelTowerDaily> getPlayerDaily() { return _playerDaily; }
    static Ref<MagiciteChestInfo> getMagiciteChestInfo() { return _magiciteChestInfo; }
    static Ref<LevelTowerRedDot> getRedDot() { return _redDot; }
    static Ref<LevelTowerIdlePreview> getIdlePreview() { return _idlePreview; }
    static Ref<LevelTowerFloor> getNextFloor() { return _nextFloor; }
    static Ref<PlayerLevelTowerLaboratory> getResearchingLaboratory() { return _researchingLaboratory; }
    static Ref<RankingItemLevelTower> getMyLevelTowerRanking() { return _myLevelTowerRanking; }
    static const std::vector<Ref<PlayerLevelTowerLaboratory>>& getPlayerLaboratoryList() {
        return _playerLaboratoryList;
    }
    static Ref<PlayerLevelTowerLaboratory> getPlayerLaboratory(int laboratoryId);
    static Ref<LevelTowerFloor> getFloor(int id) { return _floorDic.get(id, nullptr); }
    static int getFloorCount() { return static_cast<int>(_floorDic.size()); }
    static Ref<LevelTowerFloorReward> getFloorReward(int floor) { return _floorRewardDic.get(floor, nullptr); }
    static Ref<LevelTowerIdle> getIdle(int level) { return _idleDic.get(level, nullptr); }
    static Ref<LevelTowerIdleLevelCost> getIdleCost(int level) { return _idleCostDic.get(level, nullptr); }
    static Ref<LevelTowerIdleMilestone> getIdleMilestone(int level) { return _idleMilestoneDic.get(level, nullptr); }
    static Ref<LevelTowerLaboratory> getLaboratory(int id) { return _laboratoryDic.get(id, nullptr); }
    static std::vector<Ref<LevelTowerLaboratory>> getLaboratoryList();
    static Ref<LevelTowerLaboratoryLevel> getLaboratoryLevel(int laboratoryId, int level);
    static Ref<LevelTowerShop> getShop(int id) { return _shopDic.get(id, nullptr); }
    /// The pass steps by floor; steps of one floor keep the table's order.
    static std::vector<Ref<LevelTowerPass>> getPassList();
    static std::vector<Ref<LevelTowerRewardItem>> getRewardItemList(int rewardGroup);
    static std::vector<Ref<LevelTowerShop>> getShopList();
    static const std::vector<Ref<LevelTowerDailyMagiciteChestCount>>& getDailyMagiciteChestList() {
        return _dailyMagiciteChestList;
    }
    static const std::vector<Ref<LevelTowerStage>>& getStageList() { return _stageList; }
    static std::vector<Ref<RankingItemLevelTower>> getLevelTowerRankingList();
    static int getLevelTowerRankGroup() { return _levelTowerRankGroup; }
    static const std::string& getLevelTowerRankType() { return _levelTowerRankType; }
    static bool HasMagiciteChestRedDot() { return _redDot && _redDot->has_level_tower_magicite_chest; }

    // ---- rules
    /// The stage with the greatest first floor at or below the floor; none below every stage.
    static Ref<LevelTowerStage> GetStage(int floor);
    static int GetDailyMagiciteChestCount(int maxClearedFloor);
    static Ref<LevelTowerIdleMilestone> GetNextIdleMilestone();
    static std::vector<Ref<CombatGroupEffectModel>> GetFloorEffectList(int floorId);
    static LaboratoryObjective GetLaboratoryObjective(const LevelTowerLaboratoryLevel* level);
    static bool IsLaboratoryObjectiveMet(const LevelTowerLaboratoryLevel* level);
    static TextKey GetLaboratoryObjectiveName(const LevelTowerLaboratoryLevel* level);
    static TextKey GetLaboratoryObjectiveDesc(const LevelTowerLaboratoryLevel* level);
    static ShopObjective GetObjective(const std::optional<std::string>& objective, int objectiveValue);
    static bool IsObjectiveMet(ShopObjective kind, const std::optional<std::string>& objectiveRaw, int objectiveValue);
    static ShopObjective GetShopObjective(const LevelTowerShop* shop);
    static bool IsShopObjectiveMet(const LevelTowerShop* shop);
    /// A floor's requirement, taken from the table where the given floor record lacks it.
    static std::pair<std::optional<std::string>, int> ResolveFloorObjective(const LevelTowerFloor* floor);
    static ShopObjective GetFloorObjective(const LevelTowerFloor* floor);
    static int GetFloorObjectiveValue(const LevelTowerFloor* floor);
    static bool IsFloorObjectiveMet(const LevelTowerFloor* floor);
    static bool IsShopSoldOut(const LevelTowerShop* shop);
    static bool CanBuyShop(const LevelTowerShop* shop);
    /// Whether the level tower's opening time has come, on the device's clock.
    static bool IsUnlockTimeReached();

private:
    static inline Ref<LevelTowerConstModel> _const = engine::makeRef<LevelTowerConstModel>();
    static inline engine::Dict<int, Ref<LevelTowerFloor>> _floorDic;
    static inline engine::Dict<int, Ref<LevelTowerFloorReward>> _floorRewardDic;
    static inline engine::Dict<int, Ref<LevelTowerIdle>> _idleDic;
    static inline engine::Dict<int, Ref<LevelTowerIdleLevelCost>> _idleCostDic;
    static inline engine::Dict<int, Ref<LevelTowerIdleMilestone>> _idleMilestoneDic;
    static inline engine::Dict<int, Ref<LevelTowerLaboratory>> _laboratoryDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<LevelTowerLaboratoryLevel>>> _laboratoryLevelDic;
    static inline std::vector<Ref<LevelTowerPass>> _passList;
    static inline engine::Dict<int, std::vector<Ref<LevelTowerRewardItem>>> _rewardItemDic;
    static inline engine::Dict<int, Ref<LevelTowerShop>> _shopDic;
    static inline std::vector<Ref<LevelTowerDailyMagiciteChestCount>> _dailyMagiciteChestList;
    static inline std::vector<Ref<LevelTowerStage>> _stageList;
    static inline Ref<PlayerLevelTower> _playerLevelTower;
    static inline Ref<PlayerLevelTowerDaily> _playerDaily;
    static inline std::vector<Ref<PlayerLevelTowerLaboratory>> _playerLaboratoryList;
    static inline Ref<PlayerLevelTowerLaboratory> _researchingLaboratory;
    static inline Ref<LevelTowerRedDot> _redDot;
    static inline Ref<LevelTowerFloor> _nextFloor;
    static inline Ref<LevelTowerIdlePreview> _idlePreview;
    static inline Ref<MagiciteChestInfo> _magiciteChestInfo;
    static inline engine::Dict<int, Ref<RankingItemLevelTower>> _levelTowerRankingDic;
    static inline Ref<RankingItemLevelTower> _myLevelTowerRanking;
    static inline int _levelTowerRankGroup = 0;
    static inline std::string _levelTowerRankType;
};

}  // namespace features
