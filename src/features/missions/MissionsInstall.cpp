#include "features/missions/MissionsInstall.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/screens/UIGuideManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installMissions() {
    MissionDataSet::processGuide = &MissionLogic::ProcessGuide;
    auto& hooks = UIManager::hooks();
    hooks.guideIndicatorCreated = [](UIGuideIndicatorData& data) { UIGuideManager::AddIndicatorData(data); };
    hooks.guideScreenShown = [](UI::Type type) { UIGuideManager::ShowUI(type); };
    hooks.guideScreenHidden = [](UI::Type type) { UIGuideManager::HideUI(type); };
}

}  // namespace features
