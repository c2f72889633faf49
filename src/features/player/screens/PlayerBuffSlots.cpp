#include "features/player/screens/PlayerBuffSlots.h"

#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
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

void SlotPlayerBuff::BuildInfo() {
    _buffTypeSetting = _playerBuffId - 1;
    _titleText = PlayerDataSet::GetBuffName(_playerBuffId);
    _descText = PlayerDataSet::GetBuffDesc(_playerBuffId);
    auto buff = PlayerDataSet::GetPlayerBuff(_playerBuffId);
    if (!buff || TimeControl::nowIsAfter(buff->end_at)) {
        OnCompleteDuration();
        return;
    }
    _durationType = _playerBuffId == RETURN_BUFF_ID ? ReturnRunning : Running;
    _durationTimer.setTime(buff->end_at);
    OnTickDuration();
}

void SlotPlayerBuff::BuildAdv() {
    if (_playerBuffId == RETURN_BUFF_ID) {
        _advBtnVisible = false;
        _advText.clear();
        return;
    }
    auto base = PlayerDataSet::GetPlayerBuffBaseModel(_playerBuffId);
    int allowed = base ? base->adv_count : 0;
    auto buff = PlayerDataSet::GetPlayerBuff(_playerBuffId);
    if (!buff) {
        _advText = ZUtil::commaNotation(allowed) + "/" + ZUtil::commaNotation(allowed);
        _advTimeText.clear();
        return;
    }
    _advText = ZUtil::commaNotation(allowed - buff->adv_count) + "/" + ZUtil::commaNotation(allowed);
    if (TimeControl::nowIsAfter(buff->AdvRefreshAt())) {
        _advTimeText.clear();
    } else {
        _advTimer.setTime(buff->AdvRefreshAt());
        OnTickAdv();
    }
    _advBtnVisible = true;
}

void SlotPlayerBuff::OnClickAdvBtn() {
    auto buff = PlayerDataSet::GetPlayerBuff(_playerBuffId);
    auto base = PlayerDataSet::GetPlayerBuffBaseModel(_playerBuffId);
    if (buff && base && buff->adv_count >= base->adv_count) {
        if (toast) toast(Locale::get("SERVER_lack_count"));
        return;
    }
    if (buff && !TimeControl::nowIsAfter(buff->AdvRefreshAt())) {
        if (toast) toast(Locale::get("SERVER_ad_cooldown"));
        return;
    }
    // TODO(platform): the advert service plays the advert; without one the renewal is asked for at once.
    if (showAdvert)
        showAdvert([this] { GetPlayerBuff(); });
    else
        GetPlayerBuff();
}

void SlotPlayerBuff::OnTickDuration() {
    _durationText = TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _durationTimer.end_time());
}

void SlotPlayerBuff::OnCompleteDuration() {
    _durationType = Ended;
    _durationText = "-";
}

void SlotPlayerBuff::OnTickAdv() {
    _advTimeText = TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _advTimer.end_time());
}

void SlotPlayerBuff::OnCompleteAdv() {
    _advText.clear();
    BuildAdv();
}

void SlotPlayerBuff::GetPlayerBuff() {
    PlayerLogic::GetPlayerBuff(_playerBuffId, [this] { AfterGetPlayerBuff(); });
}

void SlotPlayerBuff::AfterGetPlayerBuff() {
    BuildInfo();
    BuildAdv();
    foundation::MM::pub(foundation::MMKey::PlayerBuffUpdate);
    // TODO(daily): open the event-stamp popup.
}

void SlotPioneerBuff::OnCreate() {
    _timer.setTickCallback([this] { BuildTimer(); });
}

void SlotPioneerBuff::OnActivate() {
    auto ret = PlayerDataSet::playerReturn();
    bool open = ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff);
    if (!open) {
        _uiTypeSetting = Inactive;
        _conditionNtimeText = ContentsDataSet::GetLockMessage(ContentsType::PioneerBuff);
        _percentText = "0%";
    } else if (ret && ret->isPioneerBuffExist()) {
        _timer.setTime(TimeControl::getClientNextDayStartByGame());
        BuildTimer();
    } else {
        _uiTypeSetting = Inactive;
        // TODO(stage): the unlock stage of the stage-boss row of the player's last boss; until then stage 0.
        int unlockStage = 0;
        _conditionNtimeText =
            Locale::getValue("PLAYER_BUFF.DEACTIVATE_5", {ZUtil::commaNotation(std::max(unlockStage - 500, 1))});
        _percentText = "0%";
    }
    auto constants = PlayerDataSet::getReturnConstModel();
    BBNumber hundred = 100;
    BBNumber max = constants ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, constants->max_pioneer_percent) * hundred
                             : BBNumber::Zero;
    BBNumber speed = constants ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerSpeed, constants->pioneer_per_min) * hundred
                               : BBNumber::Zero;
    _descriptionText = Locale::getValue("PLAYER_BUFF.DESC_5", {max.toSimpleString(0, 2), speed.toSimpleString(0, 2)});
}

void SlotPioneerBuff::BuildTimer() {
    auto ret = PlayerDataSet::playerReturn();
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff) || !ret || !ret->isPioneerBuffExist()) return;
    _buffTime = PlayerDataSet::getPioneerBuffTime();
    _conditionNtimeText = TimeControl::getSecondsToStr(static_cast<double>(_buffTime));
    BBNumber bonus = PlayerDataSet::GetPioneerBuffBonus();
    auto constants = PlayerDataSet::getReturnConstModel();
    BBNumber max = constants ? FeatureTypeManager::getResultValue(FeatureType::IncPioneerMax, constants->max_pioneer_percent) * BBNumber(100)
                             : BBNumber::Zero;
    if (bonus < max) {
        _uiTypeSetting = Growing;
        _percentText = "+" + bonus.toSimpleString(0, 2) + "%";
    } else {
        _uiTypeSetting = AtMax;
        _maxPercentText = "+" + max.toSimpleString(0, 2) + "%";
    }
    _timer.tickOn();
}

}  // namespace features
