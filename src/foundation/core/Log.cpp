#include "foundation/core/Log.h"

#include "engine/core/Log.h"

namespace foundation {

// Each line goes to the platform log at its own level, so that the developers' tools, which watch for warnings and
// errors, can tell them from the information lines.
void Log::write(Level level, const std::string& line) {
    switch (level) {
        case Level::TRACE:
        case Level::INFO:
            engine::Log::write(engine::LogLevel::Info, line);
            break;
        case Level::WARN:
            engine::Log::write(engine::LogLevel::Warning, line);
            break;
        case Level::ERROR:
            engine::Log::write(engine::LogLevel::Error, line);
            break;
    }
}

}  // namespace foundation
