#pragma once
#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "foundation/core/LogLevel.h"
#include "foundation/core/Setting.h"

namespace foundation {

/// The game's diagnostic lines: a list of items joined by tabs, filtered by the build's level and written to the
/// engine's log at its ordinary level. The level decides only whether a line is written; a warning or an error is
/// told apart by the colour mark around its line, which is how the tools that watch the log find them.
class Log {
public:
    using Level = LogLevel;
    static constexpr std::string_view WarnColour = "yellow";
    static constexpr std::string_view ErrorColour = "red";

    /// The build's threshold, from its profile.
    static void setLevel(Level level) { Setting::logLevel = level; }
    static Level level() { return Setting::logLevel; }

    template <class... A>
    static void d(const A&... items) {
        if (level() <= Level::TRACE) log({}, items...);
    }
    template <class... A>
    static void i(const A&... items) {
        if (level() <= Level::INFO) log({}, items...);
    }
    template <class... A>
    static void w(const A&... items) {
        if (level() <= Level::WARN) log(WarnColour, items...);
    }
    template <class... A>
    static void e(const A&... items) {
        if (level() <= Level::ERROR) log(ErrorColour, items...);
    }

    /// Lines for the editor only: a built game writes nothing.
    template <class... A>
    static void iEditor(const A&...) {}
    template <class... A>
    static void wEditor(const A&...) {}
    template <class... A>
    static void eEditor(const A&...) {}

    /// Writes the items as one line, marked with the colour when one is given.
    template <class... A>
    static void log(std::string_view colour, const A&... items) {
        write(joinLine(colour, items...));
    }

    /// The items as one line: tab between items, "NULL" for an absent one. An empty first item adds nothing, so the
    /// next one starts the line without a tab.
    template <class... A>
    static std::string join(const A&... items) {
        return joinLine({}, items...);
    }

    /// What a line of the engine's log stands for: the level it was written at, or for a line of the game, written
    /// at the ordinary level, the warning or error that its colour mark makes of it.
    static engine::LogLevel severity(engine::LogLevel written, std::string_view line);
    /// The line without a colour mark around it.
    static std::string_view plain(std::string_view line);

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
    static std::string joinLine(std::string_view colour, const A&... items) {
        std::string line;
        (append(line, colour, text(items)), ...);
        if (!colour.empty()) {
            line += "</color>";
        }
        return line;
    }
    static void append(std::string& line, std::string_view colour, const std::string& item) {
        if (!line.empty()) {
            line += '\t';
        } else if (!colour.empty()) {
            line += "<color=";
            line += colour;
            line += '>';
        }
        line += item;
    }
    static void write(const std::string& line);
};

}  // namespace foundation
