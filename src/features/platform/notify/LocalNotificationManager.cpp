/*
 * Rebuilds the device's pending reminders from the options and the player's data. SetNotifications
 * clears everything, then works out a delay in seconds for the ticket contents, the idle reward
 * and long absence; remind drops those already due or refused at night and passes the rest to
 * ScheduleNotification. Data that is not loaded just leaves its reminder out.
 */
#include "features/platform/notify/LocalNotificationManager.h"

#include <vector>

#include "engine/device/PlatformServices.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace platform {
using startup::GameOptionManager;

namespace {
/// Schedules a reminder after t seconds unless the night rule refuses it.
void remind(int t, const char* titleKey, const char* bodyKey) {
    // Zero or less means the moment has already come, so there is nothing left to announce.
    if (t <= 0) return;
    // The hour tested is the one at which the reminder would fire, not the present one: at 20:30 a
    // delay of 3600 gives 21:30, which is night.
    bool night = LocalNotificationManager::IsNightHour(foundation::TimeControl::deviceNow().plus(t));
    if (night && !GameOptionManager::GetBool(GameOptionManager::PUSH_NIGHT_ENABLE, true)) return;
    LocalNotificationManager::ScheduleNotification(foundation::Locale::get(titleKey), foundation::Locale::get(bodyKey),
                                                   t);
}
}  // namespace

void LocalNotificationManager::Init() {
    foundation::Log::i("[LocalNotificationManager] Init");
    CancelNotifications();
}

void LocalNotificationManager::CancelNotifications() { engine::PlatformServices::notifications().cancelAll(); }

void LocalNotificationManager::ScheduleNotification(const std::string& title, const std::string& body, int time) {
    foundation::Log::i("[LocalNotificationManager] ScheduleNotification. Title is " + title);
    engine::PlatformServices::notifications().schedule({title, body, time, "icon_bell", "#FFFFFF"});
}

bool LocalNotificationManager::IsNightHour(const foundation::DateTime& dateTime) {
    int hour = dateTime.parts().hour;
    // The night wraps past midnight, so its two ends are joined with "or": 21 and 8 are night, 9
    // and 20 are not.
    return hour >= 21 || hour < 9;
}

void LocalNotificationManager::SetNotifications() {
    // Runs before any option is read, so a kind the player has switched off loses its pending
    // reminder too, and repeated calls do not pile up duplicates.
    CancelNotifications();
    foundation::Log::i("[LocalNotificationManager] SetNotifications");
    if (GameOptionManager::GetBool(GameOptionManager::PUSH_TICKET_ENABLE, true)) {
        // Each ticket content is reckoned alike: its tickets are full once the next tick has come and the rest have
        // followed, one a tick. A next tick that is already due gives no reminder.
        struct Tickets {
            int count, max, tick;
            int64_t updatedAt;
            const char *title, *body;
        };
        std::vector<Tickets> contents;
        auto arena = features::ArenaDataSet::getPlayerArena();
        auto arenaConst = features::ArenaDataSet::GetArenaConstModel();
        // Both the player's record and the constants are needed; when either is null this content
        // is skipped and the others still count.
        if (arena && arenaConst)
            contents.push_back({arena->ticket_count, arenaConst->max_ticket, arenaConst->ticket_tick,
                                arena->ticket_update_at, "PUSH.ALARM_TITLE_CONTENT_ARENA",
                                "PUSH.ALARM_DESC_CONTENT_ARENA"});
        auto fly = features::FlyIslandDataSet::playerFlyIsland();
        auto flyConst = features::FlyIslandDataSet::constModel();
        if (fly && flyConst)
            contents.push_back({fly->ticket_count, flyConst->max_ticket, flyConst->ticket_tick, fly->refresh_at,
                                "PUSH.ALARM_TITLE_CONTENT_FLYISLAND", "PUSH.ALARM_DESC_CONTENT_FLYISLAND"});
        auto raid = features::RaidDataSet::PlayerRaid;
        auto raidConst = features::RaidDataSet::GetConst();
        if (raid && raidConst)
            contents.push_back({raid->summon_stone, raidConst->summon_stone_count, raidConst->summon_stone_tick,
                                raid->last_summon_stone_at, "PUSH.ALARM_TITLE_CONTENT_RAID",
                                "PUSH.ALARM_DESC_CONTENT_RAID"});
        for (const auto& c : contents)
            remind(foundation::TimeControl::GetMaxTicketRemainTime(c.count, c.max, c.tick, c.updatedAt), c.title,
                   c.body);
    }
    auto idle = features::IdleRewardDataSet::playerIdleRewardBase();
    if (GameOptionManager::GetBool(GameOptionManager::PUSH_IDLE_REWARD_ENABLE, true) && idle &&
        features::IdleRewardDataSet::GetConstModel()) {
        // The log is full at the last reward time plus the longest time it can gather. When no
        // time remains, remind schedules nothing.
        int t =
            foundation::TimeControl::getRemainTime(idle->reward_at + features::IdleRewardDataSet::GetMaxRewardTime());
        remind(t, "PUSH.ALARM_TITLE_VOYAGE_LOG", "PUSH.ALARM_DESC_VOYAGE_LOG");
    }
    if (GameOptionManager::GetBool(GameOptionManager::PUSH_NOT_CONNECTED_ENABLE, true)) {
        // One, three, seven and thirty days in seconds, counted from this call, so a later call
        // pushes them back. Whole days keep the clock hour, barring a clock change: called at
        // 22:00, all four land at night and depend on the night option.
        remind(86400, "PUSH.ALARM_TITLE_OFFLINE_DAY_1", "PUSH.ALARM_DESC_OFFLINE_DAY_1");
        remind(259200, "PUSH.ALARM_TITLE_OFFLINE_DAY_3", "PUSH.ALARM_DESC_OFFLINE_DAY_3");
        remind(604800, "PUSH.ALARM_TITLE_OFFLINE_DAY_7", "PUSH.ALARM_DESC_OFFLINE_DAY_7");
        remind(2592000, "PUSH.ALARM_TITLE_OFFLINE_DAY_30", "PUSH.ALARM_DESC_OFFLINE_DAY_30");
    }
}

}  // namespace platform
