#include "support/FailedAction.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "engine/app/Application.h"
#include "engine/core/LogWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Time.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/LoadingOverlays.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/LeakCheck.h"

extern char** environ;

namespace fs = std::filesystem;

namespace testing_support {

namespace {
// The client gives up on an exchange after 60 s; the overlay must be gone soon after.
constexpr double kOverlayLimit = 65;
// The server overlay gives up on its own after its delay and its countdown, whether or not the reply has come.
constexpr double kCoverLimit =
    foundation::UIServerLoading::BASE_DELAY_TIME + foundation::ServerLoadingCountdown::DurationSeconds;

// Once every reply is in, the server overlay is gone within this (its close is at most a fade away).
constexpr double kIdleCoverLimit = 2;

/// The report of one planned run: a line a finding, written at once, so that a run that dies leaves what it found.
struct Report {
    std::ofstream out;
    explicit Report(const std::string& file) : out(file, std::ios::app) {}
    void say(const std::string& line) { out << line << "\n" << std::flush; }
};

/// The holdings the client shows against the servers' record; nothing before the login has loaded the player.
void sameHoldings(Driver& driver, Report& report, const std::string& when) {
    if (!features::PlayerDataSet::playerCash()) return;
    for (auto& line : holdingsThatDiffer(driver)) report.say("fault " + when + " " + line);
}

void waitOutOverlay(Driver& driver) {
    for (int f = 0; f < kOverlayLimit * Driver::kFrameRate && foundation::LoadingManager::GetNowLoading(); ++f)
        driver.frames(1);
}

void waitOutExchanges(Driver& driver, double seconds = 10) {
    for (int f = 0; f < seconds * Driver::kFrameRate && engine::HttpClient::current().running(); ++f) driver.frames(1);
}

/// The messages that the back key does not close (a system message, an alert) answered by their button.
void answerSystemPopups(Driver& driver) {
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
}

/// Whether an input line of the script ("tap _buyBtn 2") can be made again: its node shows.
bool canMake(Driver& driver, const std::string& line) {
    auto w = words(line);
    if (w.size() < 2 || (w[0] != "tap" && w[0] != "hold" && w[0] != "drag")) return false;
    return driver.find(w[1], w[0] == "tap" && w.size() > 2 ? std::atoi(w[2].c_str()) : 0) != nullptr;
}

/// What an answered message may ask for: a restart (an account moved onto this device, or reset), or the rest of
/// the opening (a sign-in back at the title).
void answerRestart(Driver& driver, Report& report, const std::string& when) {
    std::string why;
    if (engine::Application::quitting()) {
        report.say("note the game quit " + when + "; it starts again");
        driver.stop();
        if (!driver.start(&why)) report.say("fault the game did not start again: " + why);
    } else if ((driver.find("TitleMain") || UIManager::isActive(UI::Type::TutorialCapatinCustom)) &&
               !driver.passOpening(&why)) {
        report.say("fault " + when + ": " + why);
    }
}

/// The way home, as a player finds it: an overlay still up (a reply the journey itself holds back) waited out, then
/// the back key and the answers of popups; a cutscene skipped, the captain's card of the opening filled in, a fight
/// left by its flag. Then the holdings against the servers' again.
void checkWayHome(Driver& driver, Report& report) {
    std::string why;
    waitOutOverlay(driver);
    auto from = driver.screens();
    auto home = driver.home();
    for (int round = 0; round < 4 && !home.ok; ++round) {
        std::string means;
        if (UIManager::isActive(UI::Type::StageMain) && driver.screens() != from) {
            // The way home ran out of tries as the stage came back (a fight left under a reply held back long).
            means = "a longer way";
        } else if (foundation::LoadingManager::GetNowLoading()) {
            // A reply that the journey itself delays may be under way while the way home is tried (a fight that ends
            // meanwhile sends its report): its overlay is waited out, as before the way home.
            means = "the overlay waited out";
            waitOutOverlay(driver);
        } else if (engine::HttpClient::current().running()) {
            // The same reply after its overlay has closed itself: the screen that waits on it (a fight's end) is
            // left once it comes.
            means = "the reply under way waited out";
            waitOutExchanges(driver, kOverlayLimit);
            driver.wait(2);
        } else if (driver.skipCutscene()) {
            means = "the cutscene's skip button";
        } else if (UIManager::isActive(UI::Type::TutorialCapatinCustom)) {
            means = "the captain's card";
            if (!driver.createCaptain("Captain", &why)) report.say("note the captain's card: " + why);
        } else if (UIManager::isActive(UI::Type::PopupMoneyInfo) && driver.find("_claimBtn") &&
                   driver.tap("_claimBtn").ok) {
            // The endless tower's roll-back reward, which its page has the player claim before anything else.
            means = "the roll-back reward claimed";
            driver.wait(1.5);
        } else if (driver.find("_runBtn") && driver.tap("_runBtn").ok) {
            means = "the fight's flag";
            driver.wait(0.8);
            if (driver.find("_yesBtn")) driver.tap("_yesBtn");
            driver.wait(2);
        } else {
            break;
        }
        report.say("note home through " + means);
        from = driver.screens();
        home = driver.home();
    }
    if (!home.ok) {
        report.say("fault " + home.output);
        // What the player is left with, for the run's output.
        std::printf("stuck with these nodes shown:\n%s\n", driver.tree().c_str());
    }
    if (foundation::LoadingManager::GetNowLoading()) report.say("fault a loading overlay is up on the way home");
    sameHoldings(driver, report, "at home");
}

/// The end of a run's checks: the report closed and the process ended, whatever the journey would have done next.
[[noreturn]] void endChecks(Report& report) {
    report.say("done");
    report.out.close();
    std::fflush(stdout);
    engine::flushLog();
#ifdef CORVANE_LEAK_CHECKED
    // The process ends without its exit handlers, and so without the leak check the sanitizers make in them: it is
    // made here, and memory lost until now ends the process with the sanitizers' failing status, as at a plain exit.
    __lsan_do_leak_check();
#endif
    // What the journey would have done after this moment no longer applies; its store is the runner's to remove.
    std::_Exit(0);
}

/// The player going on while a reply is out: the input that sent it made again where it can still be made (a double
/// tap, or a second try once the cover has given up), the back key, then another page from the bottom menu (the hero
/// list, or the engine when the hero list is the page already), past what else the back key closes on the way, short
/// of the question whether to quit.
void goOn(Driver& driver, Report& report, const std::string& step, const std::string& when) {
    if (canMake(driver, step)) {
        auto again = driver.run(step);
        report.say(again.ok ? "note " + when + " the same input again was taken"
                            : "note " + when + " the same input again: " + again.output);
    } else if (!step.empty()) {
        report.say("note " + when + " the same input again cannot be made: nothing to tap");
    }
    driver.wait(0.3);
    driver.back();
    driver.wait(0.3);
    const char* tab = UIManager::isActive(UI::Type::HeroList) ? "_engineBtn" : "_tarrantBtn";
    Driver::Result left{false, "no bottom menu shows"};
    for (int tries = 0; tries < 3 && !driver.asksToQuit(); ++tries) {
        if (nthIn(driver, tab, "UI-BottomMenu") >= 0) left = tapIn(driver, tab, "UI-BottomMenu");
        if (left.ok || foundation::LoadingManager::GetNowLoading()) break;
        driver.back();
        driver.wait(0.3);
    }
    if (driver.asksToQuit()) {
        driver.back();
        driver.wait(0.3);
    }
    report.say(left.ok ? "note " + when + " another page opened: " + tab
                       : "note " + when + " another page: " + left.output);
    driver.wait(0.3);
}

/// A reply held back while the player goes on: the same input again, the back key, another page; with a hold past
/// the server overlay's own limit, the same again once the overlay has given up; then the reply.
[[noreturn]] void checkLateAction(Driver& driver, const FailedActionPlan& plan) {
    Report report(plan.report);
    std::string step = driver.lastInput();
    report.say("reached " + (step.empty() ? std::string("(no input yet)") : step));
    size_t errorsBefore = driver.unexpectedErrors().size();
    // The servers have made it in the first frame after it was sent; its reply is due that long after.
    double sentAt = engine::Time::unscaledTime;
    double due = sentAt + plan.lateBy;
    int sentBefore = driver.sent(plan.action).count;
    // A request its journey sends to be refused (help on a stranger's farm) logs that refusal when it comes.
    int status = driver.sent(plan.action).lastStatus;
    if (status != 200) report.say("note the servers refuse it with status " + std::to_string(status));

    goOn(driver, report, step, "under the overlay");
    // Past the overlay's limit it gives up on the reply: the player is free to tap again and to leave the page
    // before the reply comes.
    int sentBeforeCover = driver.sent(plan.action).count, sentPastCover = 0;
    // Whether, past the overlay, the player left the page (the reply then comes for a page that is gone) without
    // asking again.
    bool pastCover = false, leftPastCover = false;
    if (plan.lateBy > kCoverLimit && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server)) {
        while (engine::Time::unscaledTime < due - 2 &&
               foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server))
            driver.frames(1);
        if (foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server)) {
            report.say("fault the loading overlay stayed up past its limit while the reply was out");
        } else {
            pastCover = true;
            report.say("note the overlay gave up " +
                       std::to_string(static_cast<int>(engine::Time::unscaledTime - sentAt)) + " s after the request");
            int toldBefore = UIManager::toldCount();
            auto onPage = driver.screens();
            goOn(driver, report, step, "past the overlay");
            // The second try's own reply (the servers answer it at once; the first is still held).
            driver.wait(0.5);
            // A second try the servers refuse (a claim already made) is told by its popup; its error lines are
            // the refusal's.
            if (auto again = driver.sent(plan.action); again.count > sentBeforeCover) {
                sentPastCover = again.count - sentBeforeCover;
                report.say("note sent again past the overlay, " +
                           (again.lastStatus != 200 ? "refused with status " + std::to_string(again.lastStatus)
                                                    : std::string("taken by the servers")));
                for (size_t i = errorsBefore; i < driver.unexpectedErrors().size(); ++i)
                    report.say("note error logged by the second try: " + driver.unexpectedErrors()[i]);
                errorsBefore = driver.unexpectedErrors().size();
            }
            leftPastCover = sentPastCover == 0 && driver.screens() != onPage;
            if (UIManager::toldCount() > toldBefore)
                report.say("note told " + std::to_string(UIManager::toldCount() - toldBefore) +
                           " time(s) while the player went on past the overlay");
        }
    }
    if (engine::Time::unscaledTime >= due) report.say("note the reply came before the player's steps ended");
    std::vector<std::string> screensBefore = driver.screens();

    // The reply comes.
    int toldBeforeReply = UIManager::toldCount();
    while (engine::Time::unscaledTime < due + 0.2) driver.frames(1);
    waitOutExchanges(driver);
    driver.wait(1);
    // The server overlay ends with the reply of the request it was raised for: once no exchange is out, it does
    // not wait out its countdown (a reply that came and could not close its own overlay).
    int frames = 0, idle = 0;
    for (; frames < kOverlayLimit * Driver::kFrameRate && foundation::LoadingManager::GetNowLoading(); ++frames) {
        if (foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server) &&
            !engine::HttpClient::current().running())
            ++idle;
        driver.frames(1);
    }
    if (foundation::LoadingManager::GetNowLoading())
        report.say("fault the loading overlay stayed up for " + std::to_string(static_cast<int>(kOverlayLimit)) +
                   " s after the reply");
    else if (frames > 0)
        report.say("note the overlay ended " + std::to_string(frames / Driver::kFrameRate) + " s after the reply");
    if (idle > kIdleCoverLimit * Driver::kFrameRate)
        report.say("fault the server overlay stayed up " + std::to_string(idle / Driver::kFrameRate) +
                   " s with every reply in: the reply of the request it was raised for did not close it");
    // What the steps or the reply sent meanwhile (a fight's report) has come too, before the holdings are compared.
    waitOutExchanges(driver, kOverlayLimit);
    // What the reply opened over the screens the player had gone to.
    std::string opened;
    for (auto& s : driver.screens())
        if (std::find(screensBefore.begin(), screensBefore.end(), s) == screensBefore.end()) opened += " " + s;
    if (!opened.empty()) report.say("note opened once the reply came:" + opened);
    // A reply that comes after the overlay gave up tells the player once at most (its reward list, its error), and
    // opens nothing else over the page the player went to; what the game asked again by itself meanwhile, answered
    // in time, may.
    bool askedAgain = driver.sent(plan.action).count > sentBefore + sentPastCover;
    int told = UIManager::toldCount() - toldBeforeReply;
    if (told > 0) report.say("note told " + std::to_string(told) + " time(s) once the reply came");
    if (pastCover && !askedAgain && told > 1)
        report.say("fault told " + std::to_string(told) + " times once the reply came after the overlay gave up");
    // A refusal held back is told when it comes, wherever the player has gone meanwhile: its error line alone
    // would leave the player waiting on a tap that did nothing.
    if (status != 200 && told == 0)
        report.say("fault the refusal (status " + std::to_string(status) + ") told the player nothing when it came");
    if (leftPastCover && !askedAgain)
        for (auto& s : driver.screens())
            if (std::find(screensBefore.begin(), screensBefore.end(), s) == screensBefore.end() &&
                s != engine::enumName(UI::Type::RewardList) && s != engine::enumName(UI::Type::SystemPopup))
                report.say("fault the reply that came after the overlay gave up opened " + s + " over the page left");
    // Sent once, unless the servers took a second one that the player asked for.
    auto sent = driver.sent(plan.action);
    if (int more = sent.count - sentBefore - sentPastCover; more > 0) {
        std::string said = "sent " + std::to_string(more) + " more time" + (more > 1 ? "s" : "") + " while out";
        if (sent.lastStatus == 200)
            report.say("note " + said + ", taken by the servers");
        else
            report.say("fault " + said + ", refused by the servers with status " + std::to_string(sent.lastStatus));
    }
    answerSystemPopups(driver);
    answerRestart(driver, report, "after the reply");
    sameHoldings(driver, report, "after the reply");
    checkWayHome(driver, report);
    auto& errors = driver.unexpectedErrors();
    for (size_t i = errorsBefore; i < errors.size(); ++i)
        report.say((status == 200 ? "fault error logged: " : "note error logged: ") + errors[i]);
    endChecks(report);
}

}  // namespace

const std::optional<FailedActionPlan>& failedActionPlan() {
    static const std::optional<FailedActionPlan> plan = []() -> std::optional<FailedActionPlan> {
        const char* at = std::getenv("CORVANE_FAIL_AT");
        const char* late = std::getenv("CORVANE_LATE_AT");
        const char* report = std::getenv("CORVANE_FAIL_REPORT");
        bool isLate = !(at && *at) && late && *late;
        if (isLate) at = late;
        if (!at || !*at || !report || !*report) return std::nullopt;
        auto w = words(at);
        if (w.size() != 3) return std::nullopt;
        FailedActionPlan plan{w[0], std::atoi(w[1].c_str()), 0, 0, report};
        if (isLate) {
            plan.lateBy = std::max(0.1, std::atof(w[2].c_str()));
            const char* over = std::getenv("CORVANE_LATE_OVER_JOURNEY");
            plan.overJourney = over && std::string(over) == "1";
        } else {
            plan.status = std::atoi(w[2].c_str());
        }
        return plan;
    }();
    return plan;
}

void checkFailedAction(Driver& driver, const FailedActionPlan& plan) {
    if (plan.lateBy > 0) checkLateAction(driver, plan);
    Report report(plan.report);
    auto say = [&](const std::string& line) { report.say(line); };
    const int rate = Driver::kFrameRate;
    std::string step = driver.lastInput();
    auto inputs = driver.lastInputs();
    say("reached " + (step.empty() ? std::string("(no input yet)") : step));
    size_t errorsBefore = driver.unexpectedErrors().size();

    int frames = 0;
    for (; frames < kOverlayLimit * rate && foundation::LoadingManager::GetNowLoading(); ++frames) driver.frames(1);
    if (foundation::LoadingManager::GetNowLoading())
        say("fault the loading overlay stayed up for " + std::to_string(static_cast<int>(kOverlayLimit)) + " s");
    waitOutExchanges(driver);
    sameHoldings(driver, report, "after the failure");

    // Tried again: the error popup's own button may send it again; after a failed sign-in the title's start button
    // comes back; otherwise the inputs that led to it do, from the latest one that can still be made, or the game
    // by itself (a sync, a report) a little later.
    auto before = driver.sent(plan.action).count;
    auto again = [&] { return driver.sent(plan.action).count > before; };
    driver.wait(0.5);
    answerSystemPopups(driver);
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
    for (size_t k = 1; k <= std::min<size_t>(4, inputs.size()) && !again(); ++k) {
        size_t from = inputs.size() - k;
        if (!canMake(driver, inputs[from])) continue;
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
    waitOutExchanges(driver);
    if (!again())
        say("untried " + how + " did not send it again within " + std::to_string(static_cast<int>(patience)) + " s");
    else if (int status = driver.sent(plan.action).lastStatus; status != 200)
        say("fault tried again through " + how + ", it got status " + std::to_string(status));
    else
        say("retried through " + how);
    // What the second try asks for: a message to answer, a restart (a moved account), the rest of the opening.
    driver.wait(0.5);
    answerSystemPopups(driver);
    answerRestart(driver, report, "after the second try");
    sameHoldings(driver, report, "after the second try");
    checkWayHome(driver, report);
    auto& errors = driver.unexpectedErrors();
    for (size_t i = errorsBefore; i < errors.size(); ++i) say("note error logged: " + errors[i]);
    endChecks(report);
}

std::string describe(const FailedActionRun& run) {
    if (run.lateBy > 0)
        return "late by " + std::to_string(static_cast<int>(run.lateBy)) + " s" +
               (run.overJourney ? " over the journey's own loss" : "");
    return "with status " + std::to_string(run.status);
}

std::vector<ActionHost> readSentActions(const fs::path& list, size_t rank) {
    std::map<std::string, std::vector<ActionHost>> hosts;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        if (f.size() < 3 || f[0].empty()) continue;
        hosts[f[0]].push_back(
            {f[0], f[1], std::atoll(f[2].c_str()), f.size() > 3 ? f[3] : "", f.size() < 5 || f[4] != "0"});
    }
    // A journey whose first send went through is tried before one whose servers refuse it (a journey of the
    // refusal): there the second try meets the same refusal, and the failure says nothing of what a player meets.
    // Then a journey that sends it with a tap of its own before one whose code asks the game directly: the inputs
    // that led there are what a second try makes again.
    auto order = [](const ActionHost& x) {
        bool input = x.step.rfind("tap ", 0) == 0 || x.step.rfind("hold ", 0) == 0 || x.step.rfind("drag ", 0) == 0;
        return std::tuple(!x.through, !input, x.ms);
    };
    std::vector<ActionHost> out;
    for (auto& [action, list] : hosts) {
        // In the list's order where they tie.
        std::vector<size_t> at(list.size());
        for (size_t i = 0; i < at.size(); ++i) at[i] = i;
        std::sort(at.begin(), at.end(),
                  [&](size_t a, size_t b) { return std::pair(order(list[a]), a) < std::pair(order(list[b]), b); });
        std::vector<ActionHost> sorted;
        for (size_t i : at) sorted.push_back(list[i]);
        list = std::move(sorted);
        // A test run again lists its sends again.
        auto same = [](const ActionHost& a, const ActionHost& b) { return a.test == b.test; };
        std::vector<ActionHost> tests;
        for (auto& h : list)
            if (std::none_of(tests.begin(), tests.end(), [&](const ActionHost& t) { return same(t, h); }))
                tests.push_back(h);
        if (rank < tests.size()) out.push_back(tests[rank]);
    }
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
        for (const char* name : {"CORVANE_FAIL_AT=", "CORVANE_LATE_AT=", "CORVANE_LATE_OVER_JOURNEY=",
                                 "CORVANE_FAIL_REPORT=", "TMPDIR=", "GTEST_OUTPUT="})
            if (v.rfind(name, 0) == 0) v.clear();
        if (!v.empty()) env.push_back(v);
    }
    if (run.lateBy > 0)
        env.push_back("CORVANE_LATE_AT=" + run.host.action + " 1 " + std::to_string(run.lateBy));
    else
        env.push_back("CORVANE_FAIL_AT=" + run.host.action + " 1 " + std::to_string(run.status));
    if (run.lateBy > 0 && run.overJourney) env.push_back("CORVANE_LATE_OVER_JOURNEY=1");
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
    return name + "-" +
           (run.lateBy > 0 ? "late" + std::to_string(static_cast<int>(run.lateBy)) : std::to_string(run.status)) +
           ".txt";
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
    // The checks ran to their end, yet the process did not end well after them: the leak check made at the end, or
    // a sanitizer's report of what the ending met.
    if (o.checked && !timedOut && !(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)) {
        std::string fault =
            WIFSIGNALED(waitStatus)
                ? "the game died of signal " + std::to_string(WTERMSIG(waitStatus)) + " after its checks"
                : "the game ended with status " + std::to_string(WEXITSTATUS(waitStatus)) + " after its checks";
        std::ifstream output(child.dir / "output.txt");
        for (std::string line; std::getline(output, line);)
            if (line.rfind("SUMMARY: ", 0) == 0) fault += ": " + line.substr(9);
        o.faults.push_back(fault);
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
            // What the player's steps met while a reply was out.
            if (o.run.lateBy > 0)
                for (auto& n : o.notes)
                    if (n.rfind("note ", 0) == 0) said += "; " + n.substr(5);
            for (auto& f : o.faults) said += "; FAULT " + f;
            const char* met = !o.reached ? "not reached" : o.run.lateBy > 0 ? "answered late" : "failed";
            std::printf("%s %s (from %s): %s%s\n", o.run.host.action.c_str(), describe(o.run).c_str(),
                        o.run.host.test.c_str(), met, said.c_str());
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
