#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
struct RoutineState;

/// A routine in progress, to stop it or ask whether it has ended. Stopping runs the destructors of its locals; a
/// routine may stop itself and then ends at its next wait.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _s(std::move(s)) {}
    bool done() const;
    void stop();
    bool valid() const { return static_cast<bool>(_s); }
    const std::shared_ptr<RoutineState>& state() const { return _s; }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        waitFor(h.promise().state);
    }
    void await_resume() const noexcept {}

private:
    void waitFor(const std::shared_ptr<RoutineState>& waiter);
    std::shared_ptr<RoutineState> _s;
};

/// A coroutine hosted by a component: `Routine Foo::blink(int times) { co_await seconds(0.5f); ... }`, started with
/// `startRoutine(blink(3))`. Take parameters by value, and never write a capturing lambda as a coroutine: the
/// frame outlives the call that made it.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        promise_type();
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine inside another starts it on the same host and resumes the outer one after it ends, and
    /// never sooner than the next frame.
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        startNested(h.promise().state);
    }
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> release() {
        auto h = _h;
        _h = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    void startNested(const std::shared_ptr<RoutineState>& parent);
    std::coroutine_handle<promise_type> _h;
};

/// What a routine waits for.
struct RoutineWait {
    enum class Kind { Frame, EndOfFrame, Seconds, RealSeconds, Until, While };
    Kind kind;
    double amount = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        arm(h.promise().state);
    }
    void await_resume() const noexcept {}
    void arm(const std::shared_ptr<RoutineState>& s);
};

/// Until the next frame's update.
inline RoutineWait nextFrame() { return {RoutineWait::Kind::Frame}; }
/// Until the current frame has been drawn.
inline RoutineWait endOfFrame() { return {RoutineWait::Kind::EndOfFrame}; }
/// Game seconds, slowed and sped by the time scale. It ends in a later frame than the one it began in, so a wait of
/// no time is a wait for the next frame.
inline RoutineWait seconds(float s) { return {RoutineWait::Kind::Seconds, s}; }
/// Real seconds, whatever the time scale.
inline RoutineWait realSeconds(float s) { return {RoutineWait::Kind::RealSeconds, s}; }
/// Until the condition holds; it is checked once a frame, first in the next frame.
inline RoutineWait until(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0, std::move(condition)};
}
/// While the condition holds.
inline RoutineWait whileTrue(std::function<bool()> condition) {
    return {RoutineWait::Kind::While, 0, std::move(condition)};
}

/// The scheduler of all routines. They resume in the order they were started.
class Routines {
public:
    enum class Phase { Update, EndOfFrame };
    static RoutineHandle start(Component* host, Routine routine);
    static void resume(Phase phase);
    static void stopAllOf(const Component* host);
    static void stopAll();
    static int count();
    /// How many routines hosted by `host` are still running.
    static int countOf(const Component* host);
};

}  // namespace engine
