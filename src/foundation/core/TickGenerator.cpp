/*
 * Drives a list of handlers from a single routine, once a second, and builds countdowns on top of
 * it. A `RemainTimer` registers itself while it runs and compares its end with the server clock at
 * each tick, so a late or missed tick delays a callback but does not shift the end. `DailyTimer`
 * owns one such timer and sets it again after each completion.
 */
#include "foundation/core/TickGenerator.h"

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"

namespace foundation {

namespace {

engine::RoutineHandle& routine() {
    static engine::RoutineHandle h;
    return h;
}

engine::Routine tickRoutine() {
    for (;;) {
        co_await engine::seconds(1.f);
        TickGenerator::tick();
    }
}

}  // namespace

void TickGenerator::init(engine::Component* host) {
    if (_running) return;
    _running = true;
    routine() = engine::Routines::start(host, tickRoutine());
}

void TickGenerator::restart(engine::Component* host) {
    if (routine().valid()) routine().stop();
    _running = true;
    routine() = engine::Routines::start(host, tickRoutine());
}

void TickGenerator::reset() {
    if (routine().valid()) routine().stop();
    routine() = {};
    _running = false;
    updater.clear();
}

void TickGenerator::removeLast(const void* target, const std::string& method) {
    for (auto it = updater.rbegin(); it != updater.rend(); ++it) {
        if (it->target == target && it->method == method) {
            // A reverse iterator's `base()` points one element past the one it refers to; stepping
            // on first gives the forward iterator of the match itself.
            updater.erase(std::next(it).base());
            return;
        }
    }
}

void TickGenerator::tick() {
    std::erase_if(updater, [](const Entry& e) { return e.tracked && e.life.expired(); });
    if (updater.empty()) return;
    // Handlers may register or unregister while they run, as a finishing `RemainTimer` does, and
    // that would invalidate iterators into `updater`. An entry removed during the tick can
    // therefore still run once from the copy.
    auto snapshot = updater;
    for (auto& e : snapshot) {
        // Checked again because an earlier handler of this same tick may have destroyed the owner.
        if (e.tracked && e.life.expired()) continue;
        // A failing handler must not stop the others nor the tick.
        try {
            e.fn();
        } catch (const std::exception& ex) {
            engine::Log::e("[TickGenerator] {}", ex.what());
        }
    }
}

void RemainTimer::setTime(int64_t endTime) {
    if (endTime > 0) {
        _endTime = endTime;
        if (TimeControl::getRemainTime(endTime) > 0) {
            tickOn();
            return;
        }
    }
    tickOff();
}

void RemainTimer::setCount(int seconds) {
    if (seconds < 1) {
        tickOff();
        return;
    }
    // Counted on the server's clock, like every end it is compared with.
    setTime(TimeControl::getCurrentServerTime() + seconds);
}

void RemainTimer::tickOn() {
    // Keeps a timer to one registration, so restarting a running countdown only changes its end.
    if (_isTick) return;
    _isTick = true;
    TickGenerator::Register(this, &RemainTimer::onTick);
}

void RemainTimer::tickOff() {
    if (!_isTick) return;
    _isTick = false;
    TickGenerator::Unregister(this, &RemainTimer::onTick);
}

int RemainTimer::getRemainCount() const { return TimeControl::getRemainTime(_endTime); }

void RemainTimer::onTick() {
    if (getRemainCount() < 1) {
        // Leaves the tick before the completion handler runs, so that the handler may start the
        // timer again, as `DailyTimer::OnCompleteTimer` does. In the other order the new countdown
        // would be stopped at once.
        tickOff();
        if (completeCall) completeCall();
    } else if (tickCall) {
        tickCall();
    }
}

void DailyTimer::Init() {
    // A second login must not leave the first timer on the tick, or every daily message would come twice.
    if (_timer) _timer->tickOff();
    _timer = std::make_unique<RemainTimer>();
    _timer->setTickCallback(&DailyTimer::OnTickTimer);
    _timer->setCompleteCallback(&DailyTimer::OnCompleteTimer);
    SetTime();
}

void DailyTimer::SetTime() {
    if (_timer) _timer->setTime(TimeControl::getClientNextDayStartByGame());
}

void DailyTimer::OnTickTimer() { MM::pub(MMKey::DailyTimerTick); }

void DailyTimer::OnCompleteTimer() {
    MM::pub(MMKey::DailyTimerComplete);
    SetTime();
}

int64_t DailyTimer::EndTime() { return _timer ? _timer->end_time() : 0; }

}  // namespace foundation
