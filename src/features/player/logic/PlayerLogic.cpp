/*
 * Runs the account-wide requests: the periodic save, the account reset, the server clock, player
 * profiles and buffs, the newbie ranking, and the recovery of the player's holdings after a failed
 * paid action. It also holds the storehouse's pick-item request. Replies go into the data sets
 * first and then to the caller's callback, which sits in a static slot or inside the handler's own
 * lambda. The success handlers of requests sent with ServerOverlay::send here hide the overlay
 * themselves, while those sent with Comm::request show none unless the method does so itself.
 */
#include "features/player/logic/PlayerLogic.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;

// The autosave is stopped before `_host` is cleared, because StopAutoSave does nothing without a
// host and the loop would be left running.
void PlayerLogic::reset() {
    StopAutoSave();
    _autoSaveCoroutine = {};
    _host = nullptr;
    _checkTime = 0;
    _playerInfoCb = nullptr;
    _playerBuffCb = _newbieRefreshCb = _newbieCheckCb = _newbieRewardCb = nullptr;
}

// Waits before it saves, so with a delay of 60 the first save comes 60 seconds after the start,
// not at once. The loop has no end of its own and runs until its routine is stopped.
engine::Routine PlayerLogic::autoSaveEnumerator(float delay) {
    for (;;) {
        co_await engine::realSeconds(delay);
        PlayerDataSet::SaveData(true, false);
    }
}

// A running loop is stopped first, so calling this again replaces the delay instead of leaving two
// loops saving side by side.
void PlayerLogic::startAutoSave(float delay) {
    if (_autoSaveCoroutine.valid()) _autoSaveCoroutine.stop();
    // The game root sets the host when it starts; before that there is nothing to save on.
    if (!_host) return;
    _autoSaveCoroutine = engine::Routines::start(_host, autoSaveEnumerator(delay));
}

void PlayerLogic::StopAutoSave() {
    if (_autoSaveCoroutine.valid() && _host) _autoSaveCoroutine.stop();
}

bool PlayerLogic::autoSaveRunning() { return _autoSaveCoroutine.valid() && !_autoSaveCoroutine.done(); }

namespace {
/// The old account's play stops until the restart the message asks for, or every stage won and every save behind
/// the message is refused by servers that hold a fresh account.
void stopPlayBeforeTheRestart() {
    PlayerLogic::StopAutoSave();
    PlayerStageInfo::SyncStop = true;
    // The reset can be asked for with no combat under way, hence the test.
    if (auto* combat = CombatMain::instance()) combat->SetCombatPause(true);
}
}  // namespace

void PlayerLogic::resetPlayer() {
    foundation::CSave::SetInt("reset_game_data", 1);
    // A refusal leaves the account as it was, and the transport says why. Without a sound reply (none, a broken one,
    // a servers' error) the client cannot tell whether the servers reset the account: its play stops as after a
    // reset, and the game starts again, which signs in to whichever account the servers hold.
    ServerOverlay::sendThenOnFailureWithReply(
        "auth/reset/ambrisk", &PlayerLogic::afterResetPlayer,
        [](Response& res) {
            // Status 0 or 502 counts as unknown and stops the play; 503 and anything from 1 to 499
            // count as a refusal, after which the player simply goes on.
            bool unknown = res.statusCode == 0 || (res.statusCode >= 500 && res.statusCode != 503);
            if (!unknown) return;
            stopPlayBeforeTheRestart();
            Comm::showSystemPopup(Locale::get("COMMON.RESET_UNCONFIRMED"), [] { Comm::quitApplication(); });
        },
        foundation::Setting::getParamForGameLogin());
}

// Play stops before the local data is replaced, so no later autosave tick writes the old account's
// state over it while the message waits for an answer.
void PlayerLogic::afterResetPlayer(Response&) {
    ServerOverlay::hide();
    stopPlayBeforeTheRestart();
    foundation::CSave::SetInt("dialogue_auto", 0);
    PlayerDataSet::LocalSaveSyncData("");
    InAppLogic::deleteInduceCheck();
    std::string text = Locale::get("COMMON.RESET_SUCCESS", "계정초기화가 완료되었습니다. 게임을 재접속해주세요.");
    // The system layer's message, not the common one-button popup: that one closes on the back key without its
    // callback, which would leave the old account's session standing in front of the reset one with no way on.
    Comm::showSystemPopup(text, [] { Comm::quitApplication(); });
}

void PlayerLogic::checkServerTime() {
    Comm::request(CommType::main, "auth/check/server_time", &PlayerLogic::afterCheckServerTime,
                  &PlayerLogic::failCheckServerTime);
}

void PlayerLogic::afterCheckServerTime(Response& res) {
    // Both values or neither: a reply with only one of them changes nothing, so the time zone and
    // the time always come from the same reply.
    if (!res.json.isObject() || !res.json.contains("timezone") || !res.json.contains("time")) return;
    foundation::TimeControl::setServerTimezone(res.json["timezone"].asInt());
    foundation::TimeControl::setServerTime(res.json["time"].asInt64());
}

// Only logs, so the clock keeps its last values. A message "BUSY" looks up SERVER_BUSY, and a
// missing message looks up the bare SERVER_.
void PlayerLogic::failCheckServerTime(Response& res) {
    std::string key = "SERVER_" + res.message.value_or("");
    Log::i(Locale::get(key, key));
}

// Counts calls, not seconds. Were RENEW_TIME 3, the counter would climb to 4 in four calls and the
// fifth would send the request and start again from 0.
void PlayerLogic::tickCheckServerTime() {
    if (_checkTime > RENEW_TIME) {
        checkServerTime();
        _checkTime = 0;
    } else {
        ++_checkTime;
    }
}

void PlayerLogic::GetPlayerInfo(int playerId, std::function<void(engine::Ref<PlayerInfo>)> cb) {
    _playerInfoCb = std::move(cb);
    ServerOverlay::send("player/player_info", &PlayerLogic::AfterGetPlayerInfo, {{"player_id", playerId}});
}

void PlayerLogic::AfterGetPlayerInfo(Response& res) {
    if (_playerInfoCb) _playerInfoCb(foundation::Bean::makeBean<PlayerInfo>(res.json.at("player_info")));
    ServerOverlay::hide();
}

// The callback travels inside the handler rather than in `_playerInfoCb`, so several profiles can
// be asked for at the same time and each reply reaches its own caller. Without a player_info
// object `cb` receives an empty Ref and has to test for it.
void PlayerLogic::GetPlayerInfoEach(int playerId, std::function<void(engine::Ref<PlayerInfo>)> cb) {
    ServerOverlay::send("player/player_info",
                        [cb = std::move(cb)](Response& res) {
                            engine::Json info = res.json.isObject() ? res.json["player_info"] : engine::Json();
                            engine::Ref<PlayerInfo> profile;
                            if (info.isObject()) profile = foundation::Bean::makeBean<PlayerInfo>(info);
                            if (cb) cb(profile);
                            ServerOverlay::hide();
                        },
                        {{"player_id", playerId}});
}

void PlayerLogic::GetPlayerBuff(int buffId, std::function<void()> cb) {
    _playerBuffCb = std::move(cb);
    ServerOverlay::send("player/player_buff", &PlayerLogic::AfterGetPlayerBuff, {{"buff_id", buffId}});
}

// The reply also carries the adv and mission states; all three are stored before the callback,
// which can then read them together.
void PlayerLogic::AfterGetPlayerBuff(Response& res) {
    PlayerDataSet::SetPlayerBuff(res.json["player_buff"]);
    AdvContentsDataSet::SetPlayerAdv(res.json[PlayerAdv::KEY]);
    MissionDataSet::SetCanClearViewList(res, true);
    if (_playerBuffCb) _playerBuffCb();
    ServerOverlay::hide();
}

void PlayerLogic::SendPaid(const std::string& action, std::function<void(foundation::Response&)> after,
                           std::function<void()> again, const foundation::Params& params,
                           std::vector<std::string> reads) {
    // A reply overtaken by the player's later try asks the same again as a failure does.
    foundation::Comm::WhenOvertaken overtaken([again, reads] { AskHoldingsAgain(again, reads); });
    // `again` and `reads` are moved only here, after the overtaken handler above took its own
    // copies; moving them earlier would leave one of the two paths with nothing to run.
    ServerOverlay::sendThenOnFailure(
        action, std::move(after),
        [again = std::move(again), reads = std::move(reads)] { AskHoldingsAgain(again, reads); }, params);
}

void PlayerLogic::SendPaid(const std::string& action, std::function<void(foundation::Response&)> after,
                           std::function<void(foundation::Response&)> fail, std::function<void()> again,
                           const foundation::Params& params, std::vector<std::string> reads) {
    foundation::Comm::WhenOvertaken overtaken([again, reads] { AskHoldingsAgain(again, reads); });
    ServerOverlay::send(
        action, std::move(after),
        [fail = std::move(fail), again = std::move(again), reads = std::move(reads)](Response& res) {
            // The caller's own handling comes first and sees the failed reply; the holdings are
            // asked for only afterwards, so at this point they are still the ones from before.
            if (fail) fail(res);
            AskHoldingsAgain(again, reads);
        },
        params);
}

// `done` runs whether or not the holdings arrive, so a caller is never left waiting on a failed
// refresh and must not assume new numbers. `finish` is copied into both handlers, and only one of
// them is meant to close the overlay shown here.
void PlayerLogic::AskHoldingsAgain(std::function<void()> done, std::vector<std::string> reads) {
    ServerOverlay::show();
    auto finish = [done = std::move(done)] {
        // Hidden before `done`, because `done` may start a request with its own overlay, as the
        // world map's refresh does.
        ServerOverlay::hide();
        if (done) done();
    };
    Comm::request(
        CommType::main, "player/main",
        [finish, reads = std::move(reads)](Response& res) {
            const auto& r = res.json;
            // Resource and cash are tested separately: a reply that brings only one updates that
            // one and leaves the other as it was.
            if (r.isObject() && r["player_resource"].isObject()) PlayerDataSet::SetPlayerResource(r["player_resource"]);
            if (r.isObject() && r["player_cash"].isObject()) PlayerDataSet::setPlayerCash(r["player_cash"]);
            startup::StartFlowLogin::gameDataTakenAgain(r, reads);
            finish();
        },
        [finish](Response&) { finish(); });
}

void PlayerLogic::startNewbieRanking() {
    ServerOverlay::send("player/newbie_ranking_start", &PlayerLogic::AfterStartNewbieRanking);
}
void PlayerLogic::endNewbieRanking() {
    ServerOverlay::send("player/newbie_ranking_end", &PlayerLogic::AfterEndNewbieRanking);
}

void PlayerLogic::refreshNewbieRanking(std::function<void()> cb) {
    _newbieRefreshCb = std::move(cb);
    Comm::request(CommType::main, "player/newbie_ranking_refresh", &PlayerLogic::AfterRefreshNewbieRanking);
}

void PlayerLogic::checkNewbieRanking(std::function<void()> cb) {
    _newbieCheckCb = std::move(cb);
    ServerOverlay::send("player/newbie_check_ranking", &PlayerLogic::AfterCheckNewbieRanking);
}

void PlayerLogic::rewardNewbieRanking(std::function<void()> cb) {
    _newbieRewardCb = std::move(cb);
    ServerOverlay::send("player/newbie_ranking_reward", &PlayerLogic::AfterRewardNewbieRanking);
}

void PlayerLogic::AfterStartNewbieRanking(Response& res) {
    PlayerDataSet::SetPlayerNewbie(res.json["player_newbie"]);
    ServerOverlay::hide();
    MM::pub(MMKey::NewbieRankingRefresh);
}

// The end reply has the same shape as the start reply: it brings the player_newbie record, and the
// same refresh notice follows.
void PlayerLogic::AfterEndNewbieRanking(Response& res) { AfterStartNewbieRanking(res); }

// Does not share AfterStartNewbieRanking, since that one hides an overlay and this request never
// showed one.
void PlayerLogic::AfterRefreshNewbieRanking(Response& res) {
    PlayerDataSet::SetPlayerNewbie(res.json["player_newbie"]);
    if (_newbieRefreshCb) _newbieRefreshCb();
    MM::pub(MMKey::NewbieRankingRefresh);
}

// Publishes no refresh notice, unlike its neighbours; only the caller's callback learns of the new
// record.
void PlayerLogic::AfterCheckNewbieRanking(Response& res) {
    PlayerDataSet::SetPlayerNewbie(res.json["player_newbie"]);
    if (_newbieCheckCb) _newbieCheckCb();
    ServerOverlay::hide();
}

// Each ranking with a matching row adds three lines, stage first: two matches give six lines, one
// gives three, none gives an empty list.
std::vector<foundation::ResultItemRef> PlayerLogic::newbieRewardLines(int stageRank, int heroRank) {
    std::vector<foundation::ResultItemRef> lines;
    auto add = [&](const engine::Ref<NewbieRankingRewardModel>& row) {
        // A rank no row covers gives no lines of that ranking rather than failing the whole reward.
        if (!row) return;
        lines.push_back(foundation::ResultItemUtil::MakeResultItem(row->reward_target_1, 0, row->reward_amount_1));
        lines.push_back(foundation::ResultItemUtil::MakeResultItem(row->reward_target_2, 0, row->reward_amount_2));
        lines.push_back(foundation::ResultItemUtil::MakeResultItem(row->reward_target_3, 0, row->reward_amount_3));
    };
    add(PlayerDataSet::GetNewbieRankingRewardModelByRank(NewbieRankingType::Stage, stageRank));
    add(PlayerDataSet::GetNewbieRankingRewardModelByRank(NewbieRankingType::Hero, heroRank));
    return lines;
}

void PlayerLogic::AfterRewardNewbieRanking(Response& res) {
    // The ranks are copied out before the reply's record replaces the current one, because the
    // reward list below is built from the ranks the player held when asking. Without a record both
    // are 0.
    auto before = PlayerDataSet::playerNewbie();
    int stageRank = before ? before->cur_stage_rank : 0;
    int heroRank = before ? before->cur_hero_rank : 0;
    PlayerDataSet::SetPlayerNewbie(res.json["player_newbie"]);
    MailDataSet::SetExistNewMail(res.json);
    if (_newbieRewardCb) _newbieRewardCb();
    ServerOverlay::hide();
    // The rewards arrive by mail, which the reward list's notice says.
    UIManager::show(
        UI::Type::RewardList,
        PopupRewardList::MakeParam(newbieRewardLines(stageRank, heroRank), std::nullopt, nullptr, true, false, false),
        false);
    MM::pub(MMKey::NewbieRankingRefresh);
}

// Both callbacks are replaced on each call, so an empty `failCb` also clears the one from an
// earlier use and cannot set off a stale handler.
void StorehouseLogic::UsePickItem(foundation::ResultItemTarget pickTarget, int pickItemId, int pickId, int useCount,
                                  int version, LinesCallback cb, std::function<void()> failCb) {
    _usePickItemCb = std::move(cb);
    _usePickItemFailCb = std::move(failCb);
    ServerOverlay::send("storehouse/use_pick_item", &StorehouseLogic::AfterUsePickItem,
                        &StorehouseLogic::FailUsePickItem,
                        {{"pick_target", pickTarget},
                         {"pick_item_id", pickItemId},
                         {"pick_id", pickId},
                         {"use_count", useCount},
                         {"version", version}});
}

void StorehouseLogic::AfterUsePickItem(Response& res) {
    auto lines = foundation::ResultItemUtil::setResultItemAndGetAcquireList(res.json);
    // A reply that yields no list becomes an empty vector, so the callback runs on success in
    // either case and should accept zero lines.
    if (_usePickItemCb) _usePickItemCb(lines.value_or(std::vector<foundation::ResultItemRef>{}));
    ServerOverlay::hide();
}

void StorehouseLogic::FailUsePickItem(Response&) {
    if (_usePickItemFailCb) _usePickItemFailCb();
    ServerOverlay::hide();
}

}  // namespace features
