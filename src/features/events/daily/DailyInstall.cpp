#include "features/events/daily/DailyInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/events/daily/screens/banner/PopupBannerList.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/events/daily/screens/help/PopupHelp.h"
#include "features/events/daily/screens/news/PageVersionHotNews.h"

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
    ComponentRegistry::add<PopupFortuneWheel>();
    ComponentRegistry::add<SlotFortuneWheelReward>();
    ComponentRegistry::add<PopupEventStamp>();
    ComponentRegistry::add<SlotStamp>();
    ComponentRegistry::add<PopupHelp>();
    ComponentRegistry::add<SlotHelpList>();
    ComponentRegistry::add<SlotHelp>();
    ComponentRegistry::add<PopupAttendanceNew>();
    ComponentRegistry::add<PopupAttendanceNewbie>();
    ComponentRegistry::add<PopupAttendance>();
    ComponentRegistry::add<PopupAttendanceEvent>();
    ComponentRegistry::add<SlotAttendanceReward>();
    ComponentRegistry::add<SlotAttendanceNewbie>();
    ComponentRegistry::add<PageVersionHotNews>();
    ComponentRegistry::add<SlotVersionHotNews>();
    ComponentRegistry::add<PopupBannerList>();
    ComponentRegistry::add<SlotBanner>();
}

}  // namespace features
