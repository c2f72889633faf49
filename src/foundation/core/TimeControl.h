#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/routines/Routine.h"

namespace foundation {

/// A signed duration. Its components truncate toward zero, so a past span has negative components.
struct TimeSpan {
    double totalSeconds = 0;
    int64_t whole() const { return static_cast<int64_t>(totalSeconds); }
    int days() const { return static_cast<int>(whole() / 86400); }
    int hours() const { return static_cast<int>(whole() / 3600 % 24); }
    int minutes() const { return static_cast<int>(whole() / 60 % 60); }
    int seconds() const { return static_cast<int>(whole() % 60); }
    double totalMinutes() const { return totalSeconds / 60; }
    double totalHours() const { return totalSeconds / 3600; }
};

/// A date and time on some wall clock (the device's, the server's zone or UTC), as seconds since 1970-01-01 00:00 of
/// that clock.
struct DateTime {
    double seconds = 0;
    struct Parts {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;  // Sunday 0
    };
    Parts parts() const;
    static DateTime of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    DateTime plus(double s) const { return {seconds + s}; }
    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.seconds - b.seconds}; }
    friend bool operator<(DateTime a, DateTime b) { return a.seconds < b.seconds; }
    friend bool operator>(DateTime a, DateTime b) { return a.seconds > b.seconds; }
};

ENUM(TimeStrType, int, YYYY_MM_DD, YYYY_MM_DD_HH_mm_ss, HH_mm_ss, d_HH_mm_ss, d_HH_mm, DD, HH_mm, mm_ss, Pass_ss,
     Pass_mm, Pass_HH, Pass_dd)

/// The server's clock on the device. The server is the authority on time: every deadline in the player's data is a
/// server unix time. The clock is set at login and at each server-time check and then runs on with the device's
/// clock. The game day begins at 06:00 in the server's zone.
class TimeControl {
public:
    static constexpr int GAME_TIME = 6;
    static constexpr int DAY_SECONDS = 86400;

    static void setServerTime(int64_t timestamp);
    static void setServerTimezone(int hours) { _timezone = hours; }
    static int timezone() { return _timezone; }
    /// Forgets the synchronisation; for a test's clean start.
    static void reset();

    static int64_t getCurrentServerTime();
    static DateTime getCurrentTime();
    static DateTime getCurServerDateTime();
    static int64_t getCurrentClientTime();
    static int64_t getClientDateTime();
    static DateTime getDateTimeFromBinary(int64_t value);
    /// The device's wall clock now.
    static DateTime deviceNow();

    static DateTime ConvertFromunixTimestamp(int64_t t) { return {static_cast<double>(t)}; }
    /// A device wall-clock time to unix seconds (through the device's zone), truncated.
    static int64_t DateTimeToUnixTimestamp(DateTime local);
    /// Unix seconds on the device's wall clock, in the device's zone as the engine clock gives it.
    static DateTime UnixTimestampToDeviceTime(int64_t t);
    static int64_t ConvertToUnixTimestamp(DateTime dt);
    static int64_t ConvertToUnixTimestampCalendar(DateTime dt);
    /// The device wall-clock image of a server unix time.
    static DateTime getServerTimeConvert(int64_t t) { return local(t); }
    static DateTime GetClientConvertedTime(int64_t t) { return local(t); }
    static int64_t GetCorvaneDashEndTime(double seconds);

    static int getRemainTime(int64_t t);
    /// A wall-clock time as the game's culture writes a local date and time in the device's store, the invariant
    /// form "MM/dd/yyyy HH:mm:ss".
    static std::string LocalDateText(DateTime when);
    /// The time of such a text; none for a text not in that form.
    static std::optional<DateTime> ParseLocalDateText(const std::string& text);
    static int getRemainTimeAddSec(int64_t t, int64_t addSec) { return getRemainTime(t + addSec); }
    static TimeSpan getRemainTimeValue(int64_t t) { return local(t) - deviceNow(); }
    static bool nowIsAfter(int64_t t) { return local(t) < deviceNow(); }
    static bool nowIsBefore(int64_t t) { return local(t) > deviceNow(); }
    static bool nowIsWithIn(int64_t start, int64_t end) { return nowIsAfter(start) && nowIsBefore(end); }
    static int GetMaxTicketRemainTime(int currentTicket, int maxTicket, int ticketTick, int64_t ticketUpdateAt);
    static bool isAfterGuildMasterDismiss(int64_t t) { return nowIsAfter(t + 7 * DAY_SECONDS); }
    static int getDiffFromGuild(DateTime local);

    static bool isToday(int64_t t);
    static bool isSameDay(int64_t t1, int64_t t2);
    /// Game days on the device's clock face: both shifted back six hours before the dates are compared.
    static bool isTodayByGame(int64_t t);
    static bool isSameDayByGame(int64_t t1, int64_t t2);
    static int GetNowDayOfWeekByGame();

    /// The start of the current game day as server-zone wall seconds: not a true unix time, used in pairs only.
    static int64_t GetServerDayStartByGame();
    static int64_t GetDayStartByGame(int64_t checkTime);
    static int64_t getServerNextDayStartByGame();
    static int64_t getClientNextDayStartByGame();
    static int64_t getNextWeekStartByGame();
    static int64_t getNextMonthStartByGame();

    static int serverToClientDayOfWeek(const std::string& day);
    static int serverToClientDayOfWeek(int serverDayId);
    static std::string getDayOfWeekStr(int dayOfWeek);
    static std::string getDayOfWeekShortStr(int dayOfWeek);

    static std::string ConvertDateTimeToStr(TimeStrType type, TimeSpan span);
    static std::string ConvertDateTimeToStr(TimeStrType type, DateTime dt);
    /// The time left until t; a t already passed leaves none (a span counted back from it would read as negative
    /// hours and seconds, as after the game was away past the end of a countdown).
    static std::string getRemainTimeStr(TimeStrType type, int64_t t) {
        TimeSpan left = getRemainTimeValue(t);
        return ConvertDateTimeToStr(type, left.totalSeconds > 0 ? left : TimeSpan{});
    }
    static std::string GetTotalSecondsTimeStr(TimeStrType type, double seconds) {
        return ConvertDateTimeToStr(type, TimeSpan{seconds});
    }
    static std::string getSecondsToStr(double seconds) {
        return GetTotalSecondsTimeStr(TimeStrType::HH_mm_ss, seconds);
    }
    static std::string getSecondsToDayStr(double seconds);
    static std::string getPackageRemainTimeStamp(int64_t t);
    static std::string getPassingTimeStr(int64_t t);
    static std::string getRemainMinuteAndSecondStr(int64_t t);
    static std::string getSecondsToMMSS(double seconds);
    static std::string GetTimeStr(TimeStrType type, int64_t t) { return ConvertDateTimeToStr(type, local(t)); }
    static std::string getGuildReqTimeToStr(int64_t t);
    static std::string getTimeToStrUntilEndNotice(int64_t t);
    static std::string getTimeToStrUntilEndArena(int64_t t);
    static std::string getGuildBoardTimeStamp(int64_t t);
    static std::string getTimeOfLocal(int64_t t);

private:
    static DateTime local(int64_t t) { return {static_cast<double>(t) + diffTime}; }
    /// Server unix time of a server-zone wall time.
    static int64_t serverUnixOf(DateTime zoneWall);
    static DateTime gameDayStart(DateTime zoneWall);

    static inline int64_t serverTime = 0;
    static inline int64_t initTime = 0;
    static inline double diffTime = 0;
    static inline int _timezone = 0;
};

/// The waits of routines that wait fixed times. The engine's waits are small values, so they need no cache.
class GameTimeManager {
public:
    static engine::RoutineWait WaitForSeconds(float time) { return engine::seconds(time); }
    static engine::RoutineWait WaitForSecondsRealtime(float time) { return engine::realSeconds(time); }
    static engine::RoutineWait WaitForEndOfFrame() { return engine::endOfFrame(); }
};

}  // namespace foundation
