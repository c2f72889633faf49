#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/social/ranking/data/RankingItems.h"

namespace features {

/// Every leaderboard the client has fetched: for each, the player's own row (the "my row") and the rows by rank,
/// handed out in ascending order. The ranking requests fill it, and so do the contents whose replies carry their
/// own ranking: they pass the reply's values straight to the setters. A sign-in empties it.
///
/// Setters of a my row take a JSON object or none; with none the previous row stays, except for the abyss and the
/// two guild rankings, whose row then goes. A list setter empties its ranking and stores the rows of the array; a
/// later row of the same rank replaces an earlier one.
class RankingDataSet {
public:
    using Json = engine::Json;
    template <class T>
    using Ref = engine::Ref<T>;
    using RuneAmounts = std::map<std::string, int>;

    /// Forgets every ranking: another account may sign in next.
    static void Clear();

    // ---- my rows
    static inline Ref<RankingItemStage> myRankingStage;
    static inline Ref<RankingItemArena> myRankingArena;
    static inline Ref<RankingItemTower> myRankingTower;
    static inline Ref<RankingItemHero> myRankingHero;
    static inline Ref<RankingItemWasteland> myRankingWasteland;
    static inline Ref<RankingItemAbyss> myRankingAbyss;
    static inline Ref<RankingItemEvent> myRankingEventSeasonal;
    static inline Ref<RankingItemEvent> myRankingEventSeasonalDaily;
    static inline Ref<RankingItemEvent> myRankingEventDungeon;
    static inline Ref<RankingItemEvent> myRankingEventDungeonDaily;
    static inline Ref<RankingItemTowerInfinite> myRankingTowerInfinite;
    static inline Ref<RankingItemGuildFame> myGuildRankingFame;
    static inline Ref<RankingItemGuildBoss> myGuildRankingGuildBoss;

    static void setMyRankingStage(const Json& json);
    static void setMyRankingArena(const Json& json);
    static void setMyRankingTower(const Json& json);
    static void setMyRankingTowerInfinite(const Json& json);
    static void setMyRankingHero(const Json& json);
    static void setMyRankingWasteland(const Json& json);
    static void setMyRankingEventSeasonal(const Json& json);
    static void setMyRankingEventSeasonalDaily(const Json& json);
    static void setMyRankingEventDungeon(const Json& json);
    static void setMyRankingEventDungeonDaily(const Json& json);
    static void setMyRankingAbyss(const Json& json);
    static void setMyGuildRankingFame(const Json& json);
    static void setMyGuildRankingGuildBoss(const Json& json);

    // ---- whole rankings
    static void setRankingStageList(const Json& array);
    static void setRankingArenaList(const Json& array);
    static void setRankingArenaLeagueList(const Json& array);
    static void setRankingTowerList(const Json& array);
    static void setRankingTowerInfiniteList(const Json& array);
    static void setRankingTowerInfiniteLeagueList(const Json& array);
    static void setRankingHeroList(const Json& array);
    static void setRankingWastelandList(const Json& array);
    static void setRankingEventSeasonalList(const Json& array);
    static void setRankingEventSeasonalDailyList(const Json& array);
    static void setRankingEventDungeonList(const Json& array);
    static void setRankingEventDungeonDailyList(const Json& array);
    static void setGuildRankingFameList(const Json& array);
    static void setGuildRankingGuildBossList(const Json& array);
    /// The abyss rows with, index by index, their rune counts and their owners' choice to hide them. A rows element
    /// that is not an object is skipped with its parallel elements; the two other arrays may be shorter.
    static void setRankingAbyssAndRuneAmountList(const Json& rankAbyssAll, const Json& rankAbyssRuneAmountList,
                                                 const Json& rankAbyssHideRuneList);

    // ---- one row, stored under its rank (the infinite tower's league under its place in the league)
    static void setRankingStage(const Ref<RankingItemStage>& row);
    static void setRankingArena(const Ref<RankingItemArena>& row);
    static void setRankingArenaLeague(const Ref<RankingItemArena>& row);
    static void setRankingTower(const Ref<RankingItemTower>& row);
    static void setRankingHero(const Ref<RankingItemHero>& row);
    static void setRankingWasteland(const Ref<RankingItemWasteland>& row);
    static void setRankingAbyss(const Ref<RankingItemAbyss>& row);
    static void setRankingEventSeasonal(const Ref<RankingItemEvent>& row);
    static void setRankingEventSeasonalDaily(const Ref<RankingItemEvent>& row);
    static void setRankingEventDungeon(const Ref<RankingItemEvent>& row);
    static void setRankingEventDungeonDaily(const Ref<RankingItemEvent>& row);
    static void setRankingTowerInfinite(const Ref<RankingItemTowerInfinite>& row);
    static void setRankingTowerInfiniteLeague(const Ref<RankingItemTowerInfinite>& row);
    static void setGuildRankingFame(const Ref<RankingItemGuildFame>& row);
    static void setGuildRankingGuildBoss(const Ref<RankingItemGuildBoss>& row);

    // ---- one row by rank, none when absent
    static Ref<RankingItemStage> getRankingStage(int rank);
    static Ref<RankingItemArena> getRankingArena(int rank);
    static Ref<RankingItemArena> getRankingArenaLeague(int rank);
    static Ref<RankingItemTower> getRankingTower(int rank);
    static Ref<RankingItemHero> getRankingHero(int rank);
    static Ref<RankingItemWasteland> getRankingWasteland(int rank);
    static Ref<RankingItemAbyss> getRankingAbyss(int rank);
    static Ref<RankingItemEvent> getRankingEventSeasonal(int rank);
    static Ref<RankingItemEvent> getRankingEventSeasonalDaily(int rank);
    static Ref<RankingItemEvent> getRankingEventDungeon(int rank);
    static Ref<RankingItemEvent> getRankingEventDungeonDaily(int rank);
    static Ref<RankingItemTowerInfinite> getRankingTowerInfinite(int rank);
    static Ref<RankingItemGuildFame> getGuildRankingFame(int rank);
    static Ref<RankingItemGuildBoss> getGuildRankingGuildBoss(int rank);

    // ---- the rankings in ascending order, a fresh copy each time
    static std::vector<Ref<RankingItemStage>> getRankingStageList();
    static std::vector<Ref<RankingItemArena>> getRankingArenaList();
    static std::vector<Ref<RankingItemArena>> getRankingArenaLeagueList();
    static std::vector<Ref<RankingItemTower>> getRankingTowerList();
    static std::vector<Ref<RankingItemHero>> getRankingHeroList();
    static std::vector<Ref<RankingItemWasteland>> getRankingWastelandList();
    static std::vector<Ref<RankingItemAbyss>> getRankingAbyssList();
    static std::vector<Ref<RankingItemEvent>> getRankingEventSeasonalList();
    static std::vector<Ref<RankingItemEvent>> getRankingEventSeasonalDailyList();
    static std::vector<Ref<RankingItemEvent>> getRankingEventDungeonList();
    static std::vector<Ref<RankingItemEvent>> getRankingEventDungeonDailyList();
    static std::vector<Ref<RankingItemTowerInfinite>> getRankingTowerInfiniteList();
    static std::vector<Ref<RankingItemTowerInfinite>> getRankingTowerInfiniteLeagueList();
    static std::vector<Ref<RankingItemGuildFame>> getGuildRankingFameList();
    static std::vector<Ref<RankingItemGuildBoss>> getGuildRankingGuildBossList();

    // ---- the abyss rows' rune counts ("Common", "Rare", "Epic", "Legendary", "Peerless") and hide flags
    /// None when the rank has no counts.
    static std::optional<RuneAmounts> GetAbyssRuneAmountByRank(int rank);
    /// 1 when the player hides their rune counts from others; 0 when unknown.
    static int GetAbyssHideRune(int playerId);

    template <class T>
    using RankDic = std::map<int, Ref<T>>;
    static inline RankDic<RankingItemStage> _rankingStageDic;
    static inline RankDic<RankingItemArena> _rankingArenaDic;
    static inline RankDic<RankingItemArena> _rankingArenaLeagueDic;
    static inline RankDic<RankingItemTower> _rankingTowerDic;
    static inline RankDic<RankingItemHero> _rankingHeroDic;
    static inline RankDic<RankingItemWasteland> _rankingWastelandDic;
    static inline RankDic<RankingItemAbyss> _rankingAbyssDic;
    static inline RankDic<RankingItemEvent> _rankingEventSeasonalDic;
    static inline RankDic<RankingItemEvent> _rankingEventSeasonalDailyDic;
    static inline RankDic<RankingItemEvent> _rankingEventDungeonDic;
    static inline RankDic<RankingItemEvent> _rankingEventDungeonDailyDic;
    static inline RankDic<RankingItemTowerInfinite> _rankingTowerInfiniteDic;
    static inline RankDic<RankingItemTowerInfinite> _rankingTowerInfiniteLeagueDic;  // by league_rank
    static inline RankDic<RankingItemGuildFame> _guildRankingFameDic;
    static inline RankDic<RankingItemGuildBoss> _guildRankingGuildBossDic;
    static inline std::map<int, RuneAmounts> _rankAbyssRuneAmountDict;
    static inline std::map<int, int> _abyssHideRuneByPlayerDict;
};

}  // namespace features
