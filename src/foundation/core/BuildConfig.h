#pragma once
#include <string>
#include <string_view>

namespace foundation {

/// The configuration of a build: which servers it talks to, with which keys, and where its content comes from. It is
/// read at start from a file of `key=value` lines (blank lines and lines starting with '#' are skipped), so that no
/// address or key is written into the program. A key that the file does not give reads as empty.
class BuildConfig {
public:
    /// Reads the file; false, with the reason in `error`, when it cannot be read. A line without '=' is skipped with
    /// a warning naming its number.
    static bool load(const std::string& path, std::string* error = nullptr);
    /// Reads `key=value` lines from a text.
    static void parse(std::string_view text);
    static std::string get(std::string_view key, std::string_view fallback = {});
    static bool has(std::string_view key);
    static void set(std::string_view key, std::string_view value);
    static void clear();
};

}  // namespace foundation
