#include "features/events/daily/DailyInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"

namespace features {

void installDaily() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<PopupBingo>();
    ComponentRegistry::add<PanelBingoGame>();
    ComponentRegistry::add<ObjBingoGame>();
    ComponentRegistry::add<PanelBingoMission>();
    ComponentRegistry::add<SlotBingoMission>();
    ComponentRegistry::add<SlotBingoAchieveReward>();
    ComponentRegistry::add<SlotBingoAchieveRewardPoint>();
}

}  // namespace features
