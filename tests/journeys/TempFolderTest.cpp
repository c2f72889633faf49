#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace temp_folder_test {

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

// A journey's folder goes when its test ends, also by a throw; and the next folder of that name sweeps what runs
// that were killed left, but never the folder of a process still running nor a name that merely begins alike.
TEST(TempFolder, GoesWhenItsTestEndsAndSweepsOnlyWhatEndedRunsLeft) {
    if (TempFolder::keepForALook()) GTEST_SKIP() << "CORVANE_KEEP_TEMP keeps the folders";
    fs::path where;
    try {
        TempFolder folder("folder-test");
        where = folder.path();
        std::ofstream(folder / "store.db") << "saved";
        ASSERT_TRUE(fs::exists(where / "store.db"));
        throw std::runtime_error("a step that failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(fs::exists(where));

    pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    auto tmp = fs::temp_directory_path();
    auto named = [&](const std::string& rest) { return tmp / ("corvane-folder-test-" + rest); };
    const fs::path killed = named(std::to_string(ended)), killedUnique = named(std::to_string(ended) + "-Ab12Cd"),
                   running = named(std::to_string(getppid())), alike = named("x" + std::to_string(ended)),
                   longer = named("more-" + std::to_string(ended));
    for (auto& p : {killed, killedUnique, running, alike, longer}) fs::create_directories(p / "client");
    {
        TempFolder next("folder-test");
        EXPECT_TRUE(fs::is_directory(next.path())) << "made empty, ready for the game's store";
    }
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(killedUnique));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(alike));
    EXPECT_TRUE(fs::exists(longer));
    for (auto& p : {running, alike, longer}) fs::remove_all(p);
}

}  // namespace

}  // namespace temp_folder_test
