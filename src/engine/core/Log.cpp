#include "engine/core/Log.h"

#include <cstdio>
#include <map>

#include "engine/core/Error.h"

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
}  // namespace

void fail(const std::string& message) { throw GameError(message); }

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    if (level == LogLevel::Error) ++s.errors;
    if (level >= s.printLevel) {
        static constexpr const char* prefix[] = {"I", "W", "E"};
        std::fprintf(stderr, "%s %.*s\n", prefix[static_cast<int>(level)], static_cast<int>(line.size()), line.data());
    }
    if (s.inListener) return;  // a listener that logs must not recurse
    s.inListener = true;
    auto snapshot = s.listeners;
    for (auto& [id, fn] : snapshot) fn(level, line);
    s.inListener = false;
}

int Log::listen(Listener listener) {
    auto& s = state();
    s.listeners.emplace(s.nextId, std::move(listener));
    return s.nextId++;
}
void Log::unlisten(int id) { state().listeners.erase(id); }
void Log::setPrintLevel(LogLevel level) { state().printLevel = level; }
int Log::errorCount() { return state().errors; }

}  // namespace engine
