/*
 * Converts between the server's unix time, the device's wall clock and the wall clock of the
 * server's zone, and derives game days, countdowns and display texts from them. `setServerTime`
 * records the server's time together with the device's, and later readings add the device time
 * that has passed since. A `DateTime` is a plain count of seconds since 1970 that carries no zone,
 * so the caller must know which clock a value belongs to. The game-day methods move a time back by
 * GAME_TIME hours before they look at its date.
 */
#include "foundation/core/TimeControl.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "foundation/core/Locale.h"

namespace foundation {

namespace {

double deviceUnixNow() { return static_cast<double>(engine::Clock::current().wallMillis()) / 1000.0; }
int deviceOffsetSeconds() {
    return engine::Clock::current().utcOffsetMinutes(engine::Clock::current().wallMillis()) * 60;
}

/// At least two digits after the sign, so a span already past reads -01:-01:-30 rather than -1:-1:-30.
std::string two(long long v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); }

}  // namespace

DateTime::Parts DateTime::parts() const {
    using namespace std::chrono;
    // Floor rather than truncation, so times before 1970 fall on the right day: -0.5 becomes -1,
    // which is 23:59:59 on 31 December 1969.
    auto whole = static_cast<int64_t>(std::floor(seconds));
    auto day = floor<days>(sys_seconds{std::chrono::seconds{whole}});
    year_month_day ymd{day};
    // Between 0 and 86399, since the day was floored too. For 90061 the day is 2 January 1970 and
    // 3661 seconds remain, which reads 01:01:01.
    int64_t inDay = whole - duration_cast<std::chrono::seconds>(day.time_since_epoch()).count();
    auto start = sys_days{ymd.year() / January / 1};
    return {int(ymd.year()),
            int(unsigned(ymd.month())),
            int(unsigned(ymd.day())),
            int(inDay / 3600),
            int(inDay / 60 % 60),
            int(inDay % 60),
            int(weekday{day}.c_encoding()),
            int((day - start).count()) + 1};
}

DateTime DateTime::of(int y, int m, int d, int hh, int mm, int ss) {
    using namespace std::chrono;
    // The month must be 1 to 12. A day past the month's end carries over into the next month: 31
    // February 2023 becomes 3 March 2023.
    auto day = sys_days{year{y} / month{unsigned(m)} / std::chrono::day{unsigned(d)}};
    return {static_cast<double>(day.time_since_epoch().count()) * 86400.0 + hh * 3600 + mm * 60 + ss};
}

void TimeControl::reset() {
    // With all of these at zero, `getCurrentServerTime` simply returns the device's own unix time
    // until a server time is set.
    serverTime = initTime = 0;
    diffTime = 0;
    _timezone = 0;
}

void TimeControl::setServerTime(int64_t timestamp) {
    serverTime = timestamp;
    initTime = static_cast<int64_t>(deviceUnixNow());
    // Holds the device clock's error and its zone offset together. With a timestamp of 1000, a
    // device at 1300 and an offset of 3600, `initTime` is 1300 and `diffTime` is 4900 - 1000 =
    // 3900. Ten seconds later both `getCurrentServerTime` and `getCurrentTime` give 1010.
    diffTime = deviceNow().seconds - static_cast<double>(timestamp);
}

// The zone offset is added into the seconds, so `parts()` reads the local calendar directly; the
// value is not a unix time.
DateTime TimeControl::deviceNow() { return {deviceUnixNow() + deviceOffsetSeconds()}; }

int64_t TimeControl::getCurrentServerTime() { return serverTime + (static_cast<int64_t>(deviceUnixNow()) - initTime); }

DateTime TimeControl::getCurrentTime() { return {deviceNow().seconds - diffTime}; }

// Server time without a zone plus `_timezone` hours, which makes it the wall clock of the server's
// zone whatever zone the device is in.
DateTime TimeControl::getCurServerDateTime() { return {deviceNow().seconds - diffTime + _timezone * 3600.0}; }

// Seconds of the device's wall clock with its zone offset included, so it must not be compared
// with `getCurrentServerTime`.
int64_t TimeControl::getCurrentClientTime() { return static_cast<int64_t>(deviceNow().seconds); }

// Milliseconds of the device's wall clock; `getDateTimeFromBinary` turns the value back into a
// `DateTime`.
int64_t TimeControl::getClientDateTime() { return static_cast<int64_t>(std::llround(deviceNow().seconds * 1000.0)); }

DateTime TimeControl::getDateTimeFromBinary(int64_t value) { return {static_cast<double>(value) / 1000.0}; }

int64_t TimeControl::DateTimeToUnixTimestamp(DateTime local) {
    // Through the zone's offset of that date, not of today: a summer time read in winter is an hour earlier in UTC.
    // Today's offset comes first wherever it fits, so the device clock's own time, in the hour the clocks' going back
    // shows twice too, comes back as it is.
    auto offsetAt = [](double unixSeconds) {
        return engine::Clock::current().utcOffsetMinutes(static_cast<int64_t>(unixSeconds * 1000.0)) * 60;
    };
    int today = deviceOffsetSeconds();
    if (offsetAt(local.seconds - today) == today) return static_cast<int64_t>(local.seconds - today);
    // The first lookup treats the local time as if it were UTC, which can miss near a clock
    // change, so the offset is read again at the instant it leads to. In winter, in a zone of +1
    // hour with +2 in summer, a summer 12:00 does not fit today's offset; the guess is 10:00 UTC,
    // where the offset is 2 hours, and 10:00 UTC is returned.
    double guess = local.seconds - offsetAt(local.seconds);
    return static_cast<int64_t>(local.seconds - offsetAt(guess));
}

DateTime TimeControl::UnixTimestampToDeviceTime(int64_t t) {
    int offset = engine::Clock::current().utcOffsetMinutes(t * 1000) * 60;
    return {static_cast<double>(t + offset)};
}

// Rounds to whole seconds and removes no zone offset: a wall time goes in and wall seconds come
// out.
int64_t TimeControl::ConvertToUnixTimestamp(DateTime dt) { return static_cast<int64_t>(std::nearbyint(dt.seconds)); }

int64_t TimeControl::ConvertToUnixTimestampCalendar(DateTime dt) {
    // Taking off `diffTime` turns a device wall time into server time; the result lies 5 seconds
    // later than the exact conversion.
    return static_cast<int64_t>(std::nearbyint(dt.seconds - diffTime + 5));
}

int64_t TimeControl::GetCorvaneDashEndTime(double seconds) {
    return static_cast<int64_t>(static_cast<double>(getCurrentServerTime()) + seconds);
}

int TimeControl::getRemainTime(int64_t t) {
    double remain = (local(t) - deviceNow()).totalSeconds;
    // Rounded to the nearest second, with a half going to the even number under the default
    // rounding mode: 0.5 gives 0 and 1.5 gives 2. This is why `RemainTimer` completes slightly
    // before its end. An end already past gives a negative count.
    remain = std::nearbyint(remain);
    // Clamped before the cast, because converting a double outside int's range is undefined.
    if (remain > 2147483647.0) return 2147483647;
    if (remain < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(remain);
}

int TimeControl::GetMaxTicketRemainTime(int currentTicket, int maxTicket, int ticketTick, int64_t ticketUpdateAt) {
    if (currentTicket >= maxTicket) return 0;
    int r = getRemainTime(ticketUpdateAt + ticketTick);
    if (r <= 0) return 0;
    // The wait for the next ticket plus a full tick for each one after it. With 2 of 5 tickets, a
    // tick of 600 and the last update 200 seconds ago, that is 400 + 2 * 600 = 1600. Once the next
    // ticket is due the method returns 0 above, however many are missing.
    return r + (maxTicket - currentTicket - 1) * ticketTick;
}

int TimeControl::getDiffFromGuild(DateTime local) {
    // Positive for a time in the past. The argument must be a device wall time, since it is
    // compared with `deviceNow`.
    return static_cast<int>(std::nearbyint((deviceNow() - local).totalSeconds));
}

namespace {
bool sameDate(DateTime a, DateTime b) {
    auto pa = a.parts(), pb = b.parts();
    return pa.year == pb.year && pa.dayOfYear == pb.dayOfYear;
}
// The shift follows GAME_TIME, whatever the constant's name says.
constexpr double sixHours = TimeControl::GAME_TIME * 3600.0;
}  // namespace

bool TimeControl::isToday(int64_t t) { return sameDate(local(t), deviceNow()); }
bool TimeControl::isSameDay(int64_t t1, int64_t t2) { return sameDate(local(t1), local(t2)); }
// Shifting both times back makes the hours before GAME_TIME belong to the previous date. With a
// GAME_TIME of 6, 05:59 moves to 23:59 of the day before and 06:00 to 00:00.
bool TimeControl::isTodayByGame(int64_t t) { return sameDate(local(t).plus(-sixHours), deviceNow().plus(-sixHours)); }
bool TimeControl::isSameDayByGame(int64_t t1, int64_t t2) {
    return sameDate(local(t1).plus(-sixHours), local(t2).plus(-sixHours));
}
// Reads the server zone's calendar, while `isTodayByGame` compares dates on the device's, so the
// two can change day at different moments.
int TimeControl::GetNowDayOfWeekByGame() { return getCurServerDateTime().plus(-sixHours).parts().dayOfWeek; }

// Undoes the zone hours that `getCurServerDateTime` adds, giving a unix time again.
int64_t TimeControl::serverUnixOf(DateTime zoneWall) {
    return static_cast<int64_t>(zoneWall.seconds - _timezone * 3600.0);
}

DateTime TimeControl::gameDayStart(DateTime zoneWall) {
    auto p = zoneWall.parts();
    // Takes the date as it stands, so the caller must have shifted the time back already;
    // otherwise the hours before GAME_TIME would give the start of a game day that has not begun.
    return DateTime::of(p.year, p.month, p.day, GAME_TIME);
}

int64_t TimeControl::GetServerDayStartByGame() {
    // The zone offset stays in the result: these are wall seconds of the server's zone, as from
    // `GetDayStartByGame`, and not unix seconds like the next-day, next-week and next-month starts
    // below.
    return ConvertToUnixTimestamp(gameDayStart(getCurServerDateTime().plus(-sixHours)));
}

int64_t TimeControl::GetDayStartByGame(int64_t checkTime) {
    DateTime zone{static_cast<double>(checkTime) + _timezone * 3600.0};
    return ConvertToUnixTimestamp(gameDayStart(zone.plus(-sixHours)));
}

int64_t TimeControl::getServerNextDayStartByGame() {
    return serverUnixOf(gameDayStart(getCurServerDateTime().plus(-sixHours + DAY_SECONDS)));
}

int64_t TimeControl::getClientNextDayStartByGame() {
    // The extra second makes the last second before the change count as the new day. `RemainTimer`
    // can complete up to half a second early, and `DailyTimer` then asks for the next end at once;
    // without the second it could get the same end again, with 0 remaining, and the daily
    // countdown would stop.
    DateTime u = getCurServerDateTime().plus(-sixHours + 1);
    return serverUnixOf(gameDayStart(u.plus(DAY_SECONDS)));
}

int64_t TimeControl::getNextWeekStartByGame() {
    DateTime u = getCurServerDateTime().plus(-sixHours + 1);
    int dow = u.parts().dayOfWeek;  // Sunday 0
    // Wednesday (3) gives 5 and Sunday (0) gives 1. Monday gives 0, which the next line turns into
    // a whole week, so the result is never the start of the current week.
    int ahead = (8 - dow) % 7;      // days to the next Monday
    if (ahead == 0) ahead = 7;
    return serverUnixOf(gameDayStart(u.plus(ahead * double(DAY_SECONDS))));
}

int64_t TimeControl::getNextMonthStartByGame() {
    auto p = getCurServerDateTime().plus(-sixHours + 1).parts();
    // December leads to January of the following year.
    int y = p.month == 12 ? p.year + 1 : p.year;
    int m = p.month == 12 ? 1 : p.month + 1;
    return serverUnixOf(DateTime::of(y, m, 1, GAME_TIME));
}

int TimeControl::serverToClientDayOfWeek(const std::string& day) {
    static const char* names[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
    for (int i = 0; i < 7; ++i)
        if (day == names[i]) return i;
    // A name that matches none exactly, upper case included, counts as Monday.
    return 1;
}

int TimeControl::serverToClientDayOfWeek(int serverDayId) {
    // The numeric ids run from Monday 1 to Sunday 7, while this code counts Sunday as 0. Ids 2 to
    // 6 agree in both; 7 becomes 0, and 1 or any id out of range becomes Monday.
    if (serverDayId >= 2 && serverDayId <= 6) return serverDayId;
    return serverDayId == 7 ? 0 : 1;
}

std::string TimeControl::getDayOfWeekStr(int d) {
    if (d < 0 || d > 6) return "NONE";
    // The text keys number Sunday as 7, so 0 is mapped back here.
    return Locale::get(fmt::format("COMMON.DAY_{}", d == 0 ? 7 : d));
}

std::string TimeControl::getDayOfWeekShortStr(int d) {
    if (d < 0 || d > 6) return "NONE";
    return Locale::get(fmt::format("COMMON.D_{}", d == 0 ? 7 : d));
}

std::string TimeControl::ConvertDateTimeToStr(TimeStrType type, TimeSpan s) {
    auto floorTotal = [](double v) { return static_cast<long long>(std::floor(v)); };
    // Formats without a day part put the whole span into their first field; those with one show
    // just the rest of the day there. A span of 93784 seconds (1 day, 2 hours, 3 minutes, 4
    // seconds) reads 26:03:04 as HH_mm_ss, 1563:04 as mm_ss, and 1, the day word and 02:03:04 as
    // d_HH_mm_ss.
    switch (type) {
        case TimeStrType::HH_mm_ss:
            return two(floorTotal(s.totalHours())) + ":" + two(s.minutes()) + ":" + two(s.seconds());
        case TimeStrType::d_HH_mm_ss:
            return fmt::format("{}{} {}:{}:{}", s.days(), Locale::get("COMMON.DAY"), two(s.hours()), two(s.minutes()),
                               two(s.seconds()));
        case TimeStrType::d_HH_mm:
            return fmt::format("{}{} {}:{}", s.days(), Locale::get("COMMON.DAY"), two(s.hours()), two(s.minutes()));
        case TimeStrType::DD:
            return fmt::format("{}{}", s.days(), Locale::get("COMMON.DAY"));
        case TimeStrType::HH_mm:
            return two(floorTotal(s.totalHours())) + ":" + two(s.minutes());
        case TimeStrType::mm_ss:
            return two(floorTotal(s.totalMinutes())) + ":" + two(s.seconds());
        case TimeStrType::Pass_ss:
            return Locale::get("TIME.NOW", "\xEB\xB0\xA9\xEA\xB8\x88 \xEC\xA0\x84");
        case TimeStrType::Pass_mm:
            return Locale::getValue("TIME.LOGIN_TIME_MINUTES", {std::to_string(s.minutes())});
        case TimeStrType::Pass_HH:
            return Locale::getValue("TIME.LOGIN_TIME_HOURS", {std::to_string(s.hours())});
        case TimeStrType::Pass_dd:
            return Locale::getValue("TIME.LOGIN_TIME_DAYS", {std::to_string(s.days())});
        default:
            return "NONE";
    }
}

std::string TimeControl::ConvertDateTimeToStr(TimeStrType type, DateTime dt) {
    auto p = dt.parts();
    std::string date = fmt::format("{:04}-{:02}-{:02}", p.year, p.month, p.day);
    std::string clock = fmt::format("{:02}:{:02}:{:02}", p.hour, p.minute, p.second);
    // For a point in time the d_ form prints the day of the month, not a number of elapsed days.
    // Types that make sense only for a span, such as mm_ss or the Pass_ ones, give "NONE".
    switch (type) {
        case TimeStrType::YYYY_MM_DD:
            return date;
        case TimeStrType::YYYY_MM_DD_HH_mm_ss:
            return date + " " + clock;
        case TimeStrType::HH_mm_ss:
            return clock;
        case TimeStrType::HH_mm:
            return fmt::format("{:02}:{:02}", p.hour, p.minute);
        case TimeStrType::d_HH_mm_ss:
            return fmt::format("{}{} {}", p.day, Locale::get("COMMON.DAY"), clock);
        default:
            return "NONE";
    }
}

std::string TimeControl::getSecondsToDayStr(double seconds) {
    // Exactly DAY_SECONDS still takes the form without days.
    return GetTotalSecondsTimeStr(seconds > DAY_SECONDS ? TimeStrType::d_HH_mm_ss : TimeStrType::HH_mm_ss, seconds);
}

std::string TimeControl::getPackageRemainTimeStamp(int64_t t) {
    TimeSpan s = getRemainTimeValue(t);
    // Seconds are shown during the last day only. A span already past also has fewer than one day
    // and takes this form.
    return ConvertDateTimeToStr(s.days() < 1 ? TimeStrType::HH_mm_ss : TimeStrType::d_HH_mm, s);
}

std::string TimeControl::getPassingTimeStr(int64_t t) {
    TimeSpan s = deviceNow() - local(t);
    // The unit is picked by the span's total, then the text shows that unit's whole part: 90
    // minutes is past 60 but under 24 hours, so it reads as 1 hour. A time still ahead gives a
    // negative span and falls into the first case.
    TimeStrType type = s.totalMinutes() < 1    ? TimeStrType::Pass_ss
                       : s.totalMinutes() < 60 ? TimeStrType::Pass_mm
                       : s.totalHours() < 24   ? TimeStrType::Pass_HH
                                               : TimeStrType::Pass_dd;
    return ConvertDateTimeToStr(type, s);
}

std::string TimeControl::getRemainMinuteAndSecondStr(int64_t t) {
    TimeSpan s = getRemainTimeValue(t);
    // Whole hours are dropped, so 1 hour and 5 minutes reads 05:00. The absolute values keep a
    // minus sign out once the end has passed.
    return two(std::abs(s.minutes())) + ":" + two(std::abs(s.seconds()));
}

std::string TimeControl::getSecondsToMMSS(double seconds) {
    TimeSpan s{seconds};
    // Minutes within the hour, not in total: 3725 seconds reads 02:05.
    return two(std::abs(s.minutes())) + ":" + two(std::abs(s.seconds()));
}

std::string TimeControl::getGuildReqTimeToStr(int64_t t) {
    auto p = local(t).parts();
    return fmt::format("{:02}/{:02} {:02}:{:02}", p.month, p.day, p.hour, p.minute);
}

std::string TimeControl::getTimeToStrUntilEndNotice(int64_t t) {
    auto p = local(t).parts();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute);
}

std::string TimeControl::getTimeToStrUntilEndArena(int64_t t) {
    auto p = local(t).parts();
    return fmt::format("{:04}.{:02}.{:02} {:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute);
}

std::string TimeControl::getGuildBoardTimeStamp(int64_t t) {
    // A time slightly ahead of the device clock gives a negative span and gets the same text.
    if ((deviceNow() - local(t)).totalMinutes() <= 5) return "\xEB\xB0\xA9\xEA\xB8\x88 \xEC\xA0\x84";
    return getGuildReqTimeToStr(t);
}

std::string TimeControl::getTimeOfLocal(int64_t t) {
    std::string ymd = ConvertDateTimeToStr(TimeStrType::YYYY_MM_DD, local(t));
    switch (Locale::getCurLocaleLang()) {
        case Language::English:
        case Language::Japanese:
        case Language::Korean:
        case Language::ChineseSimplified:
        case Language::ChineseTraditional:
            return ymd;
        default:
            // Reorders the fixed-width date by position, so 2024-03-09 becomes 09-03-2024.
            return ymd.substr(8, 2) + "-" + ymd.substr(5, 2) + "-" + ymd.substr(0, 4);
    }
}

std::string TimeControl::LocalDateText(DateTime when) {
    auto p = when.parts();
    // Month first in every language, with the fraction of a second dropped. `ParseLocalDateText`
    // reads this exact order, so the two must change together.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", p.month, p.day, p.year, p.hour, p.minute, p.second);
}

std::optional<DateTime> TimeControl::ParseLocalDateText(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The seventh conversion catches text after the seconds: a clean text fills six fields, a
    // trailing character makes it seven, and a shorter text leaves fewer. Both are refused.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &month, &day, &year, &hour, &minute, &second, &tail) != 6)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    // The check above lets day 31 through for any month, so a date such as 02/31 is carried into
    // March by `DateTime::of`.
    return DateTime::of(year, month, day, hour, minute, second);
}

}  // namespace foundation
