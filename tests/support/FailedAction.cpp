#include "support/FailedAction.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/LogWriter.h"
#include "engine/net/HttpClient.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"

extern char** environ;

namespace fs = std::filesystem;

namespace testing_support {

namespace {
// The client gives up on an exchange after 60 s; the overlay must be gone soon after.
constexpr double kOverlayLimit = 65;

}  // namespace

const std::optional<FailedActionPlan>& failedActionPlan() {
    static const std::optional<FailedActionPlan> plan = []() -> std::optional<FailedActionPlan> {
        const char* at = std::getenv("CORVANE_FAIL_AT");
        const char* report = std::getenv("CORVANE_FAIL_REPORT");
        if (!at || !*at || !report || !*report) return std::nullopt;
        auto w = words(at);
        if (w.size() != 3) return std::nullopt;
        return FailedActionPlan{w[0], std::atoi(w[1].c_str()), std::atoi(w[2].c_str()), report};
    }();
    return plan;
}

void checkFailedAction(Driver& driver, const FailedActionPlan& plan) {
    std::ofstream report(plan.report, std::ios::app);
    auto say = [&](const std::string& line) { report << line << "\n" << std::flush; };
    const int rate = Driver::kFrameRate;
    std::string step = driver.lastInput();
    auto inputs = driver.lastInputs();
    say("reached " + (step.empty() ? std::string("(no input yet)") : step));
    size_t errorsBefore = driver.unexpectedErrors().size();
    auto sameHoldings = [&](const std::string& when) {
        // Before the login has loaded the player there is nothing on screen to compare.
        if (!features::PlayerDataSet::playerCash()) return;
        for (auto& line : holdingsThatDiffer(driver)) say("fault " + when + " " + line);
    };

    int frames = 0;
    for (; frames < kOverlayLimit * rate && foundation::LoadingManager::GetNowLoading(); ++frames) driver.frames(1);
    if (foundation::LoadingManager::GetNowLoading())
        say("fault the loading overlay stayed up for " + std::to_string(static_cast<int>(kOverlayLimit)) + " s");
    for (int f = 0; f < 10 * rate && engine::HttpClient::current().running(); ++f) driver.frames(1);
    sameHoldings("after the failure");

    // Tried again: the error popup's own button may send it again; after a failed sign-in the title's start button
    // comes back; otherwise the inputs that led to it do, from the latest one that can still be made, or the game
    // by itself (a sync, a report) a little later.
    auto before = driver.sent(plan.action).count;
    auto again = [&] { return driver.sent(plan.action).count > before; };
    // The messages that the back key does not close (a system message, an alert) are answered by their button.
    auto answerSystemPopups = [&] {
        for (int i = 0; i < 4 && (UIManager::isActive(UI::Type::SystemPopup) || UIManager::isActive(UI::Type::alert));
             ++i) {
            if (nthIn(driver, "_yesBtn", "Popup-System") >= 0)
                tapIn(driver, "_yesBtn", "Popup-System");
            else if (nthIn(driver, "_confirmBtn", "UI-Alert") >= 0)
                tapIn(driver, "_confirmBtn", "UI-Alert");
            else
                driver.back();
            driver.wait(0.6);
        }
    };
    driver.wait(0.5);
    answerSystemPopups();
    std::string how = "the error popup";
    // The title stays up (it is no screen of the screen manager) until a sign-in has loaded the player.
    if (!again() && driver.find("TitleMain")) {
        for (int i = 0; i < 20 * rate && !driver.find("_startBtn"); ++i) driver.frames(1);
        std::string why;
        if (driver.find("_startBtn") && tapStartOnTitle(driver, &why)) {
            how = "the title's start button";
            driver.wait(1);
        }
    }
    auto canMake = [&](const std::string& line) {
        auto w = words(line);
        if (w.size() < 2 || (w[0] != "tap" && w[0] != "hold" && w[0] != "drag")) return false;
        return driver.find(w[1], w[0] == "tap" && w.size() > 2 ? std::atoi(w[2].c_str()) : 0) != nullptr;
    };
    for (size_t k = 1; k <= std::min<size_t>(4, inputs.size()) && !again(); ++k) {
        size_t from = inputs.size() - k;
        if (!canMake(inputs[from])) continue;
        for (size_t i = from; i < inputs.size() && !again(); ++i) {
            if (!driver.run(inputs[i]).ok) break;
            driver.wait(0.5);
        }
        how = k == 1 ? "the same input" : "the last " + std::to_string(k) + " inputs";
    }
    if (!again() && how == "the error popup") how = "the game by itself";
    double patience = how == "the game by itself" ? 90 : 20;
    for (int f = 0; f < patience * rate && !(again() && driver.sent(plan.action).lastStatus >= 0); ++f)
        driver.frames(1);
    for (int f = 0; f < 10 * rate && engine::HttpClient::current().running(); ++f) driver.frames(1);
    if (!again())
        say("untried " + how + " did not send it again within " + std::to_string(static_cast<int>(patience)) + " s");
    else if (int status = driver.sent(plan.action).lastStatus; status != 200)
        say("fault tried again through " + how + ", it got status " + std::to_string(status));
    else
        say("retried through " + how);
    // What the second try asks for: a message to answer, a restart (a moved account), the rest of the opening.
    driver.wait(0.5);
    answerSystemPopups();
    std::string why;
    if (engine::Application::quitting()) {
        say("note the game quit after the second try; it starts again");
        driver.stop();
        if (!driver.start(&why)) say("fault the game did not start again: " + why);
    } else if ((driver.find("TitleMain") || UIManager::isActive(UI::Type::TutorialCapatinCustom)) &&
               !driver.passOpening(&why)) {
        say("fault after the second try: " + why);
    }
    sameHoldings("after the second try");

    // The way home, as a player finds it: an overlay still up (a reply the journey itself holds back) waited out,
    // then the back key and the answers of popups; a cutscene skipped, the captain's card of the opening filled in,
    // a fight left by its flag.
    for (int f = 0; f < kOverlayLimit * rate && foundation::LoadingManager::GetNowLoading(); ++f) driver.frames(1);
    auto home = driver.home();
    for (int round = 0; round < 4 && !home.ok; ++round) {
        std::string means;
        if (foundation::LoadingManager::GetNowLoading()) {
            // A reply that the journey itself delays may be under way while the way home is tried (a fight that ends
            // meanwhile sends its report): its overlay is waited out, as before the way home.
            means = "the overlay waited out";
            for (int f = 0; f < kOverlayLimit * rate && foundation::LoadingManager::GetNowLoading(); ++f)
                driver.frames(1);
        } else if (engine::HttpClient::current().running()) {
            // The same reply after its overlay has closed itself: the screen that waits on it (a fight's end) is
            // left once it comes.
            means = "the reply under way waited out";
            for (int f = 0; f < kOverlayLimit * rate && engine::HttpClient::current().running(); ++f) driver.frames(1);
            driver.wait(2);
        } else if (driver.skipCutscene()) {
            means = "the cutscene's skip button";
        } else if (UIManager::isActive(UI::Type::TutorialCapatinCustom)) {
            means = "the captain's card";
            if (!driver.createCaptain("Captain", &why)) say("note the captain's card: " + why);
        } else if (driver.find("_runBtn") && driver.tap("_runBtn").ok) {
            means = "the fight's flag";
            driver.wait(0.8);
            if (driver.find("_yesBtn")) driver.tap("_yesBtn");
            driver.wait(2);
        } else {
            break;
        }
        say("note home through " + means);
        home = driver.home();
    }
    if (!home.ok) {
        say("fault " + home.output);
        // What the player is left with, for the run's output.
        std::printf("stuck with these nodes shown:\n%s\n", driver.tree().c_str());
    }
    if (foundation::LoadingManager::GetNowLoading()) say("fault a loading overlay is up on the way home");
    sameHoldings("at home");
    auto& errors = driver.unexpectedErrors();
    for (size_t i = errorsBefore; i < errors.size(); ++i) say("note error logged: " + errors[i]);
    say("done");
    report.close();
    std::fflush(stdout);
    engine::flushLog();
    // What the journey would have done after this moment no longer applies; its store is the runner's to remove.
    std::_Exit(0);
}

std::vector<ActionHost> readSentActions(const fs::path& list) {
    std::map<std::string, ActionHost> best;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        if (f.size() < 3 || f[0].empty()) continue;
        ActionHost h{f[0], f[1], std::atoll(f[2].c_str()), f.size() > 3 ? f[3] : ""};
        // A journey that sends it with a tap of its own is tried before one whose code asks the game directly:
        // the inputs that led there are what a second try makes again.
        auto rank = [](const ActionHost& x) {
            bool input = x.step.rfind("tap ", 0) == 0 || x.step.rfind("hold ", 0) == 0 || x.step.rfind("drag ", 0) == 0;
            return std::pair(!input, x.ms);
        };
        auto it = best.find(h.action);
        if (it == best.end() || rank(h) < rank(it->second)) best[h.action] = h;
    }
    std::vector<ActionHost> out;
    for (auto& [action, host] : best) out.push_back(host);
    return out;
}

namespace {
struct Child {
    size_t index;
    pid_t pid;
    fs::path dir;
    std::chrono::steady_clock::time_point started;
};

pid_t spawnRun(const FailedActionRun& run, const fs::path& dir) {
    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + run.host.test;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        for (const char* name : {"CORVANE_FAIL_AT=", "CORVANE_FAIL_REPORT=", "TMPDIR=", "GTEST_OUTPUT="})
            if (v.rfind(name, 0) == 0) v.clear();
        if (!v.empty()) env.push_back(v);
    }
    env.push_back("CORVANE_FAIL_AT=" + run.host.action + " 1 " + std::to_string(run.status));
    env.push_back("CORVANE_FAIL_REPORT=" + (dir / "report.txt").string());
    // The journey's store and accounts lie in the run's folder, which goes when it ends.
    env.push_back("TMPDIR=" + dir.string());
    std::vector<char*> envp, argv = {program.data(), filter.data(), nullptr};
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir / "output.txt").string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string fileName(const FailedActionRun& run) {
    std::string name = run.host.action;
    for (auto& c : name)
        if (c == '/') c = '-';
    return name + "-" + std::to_string(run.status) + ".txt";
}

FailedActionOutcome outcomeOf(const FailedActionRun& run, const Child& child, int waitStatus, bool timedOut,
                              const fs::path& logs) {
    FailedActionOutcome o{run};
    std::ifstream in(child.dir / "report.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("reached", 0) == 0) {
            o.reached = true;
            o.notes.push_back(line);
        } else if (line == "done") {
            o.checked = true;
        } else if (line.rfind("fault ", 0) == 0) {
            o.faults.push_back(line.substr(6));
        } else {
            o.notes.push_back(line);
        }
    }
    if (o.reached && !o.checked) {
        if (timedOut)
            o.faults.push_back("the checks did not end in time");
        else if (WIFSIGNALED(waitStatus))
            o.faults.push_back("the game died of signal " + std::to_string(WTERMSIG(waitStatus)));
        else
            o.faults.push_back("the game ended during the checks with status " +
                               std::to_string(WEXITSTATUS(waitStatus)));
    }
    if (!o.reached) o.notes.push_back(timedOut ? "not reached in time" : "not reached");
    if (!o.faults.empty() || !o.reached) {
        std::error_code ec;
        fs::create_directories(logs, ec);
        fs::copy_file(child.dir / "output.txt", logs / fileName(run), fs::copy_options::overwrite_existing, ec);
        o.log = (logs / fileName(run)).string();
    }
    return o;
}
}  // namespace

std::vector<FailedActionOutcome> failEachInTurn(const std::vector<FailedActionRun>& runs, int jobs, double seconds,
                                                const fs::path& logs) {
    std::vector<FailedActionOutcome> out(runs.size());
    std::vector<Child> running;
    size_t next = 0;
    auto scratch = fs::temp_directory_path() / ("corvane-failed-" + std::to_string(::getpid()));
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            auto dir = scratch / std::to_string(next);
            fs::remove_all(dir);
            fs::create_directories(dir);
            pid_t pid = spawnRun(runs[next], dir);
            if (pid <= 0) {
                out[next] = FailedActionOutcome{runs[next]};
                out[next].faults.push_back("the test program could not be started");
            } else {
                running.push_back({next, pid, dir, std::chrono::steady_clock::now()});
            }
            ++next;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            bool timedOut = std::chrono::steady_clock::now() - it->started > std::chrono::duration<double>(seconds);
            if (timedOut) kill(it->pid, SIGKILL);
            if (waitpid(it->pid, &status, timedOut ? 0 : WNOHANG) != it->pid) {
                ++it;
                continue;
            }
            auto& o = out[it->index] = outcomeOf(runs[it->index], *it, status, timedOut, logs);
            std::string said;
            for (auto& n : o.notes)
                if (n.rfind("retried", 0) == 0 || n.rfind("untried", 0) == 0) said = "; " + n;
            for (auto& f : o.faults) said += "; FAULT " + f;
            std::printf("%s with status %d (from %s): %s%s\n", o.run.host.action.c_str(), o.run.status,
                        o.run.host.test.c_str(), o.reached ? "failed" : "not reached", said.c_str());
            std::fflush(stdout);
            std::error_code ec;
            fs::remove_all(it->dir, ec);
            it = running.erase(it);
        }
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return out;
}

}  // namespace testing_support
