/*
 * Shows the idle rewards of the level tower and collects them. The preview arrives through the
 * activation parameter and supplies the elapsed time and hourly rates, while the idle level and
 * next milestone come from LevelTowerDataSet. Build copes with any of these being absent.
 * Collecting is asynchronous: OnClickGet checks the minimum time, sends the request, and
 * AfterCollect shows the rewards, publishes the change and goes back.
 */
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;
using D = LevelTowerDataSet;
using T = foundation::ResultItemTarget;

// The preview may be null, in which case the popup still opens with zero times and no hourly
// rates.
ParamRef PopupLevelTowerIdleReward::MakeParam(const Ref<LevelTowerIdlePreview>& preview) {
    auto p = makeParam();
    p->set("idle_preview", preview);
    return p;
}

// The elapsed time fills {0}; the cap is converted from seconds to hours for {1}, so 5400 becomes
// 1.5. Dividing by a floating-point 3600 keeps the fraction.
std::string PopupLevelTowerIdleReward::TimeText(int64_t elapsedSeconds, int capSeconds) {
    return Locale::format(Locale::get("LEVEL_TOWER.IDLE_TIME", "挂机时间：{0} (最多{1}小时)"),
                          {TimeControl::getSecondsToStr(static_cast<double>(elapsedSeconds)),
                           bbtext::trimmed(static_cast<double>(capSeconds) / 3600.0, 2)});
}

void PopupLevelTowerIdleReward::onCreate() {
    UIBase::onCreate();
    _getBtn->onClick.add(*this, [this] { OnClickGet(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    for (auto* slot : {&*_idleMileStoneReward, &*_perHourMagiciteSlot, &*_perHourLevelSlot})
        if (!slot->isInit) slot->OnCreate();
}

void PopupLevelTowerIdleReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _idlePreview = param ? param->getOr<Ref<LevelTowerIdlePreview>>("idle_preview", nullptr) : nullptr;
    Build();
}

// Fills every view from the current data, including the views it hides, so nothing from an earlier
// activation is left over. A null milestone means that the text reports all milestones as claimed
// and the reward slot is hidden.
void PopupLevelTowerIdleReward::Build() {
    if (!_idlePreview) Log::eEditor("[LevelTower] 挂机奖励弹窗没拿到 idle_preview（idle_info 失败或未调用）");
    auto player = D::getPlayerLevelTower();
    int idleLevel = player ? player->idle_level : 0;
    auto milestone = D::GetNextIdleMilestone();
    _textLevel->setText(ZUtil::commaNotation(idleLevel));
    _desText->setText(milestone
                          ? Locale::format(Locale::get("LEVEL_TOWER.IDLE_MILESTONE_COND", "挂机等级升级到 {0} 后可领"),
                                           {ZUtil::commaNotation(milestone->level)})
                          : Locale::get("LEVEL_TOWER.IDLE_MILESTONE_ALL", "已领取全部挂机里程奖励"));
    // Also keeps the division below from having a zero divisor when a milestone has no positive
    // level.
    if (!milestone || milestone->level < 1) {
        _progressSlider->setValue(0);
        _numText->setText("");
    } else {
        // Level 30 towards milestone 50 gives 0.6 and the text "30/50". The clamp keeps the bar
        // full if the level is already past the milestone; the text shows the real numbers.
        _progressSlider->setValue(
            std::clamp(static_cast<float>(idleLevel) / static_cast<float>(milestone->level), 0.0f, 1.0f));
        _numText->setText(std::to_string(idleLevel) + "/" + std::to_string(milestone->level));
    }
    _idleMileStoneReward->gameObject().setActive(milestone != nullptr);
    if (milestone)
        _idleMileStoneReward->BuildInfo(milestone->reward_type, milestone->reward_id,
                                        BBNumber(static_cast<double>(milestone->reward_amount)));
    // The two rate slots appear or vanish together, since both rates come from the same per_hour
    // object.
    auto perHour = _idlePreview ? _idlePreview->per_hour : nullptr;
    _perHourMagiciteSlot->gameObject().setActive(perHour != nullptr);
    _perHourLevelSlot->gameObject().setActive(perHour != nullptr);
    if (perHour) {
        _perHourMagiciteSlot->BuildInfo(T::MagiciteEssence, 0, perHour->magicite_essence_per_hour);
        _perHourLevelSlot->BuildInfo(T::LevelEssence, 0, perHour->level_essence_per_hour);
    }
    _timeText->setText(
        TimeText(_idlePreview ? _idlePreview->elapsed_seconds : 0, _idlePreview ? _idlePreview->cap_seconds : 0));
}

void PopupLevelTowerIdleReward::OnClickGet() {
    auto c = D::getConst();
    int minimum = c ? c->minimum_afk_reward_collect_time : 0;
    // Compares the elapsed time held by the preview and adds no time spent in this popup. With a
    // minimum of 600, 599 is refused and 600 goes through. Without a preview the check is skipped
    // and the request is sent.
    if (_idlePreview && _idlePreview->elapsed_seconds < minimum) {
        UIManager::playToast(Locale::format(Locale::get("LEVEL_TOWER.IDLE_MIN_TIME", "挂机时间不足，至少需要 {0}"),
                                            {TimeControl::getSecondsToStr(static_cast<double>(minimum))}));
        return;
    }
    // The reply can arrive after the popup is gone, so the callback tests the handle before it
    // touches this.
    auto handle = gameObject().handle();
    LevelTowerLogic::IdleCollect([this, handle](const std::vector<foundation::ResultItemRef>& lines) {
        if (handle.tryGet()) AfterCollect(lines);
    });
}

// An empty result skips the reward list, but the essence change is still published and the popup
// still goes back.
void PopupLevelTowerIdleReward::AfterCollect(const std::vector<foundation::ResultItemRef>& lines) {
    if (!lines.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
    MM::pub(MMKey::ChangeLevelEssence);
    onBack();
}

}  // namespace features
