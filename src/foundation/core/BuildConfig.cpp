/*
 * Keeps the settings of the process in one static table shared by the functions here. load reads a
 * whole file and hands its text to parse, which adds the pairs without emptying the table first,
 * so a fresh start needs clear. A failed open leaves the table as it was.
 */
#include "foundation/core/BuildConfig.h"

#include <fstream>
#include <sstream>

#include "engine/core/Dict.h"
#include "engine/core/Log.h"

namespace foundation {
namespace {
engine::Dict<std::string, std::string>& values() {
    static engine::Dict<std::string, std::string> v;
    return v;
}
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

bool BuildConfig::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str());
    return true;
}

void BuildConfig::parse(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = trim(text.substr(0, end));
        // On a last line without a line end, `end` is npos and npos + 1 wraps to 0, which would
        // read the same text forever; emptying the text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            engine::Log::w("[BuildConfig] line {} has no '=' and is skipped", number);
            continue;
        }
        // Only the first '=' splits, so "a=b=c" stores "b=c" under "a".
        values().set(std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))));
    }
}

std::string BuildConfig::get(std::string_view key, std::string_view fallback) {
    // A key present with an empty value returns that empty value, not the fallback.
    auto* v = values().find(std::string(key));
    return v ? *v : std::string(fallback);
}
bool BuildConfig::has(std::string_view key) { return values().contains(std::string(key)); }
void BuildConfig::set(std::string_view key, std::string_view value) {
    values().set(std::string(key), std::string(value));
}
void BuildConfig::clear() { values().clear(); }

}  // namespace foundation
