/*
 * Holds the ranking lists and the player's own rows as shared static state, built from JSON. A
 * list setter empties its map and passes each row to the matching one-row setter, which picks the
 * key; the getters then look up one rank or hand out the whole map in key order. The player's own
 * rows are kept apart from the lists and follow one of two rules when the JSON has no row. The
 * abyss differs: one call fills its ranking, rune amounts and hide flags together.
 */
#include "features/social/ranking/data/RankingDataSet.h"

#include "foundation/core/Log.h"

namespace features {

namespace {
using engine::Json;
using engine::Ref;
template <class T>
using RankDic = RankingDataSet::RankDic<T>;

/// A my row that a none keeps: only an object replaces it.
template <class T>
void keepOnNone(Ref<T>& my, const Json& json) {
    // Makes a new bean instead of changing the old one, so a row handed out earlier keeps its
    // values.
    if (json.isObject()) my = foundation::Bean::makeBean<T>(json);
}

/// A my row that a none clears.
template <class T>
void clearOnNone(Ref<T>& my, const Json& json) {
    // Cleared before the test, so anything that is not an object leaves no row. With rank 5
    // stored, a null here gives none, where keepOnNone would still show 5.
    my = nullptr;
    if (json.isObject()) my = foundation::Bean::makeBean<T>(json);
}

/// Empties the ranking and stores the array's rows under their key, later ones replacing earlier ones.
template <class T, class Store>
void fillList(RankDic<T>& dic, const Json& array, const char* what, Store store) {
    // Emptied before the array test, so a reply without an array leaves an empty ranking, not the
    // old one.
    dic.clear();
    if (!array.isArray()) return;
    for (Json item : array.elements()) {
        // One bad row costs only itself: it is logged and the rest are still stored.
        if (!item.isObject()) {
            foundation::Log::w("[RankingDataSet] a ", what, " row that is not a record is left out: ", item.describe());
            continue;
        }
        // The store function writes to the map it names itself, not to dic. Both must be the same
        // map, or one is emptied while the other is filled.
        store(foundation::Bean::makeBean<T>(item));
    }
}

template <class T>
void putByRank(RankDic<T>& dic, const Ref<T>& row) {
    // Rows with the same rank share one place and the last one stays: ranks 1, 2, 2 leave two
    // entries. A null row is ignored, so the map holds no empty entries.
    if (row) dic[row->rank] = row;
}

template <class T>
Ref<T> find(const RankDic<T>& dic, int rank) {
    // Looked up with find because the index operator would add a null row for an unknown rank, and
    // ordered would then hand it out.
    auto it = dic.find(rank);
    return it == dic.end() ? nullptr : it->second;
}

/// The map is ordered by its key, which is the field the list is sorted by.
template <class T>
std::vector<Ref<T>> ordered(const RankDic<T>& dic) {
    // The vector holds its own references, so a later Clear or refill does not change a list
    // already taken. Ranks 3, 1, 2 come out as 1, 2, 3. Gaps are not filled, so an index is not
    // the rank minus one.
    std::vector<Ref<T>> out;
    out.reserve(dic.size());
    for (const auto& [key, row] : dic) out.push_back(row);
    return out;
}

// Takes the flag either as a bare number or as a record with hide_rune: 1 and {"hide_rune": 1}
// both give 1. Any other form gives 0, which is also what an unknown player gets.
int hideFlagOf(const Json& h) {
    if (h.isInteger()) return foundation::Bean::GetJsonInt(h, 0);
    if (h.isObject()) return foundation::Bean::GetJsonInt(h, "hide_rune", 0);
    return 0;
}
}  // namespace

// A ranking added to the class must be added here too, or its rows outlive the reset. Rows and
// lists that callers already hold are not touched.
void RankingDataSet::Clear() {
    myRankingStage = nullptr;
    myRankingArena = nullptr;
    myRankingTower = nullptr;
    myRankingHero = nullptr;
    myRankingWasteland = nullptr;
    myRankingAbyss = nullptr;
    myRankingEventSeasonal = nullptr;
    myRankingEventSeasonalDaily = nullptr;
    myRankingEventDungeon = nullptr;
    myRankingEventDungeonDaily = nullptr;
    myRankingTowerInfinite = nullptr;
    myGuildRankingFame = nullptr;
    myGuildRankingGuildBoss = nullptr;
    _rankingStageDic.clear();
    _rankingArenaDic.clear();
    _rankingArenaLeagueDic.clear();
    _rankingTowerDic.clear();
    _rankingHeroDic.clear();
    _rankingWastelandDic.clear();
    _rankingAbyssDic.clear();
    _rankingEventSeasonalDic.clear();
    _rankingEventSeasonalDailyDic.clear();
    _rankingEventDungeonDic.clear();
    _rankingEventDungeonDailyDic.clear();
    _rankingTowerInfiniteDic.clear();
    _rankingTowerInfiniteLeagueDic.clear();
    _guildRankingFameDic.clear();
    _guildRankingGuildBossDic.clear();
    _rankAbyssRuneAmountDict.clear();
    _abyssHideRuneByPlayerDict.clear();
}

// From here to the event dungeon's daily row, JSON without a row leaves the last known one in
// place, so a reply that omits it does not wipe the player's rank.
void RankingDataSet::setMyRankingStage(const Json& json) { keepOnNone(myRankingStage, json); }
void RankingDataSet::setMyRankingArena(const Json& json) { keepOnNone(myRankingArena, json); }
void RankingDataSet::setMyRankingTower(const Json& json) { keepOnNone(myRankingTower, json); }
void RankingDataSet::setMyRankingTowerInfinite(const Json& json) { keepOnNone(myRankingTowerInfinite, json); }
void RankingDataSet::setMyRankingHero(const Json& json) { keepOnNone(myRankingHero, json); }
void RankingDataSet::setMyRankingWasteland(const Json& json) { keepOnNone(myRankingWasteland, json); }
void RankingDataSet::setMyRankingEventSeasonal(const Json& json) { keepOnNone(myRankingEventSeasonal, json); }
void RankingDataSet::setMyRankingEventSeasonalDaily(const Json& json) { keepOnNone(myRankingEventSeasonalDaily, json); }
void RankingDataSet::setMyRankingEventDungeon(const Json& json) { keepOnNone(myRankingEventDungeon, json); }
void RankingDataSet::setMyRankingEventDungeonDaily(const Json& json) { keepOnNone(myRankingEventDungeonDaily, json); }
// The abyss and the two guild rows follow the other rule: JSON without a row removes the one shown
// before.
void RankingDataSet::setMyRankingAbyss(const Json& json) { clearOnNone(myRankingAbyss, json); }
void RankingDataSet::setMyGuildRankingFame(const Json& json) { clearOnNone(myGuildRankingFame, json); }
void RankingDataSet::setMyGuildRankingGuildBoss(const Json& json) { clearOnNone(myGuildRankingGuildBoss, json); }

// In these list setters the map and the one-row setter must belong together, as fillList empties
// the first and fills through the second. The text only names the ranking in the log.
void RankingDataSet::setRankingStageList(const Json& a) { fillList(_rankingStageDic, a, "stage", setRankingStage); }
void RankingDataSet::setRankingArenaList(const Json& a) { fillList(_rankingArenaDic, a, "arena", setRankingArena); }
void RankingDataSet::setRankingArenaLeagueList(const Json& a) {
    // The league has its own map although its rows are of the arena's type, so rank 1 of the
    // league does not replace rank 1 of the arena.
    fillList(_rankingArenaLeagueDic, a, "arena league", setRankingArenaLeague);
}
void RankingDataSet::setRankingTowerList(const Json& a) { fillList(_rankingTowerDic, a, "tower", setRankingTower); }
void RankingDataSet::setRankingTowerInfiniteList(const Json& a) {
    fillList(_rankingTowerInfiniteDic, a, "infinite tower", setRankingTowerInfinite);
}
void RankingDataSet::setRankingTowerInfiniteLeagueList(const Json& a) {
    // The only list here whose setter keys the rows by league_rank instead of rank.
    fillList(_rankingTowerInfiniteLeagueDic, a, "infinite tower league", setRankingTowerInfiniteLeague);
}
void RankingDataSet::setRankingHeroList(const Json& a) { fillList(_rankingHeroDic, a, "hero", setRankingHero); }
void RankingDataSet::setRankingWastelandList(const Json& a) {
    fillList(_rankingWastelandDic, a, "wasteland", setRankingWasteland);
}
void RankingDataSet::setRankingEventSeasonalList(const Json& a) {
    fillList(_rankingEventSeasonalDic, a, "seasonal event", setRankingEventSeasonal);
}
void RankingDataSet::setRankingEventSeasonalDailyList(const Json& a) {
    fillList(_rankingEventSeasonalDailyDic, a, "seasonal event daily", setRankingEventSeasonalDaily);
}
void RankingDataSet::setRankingEventDungeonList(const Json& a) {
    fillList(_rankingEventDungeonDic, a, "event dungeon", setRankingEventDungeon);
}
void RankingDataSet::setRankingEventDungeonDailyList(const Json& a) {
    fillList(_rankingEventDungeonDailyDic, a, "event dungeon daily", setRankingEventDungeonDaily);
}
void RankingDataSet::setGuildRankingFameList(const Json& a) {
    fillList(_guildRankingFameDic, a, "guild fame", setGuildRankingFame);
}
void RankingDataSet::setGuildRankingGuildBossList(const Json& a) {
    fillList(_guildRankingGuildBossDic, a, "guild boss", setGuildRankingGuildBoss);
}

// The three arrays run side by side: entry i of the rune amounts and of the hide flags belongs to
// row i of the ranking.
void RankingDataSet::setRankingAbyssAndRuneAmountList(const Json& rankAbyssAll, const Json& rankAbyssRuneAmountList,
                                                      const Json& rankAbyssHideRuneList) {
    // All three maps are emptied together and before the array test, so amounts or flags of an
    // earlier ranking cannot be matched with new rows.
    _rankingAbyssDic.clear();
    _rankAbyssRuneAmountDict.clear();
    _abyssHideRuneByPlayerDict.clear();
    if (!rankAbyssAll.isArray()) return;
    bool hasRunes = rankAbyssRuneAmountList.isArray(), hasHides = rankAbyssHideRuneList.isArray();
    // Goes by index, unlike fillList, because the same i has to reach into the other two arrays.
    for (size_t i = 0; i < rankAbyssAll.size(); ++i) {
        Json item = rankAbyssAll[i];
        // A bad row is skipped without shifting the others: if row 1 is broken, row 2 still takes
        // entry 2 of both side arrays.
        if (!item.isObject()) continue;
        auto row = foundation::Bean::makeBean<RankingItemAbyss>(item);
        setRankingAbyss(row);
        // The flag is stored under the player, not the rank. The size test allows a hide list
        // shorter than the ranking; players past its end get no entry and read as 0.
        if (hasHides && i < rankAbyssHideRuneList.size())
            _abyssHideRuneByPlayerDict[row->player_id] = hideFlagOf(rankAbyssHideRuneList[i]);
        // Runes need a record at this index. Without one the row is still ranked, but no amounts
        // are stored for it.
        if (hasRunes && i < rankAbyssRuneAmountList.size() && rankAbyssRuneAmountList[i].isObject()) {
            Json runes = rankAbyssRuneAmountList[i];
            RuneAmounts amounts;
            // A grade absent from the record is stored as 0, so stored amounts always have all
            // five keys. Other fields of the record are not carried over.
            for (const char* grade : {"Common", "Rare", "Epic", "Legendary", "Peerless"})
                amounts[grade] = foundation::Bean::GetJsonInt(runes, grade, 0);
            // Stored under the row's rank, which is how GetAbyssRuneAmountByRank asks for it. The
            // array index would differ as soon as ranks do not start at 0.
            _rankAbyssRuneAmountDict[row->rank] = std::move(amounts);
        }
    }
}

// The one-row setters do not empty anything. Called alone, they add a row or replace the one at
// its rank; the list setters call them after clearing.
void RankingDataSet::setRankingStage(const Ref<RankingItemStage>& r) { putByRank(_rankingStageDic, r); }
void RankingDataSet::setRankingArena(const Ref<RankingItemArena>& r) { putByRank(_rankingArenaDic, r); }
void RankingDataSet::setRankingArenaLeague(const Ref<RankingItemArena>& r) { putByRank(_rankingArenaLeagueDic, r); }
void RankingDataSet::setRankingTower(const Ref<RankingItemTower>& r) { putByRank(_rankingTowerDic, r); }
void RankingDataSet::setRankingHero(const Ref<RankingItemHero>& r) { putByRank(_rankingHeroDic, r); }
void RankingDataSet::setRankingWasteland(const Ref<RankingItemWasteland>& r) { putByRank(_rankingWastelandDic, r); }
void RankingDataSet::setRankingAbyss(const Ref<RankingItemAbyss>& r) { putByRank(_rankingAbyssDic, r); }
void RankingDataSet::setRankingEventSeasonal(const Ref<RankingItemEvent>& r) { putByRank(_rankingEventSeasonalDic, r); }
void RankingDataSet::setRankingEventSeasonalDaily(const Ref<RankingItemEvent>& r) {
    putByRank(_rankingEventSeasonalDailyDic, r);
}
void RankingDataSet::setRankingEventDungeon(const Ref<RankingItemEvent>& r) { putByRank(_rankingEventDungeonDic, r); }
void RankingDataSet::setRankingEventDungeonDaily(const Ref<RankingItemEvent>& r) {
    putByRank(_rankingEventDungeonDailyDic, r);
}
void RankingDataSet::setRankingTowerInfinite(const Ref<RankingItemTowerInfinite>& r) {
    putByRank(_rankingTowerInfiniteDic, r);
}
void RankingDataSet::setRankingTowerInfiniteLeague(const Ref<RankingItemTowerInfinite>& r) {
    // Written out because putByRank would use rank. A row that is 120th overall and 3rd in its
    // league belongs under 3 here.
    if (r) _rankingTowerInfiniteLeagueDic[r->league_rank] = r;
}
void RankingDataSet::setGuildRankingFame(const Ref<RankingItemGuildFame>& r) { putByRank(_guildRankingFameDic, r); }
void RankingDataSet::setGuildRankingGuildBoss(const Ref<RankingItemGuildBoss>& r) {
    putByRank(_guildRankingGuildBossDic, r);
}

// The lookups by rank give null for a rank that is not stored, so callers must test the result.
// They return the stored row itself, not a copy of its fields.
Ref<RankingItemStage> RankingDataSet::getRankingStage(int rank) { return find(_rankingStageDic, rank); }
Ref<RankingItemArena> RankingDataSet::getRankingArena(int rank) { return find(_rankingArenaDic, rank); }
Ref<RankingItemArena> RankingDataSet::getRankingArenaLeague(int rank) { return find(_rankingArenaLeagueDic, rank); }
Ref<RankingItemTower> RankingDataSet::getRankingTower(int rank) { return find(_rankingTowerDic, rank); }
Ref<RankingItemHero> RankingDataSet::getRankingHero(int rank) { return find(_rankingHeroDic, rank); }
Ref<RankingItemWasteland> RankingDataSet::getRankingWasteland(int rank) { return find(_rankingWastelandDic, rank); }
Ref<RankingItemAbyss> RankingDataSet::getRankingAbyss(int rank) { return find(_rankingAbyssDic, rank); }
Ref<RankingItemEvent> RankingDataSet::getRankingEventSeasonal(int rank) { return find(_rankingEventSeasonalDic, rank); }
Ref<RankingItemEvent> RankingDataSet::getRankingEventSeasonalDaily(int rank) {
    return find(_rankingEventSeasonalDailyDic, rank);
}
Ref<RankingItemEvent> RankingDataSet::getRankingEventDungeon(int rank) { return find(_rankingEventDungeonDic, rank); }
Ref<RankingItemEvent> RankingDataSet::getRankingEventDungeonDaily(int rank) {
    return find(_rankingEventDungeonDailyDic, rank);
}
Ref<RankingItemTowerInfinite> RankingDataSet::getRankingTowerInfinite(int rank) {
    return find(_rankingTowerInfiniteDic, rank);
}
Ref<RankingItemGuildFame> RankingDataSet::getGuildRankingFame(int rank) { return find(_guildRankingFameDic, rank); }
Ref<RankingItemGuildBoss> RankingDataSet::getGuildRankingGuildBoss(int rank) {
    return find(_guildRankingGuildBossDic, rank);
}

// Each call builds a new vector, empty when nothing is stored, so a caller that needs the list
// more than once does better to keep it.
std::vector<Ref<RankingItemStage>> RankingDataSet::getRankingStageList() { return ordered(_rankingStageDic); }
std::vector<Ref<RankingItemArena>> RankingDataSet::getRankingArenaList() { return ordered(_rankingArenaDic); }
std::vector<Ref<RankingItemArena>> RankingDataSet::getRankingArenaLeagueList() {
    return ordered(_rankingArenaLeagueDic);
}
std::vector<Ref<RankingItemTower>> RankingDataSet::getRankingTowerList() { return ordered(_rankingTowerDic); }
std::vector<Ref<RankingItemHero>> RankingDataSet::getRankingHeroList() { return ordered(_rankingHeroDic); }
std::vector<Ref<RankingItemWasteland>> RankingDataSet::getRankingWastelandList() {
    return ordered(_rankingWastelandDic);
}
std::vector<Ref<RankingItemAbyss>> RankingDataSet::getRankingAbyssList() { return ordered(_rankingAbyssDic); }
std::vector<Ref<RankingItemEvent>> RankingDataSet::getRankingEventSeasonalList() {
    return ordered(_rankingEventSeasonalDic);
}
std::vector<Ref<RankingItemEvent>> RankingDataSet::getRankingEventSeasonalDailyList() {
    return ordered(_rankingEventSeasonalDailyDic);
}
std::vector<Ref<RankingItemEvent>> RankingDataSet::getRankingEventDungeonList() {
    return ordered(_rankingEventDungeonDic);
}
std::vector<Ref<RankingItemEvent>> RankingDataSet::getRankingEventDungeonDailyList() {
    return ordered(_rankingEventDungeonDailyDic);
}
std::vector<Ref<RankingItemTowerInfinite>> RankingDataSet::getRankingTowerInfiniteList() {
    return ordered(_rankingTowerInfiniteDic);
}
std::vector<Ref<RankingItemTowerInfinite>> RankingDataSet::getRankingTowerInfiniteLeagueList() {
    // Comes out in league_rank order, because that is this map's key.
    return ordered(_rankingTowerInfiniteLeagueDic);
}
std::vector<Ref<RankingItemGuildFame>> RankingDataSet::getGuildRankingFameList() {
    return ordered(_guildRankingFameDic);
}
std::vector<Ref<RankingItemGuildBoss>> RankingDataSet::getGuildRankingGuildBossList() {
    return ordered(_guildRankingGuildBossDic);
}

std::optional<RankingDataSet::RuneAmounts> RankingDataSet::GetAbyssRuneAmountByRank(int rank) {
    auto it = _rankAbyssRuneAmountDict.find(rank);
    // No value means that no rune record came for this rank, which a caller can tell from a record
    // whose amounts are all 0.
    if (it == _rankAbyssRuneAmountDict.end()) return std::nullopt;
    return it->second;
}

int RankingDataSet::GetAbyssHideRune(int playerId) {
    auto it = _abyssHideRuneByPlayerDict.find(playerId);
    // Here the two cases are not told apart: an unknown player and one whose flag is 0 both give
    // 0.
    return it == _abyssHideRuneByPlayerDict.end() ? 0 : it->second;
}

}  // namespace features
