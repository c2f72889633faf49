/*
 * Holds the ad contents' settings and the player's state in statics, and works out from them
 * whether a spin is on offer, how many stamps show and whether ads are removed. InitModel has to
 * come before the player setters, because it drops the player's state and because the spins left
 * are the settings' limits minus the counts used. SetPlayerFortuneWheel replaces the wheel and
 * sets two shared timers, whose ticks and completions are published through MM. The day change
 * arrives through MM as well and resets the wheel's counts in place.
 */
#include "features/events/daily/data/AdvContentsDataSet.h"

#include <algorithm>
#include "features/events/daily/data/DailyRewardRows.h"

#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Bean;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::TimeControl;

namespace {
// Accepts the amount as text, whole number or fraction; text reaches BBNumber without passing
// through a double. An absent value or another kind gives a default BBNumber.
BBNumber amountOf(const engine::Json& json) {
    engine::Json amount = json["reward_amount"];
    if (amount.isText()) return BBNumber(std::string(amount.text()));
    if (amount.isInteger()) return BBNumber(static_cast<double>(amount.asInt64()));
    if (amount.isDouble()) return BBNumber(amount.asDouble());
    return BBNumber();
}

struct Timers {
    foundation::RemainTimer refresh, advRefresh;
};
// Created on first use and shared from then on; living here, the timers let the header get by with
// a forward declaration of RemainTimer.
Timers& timers() {
    static Timers t;
    return t;
}
}  // namespace

void FortuneWheelRewardModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The reward type and amount are not among the bean's listed fields, so they are read
    // separately.
    rewardType = dailyRewardTargetOf(json);
    rewardAmount = amountOf(json);
}

void AdvStampConstModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = dailyRewardTargetOf(json);
    rewardAmount = amountOf(json);
}

bool PlayerAdv::isAdvRemoved() const { return adv_removed == 1 || TimeControl::nowIsBefore(adv_remove_finish_at); }

int PlayerAdv::GetShowStampCount() const {
    auto stamp = AdvContentsDataSet::GetStampConstModel();
    int full = stamp ? stamp->max_reward_count : 0;
    // With a card of 10, 23 stamps show 3 and exactly 20 show 0, a fresh card. A card size of 0
    // returns the raw count, which also avoids a modulo by zero.
    return full == 0 ? stamp_count : stamp_count % full;
}

int PlayerFortuneWheel::GetRemainFreeCount() const {
    auto c = AdvContentsDataSet::GetConstModel();
    // Without settings the limit counts as 0, so no spin is left.
    return (c ? c->fortune_wheel_free_count : 0) - free_count;
}

int PlayerFortuneWheel::GetRemainAdvCount() const {
    auto c = AdvContentsDataSet::GetConstModel();
    return (c ? c->fortune_wheel_adv_count : 0) - adv_count;
}

int PlayerFortuneWheel::GetRemainTotalCount() const {
    // A kind the server over-counted offers none, and takes nothing from the other.
    return std::max(0, GetRemainFreeCount()) + std::max(0, GetRemainAdvCount());
}

void PlayerFortuneWheel::Refresh() {
    free_count = 0;
    adv_count = 0;
    // Steps on from the old reset time and not from the clock, so the reset keeps its time of day.
    refresh_at += TimeControl::DAY_SECONDS;
}

foundation::RemainTimer& AdvContentsDataSet::FortuneWheelRefreshTimer() { return timers().refresh; }
foundation::RemainTimer& AdvContentsDataSet::FortuneWheelAdvRefreshTimer() { return timers().advRefresh; }

void AdvContentsDataSet::InitModel(const engine::Json& json) {
    _constModel = json["const_model"].isObject() ? Bean::makeBean<AdvContentsConstModel>(json["const_model"]) : nullptr;
    _wheelRewardDic.clear();
    if (json["fortune_wheel_reward_model"].isArray())
        for (engine::Json item : json["fortune_wheel_reward_model"].elements()) {
            if (!item.isObject()) continue;
            auto row = Bean::makeBean<FortuneWheelRewardModel>(item);
            // Grouped by wheel id, then by place; a later row with the same pair replaces the
            // earlier one.
            _wheelRewardDic[row->id][row->idx] = row;
        }
    auto& t = timers();
    t.refresh.tickOff();
    t.refresh.setTickCallback([] { MM::pub(MMKey::FortuneWheelTickRefresh); });
    t.refresh.setCompleteCallback([] { MM::pub(MMKey::FortuneWheelCompleteRefresh); });
    t.advRefresh.tickOff();
    t.advRefresh.setTickCallback([] { MM::pub(MMKey::FortuneWheelTickAdvRefresh); });
    t.advRefresh.setCompleteCallback([] { MM::pub(MMKey::FortuneWheelCompleteAdvRefresh); });
    // InitModel can run again, and a second subscription would make one day change move refresh_at
    // by two days. clear() leaves the flag set for the same reason.
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::DailyTimerComplete, &AdvContentsDataSet::OnDayChange);
    }
    _stampModel = json["stamp_model"].isObject() ? Bean::makeBean<AdvStampConstModel>(json["stamp_model"]) : nullptr;
    _playerFortuneWheel = nullptr;
    _playerAdv = nullptr;
}

void AdvContentsDataSet::OnDayChange() {
    if (_playerFortuneWheel) _playerFortuneWheel->Refresh();
}

std::vector<engine::Ref<FortuneWheelRewardModel>> AdvContentsDataSet::GetFortuneWheelRewardModelList(int id) {
    auto* set = _wheelRewardDic.find(id);
    return set ? set->values() : std::vector<engine::Ref<FortuneWheelRewardModel>>{};
}

void AdvContentsDataSet::SetPlayerFortuneWheel(const engine::Json& json) {
    if (!json.isObject()) return;
    _playerFortuneWheel = Bean::makeBean<PlayerFortuneWheel>(json);
    auto& t = timers();
    t.refresh.setTime(_playerFortuneWheel->refresh_at);
    // The cooldown is timed only while it matters: with no ad spin left, or with the cooldown
    // already over, the timer is stopped so that an earlier one does not run on.
    if (_playerFortuneWheel->GetRemainAdvCount() < 1 || TimeControl::nowIsAfter(_playerFortuneWheel->adv_refresh_at))
        t.advRefresh.tickOff();
    else
        t.advRefresh.setTime(_playerFortuneWheel->adv_refresh_at);
}

void AdvContentsDataSet::SetPlayerAdv(const engine::Json& json) {
    if (!json.isObject()) return;
    _playerAdv = Bean::makeBean<PlayerAdv>(json);
}

void AdvContentsDataSet::CalcRemoveAdv(const AdvRemovePeriodModel& period, int64_t amount) {
    // A new state has a finish time of 0, long past, so the removal below counts from now.
    if (!_playerAdv) _playerAdv = engine::makeRef<PlayerAdv>();
    // Two periods of 3600 add 7200: an end at 10000 moves to 17200 if the clock is at 9000, but to
    // 19200 if it is at 12000.
    int64_t added = amount * period.duration;
    // An ended removal starts again from now on the server's clock, the clock that decides whether it runs.
    if (TimeControl::nowIsAfter(_playerAdv->adv_remove_finish_at))
        _playerAdv->adv_remove_finish_at = TimeControl::getCurrentServerTime() + added;
    else
        _playerAdv->adv_remove_finish_at += added;
}

bool AdvContentsDataSet::CanSpin() {
    auto wheel = _playerFortuneWheel;
    if (!wheel) return false;
    if (wheel->GetRemainFreeCount() >= 1) return true;
    // The cooldown holds back ad spins alone; a free spin was already accepted above without
    // looking at it.
    return wheel->GetRemainAdvCount() >= 1 && !TimeControl::nowIsBefore(wheel->adv_refresh_at);
}

void AdvContentsDataSet::clear() {
    _constModel = nullptr;
    _stampModel = nullptr;
    _wheelRewardDic.clear();
    _playerFortuneWheel = nullptr;
    _playerAdv = nullptr;
    timers().refresh.tickOff();
    timers().advRefresh.tickOff();
}

}  // namespace features
