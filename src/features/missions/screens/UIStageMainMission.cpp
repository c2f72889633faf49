/*
 * Chooses one mission for the box on the stage, fills in its texts and reward, and claims it on a
 * tap. Build makes the choice in a fixed order and passes it to a builder for guide, limited or
 * abyss missions, which records the kind in _currentType and, except for the guide, the mission
 * itself in a member. OnClickReward goes by that record instead of choosing again, so the tap
 * concerns what the box shows. Once a claim is answered, AfterClaim reports it, refreshes the
 * guide arrow and builds the box anew. Messages about guide counts and red dots refresh it in
 * between.
 */
#include "features/missions/screens/UIStageMainMission.h"

#include "features/contents/abyss/logic/AbyssLogic.h"

#include <fmt/format.h>

#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using D = MissionDataSet;

const std::vector<int>& UIStageMainMission::guideList() {
    static const std::vector<int> ids{1,  2,  5,  6,  7,  11, 12, 15, 16, 18,  19,  20,  23,  28, 29,
                                      30, 37, 38, 42, 43, 69, 73, 74, 75, 107, 108, 164, 295, 413};
    return ids;
}

void UIStageMainMission::OnCreate() {
    _rewardBtn->onClick.add(*this, [this] { OnClickReward(); });
}

// Build reads the stores directly, so changes announced while the box was inactive are picked up
// here. The _subscribed flag keeps a second activation without a deactivation from registering the
// handlers twice.
void UIStageMainMission::OnActivate() {
    _canRewardObj->setActive(false);
    _getRewardEff->setActive(false);
    tmailPrompt->setActive(false);
    Build();
    if (!_subscribed) {
        MM::sub(MMKey::MissionGuideCount, this, &UIStageMainMission::OnGuideCount);
        MM::sub(MMKey::MissionUpdateRedDot, this, &UIStageMainMission::Build);
        _subscribed = true;
    }
}

void UIStageMainMission::OnDeactivate() {
    if (!_subscribed) return;
    MM::unsub(MMKey::MissionGuideCount, this, &UIStageMainMission::OnGuideCount);
    MM::unsub(MMKey::MissionUpdateRedDot, this, &UIStageMainMission::Build);
    _subscribed = false;
}

// The order is a claimable guide step, then daily, weekly, repeat, abyss normal and abyss
// achievement, and last the guide step still in progress. With step 12 unfinished and a weekly
// mission claimable, the box shows the weekly one and returns to step 12 after its claim. With the
// guide finished and nothing to claim, the box is hidden.
void UIStageMainMission::Build() {
    // The builders can return before SetCanClear, which otherwise sets this prompt, so it is taken
    // down here first.
    tmailPrompt->setActive(false);
    auto manager = D::playerMissionManager();
    if (manager && manager->CanClearGuide()) return BuildGuide();
    if (D::CanClearDaily) return BuildLimit(CurrentType::Daily);
    if (D::CanClearWeekly) return BuildLimit(CurrentType::Weekly);
    if (D::CanClearRepeat) return BuildLimit(CurrentType::Repeat);
    if (D::CanClearAbyssNormal) return BuildAbyss(false);
    if (D::CanClearAbyssAchievement) return BuildAbyss(true);
    if (!manager || manager->isCompleteGuide()) {
        _currentType = CurrentType::NONE;
        _missionObj->setActive(false);
        return;
    }
    BuildGuide();
}

void UIStageMainMission::BuildGuide() {
    auto manager = D::playerMissionManager();
    auto row = manager ? manager->getGuideModel() : nullptr;
    // Without a row for the step there is nothing to show, and the kind goes back to NONE so that
    // a tap does nothing.
    if (!row) {
        _currentType = CurrentType::NONE;
        _missionObj->setActive(false);
        return;
    }
    _currentType = CurrentType::Guide;
    _missionNameText->setText(Locale::get("MISSION.GUIDE"));
    // This objective shows its description alone, with no progress line.
    if (row->objective == MissionObjective::GuideCount) {
        _missionDescText->setText(D::GetObjectiveDesc(MissionObjective::GuideCount, 0));
    } else {
        int64_t total = D::getMissionTotalCount(row->objective);
        // A check objective counts as one thing to do, whatever its target. With a target of 30
        // and a total of 12 it reads "0/1", and "1/1" from 30 on, where a counted objective reads
        // "12/30" and then "30/30".
        std::string progress = D::GetObjectiveType(row->objective) == ObjectiveType::Check
                                   ? std::string(total >= row->objective_value ? "1" : "0") + "/1"
                                   : ZUtil::commaNotation(total) + "/" + ZUtil::commaNotation(row->objective_value);
        _missionDescText->setText(D::GetObjectiveDesc(row->objective, row->objective_value) + "\n" + progress);
    }
    _currentRewardType = row->reward_type;
    _currentRewardValue = row->reward_value;
    SetReward(row->reward_type, 0, row->reward_value);
    SetCanClear(manager->CanClearGuide());
    _typeSetting->active(1);
}

// Shows the first mission in list order whose state is CanClear. Others that are claimable wait:
// after each claim the box is built again and finds the next one.
void UIStageMainMission::BuildLimit(CurrentType type) {
    _currentType = type;
    Ref<MissionModel> row;
    if (type == CurrentType::Repeat) {
        for (auto& s : D::GetRepeatList())
            if (s->state == MissionState::CanClear) {
                _playerMissionRepeat = s;
                break;
            }
        if (!_playerMissionRepeat) return;
        row = D::GetModel(_playerMissionRepeat->mission_id);
    } else {
        // A reference to the member, not a copy, so the assignment in the loop is what
        // OnClickReward later reads its mission id from.
        auto& kept = type == CurrentType::Daily ? _playerMissionDaily : _playerMissionWeekly;
        for (auto& s : type == CurrentType::Daily ? D::GetDailyLimitList() : D::GetWeeklyLimitList())
            if (s->state == MissionState::CanClear) {
                kept = s;
                break;
            }
        if (!kept) return;
        row = D::GetModel(kept->mission_id);
    }
    _missionNameText->setText(Locale::get(type == CurrentType::Daily    ? "MISSION.DAILY"
                                          : type == CurrentType::Weekly ? "MISSION.WEEKLY"
                                                                        : "MISSION.REPEAT"));
    _missionDescText->setText(row ? D::GetObjectiveDesc(row->objective, 0) : "");
    if (row) {
        _currentRewardType = row->reward_type;
        // Going through double keeps whole numbers exact up to 2^53.
        _currentRewardValue = BBNumber(static_cast<double>(row->reward_value));
        // The box shows the reward's kind, as for a guide step, whatever id the row names.
        SetReward(row->reward_type, 0, _currentRewardValue);
    }
    SetCanClear(true);
}

// Unlike the limited missions, an abyss view carries its own text and reward, so no table row is
// looked up here.
void UIStageMainMission::BuildAbyss(bool achievement) {
    // The view is the one last searched for: with none claimable the box keeps its content, and its tap has no
    // claimed view to send again.
    _abyssMissionView = nullptr;
    for (auto& v : D::GetAbyssMissionViewList(achievement))
        if (v->IsCanClear()) {
            _abyssMissionView = v;
            break;
        }
    if (!_abyssMissionView) return;
    auto& found = _abyssMissionView;
    _currentType = achievement ? CurrentType::AbyssAchievement : CurrentType::AbyssNormal;
    _missionNameText->setText(Locale::get(achievement ? "MISSION.ABYSS_TITLE_4" : "MISSION.ABYSS_TITLE_3"));
    _missionDescText->setText(found->objective_name);
    _rewardValueText->setText(ResultItemUtil::getAmountStr(found->rewardType, found->reward_value, false));
    // The picture is looked up with the view's own reward id, where the other builders pass 0.
    _rewardImage->setSprite(ResultItemUtil::getResultItemSprite(found->rewardType, found->reward_id).name);
    SetCanClear(true);
    _typeSetting->active(1);
}

void UIStageMainMission::SetReward(foundation::ResultItem::Target target, int id, const BBNumber& amount) {
    _rewardValueText->setText(ResultItemUtil::getAmountStr(target, amount, false));
    _rewardImage->setSprite(ResultItemUtil::getResultItemSprite(target, id).name);
}

// Reads _currentType for the prompt, so a builder must set the kind before calling this. It also
// shows the box again after Build or BuildGuide has hidden it. The prompt is up for the two abyss
// kinds only.
void UIStageMainMission::SetCanClear(bool canClear) {
    _canRewardObj->setActive(canClear);
    _canRewardEff->setActive(canClear);
    _missionObj->setActive(true);
    tmailPrompt->setActive(_currentType == CurrentType::AbyssNormal || _currentType == CurrentType::AbyssAchievement);
}

// A tap changes nothing in the box itself; that waits for AfterClaim, which runs as the callback
// of the claim.
void UIStageMainMission::OnClickReward() {
    switch (_currentType) {
        case CurrentType::Guide: {
            auto manager = D::playerMissionManager();
            auto row = manager ? manager->getGuideModel() : nullptr;
            if (!row) return;
            // An unfinished step has nothing to claim, so the tap opens the shortcut named after
            // its objective instead.
            if (!manager->CanClearGuide()) {
                UIManager::GuideShortCut(engine::enumName(row->objective));
                return;
            }
            MissionLogic::GuideClear([this] { AfterClaim(); });
            return;
        }
        case CurrentType::Daily:
            if (_playerMissionDaily)
                MissionLogic::MissionClear(MissionType::Daily, _playerMissionDaily->mission_id,
                                           [this] { AfterClaim(); });
            return;
        case CurrentType::Weekly:
            if (_playerMissionWeekly)
                MissionLogic::MissionClear(MissionType::Weekly, _playerMissionWeekly->mission_id,
                                           [this] { AfterClaim(); });
            return;
        case CurrentType::Repeat:
            if (_playerMissionRepeat)
                MissionLogic::MissionClear(MissionType::Repeat, _playerMissionRepeat->mission_id,
                                           [this] { AfterClaim(); });
            return;
        // Both kinds share one claim, which needs the view's idx as well as its mission id. The
        // lines in the answer are not used, as AfterClaim builds the box from the stores.
        case CurrentType::AbyssNormal:
        case CurrentType::AbyssAchievement:
            if (_abyssMissionView)
                AbyssLogic::MissionClear(_abyssMissionView->mission_id, _abyssMissionView->idx,
                                         [this](const AbyssLogic::Lines&) { AfterClaim(); });
            return;
        case CurrentType::NONE:
            return;
    }
}

void UIStageMainMission::AfterClaim() {
    _getRewardEff->setActive(false);
    auto manager = D::playerMissionManager();
    // The manager is taken to stand on the next step already, so the finished one is one lower.
    // With guide_id at 8, step 7 is in the list and is logged as "guide_complete_007"; at 9, step
    // 8 is not listed and nothing is logged.
    int done = manager ? manager->guide_id - 1 : 0;
    auto& ids = guideList();
    if (std::find(ids.begin(), ids.end(), done) != ids.end())
        platform::PluginManager::LogEvent(fmt::format("guide_complete_{:03d}", done), false);
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "btn_8");
    // Tested before Build below, which may change _currentType to another kind.
    if (_currentType == CurrentType::Guide) {
        // The arrow is placed for the new step first; then, if the claim opened new contents,
        // their popup is shown and the tutorial is told to update.
        UIGuideManager::UpdateGuide();
        auto opened = ContentsDataSet::GetNewSpecialContentsOpenList();
        if (!opened.empty()) {
            UIManager::show(UI::Type::ContentsOpen, PopupContentsOpen::MakeParam(opened));
            MM::pub(MMKey::TutorialUpdate);
        }
    }
    Build();
    // A claim may have opened packages that the shop now offers.
    InAppLogic::checkViewPopup(nullptr);
}

// A new count matters only while the box shows the guide or when the step has just become
// claimable. A daily mission on show is therefore not replaced by a step that moved from 3/10 to
// 4/10, but it gives way at 10/10, in keeping with the order in Build.
void UIStageMainMission::OnGuideCount() {
    auto manager = D::playerMissionManager();
    if (_currentType == CurrentType::Guide || (manager && !manager->isCompleteGuide() && manager->CanClearGuide()))
        BuildGuide();
}

}  // namespace features
