#pragma once
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The program's log: three levels, one line each. Lines go to standard error and to every listener, which is how
/// tests and the driver notice an unexpected error.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view line);
    template <class... A>
    static void i(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void w(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void e(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// Adds a listener and returns its id for removal.
    static int listen(Listener listener);
    static void unlisten(int id);
    /// Lines below this level are not printed (they still reach listeners).
    static void setPrintLevel(LogLevel level);
    /// Number of error lines written since start.
    static int errorCount();
};

}  // namespace engine
