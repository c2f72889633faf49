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
    int stop() {
        int status = -1;
        if (pid) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            pid = 0;
        }
        return status;
    }
    ~Program() { stop(); }
};

TEST_F(SandboxTest, TheProgramServesOnLoopbackAndKeepsTheAccountAcrossRestarts) {
    for (int run = 0; run < 2; ++run) {
        Program program(dir, "veteran");
        ASSERT_GT(program.port, 0) << "the port file names the port";
        httplib::Client http("127.0.0.1", program.port);
        auto login = http.Post("/game/auth/login", "device_uid=d", "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        auto cookie = login->get_header_value("Set-Cookie");
        httplib::Headers headers = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
        if (run == 0) {
            auto sync = http.Post("/game/player/sync", headers, "stage=1205&mana=1&metal=2&guide_count=3",
                                  "application/x-www-form-urlencoded");
            ASSERT_TRUE(sync);
            EXPECT_EQ(sync->status, 200);
        } else {
            auto main = http.Post("/game/player/main", headers, "", "application/x-www-form-urlencoded");
            ASSERT_TRUE(main);
            EXPECT_NE(main->body.find("\"stage\":1205"), std::string::npos) << "a second start goes on";
        }
        int status = program.stop();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace
}  // namespace sandbox_testing
