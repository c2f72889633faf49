#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PreferenceStore.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/recruit/GachaDirection.h"
#include "features/social/chat/data/ChatDataSet.h"
#include "features/social/chat/logic/ChatLogic.h"
#include "features/social/collections/screens/PageHeroCollection.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/FailedAction.h"
#include "support/Holdings.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/LeakCheck.h"
#include "support/ScreenWays.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace hard_to_break_journey {

using namespace testing_support;

namespace {

/// The way home from wherever random taps left the game; false, with the screens it is stuck on, when it never gets
/// there.
bool backToTheStage(Driver& driver, std::string* where) {
    auto home = driver.home();
    *where = home.output;
    return home.ok;
}

struct MonkeyRun {
    const char* account;
    uint64_t seed;
};

class RandomTaps : public testing::TestWithParam<MonkeyRun> {};

}  // namespace

// Random taps on whatever shows, for both kinds of player and several seeds: nothing crashes, no error line is
// written, and the back key always leads home to the main stage.
TEST_P(RandomTaps, LeaveNoErrorAndTheBackKeyLeadsHome) {
    testing_support::DriverOptions options;
    options.account = GetParam().account;
    options.seed = GetParam().seed;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto taps = driver.monkey(150);
    EXPECT_TRUE(taps.ok) << taps.output;
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

INSTANTIATE_TEST_SUITE_P(HardToBreakJourney, RandomTaps,
                         testing::Values(MonkeyRun{"new", 1}, MonkeyRun{"veteran", 2}, MonkeyRun{"new", 3},
                                         MonkeyRun{"veteran", 4}),
                         [](const testing::TestParamInfo<MonkeyRun>& info) {
                             return std::string(info.param.account) + "Seed" + std::to_string(info.param.seed);
                         });

namespace {
struct InsideRun {
    const char* place;
    uint64_t seed;
};
class RandomTapsInside : public testing::TestWithParam<InsideRun> {};
}  // namespace

// Random taps that start inside a content's page, reached by the player's own taps: the content's buttons, its
// fights and the screens it opens leave no error line, and the back key leads home from wherever they end.
TEST_P(RandomTapsInside, LeaveNoErrorAndTheBackKeyLeadsHome) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = GetParam().seed;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto in = driver.enter(GetParam().place);
    ASSERT_TRUE(in.ok) << in.output;
    auto taps = driver.monkey(250);
    EXPECT_TRUE(taps.ok) << taps.output;
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

INSTANTIATE_TEST_SUITE_P(HardToBreakJourney, RandomTapsInside,
                         testing::Values(InsideRun{"islands", 1}, InsideRun{"guild", 2}, InsideRun{"farm", 3},
                                         InsideRun{"event", 6}, InsideRun{"arena", 5}),
                         [](const testing::TestParamInfo<InsideRun>& info) { return std::string(info.param.place); });

// A hero page may outlive the screen that opened it: a line-up's hero list, closed under the page and let go by the
// screen manager, once left the page's way back reading freed memory. The page walks the list it took when it opened,
// and neither its arrows nor its back key touch the opener again.
TEST(HardToBreakJourney, AHeroPageOutlivesTheScreenThatOpenedIt) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    struct Opener : features::PageHeroInfo::IUIHeroInfo {
        std::vector<engine::Ref<features::HeroModel>> list;
        const std::vector<engine::Ref<features::HeroModel>>& CurrentHeroModelList() const override { return list; }
    };
    alignas(Opener) std::array<std::byte, sizeof(Opener)> place{};
    auto* opener = new (place.data()) Opener;
    for (auto& hero : features::HeroListManager::HaveHeroList())
        if (auto model = hero->heroModel(); model && model->role != foundation::Role::NONE)
            opener->list.push_back(model);
    ASSERT_GE(opener->list.size(), 2u);
    UIManager::show(UI::Type::HeroInfo,
                    features::PageHeroInfo::MakeParam(opener->list.front()->id, opener, false, 1,
                                                      features::PageHeroInfo::PanelType::LevelUp),
                    true);
    ASSERT_TRUE(driver.until("HeroInfo").ok);
    driver.wait(0.5);
    // The opener goes as a released screen goes, and what it was is written over.
    opener->~Opener();
    std::memset(place.data(), 0, place.size());
    ASSERT_TRUE(driver.tap("_rightHeroBtn").ok);
    driver.wait(0.5);
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfo));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Every screen that walks a list of heroes takes its opener's list when it is asked to open, and never reads the
// opener again: the opener may be let go before the screen has even opened (a tap on its back key meanwhile) or
// while it is up (a line-up's list under the captain's page), and the arrows, the story and the back key still work.
TEST(HardToBreakJourney, TheScreensThatWalkAHeroListOutliveTheirOpener) {
    using features::PageHeroInfo;
    struct Case {
        const char* screen;
        std::function<ParamRef(const PageHeroInfo::IUIHeroInfo*, int heroId)> param;
        std::vector<const char*> taps;
    };
    const Case cases[] = {
        {"HeroInfo",
         [](auto* opener, int id) {
             return PageHeroInfo::MakeParam(id, opener, false, 1, PageHeroInfo::PanelType::LevelUp);
         },
         {"_rightHeroBtn", "_storyBtn", "_nextBtn"}},
        {"CaptainInfo",
         [](auto* opener, int) { return features::PageCaptainInfo::MakeParam(opener, 1); },
         {"_heroRightBtn", "_rightHeroBtn"}},
        {"HeroCollection",
         [](auto* opener, int id) { return features::PageHeroCollection::MakeParam(id, opener); },
         {"_rightHeroBtn", "_storyBtn", "_nextBtn"}},
        {"HeroInfoStoryDetail",
         [](auto* opener, int id) { return features::PopupHeroInfoStoryDetail::MakeParam(opener, id, false); },
         {"_nextBtn", "_prevBtn"}},
        {"PageIslandConcentrate",
         [](auto* opener, int id) { return features::PageIslandConcentrate::MakeParam(id, opener); },
         {"_rightHeroBtn"}},
    };
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    struct Opener : PageHeroInfo::IUIHeroInfo {
        std::vector<engine::Ref<features::HeroModel>> list;
        const std::vector<engine::Ref<features::HeroModel>>& CurrentHeroModelList() const override { return list; }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        alignas(Opener) std::array<std::byte, sizeof(Opener)> place{};
        auto* opener = new (place.data()) Opener;
        int heroId = 0;
        for (auto& hero : features::HeroListManager::HaveHeroList())
            if (auto model = hero->heroModel(); model && model->role != foundation::Role::NONE) {
                opener->list.push_back(model);
                if (!heroId && features::IslandsDataSet::CanConcentrate(model->id)) heroId = model->id;
            }
        ASSERT_GE(opener->list.size(), 2u);
        if (std::string_view(c.screen) != "PageIslandConcentrate") heroId = opener->list.front()->id;
        ASSERT_GT(heroId, 0);
        auto type = engine::enumTryParse<UI::Type>(c.screen);
        ASSERT_TRUE(type);
        UIManager::show(*type, c.param(opener, heroId), true);
        // The opener goes as a released screen goes, before the screen has opened, and what it was is written over.
        opener->~Opener();
        std::memset(place.data(), 0, place.size());
        ASSERT_TRUE(driver.until(c.screen).ok);
        driver.wait(0.5);
        for (const char* button : c.taps) {
            driver.tap(button);
            driver.wait(0.5);
        }
        std::string where;
        EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
        EXPECT_FALSE(UIManager::isActive(*type));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Random taps leave pages open as well as popups: the way home closes a page with the back key, and a page that
// ignores it (a recruitment's reveal, a return's reward over the whole screen, an island mark's detail) with its own
// button, so that a page nothing closes is found rather than taken for the stage.
TEST(HardToBreakJourney, TheWayHomeClosesThePagesLeftOverTheStage) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (auto page :
         {UI::Type::HeroInfo, UI::Type::GachaResult, UI::Type::ReturnReward, UI::Type::PopupIslandConcentrateDetail}) {
        SCOPED_TRACE(engine::enumName(page));
        ASSERT_TRUE(driver.open(engine::enumName(page)).ok);
        auto home = driver.home();
        EXPECT_TRUE(home.ok) << home.output;
        EXPECT_FALSE(UIManager::isActive(page)) << "the page stays over the stage";
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A screen whose back key asks whether to quit the game (the familiar's looks) is left by its own button on the way
// home, not by asking the question again and again.
TEST(HardToBreakJourney, TheWayHomeLeavesAScreenWhoseBackKeyAsksToQuit) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.open("Familiar").ok);
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    EXPECT_FALSE(UIManager::isActive(UI::Type::Familiar));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The way into an event starts from another bottom tab as well as from the home tab: the stage's entries under the
// mission box, the newcomer contest's hub among them, show under the home tab alone, and the way home keeps a tab.
TEST(HardToBreakJourney, TheWayIntoAnEventLeavesAnotherTabFirst) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(tapInWhenFree(driver, "_engineBtn", "BottomMenu").ok);
    ASSERT_TRUE(driver.until("Engine").ok);
    auto in = driver.enter("event");
    EXPECT_TRUE(in.ok) << in.output;
    EXPECT_TRUE(UIManager::isActive(UI::Type::Event));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A recruitment's reveal covers everything and ignores the back key until it ends, and so does the result page
// after it: the way home ends the reveal with its skip button, passes the result page by its own buttons, for one
// hero as for eleven, and closes the recruitment page behind them.
TEST(HardToBreakJourney, TheWayHomeEndsARecruitmentsRevealAndItsResult) {
    for (const char* pull : {"_oneBtn", "_multiBtn"}) {
        SCOPED_TRACE(pull);
        testing_support::DriverOptions options;
        options.account = "veteran";
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(driver.tap("_recruitBtn").ok);
        ASSERT_TRUE(driver.until("Gacha").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap(pull).ok);
        ASSERT_TRUE(confirmYes(driver));
        auto playing = [] {
            return features::GachaDirection::Instance && features::GachaDirection::Instance->isPlaying();
        };
        for (int i = 0; i < 300 && !playing(); ++i) driver.wait(0.1);
        ASSERT_TRUE(playing()) << "the reveal plays";
        std::string where;
        EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
        EXPECT_FALSE(playing());
        EXPECT_FALSE(UIManager::isActive(UI::Type::GachaResult));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The captain's card met half filled in, as a second try after a refused name leaves it, is finished from where it
// stands: from the name once the looks are kept, with the stamp alone once the name is, never the looks again.
TEST(HardToBreakJourney, ACaptainsCardHalfFilledInIsFinishedFromWhereItStands) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "the looks and the name kept" : "the looks kept");
        testing_support::DriverOptions options;
        options.account = "new";
        options.title = true;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        for (int i = 0; i < 120 * Driver::kFrameRate && !UIManager::isActive(UI::Type::TutorialCapatinCustom); ++i) {
            driver.skipCutscene();
            driver.frames(1);
        }
        ASSERT_TRUE(UIManager::isActive(UI::Type::TutorialCapatinCustom));
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_customBtn").ok);
        ASSERT_TRUE(driver.until("Customize").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("confirmBtn").ok);
        ASSERT_TRUE(confirmYes(driver));
        driver.wait(1);
        if (named) {
            ASSERT_TRUE(driver.tap("_changeNameBtn").ok);
            ASSERT_TRUE(driver.until("UserInfoNameChange").ok);
            driver.wait(0.3);
            ASSERT_TRUE(driver.tap("_nicknameInput").ok);
            ASSERT_TRUE(driver.type("Captain").ok);
            ASSERT_TRUE(driver.tap("_tutorialChangeBtn").ok);
            ASSERT_TRUE(confirmYes(driver));
            driver.wait(1);
            ASSERT_TRUE(driver.find("Popup-TutoCaptain/_confirmBtn")) << "the stamp waits";
        }
        EXPECT_TRUE(driver.createCaptain("Captain", &why)) << why;
        EXPECT_FALSE(UIManager::isActive(UI::Type::TutorialCapatinCustom));
        auto player = features::PlayerDataSet::getPlayer();
        EXPECT_TRUE(player && player->name == "Captain");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A tutorial step that frames a widget takes no tap but the frame's: a tap on the page's close button does not
// close the page the tutorial waits on (which would leave the step with nothing to tap and the back key swallowed),
// and the frame's tap moves the tutorial on.
TEST(HardToBreakJourney, ATutorialStepThatFramesAWidgetTakesNoOtherTap) {
    testing_support::DriverOptions options;
    options.account = "new";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.open("PartyEdit").ok);
    auto* tutorial = features::UITutorial::instance();
    auto framing = [&] {
        return features::UITutorial::isPlaying() && tutorial->current() && tutorial->current()->is_tab;
    };
    for (int i = 0; i < 20 && features::UITutorial::isPlaying() && !framing(); ++i) {
        driver.tap("Tutorial/_nextBtn");
        driver.wait(0.5);
    }
    ASSERT_TRUE(framing()) << "the line-up's tutorial frames a widget";
    int step = tutorial->current()->idx;
    auto* close = driver.find("Page-PartyEdit/_closeBtn");
    ASSERT_TRUE(close);
    auto box = close->getComponent<engine::RectTransform>()->worldRect();
    engine::Vec2 middle{box.x + box.w / 2, box.y + box.h / 2};
    engine::Input::injectPointerDown(middle);
    driver.frames(1);
    engine::Input::injectPointerUp(middle);
    driver.wait(1);
    EXPECT_TRUE(UIManager::isActive(UI::Type::PartyEdit)) << "a tap beside the frame closed the page";
    EXPECT_TRUE(framing() && tutorial->current()->idx == step);
    ASSERT_TRUE(driver.tap("Tutorial/_indicatorBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(!features::UITutorial::isPlaying() || tutorial->current()->idx != step) << "the frame's tap moves on";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A message of the servers over a playing tutorial (a failed request's, as a fight that ends behind the tutorial
// brings) covers the tutorial's buttons but not its own: the way home answers the message, then plays the tutorial
// on to the stage.
TEST(HardToBreakJourney, TheWayHomeAnswersAMessageOverAPlayingTutorial) {
    testing_support::DriverOptions options;
    options.account = "new";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.open("PartyEdit").ok);
    driver.wait(1);
    ASSERT_TRUE(features::UITutorial::isPlaying()) << "the line-up's tutorial plays";
    UIManager::showSystemPopup("The server could not be reached.");
    driver.wait(1);
    ASSERT_TRUE(UIManager::isActive(UI::Type::SystemPopup));
    EXPECT_FALSE(driver.tap("Tutorial/_nextBtn").ok) << "the message covers the tutorial's button";
    auto home = driver.home();
    EXPECT_TRUE(home.ok) << home.output;
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Random taps while a tenth of the servers' replies are damaged: the damage is logged and shown, nothing crashes, and
// once the replies are sound again no loading overlay stays up and the back key leads home.
TEST(HardToBreakJourney, DamagedRepliesAreShownAndNoOverlayStaysUp) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 5;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.garble(10);
    auto taps = driver.monkey(200);
    EXPECT_TRUE(taps.ok) << taps.output;
    driver.garble(0);
    driver.wait(10);
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stayed up";
}

namespace {

/// The scripted driver as a process of its own on a data folder, playing a script; its output is read as it comes.
struct DriveProcess {
    pid_t pid = -1;
    int out = -1;
    std::string text;

    /// Reads what the driver writes for that long, or until `enough` says so; false once it has stopped writing.
    bool read(std::chrono::milliseconds span, const std::function<bool(const std::string&)>& enough = {}) {
        auto until = std::chrono::steady_clock::now() + span;
        while (out >= 0 && !(enough && enough(text))) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return true;
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) <= 0) continue;
            char buffer[4096];
            auto n = ::read(out, buffer, sizeof buffer);
            if (n <= 0) {
                close(out);
                out = -1;
                return false;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        return out >= 0;
    }
    void kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        read(std::chrono::milliseconds(200));
        if (out >= 0) close(out);
        out = -1;
    }
};

DriveProcess spawnDrive(const std::string& dataDir, const char* account, uint64_t seed, const std::string& script) {
    const char* build = std::getenv("CORVANE_BUILD");
    std::string program = std::string(build ? build : "build/dev") + "/corvane-drive";
    DriveProcess drive;
    int in[2], out[2];
    if (pipe(in) != 0) return drive;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return drive;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string seedText = std::to_string(seed);
    std::vector<char*> argv = {program.data(),
                               const_cast<char*>("--account"),
                               const_cast<char*>(account),
                               const_cast<char*>("--data"),
                               const_cast<char*>(dataDir.c_str()),
                               const_cast<char*>("--seed"),
                               seedText.data(),
                               nullptr};
    if (posix_spawn(&drive.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) drive.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    (void)!write(in[1], script.data(), script.size());
    close(in[1]);
    drive.out = out[0];
    if (drive.pid < 0) {
        close(drive.out);
        drive.out = -1;
    }
    return drive;
}

/// The page each place of `Driver::enter` opens.
const char* pageOf(const std::string& place) {
    if (place == "islands") return "PageWorldmapIsland";
    if (place == "guild") return "GuildMain";
    if (place == "farm") return "PageWorldmapFarm";
    if (place == "event") return "Event";
    return "Arena";
}

/// A script that goes into a content and plays there with random taps, going back in now and then, and writes
/// the screens after every tap, each list closed by a line "-".
std::string playInside(const std::string& place) {
    std::string script = "enter " + place + "\necho entered\n";
    for (int round = 0; round < 40; ++round) {
        for (int tap = 0; tap < 10; ++tap) script += "screens\necho -\nmonkey 1\n";
        script += "enter " + place + "\n";
    }
    return script;
}

/// The screens of the last whole list a `playInside` script wrote.
std::vector<std::string> lastScreens(const std::string& text) {
    auto close = text.rfind("\n-\n");
    if (close == std::string::npos) return {};
    auto open = text.rfind("\n-\n", close - 1);
    auto from = open == std::string::npos ? text.find("entered\n") : open + 3;
    if (from == std::string::npos) return {};
    if (open == std::string::npos) from += 8;
    std::vector<std::string> out;
    std::istringstream lines(text.substr(from, close + 1 - from));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

/// Whether these screens are a content's page or its fight: the page of the place, or a fight's screens.
bool insideContent(const std::vector<std::string>& screens, const std::string& place) {
    for (auto& s : screens)
        if (s == pageOf(place) || s == "CombatMain" || s.find("Battle") != std::string::npos) return true;
    return false;
}

/// A script that starts a content's fight from the main stage and writes the screens every tenth of a game second
/// while it runs and after, each list closed by a line "-" (`lastScreens` reads them as the page's play writes them).
std::string fightInside(const std::string& content) {
    std::string script = "fight " + content + "\necho entered\n";
    for (int i = 0; i < 1200; ++i) script += "screens\necho -\nwait 0.1\n";
    return script;
}

/// Whether these screens show a fight running: its heads-up or its boss's screens up, and no result over them yet.
bool fightRuns(const std::vector<std::string>& screens) {
    bool fight = false;
    for (auto& s : screens) {
        if (s.find("Result") != std::string::npos) return false;
        fight = fight || s == "BattleInfo" || s.rfind("BossMain", 0) == 0 || s == "GuildBossBattleMain" ||
                s == "UIBattleIsland" || s == "UIBossMainFame";
    }
    return fight;
}

/// Of the whole lists of screens a `fightInside` script has written, how many show the fight running, and whether
/// one after those shows it ended.
std::pair<int, bool> fightSoFar(const std::string& text) {
    auto from = text.find("entered\n");
    if (from == std::string::npos) return {0, false};
    int running = 0;
    bool ended = false;
    std::vector<std::string> list;
    std::istringstream lines(text.substr(from + 8));
    for (std::string line; std::getline(lines, line) && lines.good();) {
        if (line != "-") {
            if (!line.empty()) list.push_back(line);
            continue;
        }
        if (fightRuns(list))
            ++running;
        else if (running > 0)
            ended = true;
        list.clear();
    }
    return {running, ended};
}

/// The content's tally that the driver wrote once the fight had started ("fight arena started: tickets 3, progress
/// 120"), or none.
std::optional<ContentTally> startedTally(const std::string& text, const std::string& content) {
    std::smatch m;
    std::regex line("fight " + content + " started: tickets (-?[0-9]+), progress (-?[0-9]+)");
    if (!std::regex_search(text, m, line)) return std::nullopt;
    return ContentTally{std::atoll(m[1].str().c_str()), std::atoll(m[2].str().c_str())};
}

/// What outlived a kill of the stage progress: the servers' copy and the one the device last wrote to disk, each
/// with the time of its last change.
struct SavedStage {
    int64_t stage = 0, changedAt = 0;
};
struct SavedStages {
    SavedStage servers, device;
};

void readSavedStages(sandbox::Sandbox& sandbox, const std::filesystem::path& dir, SavedStages& saved) {
    saved = {};
    auto account = sandbox.storedAccount(sandbox.accountName());
    if (!account) return;
    auto* sync = account->if_contains("player_sync_data");
    if (sync && sync->is_object()) {
        auto& s = sync->as_object();
        if (auto* v = s.if_contains("stage"); v && v->is_int64()) saved.servers.stage = v->as_int64();
        if (auto* v = s.if_contains("change_at"); v && v->is_int64()) saved.servers.changedAt = v->as_int64();
    }
    auto* player = account->if_contains("player");
    auto* id = player && player->is_object() ? player->as_object().if_contains("id") : nullptr;
    if (!id || !id->is_int64()) return;
    std::string text;
    {
        engine::PreferenceStore store((dir / "client").string());
        text = store.getText(features::PlayerDataSet::localKey(static_cast<int>(id->as_int64())));
    }
    if (text.empty()) return;
    features::PlayerStageInfo copy(text);
    saved.device = {copy.GetStage(), copy.change_at};
}

}  // namespace

// The game killed at random moments: from its first download and opening to play on the stage, every third time
// while it downloads its package again, and four kills in ten inside a content on a veteran's own device: two with
// its page up (random play there), two while a fight of it runs (the arena, the guild boss, the abyss, the towers,
// the mine, the pet dungeon, the raid in turn, each started as a player starts it and killed at a random moment of
// the fight). Every next start reaches the main stage, and the stage it settles on is never behind the latest save
// that outlived the kill, the servers' or the device's, so at most the play since the last autosave is lost; after a
// kill inside a content, that content opens again with no error and the player holds what the servers say. After a
// kill in a fight the content's record is whole: the servers hold no fewer of its tickets than once the fight had
// started, less that fight's own, and none of its progress less; its next fight starts and ends, and then the client
// holds its tickets and progress as the servers do. CORVANE_KILLS sets how many kills (a few by default; the long run
// takes 100).
TEST(HardToBreakJourney, AKilledGameStartsAgainOnItsStage) {
    TempFolder newDir("kills"), veteranDir("kills-veteran");
    const char* count = std::getenv("CORVANE_KILLS");
    int kills = count ? std::atoi(count) : 5;
    // CORVANE_KILLS_SEED draws other moments and other play (the drives' seeds follow it).
    const char* seedText = std::getenv("CORVANE_KILLS_SEED");
    unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : 11u;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(200, 7000), early(200, 2500), inside(100, 3000), inFight(0, 60);
    // The servers' stage alone is no floor: a defeat sends the ship a few stages back, and the device's copy
    // written after it rightly stands behind the stage the servers took before the defeat. The start must stand on
    // the newer copy.
    SavedStages saved;
    int reachedStages = 0, pageKills = 0, fightKills = 0, killedInside = 0, killedInFight = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        bool page = k % 10 == 1 || k % 10 == 9;
        bool fight = k % 10 == 4 || k % 10 == 7;
        bool content = page || fight;
        bool download = !content && k % 3 == 2;
        std::string place = page    ? Driver::places()[static_cast<size_t>(pageKills) % Driver::places().size()]
                            : fight ? contentFights()[(static_cast<size_t>(fightKills) + seed) % contentFights().size()]
                                    : std::string();
        const auto& dir = content ? veteranDir : newDir;
        const char* account = content ? "veteran" : "new";
        if (download) std::filesystem::remove_all(dir / "client" / "yoo");
        auto drive = spawnDrive(dir.string(), account, seedText ? seed * 1000u + k + 1 : k + 1,
                                page    ? playInside(place)
                                : fight ? fightInside(place)
                                        : "wait 600\n");
        ASSERT_GT(drive.pid, 0) << "the driver could not be started";
        std::vector<std::string> where;
        std::optional<ContentTally> started;
        if (content) {
            auto entered = [](const std::string& text) { return text.find("entered\n") != std::string::npos; };
            drive.read(std::chrono::minutes(5), entered);
            if (page) {
                ++pageKills;
                // Once in, a while of play there, then the kill at the first moment the player is inside again.
                ASSERT_TRUE(entered(drive.text)) << "the driver did not get into the " << place;
                drive.read(std::chrono::milliseconds(inside(random)));
                drive.read(std::chrono::minutes(1),
                           [&](const std::string& text) { return insideContent(lastScreens(text), place); });
            } else {
                ++fightKills;
                started = startedTally(drive.text, place);
                ASSERT_TRUE(entered(drive.text) && started)
                    << "the driver did not start the " << place << "'s fight: " << drive.text;
                // A random moment of the fight, in tenths of a game second since it began to run (the same on a
                // slow machine as on a fast one), up to six seconds in: the contents' fights run five to thirty.
                // A fight that ends before is killed at its end.
                int tenths = inFight(random);
                drive.read(std::chrono::minutes(1), [&](const std::string& text) {
                    auto [running, ended] = fightSoFar(text);
                    return running > tenths || ended;
                });
            }
            where = lastScreens(drive.text);
        } else {
            drive.read(std::chrono::milliseconds(download ? early(random) : moment(random)));
        }
        drive.kill();
        bool wasInside = page && insideContent(where, place);
        bool wasInFight = fight && fightRuns(where);
        killedInside += wasInside ? 1 : 0;
        killedInFight += wasInFight ? 1 : 0;
        auto options = testing_support::DriverOptions{};
        options.account = account;
        options.dataDir = dir.string();
        int64_t restartedAt = 0;
        options.beforeBoot = [&](sandbox::Sandbox& sandbox) {
            readSavedStages(sandbox, dir.path(), saved);
            restartedAt = sandbox.now();
        };
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
        // The servers' clock goes on from no earlier than the last moment stamped before the kill, theirs or the
        // device's (from the time the servers gave it): time that ran backwards would let an older copy win.
        EXPECT_GE(restartedAt, std::max(saved.servers.changedAt, saved.device.changedAt))
            << "the servers' clock restarted behind a stamp made before the kill";
        // The stage the start settled on is the one its first save sends; the play after it may already have lost
        // a fight and moved back.
        auto info = features::PlayerDataSet::getPlayerStageInfo();
        int stage = info ? info->GetStage() : 0;
        bool sent = false;
        for (auto& r : driver.servers().takeRequests()) {
            if (sent || r.site != "game" || r.action != "player/sync") continue;
            for (auto& [name, value] : r.fields)
                if (name == "stage") stage = std::atoi(value.c_str());
            sent = true;
        }
        EXPECT_TRUE(sent) << "the start saved no stage progress";
        // The servers' copy wins a tie, as it does at every start.
        bool deviceNewer = saved.device.stage > 0 && saved.device.changedAt > saved.servers.changedAt;
        int64_t latest = deviceNewer ? saved.device.stage : saved.servers.stage;
        EXPECT_GE(stage, latest) << "the start stands behind the latest progress saved: the servers had stage "
                                 << saved.servers.stage << ", the device's copy stage " << saved.device.stage
                                 << (deviceNewer ? " (the newer)" : "");
        if (!content) reachedStages = std::max(reachedStages, stage);
        std::string afterwards;
        if (page) {
            // The content killed in is whole: it opens again as before, and nothing of what the player holds
            // differs from the servers'.
            auto in = driver.enter(place);
            EXPECT_TRUE(in.ok) << "after a kill inside it, the " << place << " does not open: " << in.output;
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            auto home = driver.home();
            EXPECT_TRUE(home.ok) << home.output;
        }
        if (fight) {
            // The fight killed cost at most its own ticket, which its start may have taken already, and none of the
            // content's progress.
            auto kept = serverTally(driver, place);
            if (started->tickets >= 0)
                EXPECT_GE(kept.tickets, started->tickets - 1)
                    << "the " << place << "'s tickets: " << started->text() << " once the fight had started, "
                    << kept.text() << " after the kill";
            EXPECT_GE(kept.progress, started->progress)
                << "the " << place << "'s progress: " << started->text() << " once the fight had started, "
                << kept.text() << " after the kill";
            // Its next fight starts and ends, and the client then holds the record as the servers do. A raid whose
            // fight was left unreported stays its fighter's for three fights' time (its page tells it as fought by
            // somebody now), and is free again after: the player comes back then.
            if (place == "raid") driver.clock(3 * 60 + 1);
            auto again = startContentFight(driver, place);
            EXPECT_TRUE(again.ok) << "after a kill in its fight, the " << place << "'s next fight: " << again.output;
            auto ended = [] {
                for (auto& s : UIManager::shownTypes())
                    if (engine::enumName(s).find("Result") != std::string::npos) return true;
                return false;
            };
            for (int i = 0; again.ok && i < 600 && !ended(); ++i) driver.wait(0.5);
            if (again.ok && !ended()) {
                std::string shown;
                for (auto& name : driver.screens()) shown += " " + name;
                ADD_FAILURE() << "the " << place << "'s next fight showed no result; showing:" << shown;
            }
            driver.wait(1);
            auto shown = clientTally(place), held = serverTally(driver, place);
            EXPECT_EQ(shown.text(), held.text()) << "the " << place << "'s record: the client's against the servers'";
            EXPECT_GE(held.progress, kept.progress) << "the " << place << "'s next fight took progress away";
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            auto home = driver.home();
            EXPECT_TRUE(home.ok) << home.output;
            afterwards = "; the fight began at " + started->text() + ", the servers kept " + kept.text() +
                         ", after the next fight " + held.text();
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
        // A long run shows how far it has come.
        std::string at;
        for (auto& s : where) at += " " + s;
        std::string kind = download ? " while downloading"
                           : page   ? std::string(wasInside ? " inside the " : " after leaving the ") + place
                           : fight
                               ? std::string(wasInFight ? " in the fight of the " : " after the fight of the ") + place
                               : "";
        if (content) kind += " (" + at.substr(at.empty() ? 0 : 1) + ")";
        std::printf("kill %d%s: the servers had stage %lld, the device stage %lld%s, the next start stands on %d%s\n",
                    k + 1, kind.c_str(), static_cast<long long>(saved.servers.stage),
                    static_cast<long long>(saved.device.stage), deviceNewer ? " (newer)" : "", stage,
                    afterwards.c_str());
        std::fflush(stdout);
    }
    if (pageKills > 0) EXPECT_GE(killedInside * 2, pageKills) << "few kills fell inside a content";
    // A short fight may be over by the moment drawn; over a long run most kills fall in the fight.
    if (fightKills >= 10) EXPECT_GE(killedInFight * 2, fightKills) << "few kills fell inside a running fight";
    RecordProperty("kills", kills);
    RecordProperty("page_kills", pageKills);
    RecordProperty("killed_inside", killedInside);
    RecordProperty("fight_kills", fightKills);
    RecordProperty("killed_in_fight", killedInFight);
    RecordProperty("furthest_stage", reachedStages);
}

// Random taps while the actions the game has sent fail in turn, dropped (status 0), refused (406) or broken (500):
// every overlay ends, the back key leads home, and the player holds what the servers say.
TEST(HardToBreakJourney, FailedActionsEndTheirOverlaysAndLoseNothing) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 6;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    std::vector<std::string> actions;
    const int statuses[] = {0, 406, 500};
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
        for (auto& r : driver.servers().takeRequests())
            if (r.site == "game" && std::find(actions.begin(), actions.end(), r.action) == actions.end())
                actions.push_back(r.action);
        if (!actions.empty() && i % 2 == 0) {
            driver.fail(actions[failed % actions.size()], statuses[failed % 3]);
            ++failed;
        }
        auto taps = driver.monkey(1);
        ASSERT_TRUE(taps.ok) << taps.output;
    }
    // The failures still armed are spent by nothing; play on until the replies are sound again.
    driver.wait(5);
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stayed up";
    EXPECT_GE(actions.size(), 5u) << "the taps reached few actions";
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
}

// An impatient double tap on a content's start starts one fight: no start goes out twice.
TEST(HardToBreakJourney, ADoubleTapOnAFightsStartStartsOneFight) {
    for (auto& content : contentFights()) {
        SCOPED_TRACE(content);
        testing_support::DriverOptions options;
        options.account = "veteran";
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        auto started = startContentFight(driver, content, true);
        ASSERT_TRUE(started.ok) << started.output;
        driver.wait(2);
        std::map<std::string, int> sent;
        for (auto& r : driver.servers().takeRequests())
            if (r.site == "game" && r.action.rfind("chat/", 0) != 0 && r.action != "player/sync" &&
                r.action != "stage/elite_progression")
                ++sent[r.action];
        for (auto& [action, times] : sent)
            if (action.find("start") != std::string::npos || action.find("battle") != std::string::npos)
                EXPECT_EQ(times, 1) << action << " went out " << times << " times";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

bool switchedOn(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string(v) == "1";
}

/// Every action the journeys listed, each with the journey that sends it soonest (or, with `rank`, the one that many
/// places later); CORVANE_FAIL_ONLY narrows them to those it matches (a regular expression), to look at a few again.
std::vector<ActionHost> sweptActions(const char* build, size_t rank = 0) {
    auto hosts = readSentActions(std::filesystem::path(build) / "sent-actions.txt", rank);
    const char* only = std::getenv("CORVANE_FAIL_ONLY");
    std::regex pick(only && *only ? only : ".*");
    std::erase_if(hosts, [&](const ActionHost& h) { return !std::regex_search(h.action, pick); });
    return hosts;
}

/// A sweep's runs are split into parts that ctest runs side by side: part `part` of `parts` takes every run whose
/// place in the list leaves that remainder, so the long and short runs spread alike.
std::vector<FailedActionRun> shareOf(const std::vector<FailedActionRun>& runs, int part, int parts) {
    std::vector<FailedActionRun> share;
    for (size_t i = 0; i < runs.size(); ++i)
        if (static_cast<int>(i % parts) == part) share.push_back(runs[i]);
    return share;
}

/// Which part of a sweep a test runs, and how late its replies come.
struct SweepPart {
    int part = 0, parts = 1;
    double late = 0;
};
void PrintTo(const SweepPart& p, std::ostream* os) {
    if (p.late > 0) *os << "late by " << p.late << " s, ";
    *os << "part " << p.part + 1 << " of " << p.parts;
}
std::string sweepPartName(const SweepPart& p) {
    std::string name = p.late > 0 ? "By" + std::to_string(static_cast<int>(p.late)) + "s_" : "";
    return name + std::to_string(p.part + 1) + "of" + std::to_string(p.parts);
}

/// Plays each run's journey in a process of its own, CORVANE_FAIL_JOBS at once, with the output of a run with faults
/// kept in the build folder's `logs`; each fault is a failure of the test, and so is a run of the table (not the
/// whole sweep) whose journey no longer sends its action.
std::vector<FailedActionOutcome> playEachInTurn(const std::vector<FailedActionRun>& runs, const char* build,
                                                double seconds, const char* logs, bool all) {
    const char* jobs = std::getenv("CORVANE_FAIL_JOBS");
    auto outcomes = failEachInTurn(runs, jobs ? std::atoi(jobs) : 1, seconds, std::filesystem::path(build) / logs);
    std::string unreached;
    for (auto& o : outcomes) {
        if (!o.reached) unreached += " " + o.run.host.action + " " + describe(o.run) + ";";
        for (auto& f : o.faults)
            ADD_FAILURE() << o.run.host.action << " " << describe(o.run) << " in " << o.run.host.test << ": " << f
                          << " (output: " << o.log << ")";
    }
    std::printf("not reached:%s\n", unreached.empty() ? " none" : unreached.c_str());
    testing::Test::RecordProperty("runs", static_cast<int>(runs.size()));
    testing::Test::RecordProperty("not_reached", unreached);
    if (!all) EXPECT_TRUE(unreached.empty()) << "the table's journeys no longer send:" << unreached;
    return outcomes;
}

}  // namespace

// Every action that the journeys send, failed in turn dropped (status 0), refused (406) and broken (500), each at
// the moment its journey sends it: the journey plays again in a process of its own up to that request, and from the
// spoiled reply on the overlay ends within the client's time-out, the player holds what the servers say, the action
// goes through when tried again, and the back key leads home. The journeys list what they send in the build
// folder's sent-actions.txt; with CORVANE_FAIL_ALL=1 every action on it fails under each status, CORVANE_FAIL_JOBS
// runs at once. Otherwise a few actions of the table below fail. The runs are shared among the parts below.
class EveryActionFailedInTurn : public testing::TestWithParam<SweepPart> {};

TEST_P(EveryActionFailedInTurn, LeavesPlayGoingOn) {
    const char* build = std::getenv("CORVANE_BUILD");
    ASSERT_TRUE(build) << "CORVANE_BUILD names no build folder";
    std::vector<FailedActionRun> runs;
    bool all = switchedOn("CORVANE_FAIL_ALL");
    if (all) {
        auto hosts = sweptActions(build);
        ASSERT_FALSE(hosts.empty()) << "no journey has listed what it sends; run the journeys first";
        for (int status : {0, 406, 500})
            for (auto& h : hosts) runs.push_back({h, status});
    } else {
        // Actions whose failure once left the player stuck, a plain one, the fights' reports of the islands and of
        // the guild war, a report failed in a journey that holds back the fight's end reply past its overlay, and a
        // start failed in a journey that loses that start's reply itself (the failure stands in for the loss).
        const FailedActionRun table[] = {
            {{"game/captain/promote_battle_result", "CaptainJourney.ATrialWonPaysThePromotionAndSurvivesARestart"}, 0},
            {{"game/captain/awaken_battle_end",
              "HeroKitJourney.ThePuppeteerRepeatsItsSkillAndTheSpearmanMarksItsAttackers"},
             406},
            {{"game/auth/platform/change", "OptionsJourney.LoadingAnotherAccountMovesThisDeviceOntoIt"}, 0},
            {{"game/hero/level_up", "HeroJourney.ALevelCostsMagiciteAndSurvivesARestart"}, 500},
            {{"game/arena/arena_end", "ArenaJourney.SeasonPopupsOnceAShownAndASkippedBattleAndARestartKeepsThem"}, 500},
            {{"game/guild_boss/battle_end", "GuildBossJourney.TheVeteranPurifiesTheGradeInAFight"}, 0},
            {{"game/guild_boss/battle_update", "GuildBossJourney.ALateEndReplyLeavesTheFightForThePage"}, 406},
            {{"game/contents/view_cutscene", "StoryJourney.ANewPlayersFirstChaptersPlayOnceEach"}, 406},
            {{"game/contents/view_promote_cutscene", "CaptainJourney.ATrialWonPaysThePromotionAndSurvivesARestart"},
             500},
            {{"game/model/detail_multi",
              "PlatformJourney.ThePublishersSignOutLeadsToTheTitleAndTheBackKeyKeepsItsMessage"},
             0},
            {{"game/abyss/duck_switch_pet", "AbyssJourney.ARuneIsMountedThePeerlessStaysAndTheAltarTakesItsFirstLook"},
             0},
            {{"game/islands/attack_end",
              "IslandsJourney.AnIslandIsTakenInDuelsAtTheFastestSpeedAndStaysTakenAfterARestart"},
             500},
            {{"game/gvg/battle_end", "GVGJourney.ARefusedReportLeadsBackToTheFloors"}, 0},
            {{"game/arena/arena_start", "ArenaJourney.AStartWhoseReplyIsLostShowsTheServersTickets"}, 406},
        };
        runs.assign(std::begin(table), std::end(table));
    }
    runs = shareOf(runs, GetParam().part, GetParam().parts);
    auto outcomes = playEachInTurn(runs, build, 900, "failed-actions", all);
    std::map<int, int> failedBy, faultsBy;
    for (auto& o : outcomes) {
        failedBy[o.run.status] += o.reached ? 1 : 0;
        faultsBy[o.run.status] += o.faults.empty() ? 0 : 1;
    }
    for (int status : {0, 406, 500})
        std::printf("status %d: %d actions failed, %d with faults\n", status, failedBy[status], faultsBy[status]);
}

INSTANTIATE_TEST_SUITE_P(HardToBreakJourney, EveryActionFailedInTurn, testing::Values(SweepPart{0, 2}, SweepPart{1, 2}),
                         [](const testing::TestParamInfo<SweepPart>& info) { return sweepPartName(info.param); });

// The sweep fails each action in a journey whose first send of it went through, where there is one: in a journey
// whose servers refuse it on purpose, its second try meets the same refusal, and its failure tells nothing of what a
// player meets. Among the journeys alike, one that sends it with a tap of its own comes before one whose code asks
// the game directly, then the earlier; a line of an older list, which tells nothing of the reply, counts as gone
// through.
TEST(HardToBreakJourney, TheSweepFailsAnActionInAJourneyWhereItsSendGoesThrough) {
    TempFolder dir("sent-actions");
    {
        std::ofstream list(dir / "sent-actions.txt");
        list << "game/guild/change_notice\tRefused.Notice\t100\ttap changeBtn\t0\n"
             << "game/guild/change_notice\tTaken.Notice\t900\ttap changeBtn\t1\n"
             << "game/hero/level_up\tAsked.LevelUp\t10\t\t1\n"
             << "game/hero/level_up\tOlder.LevelUp\t50\ttap _levelUpBtn\n"
             << "game/mail/receive\tLost.Mail\t10\ttap _receiveBtn\t0\n";
    }
    auto hostsOf = [&](size_t rank) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& h : readSentActions(dir / "sent-actions.txt", rank)) out.emplace_back(h.action, h.test);
        return out;
    };
    using Hosts = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(hostsOf(0), (Hosts{{"game/guild/change_notice", "Taken.Notice"},
                                 {"game/hero/level_up", "Older.LevelUp"},
                                 {"game/mail/receive", "Lost.Mail"}}));
    EXPECT_EQ(hostsOf(1),
              (Hosts{{"game/guild/change_notice", "Refused.Notice"}, {"game/hero/level_up", "Asked.LevelUp"}}));
}

// A replay whose checks all pass but whose process then ends badly is a fault of the sweep: memory the game lost
// before its failed action is found by the leak check at the replay's end, which the sweep reports with the
// sanitizer's summary. The replay is this test again, with memory lost on purpose before the recruitment page asks
// for its data.
TEST(HardToBreakJourney, AReplayThatEndsBadlyAfterItsChecksIsAFault) {
#ifndef CORVANE_LEAK_CHECKED
    GTEST_SKIP() << "the leak check at a replay's end is the sanitizers' build's";
#else
    const std::string self = "HardToBreakJourney.AReplayThatEndsBadlyAfterItsChecksIsAFault";
    if (failedActionPlan()) {
        // The replay: a block nothing points to any more (made on a thread of its own, whose stack goes with it, so
        // that no stale copy of the pointer keeps it found), then the page whose request fails.
        std::thread([] {
            auto* lost = new std::string(200, 'x');
            std::printf("lost a block at %p\n", static_cast<void*>(lost));
        }).join();
        testing_support::DriverOptions options;
        options.account = "veteran";
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(driver.tap("_recruitBtn").ok);
        driver.wait(5);
        ADD_FAILURE() << "the recruitment page sent no request to fail";
        return;
    }
    const char* build = std::getenv("CORVANE_BUILD");
    ASSERT_TRUE(build) << "CORVANE_BUILD names no build folder";
    auto outcomes = failEachInTurn({{{"game/gacha/data", self}, 500}}, 1, 600,
                                   std::filesystem::path(build) / "failed-actions-self");
    ASSERT_EQ(outcomes.size(), 1u);
    auto& o = outcomes.front();
    ASSERT_TRUE(o.reached) << "the replay did not reach its failed request (output: " << o.log << ")";
    std::string faults;
    for (auto& f : o.faults) faults += f + "; ";
    EXPECT_NE(faults.find("after its checks"), std::string::npos) << "the lost memory went unseen: " << faults;
    EXPECT_NE(faults.find("leak"), std::string::npos) << "the fault does not say what the sanitizer found: " << faults;
#endif
}

namespace {
/// How long the sweep holds each reply back (within the server overlay's own limit, and past it), and which part of
/// the sweep a test plays.
class EveryActionAnsweredLate : public testing::TestWithParam<SweepPart> {};
}  // namespace

// Every action that the journeys send, its reply held back (five game seconds, or twenty: past the server overlay's
// own limit of about sixteen, after which it gives up on the reply) at the moment its journey sends it, while the
// player goes on: the same input made again (a double tap), the back key, and another page opened from the bottom
// menu where it shows; past the overlay's limit the same again once it has given up, the input then taken. Once the
// reply has come the overlay ends, the action went to the servers once (a second time only where they take it, as a
// second purchase, or as the player's second try past the overlay), the player holds what the servers say, no error
// is logged (a reply for a page that is gone draws on nothing), a reply past the overlay tells the player once at
// most and opens nothing but its reward list, and the back key leads home from whatever the reply opened. With
// CORVANE_LATE_ALL=1 every action on the journeys' list; otherwise the few of the table below, shared among the
// parts below.
TEST_P(EveryActionAnsweredLate, WhileThePlayerGoesOnLeavesPlayGoingOn) {
    const char* build = std::getenv("CORVANE_BUILD");
    ASSERT_TRUE(build) << "CORVANE_BUILD names no build folder";
    const double late = GetParam().late;
    std::vector<FailedActionRun> runs;
    bool all = switchedOn("CORVANE_LATE_ALL");
    if (all) {
        auto hosts = sweptActions(build);
        ASSERT_FALSE(hosts.empty()) << "no journey has listed what it sends; run the journeys first";
        for (auto& h : hosts) runs.push_back({h, 0, late});
    } else {
        struct Row {
            ActionHost host;
            double late;
            bool overJourney = false;
        };
        const Row table[] = {
            // Within the overlay's limit: a paid level (its overlay takes the second tap), a fight's start whose
            // second tap sends nothing and its report, a name check sent again and taken, a claim whose journey
            // fails its first tries, a stage's progress sent by the game while the player goes to another page, a
            // help the servers refuse, and a move onto another account that restarts the game.
            {{"game/hero/level_up", "HeroJourney.ALevelCostsMagiciteAndSurvivesARestart"}, 5},
            {{"game/wasteland/battle_start", "DungeonsJourney.ARefusedWastelandReportLeadsBackToItsPage"}, 5},
            {{"game/arena/arena_end", "ArenaJourney.SeasonPopupsOnceAShownAndASkippedBattleAndARestartKeepsThem"}, 5},
            {{"game/guild/check_valid", "GuildJourney.ACreationWhoseReplyIsLostLeadsIntoTheNewGuild"}, 5},
            {{"game/mission/limit_clear", "MissionJourney.AFailedOrSlowClaimPaysOnce"}, 5},
            {{"game/stage/stage_progression",
              "NewPlayerJourney.TheCaptainAwakensAndWearsASmeltedColourAsANewCrewAndKeepsBothAfterARestart"},
             5},
            {{"game/farm/water", "OthersThingsJourney.HelpOnAStrangersFarmIsRefusedWithAPopupAndPlayGoesOn"}, 5},
            {{"game/auth/platform/change", "OptionsJourney.LoadingAnotherAccountMovesThisDeviceOntoIt"}, 5},
            // A visitor's look at another player's collection, which the servers refuse: its request raises no
            // overlay, so the second tap meets its button while the first is out.
            {{"game/universal_collection/main", "UniversalCollectionJourney.AVisitorMeetsWhatTheOwnerHides"}, 5},
            // A fight's progress report, while the fight sends its next ones.
            {{"game/guild_cash_boss/battle_update", "GuildBossJourney.ALateCashBossEndReplyLeavesTheFightForThePage"},
             5},
            // A fight's progress report answered after the fight's end went out, whose reply carries the guild
            // coins from before the end's.
            {{"game/guild_boss/battle_update", "GuildBossJourney.TheVeteranPurifiesTheGradeInAFight"}, 5},
            // Past the overlay's limit, each tried again once the overlay gave up: a paid level, and a claim the
            // servers refuse the second time.
            {{"game/hero/level_up", "HeroJourney.ALevelCostsMagiciteAndSurvivesARestart"}, 20},
            {{"game/mission/limit_clear", "MissionJourney.AFailedOrSlowClaimPaysOnce"}, 20},
            // The farm's page asked again past the overlay, whose late reply closed the page for one it could not
            // open, and asked for the farm's atlas behind an overlay that the atlas's reply could not close.
            {{"game/farm/page", "FarmJourney.SeedsCombinedInTheBagAreKeptAcrossARestart"}, 20},
            // A fight's end report whose reply comes past the overlay, which may open no result.
            {{"game/abyss/battle_end", "AbyssJourney.TheChestComesFirstThenAFightOnTheNextFloorAndARestartKeepsThem"},
             20},
            {{"game/fly_island/win", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"}, 20},
            {{"game/gvg/battle_end", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"}, 20},
            {{"game/islands/attack_end", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"},
             20},
            {{"game/level_tower/attack_end", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"},
             20},
            {{"game/tower/tower_infinite_end",
              "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"},
             20},
            {{"game/captain/promote_battle_result", "CaptainJourney.ATrialWonPaysThePromotionAndSurvivesARestart"}, 20},
            {{"game/stage/boss_end", "BattleJourney.AStageBossSinksTheShipOnceAndTheRunQuestionFreezesItMeanwhile"},
             20},
            // A skin bought, whose reply shows its reward list and whose slot asks for it again.
            {{"game/shop/buy_skin", "ShopJourney.ThePrivilegeCardLeadsToTheSpecialTabAndALimitedSkinPackageSells"}, 20},
            // Contents' pages asked for past the overlay, whose late reply opened the page over the one the player
            // went to.
            {{"game/pet/dungeon_page", "CompanionsJourney.ThePetDungeonPaysCrystalsAndThePetAscends"}, 20},
            {{"game/wasteland/page", "DungeonsJourney.ARefusedWastelandReportLeadsBackToItsPage"}, 20},
            // The starry coast's page asked for again past the overlay, whose late reply loaded the coast afresh
            // over the one the second try opened, under a white cover that nothing ended.
            {{"game/starry_coast/page", "StarryCoastJourney.AMapIsChangedDugOutAndFinishedWhichOpensTheNextMaps"}, 20},
            // The ship's page asked for again past the overlay, whose late reply started the covers of a tab screen it
            // could not open, which then stayed up.
            {{"game/corvane/page", "CompanionsJourney.TheRemodelRoomOpensTheFamiliars"}, 20},
            // The endless tower's page asked for again past the overlay, which has the player claim its roll-back
            // reward before anything else.
            {{"game/tower/infinite_page", "TowersJourney.AStarShopPurchaseWhoseReplyIsLostShowsTheServersStars"}, 20},

            // Past the overlay's limit, tried again once it gave up, the first try's reply coming after the
            // second's with the holdings from before it: a pass level's gems, a fruit sale's farm tokens, a sweep's
            // event tokens, a pet's level's crystals, a star shop's stars, the abyss shop's black crystals.
            {{"game/abyss/buy_pass_season_exp", "AbyssJourney.APassLevelWhoseReplyIsLostLeavesTheServersGems"}, 20},
            {{"game/farm/fruit_sell", "FarmJourney.AFruitSoldFromTheWarehousePaysTokensAndARestartKeepsTheRest"}, 20},
            {{"game/event/dungeon_sweep",
              "EventContentsJourney.DungeonActionsWhoseRepliesAreLostShowTheServersTicketsAndFloors"},
             20},
            {{"game/pet/level_up", "CaptainAndCompanionsFaultsJourney.ARefusedEnchantAndALatePetLevelLoseNothing"}, 20},
            {{"game/tower/infinite_buy", "TowersJourney.TheEndlessTowersRankingAndStarShop"}, 20},
            {{"game/abyss/shop_buy", "AbyssJourney.TheChestComesFirstThenAFightOnTheNextFloorAndARestartKeepsThem"},
             20},
            // The same with a fight's start, whose first reply started the fight over with its own id, which the
            // fight's end then reported.
            {{"game/captain/awaken_battle_start", "CaptainJourney.AnAwakenedCaptainChangesJobWinsStarsAndKeepsItAll"},
             20},
            {{"game/arena/arena_start", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"}, 20},
            {{"game/fly_island/start", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"}, 20},
            {{"game/magicite_mine/battle_start",
              "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"},
             20},
            {{"game/pet/dungeon_battle_start", "CompanionsJourney.ThePetDungeonPaysCrystalsAndThePetAscends"}, 20},
            {{"game/soul_dungeon/start", "WholeGameJourney.TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart"},
             20},
            // A suggestion's seen-report answered past the overlay, which let the next suggestion open over the page
            // the player went to; and the stage boss's start, which started the fight over it.
            {{"game/in_app/view_popup", "ShopAndRecruitFaultsJourney.AFailedCatalogueReloadDoesNotStopTheSuggestions"},
             20},
            {{"game/holiday_event/view_popup",
              "EventShopsJourney.AReturningPlayerMeetsTheHolidayPackageAtHomeFirstAndOnce"},
             20},
            {{"game/stage/boss_start", "BattleJourney.ABossFightBlendsToTheBossCountsItsBarAndFreezesOnTheRunQuestion"},
             20},
            // Within the overlay's limit, a claim whose gems other replies set too while it is out: within the
            // overlay the replies are taken as they come, whatever their requests' order.
            {{"game/farm/atlas_unlock", "FarmJourney.AnAtlasRewardAnsweredLostOrCutShortShowsTheServersAtlasAndGems"},
             5},
            // A paid creation whose only journey loses its reply, held back past the overlay in place of that loss.
            {{"game/guild/create", "GuildJourney.ACreationWhoseReplyIsLostLeadsIntoTheNewGuild"}, 20, true},
        };
        for (auto& row : table)
            if (row.late == late) runs.push_back({row.host, 0, late, row.overJourney});
    }
    runs = shareOf(runs, GetParam().part, GetParam().parts);
    auto outcomes = playEachInTurn(runs, build, 600, "late-actions", all);
    // An action whose journey fails or loses each of its requests itself is never answered late there: it is tried
    // from the next journeys that send it.
    for (size_t rank = 1; all && rank <= 2; ++rank) {
        std::map<std::string, FailedActionOutcome*> unreached;
        for (auto& o : outcomes)
            if (!o.reached) unreached[o.run.host.action] = &o;
        std::vector<FailedActionRun> again;
        for (auto& h : sweptActions(build, rank))
            if (unreached.count(h.action)) again.push_back({h, 0, late});
        if (again.empty()) break;
        for (auto& o : playEachInTurn(again, build, 600, "late-actions", all)) *unreached[o.run.host.action] = o;
    }
    // An action that only such journeys send (a purchase whose every reply each of them loses) has its reply held
    // back in place of the journey's first loss of it.
    if (all) {
        std::vector<FailedActionRun> over;
        for (auto& o : outcomes)
            if (!o.reached) over.push_back({o.run.host, 0, late, true});
        auto held = playEachInTurn(over, build, 600, "late-actions", all);
        for (size_t i = 0, k = 0; i < outcomes.size() && k < held.size(); ++i)
            if (!outcomes[i].reached) outcomes[i] = held[k++];
    }
    int answered = 0, clean = 0;
    for (auto& o : outcomes) {
        answered += o.reached ? 1 : 0;
        clean += o.reached && o.faults.empty() ? 1 : 0;
    }
    std::printf("late by %d s: %d actions answered late, %d clean, %d with faults\n", static_cast<int>(late), answered,
                clean, answered - clean);
}

INSTANTIATE_TEST_SUITE_P(HardToBreakJourney, EveryActionAnsweredLate,
                         testing::Values(SweepPart{0, 2, 5}, SweepPart{1, 2, 5}, SweepPart{0, 4, 20},
                                         SweepPart{1, 4, 20}, SweepPart{2, 4, 20}, SweepPart{3, 4, 20}),
                         [](const testing::TestParamInfo<SweepPart>& info) { return sweepPartName(info.param); });

// The requests the game makes by itself and sends again in silence, each failed in a row with the servers' error: a
// failure that the next try mends tells nothing; the failures in a row up to the limit tell the player once, in a
// toast of their own words; further failures say no more, and after one that goes through the count starts again.
TEST(HardToBreakJourney, RequestsTheGameMakesByItselfTellOnlyOfFailuresInARow) {
    struct Case {
        const char* name;
        const char* action;
        int limit;
        const char* text;
        std::function<void(Driver&)> enter;
        std::function<void(Driver&)> ask;
    } cases[] = {
        // The stage's fights stand still, so that no stage won saves in between.
        {"the stage's progress save", "player/sync", 2, "PLAYER.SYNC_FAILED",
         [](Driver&) { features::CombatMain::instance()->SetCombatPause(true); },
         [](Driver& driver) {
             features::PlayerDataSet::SaveData(true, false);
             driver.wait(0.5);
         }},
        {"the chat's poll", "chat/chat_list", 3, "CHAT.POLL_FAILED", [](Driver&) {},
         [](Driver& driver) {
             features::ChatLogic::getAllChatList(nullptr, features::ChatDataSet::curChatChannel, false, false);
             driver.wait(0.5);
         }},
        // The map asks again a minute after its last refresh.
        {"the islands map's refresh", "islands/map", 3, "ISLANDS.MAP_REFRESH_FAILED",
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(openIslands(driver));
             driver.wait(61);
         },
         [](Driver& driver) {
             int before = driver.sent("game/islands/map").count;
             for (int i = 0; i < 700 && driver.sent("game/islands/map").count == before; ++i) driver.wait(0.1);
             driver.wait(0.5);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_NO_FATAL_FAILURE(c.enter(driver));
        std::string words = foundation::Locale::get(c.text);
        auto failInARow = [&](int count) {
            int sent = driver.sent(std::string("game/") + c.action).count;
            int told = UIManager::toldCount();
            for (int i = 0; i < count; ++i) {
                driver.fail(c.action, 500);
                c.ask(driver);
            }
            EXPECT_GE(driver.sent(std::string("game/") + c.action).count, sent + count) << "asked each time";
            return UIManager::toldCount() - told;
        };
        EXPECT_EQ(failInARow(c.limit - 1), 0) << "told before the limit";
        int told = UIManager::toldCount();
        driver.fail(c.action, 500);
        c.ask(driver);
        EXPECT_EQ(UIManager::toldCount() - told, 1) << "told at the limit";
        EXPECT_NE(toastsShown().find(words), std::string::npos) << "told in other words: " << toastsShown();
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a popup for a request the player did not make";
        EXPECT_EQ(failInARow(2), 0) << "told again while failing";
        // One that goes through starts the count again.
        c.ask(driver);
        EXPECT_EQ(failInARow(c.limit - 1), 0) << "told again after a success";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading());
        EXPECT_TRUE(driver.home().ok);
        for (auto& e : driver.unexpectedErrors())
            if (e.find("fail500") == std::string::npos) ADD_FAILURE() << "error logged: " << e;
    }
}

// The tables a first sign-in downloads, dropped (status 0), refused (406) or broken (500): the error shows, and the
// player's way on, the message answered and the start button tapped again, leads through the opening to the stage.
TEST(HardToBreakJourney, AFailedTableDownloadAtSignInLeadsOnToTheStage) {
    for (int status : {0, 406, 500}) {
        SCOPED_TRACE("status " + std::to_string(status));
        testing_support::DriverOptions options;
        options.account = "veteran";
        options.title = true;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        // What the journeys before sent in this process is counted too.
        auto asked = [&, before = driver.sent("game/model/detail_multi").count] {
            return driver.sent("game/model/detail_multi").count - before;
        };
        driver.fail("model/detail_multi", status);
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        for (int i = 0; i < 40 * Driver::kFrameRate && asked() < 1; ++i) driver.frames(1);
        ASSERT_EQ(asked(), 1) << "the sign-in did not ask for the tables";
        driver.wait(1);
        EXPECT_TRUE(UIManager::isActive(UI::Type::SystemPopup) || UIManager::isActive(UI::Type::alert) ||
                    UIManager::isActive(UI::Type::CommonPopup))
            << "no error shows";
        // The way on: the message answered, the start button tapped again once it is back, the opening played.
        for (int i = 0; i < 4 && (UIManager::isActive(UI::Type::SystemPopup) || UIManager::isActive(UI::Type::alert) ||
                                  UIManager::isActive(UI::Type::CommonPopup));
             ++i) {
            if (!driver.tap("_yesBtn").ok && !driver.tap("_confirmBtn").ok) driver.back();
            driver.wait(0.5);
        }
        for (int i = 0; i < 60 && !driver.find("_startBtn"); ++i) driver.wait(0.5);
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << "the start button does not come back: " << why;
        EXPECT_TRUE(driver.passOpening(&why)) << why;
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain)) << "the way on does not reach the stage";
        EXPECT_GE(asked(), 2) << "the tables were not asked for again";
    }
}

// The same seed and the same taps play the same run, so that a fault a random run finds is found again.
TEST(HardToBreakJourney, TheSameSeedPlaysTheSameRandomRun) {
    auto play = [] {
        testing_support::DriverOptions options;
        options.account = "veteran";
        options.seed = 11;
        Driver driver(options);
        std::string why;
        if (!driver.start(&why)) return "did not start: " + why;
        driver.servers().takeRequests();
        driver.monkey(150);
        std::string out;
        for (auto& r : driver.servers().takeRequests()) {
            out += r.site + " " + r.action;
            // The event log's app_time counts real seconds since the start, which a loaded machine stretches.
            for (auto& [k, v] : r.fields)
                out += " " + k + "=" +
                       (k == "data" ? std::regex_replace(v, std::regex("app_time:[0-9]+"), "app_time") : v);
            out += " -> " + std::to_string(r.status) + "\n";
        }
        for (auto& s : driver.screens()) out += s + " ";
        return out;
    };
    auto first = play();
    auto second = play();
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 5) << first;
    EXPECT_EQ(first, second);
}

// A second start in one process counts towards its periodic server-time check from nothing, as a fresh process
// does: otherwise the check comes early, at a moment the earlier start decided, and a seed replays differently.
TEST(HardToBreakJourney, ASecondStartCountsTowardsItsServerTimeCheckAfresh) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 9;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        driver.wait(30);
        ASSERT_GE(features::PlayerLogic::checkTime(), 20) << "the check counts the one-second ticks";
    }
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    EXPECT_LT(features::PlayerLogic::checkTime(), 15) << "the count goes on from the earlier start";
}

// A start left while the prologue plays takes its scenes with it: the next start in the same process sees no
// prologue and its back key asks, at the stage, whether to quit.
TEST(HardToBreakJourney, AStartLeftInThePrologueLeavesTheNextStartsBackKeyWorking) {
    using foundation::SceneManager;
    {
        testing_support::DriverOptions options;
        options.title = true;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        for (int i = 0; i < 120 && !SceneManager::checkSceneActive(foundation::SceneType::Cutscene); ++i)
            driver.wait(0.5);
        ASSERT_TRUE(SceneManager::checkSceneActive(foundation::SceneType::Cutscene)) << "the prologue did not start";
    }
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    EXPECT_FALSE(SceneManager::checkSceneActive(foundation::SceneType::Cutscene));
    driver.back();
    EXPECT_TRUE(driver.until("CommonPopup", 2).ok) << "the back key at the stage asks whether to quit";
}

// A game closed just as its stage opens, its first requests still out, takes the overlay's wait for their replies
// along: in the next start an overlay closes when its own wait ends, so it does not stay up, taking the taps and the
// back key, until its countdown runs out.
TEST(HardToBreakJourney, AStartClosedWithRequestsOutLeavesTheNextStartsOverlayClosingOnItsOwn) {
    using foundation::LoadingManager;
    using foundation::LoadingType;
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.passOpening(&why)) << why;
        ASSERT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server)) << "no request is out as the stage opens";
    }
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    EXPECT_EQ(foundation::ServerLoadingLateResponsePolicy::Shared().openSessionCount(), 0u)
        << "the title still waits for the last start's replies";
    foundation::ServerOverlay::show();
    foundation::ServerOverlay::hide();
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the overlay stays up after its wait ended";
}

// A ship component drawn and left undecided belongs to its start: the next start in the same process holds none
// but those its own login brings.
TEST(HardToBreakJourney, AComponentLeftUndecidedIsNotTheNextStartsToo) {
    using features::CorvaneComponentDataSet;
    testing_support::DriverOptions options;
    options.account = "veteran";
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_FALSE(CorvaneComponentDataSet::IsExistTemp());
        features::CorvaneComponentLogic::Pick([](int64_t) {});
        driver.wait(1);
        ASSERT_TRUE(CorvaneComponentDataSet::IsExistTemp()) << "the draw was not made";
    }
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    EXPECT_FALSE(CorvaneComponentDataSet::IsExistTemp());
}

// After the account is reset, the message asks for a restart; behind it the old account's play sends nothing more,
// so the fresh account on the servers refuses no stage won and no save.
TEST(HardToBreakJourney, AResetAccountSendsNoMorePlayBeforeTheRestart) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 10;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    features::PlayerLogic::resetPlayer();
    ASSERT_TRUE(driver.until("SystemPopup").ok);
    driver.servers().takeRequests();
    driver.wait(90);
    for (auto& r : driver.servers().takeRequests())
        EXPECT_TRUE(r.action != "stage/elite_progression" && r.action != "player/sync" &&
                    r.action != "stage/stage_progression")
            << "sent after the reset: " << r.action;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A reset whose reply is lost or broken may have reset the account or not: the old account's play stops as after a
// reset, and the message's button starts the game again, which signs in to whichever account the servers hold.
TEST(HardToBreakJourney, AResetWithNoSoundReplyStopsPlayAndStartsAgain) {
    for (int status : {0, 500}) {
        SCOPED_TRACE("status " + std::to_string(status));
        testing_support::DriverOptions options;
        options.account = "veteran";
        options.seed = 10;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        driver.fail("auth/reset/ambrisk", status);
        features::PlayerLogic::resetPlayer();
        ASSERT_TRUE(driver.until("SystemPopup").ok);
        driver.servers().takeRequests();
        driver.wait(90);
        for (auto& r : driver.servers().takeRequests())
            EXPECT_TRUE(r.action != "stage/elite_progression" && r.action != "player/sync" &&
                        r.action != "stage/stage_progression")
                << "sent after the failed reset: " << r.action;
        ASSERT_TRUE(driver.tap("_yesBtn").ok);
        driver.wait(0.5);
        EXPECT_TRUE(engine::Application::quitting()) << "the message does not start the game again";
    }
}

// A reset the servers refuse leaves everything as it was: the refusal is told, and play goes on.
TEST(HardToBreakJourney, AResetTheServersRefuseLeavesPlayGoingOn) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 10;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.fail("auth/reset/ambrisk", 406);
    features::PlayerLogic::resetPlayer();
    driver.wait(1);
    EXPECT_FALSE(features::PlayerStageInfo::SyncStop) << "a refused reset stopped the saves";
    EXPECT_TRUE(features::PlayerLogic::autoSaveRunning()) << "a refused reset stopped the autosave";
    driver.servers().takeRequests();
    driver.wait(90);
    int syncs = 0;
    for (auto& r : driver.servers().takeRequests()) syncs += r.action == "player/sync";
    EXPECT_GT(syncs, 0) << "play stopped after a refused reset";
    EXPECT_FALSE(engine::Application::quitting());
}

// Nothing that signs the player in reaches the log: not the session, the device's id, the client's key, nor any
// value written after a token's or a password's name.
TEST(HardToBreakJourney, NoTokenKeyOrLoginDataReachesTheLog) {
    std::vector<std::string> lines;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        lines.emplace_back(line);
    });
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 8;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto taps = driver.monkey(150);
    EXPECT_TRUE(taps.ok) << taps.output;
    std::vector<std::string> secrets = {"sandbox-client-key"};
    for (auto& name : driver.servers().accountNames()) {
        auto account = driver.servers().storedAccount(name);
        auto* notes = account ? account->if_contains("_sandbox") : nullptr;
        if (!notes || !notes->is_object()) continue;
        for (auto* key : {"session", "device"})
            if (auto* v = notes->as_object().if_contains(key); v && v->is_string() && v->as_string().size() >= 8)
                secrets.emplace_back(v->as_string());
    }
    engine::Log::unlisten(listener);
    ASSERT_GE(secrets.size(), 3u) << "the servers hold no session";
    std::regex named(R"((token|password|passwd|secret|session)[\"']?\s*[=:]\s*[\"']?[0-9A-Za-z+/_-]{16,})",
                     std::regex::icase);
    EXPECT_GT(lines.size(), 100u);
    for (auto& line : lines) {
        for (auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in the log: " << line;
        EXPECT_FALSE(std::regex_search(line, named)) << "a token in the log: " << line;
    }
}

}  // namespace hard_to_break_journey
