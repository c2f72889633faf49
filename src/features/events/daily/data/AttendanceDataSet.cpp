/*
 * Keeps the attendance calendars and the player's progress in static dictionaries, and decides
 * from both which newbie day can be claimed. The tables come in through InitModel or, during play,
 * TakeModel; both go through setTables, which rebuilds the dictionaries and the longest day of
 * each newbie calendar. Player rows arrive separately and refer to calendars by id, so a lookup
 * may find one without the other and then gives null, an empty list or 0. ResetPlayer drops the
 * player's side, while clear also drops the tables.
 */
#include "features/events/daily/data/AttendanceDataSet.h"

#include <algorithm>
#include "features/events/daily/data/DailyRewardRows.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Bean;
using foundation::ResultItem;
using foundation::TimeControl;

namespace {

constexpr int64_t kDay = 24 * 3600;
}  // namespace

void AttendanceModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The enums are read apart from the listed fields, with Event as the fallback here.
    type = foundation::looseEnum(json, "type", AttendanceType::Event);
    rewardType = dailyRewardTargetOf(json);
}

void AttendanceItemModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = dailyRewardTargetOf(json);
}

void AttendanceNewbieModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    unlockType = foundation::looseEnum(json, "unlock_type", MissionObjective::NONE);
}

void AttendanceNewbieItemModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = dailyRewardTargetOf(json);
}

void AttendanceDataSet::InitModel(const engine::Json& json) {
    // Input that is not an object is passed on as an empty value. The newbie rows of the player
    // are kept; only the ordinary ones are dropped below.
    setTables(json.isObject() ? json["attendance_model_set"] : engine::Json());
    playerAttendanceDict.clear();
    tableDay = TimeControl::GetServerDayStartByGame();
}

bool AttendanceDataSet::TakeModel(const engine::Json& json) {
    engine::Json set = json.isObject() ? json["attendance_model_set"] : engine::Json();
    // Checked before setTables, which would otherwise replace good calendars with empty ones.
    if (!set.isObject() || !set["attendance_model"].isArray() || set["attendance_model"].size() == 0) return false;
    setTables(set);
    tableDay = TimeControl::GetServerDayStartByGame();
    // Raised after the new tables are in place, so whoever sees a new number also finds the new
    // calendars.
    ++tableVersion;
    return true;
}

void AttendanceDataSet::setTables(const engine::Json& set) {
    // Every row is read before anything is replaced, so that a table that cannot be read leaves the calendars whole.
    auto calendars = dailyRowsOf<AttendanceModel>(set["attendance_model"]);
    auto days = dailyRowsOf<AttendanceItemModel>(set["attendance_item_model"]);
    auto newbies = dailyRowsOf<AttendanceNewbieModel>(set["attendance_newbie_model"]);
    auto newbieDays = dailyRowsOf<AttendanceNewbieItemModel>(set["attendance_newbie_item_model"]);
    attendanceModelDict.clear();
    for (auto& row : calendars) attendanceModelDict.set(row->id, row);
    // IsPlayerNewbie looks up the player's row by this id. If several calendars are Normal the
    // last one visited wins, and if none is, the previous id stays.
    for (auto& row : attendanceModelDict.values())
        if (row->type == AttendanceType::Normal) normalAttendanceModelIdx = row->id;
    attendanceItemModelDict.clear();
    for (auto& row : days) attendanceItemModelDict[row->attendance_id].set(row->idx, row);
    _newbieModelDic.clear();
    for (auto& row : newbies) _newbieModelDic.set(row->id, row);
    _newbieItemModelDic.clear();
    _newbieMaxDayDic.clear();
    for (auto& row : newbieDays) {
        _newbieItemModelDic[row->attendance_id].set(row->day, row);
        // The rows may come in any order, so the highest day is kept: days 3, 7, 1 give 7.
        auto* max = _newbieMaxDayDic.find(row->attendance_id);
        if (!max)
            _newbieMaxDayDic.set(row->attendance_id, row->day);
        else
            *max = std::max(*max, row->day);
    }
}

void AttendanceDataSet::initAndUpdateAttendance(const engine::Json& json) {
    setPlayerAttendance(json);
    // Stamped even when the reply held no rows, so an empty answer counts as a check too.
    refreshAt = TimeControl::getCurrentServerTime();
}

void AttendanceDataSet::setPlayerAttendance(const engine::Json& json) {
    // Cleared before the input is looked at, so a reply without an object leaves the player with
    // no ordinary rows.
    playerAttendanceDict.clear();
    if (!json.isObject()) return;
    for (auto& row : dailyRowsOf<PlayerAttendance>(json["player_attendance"]))
        playerAttendanceDict.set(row->attendance_id, row);
}

void AttendanceDataSet::SetPlayerNewbie(const engine::Json& json) {
    // A single object updates one calendar, and rows of calendars not mentioned stay in either
    // form.
    if (json.isObject()) {
        auto row = Bean::makeBean<PlayerAttendanceNewbie>(json);
        _playerNewbieDic.set(row->attendance_id, row);
        return;
    }
    for (auto& row : dailyRowsOf<PlayerAttendanceNewbie>(json)) _playerNewbieDic.set(row->attendance_id, row);
}

Ref<AttendanceItemModel> AttendanceDataSet::getAttendanceItemModel(int id, int idx) {
    auto* days = attendanceItemModelDict.find(id);
    return days ? days->get(idx, nullptr) : nullptr;
}

std::vector<Ref<AttendanceItemModel>> AttendanceDataSet::getAttendanceItemModelList(int id) {
    auto* days = attendanceItemModelDict.find(id);
    return days ? days->values() : std::vector<Ref<AttendanceItemModel>>{};
}

Ref<AttendanceNewbieItemModel> AttendanceDataSet::GetNewbieItemModel(int id, int day) {
    auto* days = _newbieItemModelDic.find(id);
    return days ? days->get(day, nullptr) : nullptr;
}

std::vector<Ref<AttendanceNewbieItemModel>> AttendanceDataSet::GetNewbieItemModelList(int id) {
    auto* days = _newbieItemModelDic.find(id);
    return days ? days->values() : std::vector<Ref<AttendanceNewbieItemModel>>{};
}

bool AttendanceDataSet::IsPlayerNewbie() { return !playerAttendanceDict.find(normalAttendanceModelIdx); }

// An unknown calendar is locked, and one without an objective is open from the start; otherwise
// the mission total must reach unlock_value.
bool AttendanceDataSet::IsNewbiePassUnlock(int id) {
    auto model = GetNewbieModel(id);
    if (!model) return false;
    if (model->unlockType == MissionObjective::NONE) return true;
    return MissionDataSet::getMissionTotalCount(model->unlockType) >= model->unlock_value;
}

int AttendanceDataSet::NewbieEndDay(int id) {
    auto player = PlayerDataSet::getPlayer();
    int64_t created = TimeControl::GetDayStartByGame(player ? player->create_at : 0);
    int64_t today = TimeControl::GetServerDayStartByGame() + 1;
    // Both times are starts of game days, so the creation day gives 1 / 86400 + 1 = 1 and the next
    // day 86401 / 86400 + 1 = 2.
    int64_t day = (today - created) / kDay + 1;
    // Held between 0 and the calendar's length before narrowing to int: on day 10 of a 7-day
    // calendar the result is 7, and for an unknown calendar it is 0.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(day, 0), GetNewbieMaxDay(id)));
}

bool AttendanceDataSet::CanGetNewbie(int id) {
    auto row = GetPlayerNewbie(id);
    // cur_idx is the last claimed day, so on day 3 a player at 1 can still claim, and one at 3
    // must wait. Without a player row nothing can be claimed, and the unlock condition is not part
    // of this answer.
    return row && row->cur_idx < GetNewbieMaxDay(id) && row->cur_idx < NewbieEndDay(id);
}

// The tables, tableDay and tableVersion stay, because they do not depend on who is logged in.
void AttendanceDataSet::ResetPlayer() {
    playerAttendanceDict.clear();
    _playerNewbieDic.clear();
    refreshAt = -1;
}

void AttendanceDataSet::clear() {
    attendanceModelDict.clear();
    attendanceItemModelDict.clear();
    _newbieModelDic.clear();
    _newbieItemModelDic.clear();
    _newbieMaxDayDic.clear();
    playerAttendanceDict.clear();
    _playerNewbieDic.clear();
    refreshAt = -1;
    normalAttendanceModelIdx = 2;
    tableDay = 0;
    tableVersion = 0;
}

}  // namespace features
