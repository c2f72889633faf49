/*
 * Enters the components of the daily features in the engine's component registry and gives the UI
 * manager a sample parameter for the event notice screen. The registrations happen as soon as
 * installDaily is called, while the sample is a function that builds its two notices when it is
 * itself called. No state is kept here: what is set up lives in the registry and in the UI
 * manager's sample parameters.
 */
#include "features/events/daily/DailyInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/events/daily/screens/banner/PopupBannerList.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/events/daily/screens/help/PopupHelp.h"
#include "features/events/daily/screens/news/PageVersionHotNews.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installDaily() {
    using engine::ComponentRegistry;
    // The template argument alone tells add what to register, so slots and panels need their own
    // line just as the popups that use them do.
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

    // Notices to list when a tool opens the banner list by name: a big one with a link and a small one without.
    UIManager::sampleParams().set(UI::Type::event_notice, [] {
        // The clock is read inside the function, so the notices are dated from the moment they are
        // asked for and not from installation.
        int64_t now = foundation::TimeControl::getCurrentServerTime();
        auto notice = [now](const char* key, const char* link, const char* content, int order, int big) {
            auto b = engine::makeRef<BannerBean>();
            b->key = key;
            b->link = link;
            b->content = content;
            // The window opens 86400 seconds (one day) before now and closes 518400 seconds (six
            // days) after it, so the current time lies inside it.
            b->start_at = now - 86400;
            b->end_at = now + 6 * 86400;
            b->order = order;
            b->is_big = big;
            return b;
        };
        return PopupBannerList::makeParam(
            {notice("https://banner.corvane.game/banner/banner_1.png", "https://corvane.game/news/festival",
                    "The winter festival begins.", 9, 1),
             notice("https://banner.corvane.game/banner/banner_2.png", "", "Maintenance on Tuesday.", 3, 0)},
            nullptr);
    });
}

}  // namespace features
