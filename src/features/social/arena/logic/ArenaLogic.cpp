/*
 * Sends the arena's requests and applies their replies. Each request stores the caller's callback,
 * and its reply handler writes the new records into ArenaDataSet and related data sets, hides the
 * server overlay and then calls back, so that a successful callback reads fresh data. A battle
 * takes two requests: Start brings the opponent's snapshot, and End reports the result and brings
 * the new standing, candidates and reward. Failures of these two have handlers of their own, which
 * still call back so that the waiting screen can go on.
 */
#include "features/social/arena/logic/ArenaLogic.h"

#include <string>

#include "features/battle/view/CombatLobbyMain.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/screens/PageArena.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/SessionText.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using D = ArenaDataSet;

namespace {

// Gives an empty Json for a missing key or a reply that is not an object, so handlers can test the
// kind of a part without checking first that it exists.
Json key(const Json& r, const std::string& name) { return r.isObject() && r.contains(name) ? r[name] : Json(); }

// An empty callback is skipped, so callers may pass none.
template <class F, class... A>
void call(const F& slot, A... args) {
    if (slot) slot(args...);
}

// Each ranking is updated on its own; a list that is missing or not an array leaves the one
// already held.
void rankings(const Json& r) {
    if (!key(r, "rank_arena_player").isAbsent()) RankingDataSet::setMyRankingArena(r["rank_arena_player"]);
    if (key(r, "rank_arena_all").isArray()) RankingDataSet::setRankingArenaList(r["rank_arena_all"]);
    if (key(r, "rank_arena_league").isArray()) RankingDataSet::setRankingArenaLeagueList(r["rank_arena_league"]);
}

// Switches skipping off and sets the animation speed back to 1, so that neither carries over from
// the battle that has ended. Both outcomes of End go through here.
void skipEnded() {
    MM::pub(MMKey::ArenaBattleSkipping, MM::Args{false});
    MM::pub(MMKey::ArenaBattleAnimSpeed, MM::Args{1.0f});
}

}  // namespace

void ArenaLogic::EnterLobby() {
    CombatLobbyMain::EnterLobby(
        CombatLobbyMain::MakeBaseParam(GameMode::ArenaReady, PartyType::Arena, UI::Type::Arena, nullptr));
}

// A slot the reply leaves out keeps its candidate: the servers send fewer than three while the arena holds few
// players, and a missing row could only be built as an empty one.
void ArenaLogic::SetTargets(const Json& r) {
    for (int n = 1; n <= 3; ++n) {
        auto s = std::to_string(n);
        // The arena row alone decides whether a slot is replaced. Its party, captain or heroes may
        // be missing, and SetTargetInfo fills those with empty ones.
        if (key(r, "target_arena" + s).isObject())
            D::SetTargetInfo(n, r["target_arena" + s], key(r, "target_party" + s), key(r, "target_captain" + s),
                             key(r, "target_hero" + s));
    }
}

// Names an event only for a rise of exactly one tier into tiers 2 to 5. Tier 2 to 3 gives
// "log_arena_silver1"; 2 to 4, 3 to 2 and 5 to 6 give null, as does a league that is not in the
// table.
const char* ArenaLogic::PromotionEvent(int prevLeagueId, int newLeagueId) {
    auto before = D::GetArenaLeagueModel(prevLeagueId);
    auto after = D::GetArenaLeagueModel(newLeagueId);
    if (!before || !after || after->league != before->league + 1) return nullptr;
    switch (after->league) {
        case 2:
            return "log_arena_bronze1";
        case 3:
            return "log_arena_silver1";
        case 4:
            return "log_arena_gold1";
        case 5:
            return "log_arena_platinum1";
        default:
            return nullptr;
    }
}

// There is one callback slot for this request, so a second call made before the reply replaces the
// first caller's callback.
void ArenaLogic::Info(Action done) {
    _infoCb = std::move(done);
    ServerOverlay::send("arena/info", &ArenaLogic::AfterInfo);
}

void ArenaLogic::AfterInfo(Response& res) {
    const Json& r = res.json;
    D::setPlayerArena(key(r, "player_arena"));
    D::setArenaSeason(key(r, "arena_season"));
    ServerOverlay::hide();
    call(_infoCb);
}

void ArenaLogic::ArenaPage(Action done) {
    _pageCb = std::move(done);
    ServerOverlay::send("arena/page", &ArenaLogic::AfterArenaPage);
}

void ArenaLogic::AfterArenaPage(Response& res) {
    const Json& r = res.json;
    D::setArenaSeason(key(r, "arena_season"));
    D::setPlayerArena(key(r, "player_arena"));
    if (key(r, "player_resource").isObject()) PlayerDataSet::SetPlayerResource(r["player_resource"]);
    if (key(r, "player_cash").isObject()) PlayerDataSet::setPlayerCash(r["player_cash"]);
    D::SetBattleHistoryAttackList(key(r, "arena_battle_history_attack"));
    D::SetBattleHistoryDefenseList(key(r, "arena_battle_history_defense"));
    SetTargets(r);
    rankings(r);
    MailDataSet::SetExistNewMail(r);
    MissionDataSet::SetCanClearViewList(r, true);
    // Differs from the records above, which survive a reply that omits them: here a missing
    // snapshot clears the summary.
    D::SetPrevSeasonData(r);
    ServerOverlay::hide();
    call(_pageCb);
}

void ArenaLogic::RefreshTarget(Action done) {
    _refreshTargetCb = std::move(done);
    ServerOverlay::send("arena/refresh_target", &ArenaLogic::AfterRefreshTarget);
}

void ArenaLogic::AfterRefreshTarget(Response& res) {
    const Json& r = res.json;
    D::setPlayerArena(key(r, "player_arena"));
    SetTargets(r);
    ServerOverlay::hide();
    call(_refreshTargetCb);
}

void ArenaLogic::Start(int targetId, Action done, Action fail) {
    _startCb = std::move(done);
    _startFailCb = std::move(fail);
    // The page waits for the fight of the latest start: an earlier start's reply overtaken by it is dropped.
    foundation::Comm::WhenOvertaken latestStart(nullptr, true);
    ContentsLogic::SendPaid("arena/arena_start", &ArenaLogic::AfterStart, &ArenaLogic::AfterStartFail,
                            &ArenaLogic::RedrawTickets, {{"target_id", targetId}});
}

// Can run after the player has left the arena, so it draws only when the page is active and can be
// found.
void ArenaLogic::RedrawTickets() {
    if (UIManager::isActive(UI::Type::Arena))
        if (auto* page = UIManager::get<PageArena>(UI::Type::Arena)) page->BuildTicket();
}

void ArenaLogic::AfterStart(Response& res) {
    const Json& r = res.json;
    // Stored before the snapshot is checked, so the player's record from the reply is kept even if
    // the opponent proves unusable.
    D::setPlayerArena(key(r, "player_arena"));
    try {
        D::SetBattleEnemyInfo(r);
    } catch (const engine::GameError& e) {
        // An opponent that cannot be rebuilt cannot be fought: the start counts as refused.
        Log::e("[ArenaLogic] the opponent snapshot is unusable: ", e.what());
        call(_startFailCb);
        ServerOverlay::hide();
        Comm::showSystemPopup(Locale::get("SERVER_internal_server_error"), nullptr);
        // The servers made the start all the same: its ticket is theirs to tell.
        ContentsLogic::AskAgain(&ArenaLogic::RedrawTickets);
        return;
    }
    if (key(r, "player_cash").isObject()) PlayerDataSet::setPlayerCash(r["player_cash"]);
    ServerOverlay::hide();
    call(_startCb);
}

// Status 500 gets the general server error text, and other refusals get a text made from the
// reply's message, or from an empty string when there is none.
void ArenaLogic::AfterStartFail(Response& res) {
    call(_startFailCb);
    Comm::showSystemPopup(res.statusCode == 500 ? Locale::get("SERVER_internal_server_error")
                                                : foundation::refusalTextOrMessage(res.message.value_or("")),
                          nullptr);
    ServerOverlay::hide();
}

void ArenaLogic::End(bool isWin, std::function<void(int)> done) {
    // Remembered because AfterEnd chooses between END_WIN and END_DEFEAT by the result sent, not
    // by anything in the reply.
    _isWin = isWin;
    _endCb = std::move(done);
    ServerOverlay::send("arena/arena_end", &ArenaLogic::AfterEnd, &ArenaLogic::AfterFailEnd, {{"is_win", isWin}});
}

void ArenaLogic::AfterEnd(Response& res) {
    const Json& r = res.json;
    // The league id that the promotion check starts from. A reply without it gives 0, and then no
    // event is logged unless the table has a league 0.
    int checked = foundation::Bean::GetJsonInt(r, "checked_league", 0);
    D::SetPrevArenaLeagueId(checked);
    // Has to be read before setPlayerArena swaps in the new record. With 1200 points before the
    // fight and 1225 in the reply, the previous score must be 1200; read afterwards it would be
    // 1225 and show no change.
    auto before = D::getPlayerArena();
    D::SetPrevArenaScore(before ? before->score : 0);
    D::setPlayerArena(key(r, "player_arena"));
    D::UpdateBattleHistoryAttack(key(r, "arena_battle_history"));
    MissionDataSet::SetCanClearViewList(r, true);
    SetTargets(r);
    rankings(r);
    D::battleReward = ResultItemUtil::setResultItemAndGetAcquireOne(r);
    // Looks at the record after the update, so it compares the league before the fight with the
    // one reached by it.
    if (auto now = D::getPlayerArena())
        if (const char* event = PromotionEvent(checked, now->league_id)) platform::PluginManager::LogEvent(event);
    skipEnded();
    ServerOverlay::hide();
    call(_endCb, _isWin ? END_WIN : END_DEFEAT);
}

// The player's record, histories and candidates stay as they were. Only status 500 shows a popup;
// other refusals are just logged, and in both cases the caller receives END_FAILED.
void ArenaLogic::AfterFailEnd(Response& res) {
    if (res.statusCode == 500)
        Comm::showSystemPopup(Locale::get("SERVER_internal_server_error"), nullptr);
    else
        Log::i("FAIL END ARENA - " + Locale::get("SERVER_" + res.message.value_or("")));
    skipEnded();
    ServerOverlay::hide();
    call(_endCb, END_FAILED);
}

// The failure callback goes straight to SendPaid, so only the success callback needs a slot.
void ArenaLogic::BuyTicket(int count, std::function<void(const Lines&)> done, std::function<void()> failed) {
    _buyTicketCb = std::move(done);
    ContentsLogic::SendPaid("arena/buy_ticket", &ArenaLogic::AfterBuyTicket, std::move(failed), {{"buy_count", count}});
}

void ArenaLogic::AfterBuyTicket(Response& res) {
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(res.json);
    MissionDataSet::SetCanClearViewList(res.json, true);
    ServerOverlay::hide();
    // When nothing was gained the callback receives an empty list, so it need not handle a missing
    // one.
    call(_buyTicketCb, gained ? *gained : Lines{});
}

}  // namespace features
