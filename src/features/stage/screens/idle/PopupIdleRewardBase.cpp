/*
 * Runs three popups over the idle reward data: one counts the gathered time and collects on a tap,
 * one collects as soon as it opens, and one sums up the time away. The first two fill their label
 * and cards through IdleRewardSlots and ask IdleRewardLogic::BaseReward, whose answer reaches
 * AfterGet through a handle, so a popup destroyed meanwhile is passed over. The last two call
 * UIManager::eventUpdateCheck as they close.
 */
#include "features/stage/screens/idle/PopupIdleRewardBase.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/logic/IdleRewardLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using features::IdleRewardDataSet;
using features::IdleRewardLogic;
using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

// The voyage log.

void PopupIdleRewardBase::onCreate() {
    UIBase::onCreate();
    _getNowBtn->onClick.add(*this, [this] { OnClickGetNowBtn(); });
    _getBtn->onClick.add(*this, [this] { OnClickGetBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The cards must exist before onActivate, whose first BuildTimer fills them.
    _slots.create(*_slotParent, *_tempSlot);
    _timer.setTickCallback([this] { OnTickTimer(); });
    // The countdown's last second falls on its completion, not on a tick: without this the time would stop one
    // second short of the maximum, and without its mark.
    _timer.setCompleteCallback([this] { BuildTimer(); });
}

void PopupIdleRewardBase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildLevel();
    BuildTimer();
}

void PopupIdleRewardBase::BuildLevel() {
    auto player = features::PlayerDataSet::getPlayer();
    _levelText->setText(Locale::getValue("COMMON.CAPTAIN_LEVEL", ZUtil::commaNotation(player ? player->level : 1)));
}

// Each tick works the time out again from the server clock instead of adding a second, so a late
// tick leaves no drift. The result kept in _rewardTime is what the collect button tests.
void PopupIdleRewardBase::BuildTimer() { _rewardTime = IdleRewardSlots::BuildAccumulated(*_timeText, _slots, &_timer); }

void PopupIdleRewardBase::OnClickGetNowBtn() { UIManager::show(UI::Type::PopupIdleRewardBaseGetNow); }

void PopupIdleRewardBase::OnClickGetBtn() {
    auto constants = IdleRewardDataSet::GetConstModel();
    // With a minimum of 60, a gathered 59 ends in the toast and 60 goes on to the request. Missing
    // constants refuse too, as no minimum is known then.
    if (!constants || _rewardTime < constants->base_min_limit_time) {
        UIManager::playToast(Locale::get("SERVER_idle_reward_min_limit_time"));
        return;
    }
    auto self = handle<PopupIdleRewardBase>();
    IdleRewardLogic::BaseReward([self] {
        if (auto* popup = self.tryGet()) popup->AfterGet();
    });
}

void PopupIdleRewardBase::AfterGet() {
    // Also when the log was closed before the answer: its count goes on from the new collection time.
    BuildTimer();
    IdleRewardSlots::ShowCollected();
}

// The collection at once.

void PopupIdleRewardAutoReceive::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _slots.create(*_slotParent, *_tempSlot);
}

void PopupIdleRewardAutoReceive::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
}

void PopupIdleRewardAutoReceive::Build() {
    // Measured once, before the request and without a timer, so the popup goes on showing what was
    // gathered when it opened.
    _rewardTime = IdleRewardSlots::BuildAccumulated(*_timeText, _slots, nullptr);
    if (!features::PlayerDataSet::getPlayer()) return;  // the collection needs a signed-in player
    auto self = handle<PopupIdleRewardAutoReceive>();
    IdleRewardLogic::BaseReward([self] {
        if (auto* popup = self.tryGet()) popup->AfterGet();
    });
}

void PopupIdleRewardAutoReceive::AfterGet() { IdleRewardSlots::ShowCollected(); }

void PopupIdleRewardAutoReceive::onDeactivate() {
    UIBase::onDeactivate();
    UIManager::eventUpdateCheck();
}

// The summary of the time away.

void PopupIdleRewardOffline::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupIdleRewardOffline::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _offlineRewardData = IdleRewardDataSet::offlineRewardData();
    Build();
}

void PopupIdleRewardOffline::Build() {
    auto data = _offlineRewardData;
    auto constants = IdleRewardDataSet::GetConstModel();
    int64_t seconds = data ? data->offline_time : 0;
    std::string time =
        TimeControl::GetTotalSecondsTimeStr(foundation::TimeStrType::HH_mm_ss, static_cast<double>(seconds));
    // The mark needs exact equality: 3599 against a maximum of 3600 stays bare, 3600 carries it.
    if (data && constants && seconds == constants->offline_max_time) time += " " + Locale::get("COMMON.MAX");
    _timeText->setText(time);
    _beforeStageText->setText(ZUtil::commaNotation(data ? data->before_stage : 0));
    _afterStageText->setText(ZUtil::commaNotation(data ? data->stage_reward : 0));
}

void PopupIdleRewardOffline::onDeactivate() {
    UIBase::onDeactivate();
    // Shown once a login; the entry popups go on from here.
    IdleRewardDataSet::InitOfflineRewardData();
    _offlineRewardData = nullptr;
    UIManager::eventUpdateCheck();
}
