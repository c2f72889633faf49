#pragma once
#include <cstdint>
#include <memory>

namespace engine {

/// The passing of time as the program sees it. Tests and the driver replace it, so the same seed and the same taps
/// give the same run whatever the machine is doing.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary start, never going back.
    virtual double monotonic() = 0;
    /// Wall-clock milliseconds since 1970-01-01 UTC.
    virtual int64_t wallMillis() = 0;
    /// Minutes east of UTC of the device's time zone at that moment.
    virtual int utcOffsetMinutes(int64_t wallMillis) = 0;
    /// The device's wall clock as shown on its face: milliseconds since 1970-01-01 00:00 of its time zone.
    int64_t localMillis() {
        int64_t wall = wallMillis();
        return wall + static_cast<int64_t>(utcOffsetMinutes(wall)) * 60000;
    }

    static Clock& current();
    /// Replaces the clock; null restores the system one.
    static void install(std::shared_ptr<Clock> clock);
};

/// A clock that moves only when told to: the one that tests and the driver use.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startWallMillis = 1767225600000LL /* 2026-01-01 UTC */, int offsetMinutes = 0)
        : _wall(startWallMillis), _offset(offsetMinutes) {}
    double monotonic() override { return _mono; }
    int64_t wallMillis() override { return _wall + static_cast<int64_t>(_mono * 1000.0); }
    int utcOffsetMinutes(int64_t) override { return _offset; }
    void advance(double seconds) { _mono += seconds; }
    /// Sets the wall clock (as the user changing the device's date would); the monotonic time goes on unchanged.
    void setWallMillis(int64_t wallMillis) { _wall = wallMillis - static_cast<int64_t>(_mono * 1000.0); }
    void setUtcOffsetMinutes(int offsetMinutes) { _offset = offsetMinutes; }

private:
    double _mono = 0;
    int64_t _wall;
    int _offset;
};

}  // namespace engine
