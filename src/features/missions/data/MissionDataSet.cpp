/*
 * Keeps the mission tables and the player's mission progress in static containers shared by the
 * whole game. InitModel loads the tables and empties the player state, after which replies enter
 * through SetCanClearViewList: it stores the states, raises the claimable flags, queues toasts,
 * publishes the change messages and finally lets PlayMissionToast hand the queues to the toast
 * host. Those flags go up as replies arrive, and a full recount in CheckExistCanClear takes them
 * down again. Abyss missions follow a path of their own, where SetAbyssMissionPage merges views,
 * recounts two separate flags and toasts once per mission step.
 */
#include "features/missions/data/MissionDataSet.h"

#include <algorithm>
#include <array>

#include "features/battle/data/BattleParse.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionRows.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/social/guild/data/GuildMissionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Json = engine::Json;

namespace {

std::string num(int64_t v) { return std::to_string(v); }

}  // namespace

// ----- Tables ---------------------------------------------------------------------------------------------------

void MissionDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["mission_model_set"] : Json();
    // A key that is missing or holds something other than an array yields an empty Json, so a
    // partial table set leaves the matching dictionary empty instead of feeding it a wrong shape.
    auto rows = [&](const char* key) { return set.isObject() && set[key].isArray() ? set[key] : Json(); };

    // The dictionaries are emptied before they are filled, so a second load does not keep rows
    // that the new tables no longer have.
    _modelDic = {};
    eachRow<MissionModel>(rows("model"), [](const Ref<MissionModel>& row) {
        // A duplicate is logged but not skipped: the later row is then set under the same id.
        if (_modelDic.contains(row->mission_id)) Log::w("[MissionDataSet] mission", row->mission_id, "listed twice");
        _modelDic.set(row->mission_id, row);
    });
    _guideModelDic = {};
    _guideConstDic = {};
    eachRow<GuideModel>(rows("guide_model"), [](const Ref<GuideModel>& row) {
        _guideModelDic.set(row->id, row);
        // Remembers which guide step gates a feature, for IsGuidePassed. GachaCount keeps the
        // first step listed, while the other three keep the last one and log the clash. With steps
        // 12 and 40 listed in that order for the same objective, GachaCount gates at 12 and
        // EquipmentEquipCount at 40.
        switch (row->objective) {
            case Objective::GachaCount:
                if (!_guideConstDic.contains(row->objective)) _guideConstDic.set(row->objective, row->id);
                break;
            case Objective::EquipmentEquipCount:
            case Objective::FlyIslandEarthClear:
            case Objective::DudidedozAlchemy:
                if (_guideConstDic.contains(row->objective))
                    Log::w("[MissionDataSet] two guide steps gate", engine::enumName(row->objective));
                _guideConstDic.set(row->objective, row->id);
                break;
            default:
                break;
        }
    });
    _achievementModelDic = {};
    eachRow<AchievementModel>(rows("achievement_model"), [](const Ref<AchievementModel>& row) {
        // Indexing by mission creates the chain on its first row, so the rows of one mission may
        // be scattered through the table.
        _achievementModelDic[row->mission_id].set(row->idx, row);
    });

    _eventModelDic = {};
    eachRow<MissionEventModel>(rows("event_model"), [](const Ref<MissionEventModel>& row) {
        // The outer key is the id of a mission set and the inner key the mission within it, so the
        // same mission id can appear in several sets.
        _eventModelDic[row->id].set(row->mission_id, row);
    });
    _eventMiniGameModelDic = {};
    eachRow<MissionEventMiniGameModel>(rows("event_minigame_model"), [](const Ref<MissionEventMiniGameModel>& row) {
        _eventMiniGameModelDic[row->id].set(row->slot_id, row);
    });
    _bingoModelDic = {};
    eachRow<MissionBingoModel>(rows("bingo_model"), [](const Ref<MissionBingoModel>& row) {
        _bingoModelDic[row->id].set(row->mission_id, row);
    });
    _eventShortModelDic = {};
    eachRow<MissionEventShortModel>(rows("event_short_model"), [](const Ref<MissionEventShortModel>& row) {
        // Three levels deep: event id, then day, then position within the day.
        _eventShortModelDic[row->id][row->day].set(row->idx, row);
    });
    _abyssMissionModelDic = {};
    _abyssMissionListByIsAchievement = {};
    // Both groups are created up front, so each has a list even when the table has no row for it.
    _abyssMissionListByIsAchievement.set(0, {});
    _abyssMissionListByIsAchievement.set(1, {});
    if (rows("abyss_mission_model").isArray())
        eachRow<AbyssMissionModel>(rows("abyss_mission_model"), [](const Ref<AbyssMissionModel>& row) {
            _abyssMissionModelDic[row->mission_id].set(row->idx, row);
            // A nonzero is_achievement counts as an achievement here, folded to key 1.
            _abyssMissionListByIsAchievement[row->is_achievement != 0 ? 1 : 0].push_back(row);
        });

    // Every player state starts empty until the player data of this login arrive. The abyss views and counts and
    // the claimable flags stay: the next abyss reply replaces the views, and the next full recount the flags.
    clearPlayerStates();
}

// Shared by InitModel and ClearPlayerSessionData. The lists of toasted ids go together with the
// states, so after a new login a claimable mission can be announced again unless CheckAlreadyToast
// marks it first. The queued toasts go too, or they would play for states that no longer exist.
void MissionDataSet::clearPlayerStates() {
    _countDic = {};
    _limitDic = {};
    _repeatDic = {};
    _achievementDic = {};
    _seasonalEventDic = {};
    _dungeonEventDic = {};
    _bingoDic = {};
    _alreadyToastMissionList.clear();
    _alreadyToastRepeatList.clear();
    _alreadyToastAchievementList.clear();
    _alreadyToastEventList.clear();
    _abyssMissionToastedSet.clear();
    _manager = nullptr;
    RewardList = {};
    _toastDailyList.clear();
    _toastWeeklyList.clear();
    _toastRepeatList.clear();
    _toastAchievementList.clear();
    _shortEventDic = {};
    _shortEventCountDic = {};
}

void MissionDataSet::ClearPlayerSessionData() {
    clearPlayerStates();
    // A sign-out takes the abyss views and counts and every red dot too: another account's abyss progress must not
    // show until this account's own abyss reply arrives.
    _abyssMissionViewList.clear();
    // Marks the views as not loaded, which an empty list alone would not say. Until the next abyss
    // reply, SetAbyssMissionView ignores its input and CheckExistAbyssCanClear stops after
    // lowering its flags.
    _hasAbyssViews = false;
    _playerAbyssMissionCountDic = {};
    CanClearDaily = CanClearWeekly = CanClearRepeat = CanClearAchievement = CanClearTotal = false;
    CanClearSeasonalEvent = CanClearDungeonEvent = CanClearBingo = CanClearShortEvent = false;
    CanClearAbyssNormal = CanClearAbyssAchievement = false;
}

Ref<MissionModel> MissionDataSet::GetModel(int missionId) { return _modelDic.get(missionId, nullptr); }

MissionDataSet::List<MissionModel> MissionDataSet::GetModelList(MissionType type) {
    List<MissionModel> out;
    for (auto& [id, row] : _modelDic)
        if (row->mission_type == type) out.push_back(row);
    return out;
}

Ref<GuideModel> MissionDataSet::GetGuideModel(int guideId) { return _guideModelDic.get(guideId, nullptr); }

// Gives 0 for an objective that no guide step gates. IsGuidePassed relies on this: 0 lies below a
// positive guide_id, so such an objective counts as passed.
int MissionDataSet::GetGuideModelIdx(Objective objective) { return _guideConstDic.get(objective, 0); }

// The comparison is strict because guide_id is the step the player is on, not the last one
// finished. With the gate at step 12, a guide_id of 12 is not passed and 13 is. Until the manager
// has arrived, the answer is false.
bool MissionDataSet::IsGuidePassed(Objective objective) {
    return _manager && GetGuideModelIdx(objective) < _manager->guide_id;
}

Ref<AchievementModel> MissionDataSet::GetAchievementModel(int missionId, int idx) {
    // Uses find rather than indexing, since indexing would add an empty chain for an unknown
    // mission.
    auto* chain = _achievementModelDic.find(missionId);
    return chain ? chain->get(idx, nullptr) : nullptr;
}

Ref<AchievementModel> MissionDataSet::GetLastAchievementModel(int missionId) {
    auto* chain = _achievementModelDic.find(missionId);
    // The empty check has to come before end() - 1, which has no element to point at in an empty
    // chain. Last means last in the chain's iteration order.
    if (!chain || chain->empty()) return nullptr;
    return (chain->end() - 1)->second;
}

// Picks one step per achievement chain: the player's current one, or step 1 if there is no state
// yet. A current_idx past the end falls back to the last step, so with steps 1 to 5 and a
// current_idx of 6 the finished chain is still listed, with step 5.
MissionDataSet::List<AchievementModel> MissionDataSet::GetPlayerAchievementModelList() {
    List<AchievementModel> out;
    for (auto& [missionId, chain] : _achievementModelDic) {
        auto state = GetPlayerAchievement(missionId);
        int idx = state ? state->current_idx : 1;
        auto step = chain.get(idx, nullptr);
        if (!step) step = GetLastAchievementModel(missionId);
        if (step) out.push_back(step);
    }
    return out;
}

// Walks the chains until a tag matches, so if two steps shared a tag the first one met would be
// returned.
Ref<AchievementModel> MissionDataSet::GetAchievementModelByTag(int tagId) {
    for (auto& [missionId, chain] : _achievementModelDic)
        for (auto& [idx, step] : chain)
            if (step->tag_id == tagId) return step;
    return nullptr;
}

// ----- Player state ---------------------------------------------------------------------------------------------

void MissionDataSet::SetPlayerMissionManager(const Json& json) {
    // Anything but an object leaves the stored manager as it is, so an absent value does not wipe
    // the guide progress.
    if (!json.isObject()) return;
    _manager = Bean::makeBean<PlayerMissionManager>(json);
}

void MissionDataSet::SetPlayerMissionCount(const Ref<PlayerMissionCount>& count) {
    // The objective is the dictionary key, so a count without one has no place to go and is
    // dropped.
    if (!count || count->objective == Objective::NONE) return;
    _countDic.set(count->objective, count);
}

// Treats an explicit null like a missing key. A 0 is a value, which is what lets a reply reset a
// count.
bool MissionDataSet::MissionCountJsonHasValue(const Json& json, std::string_view key) {
    return json.isObject() && json.contains(key) && !json[key].isNull();
}

void MissionDataSet::SetPlayerMissionCount(const Json& json) {
    eachObject(json, [](const Json& obj) {
        auto count = Bean::makeBean<PlayerMissionCount>(obj);
        if (count->objective == Objective::NONE) return;
        // Counts arrive as partial updates: what this one leaves out keeps its stored value.
        if (auto old = GetMissionCount(count->objective)) {
            // With 3 daily, 10 weekly and 50 total stored, an update carrying just a daily_count
            // of 4 ends as 4, 10 and 50. The missing fields must be filled in before the new
            // object replaces the old one below.
            if (!MissionCountJsonHasValue(obj, "daily_count")) count->daily_count = old->daily_count;
            if (!MissionCountJsonHasValue(obj, "weekly_count")) count->weekly_count = old->weekly_count;
            if (!MissionCountJsonHasValue(obj, "total_count")) count->total_count = old->total_count;
        }
        SetPlayerMissionCount(count);
    });
}

// Unlike the counts, a state replaces the stored one as a whole, with no merging of missing
// fields. Daily and weekly missions share this dictionary and are told apart by mission_type.
void MissionDataSet::SetPlayerMissionLimit(const Ref<PlayerMissionLimit>& state) {
    if (state) _limitDic.set(state->mission_id, state);
}
void MissionDataSet::SetPlayerMissionLimit(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerMissionLimit(Bean::makeBean<PlayerMissionLimit>(o)); });
}
void MissionDataSet::SetPlayerMissionRepeat(const Ref<PlayerMissionRepeat>& state) {
    if (state) _repeatDic.set(state->mission_id, state);
}
void MissionDataSet::SetPlayerMissionRepeat(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerMissionRepeat(Bean::makeBean<PlayerMissionRepeat>(o)); });
}
void MissionDataSet::SetPlayerAchievement(const Ref<PlayerAchievement>& state) {
    if (state) _achievementDic.set(state->mission_id, state);
}
void MissionDataSet::SetPlayerAchievement(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerAchievement(Bean::makeBean<PlayerAchievement>(o)); });
}

int64_t MissionDataSet::GetMissionDailyCount(Objective objective) {
    auto c = GetMissionCount(objective);
    return c ? c->daily_count : 0;
}
int64_t MissionDataSet::getMissionTotalCount(Objective objective) {
    auto c = GetMissionCount(objective);
    return c ? c->total_count : 0;
}
int64_t MissionDataSet::GetCountFor(MissionType type, Objective objective) {
    auto c = GetMissionCount(objective);
    if (!c) return 0;
    if (type == MissionType::Daily) return c->daily_count;
    if (type == MissionType::Weekly) return c->weekly_count;
    // Types other than Daily and Weekly are measured by the total count.
    return c->total_count;
}

MissionDataSet::List<PlayerMissionLimit> MissionDataSet::limitList(MissionType type) {
    List<PlayerMissionLimit> out;
    for (auto& [id, s] : _limitDic)
        if (s->mission_type == type) out.push_back(s);
    return out;
}

MissionDataSet::List<PlayerMissionRepeat> MissionDataSet::GetRepeatList() { return _repeatDic.values(); }

namespace {
// Stops at the first match and gives false for an empty dictionary. It dereferences each state
// unchecked, which holds because the setters refuse null refs.
template <class D, class P>
bool anyOf(const D& dict, P&& pred) {
    for (auto& [id, s] : dict)
        if (pred(*s)) return true;
    return false;
}
}  // namespace

bool MissionDataSet::IsExistDailyCanClear() {
    return anyOf(_limitDic,
                 [](auto& s) { return s.mission_type == MissionType::Daily && s.state == MissionState::CanClear; });
}
bool MissionDataSet::IsExistWeeklyCanClear() {
    return anyOf(_limitDic,
                 [](auto& s) { return s.mission_type == MissionType::Weekly && s.state == MissionState::CanClear; });
}
bool MissionDataSet::IsExistRepeatCanClear() {
    return anyOf(_repeatDic, [](auto& s) { return s.state == MissionState::CanClear; });
}
bool MissionDataSet::IsExistAchievementCanClear() {
    return anyOf(_achievementDic, [](auto& s) { return s.state == MissionState::CanClear; });
}

// ----- Claimable flags and toasts -------------------------------------------------------------------------------

bool MissionDataSet::hasId(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
// The code below adds an id to a toasted list after a hasId check, so an id appears there once and
// one erase is enough.
void MissionDataSet::eraseId(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

void MissionDataSet::SetCanClearViewList(const foundation::Response& res, bool isPlayToast) {
    SetCanClearViewList(res.json, isPlayToast);
}

// Applies one reply's mission changes. The flags for ordinary and event missions are raised here
// but not lowered, because the lists carry changes and say nothing about the missions they leave
// out; lowering needs CheckExistCanClear.
void MissionDataSet::SetCanClearViewList(const Json& p, bool isPlayToast) {
    if (!p.isObject()) return;
    // The abyss lists sit at the top level of the reply, so they are handled before the return
    // below, which leaves when there is no mission list.
    if (p.contains("player_abyss_mission_list") || p.contains("abyss_mission_list")) SetAbyssMissionPage(p);
    Json l = p[PLAYER_MISSION_LIST];
    if (!l.isObject()) return;

    if (l.contains("update_count_list")) {
        // Read before the counts are stored, because the new counts may change the answer. The
        // guide step receives the old value and can tell a step that has just become claimable
        // from one that already was.
        bool couldClear = _manager && _manager->CanClearGuide();
        SetPlayerMissionCount(l["update_count_list"]);
        if (processGuide) processGuide(couldClear);
    }
    eachObject(l["can_clear_limit_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerMissionLimit>(o);
        // Stored before the state is tested, so updates to missions that are not claimable are
        // kept as well.
        SetPlayerMissionLimit(s);
        if (s->state != MissionState::CanClear) return;
        bool weekly = s->mission_type == MissionType::Weekly;
        // Other mission types are stored but raise no flag and queue no toast.
        if (!weekly && s->mission_type != MissionType::Daily) return;
        (weekly ? CanClearWeekly : CanClearDaily) = true;
        // Comes after the flag is raised: a mission reported as claimable twice lights the red dot
        // both times but is queued for a toast once.
        if (hasId(_alreadyToastMissionList, s->mission_id)) return;
        (weekly ? _toastWeeklyList : _toastDailyList).push_back(s);
        _alreadyToastMissionList.push_back(s->mission_id);
    });
    eachObject(l["can_clear_repeat_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerMissionRepeat>(o);
        SetPlayerMissionRepeat(s);
        if (s->state != MissionState::CanClear) return;
        CanClearRepeat = true;
        if (hasId(_alreadyToastRepeatList, s->mission_id)) return;
        _toastRepeatList.push_back(s);
        _alreadyToastRepeatList.push_back(s->mission_id);
    });
    eachObject(l["can_clear_achievement_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerAchievement>(o);
        SetPlayerAchievement(s);
        if (s->state != MissionState::CanClear) return;
        CanClearAchievement = true;
        // The list holds mission ids, not steps. While a chain's id stays in it, a later step of
        // the same chain becoming claimable lights the red dot without a toast.
        if (hasId(_alreadyToastAchievementList, s->mission_id)) return;
        _toastAchievementList.push_back(s);
        _alreadyToastAchievementList.push_back(s->mission_id);
    });
    // Event, dungeon, bingo and short event missions raise their flags but have no toast queue.
    eachObject(l["can_clear_event_seasonal_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerMissionEventSeasonal>(o);
        SetPlayerMissionSeasonalEvent(s);
        if (s->state == MissionState::CanClear) CanClearSeasonalEvent = true;
    });
    eachObject(l["can_clear_event_dungeon_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerMissionEventDungeon>(o);
        SetPlayerMissionDungeonEvent(s);
        if (s->state == MissionState::CanClear) CanClearDungeonEvent = true;
    });
    eachObject(l["can_clear_bingo_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerMissionBingo>(o);
        SetPlayerMissionBingo(s);
        if (s->state == MissionState::CanClear) CanClearBingo = true;
    });
    eachObject(l["can_clear_event_short_list"], [](const Json& o) {
        auto s = Bean::makeBean<PlayerMissionEventShort>(o);
        SetMissionEventShort(s);
        if (s->state == MissionState::CanClear) CanClearShortEvent = true;
    });
    if (l["can_clear_period_detail_list"].isArray())
        PeriodMissionDataSet::SetPlayerDetail(l["can_clear_period_detail_list"]);
    GuildMissionDataSet::SetPlayerMission(l["can_clear_guild_mission_list"]);
    // The total covers the four ordinary kinds. Event and abyss missions have flags of their own
    // and do not count here.
    CanClearTotal = CanClearDaily || CanClearWeekly || CanClearRepeat || CanClearAchievement;

    // Published once the states and flags are in place, so a listener that reads them back sees
    // the whole reply applied and not half of it.
    MM::pub(MMKey::MissionUpdateRedDot);
    MM::pub(MMKey::MissionChange);
    MM::pub(MMKey::GuildMissionUpdate);
    MM::pub(MMKey::EventMissionUpdate);
    // With isPlayToast false the queued toasts are kept, and go out with the next call to
    // PlayMissionToast.
    if (isPlayToast) PlayMissionToast();
}

// Recomputes the flags from the stored states, so unlike SetCanClearViewList it can also lower
// them, for example after the last claimable mission has been taken. The abyss flags are left to
// CheckExistAbyssCanClear.
void MissionDataSet::CheckExistCanClear() {
    CanClearDaily = IsExistDailyCanClear();
    CanClearWeekly = IsExistWeeklyCanClear();
    CanClearRepeat = IsExistRepeatCanClear();
    CanClearAchievement = IsExistAchievementCanClear();
    CanClearSeasonalEvent = anyOf(_seasonalEventDic, [](auto& s) { return s.state == MissionState::CanClear; });
    CanClearDungeonEvent = anyOf(_dungeonEventDic, [](auto& s) { return s.state == MissionState::CanClear; });
    CanClearBingo = anyOf(_bingoDic, [](auto& s) { return s.state == MissionState::CanClear; });
    CanClearShortEvent = false;
    // Looks at the states of the current short event alone, so an unclaimed mission stored for
    // another event does not light the dot. With no current event the id is 0 and the flag stays
    // false.
    auto shortEvent = EventDataSet::getNowShortModel();
    int shortEventId = shortEvent ? shortEvent->id : 0;
    if (auto* days = shortEventId ? _shortEventDic.find(shortEventId) : nullptr)
        for (auto& [day, states] : *days)
            if (anyOf(states, [](auto& s) { return s.state == MissionState::CanClear; })) CanClearShortEvent = true;
    CanClearTotal = CanClearDaily || CanClearWeekly || CanClearRepeat || CanClearAchievement;
    MM::pub(MMKey::MissionUpdateRedDot);
}

// Marks what is claimable now as already shown, without queuing anything, so a later reply that
// repeats these missions stays quiet. The guards keep ids from being listed twice. Abyss missions
// are tracked in a set of their own and are not touched here.
void MissionDataSet::CheckAlreadyToast() {
    for (auto& [id, s] : _limitDic)
        if (s->state == MissionState::CanClear && !hasId(_alreadyToastMissionList, id))
            _alreadyToastMissionList.push_back(id);
    for (auto& [id, s] : _repeatDic)
        if (s->state == MissionState::CanClear && !hasId(_alreadyToastRepeatList, id))
            _alreadyToastRepeatList.push_back(id);
    for (auto& [id, s] : _achievementDic)
        if (s->state == MissionState::CanClear && !hasId(_alreadyToastAchievementList, id))
            _alreadyToastAchievementList.push_back(id);
}

void MissionDataSet::PlayMissionToast() {
    // The queues are taken over and emptied before the host is called, so a reply handled during a
    // callback would start with empty queues and not show these toasts twice.
    auto daily = std::move(_toastDailyList);
    auto weekly = std::move(_toastWeeklyList);
    auto repeat = std::move(_toastRepeatList);
    auto achievements = std::move(_toastAchievementList);
    _toastDailyList.clear();
    _toastWeeklyList.clear();
    _toastRepeatList.clear();
    _toastAchievementList.clear();
    // A late reply shows nothing of its own; its toasts are dropped, and stay counted as shown.
    if (UIManager::isHandlingLateResponse()) return;
    auto& host = toastHost();
    // The three mission lists go out in one call when at least one has an entry, so the host must
    // accept empty lists among them.
    if (host.missions && (!daily.empty() || !weekly.empty() || !repeat.empty())) host.missions(daily, weekly, repeat);
    if (host.achievements && !achievements.empty()) host.achievements(achievements);
}

// ----- Texts ----------------------------------------------------------------------------------------------------

ObjectiveType MissionDataSet::GetObjectiveType(Objective objective) {
    using T = ObjectiveType;
    // By number: the kinds of the counters that are not plain counts.
    static const auto table = [] {
        // Built once, on the first call. Numbers not listed stay Count, so 6 is Count, 3 is Check,
        // 7 is Achieve and 160 is CheckText. The groups are written in turn, so a number in two of
        // them would take the later kind. Listed numbers must lie from 0 to 255, the index range
        // of the array.
        std::array<T, 256> kinds{};
        kinds.fill(T::Count);
        for (int n : {3,   4,   5,   8,   9,   10,  11,  12,  14,  51,  52,  87,  95,  103, 104, 108,
                      111, 112, 113, 114, 115, 116, 117, 118, 120, 123, 124, 125, 126, 127, 130, 131,
                      132, 133, 134, 136, 137, 138, 139, 141, 142, 145, 146, 147, 148, 149, 150, 157,
                      183, 184, 185, 186, 187, 188, 189, 190, 191, 197, 228, 236, 238, 246, 247, 248})
            kinds[n] = T::Check;
        for (int n : {7,  15, 17, 23, 24, 25, 26, 27,  28,  29,  30,  33,  34,  35,  36,  43,
                      45, 82, 89, 90, 91, 92, 94, 153, 154, 155, 171, 179, 180, 181, 237, 245})
            kinds[n] = T::Achieve;
        for (int n = 159; n <= 167; ++n) kinds[n] = T::CheckText;
        return kinds;
    }();
    int n = static_cast<int>(objective);
    // A number outside the table is treated as a plain count instead of being used as an index.
    return n >= 0 && n < static_cast<int>(table.size()) ? table[n] : T::Count;
}

// The kind decides where the target value goes. For Check it is filled into the text, for
// CheckText it is part of the key, and otherwise it is left out. Objective 160 with value 3 reads
// MISSION.OBJECTIVE_DESC_160_3, while objective 3 with value 1500 reads MISSION.OBJECTIVE_DESC_3
// and passes the formatted number along.
std::string MissionDataSet::GetObjectiveDesc(Objective objective, int64_t objectiveValue) {
    int n = static_cast<int>(objective);
    switch (GetObjectiveType(objective)) {
        case ObjectiveType::Check:
            return Locale::getValue("MISSION.OBJECTIVE_DESC_" + num(n), ZUtil::commaNotation(objectiveValue));
        case ObjectiveType::CheckText:
            return Locale::get("MISSION.OBJECTIVE_DESC_" + num(n) + "_" + num(objectiveValue));
        default:
            return Locale::get("MISSION.OBJECTIVE_DESC_" + num(n));
    }
}

std::string MissionDataSet::GetMissionName(int missionId) { return Locale::get("MISSION.TITLE_" + num(missionId)); }
std::string MissionDataSet::GetAchievementName(int missionId) {
    return Locale::get("MISSION.ACHIEVEMENT_TITLE_" + num(missionId));
}
// For a CheckText objective the steps have titles of their own: mission 20 with value 3 reads
// MISSION.ACHIEVEMENT_TITLE_20_3. The steps of other chains share the title of their mission.
std::string MissionDataSet::GetAchievementName(const AchievementModel& step) {
    if (GetObjectiveType(step.objective) == ObjectiveType::CheckText)
        return Locale::get("MISSION.ACHIEVEMENT_TITLE_" + num(step.mission_id) + "_" + num(step.objective_value));
    return GetAchievementName(step.mission_id);
}
std::string MissionDataSet::GetGuideTitle(Objective objective) {
    return Locale::get("MISSION.GUIDE_TITLE_" + num(static_cast<int>(objective)));
}
std::string MissionDataSet::GetSeasonalEventMissionName(int missionId) {
    return Locale::get("MISSION.EVENT_SEASONAL_TITLE_" + num(missionId));
}
std::string MissionDataSet::GetDungeonEventMissionName(int missionId) {
    return Locale::get("MISSION.EVENT_DUNGEON_TITLE_" + num(missionId));
}
std::string MissionDataSet::GetBingoMissionName(int missionId) {
    return Locale::get("MISSION.BINGO_TITLE_" + num(missionId));
}
std::string MissionDataSet::GetAbyssMissionName(int missionId, bool isAchievement) {
    // The parentheses around the choice are needed: + binds tighter than ?:, so without them the
    // id would be appended to the normal key alone.
    return Locale::get((isAchievement ? "MISSION.ABYSS_ACHIEVEMENT_TITLE_" : "MISSION.ABYSS_NORMAL_TITLE_") +
                       num(missionId));
}
std::string MissionDataSet::GetAbyssObjectiveDesc(AbyssMissionObjective objective, int64_t objectiveValue) {
    std::string key = "MISSION.ABYSS_OBJECTIVE_DESC_" + engine::enumName(objective);
    std::string text = Locale::get(key);
    std::string value = ZUtil::commaNotation(objectiveValue);
    // An empty text, or the key handed back, is taken as no translation, and the bare number is
    // shown instead of a raw key.
    if (text.empty() || text == key) return value;
    return Locale::format(text, {value});
}

// ----- Abyss missions -------------------------------------------------------------------------------------------

Ref<AbyssMissionModel> MissionDataSet::GetAbyssMissionModel(int missionId, int idx) {
    auto* steps = _abyssMissionModelDic.find(missionId);
    return steps ? steps->get(idx, nullptr) : nullptr;
}

MissionDataSet::List<AbyssMissionModel> MissionDataSet::GetAbyssMissionModelList(bool isAchievement) {
    return _abyssMissionListByIsAchievement.get(isAchievement ? 1 : 0, {});
}

MissionDataSet::List<AbyssMissionModel> MissionDataSet::GetAbyssMissionModelsByMissionId(int missionId) {
    List<AbyssMissionModel> out;
    if (auto* steps = _abyssMissionModelDic.find(missionId))
        for (auto& [idx, step] : *steps) out.push_back(step);
    // Sorted by idx so that the result does not depend on table order. SetAbyssMissionPage takes
    // the front element as the lowest step.
    stableSort(out, [](auto& a, auto& b) { return a->idx < b->idx; });
    return out;
}

// Accepts two forms of progress. A full abyss_mission_list replaces the views and wins if both are
// present; a player_abyss_mission_list carries bare states, from which views are built with the
// tables or updated in place. Counts come next, then the flags and toasts, which are worked out
// from the resulting views even when the reply changed none.
void MissionDataSet::SetAbyssMissionPage(const Json& json) {
    if (json.isObject()) {
        auto stepOf = [](int missionId, int idx) {
            auto model = GetAbyssMissionModel(missionId, idx);
            if (!model) {
                // A step the table does not have falls back to the mission's lowest one. For an
                // unknown mission the result is null, and the view is left without table values.
                auto steps = GetAbyssMissionModelsByMissionId(missionId);
                if (!steps.empty()) model = steps.front();
            }
            return model;
        };
        auto build = [&](const PlayerAbyssMission& p) {
            auto v = engine::makeRef<AbyssMissionView>();
            v->mission_id = p.mission_id;
            v->idx = v->current_idx = p.current_idx;
            v->state = p.state.empty() ? "Ready" : p.state;
            if (auto m = stepOf(p.mission_id, p.current_idx)) v->takeModel(*m);
            // Must follow the state and takeModel, since it reads both IsCanClear and
            // objective_value. A claimable view with a target of 30 starts at 30, and others start
            // at 0.
            v->current_count = v->IsCanClear() ? v->objective_value : 0;
            return v;
        };
        if (json["abyss_mission_list"].isArray()) {
            _abyssMissionViewList.clear();
            eachObject(json["abyss_mission_list"],
                       [](const Json& o) { _abyssMissionViewList.push_back(Bean::makeBean<AbyssMissionView>(o)); });
            _hasAbyssViews = true;
            // Old counts are dropped with the old views. This has to happen before the count list
            // further down is read, or the reply's own counts would be lost.
            _playerAbyssMissionCountDic = {};
        } else if (json["player_abyss_mission_list"].isArray()) {
            if (_abyssMissionViewList.empty()) {
                _abyssMissionViewList.clear();
                eachObject(json["player_abyss_mission_list"], [&](const Json& o) {
                    _abyssMissionViewList.push_back(build(*Bean::makeBean<PlayerAbyssMission>(o)));
                });
                _hasAbyssViews = true;
                _playerAbyssMissionCountDic = {};
            } else {
                // Merges into the existing views: missions the reply does not mention keep theirs,
                // and new ones are added. The lookup goes by mission alone, so a view moves on to
                // its next step in place.
                eachObject(json["player_abyss_mission_list"], [&](const Json& o) {
                    auto p = Bean::makeBean<PlayerAbyssMission>(o);
                    auto view = GetAbyssMissionView(p->mission_id);
                    if (!view) {
                        _abyssMissionViewList.push_back(build(*p));
                        return;
                    }
                    // Kept before idx is overwritten, because the change of step decides whether
                    // the table values are reloaded and the count restarts.
                    int oldIdx = view->idx;
                    view->idx = view->current_idx = p->current_idx;
                    view->state = p->state.empty() ? "Ready" : p->state;
                    bool moved = oldIdx != view->idx;
                    if (moved)
                        if (auto m = stepOf(p->mission_id, p->current_idx)) view->takeModel(*m);
                    // Runs after takeModel so that the target is that of the new step. With a
                    // target of 30, a finished view at 12 is raised to 30 and one at 45 stays at
                    // 45. A Ready view restarts at 0 if its step changed and otherwise keeps its
                    // count.
                    if (view->state == "CanClear" || view->state == "Clear")
                        view->current_count = std::max<int64_t>(view->current_count, view->objective_value);
                    else if (view->state == "Ready" && moved)
                        view->current_count = 0;
                });
            }
        }
        // Each reported objective overwrites its own count, and those not reported keep what they
        // had.
        if (json["player_abyss_mission_count"].isArray())
            eachObject(json["player_abyss_mission_count"], [](const Json& o) {
                auto c = Bean::makeBean<PlayerAbyssMissionCount>(o);
                _playerAbyssMissionCountDic.set(c->objectiveType, c->count);
            });
    }
    CheckExistAbyssCanClear();
    List<AbyssMissionView> toast;
    for (auto& v : _abyssMissionViewList) {
        if (!v->IsCanClear()) continue;
        // The step is part of the key, so the next step of a mission is announced anew. The
        // separator keeps pairs apart: mission 1 step 12 gives 1_12 and mission 11 step 2 gives
        // 11_2.
        std::string key = num(v->mission_id) + "_" + num(v->idx);
        // insert reports true just for a key that was not in the set, so marking and testing
        // happen in one go.
        if (_abyssMissionToastedSet.insert(key).second) toast.push_back(v);
    }
    if (!toast.empty()) PlayAbyssMissionToast(toast);
}

// Works whether the list holds a view per step or a single view per mission. Moving mission 7 to
// step 3 updates the view of step 3 and sets step 2 to Clear if both exist; if there is just a
// view for step 2, that view itself becomes step 3. A missing or empty state means Ready.
void MissionDataSet::UpdateAbyssMissionState(int missionId, int currentIdx, std::optional<std::string> state) {
    std::string s = state && !state->empty() ? *state : "Ready";
    if (auto exact = GetAbyssMissionView(missionId, currentIdx)) {
        exact->state = s;
        exact->current_idx = currentIdx;
        if (currentIdx > 1)
            if (auto previous = GetAbyssMissionView(missionId, currentIdx - 1)) previous->state = "Clear";
    } else if (auto any = GetAbyssMissionView(missionId)) {
        any->state = s;
        any->idx = any->current_idx = currentIdx;
    }
    CheckExistAbyssCanClear();
}

void MissionDataSet::SetAbyssMissionView(const Ref<AbyssMissionView>& view) {
    // Ignored until a reply has loaded the views, so that a single view cannot pass for the whole
    // list.
    if (!view || !_hasAbyssViews) return;
    for (auto& v : _abyssMissionViewList)
        if (v->mission_id == view->mission_id) {
            v = view;
            return;
        }
    _abyssMissionViewList.push_back(view);
}

MissionDataSet::List<AbyssMissionView> MissionDataSet::GetAbyssMissionViewList(bool isAchievement) {
    List<AbyssMissionView> out;
    for (auto& v : _abyssMissionViewList)
        if ((v->is_achievement == 1) == isAchievement) out.push_back(v);
    // The stored list keeps the order of arrival, so the copy is sorted by mission and then by
    // step. The list is new, but its refs point to the stored views.
    stableSort(out, [](auto& a, auto& b) {
        return a->mission_id != b->mission_id ? a->mission_id < b->mission_id : a->idx < b->idx;
    });
    return out;
}

// Hands out the stored view itself, which SetAbyssMissionPage and UpdateAbyssMissionState change
// in place. If a mission has several step views, the first one in the list is returned.
Ref<AbyssMissionView> MissionDataSet::GetAbyssMissionView(int missionId) {
    for (auto& v : _abyssMissionViewList)
        if (v->mission_id == missionId) return v;
    return nullptr;
}

Ref<AbyssMissionView> MissionDataSet::GetAbyssMissionView(int missionId, int idx) {
    for (auto& v : _abyssMissionViewList)
        if (v->mission_id == missionId && v->idx == idx) return v;
    return nullptr;
}

int64_t MissionDataSet::GetPlayerAbyssMissionCount(AbyssMissionObjective objective) {
    return _playerAbyssMissionCountDic.get(objective, 0);
}

void MissionDataSet::CheckExistAbyssCanClear() {
    // Both flags are lowered first and raised again from the views, so a claimed mission puts its
    // dot out. Before the views are loaded it stops here and publishes nothing.
    CanClearAbyssNormal = CanClearAbyssAchievement = false;
    if (!_hasAbyssViews) return;
    for (auto& v : _abyssMissionViewList) {
        if (!v->IsCanClear()) continue;
        if (v->is_achievement == 1) CanClearAbyssAchievement = true;
        if (v->is_achievement == 0) CanClearAbyssNormal = true;
    }
    MM::pub(MMKey::MissionUpdateRedDot);
}

void MissionDataSet::PlayAbyssMissionToast(const List<AbyssMissionView>& views) {
    // Toasts of a late reply are dropped, and since SetAbyssMissionPage has already recorded their
    // keys, they are not offered again.
    if (views.empty() || UIManager::isHandlingLateResponse()) return;
    if (toastHost().abyss) toastHost().abyss(views);
}

// ----- Event missions -------------------------------------------------------------------------------------------

Ref<MissionEventModel> MissionDataSet::GetEventModel(int id, int missionId) {
    auto* set = _eventModelDic.find(id);
    return set ? set->get(missionId, nullptr) : nullptr;
}
MissionDataSet::List<MissionEventModel> MissionDataSet::GetEventModelList(int id) {
    List<MissionEventModel> out;
    if (auto* set = _eventModelDic.find(id))
        for (auto& [mid, row] : *set) out.push_back(row);
    return out;
}
Ref<MissionEventModel> MissionDataSet::GetSeasonalEventModel(int missionId) {
    auto seasonal = EventDataSet::getNowSeasonalModel();
    // The event's own mission_id names the mission set, not a single mission, so it serves as the
    // outer key and missionId as the inner one.
    return seasonal ? GetEventModel(seasonal->mission_id, missionId) : nullptr;
}
Ref<MissionEventModel> MissionDataSet::GetDungeonEventModel(int missionId) {
    auto dungeon = EventDataSet::getNowDungeonModel();
    return dungeon ? GetEventModel(dungeon->mission_id, missionId) : nullptr;
}
MissionDataSet::List<MissionEventShortModel> MissionDataSet::GetEventShortModelList(int id, int day) {
    List<MissionEventShortModel> out;
    // An unknown event or day ends in an empty list, and find leaves the dictionaries unchanged
    // where indexing would add entries.
    if (auto* days = _eventShortModelDic.find(id))
        if (auto* rows = days->find(day))
            for (auto& [idx, row] : *rows) out.push_back(row);
    return out;
}
MissionDataSet::List<MissionEventMiniGameModel> MissionDataSet::GetMiniGameModelList(int id) {
    List<MissionEventMiniGameModel> out;
    if (auto* steps = _eventMiniGameModelDic.find(id))
        for (auto& [slot, row] : *steps) out.push_back(row);
    return out;
}
Ref<MissionEventMiniGameModel> MissionDataSet::GetMiniGameModel(int id, int slotId) {
    auto* steps = _eventMiniGameModelDic.find(id);
    return steps ? steps->get(slotId, nullptr) : nullptr;
}
Ref<MissionEventMiniGameModel> MissionDataSet::GetMiniGameNoneRepeatLastModel(int id) {
    auto* steps = _eventMiniGameModelDic.find(id);
    if (!steps || steps->empty()) return nullptr;
    // Looks up a slot id, not a position: five steps give slot 4. The result is null if no row
    // carries that id.
    return steps->get(static_cast<int>(steps->size()) - 1, nullptr);
}
MissionDataSet::List<MissionBingoModel> MissionDataSet::GetBingoModelList(int id) {
    List<MissionBingoModel> out;
    if (auto* board = _bingoModelDic.find(id))
        for (auto& [mid, row] : *board) out.push_back(row);
    return out;
}
Ref<MissionBingoModel> MissionDataSet::GetBingoModel(int id, int missionId) {
    auto* board = _bingoModelDic.find(id);
    return board ? board->get(missionId, nullptr) : nullptr;
}

void MissionDataSet::SetPlayerMissionSeasonalEvent(const Ref<PlayerMissionEventSeasonal>& s) {
    if (s) _seasonalEventDic.set(s->mission_id, s);
}
void MissionDataSet::SetPlayerMissionSeasonalEvent(const Json& json) {
    eachObject(json,
               [](const Json& o) { SetPlayerMissionSeasonalEvent(Bean::makeBean<PlayerMissionEventSeasonal>(o)); });
}
void MissionDataSet::SetPlayerMissionDungeonEvent(const Ref<PlayerMissionEventDungeon>& s) {
    if (s) _dungeonEventDic.set(s->mission_id, s);
}
void MissionDataSet::SetPlayerMissionDungeonEvent(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerMissionDungeonEvent(Bean::makeBean<PlayerMissionEventDungeon>(o)); });
}
void MissionDataSet::SetPlayerMissionBingo(const Ref<PlayerMissionBingo>& s) {
    if (s) _bingoDic.set(s->mission_id, s);
}
void MissionDataSet::SetPlayerMissionBingo(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerMissionBingo(Bean::makeBean<PlayerMissionBingo>(o)); });
}
// Does nothing for false, so a caller can pass a condition straight in. The claimable flag is not
// touched here and stays up until CheckExistCanClear recounts it.
void MissionDataSet::DeletePlayerMissionSeasonalEvent(bool isDelete) {
    if (isDelete) _seasonalEventDic = {};
}
void MissionDataSet::DeletePlayerMissionDungeonEvent(bool isDelete) {
    if (isDelete) _dungeonEventDic = {};
}
void MissionDataSet::SetMissionEventShort(const Ref<PlayerMissionEventShort>& s) {
    // Stored by event, day and position, the same three keys as the table rows, so a state and its
    // row are found with the same numbers.
    if (s) _shortEventDic[s->content_id][s->day].set(s->idx, s);
}
void MissionDataSet::SetMissionEventShort(const Json& json) {
    eachObject(json, [](const Json& o) { SetMissionEventShort(Bean::makeBean<PlayerMissionEventShort>(o)); });
}
// Counts are kept per event and objective with no day among the keys, so the days of one event
// read the same counter.
void MissionDataSet::SetMissionEventShortCount(const Ref<PlayerMissionEventShortCount>& c) {
    if (c) _shortEventCountDic[c->contents_id].set(c->objective, c);
}
void MissionDataSet::SetMissionEventShortCount(const Json& json) {
    eachObject(json, [](const Json& o) { SetMissionEventShortCount(Bean::makeBean<PlayerMissionEventShortCount>(o)); });
}
// Null means that nothing is stored for this event, day and position, so callers must handle a
// mission without a state.
Ref<PlayerMissionEventShort> MissionDataSet::GetPlayerMissionEventShort(int id, int day, int idx) {
    auto* days = _shortEventDic.find(id);
    auto* states = days ? days->find(day) : nullptr;
    return states ? states->get(idx, nullptr) : nullptr;
}
Ref<PlayerMissionEventShortCount> MissionDataSet::GetPlayerMissionEventShortCount(int id, Objective objective) {
    auto* counts = _shortEventCountDic.find(id);
    return counts ? counts->get(objective, nullptr) : nullptr;
}

}  // namespace features
