#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Image.h"
#include "features/social/arena/data/ArenaBattleEnemyInfo.h"
#include "features/social/arena/data/ArenaTables.h"
#include "foundation/core/ResultItem.h"

namespace features {

class CaptainCombatData;

/// Everything the client knows of the arena while it runs: the tables, the player's standing and the season, the
/// three opponents on offer, both battle records, the snapshot of the opponent being fought, what the result
/// screens compare against, and a finished season's summary until its popups are seen. Replies replace its
/// records whole; screens read them and keep no copies.
class ArenaDataSet {
public:
    static constexpr const char* ARENA_FIELD_KEY = "field/field_arena";
    static constexpr size_t MAX_HISTORY = 10;

    static void initModel(const engine::Json& json);
    /// Forgets the signed-in player's arena (record, season, opponents, histories, last fight), keeping the tables.
    static void ClearPlayerSessionData();
    /// A record replaces the player's; none keeps it (a reply that does not speak of the arena).
    static void setPlayerArena(const engine::Json& json);
    /// A sign-in's reply is the account's whole state: without a record the account has none, not the last one's.
    static void setSignInPlayerArena(const engine::Json& json);
    static void setArenaSeason(const engine::Json& json);
    static void SetTargetInfo(int slot, const engine::Json& arena, const engine::Json& party,
                              const engine::Json& captain, const engine::Json& heroes);
    /// The thirteen parts of a start reply, under their reply keys.
    static void SetBattleEnemyInfo(const engine::Json& reply);
    static void SetTestBattleEnemyInfo(const TestPlayerData& test);
    static void SetPrevArenaLeagueId(int id) { prevArenaLeagueId = id; }
    static void SetPrevArenaScore(int score) { prevArenaScore = score; }
    static void SetBattleHistoryAttackList(const engine::Json& array);
    static void SetBattleHistoryDefenseList(const engine::Json& array);
    /// A new attack at the head of the list; at ten records the oldest goes first.
    static void UpdateBattleHistoryAttack(const engine::Json& json);
    /// A reply holding "prev_season_snapshot" makes a new summary; any other clears it.
    static void SetPrevSeasonData(const engine::Json& reply);
    static void ClearPrevSeasonData() { prevSeasonData.reset(); }

    static Ref<ArenaConstModel> GetArenaConstModel() { return arenaConstModel; }
    static Ref<ArenaLeagueModel> GetArenaLeagueModel(int leagueId) { return arenaLeagueModelDict.get(leagueId, {}); }
    static std::vector<Ref<ArenaLeagueModel>> getArenaLeagueModelList();
    static Ref<PlayerArena> getPlayerArena() { return playerArena; }
    static Ref<ArenaSeason> getArenaSeason() { return arenaSeason; }
    static bool isTopLeague(int leagueId);
    static std::string GetScoreStr(int score);
    static engine::SpriteRef GetLeagueIcon(int leagueId);
    static std::string GetLeagueName(int leagueId);
    /// The league's icon on an image, which hides without one.
    static void ShowLeagueIcon(engine::Image& image, int leagueId);
    static Ref<ArenaBattleHistory> GetRecentBattleHistory();
    /// The candidate of slot 1 to 3, or an empty one.
    static ArenaTargetInfo GetTargetInfo(int slot);

    /// The opponent's six party places in order; empty places and missing heroes give empty heroes.
    static std::vector<Ref<Hero>> getEnemyPartyHeroList();
    /// The opponent's captain and heroes as battle units; it also makes the captain's battle data anew.
    static std::vector<std::shared_ptr<CombatUnitInfo>> MakeEnemyInfoList();

    static inline std::vector<Ref<ArenaBattleHistory>> battleHistoryAttackList;
    static inline std::vector<Ref<ArenaBattleHistory>> battleHistoryDefenseList;
    static inline engine::Dict<int, ArenaTargetInfo> TargetInfoDic;
    static inline ArenaBattleEnemyInfo battleEnemyInfo;
    static inline ArenaTargetInfo battleEnemyTargetInfo;
    static inline int prevArenaLeagueId = 0;
    static inline int prevArenaScore = 0;
    static inline foundation::ResultItemRef battleReward;
    static inline std::shared_ptr<ArenaPrevSeasonData> prevSeasonData;
    static inline std::shared_ptr<CaptainCombatData> enemyCaptainData;

private:
    static inline Ref<ArenaConstModel> arenaConstModel;
    static inline engine::Dict<int, Ref<ArenaLeagueModel>> arenaLeagueModelDict;
    static inline Ref<PlayerArena> playerArena;
    static inline Ref<ArenaSeason> arenaSeason;
};

}  // namespace features
