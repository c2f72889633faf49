/*
 * Sends the ranking requests and spreads each reply over the data stores. A public fetch parks its
 * callback in a static slot and names the handler for the reply; that handler writes the my row,
 * the lists and any season, then ends through `finish`. Handlers are plain function pointers and
 * can capture nothing, so the slot is the only link between a caller and its reply.
 */
#include "features/social/ranking/logic/RankingLogic.h"

#include <string>
#include <utility>

#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

namespace {
using foundation::Response;
using foundation::ServerOverlay;
using Action = RankingLogic::Action;

// The slot is filled before sending, so the handler finds the new callback however soon the reply
// comes. An empty callback is stored too and displaces the earlier one.
void fetch(Action& slot, Action cb, const std::string& action, void (*after)(Response&)) {
    slot = std::move(cb);
    ServerOverlay::send(action, after);
}

/// The callback runs before the overlay ends: the caller builds from the stores the reply has just filled.
void finish(const Action& cb) {
    // Calling an empty `std::function` throws, so a fetch made without a callback, or one whose
    // slot was reset meanwhile, skips straight to hiding the overlay. The slot keeps its callback
    // afterwards.
    if (cb) cb();
    ServerOverlay::hide();
}

// Serves both the general and the newcomer reply, which use the same two keys; the stage list
// therefore holds whichever reply was handled last.
void applyStage(const engine::Json& r) {
    RankingDataSet::setMyRankingStage(r["rank_stage_player"]);
    RankingDataSet::setRankingStageList(r["rank_stage_all"]);
}

void applyHero(const engine::Json& r) {
    RankingDataSet::setMyRankingHero(r["rank_hero_player"]);
    RankingDataSet::setRankingHeroList(r["rank_hero_all"]);
}

// Tells a value that was sent from a missing key or an explicit null. A zero, false or empty
// object still counts as present.
bool present(const engine::Json& r, const char* key) { return !r[key].isAbsent() && !r[key].isNull(); }
}  // namespace

void RankingLogic::rankingStage(Action cb) {
    fetch(_stageCb, std::move(cb), "ranking/ranking_stage", afterRankingStage);
}
// Differs from the general stage fetch only in action and handler. The slot is the same, so
// starting this one while the other is pending redirects that reply's callback as well.
void RankingLogic::rankingNewbieStage(Action cb) {
    fetch(_stageCb, std::move(cb), "ranking/ranking_newbie_stage", afterRankingNewbieStage);
}
void RankingLogic::rankingHero(Action cb) { fetch(_heroCb, std::move(cb), "ranking/ranking_hero", afterRankingHero); }
void RankingLogic::rankingNewbieHero(Action cb) {
    fetch(_heroCb, std::move(cb), "ranking/ranking_newbie_hero", afterRankingNewbieHero);
}
void RankingLogic::rankingArena(Action cb) {
    fetch(_arenaCb, std::move(cb), "ranking/ranking_arena", afterRankingArena);
}
void RankingLogic::rankingTower(Action cb) {
    fetch(_towerCb, std::move(cb), "ranking/ranking_tower", afterRankingTower);
}
void RankingLogic::rankingWasteland(Action cb) {
    fetch(_wasteCb, std::move(cb), "ranking/ranking_wasteland", afterRankingWasteland);
}
void RankingLogic::rankingAbyss(Action cb) {
    fetch(_abyssCb, std::move(cb), "ranking/ranking_abyss", afterRankingAbyss);
}
// Shares its slot with the seasonal abyss fetch, and its handler writes the same abyss stores, so
// a screen showing both boards must fetch again when it switches.
void RankingLogic::rankingAbyssDaily(Action cb) {
    fetch(_abyssCb, std::move(cb), "ranking/ranking_abyss_daily", afterRankingAbyssDaily);
}
void RankingLogic::rankingEventSeasonal(Action cb) {
    fetch(_eventSeasonalCb, std::move(cb), "ranking/ranking_event_seasonal", afterRankingEventSeasonal);
}
void RankingLogic::rankingEventDungeon(Action cb) {
    fetch(_eventDungeonCb, std::move(cb), "ranking/ranking_event_dungeon", afterRankingEventDungeon);
}
void RankingLogic::rankingGuildFame(Action cb) {
    fetch(_guildFameCb, std::move(cb), "ranking/ranking_guild_fame", afterRankingGuildFame);
}
void RankingLogic::rankingGuildBoss(Action cb) {
    fetch(_guildBossCb, std::move(cb), "ranking/ranking_guild_boss", afterRankingGuildBoss);
}

void RankingLogic::afterRankingStage(Response& res) {
    applyStage(res.json);
    finish(_stageCb);
}

void RankingLogic::afterRankingNewbieStage(Response& res) {
    applyStage(res.json);
    finish(_stageCb);
}

void RankingLogic::afterRankingHero(Response& res) {
    applyHero(res.json);
    finish(_heroCb);
}

void RankingLogic::afterRankingNewbieHero(Response& res) {
    applyHero(res.json);
    finish(_heroCb);
}

// The overall list and the league list go to separate stores, since the same rank number can occur
// in both. The season is handed on without a presence check, unlike the abyss seasons.
void RankingLogic::afterRankingArena(Response& res) {
    const auto& r = res.json;
    RankingDataSet::setMyRankingArena(r["rank_arena_player"]);
    RankingDataSet::setRankingArenaList(r["rank_arena_all"]);
    RankingDataSet::setRankingArenaLeagueList(r["rank_arena_league"]);
    ArenaDataSet::setArenaSeason(r["arena_season"]);
    finish(_arenaCb);
}

void RankingLogic::afterRankingTower(Response& res) {
    const auto& r = res.json;
    RankingDataSet::setMyRankingTower(r["rank_tower_player"]);
    RankingDataSet::setRankingTowerList(r["rank_tower_all"]);
    TowerDataSet::setTowerSeason(r["tower_season"]);
    finish(_towerCb);
}

void RankingLogic::afterRankingWasteland(Response& res) {
    RankingDataSet::setMyRankingWasteland(res.json["rank_wasteland_player"]);
    RankingDataSet::setRankingWastelandList(res.json["rank_wasteland_all"]);
    finish(_wasteCb);
}

// The season is passed on only when the reply has one, so a reply without it leaves the season
// store untouched.
void RankingLogic::afterRankingAbyss(Response& res) {
    const auto& r = res.json;
    if (present(r, "abyss_season")) AbyssDungeonDataSet::SetAbyssSeason(r["abyss_season"]);
    RankingDataSet::setMyRankingAbyss(r["rank_abyss_player"]);
    // The three arrays run in parallel: the row at index 2 takes its rune counts and hide flag
    // from index 2 of the others. If that row has rank 3, its counts are then looked up by rank 3,
    // but its flag by the player's id.
    RankingDataSet::setRankingAbyssAndRuneAmountList(r["rank_abyss_all"], r["rank_abyss_rune_amount_list"],
                                                     r["rank_abyss_hide_rune_list"]);
    finish(_abyssCb);
}

// Same steps as the seasonal handler with the daily keys, but the season goes to its own setter.
// The rows replace the seasonal ones, and a reply without the player's own row clears the my row,
// so no seasonal row is left beside a daily list.
void RankingLogic::afterRankingAbyssDaily(Response& res) {
    const auto& r = res.json;
    if (present(r, "abyss_daily_season")) AbyssDungeonDataSet::SetAbyssDailySeason(r["abyss_daily_season"]);
    RankingDataSet::setMyRankingAbyss(r["rank_abyss_daily_player"]);
    RankingDataSet::setRankingAbyssAndRuneAmountList(r["rank_abyss_daily_all"], r["rank_abyss_daily_rune_amount_list"],
                                                     r["rank_abyss_daily_hide_rune_list"]);
    finish(_abyssCb);
}

// One reply fills four stores: the my row and the list, each for the whole event and for the day.
// The log line serialises the entire reply on every call, as its argument is evaluated before the
// logger runs.
void RankingLogic::afterRankingEventSeasonal(Response& res) {
    const auto& r = res.json;
    foundation::Log::i("[RankingLogic] seasonal event ranking: ", r.dump());
    RankingDataSet::setMyRankingEventSeasonal(r["rank_event_seasonal_player"]);
    RankingDataSet::setMyRankingEventSeasonalDaily(r["rank_event_seasonal_daily_player"]);
    RankingDataSet::setRankingEventSeasonalList(r["rank_event_seasonal_all"]);
    // The daily list's key has no "_all" ending, unlike the list above; the player's own daily row
    // is the key ending in "_player".
    RankingDataSet::setRankingEventSeasonalDailyList(r["rank_event_seasonal_daily"]);
    finish(_eventSeasonalCb);
}

void RankingLogic::afterRankingEventDungeon(Response& res) {
    const auto& r = res.json;
    RankingDataSet::setMyRankingEventDungeon(r["rank_event_dungeon_player"]);
    RankingDataSet::setMyRankingEventDungeonDaily(r["rank_event_dungeon_daily_player"]);
    RankingDataSet::setRankingEventDungeonList(r["rank_event_dungeon_all"]);
    RankingDataSet::setRankingEventDungeonDailyList(r["rank_event_dungeon_daily"]);
    finish(_eventDungeonCb);
}

// The my row here is the guild's, under "rank_fame_guild" rather than a "_player" key. Without it
// the stored row is dropped, so a player who has left a guild does not keep its old rank.
void RankingLogic::afterRankingGuildFame(Response& res) {
    RankingDataSet::setMyGuildRankingFame(res.json["rank_fame_guild"]);
    RankingDataSet::setGuildRankingFameList(res.json["rank_fame_all"]);
    finish(_guildFameCb);
}

void RankingLogic::afterRankingGuildBoss(Response& res) {
    const auto& r = res.json;
    RankingDataSet::setMyGuildRankingGuildBoss(r["rank_guild_boss"]);
    RankingDataSet::setGuildRankingGuildBossList(r["rank_guild_boss_all"]);
    // The season setter is called on every reply; when the reply is not an object it receives an
    // empty `Json` instead of a looked-up value.
    GuildBossDataSet::SetGuildBossSeason(r.isObject() ? r[GuildBossSeason::KEY] : engine::Json());
    finish(_guildBossCb);
}

// Cancels no request: a reply arriving later still fills the stores and hides the overlay, but
// calls nobody. All ten slots are listed, and a new slot must join them or its callback would
// outlive the screens it belongs to.
void RankingLogic::reset() {
    _stageCb = _arenaCb = _towerCb = _heroCb = _wasteCb = _abyssCb = _eventSeasonalCb = _eventDungeonCb = _guildFameCb =
        _guildBossCb = nullptr;
}

}  // namespace features
