#pragma once
#include <cstdint>
#include <functional>

namespace sandbox {

/// The servers' clock: real time, a fixed start for tests, or a source of time given by whoever runs the servers in
/// process (so that they see the time the game sees), plus an offset that the driver and tests move. The game day
/// changes at 06:00 server time and the game week on Monday at 06:00.
class ServerClock {
public:
    static constexpr int kTimezoneHours = 8;
    static constexpr int64_t kDay = 86400;
    static constexpr int64_t kDayChange = 6 * 3600;

    /// Zero `fixedStart`: follow the system clock.
    explicit ServerClock(int64_t fixedStart = 0) : _fixedStart(fixedStart) {}
    /// Unix seconds from `source`.
    explicit ServerClock(std::function<int64_t()> source) : _fixedStart(0), _source(std::move(source)) {}

    /// Unix seconds.
    int64_t now() const;
    void move(int64_t seconds) { _offset += seconds; }
    void set(int64_t unixSeconds);
    int64_t offset() const { return _offset; }
    void setOffset(int64_t offset) { _offset = offset; }

    /// Number of the game day holding that moment; day boundaries fall at 06:00 server time.
    static int64_t dayOf(int64_t unixSeconds);
    /// Number of the game week (Monday 06:00 to Monday 06:00).
    static int64_t weekOf(int64_t unixSeconds);
    /// Unix time at which a game week begins.
    static int64_t weekStart(int64_t week) { return dayStart(0) + (week * 7 - 3) * kDay; }
    /// Number of the game month (from the first day of a month at 06:00), counted from January 1970.
    static int64_t monthOf(int64_t unixSeconds);
    /// Unix time at which a game month begins.
    static int64_t monthStart(int64_t month);
    /// Unix time at which the game day holding that moment began, and the next one begins.
    static int64_t dayStart(int64_t unixSeconds);
    static int64_t nextDayStart(int64_t unixSeconds) { return dayStart(unixSeconds) + kDay; }
    /// The start of the first game day of the next game week.
    static int64_t nextWeekStart(int64_t unixSeconds);

private:
    int64_t _fixedStart;
    std::function<int64_t()> _source;
    int64_t _offset = 0;
};

/// Chance with a seed: the same seed gives the same draws on every machine.
class Chance {
public:
    explicit Chance(uint64_t seed) : _state(seed) {}
    uint64_t next();
    /// A whole number from `low` to `high`, both included.
    int64_t range(int64_t low, int64_t high);
    /// True with that many chances in a hundred.
    bool percent(double percent);
    void reseed(uint64_t seed) { _state = seed; }

private:
    uint64_t _state;
};

}  // namespace sandbox
