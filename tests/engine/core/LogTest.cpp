#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace log_test {

using namespace engine;

namespace {

// The lines a process prints just before it ends reach its error stream, whole, once each and in order, however it
// ends: an exit, an abort, an uncaught error, a fault. The error stream is a pipe that is full and not read until the
// process is at its end, as a disk that has fallen behind: most of the lines are still waiting to be written then.
TEST(Log, LinesPrintedJustBeforeTheProcessEndsAllReachTheErrorStream) {
    struct Case {
        const char* how;
        void (*end)();
        bool clean;  // an ordinary exit; the rest die (of their signal, or through a sanitizer's report)
    };
    const Case cases[] = {
        {"exit", [] { std::exit(0); }, true},
        {"abort", [] { std::abort(); }, false},
        {"uncaught error", [] { std::thread([] { throw std::runtime_error("nobody catches this"); }).join(); }, false},
        {"fault", [] { std::raise(SIGSEGV); }, false},
    };
    constexpr int kLines = 3000;
    const std::string filler(60, 'x');
    std::string expected;
    for (int i = 0; i < kLines; ++i) expected += fmt::format("I line {} {}\nE error {}\n", i, filler, i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        int out[2], ready[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            close(ready[0]);
            Log::setPrintLevel(LogLevel::Info);
            for (int i = 0; i < kLines; ++i) {
                Log::i("line {} {}", i, filler);
                Log::e("error {}", i);
            }
            (void)!::write(ready[1], "!", 1);
            c.end();
            _exit(3);
        }
        close(out[1]);
        close(ready[1]);
        // Printing must not wait for the error stream: the child gets to its end while nobody reads.
        pollfd waiting{ready[0], POLLIN, 0};
        bool reached = poll(&waiting, 1, 20000) == 1;
        close(ready[0]);
        if (!reached) {
            ADD_FAILURE() << "printing waited for the full error stream";
            kill(child, SIGKILL);
        }
        std::string got;
        char buf[65536];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;)
            if (n > 0) got.append(buf, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // (A leak check at the exit may change its status.)
        if (c.clean)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) ||
                        (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3))
                << status;
        // Only the log's lines: the runtime or a sanitizer may say a word of its own about the end.
        std::string lines;
        std::istringstream in(got);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("I ") || line.starts_with("E ") || line.starts_with("W ")) lines += line + "\n";
        EXPECT_EQ(lines.size(), expected.size());
        EXPECT_TRUE(lines == expected)
            << "the first difference at byte "
            << std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end()).first - lines.begin();
    }
}

}  // namespace

}  // namespace log_test
