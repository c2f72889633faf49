/*
 * Shows what a fixed stretch of idle time pays and offers it for an advert or for items. The
 * advert's way runs from OnClickAdvGetBtn through the advert, AdvGet and its request to
 * AfterAdvGet; the items' way runs from OnClickGetBtn through the MultiPay popup and
 * BaseRewardItem to AfterItemGet. Each step that waits for an answer goes on through a handle, so
 * it ends quietly once the popup is gone. Counts and the wait are read from IdleRewardDataSet each
 * time they are drawn or tested.
 */
#include "features/stage/screens/idle/PopupIdleRewardBaseGetNow.h"

#include "features/platform/ads/AdsManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/logic/IdleRewardLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using features::IdleRewardDataSet;
using features::IdleRewardLogic;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::TimeControl;
using foundation::ZUtil;

void PopupIdleRewardBaseGetNow::onCreate() {
    UIBase::onCreate();
    _advGetBtn->onClick.add(*this, [this] { OnClickAdvGetBtn(); });
    _getBtn->onClick.add(*this, [this] { OnClickGetBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _slots.create(*_slotParent, *_tempSlot);
    _advTickTimer.setTickCallback([this] { OnTickAdvTick(); });
    // When the wait runs out, the count is built again, and its branch for a time gone by blanks
    // the countdown.
    _advTickTimer.setCompleteCallback([this] { OnCompleteAdvTick(); });
}

void PopupIdleRewardBaseGetNow::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildReward();
    BuildAdvCount();
    BuildIdleRewardTwoHour();
    MM::sub(MMKey::DailyTimerComplete, this, &PopupIdleRewardBaseGetNow::BuildAdvCount);
}

void PopupIdleRewardBaseGetNow::onDeactivate() {
    // Only the daily reset stops following; the advert's wait counts on while the popup is closed.
    MM::unsub(MMKey::DailyTimerComplete, this, &PopupIdleRewardBaseGetNow::BuildAdvCount);
    UIBase::onDeactivate();
}

void PopupIdleRewardBaseGetNow::BuildReward() {
    auto constants = IdleRewardDataSet::GetConstModel();
    auto player = features::PlayerDataSet::getPlayer();
    _slots.show(IdleRewardDataSet::CalculateIdleRewardBase(constants ? constants->base_adv_time_item : 0,
                                                           player ? player->level : 1, true));
}

void PopupIdleRewardBaseGetNow::BuildAdvCount() {
    auto constants = IdleRewardDataSet::GetConstModel();
    auto state = IdleRewardDataSet::playerIdleRewardBase();
    int total = constants ? constants->base_adv_count : 0;
    int used = state ? state->adv_count : 0;
    // Shows what is left, not what was used: a total of 5 with 2 used reads 3/5.
    _advCountText->setText(ZUtil::commaNotation(total - used) + "/" + ZUtil::commaNotation(total));
    // Without a state the end of the wait is 0, a moment long past, so no countdown shows.
    int64_t next = state ? state->adv_refresh_tick_at : 0;
    if (TimeControl::nowIsAfter(next)) {
        _advTickText->setText("");
        _advTickTimer.tickOff();
    } else {
        _advTickTimer.setTime(next);
        // Drawn here at once rather than left to the next tick. setTime has to come first, because
        // OnTickAdvTick reads the end time back from the timer.
        OnTickAdvTick();
    }
}

void PopupIdleRewardBaseGetNow::OnTickAdvTick() {
    _advTickText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::mm_ss, _advTickTimer.end_time()));
}

void PopupIdleRewardBaseGetNow::BuildIdleRewardTwoHour() {
    auto state = IdleRewardDataSet::playerIdleRewardBase();
    _itemCountText->setText(ZUtil::commaNotation(state ? state->two_hours_item_count : 0));
}

void PopupIdleRewardBaseGetNow::OnClickAdvGetBtn() {
    auto constants = IdleRewardDataSet::GetConstModel();
    auto state = IdleRewardDataSet::playerIdleRewardBase();
    // The count is checked before the wait, so a player out of adverts learns that first.
    if (!constants || !state || state->adv_count >= constants->base_adv_count) {
        UIManager::playToast(Locale::get("SERVER_lack_idle_reward_count"));
        return;
    }
    if (!TimeControl::nowIsAfter(state->adv_refresh_tick_at)) {
        UIManager::playToast(Locale::get("SERVER_ad_cooldown"));
        return;
    }
    auto self = handle<PopupIdleRewardBaseGetNow>();
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [self] {
            if (auto* popup = self.tryGet()) popup->AdvGet();
        },
        nullptr);
}

// Reached from the advert's callback, so the request goes out after the advert and not at the tap.
void PopupIdleRewardBaseGetNow::AdvGet() {
    auto self = handle<PopupIdleRewardBaseGetNow>();
    IdleRewardLogic::BaseRewardAdv([self] {
        if (auto* popup = self.tryGet()) popup->AfterAdvGet();
    });
}

void PopupIdleRewardBaseGetNow::AfterAdvGet() {
    // The request has used up one advert and may have begun a new wait, so the count and the
    // countdown are both read again.
    BuildAdvCount();
    IdleRewardSlots::ShowBaseRewardList(true);
}

void PopupIdleRewardBaseGetNow::OnClickGetBtn() {
    auto state = IdleRewardDataSet::playerIdleRewardBase();
    int count = state ? state->two_hours_item_count : 0;
    // A missing state counts as no items and ends in the same toast.
    if (count < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto self = handle<PopupIdleRewardBaseGetNow>();
    auto param = features::PopupMultiPay::MakeParam(
        ResultItemTarget::IdleReward2H, ResultItemTarget::None, count, 1, count, Locale::get("VOYAGE.QUICK_EARNING"),
        foundation::ResultItemUtil::GetDesc(ResultItemTarget::IdleReward2H, 0),
        foundation::ResultItemUtil::GetName(ResultItemTarget::IdleReward2H, 0, false),
        [self](int n) {
            if (auto* popup = self.tryGet()) popup->BaseRewardItem(n);
        },
        0, false);
    param->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_IDLE_REWARD"));
    UIManager::show(UI::Type::MultiPay, param);
}

void PopupIdleRewardBaseGetNow::BaseRewardItem(int count) {
    auto self = handle<PopupIdleRewardBaseGetNow>();
    IdleRewardLogic::BaseRewardItem(count, [self] {
        if (auto* popup = self.tryGet()) popup->AfterItemGet();
    });
}

void PopupIdleRewardBaseGetNow::AfterItemGet() {
    BuildIdleRewardTwoHour();
    // The amount picker is hidden when the answer comes, not when the amount is chosen, and goes
    // before the reward list appears.
    UIManager::hide(UI::Type::MultiPay);
    IdleRewardSlots::ShowBaseRewardList();
}
