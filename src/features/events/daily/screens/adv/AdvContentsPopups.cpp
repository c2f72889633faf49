/*
 * Runs two popups fed by AdvContentsDataSet: a fortune wheel and a stamp card. The wheel derives
 * its state in BuildConfirmBtn, which picks the spin kind that send() later requests; timers reach
 * it as MM messages while it is open, and the answer to a spin rebuilds the state. The card
 * derives _canReward in BuildStamp, so BuildStamp must run before the closing text, the toast or a
 * tap reads it. Server replies and the video's end come back through handles, because a popup may
 * be gone by then.
 */
#include "features/events/daily/screens/adv/AdvContentsPopups.h"

#include "engine/animation/Tween.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "features/events/daily/logic/AdvContentsLogic.h"
#include "features/platform/ads/AdsManager.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::ZUtil;
using D = AdvContentsDataSet;
using WheelType = AdvContentsDataSet::FortuneWheelType;

namespace {
/// Hours, minutes and seconds, or minutes and seconds, left until a time; empty when it is unset or reached.
std::string remainText(int64_t end, bool withHours) {
    // Zero or a negative time means unset and is caught before the clock is asked; a time already
    // reached gives an empty text too, so no label shows a countdown of zero.
    if (end < 1) return "";
    if (TimeControl::getRemainTime(end) < 1) return "";
    return TimeControl::getRemainTimeStr(withHours ? foundation::TimeStrType::HH_mm_ss : foundation::TimeStrType::mm_ss,
                                         end);
}
}  // namespace

// ---- the wheel ----

void SlotFortuneWheelReward::OnActivate(foundation::ResultItemTarget type, const BBNumber& value) {
    RewardType = type;
    RewardValue = value;
    auto icon = ResultItemUtil::getResultItemSprite(type, 0);
    _iconImage->setSprite(icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name));
    _amountText->setText(ResultItemUtil::getAmountStr(type, value, false));
}

void PopupFortuneWheel::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupFortuneWheel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildRewardList();
    BuildConfirmBtn();
    subscribe(true);
}

void PopupFortuneWheel::onDeactivate() {
    subscribe(false);
    UIBase::onDeactivate();
}

void PopupFortuneWheel::subscribe(bool on) {
    // The flag makes a repeated call do nothing, so a method is never registered twice and never
    // removed without having been added.
    if (on == _subscribed) return;
    _subscribed = on;
    auto sub = [on, this](MMKey key, void (PopupFortuneWheel::*method)()) {
        if (on)
            MM::sub(key, this, method);
        else
            MM::unsub(key, this, method);
    };
    sub(MMKey::FortuneWheelTickRefresh, &PopupFortuneWheel::OnTickRefresh);
    sub(MMKey::FortuneWheelCompleteRefresh, &PopupFortuneWheel::OnCompleteRefresh);
    sub(MMKey::FortuneWheelTickAdvRefresh, &PopupFortuneWheel::OnTickAdvRefresh);
    sub(MMKey::FortuneWheelCompleteAdvRefresh, &PopupFortuneWheel::OnCompleteAdvRefresh);
}

void PopupFortuneWheel::BuildRewardList() {
    auto c = D::GetConstModel();
    auto rows = D::GetFortuneWheelRewardModelList(c ? c->fortune_wheel_id : 0);
    auto slots = _rewardSlots.all();
    for (size_t k = 0; k < slots.size(); ++k) {
        // Slots beyond the table's rows are hidden: with 8 slots and 6 rows, slots 6 and 7 are
        // switched off. A null row hides its slot as well.
        bool shown = k < rows.size() && rows[k];
        slots[k]->gameObject().setActive(shown);
        if (shown) slots[k]->OnActivate(rows[k]->rewardType, rows[k]->rewardAmount);
    }
}

void PopupFortuneWheel::BuildConfirmBtn() {
    // Cleared first, because the free and ready states set no countdown and would keep the former
    // state's text.
    _countdownText->setText("");
    auto wheel = D::GetPlayerFortuneWheel();
    // No wheel record counts as no spins of either kind, which ends in CannotAll with an empty
    // countdown.
    int freeLeft = wheel ? wheel->GetRemainFreeCount() : 0, advLeft = wheel ? wheel->GetRemainAdvCount() : 0;
    if (freeLeft > 0) {
        _currentType = WheelType::Free;
        _remainCountText->setText(Locale::getValue("FORTUNE.FREE_TRIAL", ZUtil::commaNotation(freeLeft)));
        _confirm = ConfirmType::Free;
    } else {
        _currentType = WheelType::Adv;
        // Spins the servers counted past the day's number are none left, never a negative count. The video spins
        // read as the plain number, the free ones with digit grouping.
        _remainCountText->setText(Locale::getValue("FORTUNE.AD_TRIAL", std::to_string(std::max(0, advLeft))));
        // Order matters: no video spins left is tested before the cooldown. That branch also takes
        // the missing record, so the lines after it can read wheel without a null test. For
        // example, no free spins, 2 video spins and a cooldown 90 seconds away give CannotAdv with
        // a minutes and seconds countdown; with the cooldown past, CanAdv.
        if (advLeft < 1) {
            _countdownText->setText(remainText(wheel ? wheel->refresh_at : 0, true));
            _confirm = ConfirmType::CannotAll;
        } else if (TimeControl::getRemainTime(wheel->adv_refresh_at) < 1) {
            _confirm = ConfirmType::CanAdv;
        } else {
            _confirm = ConfirmType::CannotAdv;
            _countdownText->setText(remainText(wheel->adv_refresh_at, false));
        }
    }
    // The enum's numbers are the look indices of _confirmType, so reordering ConfirmType changes
    // what is drawn.
    _confirmType->active(static_cast<int>(_confirm));
}

void PopupFortuneWheel::OnTickRefresh() {
    _countdownText->setText(remainText(D::FortuneWheelRefreshTimer().end_time(), true));
}

void PopupFortuneWheel::OnTickAdvRefresh() {
    _countdownText->setText(remainText(D::FortuneWheelAdvRefreshTimer().end_time(), false));
}

void PopupFortuneWheel::OnCompleteRefresh() {
    // The record is refreshed before the rebuild, which reads its counts.
    if (auto wheel = D::GetPlayerFortuneWheel()) wheel->Refresh();
    BuildConfirmBtn();
}

void PopupFortuneWheel::OnClickConfirmBtn() {
    auto wheel = D::GetPlayerFortuneWheel();
    // The count is read afresh at the tap. Both refusals come before the video starts, so a spin
    // refused here costs no video.
    if (!wheel || wheel->GetRemainTotalCount() < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    if (_currentType == WheelType::Adv && TimeControl::getRemainTime(wheel->adv_refresh_at) > 0)
        return UIManager::playToast(Locale::get("SERVER_ad_cooldown"));
    // A free spin goes straight to the servers; a video spin is requested only from the video's
    // callback below.
    if (wheel->GetRemainFreeCount() > 0) {
        _isAdv = false;
        return send();
    }
    _isAdv = true;
    auto self = handle<PopupFortuneWheel>();
    platform::AdsManager::Show(
        platform::AdType::Gacha,
        [self] {
            if (auto* popup = self.tryGet()) popup->send();
        },
        nullptr);
}

void PopupFortuneWheel::send() {
    auto self = handle<PopupFortuneWheel>();
    // Sends the kind that BuildConfirmBtn chose last, not one derived from _isAdv.
    AdvContentsLogic::FortuneWheel(_currentType, [self](foundation::ResultItemRef reward) {
        if (auto* popup = self.tryGet()) popup->AfterFortuneWheel(reward);
    });
}

void PopupFortuneWheel::AfterFortuneWheel(const foundation::ResultItemRef& reward) {
    if (reward)
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(reward, std::nullopt, nullptr, false, _isAdv));
    BuildConfirmBtn();
    MM::pub(MMKey::FortuneWheelChange);
}

// ---- the stamp card ----

void SlotStamp::PlayStamp() {
    gameObject().setActive(true);
    _stampObj->setActive(true);
    // The stamp lands: from large down to its size.
    if (_landing) _landing->kill();
    // The running landing is stopped before the scale is set, otherwise its next step would
    // overwrite the starting size.
    _stampObj->setLocalScale({1.6f, 1.6f, 1});
    _landing = engine::tween::scaleTo(*_stampObj, {1, 1, 1}, 0.35f);
}

void SlotStamp::ShowStamp() {
    gameObject().setActive(true);
    _stampObj->setActive(true);
    // A landing cut short (the card closed while it played) would otherwise go on when the card opens again.
    if (_landing) _landing->kill(true);
    _landing.reset();
    _stampObj->setLocalScale({1, 1, 1});
}

void SlotStamp::HideStamp() {
    if (_landing) _landing->kill();
    _landing.reset();
    _stampObj->setActive(false);
}

ParamRef PopupEventStamp::MakeParam(bool isView) {
    auto p = ::makeParam();
    p->set("is_view", isView);
    return p;
}

void PopupEventStamp::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { OnClickDimBtn(); });
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
    for (auto* slot : _stampSlots.all()) slot->HideStamp();
    // The card says "tap to close" (or "tap to claim") on itself: a tap on the card, not only beside it, reaches the
    // dim button beneath, and only the reward button keeps its own taps.
    auto& dim = _dimBtn->gameObject();
    auto& reward = _rewardBtn->gameObject();
    for (auto* graphic : gameObject().getComponentsInChildren<engine::Graphic>(true)) {
        auto& o = graphic->gameObject();
        // The two buttons and everything under them keep their raycasts; the other graphics of the
        // card let the tap fall through.
        if (&o != &dim && &o != &reward && !o.isChildOf(dim) && !o.isChildOf(reward)) graphic->raycastTarget = false;
    }
}

void PopupEventStamp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Without the parameter the card opens as a mere view, which plays no stamp, shows no toast
    // and offers nothing on closing.
    _isView = param ? param->getOr<bool>("is_view", true) : true;
    if (auto stamp = D::GetStampConstModel())
        _rewardSlot->BuildInfo(stamp->rewardType, stamp->reward_id, stamp->rewardAmount);
    // BuildStamp goes first: the closing text and the toast read the _canReward it sets.
    BuildStamp();
    BuildCloseText();
    if (!_isView) UIManager::playToast(Locale::get(_canReward ? "STAMP.TOAST_COMPLETE" : "STAMP.TOAST_STAMP"));
}

void PopupEventStamp::onDeactivate() {
    UIBase::onDeactivate();
    // After a stamp, the shop may offer to remove the videos: its own rule counts the videos of the whole play, not
    // the stamps on the card.
    if (!_isView) InAppLogic::ShowInducePopupAdRemover();
}

void PopupEventStamp::BuildCloseText() {
    _closeText->setText(Locale::get(_canReward ? "STAMP.TOUCH_TO_REWARD" : "STAMP.TOUCH_TO_CLOSE"));
}

void PopupEventStamp::BuildStamp() {
    auto adv = D::GetPlayerAdv();
    auto stamp = D::GetStampConstModel();
    int n = adv ? adv->stamp_count : 0, m = stamp ? stamp->max_reward_count : 0;
    auto slots = _stampSlots.all();
    auto rows = _rowTypes.all();
    // Rows outside the list are ignored, so a card with more stamps than row marks draws without
    // an index error.
    auto rowLook = [&](int row, int look) {
        if (row >= 0 && row < static_cast<int>(rows.size())) rows[static_cast<size_t>(row)]->active(look);
    };
    // A card of no known size (its table row missing) is never full: a tap would otherwise claim it without end.
    _canReward = m > 0 && n >= m;
    if (_canReward) {
        _sayText->setText(Locale::get("STAMP.TEXT_1"));
        // A full card draws every stamp landed and every row in look 2, whatever the count; the
        // stamp that filled it plays no landing.
        for (auto* slot : slots) slot->ShowStamp();
        for (auto* row : rows) row->active(2);
        _rewardEffect->setActive(true);
        return;
    }
    _sayText->setText(Locale::get("STAMP.TEXT_0"));
    int newest = adv ? adv->GetShowStampCount() : 0;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        auto* slot = slots[static_cast<size_t>(i)];
        if (i < n) {
            slot->ShowStamp();
            // newest counts from 1 and i from 0: with newest 3, the slot at i = 2 is the one that
            // lands. ShowStamp has just ended any older landing, so PlayStamp starts from rest.
            if (i + 1 == newest && !_isView) {
                slot->PlayStamp();
                foundation::SoundManager::playEffectSound("effect_stamp");
            }
            // Five stamps make a row, settled at its last slot: i = 4 sets row 0 and i = 9 sets
            // row 1. With 7 stamps, row 0 gets look 2 and row 1 look 1.
            if ((i + 1) % 5 == 0) rowLook((i + 1) / 5 - 1, 2);
        } else {
            slot->HideStamp();
            if ((i + 1) % 5 == 0) rowLook((i + 1) / 5 - 1, 1);
        }
    }
    _rewardEffect->setActive(false);
}

void PopupEventStamp::OnClickDimBtn() {
    // On a full card this tap claims instead of closing. After the claim, BuildStamp clears
    // _canReward when the new count is below the full one, and the next tap closes.
    if (_canReward) return OnClickRewardBtn();
    onBack();
}

void PopupEventStamp::OnClickRewardBtn() {
    if (!_canReward) return UIManager::playToast(Locale::get("SERVER_raid_cannot_get_reward"));
    auto self = handle<PopupEventStamp>();
    AdvContentsLogic::getStampReward(
        [self](const AdvContentsLogic::Lines& lines) {
            if (auto* popup = self.tryGet()) {
                popup->BuildStamp();
                popup->BuildCloseText();
                if (!popup->isView()) UIManager::playToast(Locale::get("STAMP.TOAST_AFTER_REWARD"));
            }
            // A claim answered without lines has nothing to list: an empty reward list would be a blank popup.
            if (!lines.empty())
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
        },
        [self] {
            // The servers may have paid the card and started the next one.
            if (auto* popup = self.tryGet()) {
                popup->BuildStamp();
                popup->BuildCloseText();
            }
        });
}

}  // namespace features
