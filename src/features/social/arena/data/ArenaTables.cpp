/*
 * Finishes the arena's records once Bean::setdata has read their plain fields. Nested captain and
 * party views are filled from their own JSON objects, league ids are resolved through
 * ArenaDataSet, and the season's state text becomes an enum. The league pointers are set only at
 * that moment, so the league table must be loaded before a record is parsed. The remaining methods
 * answer questions about tickets, rank and season time from those fields.
 */
#include "features/social/arena/data/ArenaTables.h"

#include "features/captain/data/PlayerCaptain.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {
// Starts from a new object each time, so parsing a record again leaves nothing of the earlier
// view. When the key is missing the view is empty but not null.
template <class T>
void fillNested(Ref<T>& into, const engine::Json& json, const char* key) {
    into = engine::makeRef<T>();
    if (json.isObject() && json.contains(key) && json[key].isObject()) into->setdata(json[key]);
}
}  // namespace

PlayerArena::PlayerArena() : captainView(engine::makeRef<CaptainView>()) {}

void PlayerArena::setdata(const engine::Json& json) {
    Bean::setdata(json);
    fillNested(captainView, json, "captain_view");
    CurrentLeagueModel = ArenaDataSet::GetArenaLeagueModel(league_id);
    // Assumes that league ids run without gaps: league 4 looks for 5. The pointer is null when no
    // such league exists.
    NextLeagueModel = ArenaDataSet::GetArenaLeagueModel(league_id + 1);
}

int PlayerArena::NextLeagueRequiredPoint() const {
    if (!NextLeagueModel) return -1;
    // A top league can still have a following row in the table, so the missing next league alone
    // would not catch it. Tier 6 with a start_top_league of 6 gives -1 even if tier 7 exists.
    if (CurrentLeagueModel && ArenaDataSet::isTopLeague(CurrentLeagueModel->id)) return -1;
    return NextLeagueModel->required_point;
}

// Before the settings are loaded the cap counts as 0, so a count of 0 is already full.
bool PlayerArena::IsMaxTicket() const {
    auto c = ArenaDataSet::GetArenaConstModel();
    return ticket_count >= (c ? c->max_ticket : 0);
}

std::string PlayerArena::getRankingStr() const {
    switch (ranking) {
        case 1:
            return Locale::get("ARENA.RANK_FIRST");
        case 2:
            return Locale::get("ARENA.RANK_SECOND");
        case 3:
            return Locale::get("ARENA.RANK_THIRD");
        default:
            return Locale::getValue("ARENA.RANK_DEFAULT", ZUtil::commaNotation(ranking));
    }
}

void ArenaSeason::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // A state the client does not know is taken as not started: such a season is closed to the player.
    cur_state = engine::enumParse(state, SeasonState::notStarted);
}

bool ArenaSeason::isSeasonClosed() const {
    if (cur_state != SeasonState::running) return true;
    // The end second itself counts as closed.
    return TimeControl::DateTimeToUnixTimestamp(TimeControl::deviceNow()) >= end_at;
}

// Measures to close_at, whereas isSeasonClosed tests end_at, so the two can change at different
// moments.
bool ArenaSeason::isSeasonRemainDay() const {
    return cur_state == SeasonState::running && TimeControl::getRemainTime(close_at) < TimeControl::DAY_SECONDS;
}

ArenaBattleHistory::ArenaBattleHistory()
    : playerParty(engine::makeRef<PartyView>()), opponentParty(engine::makeRef<PartyView>()) {}

void ArenaBattleHistory::setdata(const engine::Json& json) {
    Bean::setdata(json);
    fillNested(playerParty, json, "player_party");
    fillNested(opponentParty, json, "opponent_party");
    // A party missing from the record still shows its six empty places.
    if (playerParty->heroViewList.empty()) playerParty->setdata(engine::Json::parse("{}"));
    if (opponentParty->heroViewList.empty()) opponentParty->setdata(engine::Json::parse("{}"));
}

ArenaSeasonHistory::ArenaSeasonHistory() : captainView(engine::makeRef<CaptainView>()) {}

void ArenaSeasonHistory::setdata(const engine::Json& json) {
    Bean::setdata(json);
    fillNested(captainView, json, "captain_view");
    leagueModel = ArenaDataSet::GetArenaLeagueModel(league_id);
}

ArenaPrevSeasonData::ArenaPrevSeasonData(Ref<PlayerArenaSnapshot> snapshot,
                                         std::vector<Ref<ArenaSeasonHistory>> history)
    : prevSnapshot(std::move(snapshot)), seasonHistoryList(std::move(history)) {
    // The rewards are read from the league in the snapshot, not the player's current one. If that
    // league is not in the table, both stay 0.
    if (auto league = ArenaDataSet::GetArenaLeagueModel(prevSnapshot ? prevSnapshot->league_id : 0)) {
        prevSeasonCash = league->season_dia_reward;
        prevSeasonHonorCoin = league->season_coin_reward;
    }
}

}  // namespace features
