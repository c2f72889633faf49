#pragma once
#include <string>

#include "foundation/core/TimeControl.h"

namespace platform {

/// The reminders on the device: tickets refilled, the voyage log full, and the days away. Each is dropped when it
/// would fire at night and the player has not allowed night reminders.
class LocalNotificationManager {
public:
    static void Init();
    static void CancelNotifications();
    static void ScheduleNotification(const std::string& title, const std::string& body, int time);
    /// 21:00 to 08:59.
    static bool IsNightHour(const foundation::DateTime& dateTime);
    /// Replaces every pending reminder with those that the options and the player's state call for.
    static void SetNotifications();
};

}  // namespace platform
