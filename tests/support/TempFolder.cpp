/*
 * Gives a test a folder named after its process and takes it away again, clearing the leavings of
 * dead processes first. The constructor builds the prefix, sweeps with it and only then settles
 * the path; the destructor asks gtest whether the running test failed. The environment switch is
 * read afresh by both the sweep and the destructor.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

/// Whether the test running now has failed; false outside a test (the figures use the folders too).
bool currentTestFailed() {
    return ::testing::UnitTest::GetInstance()->current_test_info() && ::testing::Test::HasFailure();
}

// Signal 0 is not delivered, it only asks whether the process exists. ESRCH alone counts as gone:
// EPERM means another user's live process, whose folder must stay.
bool processGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

bool TempFolder::keepForALook() {
    const char* keep = std::getenv("CORVANE_KEEP_TEMP");
    return keep && *keep && std::string_view(keep) != "0";
}

void TempFolder::sweep(std::string_view prefix) {
    if (keepForALook()) return;
    std::error_code ec;
    for (fs::directory_iterator it(fs::temp_directory_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        size_t digits = prefix.size();
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
        // At most nine digits, so the number fits a 32-bit process id and std::stol cannot
        // overflow.
        if (digits == prefix.size() || digits - prefix.size() > 9) continue;
        // With the prefix "corvane-a-", "corvane-a-12" and "corvane-a-12-Xy12ab" go on to the
        // process check, while "corvane-a-12b" is left alone.
        if (digits < name.size() && name[digits] != '-') continue;
        if (!processGone(std::stol(name.substr(prefix.size(), digits - prefix.size())))) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

TempFolder::TempFolder(std::string_view name, Naming naming) {
    std::string prefix = "corvane-" + std::string(name) + "-";
    sweep(prefix);
    _path = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
    if (naming == Naming::Unique) {
        std::string pattern = _path.string() + "-XXXXXX";
        // mkdtemp writes the chosen letters over the X's in place, so afterwards `pattern` holds
        // the real path.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        _path = pattern;
        return;
    }
    std::error_code ec;
    fs::remove_all(_path, ec);
    fs::create_directories(_path);
}

TempFolder::~TempFolder() {
    if (currentTestFailed()) {
        bool keep = keepForALook();
        std::printf("%s %s%s\n", keep ? "kept the test's folder" : "removed the test's folder", _path.c_str(),
                    keep ? "" : " (CORVANE_KEEP_TEMP=1 keeps it)");
        std::fflush(stdout);
        if (keep) return;
    }
    std::error_code ec;
    fs::remove_all(_path, ec);
}

}  // namespace testing_support
