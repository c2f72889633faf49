/*
 * Runs coroutines in steps from one list of shared states. Starting a routine enrolls its state
 * and runs it at once up to its first wait; the awaited object then writes into the state what
 * must come before the next step. Each call of Routines::resume walks the list, resumes those
 * whose wait is over in that phase, and drops the ended ones last. A routine that is running is
 * never destroyed on the spot: stopping it sets a flag, and its frame goes once it suspends.
 */
#include "engine/routines/Routine.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> h;
    const Component* host = nullptr;
    // Tells whether the host still exists without touching `host`, which would dangle once the
    // component is gone.
    std::weak_ptr<void> hostLife;
    std::string hostName;
    RoutineWait::Kind wait = RoutineWait::Kind::Frame;
    bool waitingForRoutine = false;
    double until = 0;
    int64_t waitFrame = -1;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    bool ownsChild = false;
    bool done = false;
    bool stopped = false;
    bool running = false;

    // The caller must hold a reference to this state, since destroying the frame drops the one in
    // its promise. The handle is cleared first, so a local's destructor that stops this same
    // routine cannot destroy the frame twice.
    void destroyFrame() {
        if (h) {
            auto frame = h;
            h = {};
            frame.destroy();  // runs the destructors of the routine's locals
        }
        done = true;
        // A nested routine ends with the one that awaits it; one merely waited for through a
        // handle goes on. A child that is itself running, as when it stops its parent, is only
        // marked here and destroyed by its own `run`.
        if (ownsChild && child) {
            child->stopped = true;
            if (!child->running) child->destroyFrame();
        }
    }
};

namespace {
std::vector<std::shared_ptr<RoutineState>>& all() {
    static std::vector<std::shared_ptr<RoutineState>> list;
    return list;
}

void run(RoutineState& s) {
    s.running = true;
    s.h.resume();
    s.running = false;
    // A routine stopped during its own step is still whole here, suspended at its next wait, so
    // its frame can now be destroyed.
    if (s.stopped || s.h.done()) s.destroyFrame();
}

/// False where `ready` would surely answer false, judged without calling any condition of the routine's.
bool mayEnd(const RoutineState& s, Routines::Phase phase) {
    if (s.waitingForRoutine || s.wait == RoutineWait::Kind::Until || s.wait == RoutineWait::Kind::While)
        return phase == Routines::Phase::Update && Time::frameCount > s.waitFrame;
    switch (s.wait) {
        case RoutineWait::Kind::EndOfFrame:
            // No frame test: a wait begun in this frame's updates ends in the same frame's
            // EndOfFrame phase.
            return phase == Routines::Phase::EndOfFrame;
        case RoutineWait::Kind::Frame:
            return phase == Routines::Phase::Update && Time::frameCount > s.waitFrame;
        // A wait in seconds ends in a later frame than the one it began in, however short: one of no time, begun
        // during a frame's updates, would otherwise end before that frame is drawn.
        case RoutineWait::Kind::Seconds:
            return phase == Routines::Phase::Update && Time::frameCount > s.waitFrame && Time::time >= s.until;
        case RoutineWait::Kind::RealSeconds:
            return phase == Routines::Phase::Update && Time::frameCount > s.waitFrame && Time::unscaledTime >= s.until;
        default:
            return true;
    }
}

/// Whether a waiting routine resumes in this phase: what it waits for has come, and a condition holds.
bool ready(RoutineState& s, Routines::Phase phase) {
    if (!mayEnd(s, phase)) return false;
    // An empty handle leaves no child, which counts as ended.
    if (s.waitingForRoutine) return !s.child || s.child->done;
    if (s.wait == RoutineWait::Kind::Until) return s.predicate();
    if (s.wait == RoutineWait::Kind::While) return !s.predicate();
    return true;
}

std::shared_ptr<RoutineState> enroll(const Component* host, std::coroutine_handle<Routine::promise_type> h) {
    auto s = h.promise().state;
    s->h = h;
    s->host = host;
    if (host) {
        s->hostLife = host->lifetimeToken();
        s->hostName = std::string(host->className());
    }
    all().push_back(s);
    return s;
}
}  // namespace

Routine::promise_type::promise_type() : state(std::make_shared<RoutineState>()) {}

// The error stops here and the coroutine goes on to its final suspend, so `run` cleans up as after
// a normal end, and a routine awaiting this one resumes.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::e("[Routine] {} stopped by an error: {}", state->hostName, e.what());
    } catch (...) {
        Log::e("[Routine] {} stopped by an unknown error", state->hostName);
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();  // never started
}

void Routine::startNested(const std::shared_ptr<RoutineState>& parent) {
    // Takes the frame from this object, whose destructor would otherwise destroy it a second time.
    auto h = release();
    auto child = enroll(parent->host, h);
    child->hostLife = parent->hostLife;
    child->hostName = parent->hostName;
    parent->waitingForRoutine = true;
    parent->child = child;
    parent->ownsChild = true;
    // Even a child that ends within the `run` below holds the parent until a later frame: awaited
    // in frame 10, it lets the parent go on in frame 11 at the soonest.
    parent->waitFrame = Time::frameCount;
    run(*child);
}

void RoutineWait::arm(const std::shared_ptr<RoutineState>& s) {
    // Clears what an earlier await of a routine left, as `mayEnd` and `ready` look at this flag
    // before the kind of wait.
    s->waitingForRoutine = false;
    s->child.reset();
    s->ownsChild = false;
    s->wait = kind;
    s->waitFrame = Time::frameCount;
    s->predicate = std::move(predicate);
    // The deadline is fixed now: 0.5 seconds begun at time 3.0 end in the first later update where
    // Time::time is at least 3.5.
    if (kind == Kind::Seconds) s->until = Time::time + amount;
    if (kind == Kind::RealSeconds) s->until = Time::unscaledTime + amount;
}

bool RoutineHandle::done() const { return !_s || _s->done; }

void RoutineHandle::stop() {
    if (!_s || _s->done) return;
    _s->stopped = true;
    if (!_s->running) _s->destroyFrame();
}

void RoutineHandle::waitFor(const std::shared_ptr<RoutineState>& waiter) {
    waiter->waitingForRoutine = true;
    waiter->child = _s;
    waiter->ownsChild = false;
    waiter->waitFrame = Time::frameCount;
}

RoutineHandle Routines::start(Component* host, Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    auto s = enroll(host, h);
    run(*s);
    return RoutineHandle(s);
}

void Routines::resume(Phase phase) {
    auto& list = all();
    // Routines started during this pass are added past `n` and have already taken their first
    // step, so they wait for the next pass. The list's size is tested too, as stopAll may empty it
    // midway.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        RoutineState* peek = list[i].get();
        if (peek->done || peek->running) continue;
        // Without a host the token is empty and would also read as expired, hence the test of
        // `host` first.
        bool hostGone = peek->host && peek->hostLife.expired();
        // Most routines wait on: seen through the plain pointer, they cost no reference count. One that runs or
        // is ended is held, since what it runs may change the list.
        if (!hostGone && !mayEnd(*peek, phase)) continue;
        auto s = list[i];
        if (hostGone) {
            s->destroyFrame();
            continue;
        }
        try {
            // Errors in a routine's body end in unhandled_exception; the catch below serves the
            // conditions that `ready` calls.
            if (ready(*s, phase)) run(*s);
        } catch (const std::exception& e) {
            Log::e("[Routine] {} stopped by an error in its wait: {}", s->hostName, e.what());
            s->stopped = true;
            s->destroyFrame();
        }
    }
    std::erase_if(list, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void Routines::stopAllOf(const Component* host) {
    for (auto& s : all())
        if (s->host == host && !s->done) {
            s->stopped = true;
            if (!s->running) s->destroyFrame();
        }
}

void Routines::stopAll() {
    // Works on a copy, since destructors run by destroyFrame may start or stop routines and so
    // change the list.
    auto list = all();
    for (auto& s : list) {
        s->stopped = true;
        if (!s->running) s->destroyFrame();
    }
    all().clear();
}

int Routines::count() {
    int n = 0;
    for (auto& s : all())
        if (!s->done) ++n;
    return n;
}

// A routine awaiting a nested one counts as two, both being enrolled under the same host.
int Routines::countOf(const Component* host) {
    int n = 0;
    for (auto& s : all())
        if (s->host == host && !s->done) ++n;
    return n;
}

}  // namespace engine
