/*
 * Draws the attendance calendars: PopupAttendanceNew for one calendar with a slot per day,
 * PopupAttendanceNewbie for the calendars of the first days, and the older PopupAttendance with
 * its event variant. Opened with is_reward, PopupAttendanceNew keeps the server overlay up while
 * today's mark lands; the slot's completion then calls OnReward, which shows the gains and drops
 * the overlay. In the newbie calendar the player claims by tapping, and the reply is announced
 * through MM so the popup redraws from the stored row. Closing any of these popups ends the
 * AttendanceFlow lock.
 */
#include "features/events/daily/screens/attendance/AttendancePopups.h"

#include <algorithm>
#include <string>

#include "engine/animation/Tween.h"
#include "engine/render/Sprite.h"
#include "features/events/daily/logic/AttendanceLogic.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Lock;
using foundation::LockKey;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Attendance = AttendanceDataSet;

namespace {

void showIcon(engine::Image& image, T target, int id) {
    auto icon = ResultItemUtil::getResultItemSprite(target, id);
    image.setSprite(icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name));
}

// The key is a run-time pattern, which fmt takes through fmt::runtime: with id 12,
// "ATTENDANCE.TITLE_TEXT_{0}" gives "ATTENDANCE.TITLE_TEXT_12".
std::string keyOf(const char* key, int id) { return fmt::format(fmt::runtime(key), id); }

void showScreen(std::pair<UI::Type, ParamRef> screen) { UIManager::show(screen.first, std::move(screen.second)); }

}  // namespace

std::pair<UI::Type, ParamRef> PopupAttendanceNew::LastRewardScreenOf(T target, int id) {
    // The calendar's final reward opens a skin's look or a box's odds; anything else, and every day of a calendar of
    // the first days, opens the reward's name and text.
    switch (target) {
        case T::CaptainSkin:
        case T::HeroSkin:
        case T::RandomHeroCondition:
        case T::RandomResource:
            return SlotResultRewardBtn::InfoScreenOf(target, id);
        default:
            return {UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(target, id)};
    }
}

namespace {

/// A quick mark landing: from large down to its size, reporting its end.
std::shared_ptr<engine::Tween> land(engine::GameObject& mark) {
    mark.setActive(true);
    // The scale is set before the tween starts, so the mark shrinks from 1.6 to 1 at each call.
    mark.setLocalScale({1.6f, 1.6f, 1});
    return engine::tween::scaleTo(mark, {1, 1, 1}, 0.4f);
}

}  // namespace

// ---- a day of an ordinary calendar ----

ParamRef SlotAttendanceReward::makeParam(const Ref<AttendanceItemModel>& day, bool isReward,
                                         std::function<void()> completeCb) {
    auto p = ::makeParam();
    p->set("attendance_item", day);
    p->set("is_reward", isReward);
    // Left out when empty; OnActivate then reads null and the landing ends without a call.
    if (completeCb) p->set("completeCb", std::move(completeCb));
    return p;
}

int SlotAttendanceReward::LookOf(int idx, int curIdx) {
    // Every fifth day has the big look; the day's state picks within the pair. With curIdx 5, day
    // 5 gives 3, day 4 gives 1, day 6 gives 0 and day 10 gives 2.
    bool big = idx % 5 == 0;
    if (idx > curIdx) return big ? 2 : 0;
    return big ? 3 : 1;
}

void SlotAttendanceReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _day = param.getOr<Ref<AttendanceItemModel>>("attendance_item", nullptr);
    _isReward = param.getOr<bool>("is_reward", false);
    _completeCb = param.getOr<std::function<void()>>("completeCb", nullptr);
    // Slots are reused, so the pending flag and the scale of a former day's landing are reset
    // before anything can return early.
    _isCompleteActive = false;
    _claimMark->setLocalScale({1, 1, 1});
    if (!_day) return;
    showIcon(*_iconImage, _day->rewardType, _day->reward_id);
    _amountText->setText(ResultItemUtil::getAmountStr(_day->rewardType, BBNumber(_day->reward_value), false));
    _dayText->setText(Locale::getValue("ATTENDANCE.REWARD_DAY", std::to_string(_day->idx)));
    auto row = Attendance::getPlayerAttendance(_day->attendance_id);
    int cur = row ? row->cur_idx : 0;
    _typeSetting->active(LookOf(_day->idx, cur));
    _claimMark->setActive(_day->idx <= cur);
    // Only the day counted last lands, and only when opened for a reward. Its flag is what
    // update() checks through isCompleteActive() before it rebuilds the days.
    if (_day->idx == cur && _isReward) {
        _isCompleteActive = true;
        auto self = handle<SlotAttendanceReward>();
        // The handle guards against a slot destroyed before the tween ends; the flag guards
        // against one rebuilt without a landing in the meantime.
        land(*_claimMark)->onComplete.add(*this, [self] {
            if (auto* slot = self.tryGet()) slot->onCompleteAnim();
        });
    }
}

void SlotAttendanceReward::onCompleteAnim() {
    if (!_isCompleteActive) return;
    // Cleared before the callback, so one landing reports at most once even if the callback
    // rebuilds the days.
    _isCompleteActive = false;
    if (auto cb = _completeCb) cb();
}

// ---- an ordinary calendar ----

ParamRef PopupAttendanceNew::MakeParam(const Ref<AttendanceModel>& model, bool isReward) {
    auto p = ::makeParam();
    p->set("attendance_model", model);
    p->set("is_reward", isReward);
    return p;
}

void PopupAttendanceNew::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _lastRewardBtn->onClick.add(*this, [this] { OnClickLastReward(); });
    _refreshTimer.setTickCallback([this] {
        _refreshTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _refreshTimer.end_time()));
    });
    _refreshTimer.setCompleteCallback([this] { _refreshTimeText->setText("-"); });
    _eventTimer.setTickCallback([this] {
        _eventTimeText->setText(Locale::getValue(
            "ATTENDANCE.EVENT_TIME", TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _eventTimer.end_time())));
    });
    _eventTimer.setCompleteCallback([this] { _eventTimeText->setText(Locale::get("ATTENDANCE.EVENT_TIME_END")); });
}

void PopupAttendanceNew::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _model = param ? param->getOr<Ref<AttendanceModel>>("attendance_model", nullptr) : nullptr;
    _isReward = param && param->getOr<bool>("is_reward", false);
    // Opened without a calendar, it shows the player's everyday one.
    if (!_model) _model = Attendance::getAttendanceModel(Attendance::normalAttendanceModelIdx);
    if (!_model) return;
    // Remembered so update() can tell when the table has been replaced while the popup is open.
    _tableVersion = Attendance::tableVersion;
    BuildInfo(_isReward);
    BuildType();
    BuildDays(_isReward);
    tbg_picture->setActive(_model->event_type >= 12 && _model->event_type <= 14);
}

void PopupAttendanceNew::AfterActivate() {
    UIBase::AfterActivate();
    // Opened after the day was counted, the overlay stays until today's mark has landed and its rewards show.
    if (!_model || !_isReward) ServerOverlay::hide();
}

void PopupAttendanceNew::update() {
    if (!_model || _tableVersion == Attendance::tableVersion) return;
    // Noted before the lookup, so a table without this calendar is not searched again at each
    // update.
    _tableVersion = Attendance::tableVersion;
    auto newer = Attendance::getAttendanceModel(_model->id);
    if (!newer) return;  // a calendar the new table no longer has stays as it showed
    _model = newer;
    // Nothing replays here: a table change redraws the texts and marks, and it must not give
    // today's landing or its reward list a second run.
    BuildInfo(false);
    BuildType();
    // While today's mark lands its rewards are still to show: the days stay as they are until then.
    bool landing = false;
    for (auto* slot : _slotList.all()) landing = landing || slot->isCompleteActive();
    if (!landing) BuildDays(false);
    tbg_picture->setActive(_model->event_type >= 12 && _model->event_type <= 14);
}

void PopupAttendanceNew::BuildInfo(bool play) {
    _lastRewardSlot->BuildInfo(_model->rewardType, _model->reward_id, BBNumber(_model->reward_value));
    _titleText->setText(Locale::get(keyOf("ATTENDANCE.TITLE_TEXT_{0}", _model->id)));
    _descText->setText(Locale::get(keyOf("ATTENDANCE.DESC_TEXT_{0}", _model->id)));
    _descSayText->setText(Locale::get(keyOf("ATTENDANCE.DESC_SAY_TEXT_{0}", _model->id)));
    auto row = Attendance::getPlayerAttendance(_model->id);
    // period is the day count that earns the final reward: with period 7, the check shows from
    // cur_idx 7 on.
    bool reached = row && row->cur_idx >= _model->period;
    _lastRewardCheckObj->setActive(reached);
    // A landing cut short could have left the check oversized; land() sets its own starting size
    // afterwards.
    _lastRewardCheckObj->setLocalScale({1, 1, 1});
    if (reached && play) land(*_lastRewardCheckObj);
    _refreshTimer.setTime(TimeControl::getClientNextDayStartByGame());
    _refreshTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _refreshTimer.end_time()));
}

void PopupAttendanceNew::BuildType() {
    _eventImgObj->setActive(false);
    // Switched off first, so a calendar without an end doesn't keep the countdown of the one drawn
    // before.
    _eventTimer.tickOff();
    int64_t end = 0;
    // An event calendar ends at the model's end_at, shared by its players; a target calendar ends
    // at the time in the player's own row, with 0 when there is no row.
    if (_model->type == AttendanceType::Event) {
        end = _model->end_at;
    } else if (_model->type == AttendanceType::Target) {
        auto row = Attendance::getPlayerAttendance(_model->id);
        end = row ? row->end_at : 0;
    }
    bool timed = _model->type == AttendanceType::Event || _model->type == AttendanceType::Target;
    _eventTimeTextObj->setActive(timed);
    if (timed) {
        _eventTimer.setTime(end);
        _eventTimeText->setText(
            TimeControl::getRemainTime(end) > 0
                ? Locale::getValue("ATTENDANCE.EVENT_TIME", TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, end))
                : Locale::get("ATTENDANCE.EVENT_TIME_END"));
    }
    // A negative event_type means no theme, and attendanceTypeSetting is then left untouched.
    bool themed = _model->event_type >= 0;
    _normalImgObj->setActive(themed);
    _eventTextObj->setActive(themed);
    if (themed) attendanceTypeSetting->active(_model->event_type);
}

void PopupAttendanceNew::BuildDays(bool play) {
    auto slots = _slotList.all();
    // All slots are hidden first, so a calendar shorter than the former one leaves no old days
    // behind.
    for (auto* slot : slots) slot->gameObject().setActive(false);
    auto self = handle<PopupAttendanceNew>();
    std::function<void()> onReward = [self] {
        if (auto* popup = self.tryGet()) popup->OnReward();
    };
    for (size_t k = 0; k < slots.size(); ++k) {
        // Days count from 1, so slot 0 asks for day 1. The first missing day ends the list; a day
        // after a gap wouldn't show.
        auto day = Attendance::getAttendanceItemModel(_model->id, static_cast<int>(k) + 1);
        if (!day) break;
        slots[k]->gameObject().setActive(true);
        // Each slot receives the same callback, but only the day equal to cur_idx lands and calls
        // it, so the rewards show once.
        slots[k]->OnActivate(*SlotAttendanceReward::makeParam(day, play, onReward));
    }
}

std::vector<foundation::ResultItemRef> PopupAttendanceNew::RewardLines(const AttendanceModel& model,
                                                                       const PlayerAttendance& row) {
    // Today's reward, plus the final one once the calendar is full. With period 7, cur_idx 3 gives
    // the line of day 3; cur_idx 7 gives the line of day 7 and the final reward. A day missing
    // from the table adds no line.
    std::vector<foundation::ResultItemRef> lines;
    if (auto day = Attendance::getAttendanceItemModel(model.id, row.cur_idx)) {
        auto line = ResultItemUtil::MakeResultItem(day->rewardType, day->reward_id, day->reward_value);
        line->type = foundation::ResultItemType::Acquire;
        lines.push_back(line);
    }
    if (row.cur_idx >= model.period) {
        auto line = ResultItemUtil::MakeResultItem(model.rewardType, model.reward_id, model.reward_value);
        line->type = foundation::ResultItemType::Acquire;
        lines.push_back(line);
    }
    return lines;
}

void PopupAttendanceNew::OnReward() {
    if (!_model) return;
    auto row = Attendance::getPlayerAttendance(_model->id);
    if (!row || !row->is_processed) return;
    auto lines = RewardLines(*_model, *row);
    std::string res;
    // Packs the day's reward as kind, id and value with bars between; the text stays empty when
    // the table has no such day.
    if (auto day = Attendance::getAttendanceItemModel(_model->id, row->cur_idx))
        res = std::string(engine::enumName(day->rewardType)) + "|" + std::to_string(day->reward_id) + "|" +
              std::to_string(day->reward_value);
    auto param = platform::AmbriskManager::CreateTrackingExtendParam(
        {"is_status", 1, "qd_time", TimeControl::getCurrentServerTime(), "qd_total", row->cur_idx, "qd_res", res,
         "qd_type", Locale::get(keyOf("ATTENDANCE.TITLE_TEXT_{0}", _model->id))});
    platform::AmbriskManager::TrackingInfo("d0006", &param);
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
    // The release that AfterActivate skipped, made after the reward list has been asked for.
    if (_isReward) ServerOverlay::hide();
}

void PopupAttendanceNew::OnClickLastReward() {
    if (_model) showScreen(LastRewardScreenOf(_model->rewardType, _model->reward_id));
}

void PopupAttendanceNew::onDeactivate() {
    UIBase::onDeactivate();
    Lock::end(LockKey::AttendanceFlow);
    // Closed before today's mark ended, its rewards never showed: the overlay it kept goes with it, so the next
    // popup of the queue can be used.
    if (_isReward) ServerOverlay::hide();
    // The callbacks write to this popup's labels, so neither timer may tick on after closing.
    _refreshTimer.tickOff();
    _eventTimer.tickOff();
}

// ---- a day of a calendar of the first days ----

ParamRef SlotAttendanceNewbie::MakeParam(int attendanceId, int day) {
    auto p = ::makeParam();
    p->set("attendanceId", attendanceId);
    p->set("day", day);
    return p;
}

void SlotAttendanceNewbie::OnCreate() {
    CustomSlotInterface::OnCreate();
    _getBtn->onClick.add(*this, [this] { OnClickGet(); });
}

void SlotAttendanceNewbie::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Build checks isInit as well, since it can be called without OnActivate and the button must
    // be wired first.
    if (!isInit) OnCreate();
    Build(param.getOr<int>("attendanceId", 0), param.getOr<int>("day", 0));
}

std::pair<UI::Type, ParamRef> SlotAttendanceNewbie::DayInfoScreenOf(int attendanceId, int day) {
    // Null parameters mark a day with no item; OnClickGet tests that second value before it opens
    // anything.
    auto item = Attendance::GetNewbieItemModel(attendanceId, day);
    if (!item) return {UI::Type::NONE, nullptr};
    // Whatever the reward, a day names it: a skin or a box shows no look or odds here, unlike the calendars' final
    // reward.
    return {UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(item->rewardType, item->reward_id)};
}

int SlotAttendanceNewbie::LookOf(int day, int curIdx, int endDay) {
    // 0 can be claimed, 1 is claimed, 2 is not yet open. With curIdx 2 and endDay 4, day 2 gives
    // 1, days 3 and 4 give 0, and day 5 gives 2. Being claimed is tested first, so it wins even
    // for a day past endDay.
    if (curIdx >= day) return 1;
    return day > endDay ? 2 : 0;
}

void SlotAttendanceNewbie::Build(int attendanceId, int day) {
    if (!isInit) OnCreate();
    _attendanceId = attendanceId;
    _day = day;
    _endDay = Attendance::NewbieEndDay(attendanceId);
    _dayText->setText(Locale::getValue("ATTENDANCE.REWARD_DAY", ZUtil::commaNotation(day)));
    auto item = Attendance::GetNewbieItemModel(attendanceId, day);
    if (item) {
        showIcon(*_iconImage, item->rewardType, item->reward_id);
        _amountText->setText(ResultItemUtil::getAmountStr(item->rewardType, BBNumber(item->reward_value), false));
    }
    auto row = Attendance::GetPlayerNewbie(attendanceId);
    // Kept for OnClickGet, which decides by the look drawn here; a new row therefore changes what
    // a tap does only after a rebuild.
    _look = LookOf(day, row ? row->cur_idx : 0, _endDay);
    _getType->active(_look);
}

void SlotAttendanceNewbie::OnClickGet() {
    // A day claimed or not yet open shows what it holds instead of sending a request.
    if (_look != 0) {
        if (auto screen = DayInfoScreenOf(_attendanceId, _day); screen.second) showScreen(std::move(screen));
        return;
    }
    // The request names the calendar, not the day. The callback captures nothing, so it stays
    // valid when the slot has been reused or destroyed before the reply.
    AttendanceLogic::ProcNewbie(_attendanceId, [](const AttendanceLogic::Lines& lines) {
        // A reply that grants nothing opens no empty reward list; the day's look follows the stored row all the same.
        if (!lines.empty())
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
        MM::pub(MMKey::AttendanceNewbieGetReward);
    });
}

// ---- a calendar of the first days ----

ParamRef PopupAttendanceNewbie::MakeParam(int attendanceId) {
    auto p = ::makeParam();
    p->set("attendanceId", attendanceId);
    return p;
}

void PopupAttendanceNewbie::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { UIManager::hide(*this); });
    InitSlots(*_scroll, *_tempSlot, PooledDays);
}

void PopupAttendanceNewbie::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _attendanceId = param ? param->getOr<int>("attendanceId", 0) : 0;
    // Opened without a calendar, it shows the first one the player has a row of.
    if (!Attendance::GetNewbieModel(_attendanceId))
        for (auto& model : Attendance::GetNewbieModelList())
            if (Attendance::GetPlayerNewbie(model->id)) {
                _attendanceId = model->id;
                break;
            }
    bool known = Attendance::GetNewbieModel(_attendanceId) != nullptr;
    _titleText->setText(known ? Locale::get(keyOf("ATTENDANCE_NEWBIE.TITLE_TEXT_{0}", _attendanceId))
                              : Locale::get("ATTENDANCE.POPUP_TITLE"));
    _descText->setText(known ? Locale::get(keyOf("ATTENDANCE_NEWBIE.DESC_TEXT_{0}", _attendanceId)) : "");
    // Guards against a second subscription when the popup is activated again before it was closed;
    // onDeactivate clears the flag.
    if (!_subscribed) {
        MM::sub(MMKey::AttendanceNewbieGetReward, this, &PopupAttendanceNewbie::Refresh);
        _subscribed = true;
    }
    auto days = Attendance::GetNewbieItemModelList(_attendanceId);
    auto row = Attendance::GetPlayerNewbie(_attendanceId);
    int cur = row ? row->cur_idx : 0, focus = -1;
    _params.clear();
    for (size_t k = 0; k < days.size(); ++k) {
        _params.push_back(SlotAttendanceNewbie::MakeParam(_attendanceId, days[k]->day));
        // The list opens at the first day not yet claimed: with days 1 to 7 and cur 2, that is
        // index 2, day 3. When all are claimed, focus stays -1 and is raised to 0 below.
        if (focus < 0 && days[k]->day > cur) focus = static_cast<int>(k);
    }
    focus = std::max(focus, 0);
    _scroll->build(static_cast<int>(_params.size()), focus);
    BuildTotal();
}

int64_t PopupAttendanceNewbie::ClaimedTotal(int attendanceId) {
    auto row = Attendance::GetPlayerNewbie(attendanceId);
    int cur = row ? row->cur_idx : 0;
    // Sums the values of days 1 to cur_idx, whatever their kind: values of 100, 200 and 300 with
    // cur_idx 2 give 300. Days missing from the table add nothing.
    int64_t total = 0;
    for (int day = 1; day <= cur; ++day)
        if (auto item = Attendance::GetNewbieItemModel(attendanceId, day)) total += item->reward_value;
    return total;
}

void PopupAttendanceNewbie::BuildTotal() {
    if (!Attendance::GetNewbieModel(_attendanceId)) return _getAmountText->setText("");
    _getAmountText->setText(Locale::getValue(keyOf("ATTENDANCE_NEWBIE.REWARD_AMOUNT_{0}", _attendanceId),
                                             ZUtil::commaNotation(ClaimedTotal(_attendanceId))));
}

void PopupAttendanceNewbie::Refresh() {
    // The list in _params stays valid after a claim: it holds only calendar and day numbers, while
    // the claim state comes from the stored row.
    _scroll->refresh();
    BuildTotal();
}

void PopupAttendanceNewbie::onDeactivate() {
    UIBase::onDeactivate();
    Lock::end(LockKey::AttendanceFlow);
    if (_subscribed) {
        MM::unsub(MMKey::AttendanceNewbieGetReward, this, &PopupAttendanceNewbie::Refresh);
        _subscribed = false;
    }
}

// ---- the old calendar popups ----

ParamRef PopupAttendance::MakeParam(const Ref<AttendanceModel>& model, bool isReward) {
    return PopupAttendanceNew::MakeParam(model, isReward);
}

void PopupAttendance::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The template only serves as the pool's source in BuildCalendar and must not show as a day
    // itself.
    _tempSlot->gameObject().setActive(false);
}

void PopupAttendance::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _model = param ? param->getOr<Ref<AttendanceModel>>("attendance_model", nullptr) : nullptr;
    if (!_model) _model = Attendance::getAttendanceModel(Attendance::normalAttendanceModelIdx);
    _isReward = param && param->getOr<bool>("is_reward", false);
    BuildCalendar();
}

void PopupAttendance::AfterActivate() {
    UIBase::AfterActivate();
    auto row = _model ? Attendance::getPlayerAttendance(_model->id) : nullptr;
    if (_isReward && row)
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(PopupAttendanceNew::RewardLines(*_model, *row),
                                                                         std::nullopt, nullptr, false, false, false));
    ServerOverlay::hide();
}

void PopupAttendance::BuildCalendar() {
    // Without a calendar (before the tables are here) only the frame shows.
    _lastRewardSlot->gameObject().setActive(_model != nullptr);
    _lastRewardName->setText("");
    if (!_model) return;
    _lastRewardSlot->BuildInfo(
        *ResultItemUtil::MakeResultItem(_model->rewardType, _model->reward_id, _model->reward_value));
    _lastRewardName->setText(ResultItemUtil::GetName(_model->rewardType, _model->reward_id));
    auto row = Attendance::getPlayerAttendance(_model->id);
    _lastRewardCheckObj->setActive(row && row->cur_idx >= _model->period);
    auto days = Attendance::getAttendanceItemModelList(_model->id);
    if (!_pool) _pool = std::make_unique<SlotPool<SlotAttendanceReward>>(*_grid, _tempSlot->gameObject(), 1);
    // Old slots go back before new ones are taken, otherwise each opening would leave former days
    // in the grid.
    for (auto* slot : _slots) _pool->returnObj(*slot);
    _slots.clear();
    for (auto& day : days) {
        auto* slot = _pool->getObj();
        if (!slot) break;
        _slots.push_back(slot);
        // No callback: this popup opens its reward list from AfterActivate, not at the end of the
        // landing.
        slot->OnActivate(*SlotAttendanceReward::makeParam(day, true, nullptr));
    }
}

void PopupAttendance::onDeactivate() {
    UIBase::onDeactivate();
    Lock::end(LockKey::AttendanceFlow);
    if (_isReward) ServerOverlay::show();
}

ParamRef PopupAttendanceEvent::MakeParam(const Ref<AttendanceModel>& model) {
    auto p = ::makeParam();
    p->set("attendance_model", model);
    return p;
}

void PopupAttendanceEvent::onActivate(const ParamRef& param) {
    // Calls UIBase directly, not PopupAttendance::onActivate, whose fallback to the everyday
    // calendar would keep the search below from running.
    UIBase::onActivate(param);
    _model = param ? param->getOr<Ref<AttendanceModel>>("attendance_model", nullptr) : nullptr;
    // Opened without a calendar, it shows the first event calendar the player has a row of.
    if (!_model)
        for (auto& row : Attendance::getPlayerAttendanceList())
            if (auto model = Attendance::getAttendanceModel(row->attendance_id);
                model && model->type == AttendanceType::Event) {
                _model = model;
                break;
            }
    _isReward = true;
    BuildCalendar();
    int id = _model ? _model->id : 0;
    // The decorations go by the calendar's id here, while PopupAttendanceNew goes by event_type:
    // id 12 turns on gvgObj with the 2001 and 2002 objects, id 13 gvgObj with 2003 and 2004. Each
    // is set on every opening, so nothing stays from the former calendar.
    gvgObj->setActive(id == 12 || id == 13);
    _full2001Obj->setActive(id == 12);
    _full2002Obj->setActive(id == 12);
    _full2003Obj->setActive(id == 13);
    _full2004Obj->setActive(id == 13);
    valentainObj->setActive(id == 14);
    springObj->setActive(id == 15);
    int64_t end = _model ? _model->end_at : 0;
    _eventTimer.setTickCallback([this] {
        _eventTimeText->setText(Locale::getValue(
            "ATTENDANCE.EVENT_TIME", TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _eventTimer.end_time())));
    });
    _eventTimer.setCompleteCallback([this] { _eventTimeText->setText(Locale::get("ATTENDANCE.EVENT_TIME_END")); });
    // Set after both callbacks, so the timer has them when it starts; the text is also written at
    // once for the time before the first tick.
    _eventTimer.setTime(end);
    _eventTimeText->setText(
        TimeControl::getRemainTime(end) > 0
            ? Locale::getValue("ATTENDANCE.EVENT_TIME", TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, end))
            : Locale::get("ATTENDANCE.EVENT_TIME_END"));
}

void PopupAttendanceEvent::AfterActivate() {
    UIBase::AfterActivate();
    auto row = _model ? Attendance::getPlayerAttendance(_model->id) : nullptr;
    // No is_reward comes with this popup's parameters, so the row's is_processed decides whether
    // rewards show.
    if (row && row->is_processed)
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(PopupAttendanceNew::RewardLines(*_model, *row),
                                                                         std::nullopt, nullptr, false, false, false));
    ServerOverlay::hide();
}

void PopupAttendanceEvent::onDeactivate() {
    PopupAttendance::onDeactivate();
    // Stops the countdown that the base class doesn't know of.
    _eventTimer.tickOff();
}

}  // namespace features
