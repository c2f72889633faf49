#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Component;
}

namespace foundation {

/// The one-second tick of the game, in scaled time: every countdown and periodic check hangs on it instead of
/// keeping a timer of its own. A tick runs the chain as it stood when the tick began.
class TickGenerator {
public:
    /// Starts the tick as a routine of a long-lived host; the first tick comes one second later. Later calls do
    /// nothing: a second routine would call every countdown twice a second.
    static void init(engine::Component* host);
    /// Starts the tick anew on `host` (after the routines there were stopped), keeping every registration; exactly
    /// one tick runs afterwards.
    static void restart(engine::Component* host);
    static bool initialised() { return _running; }
    /// Stops the tick and forgets every handler; for a test's clean start.
    static void reset();

    /// Appends `obj->method` to the chain. When `obj` is a Lifetime its handler drops out when it dies.
    template <class O>
    static void Register(O* obj, void (O::*method)()) {
        Entry e{obj, key(method), {}, false, [obj, method] { (obj->*method)(); }};
        if constexpr (std::is_base_of_v<engine::Lifetime, O>) {
            e.life = static_cast<const engine::Lifetime*>(obj)->lifetimeToken();
            e.tracked = true;
        }
        updater.push_back(std::move(e));
    }
    static void Register(void (*fn)()) { updater.push_back({nullptr, key(fn), {}, false, fn}); }

    /// Removes the last entry of the same object and method; nothing when there is none.
    template <class O>
    static void Unregister(O* obj, void (O::*method)()) {
        removeLast(obj, key(method));
    }
    static void Unregister(void (*fn)()) { removeLast(nullptr, key(fn)); }

    /// Runs one tick now: what the routine does every second.
    static void tick();
    static size_t count() { return updater.size(); }

private:
    struct Entry {
        const void* target;
        std::string method;
        std::weak_ptr<void> life;
        bool tracked;
        std::function<void()> fn;
    };
    template <class M>
    static std::string key(M m) {
        std::string k(sizeof(M), '\0');
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    static void removeLast(const void* target, const std::string& method);
    static inline std::vector<Entry> updater;
    static inline bool _running = false;
};

/// A countdown to a server unix time on the one-second tick: a tick handler each second while time remains, and a
/// completion handler once, on the first tick with less than half a second left. A destroyed timer leaves the tick.
class RemainTimer : public engine::Lifetime {
public:
    RemainTimer() = default;
    RemainTimer(const RemainTimer&) = delete;
    RemainTimer& operator=(const RemainTimer&) = delete;
    ~RemainTimer() { tickOff(); }

    void setTickCallback(std::function<void()> fn) { tickCall = std::move(fn); }
    void setCompleteCallback(std::function<void()> fn) { completeCall = std::move(fn); }
    /// Starts or restarts the countdown; an end already reached stops it without completing.
    void setTime(int64_t endTime);
    /// Counts the given seconds from the server's now; below 1 stops.
    void setCount(int seconds);
    void tickOn();
    void tickOff();
    int getRemainCount() const;
    int count() const { return getRemainCount(); }
    int64_t end_time() const { return _endTime; }
    bool is_tick() const { return _isTick; }

private:
    void onTick();
    int64_t _endTime = 0;
    bool _isTick = false;
    std::function<void()> tickCall;
    std::function<void()> completeCall;
};

/// The countdown that always runs after login: a bus message every tick, another at each new game day.
class DailyTimer {
public:
    /// Starts counting to the next game day. A second login replaces the running timer rather than adding one.
    static void Init();
    static void SetTime();
    static void OnTickTimer();
    static void OnCompleteTimer();
    static int64_t EndTime();
    static void reset() { _timer.reset(); }

private:
    static inline std::unique_ptr<RemainTimer> _timer;
};

}  // namespace foundation
