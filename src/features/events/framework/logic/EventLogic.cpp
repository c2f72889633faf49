/*
 * Sends the event requests to the server and turns their replies into stored state for the
 * screens. A typical request method keeps the caller's callback in a static slot, and its After
 * handler writes the reply into the data sets, runs the slot and takes the server overlay down. A
 * slot holds one callback, so a second request through it before the first reply replaces the
 * first caller's callback. Actions paid in tickets or tokens go through sendPaid, which asks for
 * the event's page again after a failure. The daily start check has its own retry loop, and reset
 * empties the slots.
 */
#include "features/events/framework/logic/EventLogic.h"

#include "features/events/daily/screens/banner/PopupBannerList.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using Lines = std::vector<ResultItemRef>;

namespace {

// Callbacks are optional throughout: an empty one is skipped, so callers may pass nullptr.
template <class F, class... A>
void run(const F& cb, A&&... args) {
    if (cb) cb(std::forward<A>(args)...);
}

// A reply without a list of gains yields an empty list, so callers can loop over it or merge it
// without a check.
Lines gained(const Json& payload) { return ResultItemUtil::setResultItemAndGetAcquireList(payload).value_or(Lines{}); }

/// A whole number the server may write as a number or as text; the fallback for anything else.
int intOf(const Json& payload, const char* key, int fallback) {
    return foundation::Bean::GetJsonInt(payload, key, fallback);
}

/// Runs a step later in game time on a root that lives as long as the game; at once when there is none.
void later(float seconds, std::function<void()> step) {
    engine::Component* host = EventLogic::retryHost.tryGet();
    if (!host) host = startup::GameMain::instance;
    if (!host) host = startup::UIMain::instance;
    if (!host) {
        step();
        return;
    }
    // The wait is a static function taking its arguments by value, so the seconds and the step are
    // copied into the coroutine's own frame and outlive this call. A capturing lambda used as a
    // coroutine would lose its captures once the lambda object was gone.
    struct Wait {
        static engine::Routine after(float s, std::function<void()> f) {
            co_await foundation::GameTimeManager::WaitForSecondsRealtime(s);
            f();
        }
    };
    host->startRoutine(Wait::after(seconds, std::move(step)));
}

// The names are local to this file, which is why AfterMissionAllClear, a class member, takes the
// kind as a plain int.
enum EventKind { SeasonalKind = 0, DungeonKind = 1, ShortKind = 2 };

/// A page request; with `failed`, its failure tells the player nothing and runs `failed`.
void sendPage(const char* action, foundation::ResponseCallback after, EventLogic::Action failed) {
    // Without a failure action the overlay's own send does the work. With one, the overlay is
    // shown here by hand and must come down on both ways out: the failure lambda hides it below,
    // and the page's After handler hides it on success.
    if (!failed) return ServerOverlay::send(action, std::move(after));
    ServerOverlay::show();
    Comm::request(CommType::main, action, std::move(after), [failed = std::move(failed)](Response&) {
        ServerOverlay::hide();
        failed();
    });
}

/// An action paid in an event's tickets or tokens: after any failure the holdings, then the event's page (which
/// carries the event's record), then the seasonal or the dungeon event's tickets announced to its screens (the
/// dungeon's floor tickets and tokens too, to its floor page and popup), then `failed`. The page asked again tells
/// nothing when it fails too, as the player was told of the action's failure, and `failed` runs all the same, so no
/// screen is left waiting.
void sendPaid(EventKind kind, const std::string& action, foundation::ResponseCallback after, EventLogic::Action failed,
              const foundation::Params& params) {
    PlayerLogic::SendPaid(
        action, std::move(after),
        [kind, failed = std::move(failed)] {
            // Takes its own copy of the failure action, because it has to outlive this lambda
            // until the page request ends.
            auto done = [kind, failed] {
                if (kind == SeasonalKind) MM::pub(MMKey::ChangeSeasonalMiniGameTicket);
                if (kind == DungeonKind) {
                    MM::pub(MMKey::ChangeDungeonMiniGameTicket);
                    MM::pub(MMKey::ChangeDungeonTicket);
                }
                run(failed);
            };
            // The same step is passed as the page's callback and as its failure action, so it runs
            // whichever way the page request ends. Passing a failure action also selects the quiet
            // branch of sendPage. The call takes over that page's callback slot, replacing a
            // callback still waiting there.
            if (kind == SeasonalKind) EventLogic::SeasonalEventPage(done, done);
            if (kind == DungeonKind) EventLogic::DungeonEventPage(done, done);
            if (kind == ShortKind) EventLogic::ShortEventPage(done, done);
        },
        params);
}

// For the actions that exist in a seasonal and a dungeon form only; requests of the short event
// name ShortKind themselves.
EventKind kindOf(bool isSeasonal) { return isSeasonal ? SeasonalKind : DungeonKind; }
}  // namespace

// ---- the calendar and the day ----

void EventLogic::eventList(foundation::ResponseCallback cb) { Comm::request("event/event_list", std::move(cb)); }

// The ids travel as text: 3 and 12 are sent as the list "3", "12" under "event_list".
void EventLogic::eventData(foundation::ResponseCallback cb, const std::vector<int>& eventIds) {
    std::vector<std::string> ids;
    for (int id : eventIds) ids.push_back(std::to_string(id));
    Comm::request("event/event_data", std::move(cb),
                  engine::Dict<std::string, std::vector<std::string>>{{"event_list", ids}});
}

// Starts the check, or with isFailed repeats it. Only a fresh start zeroes the counter and shows
// the overlay, so the overlay is shown once and stays up through the pauses between tries. It
// comes down in the success handler or when the failure handler gives up.
void EventLogic::CheckEventStart(Action cb, bool isFailed) {
    _checkEventCb = std::move(cb);
    if (!isFailed) {
        _checkEventStartAttempt = 0;
        ServerOverlay::show();
    }
    // Counts the send about to be made, so the first one is attempt 1 and the failure handler can
    // compare the number with the limit directly.
    ++_checkEventStartAttempt;
    Comm::request(CommType::main, "event/check_event_start", &EventLogic::AfterCheckEventStart,
                  &EventLogic::AfterCheckEventStartFailed);
}

// Stores the day's event states before the callback runs, so the callback already reads the new
// day. The counter goes back to 0 because the series of tries is over.
void EventLogic::AfterCheckEventStart(Response& res) {
    const Json& r = res.json;
    _checkEventStartAttempt = 0;
    EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    EventDataSet::SetPlayerSeasonalShop(r["player_event_seasonal_shop"]);
    EventDataSet::SetPlayerDungeon(r[PlayerEventDungeon::KEY]);
    EventDataSet::SetPlayerDungeonShop(r["player_event_dungeon_shop"]);
    EventDataSet::SetPlayerShort(r[PlayerEventShort::KEY]);
    // The mission lists are touched only when the server really wrote a boolean; a reply without
    // the flag leaves them alone.
    if (r["seasonal_mission_is_delete"].isBool())
        MissionDataSet::DeletePlayerMissionSeasonalEvent(r["seasonal_mission_is_delete"].asBool());
    if (r["dungeon_mission_is_delete"].isBool())
        MissionDataSet::DeletePlayerMissionDungeonEvent(r["dungeon_mission_is_delete"].asBool());
    MissionDataSet::SetCanClearViewList(r, true);
    run(_checkEventCb);
    ServerOverlay::hide();
}

// Sorts a failure into three cases. Status 503 or 409 stops the stage sync and leads to a popup
// that quits the game, with no further try. Any other status is tried again after a pause until
// the limit is reached, and then the player is told. The stored callback is not run by any of
// these.
void EventLogic::AfterCheckEventStartFailed(Response& res) {
    if (res.statusCode == 503 || res.statusCode == 409) {
        PlayerStageInfo::SyncStop = true;
        std::string key = res.statusCode == 503 ? "SERVER_server_in_maintenance" : "SERVER_duplicate_user";
        Comm::showSystemPopup(Locale::get(key, key), [] { Comm::quitApplication(); });
        ServerOverlay::hide();
        return;
    }
    // The counter includes the send that has just failed. With a limit of 3, for example, failures
    // 1 and 2 would each schedule another send and failure 3 would end here.
    if (_checkEventStartAttempt >= CheckEventStartTries) {
        // The day's states stay as they were; the next day, or the next page request, brings them.
        Log::e("[EventLogic] the event start check failed", _checkEventStartAttempt, "times; last status",
               res.statusCode);
        _checkEventStartAttempt = 0;
        ServerOverlay::hide();
        Comm::showSystemPopup(Locale::get("SERVER_comm_error", "SERVER_comm_error"), nullptr);
        return;
    }
    float pause = checkEventStartPause(_checkEventStartAttempt);
    Log::w("[EventLogic] the event start check failed with status", res.statusCode, "; sending it again in", pause,
           "s");
    // The stored callback is passed by value, so CheckEventStart gets a copy and can move it back
    // into the same slot. Passing true keeps the counter running; false would start the series
    // again and never reach the limit.
    later(pause, [] { CheckEventStart(_checkEventCb, true); });
}

void EventLogic::Refresh() { Comm::request("event/refresh", nullptr); }

// Neither request has a callback: the refresh reply is not used here, and the start check stores
// its results through its own handler.
void EventLogic::OnNewDay() {
    Refresh();
    CheckEventStart(nullptr, false);
}

// ---- pages ----

void EventLogic::SeasonalEventPage(Action cb, Action failed) {
    _seasonalEventPageCb = std::move(cb);
    sendPage("event/seasonal_event_page", &EventLogic::AfterSeasonalEventPage, std::move(failed));
}

// The order matters: the event, pass and shop rows and the claimable marks are stored first, then
// the summary of what can be claimed is worked out, and only then does the callback run. A screen
// redrawn from the callback would otherwise show the old state.
void EventLogic::AfterSeasonalEventPage(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    PassDataSet::SetPlayerPassSeasonList(r["player_season_pass_list"]);
    EventDataSet::SetPlayerSeasonalShop(r["player_event_seasonal_shop"]);
    MissionDataSet::SetCanClearViewList(r, true);
    MissionDataSet::CheckExistCanClear();
    run(_seasonalEventPageCb);
    ServerOverlay::hide();
}

void EventLogic::DungeonEventPage(Action cb, Action failed) {
    _dungeonEventPageCb = std::move(cb);
    sendPage("event/dungeon_event_page", &EventLogic::AfterDungeonEventPage, std::move(failed));
}

// Follows the same order as the seasonal page, with the dungeon's record and shop.
void EventLogic::AfterDungeonEventPage(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerDungeon(r[PlayerEventDungeon::KEY]);
    PassDataSet::SetPlayerPassSeasonList(r["player_season_pass_list"]);
    EventDataSet::SetPlayerDungeonShop(r["player_event_dungeon_shop"]);
    MissionDataSet::SetCanClearViewList(r, true);
    MissionDataSet::CheckExistCanClear();
    run(_dungeonEventPageCb);
    ServerOverlay::hide();
}

// A lighter request than DungeonEventPage: its handler stores the player's dungeon record only and
// leaves passes, shop and missions as they are.
void EventLogic::DungeonPage(Action cb) {
    _dungeonPageCb = std::move(cb);
    ServerOverlay::send("event/dungeon_page", &EventLogic::AfterDungeonPage);
}

void EventLogic::AfterDungeonPage(Response& res) {
    EventDataSet::SetPlayerDungeon(res.json[PlayerEventDungeon::KEY]);
    run(_dungeonPageCb);
    ServerOverlay::hide();
}

void EventLogic::ShortEventPage(Action cb, Action failed) {
    _shortEventPageCb = std::move(cb);
    sendPage("event/short_event_page", &EventLogic::AfterShortEventPage, std::move(failed));
}

// Stores the missions and their counts before the claimable flags are worked out further down, as
// those flags depend on them.
void EventLogic::AfterShortEventPage(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerShort(r[PlayerEventShort::KEY]);
    EventDataSet::SetPlayerShortShop(r["player_event_short_shop"]);
    MissionDataSet::SetMissionEventShort(r[MissionDataSet::SHORT_EVENT_KEY]);
    MissionDataSet::SetMissionEventShortCount(r[MissionDataSet::SHORT_EVENT_COUNT_KEY]);
    EventDataSet::SetPlayerShortTrading(r[PlayerEventShortTrading::KEY]);
    // The page brings the missions' states (the sign-in does not): the claimable flags follow them, as after the
    // other event pages, so that the tab's Claim all and its markers agree with its slots.
    MissionDataSet::CheckExistCanClear();
    run(_shortEventPageCb);
    ServerOverlay::hide();
}

// ---- the dungeon ----

void EventLogic::DungeonBattleStart(int floor, Action cb, Action failed) {
    // The same slot serves the start and the end of a battle, so the end must not be sent before
    // the start's reply has run its callback.
    _dungeonBattleCb = std::move(cb);
    // Not a paid request: a failure runs the caller's action directly, without asking for the
    // event page again.
    ServerOverlay::sendThenOnFailure("event/dungeon_battle_start", &EventLogic::AfterDungeonBattleStart,
                                     [failed] { run(failed); }, {{"floor", floor}});
}

// The overlay goes down before the callback here, unlike in the page handlers, so whatever the
// callback opens starts without it.
void EventLogic::AfterDungeonBattleStart(Response& res) {
    EventDataSet::SetPlayerDungeon(res.json[PlayerEventDungeon::KEY]);
    ServerOverlay::hide();
    run(_dungeonBattleCb);
}

void EventLogic::DungeonBattleEnd(int battleId, int level, Action cb, Action failed) {
    _dungeonBattleCb = std::move(cb);
    sendPaid(DungeonKind, "event/dungeon_battle_end", &EventLogic::AfterDungeonBattleEnd, std::move(failed),
             {{"battle_id", battleId}, {"level", level}});
}

// The callback gets no arguments: the lines gained are left in the reward list of EventDataSet,
// which must be filled before the callback runs.
void EventLogic::AfterDungeonBattleEnd(Response& res) {
    MissionDataSet::SetCanClearViewList(res.json, true);
    // The new floor list, tickets and tokens come inside the reward and cost lines.
    EventDataSet::SetRewardList(gained(res.json));
    ServerOverlay::hide();
    run(_dungeonBattleCb);
}

// A sweep has its own callback slot but leaves its lines in the same reward list as a finished
// battle.
void EventLogic::DungeonSweep(int floor, int count, Action cb, Action failed) {
    _dungeonSweepCb = std::move(cb);
    sendPaid(DungeonKind, "event/dungeon_sweep", &EventLogic::AfterDungeonSweep, std::move(failed),
             {{"floor", floor}, {"count", count}});
}

void EventLogic::AfterDungeonSweep(Response& res) {
    MissionDataSet::SetCanClearViewList(res.json, true);
    EventDataSet::SetRewardList(gained(res.json));
    ServerOverlay::hide();
    run(_dungeonSweepCb);
}

// ---- missions and achievement tracks ----

void EventLogic::getSeasonalAchieveReward(int slotId, IntCallback cb) {
    // The seasonal and the dungeon claim share this slot and one handler; the lambda passed with
    // each request tells the handler which record the reply carries.
    _rewardCb = std::move(cb);
    ServerOverlay::send("event/get_seasonal_achieve_reward", [](Response& res) { AfterGetAchieveReward(true, res); },
                        {{"slot_id", slotId}});
}

void EventLogic::getDungeonAchieveReward(int slotId, IntCallback cb) {
    _rewardCb = std::move(cb);
    ServerOverlay::send("event/get_dungeon_achieve_reward", [](Response& res) { AfterGetAchieveReward(false, res); },
                        {{"slot_id", slotId}});
}

void EventLogic::AfterGetAchieveReward(bool isSeasonal, Response& res) {
    const Json& r = res.json;
    if (isSeasonal)
        EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    else
        EventDataSet::SetPlayerDungeon(r[PlayerEventDungeon::KEY]);
    // The number goes to the callback as the server wrote it, and is 0 when the reply has no
    // readable value.
    int start = intOf(r, "start_reward_slot_id", 0);
    MailDataSet::SetExistNewMail(r);
    ServerOverlay::hide();
    run(_rewardCb, start);
}

void EventLogic::missionAllClear(bool isSeasonal, Action cb) {
    _allClearCb = std::move(cb);
    // Kept as an int so that the reply's lambda can hand it to AfterMissionAllClear.
    int kind = isSeasonal ? SeasonalKind : DungeonKind;
    ServerOverlay::send(isSeasonal ? "event/seasonal_mission_all_clear" : "event/dungeon_mission_all_clear",
                        [kind](Response& res) { AfterMissionAllClear(kind, res); });
}

void EventLogic::shortMissionAllClear(Action cb) {
    _allClearCb = std::move(cb);
    ServerOverlay::send("event/short_mission_all_clear", [](Response& res) { AfterMissionAllClear(ShortKind, res); });
}

// One handler for three events: the kind decides which player record and which mission list are
// read from the reply, while the rewards and announcements are the same for all.
void EventLogic::AfterMissionAllClear(int kind, Response& res) {
    const Json& r = res.json;
    if (kind == SeasonalKind) EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    if (kind == DungeonKind) EventDataSet::SetPlayerDungeon(r[PlayerEventDungeon::KEY]);
    if (kind == ShortKind) EventDataSet::SetPlayerShort(r[PlayerEventShort::KEY]);
    if (kind == SeasonalKind) MissionDataSet::SetPlayerMissionSeasonalEvent(r["player_mission_event_seasonal_list"]);
    if (kind == DungeonKind) MissionDataSet::SetPlayerMissionDungeonEvent(r["player_mission_event_dungeon_list"]);
    if (kind == ShortKind) MissionDataSet::SetMissionEventShort(r[MissionDataSet::SHORT_EVENT_KEY]);
    MissionDataSet::SetRewardList(ResultItemUtil::MergeResultItemList(gained(r)));
    // Must follow the new mission lists and precede the announcement, so that listeners to
    // EventMissionUpdate find claimable flags that agree with the missions.
    MissionDataSet::CheckExistCanClear();
    MM::pub(MMKey::EventMissionUpdate);
    ServerOverlay::hide();
    run(_allClearCb);
}

void EventLogic::miniGameMissionClear(bool isSeasonal, Action cb) {
    _miniGameMissionCb = std::move(cb);
    ServerOverlay::send(isSeasonal ? "event/seasonal_miniGame_mission_clear" : "event/dungeon_miniGame_mission_clear",
                        &EventLogic::AfterMiniGameMissionClear);
}

// The handler is not told which event was asked for, so it passes on both records of the reply.
void EventLogic::AfterMiniGameMissionClear(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    EventDataSet::SetPlayerDungeon(r[PlayerEventDungeon::KEY]);
    // Uses the full list of result lines, not only the gained ones that the other claims keep.
    EventDataSet::SetRewardList(ResultItemUtil::setResultItemList(r).value_or(Lines{}));
    ServerOverlay::hide();
    run(_miniGameMissionCb);
}

// ---- mini-games ----

int EventLogic::AfterMiniGame(Response& res, const char* slotKey) {
    const Json& r = res.json;
    // The common part of every mini-game reply: rewards, season pass and claimable marks are
    // stored before PassSeasonUpdate is announced, so its listeners read the new pass. The overlay
    // is already down when the game's own callback runs.
    EventDataSet::SetMiniGameRewardList(gained(r));
    PassDataSet::SetPlayerPassSeason(r["player_pass_season"]);
    MissionDataSet::SetCanClearViewList(r, true);
    MM::pub(MMKey::PassSeasonUpdate);
    ServerOverlay::hide();
    // Turns the server's number, counted from 1, into an index from 0: slot 1 becomes 0 and slot 8
    // becomes 7. A missing or unreadable value gives 0 - 1 = -1, the same answer as for a game
    // without a slot key, so -1 means that no slot is known.
    return slotKey ? intOf(r, slotKey, 0) - 1 : -1;
}

// The argument is evaluated before the callback is called, so the rewards are stored by the time
// the wheel learns its slot.
void EventLogic::AfterRoulette(Response& res) { run(_rouletteCb, AfterMiniGame(res, "roulette_slot_id")); }
// Serves both stacking and completing; no slot is asked for, and the -1 that comes back is
// dropped.
void EventLogic::AfterOven(Response& res) {
    AfterMiniGame(res, nullptr);
    run(_ovenCb);
}
void EventLogic::AfterStarMachine(Response& res) {
    AfterMiniGame(res, nullptr);
    run(_starMachineCb);
}
// The dice result goes through the same subtraction, so a throw of 4 reaches the callback as 3.
void EventLogic::AfterBlueMarble(Response& res) { run(_blueMarbleCb, AfterMiniGame(res, "dice_result_eyes")); }
void EventLogic::AfterMooncake(Response& res) { run(_mooncakeCb, AfterMiniGame(res, "mooncake_slot_id")); }

// This and the other mini-games are paid actions: if the request fails, the seasonal or dungeon
// page is asked for again and the ticket change announced before the failure action runs.
void EventLogic::roulette(bool isSeasonal, int id, IntCallback cb, bool useMulti, Action failed) {
    _rouletteCb = std::move(cb);
    sendPaid(kindOf(isSeasonal), "event/roulette", &EventLogic::AfterRoulette, std::move(failed),
             {{"is_seasonal", isSeasonal}, {"id", id}, {"use_multi", useMulti}});
}

void EventLogic::ovenStack(bool isSeasonal, int id, bool isMax, Action cb, Action failed) {
    _ovenCb = std::move(cb);
    sendPaid(kindOf(isSeasonal), "event/oven_stack", &EventLogic::AfterOven, std::move(failed),
             {{"is_seasonal", isSeasonal}, {"id", id}, {"is_max", isMax}});
}

void EventLogic::ovenComplete(bool isSeasonal, int id, Action cb, Action failed) {
    // Shares its slot and its handler with ovenStack, so the two must not be in flight together.
    _ovenCb = std::move(cb);
    sendPaid(kindOf(isSeasonal), "event/oven_complete", &EventLogic::AfterOven, std::move(failed),
             {{"is_seasonal", isSeasonal}, {"id", id}});
}

void EventLogic::starMachine(bool isSeasonal, int id, bool useMulti, Action cb, Action failed) {
    _starMachineCb = std::move(cb);
    sendPaid(kindOf(isSeasonal), "event/starmachine", &EventLogic::AfterStarMachine, std::move(failed),
             {{"is_seasonal", isSeasonal}, {"id", id}, {"use_multi", useMulti}});
}

void EventLogic::blueMarble(bool isSeasonal, int id, IntCallback cb, Action failed) {
    _blueMarbleCb = std::move(cb);
    sendPaid(kindOf(isSeasonal), "event/bluemarble", &EventLogic::AfterBlueMarble, std::move(failed),
             {{"is_seasonal", isSeasonal}, {"id", id}});
}

void EventLogic::Mooncake(bool isSeasonal, int id, IntCallback cb, bool useMulti, Action failed) {
    _mooncakeCb = std::move(cb);
    sendPaid(kindOf(isSeasonal), "event/mooncake", &EventLogic::AfterMooncake, std::move(failed),
             {{"is_seasonal", isSeasonal}, {"id", id}, {"use_multi", useMulti}});
}

// ---- the short event ----

void EventLogic::EventShortMiniGameOpen(int tile, LineCallback cb, Action failed) {
    // The tile's number is sent as "obj_id". After a failure the short event's page brings the
    // player's record back in step with the server.
    _shortMiniGameCb = std::move(cb);
    sendPaid(ShortKind, "event/short_mini_game", &EventLogic::AfterShortMiniGame, std::move(failed),
             {{"obj_id", tile}});
}

// The new board state is stored first, so the callback can draw the opened tile from it; the
// overlay stays up until the callback returns.
void EventLogic::AfterShortMiniGame(Response& res) {
    EventDataSet::SetPlayerShort(res.json[PlayerEventShort::KEY]);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    run(_shortMiniGameCb, line);
    ServerOverlay::hide();
}

void EventLogic::EventShortMiniGameNextFloor(int floor, LineCallback cb) {
    // Moving on is sent as a plain request, not a paid one, and takes no failure action.
    _nextStageCb = std::move(cb);
    ServerOverlay::send("event/short_mini_game_next_floor", &EventLogic::AfterNextFloor, {{"floor", floor}});
}

void EventLogic::AfterNextFloor(Response& res) {
    EventDataSet::SetPlayerShort(res.json[PlayerEventShort::KEY]);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    run(_nextStageCb, line);
    ServerOverlay::hide();
}

void EventLogic::GetShortScoreReward(int day, LinesCallback cb) {
    (void)day;
    _scoreRewardCb = std::move(cb);
    ServerOverlay::send("event/short_score_reward", &EventLogic::AfterGetShortScoreReward);
}

void EventLogic::AfterGetShortScoreReward(Response& res) {
    EventDataSet::SetPlayerShort(res.json[PlayerEventShort::KEY]);
    // The day's rewards come by mail: the list is made from the table for the day the new state names.
    Lines list;
    // Read after the new state was stored, since its score_reward selects the day: if it says 3,
    // the rows of day 3 make the list. When the event's row, the player's state or the day's rows
    // are missing, the list stays empty and the callback still runs.
    auto row = EventDataSet::getNowShortModel();
    auto state = EventDataSet::_playerEventShort;
    if (row && state)
        if (auto rows = EventDataSet::GetEventShortScoreModelList(row->id, state->score_reward))
            for (auto& score : *rows)
                list.push_back(
                    ResultItemUtil::MakeResultItem(score->reward_type, score->reward_id, score->reward_value));
    run(_scoreRewardCb, list);
    ServerOverlay::hide();
}

void EventLogic::ShortTrade(int shortEventId, int floor, int idx, int pickId, LinesCallback cb, Action failed) {
    _tradeShortCb = std::move(cb);
    sendPaid(ShortKind, "event/short_trade", &EventLogic::AfterShortTrade, std::move(failed),
             {{"short_event_id", shortEventId}, {"floor", floor}, {"idx", idx}, {"pick_id", pickId}});
}

void EventLogic::AfterShortTrade(Response& res) {
    // The trading record is stored separately from the player's short event record, which this
    // reply handler does not touch.
    EventDataSet::SetPlayerShortTrading(res.json[PlayerEventShortTrading::KEY]);
    auto lines = gained(res.json);
    run(_tradeShortCb, lines);
    ServerOverlay::hide();
}

void EventLogic::ShortBingoOpen(int shortEventId, int cell, Action cb, Action failed) {
    _bingoOpenCb = std::move(cb);
    // The floor is not a parameter but is taken from the stored state at the moment of sending;
    // without a state, 0 is sent.
    auto state = EventDataSet::_playerEventShort;
    sendPaid(ShortKind, "event/short_bingo_open", &EventLogic::AfterBingoOpen, std::move(failed),
             {{"short_event_id", shortEventId}, {"floor", state ? state->floor : 0}, {"obj_id", cell}});
}

void EventLogic::AfterBingoOpen(Response& res) {
    // The overlay comes down first because a popup may open below, before the callback has run.
    ServerOverlay::hide();
    EventDataSet::SetPlayerShort(res.json[PlayerEventShort::KEY]);
    EventDataSet::SetBingoRewardList(res.json["short_bingo_model"]);
    // Fetched again after the reply was stored, so the test below sees the new board and not the
    // one before the move.
    auto state = EventDataSet::_playerEventShort;
    // A fresh board means the server moved the player to the next floor.
    if (state && state->obj_opened.empty())
        UIManager::show(UI::Type::CommonPopup,
                        PopupCommon::makeParam(CommonPopupType::Yes, Locale::get("EVENT.BINGO_NEXT_FLOOR"), nullptr,
                                               nullptr, Locale::get("COMMON.CONFIRM")));
    run(_bingoOpenCb);
}

// ---- token shops ----

void EventLogic::seasonalBuy(int seasonalEventId, int shopId, int pickId, int count, LinesCallback cb, Action failed) {
    _buySeasonalCb = std::move(cb);
    sendPaid(SeasonalKind, "event/seasonal_buy", &EventLogic::AfterSeasonalBuy, std::move(failed),
             {{"seasonal_event_id", seasonalEventId}, {"shop_id", shopId}, {"pick_id", pickId}, {"count", count}});
}

platform::TrackingParam EventLogic::seasonalBuyTracking(const Lines& lines, int64_t now) {
    // One record holds a single gain and a single cost, so the last line of each sort wins. Any
    // line that is not an Acquire counts as spent. With two gains and one cost, the second gain
    // and the cost are reported.
    ResultItemRef lastGained, lastSpent;
    for (auto& line : lines) (line->type == ResultItem::Type::Acquire ? lastGained : lastSpent) = line;
    // Writes a line as target name, reward id and amount joined by "|", so id 5 and amount 10 end
    // in "|5|10". A missing line gives an empty text.
    auto form = [](const ResultItemRef& line) {
        return line ? std::string(engine::enumName(line->target)) + "|" + std::to_string(line->reward_id) + "|" +
                          std::to_string(line->amount)
                    : std::string();
    };
    // The list is flat, with names and values taking turns; an entry has to be added or removed as
    // a pair, or the ones after it shift.
    return platform::AmbriskManager::CreateTrackingExtendParam(
        {"is_status", 1, "convert_time", now, "convert_res", form(lastGained), "convert_name",
         lastGained ? ResultItemUtil::GetName(lastGained->target, lastGained->reward_id) : "", "convert_cost",
         form(lastSpent)});
}

void EventLogic::AfterSeasonalBuy(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    EventDataSet::SetPlayerSeasonalShop(r["player_event_seasonal_shop"]);
    // The whole list is kept, costs included, because the tracking record at the end needs the
    // spent line as well. The player's callback gets only the gains, with the Acquire lines picked
    // out and then merged.
    auto all = ResultItemUtil::setResultItemList(r).value_or(Lines{});
    Lines got;
    for (auto& line : all)
        if (line->type == ResultItem::Type::Acquire) got.push_back(line);
    run(_buySeasonalCb, ResultItemUtil::MergeResultItemList(got));
    ServerOverlay::hide();
    // The record is made once the player has the purchase: its time is the server's time after the callback.
    auto param = seasonalBuyTracking(all, foundation::TimeControl::getCurrentServerTime());
    platform::AmbriskManager::TrackingInfo("d0002", &param);
}

// A failed purchase asks for the dungeon's page again, which also restores its shop rows.
void EventLogic::dungeonBuy(int dungeonEventId, int shopId, int pickId, int count, LinesCallback cb, Action failed) {
    _buyDungeonCb = std::move(cb);
    sendPaid(DungeonKind, "event/dungeon_buy", &EventLogic::AfterDungeonBuy, std::move(failed),
             {{"dungeon_event_id", dungeonEventId}, {"shop_id", shopId}, {"pick_id", pickId}, {"count", count}});
}

void EventLogic::AfterDungeonBuy(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerDungeon(r[PlayerEventDungeon::KEY]);
    EventDataSet::SetPlayerDungeonShop(r["player_event_dungeon_shop"]);
    // No tracking record is made here, so the gained lines are enough and the costs need not be
    // kept.
    run(_buyDungeonCb, ResultItemUtil::MergeResultItemList(gained(r)));
    ServerOverlay::hide();
}

void EventLogic::ShortBuy(int shortEventId, int shopId, int pickId, int count, LineCallback cb, Action failed) {
    _buyShortCb = std::move(cb);
    sendPaid(ShortKind, "event/short_buy", &EventLogic::AfterShortBuy, std::move(failed),
             {{"short_event_id", shortEventId}, {"shop_id", shopId}, {"pick_id", pickId}, {"count", count}});
}

void EventLogic::AfterShortBuy(Response& res) {
    const Json& r = res.json;
    EventDataSet::SetPlayerShort(r[PlayerEventShort::KEY]);
    EventDataSet::SetPlayerShortShop(r["player_event_short_shop"]);
    auto got = gained(r);
    // The callback takes a single line: the first gain, or an empty reference when the reply
    // brought none. Callers must be ready for the empty one.
    run(_buyShortCb, got.empty() ? ResultItemRef() : got.front());
    ServerOverlay::hide();
}

// ---- the seasonal ranking ----

void EventLogic::rankingEventSeasonal(Action cb) {
    _rankingSeasonalCb = std::move(cb);
    ServerOverlay::send("event/ranking_event_seasonal", &EventLogic::AfterRankingEventSeasonal);
}

// Stores the player's own ranks and both lists before the callback and the closing announcement,
// so that either can redraw from complete data.
void EventLogic::AfterRankingEventSeasonal(Response& res) {
    const Json& r = res.json;
    MailDataSet::SetExistNewMail(r);
    EventDataSet::SetPlayerSeasonal(r[PlayerEventSeasonal::KEY]);
    // Set only when the reply carries the key; otherwise the fallback 0 would overwrite the rank
    // stored earlier.
    if (r.contains("reward_rank")) EventDataSet::setRewardSeasonalRank(intOf(r, "reward_rank", 0));
    RankingDataSet::setMyRankingEventSeasonal(r["rank_event_seasonal_player"]);
    RankingDataSet::setMyRankingEventSeasonalDaily(r["rank_event_seasonal_daily_player"]);
    RankingDataSet::setRankingEventSeasonalList(r["rank_event_seasonal_all"]);
    RankingDataSet::setRankingEventSeasonalDailyList(r["rank_event_seasonal_daily"]);
    run(_rankingSeasonalCb);
    ServerOverlay::hide();
    MM::pub(MMKey::EventRankingRefresh);
}

void EventLogic::afterBannerListPage(Response& res) {
    const Json& r = res.json;
    // Without a banner list there is nothing to show, so the waiting callback runs at once. On the
    // other path it is handed to the popup and not run here.
    if (!r.contains("banner_list")) {
        run(callbackBanner);
        return;
    }
    const Json& list = r["banner_list"];
    std::vector<engine::Ref<BannerBean>> rows;
    // Entries that are not records are logged and left out, so one bad entry does not cost the
    // others. A null list is accepted silently and any other wrong type is logged; in both cases
    // the popup opens with no rows.
    if (list.isArray()) {
        for (Json item : list.elements()) {
            if (item.isObject())
                rows.push_back(foundation::Bean::makeBean<BannerBean>(item));
            else
                Log::w("[EventLogic] a banner that is not a record is left out: " + item.describe());
        }
    } else if (!list.isNull()) {
        Log::w("[EventLogic] the banner list is not a list: " + list.describe());
    }
    UIManager::show(UI::Type::event_notice, PopupBannerList::makeParam(rows, callbackBanner));
}

// Empties the callback slots so that nothing captured by an earlier screen is kept or called. A
// reply that arrives later still stores its data, but run then skips the empty slot. A new slot
// has to be added here too.
void EventLogic::reset() {
    // A chained assignment copies each slot from the one on its right, so the slots are grouped by
    // callback type.
    callbackBanner = _checkEventCb = _seasonalEventPageCb = _dungeonEventPageCb = _shortEventPageCb = nullptr;
    _dungeonPageCb = _dungeonBattleCb = _dungeonSweepCb = nullptr;
    _rewardCb = _rouletteCb = _blueMarbleCb = _mooncakeCb = nullptr;
    _ovenCb = _allClearCb = _starMachineCb = _miniGameMissionCb = _rankingSeasonalCb = _bingoOpenCb = nullptr;
    _buySeasonalCb = _buyDungeonCb = _scoreRewardCb = _tradeShortCb = nullptr;
    _buyShortCb = _shortMiniGameCb = _shortMiniGameAutoCb = _nextStageCb = nullptr;
    _checkEventStartAttempt = 0;
    EventHotTimeLogic::reset();
    HolidayEventLogic::reset();
}

// ---- hot time ----

void EventHotTimeLogic::GetHotTimeReward(int eventId, Action cb) {
    _hotTimeClaimCb = std::move(cb);
    ServerOverlay::send("event/hot_time_get", &EventHotTimeLogic::AfterGetHotTimeReward, {{"event_id", eventId}});
}

void EventHotTimeLogic::AfterGetHotTimeReward(Response& res) {
    // The overlay is down before the callback, while the new record is stored in between, so the
    // callback reads the claimed state.
    ServerOverlay::hide();
    EventDataSet::SetPlayerHotTime(res.json[PlayerEventHotTime::KEY]);
    run(_hotTimeClaimCb);
}

// ---- holiday ----

void HolidayEventLogic::Buy(int holidayId, int shopId, int pickId, int count, LineCallback cb, Action failed) {
    _buyCb = std::move(cb);
    // Goes to PlayerLogic directly, as sendPaid knows only the three event kinds with a page to
    // ask for. The last argument names the two holiday records, the same keys AfterBuy reads.
    PlayerLogic::SendPaid("holiday_event/buy", &HolidayEventLogic::AfterBuy, std::move(failed),
                          {{"holiday_event_id", holidayId}, {"shop_id", shopId}, {"pick_id", pickId}, {"count", count}},
                          {PlayerHolidayEvent::KEY, PlayerHolidayEventShop::KEY});
}

// Stores points and purchase counts before the callback, so a shop redrawn from it shows what is
// left.
void HolidayEventLogic::AfterBuy(Response& res) {
    const Json& r = res.json;
    HolidayEventDataSet::SetPlayer(r[PlayerHolidayEvent::KEY]);
    HolidayEventDataSet::SetPlayerShop(r[PlayerHolidayEventShop::KEY]);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(r);
    run(_buyCb, line);
    ServerOverlay::hide();
}

// Tells the server that the package popup was seen; a failure only runs the caller's action and
// leaves the stored row unchanged.
void HolidayEventLogic::ViewPopup(int holidayId, Action cb, Action failed) {
    _viewCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("holiday_event/view_popup", &HolidayEventLogic::AfterViewPopup,
                                     [failed] { run(failed); }, {{"holiday_event_id", holidayId}});
}

void HolidayEventLogic::AfterViewPopup(Response& res) {
    // Once the stored row has a non-zero is_popup_view, GetUnseenPackage no longer offers this
    // holiday, so the row must be in place before the callback asks again.
    HolidayEventDataSet::SetPlayer(res.json[PlayerHolidayEvent::KEY]);
    ServerOverlay::hide();
    run(_viewCb);
}

}  // namespace features
