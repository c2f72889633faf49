/*
 * Provides the system clock and holds the one clock the program reads through `current`, which
 * `install` replaces.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
class SystemClock : public Clock {
public:
    double monotonic() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - _start).count();
    }
    int64_t wallMillis() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    int utcOffsetMinutes(int64_t wall) override {
        std::time_t t = static_cast<std::time_t>(wall / 1000);
        std::tm local{};
        localtime_r(&t, &local);
        // `tm_gmtoff` counts seconds east of UTC: 19800 gives 330 minutes.
        return static_cast<int>(local.tm_gmtoff / 60);
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

std::shared_ptr<Clock>& clockSlot() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

Clock& Clock::current() { return *clockSlot(); }
void Clock::install(std::shared_ptr<Clock> clock) {
    // A fresh system clock counts its monotonic time from zero again. The slot drops its hold on
    // the old clock, so don't keep references from `current` across this call.
    clockSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace engine
