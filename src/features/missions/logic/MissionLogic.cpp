/*
 * Sends the mission requests to the server and applies their replies to the data sets that the
 * screens read. A request function puts the caller's callback in a static slot and names an After
 * handler; the handler stores the new states, recomputes the claimable flags where the reply can
 * change them, and then runs the slot. The slots are static and some are shared by related
 * requests, so a second request of the same family sent before the first reply replaces the
 * callback for both.
 */
#include "features/missions/logic/MissionLogic.h"

#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using D = MissionDataSet;

namespace {

/// Applies the reply's reward lines and keeps the gained ones for the screen that claimed.
void keepRewardList(Response& res) {
    // A reply that yields no list is passed on as an empty one, so lines kept from an earlier
    // claim are not shown again.
    D::SetRewardList(
        ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<foundation::ResultItemRef>{}));
}

/// Files the claimed mission's new state under `key`, letting its completion toast show again; a reply without it
/// keeps the old state.
template <class State>
void takeClaimedState(Response& res, const char* key, void (*forgetToast)(int), void (*keep)(const Ref<State>&)) {
    // A missing key and a value of another kind both take the else branch, so a bean is only built
    // from a real object.
    if (res.json[key].isObject()) {
        auto state = foundation::Bean::makeBean<State>(res.json[key]);
        // The toast mark is found by the mission id in the reply, so the bean has to be built
        // before this call.
        forgetToast(state->mission_id);
        keep(state);
    } else {
        // The handler goes on after this warning, so rewards are still applied and the caller's
        // callback still runs.
        foundation::Log::w("[MissionLogic] a claim reply without its mission state");
    }
}

/// What every claim reply does after its own states: the rewards, the claimable flags and the red dots.
void afterClaim(Response& res) {
    // Handlers call this after storing mission states and counts, so the flags are worked out from
    // the state after the claim.
    keepRewardList(res);
    D::SetCanClearViewList(res, true);
    D::CheckExistCanClear();
}
}  // namespace

// The callback comes by value, so the copy being run stays alive even if it starts a new request
// that overwrites its slot. An empty callback is skipped.
void MissionLogic::call(Action cb) {
    if (cb) cb();
}

void MissionLogic::Page(Action cb) {
    // The slot is filled before sending, because the handler is a static function and has no other
    // way to reach this callback.
    _pageCb = std::move(cb);
    ServerOverlay::send("mission/page", &MissionLogic::AfterPage);
}

void MissionLogic::AfterPage(Response& res) {
    auto& j = res.json;
    D::SetPlayerMissionManager(j["mission_manager"]);
    D::SetPlayerMissionCount(j["mission_count_list"]);
    D::SetPlayerMissionLimit(j["mission_limit_list"]);
    D::SetPlayerMissionRepeat(j["mission_repeat_list"]);
    D::SetPlayerAchievement(j["mission_achievement_list"]);
    // Runs once all five parts of the reply are stored, so the flags never mix new lists with old
    // counts.
    D::CheckExistCanClear();
    ServerOverlay::hide();
    call(_pageCb);
}

// The type picks the server action: a weekly mission with id 12 goes to mission/limit_clear with
// mission_id 12 and returns through AfterLimitClear. All three handlers run the same slot.
void MissionLogic::MissionClear(MissionType type, int missionId, Action cb) {
    _missionClearCb = std::move(cb);
    ServerOverlay::show();
    switch (type) {
        case MissionType::Daily:
        case MissionType::Weekly:
            Comm::request("mission/limit_clear", &MissionLogic::AfterLimitClear, {{"mission_id", missionId}});
            break;
        case MissionType::Repeat:
            Comm::request("mission/repeat_clear", &MissionLogic::AfterRepeatClear, {{"mission_id", missionId}});
            break;
        case MissionType::Achievement:
            Comm::request("mission/achievement_clear", &MissionLogic::AfterAchievementClear,
                          {{"mission_id", missionId}});
            break;
    }
}

void MissionLogic::AfterLimitClear(Response& res) {
    auto& j = res.json;
    takeClaimedState<PlayerMissionLimit>(res, "player_mission_limit", D::RemoveAlreadyToastLimit,
                                         D::SetPlayerMissionLimit);
    // A reply may carry one count, both or neither; a count that is not an object leaves the
    // stored one as it was.
    if (j["daily_mission_count"].isObject()) D::SetPlayerMissionCount(j["daily_mission_count"]);
    if (j["weekly_mission_count"].isObject()) D::SetPlayerMissionCount(j["weekly_mission_count"]);
    afterClaim(res);
    // The season pass panel and the pass page subscribe to this key, so an open pass redraws its
    // levels, score and red dots after the claim.
    MM::pub(MMKey::PassSeasonUpdate);
    ServerOverlay::hide();
    call(_missionClearCb);
}

void MissionLogic::AfterRepeatClear(Response& res) {
    // The key, the toast function and the setter must name the same family. The compiler only ties
    // the setter to the state type; a wrong key or toast function would still build.
    takeClaimedState<PlayerMissionRepeat>(res, "player_mission_repeat", D::RemoveAlreadyToastRepeat,
                                          D::SetPlayerMissionRepeat);
    afterClaim(res);
    ServerOverlay::hide();
    call(_missionClearCb);
}

void MissionLogic::AfterAchievementClear(Response& res) {
    takeClaimedState<PlayerAchievement>(res, "player_achievement", D::RemoveAlreadyToastAchievement,
                                        D::SetPlayerAchievement);
    afterClaim(res);
    ServerOverlay::hide();
    call(_missionClearCb);
}

void MissionLogic::LimitAllClear(MissionType type, Action cb) {
    s_limitAllClearCb = std::move(cb);
    // The type travels by its enum name, not its number, so renaming an enumerator changes what
    // the server receives.
    ServerOverlay::send("mission/limit_all_clear", &MissionLogic::AfterLimitAllClear,
                        {{"mission_type", engine::enumName(type)}});
}

void MissionLogic::AfterLimitAllClear(Response& res) {
    auto& j = res.json;
    // This reply brings a whole list, which goes straight to the list setter without
    // takeClaimedState.
    D::SetPlayerMissionLimit(j["player_mission_limit_list"]);
    if (j["daily_mission_count"].isObject()) D::SetPlayerMissionCount(j["daily_mission_count"]);
    if (j["weekly_mission_count"].isObject()) D::SetPlayerMissionCount(j["weekly_mission_count"]);
    afterClaim(res);
    ServerOverlay::hide();
    call(s_limitAllClearCb);
}

void MissionLogic::RepeatAllClear(Action cb) {
    // Kept apart from the slot of single claims, so the two kinds of reply cannot run each other's
    // callback.
    s_repeatAllClearCb = std::move(cb);
    ServerOverlay::send("mission/repeat_all_clear", &MissionLogic::AfterRepeatAllClear);
}

void MissionLogic::AfterRepeatAllClear(Response& res) {
    D::SetPlayerMissionRepeat(res.json["player_mission_repeat_list"]);
    afterClaim(res);
    ServerOverlay::hide();
    call(s_repeatAllClearCb);
}

void MissionLogic::GuideClear(Action cb) {
    _guideClearCb = std::move(cb);
    auto manager = D::playerMissionManager();
    // Without a manager the request still goes out, with guide_id 0.
    ServerOverlay::send("mission/guide_clear", &MissionLogic::AfterGuideClear,
                        {{"guide_id", manager ? manager->guide_id : 0}});
}

void MissionLogic::AfterGuideClear(Response& res) {
    auto& j = res.json;
    // Has to come before the tracking call at the end, which reads the manager back from the data
    // set.
    D::SetPlayerMissionManager(j["player_mission_manager"]);
    if (j.contains("hero")) HeroDataSet::updateHeroList(j["hero"]);
    if (j["player_contents"].isObject()) ContentsDataSet::SetPlayerContents(j["player_contents"], true);
    // Guide rewards are not put in the mission reward list, so a caller cannot read them from
    // there as after other claims.
    ResultItemUtil::setResultItemList(j);
    ServerOverlay::hide();
    call(_guideClearCb);
    // The stored manager already stands on the next step, so the finished one is one lower: a new
    // guide_id of 8 reports 7.
    if (auto manager = D::playerMissionManager()) platform::AmbriskManager::GuideClearTracking(manager->guide_id - 1);
}

void MissionLogic::EventPage(Action cb) {
    _eventPageCb = std::move(cb);
    ServerOverlay::send("mission/event_page", &MissionLogic::AfterEventPage);
}

void MissionLogic::AfterEventPage(Response& res) {
    auto& j = res.json;
    D::SetPlayerMissionManager(j["mission_manager"]);
    D::SetPlayerMissionCount(j["mission_count_list"]);
    D::SetPlayerMissionSeasonalEvent(j["mission_event_seasonal_list"]);
    D::SetPlayerMissionDungeonEvent(j["mission_event_dungeon_list"]);
    // The callback runs while the overlay is still up, unlike in AfterPage.
    call(_eventPageCb);
    ServerOverlay::hide();
}

void MissionLogic::SeasonalEventMissionClear(int missionId, Action cb) {
    // Seasonal and dungeon event claims share this slot.
    _eventMissionClearCb = std::move(cb);
    ServerOverlay::send("mission/seasonal_event_mission_clear", &MissionLogic::AfterSeasonalEventMissionClear,
                        {{"mission_id", missionId}});
}

void MissionLogic::AfterSeasonalEventMissionClear(Response& res) {
    EventDataSet::SetPlayerSeasonal(res.json[PlayerEventSeasonal::KEY]);
    if (res.json["player_mission_event_seasonal"].isObject())
        D::SetPlayerMissionSeasonalEvent(res.json["player_mission_event_seasonal"]);
    // Written out instead of calling afterClaim, because the claimable view list is not taken from
    // this reply.
    keepRewardList(res);
    D::CheckExistCanClear();
    MM::pub(MMKey::EventMissionUpdate);
    ServerOverlay::hide();
    call(_eventMissionClearCb);
}

void MissionLogic::DungeonEventMissionClear(int missionId, Action cb) {
    _eventMissionClearCb = std::move(cb);
    ServerOverlay::send("mission/dungeon_event_mission_clear", &MissionLogic::AfterDungeonEventMissionClear,
                        {{"mission_id", missionId}});
}

void MissionLogic::AfterDungeonEventMissionClear(Response& res) {
    EventDataSet::SetPlayerDungeon(res.json[PlayerEventDungeon::KEY]);
    if (res.json["player_mission_event_dungeon"].isObject())
        D::SetPlayerMissionDungeonEvent(res.json["player_mission_event_dungeon"]);
    keepRewardList(res);
    D::CheckExistCanClear();
    ServerOverlay::hide();
    MM::pub(MMKey::EventMissionUpdate);
    call(_eventMissionClearCb);
}

// The mission is named by id, day and idx together. The callback takes the gained reward line, so
// it needs a slot of its own type.
void MissionLogic::ShortEventMissionClear(int id, int day, int idx, std::function<void(foundation::ResultItemRef)> cb) {
    _eventShortMissionClearCb = std::move(cb);
    ServerOverlay::send("mission/short_event_mission_clear", &MissionLogic::AfterShortEventMissionClear,
                        {{"id", id}, {"day", day}, {"idx", idx}});
}

void MissionLogic::AfterShortEventMissionClear(Response& res) {
    EventDataSet::SetPlayerShort(res.json[PlayerEventShort::KEY]);
    if (res.json[D::SHORT_EVENT_KEY].isObject()) D::SetMissionEventShort(res.json[D::SHORT_EVENT_KEY]);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    D::CheckExistCanClear();
    MM::pub(MMKey::EventMissionUpdate);
    // Tested and called directly, since call() only takes callbacks without an argument.
    if (_eventShortMissionClearCb) _eventShortMissionClearCb(line);
    ServerOverlay::hide();
}

void MissionLogic::BingoPage(Action cb) {
    _bingoPageCb = std::move(cb);
    ServerOverlay::send("mission/bingo_page", &MissionLogic::AfterBingoPage);
}

void MissionLogic::AfterBingoPage(Response& res) {
    auto& j = res.json;
    // The overlay is already gone when the callback runs, so the callback may raise it again.
    ServerOverlay::hide();
    D::SetPlayerMissionManager(j["mission_manager"]);
    D::SetPlayerAchievement(j["mission_achievement_list"]);
    D::SetPlayerMissionCount(j["mission_count_list"]);
    D::SetPlayerMissionBingo(j["mission_bingo_list"]);
    call(_bingoPageCb);
}

void MissionLogic::BingoMissionClear(int missionId, Action cb) {
    _bingoMissionCb = std::move(cb);
    ServerOverlay::send("mission/bingo_clear", &MissionLogic::AfterBingoMission, {{"mission_id", missionId}});
}

void MissionLogic::BingoMissionAllClear(Action cb) {
    _bingoMissionCb = std::move(cb);
    ServerOverlay::send("mission/bingo_all_clear", &MissionLogic::AfterBingoMission);
}

// Serves both the single and the claim-all bingo request, whose replies use the same keys and
// whose callbacks share one slot.
void MissionLogic::AfterBingoMission(Response& res) {
    BingoDataSet::SetPlayerBingo(res.json["player_bingo"]);
    D::SetPlayerMissionBingo(res.json["player_mission_bingo"]);
    D::CheckExistCanClear();
    ServerOverlay::hide();
    call(_bingoMissionCb);
}

void MissionLogic::CheckPlatformMission(Action cb) {
    _platformCheckCb = std::move(cb);
    ServerOverlay::send("mission/platform_mission_clear", &MissionLogic::AfterCheckPlatformMission);
}

void MissionLogic::AfterCheckPlatformMission(Response& res) {
    // Only the claimable list is taken from this reply; no mission state or reward is applied
    // here.
    D::SetCanClearViewList(res, true);
    ServerOverlay::hide();
    call(_platformCheckCb);
}

void MissionLogic::AmbriskMissionClear(MissionObjective objective, int count, Action cb) {
    _ambriskMissionCb = std::move(cb);
    foundation::Params params{{"objective", engine::enumName(objective)}, {"count", count}};
    ServerOverlay::send("mission/ambrisk_mission_clear", &MissionLogic::AfterAmbriskMission, params);
}

void MissionLogic::AfterAmbriskMission(Response& res) {
    D::SetCanClearViewList(res, true);
    ServerOverlay::hide();
    call(_ambriskMissionCb);
}

void MissionLogic::ProcessGuide(bool couldClearBefore) {
    auto manager = D::playerMissionManager();
    if (!manager || manager->isCompleteGuide()) return;
    UIGuideManager::CheckGuideProcessing();
    // The notice needs a change from not claimable to claimable: false before and true now gives
    // one toast, true before gives none. The caller must therefore read the old value before it
    // applies the new counts.
    if (!couldClearBefore && manager->CanClearGuide()) {
        MM::pub(MMKey::MissionGuideCount);
        UIManager::playToast(foundation::Locale::get("GUIDE.CLEAR_NOTICE"));
    }
}

}  // namespace features
