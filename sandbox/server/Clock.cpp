/*
 * Counts game days, weeks and months from Unix seconds, turns them back into start times, and
 * draws repeatable random numbers. Weeks and months are cut from the day number, which shifts the
 * time by two hours (eight of timezone less six of day change), so the start functions must undo
 * that same shift.
 */
#include "server/Clock.h"

#include <chrono>

namespace sandbox {
namespace {
// Rounds down where plain division rounds towards zero, so times before 1970 fall in the right
// day: -1 over 7 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t ServerClock::now() const {
    int64_t base = _source ? _source() : _fixedStart;
    if (base == 0)
        base = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count();
    return base + _offset;
}

// The old offset is already inside now(), so adding the gap lands on the wanted time whatever was
// moved before.
void ServerClock::set(int64_t unixSeconds) { _offset += unixSeconds - now(); }

int64_t ServerClock::dayOf(int64_t t) { return floorDiv(t + kTimezoneHours * 3600 - kDayChange, kDay); }

int64_t ServerClock::nextWeekStart(int64_t now) {
    int64_t t = nextDayStart(now);
    while (weekOf(t) == weekOf(now)) t += kDay;
    return t;
}

int64_t ServerClock::weekOf(int64_t t) {
    // Day 0 (1970-01-01) was a Thursday; shifting by three days puts week starts on Mondays.
    return floorDiv(dayOf(t) + 3, 7);
}

int64_t ServerClock::monthOf(int64_t t) {
    std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayOf(t)}}};
    return (static_cast<int>(date.year()) - 1970) * 12 + static_cast<unsigned>(date.month()) - 1;
}

int64_t ServerClock::monthStart(int64_t month) {
    std::chrono::year_month_day first{std::chrono::year{static_cast<int>(1970 + floorDiv(month, 12))},
                                      std::chrono::month{static_cast<unsigned>(month - floorDiv(month, 12) * 12 + 1)},
                                      std::chrono::day{1}};
    return std::chrono::sys_days{first}.time_since_epoch().count() * kDay + kDayChange - kTimezoneHours * 3600;
}

int64_t ServerClock::dayStart(int64_t t) { return dayOf(t) * kDay + kDayChange - kTimezoneHours * 3600; }

uint64_t Chance::next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);  // splitmix64
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// An empty or reversed range returns without a draw, which leaves the seed's later draws
// unchanged.
int64_t Chance::range(int64_t low, int64_t high) {
    if (high <= low) return low;
    uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int64_t>(next() % span);
}

// One draw in steps of a ten-thousandth of a percent: 2.5 passes for 25000 of the million
// remainders.
bool Chance::percent(double percent) { return static_cast<double>(next() % 1000000) < percent * 10000.0; }

}  // namespace sandbox
