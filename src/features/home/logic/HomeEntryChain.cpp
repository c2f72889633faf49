#include "features/home/logic/HomeEntryChain.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/logic/AttendanceLogic.h"

#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/logic/LaboratoryLogic.h"
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/screens/GVGScreens.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/stage/logic/IdleRewardLogic.h"
#include "features/stage/screens/idle/IdleRewardSlots.h"
#include "foundation/core/CSave.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

using features::ContentsDataSet;
using foundation::CSave;
using foundation::TimeControl;

namespace home {

namespace {

bool playerMayEnter() {
    auto player = features::PlayerDataSet::getPlayer();
    return player && !player->name.empty() && player->level >= 2 && !UIManager::isTutorialReturnChk;
}

/// The notice board once a run, when the last notice step is more than half an hour ago. True: it has opened.
bool noticeStep() {
    if (UIManager::noticeChecked) return false;
    UIManager::noticeChecked = true;
    int64_t last = CSave::GetLong(HomeEntryChain::LAST_LOGIN_KEY, 0);
    int64_t now = TimeControl::getCurrentServerTime();
    CSave::SetLong(HomeEntryChain::LAST_LOGIN_KEY, now);
    if (now <= last + HomeEntryChain::NOTICE_INTERVAL) return false;
    // The notice board does not hold the chain: it runs again at once.
    platform::SdkInterface::callNoticeDialog();
    return true;
}

/// The idle reward once a run when enough time has gathered. The chain does not wait for it.
void idleStep() {
    if (UIManager::idleChecked) return;
    UIManager::idleChecked = true;
    auto base = features::IdleRewardDataSet::playerIdleRewardBase();
    auto constants = features::IdleRewardDataSet::GetConstModel();
    if (!base || !constants) return;
    if (TimeControl::getCurrentServerTime() - base->reward_at < constants->base_min_limit_time) return;
    features::IdleRewardLogic::BaseReward(&::IdleRewardSlots::ShowCollected);
}

/// Completes a research that is due and shows what it reached; closing the result runs the check again.
void completeResearch(features::FacilityType type) {
    using features::PopupCorvaneFacilityResearchDesc;
    using State = features::SlotCorvaneFacilityResearch::ResearchState;
    auto summary = std::make_shared<features::SlotCorvaneFacilityResearch::SlotState>(type);
    auto show = [summary, type] {
        UIManager::show(UI::Type::FacilityResearchDesc,
                        PopupCorvaneFacilityResearchDesc::MakeParam(type, State::Done, summary,
                                                                    [] { UIManager::onResearchResultAfter(); }));
    };
    if (type == features::FacilityType::Laboratory)
        features::LaboratoryLogic::complete(show);
    else
        features::TrainingLogic::complete(show);
    foundation::MM::pub(foundation::MMKey::FacilityResearchChange);
}

/// Newly opened contents flagged special, in list order.
void lastStep() {
    UIManager::isProgressEventChk = false;
    auto special = ContentsDataSet::GetNewSpecialContentsOpenList();
    if (!special.empty()) UIManager::show(UI::Type::ContentsOpen, features::PopupContentsOpen::MakeParam(special));
    features::InAppLogic::changeIsAbleInduce(true);
}

}  // namespace

void HomeEntryChain::eventUpdateCheck() {
    if (!playerMayEnter()) return;
    UIManager::isProgressEventChk = true;
    // Attendance first, once a game day: its popups come before the others, which follow when they end.
    auto checkedAt = features::AttendanceDataSet::refreshAt;
    if (checkedAt <= 0 || !foundation::TimeControl::isTodayByGame(checkedAt)) {
        features::AttendanceLogic::attendancePage([] { UIManager::onAttendanceAfter(); });
        return;
    }
    // The summary of the time away clears itself and runs the chain again when it closes.
    if (features::IdleRewardDataSet::offlineRewardData()) {
        UIManager::show(UI::Type::PopupIdleRewardOffline);
        return;
    }
    if (noticeStep()) return;
    idleStep();
    // The guild war's presentation, once per stored flag, while a war runs for at least another second.
    {
        bool seen = CSave::GetBool(GVG_CHECK_KEY, false);
        auto war = features::GVGDataSet::GetConstModel();
        CSave::SetBool(GVG_CHECK_KEY, true);
        if (!seen && war && foundation::TimeControl::getRemainTime(war->end_at) >= 1) {
            UIManager::show(UI::Type::GVGPackage, features::PopupGVGPackage::makeParam(&UIManager::onGVGafter));
            return;
        }
    }
    if (!UIManager::inAppChecked) {
        UIManager::inAppChecked = true;
        // The suggestions come first; their end takes the chain on (at once when the shop is closed).
        features::InAppLogic::checkViewPopup([] { HomeEntryChain::eventUpdateCheck(); });
        return;
    }
    if (!UIManager::hotTimeChecked) {
        UIManager::hotTimeChecked = true;
        // The hot time asks for its claim while it runs unclaimed; its close takes the chain on.
        auto state = features::EventDataSet::_playerEventHotTime;
        if (features::EventDataSet::IsEventActive(features::GameEventType::HotTime) && state && !state->is_reward) {
            UIManager::show(UI::Type::HotTime, features::PopupHotTime::makeParam(UIManager::onHottimeAfter));
            return;
        }
    }
    if (!UIManager::researchChecked) {
        UIManager::researchChecked = true;
        auto ship = features::CorvaneDataSet::playerCorvane();
        if (ship && ship->IsLaboratoryLevelingFinish()) {
            // The summary names the level being reached, so it is made before the reply moves the level on.
            completeResearch(features::FacilityType::Laboratory);
            return;
        }
    }
    if (!UIManager::trainingChecked) {
        UIManager::trainingChecked = true;
        auto ship = features::CorvaneDataSet::playerCorvane();
        if (ship && ship->IsTrainingLevelingFinish()) {
            completeResearch(features::FacilityType::TrainingRoom);
            UIManager::onResearchResultAfter();
            return;
        }
    }
    lastStep();
}

}  // namespace home
