#pragma once
#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/core/LogLevel.h"
#include "foundation/core/Setting.h"

namespace foundation {

/// The game's diagnostic lines: a list of items joined by tabs, filtered by the build's level and written to the
/// engine's log at the matching level, so error lines reach the listeners that watch for them.
class Log {
public:
    using Level = LogLevel;

    /// The build's threshold, from its profile.
    static void setLevel(Level level) { Setting::logLevel = level; }
    static Level level() { return Setting::logLevel; }

    template <class... A>
    static void d(const A&... items) {
        if (level() <= Level::TRACE) write(Level::TRACE, join(items...));
    }
    template <class... A>
    static void i(const A&... items) {
        if (level() <= Level::INFO) write(Level::INFO, join(items...));
    }
    template <class... A>
    static void w(const A&... items) {
        if (level() <= Level::WARN) write(Level::WARN, joinColoured(items...));
    }
    template <class... A>
    static void e(const A&... items) {
        if (level() <= Level::ERROR) write(Level::ERROR, joinColoured(items...));
    }

    /// Lines for the editor only: a built game writes nothing.
    template <class... A>
    static void iEditor(const A&...) {}
    template <class... A>
    static void wEditor(const A&...) {}
    template <class... A>
    static void eEditor(const A&...) {}

    /// The items as one line: tab between items, "NULL" for an absent one. An empty first item adds nothing, so the
    /// next one starts the line without a tab.
    template <class... A>
    static std::string join(const A&... items) {
        return joinLine(false, items...);
    }

    /// A warning or error line: the same, but its colour mark opens the line, so even an empty first item is
    /// followed by a tab. The mark itself is left out, as the plain-text log does not render it.
    template <class... A>
    static std::string joinColoured(const A&... items) {
        return joinLine(true, items...);
    }

    /// The text form of one item.
    template <class T>
    static std::string text(const T& v) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return "NULL";
        } else if constexpr (std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
            return v ? std::string(v) : "NULL";
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (requires {
                                 v.has_value();
                                 *v;
                             }) {
            return v.has_value() ? text(*v) : "NULL";
        } else if constexpr (std::is_pointer_v<T> || requires { v.get(); }) {
            return v ? text(*v) : "NULL";
        } else if constexpr (requires { v.ToString(); }) {
            return v.ToString();
        } else {
            return fmt::format("{}", v);
        }
    }

private:
    template <class... A>
    static std::string joinLine([[maybe_unused]] bool coloured, const A&... items) {
        std::string line;
        [[maybe_unused]] int count = 0;
        (append(line, coloured && count++ > 0, text(items)), ...);
        return line;
    }
    static void append(std::string& line, bool afterMark, const std::string& item) {
        if (afterMark || !line.empty()) line += '\t';
        line += item;
    }
    static void write(Level level, const std::string& line);
};

}  // namespace foundation
