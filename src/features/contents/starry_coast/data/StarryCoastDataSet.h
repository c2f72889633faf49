/*
 * Keeps the coast's tables and the player's coast in static members, so the whole program shares
 * one copy and no instance is needed. The tables are private and reached through getters, while
 * the four public fields can be written from anywhere. StarryCoastLogic's reply handlers fill the
 * player's side through the SetPlayer functions. A board is split into four dictionaries with the
 * same key type, so one point finds the tile, relic, obstacle and reward of a cell.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "features/contents/starry_coast/data/StarryCoastTables.h"

namespace features {

/// The starry coast's tables and the player's coast: resources, the current map with its tiles and what lies under
/// and on them, the research levels, and the maps the last reply unlocked.
class StarryCoastDataSet {
public:
    using Difficulty = CoastDifficulty;
    using ResearchType = CoastResearchType;
    // Keys match by exact float equality, so look up with whole coordinates: 2.4 does not match a
    // cell stored under 2, although a request for 2.4 is sent as "2".
    template <class V>
    using PointDict = engine::Dict<CoastPoint, engine::Ref<V>, CoastPointHash>;

    /// The "starry_coast" table; the player's coast is reset, the unlocked maps kept.
    static void InitModel(const engine::Json& json);

    static engine::Ref<StarryCoastConstModel> GetConst() { return _const; }
    static engine::Ref<StarryCoastMapModel> GetMapModel(int id);
    static engine::Ref<StarryCoastMapModel> GetMapModel(RelicType relicType, Difficulty difficulty);
    static std::vector<engine::Ref<StarryCoastMapModel>> GetMapModelList(RelicType relicType);
    static engine::Ref<StarryCoastTileModel> GetTileModel(int id);
    // A pool is a list because several rows can belong to one id. The result is a pointer, so test
    // it before use.
    static const std::vector<engine::Ref<StarryCoastRelicPoolModel>>* GetRelicPoolModel(int id);
    static engine::Ref<StarryCoastObstacleModel> GetObstacleModel(int id);
    static engine::Ref<StarryCoastResearchModel> GetResearchModel(int id);
    static engine::Ref<StarryCoastResearchModel> GetResearchModel(ResearchType type);
    // The caller gets its own vector; sorting or trimming it leaves the table as it is.
    static std::vector<engine::Ref<StarryCoastResearchModel>> GetResearchModelList() { return _researchModel.values(); }
    static engine::Ref<StarryCoastResearchLevelModel> GetResearchLevelModel(int researchId, int level);

    // The reply handlers pass a default Json when the reply holds no such object, so this and
    // SetPlayerMap must cope with one.
    static void SetPlayer(const engine::Json& json);
    static void SetPlayerMap(const engine::Json& json);
    static void SetPlayerTile(engine::Ref<PlayerStarryCoastTile> tile);
    // Takes the whole array of a page or new map reply; a dig or shot goes through the overload
    // above, one tile at a time.
    static void SetPlayerTile(const engine::Json& json);
    static void SetPlayerRelicTile(engine::Ref<PlayerStarryCoastRelicTile> tile);
    static void SetPlayerRelicTile(const engine::Json& json);
    static void SetPlayerObstacleTile(engine::Ref<PlayerStarryCoastObstacleTile> tile);
    static void SetPlayerObstacleTile(const engine::Json& json);
    static void SetPlayerRewardTile(engine::Ref<PlayerStarryCoastRewardTile> tile);
    static void SetPlayerRewardTile(const engine::Json& json);
    static void SetPlayerResearch(engine::Ref<PlayerStarryCoastResearch> research);
    // Two shapes arrive here: the page reply gives an array of researches, a level-up reply a
    // single object.
    static void SetPlayerResearch(const engine::Json& json);
    // Empties one layer only. Starting a new board takes all four of these calls, made before its
    // cells are stored.
    static void SetPlayerTileEmpty() { _playerTile.clear(); }
    static void SetPlayerRelicTileEmpty() { _playerRelicTile.clear(); }
    static void SetPlayerObstacleTileEmpty() { _playerObstacle.clear(); }
    static void SetPlayerRewardTileEmpty() { _playerReward.clear(); }
    /// From ids separated by spaces; pieces that are no number are skipped, none empties the list.
    static void SetUnlockMapList(const std::optional<std::string>& text);

    // A reference to the live dictionary, not a copy: storing or clearing tiles while iterating
    // over it changes what is being walked.
    static const PointDict<PlayerStarryCoastTile>& GetPlayerTiles() { return _playerTile; }
    static engine::Ref<PlayerStarryCoastTile> GetPlayerTile(CoastPoint p);
    static engine::Ref<PlayerStarryCoastRelicTile> GetPlayerRelicTile(CoastPoint p);
    static engine::Ref<PlayerStarryCoastObstacleTile> GetPlayerObstacleTile(CoastPoint p);
    static engine::Ref<PlayerStarryCoastRewardTile> GetPlayerRewardTile(CoastPoint p);
    static std::vector<engine::Ref<PlayerStarryCoastRelicTile>> GetPlayerRelicTileList() {
        return _playerRelicTile.values();
    }
    static engine::Ref<PlayerStarryCoastResearch> GetPlayerResearch(int id);
    /// The relic pieces of the map found so far.
    static int GetRelicCount();

    static std::string GetCoastDifficultyStr(int difficultyId);
    static std::string GetCoastDifficultyStr(Difficulty difficulty) {
        return GetCoastDifficultyStr(static_cast<int>(difficulty));
    }
    static std::string GetResearchName(int researchId);
    /// The effect of the player's level of the research.
    static std::string GetResearchDesc(int researchId);
    static std::string GetMapName(int mapId);

    static void reset();
    /// The player's coast, map, tiles and research; the tables stay.
    static void ClearPlayerSessionData();

    static inline engine::Ref<PlayerStarryCoast> Player;
    static inline engine::Ref<PlayerStarryCoastMap> PlayerMap;
    // The dig and finish handlers set this through SetUnlockMapList. The gun and sweep handlers do
    // not call it, so read it right after a dig or finish.
    static inline std::vector<int> UnlockMapList;
    static inline std::vector<RelicType> MapRelicTypeList;

private:
    static inline engine::Ref<StarryCoastConstModel> _const;
    static inline engine::Dict<int, engine::Ref<StarryCoastMapModel>> _mapModel;
    static inline engine::Dict<int, engine::Ref<StarryCoastTileModel>> _tileModel;
    static inline engine::Dict<int, std::vector<engine::Ref<StarryCoastRelicPoolModel>>> _relicPoolModel;
    static inline engine::Dict<int, engine::Ref<StarryCoastObstacleModel>> _obstacleModel;
    static inline engine::Dict<int, std::vector<engine::Ref<StarryCoastRewardPoolModel>>> _rewardPoolModel;
    static inline engine::Dict<int, engine::Ref<StarryCoastResearchModel>> _researchModel;
    // Keyed by research id first, then by level.
    static inline engine::Dict<int, engine::Dict<int, engine::Ref<StarryCoastResearchLevelModel>>> _researchLevelModel;
    static inline PointDict<PlayerStarryCoastTile> _playerTile;
    static inline PointDict<PlayerStarryCoastRelicTile> _playerRelicTile;
    static inline PointDict<PlayerStarryCoastObstacleTile> _playerObstacle;
    static inline PointDict<PlayerStarryCoastRewardTile> _playerReward;
    static inline engine::Dict<int, engine::Ref<PlayerStarryCoastResearch>> _playerResearch;
};

}  // namespace features
