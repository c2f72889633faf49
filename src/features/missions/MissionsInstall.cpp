/*
 * Registers the mission components and then fills in the function hooks through which the data and
 * UI layers reach the mission screens. MissionDataSet calls the guide and toast hooks when a reply
 * changes the player's missions, while UIManager holds the hooks for guide indicators and for
 * screens being shown or hidden. The data set therefore needs no include of these screens, and
 * work that arrives before installation finds empty hooks.
 */
#include "features/missions/MissionsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassSlots.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/missions/screens/MissionToasts.h"
#include "features/missions/screens/PageMission.h"
#include "features/missions/screens/SlotMission.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/missions/screens/UIStageMainMission.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installMissions() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SlotMission>();
    ComponentRegistry::add<PageMission>();
    ComponentRegistry::add<UIStageMainMission>();
    ComponentRegistry::add<UIGuideArrow>();
    ComponentRegistry::add<SlotMissionToast>();
    ComponentRegistry::add<SlotAchievementToast>();
    ComponentRegistry::add<MissionToastHost>();
    ComponentRegistry::add<SlotPassContents>();
    ComponentRegistry::add<SlotPassSeason>();
    ComponentRegistry::add<PanelPassContents>();
    ComponentRegistry::add<PanelPassSeason>();
    ComponentRegistry::add<PanelPassRaid>();
    ComponentRegistry::add<PagePass>();
    ComponentRegistry::add<SlotPeriodMissionDay>();
    ComponentRegistry::add<SlotPeriodMissionDetail>();
    ComponentRegistry::add<SlotPeriodMissionScore>();
    ComponentRegistry::add<PanelPeriodMission>();

    // MissionDataSet tests this pointer before calling it, so counts that arrive before this
    // assignment are stored without a guide step being processed.
    MissionDataSet::processGuide = &MissionLogic::ProcessGuide;
    auto& toasts = MissionDataSet::toastHost();
    toasts.missions = [](const auto& daily, const auto& weekly, const auto& repeat) {
        // The host is looked up on each call rather than captured, because it may not exist yet or
        // may be gone. Without one the toast is dropped, and its missions still count as shown.
        if (auto* host = MissionToastHost::instance()) host->PlayMissionToast(daily, weekly, repeat);
    };
    toasts.achievements = [](const auto& chains) {
        if (auto* host = MissionToastHost::instance()) host->PlayAchievementToast(chains);
    };
    toasts.abyss = [](const auto& views) {
        if (auto* host = MissionToastHost::instance()) host->PlayAbyssMissionToast(views);
    };
    auto& hooks = UIManager::hooks();
    hooks.guideIndicatorCreated = [](UIGuideIndicatorData& data) { UIGuideManager::AddIndicatorData(data); };
    hooks.guideScreenShown = [](UI::Type type) { UIGuideManager::ShowUI(type); };
    hooks.guideScreenHidden = [](UI::Type type) { UIGuideManager::HideUI(type); };

    auto& samples = UIManager::sampleParams();
    samples.set(UI::Type::Pass, [] { return PagePass::MakeParam(true, 1); });
}

}  // namespace features
