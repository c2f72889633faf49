#include "engine/core/Log.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "engine/core/Error.h"
#include "engine/core/LogWriter.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_SANITIZED 1
#endif
#ifdef CORVANE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    LogLevel printLevel = LogLevel::Info;
    int errors = 0;
    bool inListener = false;
};
LogState& state() {
    static LogState s;
    return s;
}

/// Writes `n` bytes to standard error whole, as far as it takes them. Safe in a signal handler.
void writeOut(const char* p, size_t n) {
    while (n > 0) {
        ssize_t done = ::write(STDERR_FILENO, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        p += done;
        n -= static_cast<size_t>(done);
    }
}

/// The printed lines, on their way to standard error. A frame must not wait for the disk: lines go into a ring of
/// bytes that a thread of its own writes out, in order. The ring is bounded; a line that finds it full waits for
/// room, so nothing is dropped. When the process dies of a signal (an abort, a fault, an uncaught error), the
/// handler writes out what is still in the ring before it goes on dying, and an ordinary exit waits for the ring to
/// empty.
class Writer {
public:
    static constexpr size_t kCapacity = 1u << 20;

    /// Queues `n` bytes to be written after everything queued before.
    void put(const char* p, size_t n) {
        std::unique_lock lock(_mutex);
        if (_direct || !start()) {
            writeOut(p, n);
            return;
        }
        if (n > kCapacity) {
            // Too long for the ring: once what is queued has gone, it goes straight out.
            _room.wait(lock, [&] { return _written.load() == _head.load(); });
            writeOut(p, n);
            return;
        }
        _room.wait(lock, [&] { return _head.load() - _written.load() + n <= kCapacity; });
        uint64_t head = _head.load(std::memory_order_relaxed);
        // The writer is woken by the first line after a quiet spell, and then gathers the lines that follow for a
        // moment, so a burst of lines costs the game one wake and one write, not one each.
        bool first = _claimed.load() == head;
        size_t at = head % kCapacity, part = std::min(n, kCapacity - at);
        std::memcpy(_ring.get() + at, p, part);
        std::memcpy(_ring.get(), p + part, n - part);
        _head.store(head + n, std::memory_order_release);
        if (head + n - _written.load() > kCapacity / 2) _urgent = true;
        bool wake = first || _urgent;
        lock.unlock();
        if (wake) _wake.notify_one();
    }

    /// Waits until everything queued so far is written.
    void flush() {
        std::unique_lock lock(_mutex);
        if (!_started) return;
        uint64_t until = _head.load();
        _urgent = true;
        _wake.notify_one();
        _room.wait(lock, [&] { return _written.load() >= until; });
    }

    /// At the process's end: writes out what is queued, and from then on every line at once.
    void finish() {
        flush();
        std::lock_guard lock(_mutex);
        _direct = true;
    }

    /// In a dying process: writes out what is queued, after what the writer has under way. Safe in a signal handler
    /// (it takes no lock and allocates nothing); it waits for the writer a while at most, in case the writer is what
    /// died.
    void flushNow() {
        for (int round = 0; round < 64 && writeClaimed(true); ++round) {
        }
        // And what the writer had taken before goes out whole.
        waitUntilWritten(_claimed.load(std::memory_order_acquire), true);
    }

    /// Around a fork: the lock is held across it, so the child's copy of the ring is whole. The child has no writer
    /// of its own yet, and what the parent had queued is the parent's to write.
    void beforeFork() { _mutex.lock(); }
    void afterForkInParent() { _mutex.unlock(); }
    void afterForkInChild() {
        // The parent's writer may have been waiting on them; in the child nobody is.
        new (&_room) std::condition_variable;
        new (&_wake) std::condition_variable;
        _started = false;
        _urgent = false;
        uint64_t head = _head.load();
        _claimed.store(head);
        _written.store(head);
        _mutex.unlock();
    }

private:
    bool start() {
        if (_started) return true;
        if (!_ring) _ring = std::make_unique<char[]>(kCapacity);
        try {
            std::thread([this] { run(); }).detach();
        } catch (const std::exception&) {
            return false;  // no thread: lines are written at once, as they come
        }
        _started = true;
        return true;
    }

    void run() {
        for (;;) {
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return _claimed.load() < _head.load(); });
                _wake.wait_for(lock, kGather, [&] { return _urgent; });
                _urgent = false;
            }
            writeClaimed(false);
            {
                std::lock_guard lock(_mutex);
            }
            _room.notify_all();
        }
    }

    /// Takes what is queued and not yet taken, waits until what was taken before it is written, and writes it. False
    /// when nothing was left to take.
    bool writeClaimed(bool dying) {
        uint64_t from = _claimed.load(std::memory_order_acquire), to = _head.load(std::memory_order_acquire);
        if (from >= to) return false;
        if (!_claimed.compare_exchange_strong(from, to)) return true;  // another took it first: try again
        // Order holds: bytes taken earlier by another are written before these.
        waitUntilWritten(from, dying);
        size_t at = from % kCapacity, n = to - from, first = std::min(n, kCapacity - at);
        writeOut(_ring.get() + at, first);
        writeOut(_ring.get(), n - first);
        _written.store(to, std::memory_order_release);
        return true;
    }

    /// Waits until the bytes before `until` are written; a dying process two seconds at most, as the one it waits
    /// for may be the one that died.
    void waitUntilWritten(uint64_t until, bool dying) {
        for (int waited = 0; _written.load(std::memory_order_acquire) < until; ++waited) {
            if (dying && waited >= 2000) return;
            timespec pause{0, dying ? 1000000 : 50000};
            nanosleep(&pause, nullptr);
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _room;
    std::unique_ptr<char[]> _ring;
    std::atomic<uint64_t> _head{0};     // bytes queued since the start
    std::atomic<uint64_t> _claimed{0};  // of them, taken to be written
    std::atomic<uint64_t> _written{0};  // of them, written
    bool _started = false;
    bool _direct = false;
    bool _urgent = false;  // a flush waits, or the ring is half full: no gathering
    static constexpr std::chrono::milliseconds kGather{10};
};

Writer* theWriter = nullptr;  // for the signal handler, which must not start it

constexpr int kFatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};
struct sigaction previousAction[NSIG];

void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (theWriter) theWriter->flushNow();
    // Then the signal takes the course it would have taken: the handler from before, or the default end.
    sigaction(sig, &previousAction[sig], nullptr);
    // A signal that was sent (an abort, a kill) is sent again; a fault comes again as its instruction runs again.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

std::terminate_handler previousTerminate = nullptr;

/// An uncaught error: the lines go out before the runtime tells of it and aborts.
[[noreturn]] void onTerminate() {
    if (theWriter) theWriter->flushNow();
    if (previousTerminate) previousTerminate();
    std::abort();
}

Writer& writer() {
    // Never destroyed: lines may come from destructors of other statics, up to the end.
    static Writer* w = [] {
        theWriter = new Writer;
        for (int sig : kFatalSignals) {
            struct sigaction action{};
            action.sa_sigaction = onFatalSignal;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&action.sa_mask);
            sigaction(sig, &action, &previousAction[sig]);
        }
        previousTerminate = std::set_terminate(onTerminate);
        std::atexit([] { writer().finish(); });
        pthread_atfork([] { theWriter->beforeFork(); }, [] { theWriter->afterForkInParent(); },
                       [] { theWriter->afterForkInChild(); });
#ifdef CORVANE_SANITIZED
        // A sanitizer's report ends the process without a signal.
        __sanitizer_set_death_callback([] { theWriter->flushNow(); });
#endif
        return theWriter;
    }();
    return *w;
}

}  // namespace

void fail(const std::string& message) { throw GameError(message); }

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    if (level == LogLevel::Error) ++s.errors;
    if (level >= s.printLevel) {
        static constexpr const char prefix[] = {'I', 'W', 'E'};
        thread_local std::string text;
        text.clear();
        text += prefix[static_cast<int>(level)];
        text += ' ';
        text += line.substr(0, line.find('\0'));  // as a C string would print it
        text += '\n';
        writer().put(text.data(), text.size());
    }
    if (s.inListener) return;  // a listener that logs must not recurse
    s.inListener = true;
    auto snapshot = s.listeners;
    for (auto& [id, fn] : snapshot) fn(level, line);
    s.inListener = false;
}

void flushLog() { writer().flush(); }

int Log::listen(Listener listener) {
    auto& s = state();
    s.listeners.emplace(s.nextId, std::move(listener));
    return s.nextId++;
}
void Log::unlisten(int id) { state().listeners.erase(id); }
void Log::setPrintLevel(LogLevel level) { state().printLevel = level; }
int Log::errorCount() { return state().errors; }

}  // namespace engine
