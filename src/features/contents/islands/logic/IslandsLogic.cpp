// The islands requests of the session, the page flow, the stations and income, the roster and the party slots.
#include "features/contents/islands/logic/IslandsLogic.h"

#include "engine/routines/Routine.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Params;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

void IslandsUtil::ToastByCode(const std::string& code, CodeTexts defaults, const std::string& other) {
    UIManager::playToast(TextOfCode(code, defaults, other));
}

void IslandsLogic::send(const std::string& action, Handler success, Handler failure, const Params& params,
                        bool overlay) {
    // A request the game makes by itself, without the overlay, is told of by its caller, if at all; the player's
    // own is told as every action with its own failure path is, where that path says nothing.
    if (!overlay) return Comm::request(CommType::main, action, std::move(success), std::move(failure), params);
    ServerOverlay::send(action, std::move(success), std::move(failure), params);
}

// Puts the static state back to its starting values. Pending callbacks and waiters are dropped
// without being run. It differs from InvalidateSession in also clearing the flag of the login
// claim, which allows a new claim after the next login.
void IslandsLogic::reset() {
    ++_sessionEpoch;  // replies of requests sent before never run, even in a new start
    _partyGetCb = _partyGetFailCb = _partySetCb = _partySetFailCb = _infoCb = _infoFailCb = nullptr;
    _partyGetSyncSlot = 1;
    _collectPageInFlight = _collectPageShowLoading = false;
    _collectPageSilent = true;
    _collectPageWaiters.clear();
    _collectPageFailWaiters.clear();
    _concentrateRequestTracker.InvalidateSession();
    _concentrateRequestQueue.InvalidateSession();
    _incomeAutoClaimStarted = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Session

IslandsLogic::Handler IslandsLogic::BindSession(Handler handler, bool endLoadingOnStale) {
    // The epoch is copied when the request is sent and compared when the reply comes. Sent at
    // epoch 3, with InvalidateSession raising it to 4 meanwhile, the reply finds 3 against 4 and
    // its handler is skipped.
    int epoch = _sessionEpoch;
    return [handler = std::move(handler), endLoadingOnStale, epoch](Response& res) {
        if (epoch == _sessionEpoch) {
            if (handler) handler(res);
            return;
        }
        // A reply of a session that has ended is nobody's to tell.
        foundation::keepFailureQuiet();
        // Asked for where the skipped handler was the one to bring the overlay down. The
        // collection page passes false, because ResetConcentrateCollectPageCache already hides its
        // overlay when the session is invalidated.
        if (endLoadingOnStale) ServerOverlay::hide();
    };
}

// Ends the session for the replies: bound ones no longer match the epoch, mark requests lose their
// session, and the stored callbacks are dropped without being run. The login claim's flag stays as
// it is, so no second claim starts from this alone.
void IslandsLogic::InvalidateSession() {
    ++_sessionEpoch;
    InvalidateConcentrateSession();
    _partyGetCb = _partyGetFailCb = _partySetCb = _partySetFailCb = _infoCb = _infoFailCb = nullptr;
}

// Covers the marks and the collection together: the tracker, the queue and the page's waiters. The
// tracker and the queue keep separate sessions, so both have to be invalidated.
void IslandsLogic::InvalidateConcentrateSession() {
    _concentrateRequestTracker.InvalidateSession();
    _concentrateRequestQueue.InvalidateSession();
    ResetConcentrateCollectPageCache();
}

void IslandsLogic::ResetConcentrateCollectPageCache() {
    // Has to come before the flags are cleared, since they tell whether a request is in flight and
    // whether it raised the overlay. Without both, the overlay may belong to another request and
    // is left alone.
    if (_collectPageInFlight && _collectPageShowLoading) ServerOverlay::hide();
    _collectPageInFlight = false;
    _collectPageSilent = true;
    _collectPageShowLoading = false;
    // A page reply still under way now carries an older version, so its data is not stored.
    ++_collectPageVersion;
    // Callers waiting for the page are forgotten: neither their success nor their failure callback
    // runs.
    _collectPageWaiters.clear();
    _collectPageFailWaiters.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Page flow

void IslandsLogic::Page(Action callback, bool retryContentsOpen) {
    // Last of three requests made in turn: page, map, reward information. The overlay raised for
    // the page stays up through all of them and is hidden here, just before the caller's callback.
    auto AfterReward = [callback](Response& res) {
        ServerOverlay::hide();
        IslandsDataSet::ApplyRewardInfo(res.json);
        IslandsUtil::Run(callback);
    };
    auto AfterMapOk = [AfterReward] {
        // The reward information has no failure handler of its own: the common popup tells of a failure.
        Comm::request(CommType::main, "islands/reward_info", AfterReward);
    };
    auto AfterPage = [AfterMapOk](Response& res) {
        // The reply is stored first and the configuration applied after it. The failure path below
        // uses the configuration alone.
        IslandsDataSet::ApplyPageData(res.json);
        IslandsDataSet::ApplyPageFromConfig();
        // Fixed words: no text of the table stands for this state.
        if (IslandsDataSet::IslandList().empty()) UIManager::playToast("占岛配置未加载");
        // The same continuation serves both outcomes: a map that fails does not stop the flow, and
        // the reward information is still asked for.
        Map(AfterMapOk, AfterMapOk);
    };
    // Three endings: one more try after the contents are refreshed, a toast without the callback
    // when the islands are not open, or, for any other failure, a page built from the
    // configuration with the callback run as usual.
    auto AfterPageFail = [callback, retryContentsOpen](Response& res) {
        std::string code = IslandsUtil::CodeOf(res);
        if (retryContentsOpen && IsContentsNotOpenIslands(code) &&
            ContentsDataSet::IsContentsUnlock(ContentsType::Islands)) {
            ServerOverlay::hide();
            // Asked again once the contents are known; that answer tells.
            foundation::keepFailureQuiet();
            // Passing false rules out another refresh, so a second refusal ends in the toast
            // below.
            ContentsLogic::RefreshPlayerContents([callback] { Page(callback, false); }, true);
            return;
        }
        ServerOverlay::hide();
        if (IsContentsNotOpenIslands(code)) {
            UIManager::playToast(Locale::get("contents_not_open_islands", "dado未解锁"));
            return;
        }
        IslandsDataSet::ApplyPageFromConfig();
        IslandsUtil::Run(callback);
    };
    send("islands/page", BindSession(AfterPage, true), BindSession(AfterPageFail, true));
}

// Sent without an overlay and hides none on a current reply, because the page flow holds one over
// it. A reply from an ended session does hide it, as the flow that would have done so is cut short
// there.
void IslandsLogic::Map(Action success, Action failure) {
    auto AfterMap = [success](Response& res) {
        IslandsDataSet::ApplyMap(res.json);
        IslandsUtil::Run(success);
    };
    auto AfterMapFail = [failure](Response&) { IslandsUtil::Run(failure); };
    send("islands/map", BindSession(AfterMap, true), BindSession(AfterMapFail, true), {}, false);
}

// ---------------------------------------------------------------------------------------------------------------
// Stations and income

void IslandsLogic::IncomeClaim(LinesAction success, Action failure, bool silent) {
    // The same silence decides whether the overlay is raised in the request below and whether it
    // is hidden here; the two must agree, or an overlay would stay up or another request's be
    // hidden.
    auto fail = [failure, silent](Response&) {
        if (!silent) ServerOverlay::hide();
        IslandsUtil::Run(failure);
    };
    // A success without a payload is a failure. Otherwise the reply is stored as page data before
    // the lines are handed over, so the callback already sees the new state.
    auto ok = [success, fail, silent](Response& res) {
        if (!IslandsUtil::HasPayload(res)) return fail(IslandsUtil::WithoutCode(res));
        if (!silent) ServerOverlay::hide();
        IslandsDataSet::ApplyPageData(res.json);
        auto lines = IslandsUtil::Acquired(res.json);
        if (success) success(lines);
    };
    send("islands/income_claim", ok, fail, {}, !silent);
}

// An island id of 1 or more is sent alone and the slot is ignored; otherwise the slot is sent.
// Slot 2 with island 15 sends only 15, slot 2 with island 0 sends only slot 2.
void IslandsLogic::Withdraw(int partySlot, int smallIslandsId, Action success, Action failure) {
    Params params;
    if (smallIslandsId >= 1)
        params.push_back({"small_islands_id", smallIslandsId});
    else
        params.push_back({"party_slot", partySlot});
    auto fail = [failure](Response&) {
        ServerOverlay::hide();
        IslandsUtil::Run(failure);
    };
    auto ok = [success, fail, smallIslandsId](Response& res) {
        if (!IslandsUtil::HasPayload(res)) return fail(IslandsUtil::WithoutCode(res));
        ServerOverlay::hide();
        IslandsDataSet::ApplyWithdraw(res.json, smallIslandsId);
        // Published after the withdrawal is stored and before the callback, so the map's listeners
        // and the caller both read the new stations.
        MM::pub(MMKey::IslandsStationChanged);
        IslandsUtil::Run(success);
    };
    send("islands/withdraw", ok, fail, params);
}

// Asks for the page data alone, without an overlay, map or reward information. A reply without a
// payload stores nothing but still runs the success callback, so callers can redraw in either
// case.
void IslandsLogic::RefreshIncome(Action success, Action failure) {
    auto ok = [success](Response& res) {
        if (IslandsUtil::HasPayload(res)) IslandsDataSet::ApplyPageData(res.json);
        IslandsUtil::Run(success);
    };
    send("islands/page", ok, [failure](Response&) { IslandsUtil::Run(failure); }, {}, false);
}

namespace {

// Waits until the event check and an open reward list are over, and then a moment more, before it
// claims silently. Nothing is shown when the claim fails or brings nothing.
engine::Routine autoClaimRoutine() {
    co_await engine::whileTrue([] { return UIManager::isProgressEventChk; });
    co_await engine::whileTrue([] { return UIManager::isActive(UI::Type::RewardList); });
    co_await engine::seconds(IslandsLogic::IncomeAutoClaimDelay);
    // Checked after the waits, so the unlock state is the one at the time of the claim.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Islands)) co_return;
    // Shared between the routine and the reply's callbacks, because either may outlive the other.
    auto collected = std::make_shared<IslandsLogic::Lines>();
    auto finished = std::make_shared<bool>(false);
    IslandsLogic::IncomeClaim(
        [collected, finished](const IslandsLogic::Lines& lines) {
            collected->insert(collected->end(), lines.begin(), lines.end());
            *finished = true;
        },
        [finished] { *finished = true; }, true);
    // Both callbacks set the flag, so the wait ends on failure too, with the list still empty.
    co_await engine::whileTrue([finished] { return !*finished; });
    if (collected->empty()) co_return;
    // Waited for again: another reward list may have opened while the claim was under way.
    co_await engine::whileTrue([] { return UIManager::isActive(UI::Type::RewardList); });
    MM::pub(MMKey::IslandsShopBuy);
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(*collected, std::nullopt, nullptr, false, false, false), false);
}

}  // namespace

void IslandsLogic::AutoClaimIncomeOnLogin() {
    // Runs once until reset clears the flag. Without a GameMain instance the flag stays unset, so
    // a later call can still start the claim.
    if (_incomeAutoClaimStarted || !startup::GameMain::instance) return;
    _incomeAutoClaimStarted = true;
    startup::GameMain::instance->startRoutine(autoClaimRoutine());
}

// ---------------------------------------------------------------------------------------------------------------
// Roster

void IslandsLogic::PlayRosterFailToast(const std::string& code) {
    if (code.empty()) return;
    IslandsUtil::ToastByCode(code,
                             {{"islands_hero_banned", "所选英雄中有本赛季禁用的英雄"},
                              {"islands_reset_hero_limit", "本赛季重置次数已用尽"},
                              {"islands_roster_confirmed", "登岛阵容已确认，本赛季不可更改"},
                              {"invalid_hero", "英雄数据无效"},
                              {"islands_roster_hero_hp_required", "新增的登岛英雄需要上报血量"},
                              {"islands_roster_duplicate", "同一英雄不可重复选择"},
                              {"islands_roster_slot_overflow", "登岛英雄超过可用位置"},
                              {"contents_not_open_islands", "dado未解锁"},
                              {"islands_reset_hero_not_confirmed", "未确认登岛，不可重置"},
                              {"islands_season_not_running", "dado赛季未开放"},
                              {"islands_roster_not_full", "登岛阵容未满，无法保存"}},
                             "");
}

// The common path of the roster requests: overlay, payload check, storing, callback. Callers
// choose the action and what is stored. The reply is stored before the success callback runs, and
// an unusable one fails without a code, for which no roster toast is shown.
void IslandsLogic::RosterRequest(const std::string& action, const Params& params,
                                 std::function<void(const engine::Json&)> apply, Action success, Action failure) {
    auto fail = [failure](Response& res) {
        ServerOverlay::hide();
        PlayRosterFailToast(IslandsUtil::CodeOf(res));
        IslandsUtil::Run(failure);
    };
    auto ok = [apply, success, fail](Response& res) {
        if (!IslandsUtil::HasPayload(res)) return fail(IslandsUtil::WithoutCode(res));
        ServerOverlay::hide();
        apply(res.json);
        IslandsUtil::Run(success);
    };
    send(action, ok, fail, params);
}

void IslandsLogic::RosterGet(Action success, Action failure) {
    RosterRequest("islands/roster_get", {}, IslandsDataSet::ApplyRosterResponse, std::move(success),
                  std::move(failure));
}

// Saves a selection that adds no hero, so no health is reported and the collection is not needed.
void IslandsLogic::RosterSet(const std::vector<int>& heroIds, Action success, Action failure) {
    RosterSet(heroIds, {}, std::move(success), std::move(failure));
}

void IslandsLogic::RosterSet(const std::vector<int>& heroIds, const std::vector<int>& appendHeroIds, Action success,
                             Action failure) {
    // Ids below 1 are left out: {5, 0, -1} becomes {5}. If none remain, the request goes out as a
    // plain selection.
    std::vector<int> appended;
    for (int id : appendHeroIds)
        if (id >= 1) appended.push_back(id);
    // The lists are captured by copy, as sending may have to wait for the collection page. The
    // full selection is sent in either case; the health report is added only for the appended
    // heroes.
    auto sendIt = [heroIds, appended, success, failure] {
        Params params{{"hero_ids", IslandsRosterRules::MakeHeroIds(heroIds)}};
        if (!appended.empty()) params.push_back({"heroes_json", IslandsDataSet::MakeRosterConfirmHeroesJson(appended)});
        RosterRequest("islands/roster_set", params, IslandsDataSet::ApplyRosterResponse, success, failure);
    };
    // Reported health includes the collection's bonuses: its data must be loaded first.
    if (!appended.empty() && !IslandsDataSet::IsConcentrateCollectPageLoaded())
        EnsureConcentrateCollectData(false, sendIt, failure);
    else
        sendIt();
}

// Confirming reports health for the whole selection, so unlike RosterSet it waits for the
// collection whenever that is not loaded.
void IslandsLogic::RosterConfirm(const std::vector<int>& heroIds, Action success, Action failure) {
    auto sendIt = [heroIds, success, failure] {
        RosterRequest("islands/roster_confirm", {{"heroes_json", IslandsDataSet::MakeRosterConfirmHeroesJson(heroIds)}},
                      IslandsDataSet::ApplyRosterResponse, success, failure);
    };
    if (!IslandsDataSet::IsConcentrateCollectPageLoaded())
        EnsureConcentrateCollectData(false, sendIt, failure);
    else
        sendIt();
}

void IslandsLogic::RosterReset(Action success, Action failure) {
    // The event follows the storing, so listeners redraw from the roster as it is after the reset.
    auto apply = [](const engine::Json& json) {
        IslandsDataSet::ApplyRosterResetResponse(json);
        MM::pub(MMKey::IslandsStationChanged);
    };
    RosterRequest("islands/roster_reset", {}, apply, std::move(success), std::move(failure));
}

// Reads the page data through the roster path, with its overlay and refusal texts, and without the
// map and reward requests that Page adds.
void IslandsLogic::RosterPage(Action success, Action failure) {
    RosterRequest("islands/page", {}, IslandsDataSet::ApplyPageData, std::move(success), std::move(failure));
}

// Keeps one collection request in flight and lets later callers join it. When none is in flight it
// asks again even if the data is loaded; callers that only need the data check that first.
void IslandsLogic::EnsureConcentrateCollectData(bool silent, Action success, Action failure) {
    if (_collectPageInFlight) {
        if (success) _collectPageWaiters.push_back(std::move(success));
        if (failure) _collectPageFailWaiters.push_back(std::move(failure));
        // One joining caller that is not silent is enough for a failure to be told. The overlay is
        // not raised afterwards: the loading flag keeps what the first caller chose.
        if (!silent) _collectPageSilent = false;
        return;
    }
    _collectPageInFlight = true;
    _collectPageSilent = silent;
    if (success) _collectPageWaiters.push_back(std::move(success));
    if (failure) _collectPageFailWaiters.push_back(std::move(failure));
    // Compared again when the reply comes, to notice a claim or a reset made in between.
    int64_t version = _collectPageVersion;
    _collectPageShowLoading = !silent;
    auto ok = [version](Response& res) { FinishCollectPage(res, version); };
    send("islands/concentrate_collect_page", BindSession(ok, false), BindSession(&IslandsLogic::FailCollectPage, false),
         {{"type_id", 0}}, !silent);
}

void IslandsLogic::FinishCollectPage(Response& res, int64_t version) {
    if (!IslandsUtil::HasPayload(res)) return FailCollectPage(IslandsUtil::WithoutCode(res));
    // Goes by the loading flag and not by the silence, which a joining caller may have changed
    // since the overlay was or was not raised.
    if (_collectPageShowLoading) ServerOverlay::hide();
    _collectPageShowLoading = false;
    // Back to idle before any waiter runs, so a waiter that asks for the collection again starts a
    // new request.
    FinishCollectPageRequest();
    // Outdated data is dropped, but the request still counts as answered: the success waiters run
    // and read what the data set already holds.
    if (version == _collectPageVersion)
        IslandsDataSet::ApplyConcentrateCollectPage(res.json);
    else
        foundation::Log::i("[IslandsLogic] 碧屿印记收集整表回包已过期（期间发生领取），本次数据丢弃");
    _collectPageFailWaiters.clear();
    FlushCollectPageWaiters();
}

void IslandsLogic::FailCollectPage(Response& res) {
    if (_collectPageShowLoading) ServerOverlay::hide();
    _collectPageShowLoading = false;
    // Read before the next call sets it back to silent, which would suppress the toast for callers
    // who wanted it.
    bool silent = _collectPageSilent;
    FinishCollectPageRequest();
    _collectPageWaiters.clear();
    // Moved out before running, as a failure callback may ask again and add to the field. The
    // success waiters have been dropped by then, so only one kind of callback runs per request.
    auto waiters = std::exchange(_collectPageFailWaiters, {});
    if (!silent) PlayConcentrateCollectFailToast(&res);
    for (auto& w : waiters) IslandsUtil::Run(w);
}

// ---------------------------------------------------------------------------------------------------------------
// Party slots

void IslandsLogic::PartyGet(Action success, Action failure) {
    PartyGet(IslandsDataSet::GetBattlePartySlot(), std::move(success), std::move(failure));
}

void IslandsLogic::PartyGet(int syncSlot, Action success, Action failure) {
    // The callbacks and the slot wait in static fields for the reply, since the handlers are plain
    // static methods that capture nothing.
    _partyGetCb = std::move(success);
    _partyGetFailCb = std::move(failure);
    _partyGetSyncSlot = syncSlot;
    send("islands/party_get", BindSession(&IslandsLogic::AfterPartyGet, true),
         BindSession(&IslandsLogic::AfterPartyGetFail, true));
}

void IslandsLogic::AfterPartyGet(Response& res) {
    // The party slots are stored first, then the battle party is filled from the slot remembered
    // at sending, so it follows the reply and not the older slots.
    IslandsDataSet::ApplyPartyGetResponse(res.json);
    IslandsDataSet::SyncIslandsBattlePartyFromSlot(_partyGetSyncSlot);
    ServerOverlay::hide();
    // Both are cleared before the callback runs: a callback that asks again keeps the callbacks of its own request.
    auto cb = std::exchange(_partyGetCb, nullptr);
    _partyGetFailCb = nullptr;
    IslandsUtil::Run(cb);
}

void IslandsLogic::AfterPartyGetFail(Response&) {
    ServerOverlay::hide();
    // Done before the callback, so that a screen opened after a failed reading has the party slots
    // prepared.
    IslandsDataSet::EnsurePartySlotShells();
    auto cb = std::exchange(_partyGetFailCb, nullptr);
    _partyGetCb = nullptr;
    IslandsUtil::Run(cb);
}

// Sends one slot's heroes as a string. Like PartyGet it keeps its callbacks in static fields, in a
// pair of its own, so a reading and a saving do not take each other's.
void IslandsLogic::PartySet(int slot, const std::vector<int>& heroIds, Action success, Action failure) {
    _partySetCb = std::move(success);
    _partySetFailCb = std::move(failure);
    send("islands/party_set", BindSession(&IslandsLogic::AfterPartySet, true),
         BindSession(&IslandsLogic::AfterPartySetFail, true),
         {{"slot", slot}, {"hero_ids", IslandsPartySlot::ToHeroIdsString(heroIds)}});
}

void IslandsLogic::AfterPartySet(Response& res) {
    // Stored first, because the battle party is then filled from the stored slots; the slot used
    // is the EditingPartySlot held when the reply comes.
    IslandsDataSet::ApplyPartyResponse(res.json);
    IslandsDataSet::SyncIslandsBattlePartyFromSlot(IslandsDataSet::EditingPartySlot);
    ServerOverlay::hide();
    // Cleared before the callback runs, as for the party's reading.
    auto cb = std::exchange(_partySetCb, nullptr);
    _partySetFailCb = nullptr;
    IslandsUtil::Run(cb);
}

// Stores nothing: after a refused saving the data set keeps the party it had. The callback is
// taken out before it runs, so that it may save again.
void IslandsLogic::AfterPartySetFail(Response&) {
    ServerOverlay::hide();
    auto cb = std::exchange(_partySetFailCb, nullptr);
    _partySetCb = nullptr;
    IslandsUtil::Run(cb);
}

}  // namespace features
