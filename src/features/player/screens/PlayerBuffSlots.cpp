/*
 * Drives the account buff slots and the pioneer slot from the player's data and from countdown
 * timers. Each build first works the state out into plain fields and then copies them to whichever
 * view nodes are present, so the logic also runs without a layout. `OnCreate` has to come before
 * `OnActivate`, because it sets the buff id and the timer callbacks. A click passes the count and
 * cool-down checks, then the advert when `showAdvert` is set, then the request, whose callback
 * rebuilds the slot and publishes the change.
 */
#include "features/player/screens/PlayerBuffSlots.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "foundation/ui/UIManager.h"

#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::FeatureType;
using foundation::FeatureTypeManager;
using foundation::Locale;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {
/// A refusal is told on the game's toast layer, unless a test listens in its place.
void tellPlayerBuffRefusal(const std::string& key) {
    std::string text = Locale::get(key);
    if (SlotPlayerBuff::toast)
        SlotPlayerBuff::toast(text);
    else
        UIManager::playToast(text);
}
}  // namespace

void SlotPlayerBuff::OnCreate(int buffId) {
    _playerBuffId = buffId;
    _durationTimer.setTickCallback([this] { OnTickDuration(); });
    _durationTimer.setCompleteCallback([this] { OnCompleteDuration(); });
    _advTimer.setTickCallback([this] { OnTickAdv(); });
    _advTimer.setCompleteCallback([this] { OnCompleteAdv(); });
}

void SlotPlayerBuff::OnActivate() {
    BuildInfo();
    BuildAdv();
}

void SlotPlayerBuff::show() {
    if (_buffTypeSetting) _buffTypeSetting->active(buffTypeSetting);
    if (_titleText) _titleText->setText(titleText);
    if (_descText) _descText->setText(descText);
    if (_durationText) _durationText->setText(durationText);
    if (_durationType) _durationType->active(durationType);
    if (_advText) _advText->setText(advText);
    if (_advTimeText) _advTimeText->setText(advTimeText);
    if (_advBtn) _advBtn.setActive(advBtnVisible);
}

void SlotPlayerBuff::BuildInfo() {
    buildInfo();
    show();
}

void SlotPlayerBuff::buildInfo() {
    // Buff ids start at 1 and the looks at 0, so buff 3 takes look 2.
    buffTypeSetting = _playerBuffId - 1;
    titleText = PlayerDataSet::GetBuffName(_playerBuffId);
    descText = PlayerDataSet::GetBuffDesc(_playerBuffId);
    auto buff = PlayerDataSet::GetPlayerBuff(_playerBuffId);
    // A missing record and one past its end are treated alike: the ended look, with "-" in place
    // of a time.
    if (!buff || TimeControl::nowIsAfter(buff->end_at)) {
        OnCompleteDuration();
        return;
    }
    durationType = _playerBuffId == RETURN_BUFF_ID ? ReturnRunning : Running;
    _durationTimer.setTime(buff->end_at);
    // Writes the first text at once instead of leaving the old one until a tick. It reads the end
    // time back from the timer, so `setTime` must come before it.
    OnTickDuration();
}

void SlotPlayerBuff::BuildAdv() {
    buildAdv();
    show();
}

void SlotPlayerBuff::buildAdv() {
    // The return buff is not renewed by adverts, so its button and count are hidden and no
    // cool-down is set.
    if (_playerBuffId == RETURN_BUFF_ID) {
        advBtnVisible = false;
        advText.clear();
        return;
    }
    auto base = PlayerDataSet::GetPlayerBuffBaseModel(_playerBuffId);
    int allowed = base ? base->adv_count : 0;
    auto buff = PlayerDataSet::GetPlayerBuff(_playerBuffId);
    if (!buff) {
        // Without a record no advert counts as used: with 3 allowed the text is "3/3", and there
        // is no cool-down to show.
        advText = ZUtil::commaNotation(allowed) + "/" + ZUtil::commaNotation(allowed);
        advTimeText.clear();
        return;
    }
    // The text gives the adverts left, not those used: with 5 allowed and 2 used it reads "3/5".
    advText = ZUtil::commaNotation(allowed - buff->adv_count) + "/" + ZUtil::commaNotation(allowed);
    // The countdown completes on the tick that leaves at most half a second, which can come just before the end:
    // with no whole second left the cool-down is over, or its text would stay at "00:00:00" beside a button that
    // already works.
    if (TimeControl::nowIsAfter(buff->AdvRefreshAt()) || TimeControl::getRemainTime(buff->AdvRefreshAt()) < 1) {
        advTimeText.clear();
    } else {
        _advTimer.setTime(buff->AdvRefreshAt());
        OnTickAdv();
    }
    advBtnVisible = true;
}

void SlotPlayerBuff::OnClickAdvBtn() {
    auto buff = PlayerDataSet::GetPlayerBuff(_playerBuffId);
    auto base = PlayerDataSet::GetPlayerBuffBaseModel(_playerBuffId);
    // The count is tested before the cool-down, so a player held back by both is told that no
    // advert is left. Without a base model there is no limit to compare with, and only the
    // cool-down can refuse. Without a record neither check applies.
    if (buff && base && buff->adv_count >= base->adv_count) {
        tellPlayerBuffRefusal("SERVER_lack_count");
        return;
    }
    if (buff && !TimeControl::nowIsAfter(buff->AdvRefreshAt())) {
        tellPlayerBuffRefusal("SERVER_ad_cooldown");
        return;
    }
    // The advert service plays the advert; the renewal is asked for once it was watched to the end.
    if (showAdvert)
        showAdvert([this] { GetPlayerBuff(); });
    else
        GetPlayerBuff();
}

void SlotPlayerBuff::OnTickDuration() {
    durationText = TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _durationTimer.end_time());
    show();
}

void SlotPlayerBuff::OnCompleteDuration() {
    durationType = Ended;
    durationText = "-";
    show();
}

void SlotPlayerBuff::OnTickAdv() {
    advTimeText = TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _advTimer.end_time());
    show();
}

void SlotPlayerBuff::OnCompleteAdv() {
    // The rebuild writes the count anew. As less than a whole second is left by then, it clears
    // the countdown text instead of setting the timer again.
    advText.clear();
    BuildAdv();
}

void SlotPlayerBuff::GetPlayerBuff() {
    PlayerLogic::GetPlayerBuff(_playerBuffId, [this] { AfterGetPlayerBuff(); });
}

// Runs once the renewal is answered. Both halves are rebuilt because the end time and the advert
// state come from the same record, and listeners hear of the update only after the slot itself is
// current.
void SlotPlayerBuff::AfterGetPlayerBuff() {
    BuildInfo();
    BuildAdv();
    foundation::MM::pub(foundation::MMKey::PlayerBuffUpdate);
    UIManager::show(UI::Type::EventStamp, PopupEventStamp::MakeParam(false));
}

void SlotPioneerBuff::OnCreate() {
    _timer.setTickCallback([this] { BuildTimer(); });
}

void SlotPioneerBuff::show() {
    if (_uiTypeSetting) _uiTypeSetting->active(uiTypeSetting);
    if (_conditionNtimeText) _conditionNtimeText->setText(conditionNtimeText);
    if (_percentText) _percentText->setText(percentText);
    if (_maxPercentText) _maxPercentText->setText(maxPercentText);
    if (_descriptionText) _descriptionText->setText(descriptionText);
}

void SlotPioneerBuff::OnActivate() {
    activate();
    show();
}

// Chooses between three cases: locked content shows its lock message, a running buff is handed to
// `BuildTimer`, and unlocked content without a buff shows the stage condition. The description is
// filled in last for all three, after `BuildTimer` has already written the nodes, so the `show` in
// `OnActivate` is what brings it to the screen.
void SlotPioneerBuff::activate() {
    auto ret = PlayerDataSet::playerReturn();
    bool open = ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff);
    if (!open) {
        uiTypeSetting = Inactive;
        conditionNtimeText = ContentsDataSet::GetLockMessage(ContentsType::PioneerBuff);
        percentText = "0%";
    } else if (ret && ret->isPioneerBuffExist()) {
        _timer.setTime(TimeControl::getClientNextDayStartByGame());
        BuildTimer();
    } else {
        uiTypeSetting = Inactive;
        auto player = PlayerDataSet::getPlayer();
        auto boss = player ? StageDataSet::GetStageBossModel(player->last_boss_id) : nullptr;
        // A missing player or boss gives 0. The stage shown is 500 below the unlock stage but at
        // least 1: 1200 gives 700, while 300 or 0 gives 1.
        int unlockStage = boss ? boss->unlock_stage : 0;
        conditionNtimeText =
            Locale::getValue("PLAYER_BUFF.DEACTIVATE_5", {ZUtil::commaNotation(std::max(unlockStage - 500, 1))});
        percentText = "0%";
    }
    // The results are multiplied by 100 to be shown as percentages, so 0.5 becomes 50. Without the
    // constants both figures are zero.
    auto constants = PlayerDataSet::getReturnConstModel();
    BBNumber hundred = 100;
    BBNumber max =
        constants
            ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, constants->max_pioneer_percent) * hundred
            : BBNumber::Zero;
    BBNumber speed =
        constants
            ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerSpeed, constants->pioneer_per_min) * hundred
            : BBNumber::Zero;
    descriptionText = Locale::getValue("PLAYER_BUFF.DESC_5", {max.toSimpleString(0, 2), speed.toSimpleString(0, 2)});
}

void SlotPioneerBuff::BuildTimer() {
    buildTimer();
    show();
}

// Also runs on timer ticks, so it tests the conditions again. When they no longer hold, the fields
// keep their last values and the timer is not switched on here.
void SlotPioneerBuff::buildTimer() {
    auto ret = PlayerDataSet::playerReturn();
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff) || !ret || !ret->isPioneerBuffExist()) return;
    _buffTime = PlayerDataSet::getPioneerBuffTime();
    conditionNtimeText = TimeControl::getSecondsToStr(static_cast<double>(_buffTime));
    BBNumber bonus = PlayerDataSet::GetPioneerBuffBonus();
    auto constants = PlayerDataSet::getReturnConstModel();
    BBNumber max =
        constants ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, constants->max_pioneer_percent) *
                        BBNumber(100)
                  : BBNumber::Zero;
    // Both sides are percentages. With a maximum of 50, a bonus of 12.5 is still growing, while 50
    // or more takes the other branch, which prints the maximum itself and so never a higher
    // figure.
    if (bonus < max) {
        uiTypeSetting = Growing;
        percentText = "+" + bonus.toSimpleString(0, 2) + "%";
    } else {
        uiTypeSetting = AtMax;
        maxPercentText = "+" + max.toSimpleString(0, 2) + "%";
    }
    // Keeps the ticks coming while the buff exists; `onDeactive` is the counterpart that ends
    // them.
    _timer.tickOn();
}

}  // namespace features
