// The program that ./run starts: it listens where it says, keeps the account in its data folder and stops cleanly.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "SandboxFixture.h"

extern char** environ;

namespace sandbox_testing {
namespace program_test {
namespace {

struct Program {
    pid_t pid = 0;
    int port = 0;

    Program(const std::filesystem::path& dir, const std::string& account) {
        auto build = std::getenv("CORVANE_BUILD");
        std::string binary = std::string(build ? build : "build/dev") + "/corvane-sandbox";
        auto portFile = (dir / "port").string();
        std::filesystem::remove(portFile);
        std::vector<std::string> args = {
            binary,      "--port", "0",      "--port-file", portFile, "--data", (dir / "data").string(),
            "--account", account,  "--quiet"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid = 0;
        for (int i = 0; i < 100 && pid; ++i) {
            std::ifstream in(portFile);
            if (in >> port && port > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    int stop(int signal = SIGTERM) {
        int status = -1;
        if (pid) {
            kill(pid, signal);
            waitpid(pid, &status, 0);
            pid = 0;
        }
        return status;
    }
    ~Program() { stop(); }
};

// Stopped cleanly or killed right after an action, the program has the action's result at its next start: the
// servers never wait for the disk, but a committed action is in the system's hands at once.
TEST_F(SandboxTest, TheProgramServesOnLoopbackAndKeepsTheAccountAcrossRestarts) {
    for (int run = 0; run < 4; ++run) {
        bool killed = run == 2;
        Program program(dir, "veteran");
        ASSERT_GT(program.port, 0) << "the port file names the port";
        httplib::Client http("127.0.0.1", program.port);
        auto login = http.Post("/game/auth/login", "device_uid=d", "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        auto cookie = login->get_header_value("Set-Cookie");
        httplib::Headers headers = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
        std::string stage = run < 2 ? "1205" : "1206";
        if (run % 2 == 0) {
            auto sync = http.Post("/game/player/sync", headers, "stage=" + stage + "&mana=1&metal=2&guide_count=3",
                                  "application/x-www-form-urlencoded");
            ASSERT_TRUE(sync);
            EXPECT_EQ(sync->status, 200);
        } else {
            auto main = http.Post("/game/player/main", headers, "", "application/x-www-form-urlencoded");
            ASSERT_TRUE(main);
            EXPECT_NE(main->body.find("\"stage\":" + stage), std::string::npos)
                << (run == 1 ? "a second start goes on" : "a start after a kill goes on from the last action");
        }
        int status = program.stop(killed ? SIGKILL : SIGTERM);
        if (killed)
            EXPECT_TRUE(WIFSIGNALED(status));
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace
}  // namespace program_test
}  // namespace sandbox_testing
