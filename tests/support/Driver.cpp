#include "support/Driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "app/Game.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/LoadingOverlays.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "others/OthersText.h"
#include "server/Sandbox.h"
#include "support/EngineFixture.h"
#include "support/FailedAction.h"
#include "support/SandboxLink.h"
#include "support/ScreenAudit.h"
#include "support/ScreenWays.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace testing_support {
namespace {
constexpr double kFrame = 1.0 / Driver::kFrameRate;
// The servers' clock starts here in every run, so runs repeat: a Thursday, 09:00 server time.
constexpr int64_t kServerStart = 1767315600;

std::string env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

/// The first canvas, group and label of an object that are not being destroyed, as getComponent finds them. The
/// check after every frame asks this of every object on screen, so what a class of component is, is found once
/// for each class: three casts of every component a frame cost more than the frame that was checked.
struct Parts {
    const engine::Canvas* canvas = nullptr;
    const engine::CanvasGroup* group = nullptr;
    const engine::Label* label = nullptr;
};
Parts partsOf(const GameObject& o) {
    enum : uint8_t { kCanvas = 1, kGroup = 2, kLabel = 4 };
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    Parts parts;
    for (const auto& c : o.components()) {
        const engine::Component& component = *c;
        auto [it, fresh] = kinds.try_emplace(&typeid(component), 0);
        if (fresh)
            it->second = (dynamic_cast<engine::Canvas*>(c.get()) ? kCanvas : 0) |
                         (dynamic_cast<engine::CanvasGroup*>(c.get()) ? kGroup : 0) |
                         (dynamic_cast<engine::Label*>(c.get()) ? kLabel : 0);
        uint8_t kind = it->second;
        if (!kind || c->isDestroyed()) continue;
        if ((kind & kCanvas) && !parts.canvas) parts.canvas = static_cast<const engine::Canvas*>(c.get());
        if ((kind & kGroup) && !parts.group) parts.group = static_cast<const engine::CanvasGroup*>(c.get());
        if ((kind & kLabel) && !parts.label) parts.label = static_cast<const engine::Label*>(c.get());
    }
    return parts;
}

/// Whether an object's own canvas and group let it show. A walk from the roots that skips what does not show need
/// not look above each object again.
bool showsBelowShown(const Parts& parts) {
    if (parts.canvas && !parts.canvas->enabled()) return false;
    if (parts.group && parts.group->alpha <= 0.01f) return false;
    return true;
}

/// Whether the object and every canvas and group above it let it show.
bool shows(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const GameObject* p = &o; p; p = p->parent())
        if (!showsBelowShown(partsOf(*p))) return false;
    return true;
}

const engine::Rect kScreen{0, 0, engine::Screen::designWidth, engine::Screen::designHeight};

/// The test that runs now, "Suite.Name", or empty outside a test (the scripted driver, the gallery).
std::string currentTest() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

/// What the game sent during one test, kept across the drivers it makes: a restart is a second driver, and a
/// failure planned for the nth request of an action counts from the test's start.
struct TestSends {
    std::string test;
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    std::map<std::string, Driver::Sent> sent;
    /// The first request of each action: milliseconds into the test, the input that led to it, and whether its
    /// reply went through (neither refused nor failed by the servers, nor lost or cut short by the test).
    struct First {
        std::string action;
        long long ms;
        std::string step;
        bool through;
    };
    std::vector<First> firsts;
    size_t written = 0;
};

TestSends& testSends() {
    static TestSends sends;
    if (auto name = currentTest(); name != sends.test) {
        sends = TestSends{};
        sends.test = name;
    }
    return sends;
}

/// "game/hero/promote" from the address of a request; empty for the sites that are not actions (content, logs).
std::string actionOf(const std::string& url) {
    auto scheme = url.find("://");
    auto path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos) return {};
    auto end = url.find('?', path);
    std::string action = url.substr(path + 1, end == std::string::npos ? std::string::npos : end - path - 1);
    bool site = action.rfind("game/", 0) == 0 || action.rfind("service/", 0) == 0;
    return site ? action : std::string();
}
}  // namespace

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

namespace {
/// Whether a label shows a raw text key, with its plain text in `plain` when it does. Every label is asked after
/// every frame, and most keep their text, so the answer is kept by text.
bool showsRawKey(const engine::Label& label, std::string& plain) {
    // Looked up by the label's own text, with no key made for it: a map for plain texts and one for markup.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    static std::unordered_map<std::string, bool, Hash, std::equal_to<>> known[2];
    auto& texts = known[label.style().markup ? 1 : 0];
    auto it = texts.find(std::string_view(label.text()));
    if (it != texts.end() && !it->second) return false;
    plain = label.plainText();
    bool raw = looksLikeTextKey(plain);
    if (it == texts.end()) {
        if (texts.size() > 50000) texts.clear();
        texts.emplace(label.text(), raw);
    }
    return raw;
}

/// Texts still showing their key are faults of the run, like an error line.
void noteRawKeys(std::vector<std::string>& unexpected, std::set<std::string>& seen) {
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](GameObject& o) {
                // Run after every frame: each object is looked at once, its parents having been passed on the way.
                if (!o.activeInHierarchy()) return false;
                Parts parts = partsOf(o);
                if (!showsBelowShown(parts)) return false;
                if (const auto* label = parts.label) {
                    std::string text;
                    if (showsRawKey(*label, text) && seen.insert(o.path() + text).second)
                        unexpected.push_back("raw text key on screen: " + text + " at " + o.path());
                }
                return true;
            });
}

/// Other players' texts, as the servers spoil them, shown wrongly: read as markup, with a control or reordering mark
/// drawn, running out of their box, over another text or off the screen. Looked at when such a text shows that was
/// not seen before (a new screen, a list's new rows); each fault is told once.
void noteOthersWords(std::vector<std::string>& unexpected, std::set<std::string>& seen) {
    const std::string mark(sandbox::kOthersMark);
    std::set<std::string> fresh;  // the paths of spoiled texts not seen before
    for (auto* label : shownLabels(nullptr))
        if (label->text().find(mark) != std::string::npos) {
            auto path = label->gameObject().path();
            if (seen.insert(path + "\n" + label->text()).second) fresh.insert(path);
        }
    if (fresh.empty()) return;
    // Each screen by itself: one drawn over another covers its texts, it does not run into them.
    std::vector<ScreenFault> faults;
    ScreenAudit audit;
    for (auto type : UIManager::shownTypes()) {
        auto* row = UIMeta::find(type);
        auto* root = row ? row->obj.tryGet() : nullptr;
        if (!root) continue;
        for (auto& f : othersWords(root).faults) faults.push_back(f);
        for (auto& f : audit.check(root))
            if (f.kind == "clipped text" || f.kind == "overlapping text" || f.kind == "off screen" ||
                f.kind == "no height")
                faults.push_back(f);
    }
    for (auto& f : faults) {
        auto over = f.detail.rfind("over ", 0) == 0 ? f.detail.substr(5) : std::string();
        if (!fresh.count(f.where) && !fresh.count(over)) continue;
        if (seen.insert("fault\n" + f.kind + "\n" + f.where).second)
            unexpected.push_back("other player's text shown wrongly: " + f.kind + " at " + f.where +
                                 (f.detail.empty() ? "" : " (" + f.detail + ")"));
    }
}
}  // namespace

struct Driver::Impl {
    DriverOptions options;
    fs::path data;
    std::unique_ptr<TempFolder> ownData;  // the folder of a run given none
    std::unique_ptr<sandbox::Sandbox> servers;
    std::shared_ptr<engine::ManualClock> clock;
    std::vector<std::string> unexpected;
    int listener = 0;
    int expectedFailures = 0;  // spoiled replies whose error lines are expected
    bool garbling = false;
    bool started = false;
    double sinceServerSecond = 0;
    std::set<std::string> reached;               // screen types the game showed during the run
    std::map<std::string, bool> openedDirectly;  // shown by open(), not by the game, while they stay up; seen yet
    std::vector<UI::Type> lastShown;             // the screens up at the last frame
    bool openedSince = false;                    // whether open() was used since
    std::set<std::string> rawKeysSeen;
    bool checkRawKeys = true;
    std::set<std::string> othersSeen;  // other players' texts looked at, and the faults told of them
    double screensStill = 0;           // game time since the screens up last changed
    std::mt19937_64 monkeyRandom{1};
    int monkeyBlocked = 0;            // random taps in a row that found every button covered
    std::vector<std::string> inputs;  // the latest input commands, oldest first

    void noteInput(std::string line) {
        if (inputs.size() >= 6) inputs.erase(inputs.begin());
        inputs.push_back(std::move(line));
    }
    // The failure that this run plans (failedActionPlan) has been answered (or its late reply is under way), and its
    // checks are under way.
    bool spoiled = false, checking = false;
    std::set<std::string> spoiledByTests;  // actions whose next reply the test has spoiled or lost
    int sentToHoldBack = 0;                // requests of a late plan's action that the test does not spoil

    /// Whether a late plan held over the journey's own failures takes this action's next reply, not the test's
    /// failure or loss of it.
    bool heldInsteadOfSpoiled(const std::string& action) const {
        auto& plan = failedActionPlan();
        return plan && plan->lateBy > 0 && plan->overJourney && !spoiled &&
               plan->action.substr(plan->action.find('/') + 1) == action;
    }

    /// Hands a request to the servers, counting what the game sends and spoiling (or holding back) the reply that a
    /// planned failure names.
    engine::InProcessHttpClient::Reply exchange(Driver& driver, const engine::InProcessHttpClient::Handler& servers,
                                                const engine::HttpRequest& request) {
        auto action = actionOf(request.url);
        if (action.empty()) return servers(request);
        auto& sends = testSends();
        auto& sent = sends.sent[action];
        ++sent.count;
        auto& plan = failedActionPlan();
        auto named = action.substr(action.find('/') + 1);
        // A reply the test itself spoils is not one to hold back: its failure comes at once.
        bool spoiledByTest = spoiledByTests.erase(named) > 0;
        if (plan && plan->lateBy > 0 && !spoiledByTest && action == plan->action) ++sentToHoldBack;
        bool spoil = plan && !spoiled && action == plan->action &&
                     (plan->lateBy > 0 ? !spoiledByTest && sentToHoldBack == plan->nth : sent.count == plan->nth);
        if (spoil && plan->lateBy > 0)
            driver.delay(named, plan->lateBy);
        else if (spoil)
            driver.fail(named, plan->status);
        spoiledByTests.erase(named);
        auto reply = servers(request);
        sent.lastStatus = reply.status;
        if (sent.count == 1) {
            auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sends.began);
            sends.firsts.push_back({action, static_cast<long long>(ms.count()), driver.lastInput(),
                                    reply.status == 200 && !spoiledByTest});
        }
        spoiled = spoiled || spoil;
        return reply;
    }

    /// Adds the actions this test sent first to the build's list, which the run that fails each action in turn
    /// reads. The random runs, whose actions are not repeatable, and a run that fails one on purpose add nothing.
    void recordSent() {
        const char* build = std::getenv("CORVANE_BUILD");
        auto& sends = testSends();
        if (!build || sends.test.empty() || sends.test.rfind("HardToBreakJourney", 0) == 0 ||
            sends.test.find("/RandomTaps") != std::string::npos || failedActionPlan())
            return;
        std::string text;
        for (; sends.written < sends.firsts.size(); ++sends.written) {
            auto& f = sends.firsts[sends.written];
            text += f.action + "\t" + sends.test + "\t" + std::to_string(f.ms) + "\t" + f.step + "\t" +
                    (f.through ? "1" : "0") + "\n";
        }
        if (text.empty()) return;
        // One write on a file opened for appending: tests running side by side do not mix their lines.
        int fd = ::open((fs::path(build) / "sent-actions.txt").c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0) return;
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }

    void frame(double seconds = kFrame) {
        clock->advance(seconds);
        sinceServerSecond += seconds;
        while (sinceServerSecond >= 1.0) {
            sinceServerSecond -= 1.0;
            ServerWork work;
            servers->moveClock(1);
        }
        engine::Application::frame(seconds);
        // Over a real socket the servers answer in real time; while an exchange is out, let the frames keep pace
        // with the clock instead of racing through the client's time-outs.
        if (options.realHttp && engine::HttpClient::current().running())
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kFrame * 1000)));
        // The same screens as at the last frame, and none opened since: nothing new to note.
        auto types = UIManager::shownTypes();
        screensStill += seconds;
        if (types == lastShown && !openedSince) return;
        screensStill = 0;
        lastShown = std::move(types);
        openedSince = false;
        std::set<std::string> shown;
        for (auto t : lastShown) shown.insert(engine::enumName(t));
        // A screen may take a few frames to come up; it leaves the list once it has been up and is gone.
        for (auto it = openedDirectly.begin(); it != openedDirectly.end();) {
            bool up = shown.count(it->first) > 0;
            it->second = it->second || up;
            it = it->second && !up ? openedDirectly.erase(it) : std::next(it);
        }
        for (auto& s : shown)
            if (!openedDirectly.count(s)) reached.insert(s);
    }

    /// Adds the screens this run showed to the build's list, which the gallery reads for "never reached".
    void recordReached() {
        const char* build = std::getenv("CORVANE_BUILD");
        if (!build || reached.empty()) return;
        std::ofstream out(fs::path(build) / "reached-screens.txt", std::ios::app);
        for (auto& r : reached) out << r << "\n";
    }
};

Driver::Driver(DriverOptions options) : _impl(std::make_unique<Impl>()) {
    auto& m = *_impl;
    m.options = std::move(options);
    m.monkeyRandom.seed(m.options.seed);
    if (m.options.dataDir.empty()) {
        m.ownData = std::make_unique<TempFolder>("drive", TempFolder::Naming::Unique);
        m.data = m.ownData->path();
    } else {
        m.data = m.options.dataDir;
        fs::create_directories(m.data);
    }
}

Driver::~Driver() {
    stop();
    _impl->ownData.reset();
}

bool Driver::start(std::string* why) {
    auto& m = *_impl;
    auto say = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::string root = env("CORVANE_ROOT", fs::current_path().string());
    std::string build = env("CORVANE_BUILD", root + "/build/dev");

    sandbox::SandboxOptions so;
    so.dataDir = m.data / "sandbox";
    so.account = m.options.account;
    so.contentDir = m.options.packageDir.empty() ? build + "/package" : m.options.packageDir;
    so.root = root;
    so.seed = m.options.seed;
    so.clockStart = kServerStart;
    if (m.options.chinese) so.speech = sandbox::Speech::Chinese;
    so.extra = m.options.serverExtra;
    m.servers = std::make_unique<sandbox::Sandbox>(so);
    if (m.options.hostileText) m.servers->configure([](sandbox::Switches& s) { s.hostileText = true; });
    if (m.options.beforeBoot) m.options.beforeBoot(*m.servers);

    m.listener = engine::Log::listen([&m](engine::LogLevel level, std::string_view line) {
        if (foundation::Log::severity(level, line) != engine::LogLevel::Error || isAdvertisingIdRecord(line)) return;
        if (m.garbling) return;
        if (m.expectedFailures > 0) {
            --m.expectedFailures;
            return;
        }
        m.unexpected.emplace_back(line);
    });

    app::GameOptions go;
    go.app.headless = true;
    go.app.fast = true;
    go.dataFolder = (m.data / "client").string();
    go.packageDir = m.options.packageDir.empty() ? build + "/package" : m.options.packageDir;
    go.layoutsDir = root + "/content";
    go.seed = m.options.seed;
    go.profile = m.options.profile;
    // The device's clock reads the servers' moment as the game starts: the servers' clock goes on from where an
    // earlier run with the same data left it (and from any time away set above), as a phone's clock goes on while the
    // game is closed, so a restart shows the servers' times on the same clock face as the first start.
    m.clock = std::make_shared<engine::ManualClock>(m.servers->now() * 1000, 0);
    go.clock = m.clock;
    std::string base;
    if (m.options.realHttp) {
        int port = m.servers->listen(0);
        if (port <= 0) return say("the servers could not listen on loopback");
        base = "http://127.0.0.1:" + std::to_string(port);
    } else {
        base = "http://127.0.0.1:1";
        go.http = std::make_shared<engine::InProcessHttpClient>(
            [this, servers = sandboxHandler(*m.servers)](const engine::HttpRequest& request) {
                return _impl->exchange(*this, servers, request);
            });
    }
    fs::create_directories(m.data / "client");
    auto config = m.data / "client.cfg";
    std::ofstream(config) << "profile=live\nservice_url=" << base << "/service\ngame_url=" << base
                          << "/game\nlog_url=" << base << "/log\ncontent_url=" << base << "/content\ngeoip_url=" << base
                          << "/geoip\ntracking_url=" << base
                          << "/tracking/\nclient_key=sandbox-client-key\nasset_mode=host\ncompany_content_url=" << base
                          << "/company\nresource_access_text=CORVANE_INNER_NETWORK\n"
                          // The stand-in SDKs answer by themselves unless a run asks for their dialogs.
                          << "sdk_prompts=0\n"
                          << (m.options.chinese ? "texts=packaged\n" : "") << m.options.extraConfig;
    go.configPath = config.string();
    if (!app::Game::boot(go)) return say("the client did not start");
    // Pixels only for shots: the game runs the same with or without them.
    engine::Renderer::rasterize = false;
    m.started = true;

    if (m.options.title) {
        // At the title once its start button shows: the assets are up by then.
        for (int i = 0; i < 30 * kFrameRate && !find("_startBtn"); ++i) frames(1);
        if (m.options.atTitle && find("_startBtn")) m.options.atTitle();
        frames(kFrameRate);
        return true;
    }
    // Through the title as a player goes: agree to the terms once, then start.
    for (int i = 0; i < 30 * kFrameRate && !find("_startBtn"); ++i) frames(1);
    if (!find("_startBtn")) return say("the title's start button did not show within 30 s");
    // As a player would, let the title settle: a second start shows the button before it answers.
    frames(kFrameRate);
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        if (auto r = tap("_agreeToggle"); !r.ok) return say(r.output);
    if (auto r = tap("_startBtn"); !r.ok) return say(r.output);
    // The main stage runs when its heads-up display is shown; then the entry popups are closed.
    for (int i = 0; i < 120 * kFrameRate; ++i) {
        frames(1);
        if (!m.options.watchOpening) skipCutscene();
        if (UIManager::isActive(UI::Type::TutorialCapatinCustom)) {
            std::string why;
            if (!createCaptain("Captain", &why)) return say("the captain's card could not be filled in: " + why);
        }
        if (UIManager::isActive(UI::Type::StageMain)) {
            closeDayPopups();
            return true;
        }
    }
    return say("the main stage did not start within 120 s of game time; screens: " + [&] {
        std::string s;
        for (auto& n : screens()) s += n + " ";
        return s;
    }());
}

bool Driver::createCaptain(const std::string& name, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // Each step waits, as a player does, until its button shows and nothing eases over it.
    auto step = [&](const std::string& node) -> bool {
        Result r{false, "tap: no visible " + node};
        for (int i = 0; i < 30 * kFrameRate && !r.ok; ++i) {
            frames(1);
            if (find(node)) r = tap(node);
        }
        if (!r.ok) fail(r.output);
        return r.ok;
    };
    // A card already partly filled in (its name sent again after a failed reply) is taken up where it stands: the
    // name's arrow shows once the looks are kept, the stamp once the name is.
    bool named = find("Popup-TutoCaptain/_confirmBtn") != nullptr;
    bool looked = named || find("Popup-TutoCaptain/_arrowName") != nullptr;
    // The looks: the customisation opens from the card and is confirmed as it stands.
    if (!looked) {
        if (!step("_customBtn") || !step("confirmBtn") || !step("_yesBtn")) return false;
        for (int i = 0; i < kFrameRate; ++i) frames(1);
    }
    // The name: typed into the field, then sent with the looks.
    if (!named) {
        if (!step("_changeNameBtn") || !step("_nicknameInput")) return false;
        if (auto r = type(name); !r.ok) return fail(r.output);
        if (!step("_tutorialChangeBtn") || !step("_yesBtn")) return false;
    }
    // The stamp, and the card closes a second after it settles.
    if (!step("_confirmBtn")) return false;
    for (int i = 0; i < 3 * kFrameRate && UIManager::isActive(UI::Type::TutorialCapatinCustom); ++i) frames(1);
    if (UIManager::isActive(UI::Type::TutorialCapatinCustom)) return fail("the card stayed open after the stamp");
    return true;
}

bool Driver::passOpening(std::string* why) {
    for (int i = 0; i < 120 * kFrameRate; ++i) {
        if (UIManager::isActive(UI::Type::StageMain) || UIManager::isActive(UI::Type::Home)) return true;
        if (!_impl->options.watchOpening) skipCutscene();
        if (UIManager::isActive(UI::Type::TutorialCapatinCustom) && !createCaptain("Captain", why)) return false;
        frames(1);
    }
    if (why) *why = "the opening did not reach the main stage within 120 s of game time";
    return false;
}

void Driver::closeDayPopups(double quiet) {
    auto popupShown = [] {
        for (auto type : UIManager::shownTypes())
            if (auto* row = UIMeta::find(type); row && row->layer == UI::Layer::Popup) return true;
        return false;
    };
    // The login's popups come once the home screen has opened for a named player of level 2 or more; until their
    // chain has run to its end, a quiet moment proves nothing.
    auto chainDone = [] {
        auto player = features::PlayerDataSet::getPlayer();
        bool runs = player && !player->name.empty() && player->level >= 2 && !UIManager::isTutorialReturnChk;
        return !runs || (UIManager::idleChecked && !UIManager::isProgressEventChk);
    };
    // A popup that ignores the back key is closed with its own close button, as a player does.
    auto closeButtonOfTop = [this]() -> int {
        auto types = UIManager::shownTypes();
        for (auto it = types.rbegin(); it != types.rend(); ++it) {
            auto* row = UIMeta::find(*it);
            if (!row || row->layer != UI::Layer::Popup) continue;
            if (row->backButtonType != UI::BackType::None) return -1;
            auto* screen = row->obj.tryGet();
            if (!screen) return -1;
            auto root = screen->path() + "/";
            for (int n = 0; n < 16; ++n) {
                auto* close = find("_closeBtn", n);
                if (!close) break;
                if (close->path().rfind(root, 0) == 0) return n;
            }
            return -1;
        }
        return -1;
    };
    double still = 0;
    for (int i = 0; i < 30 * kFrameRate && still < quiet; i += 3) {
        if (popupShown()) {
            int close = closeButtonOfTop();
            if (close < 0 || !tap("_closeBtn", close).ok) back();
            still = 0;
        } else {
            frames(3);
            if (chainDone()) still += 3.0 / kFrameRate;
        }
    }
    // A popup that the back key does not close (a tutorial's) is put away as before.
    if (popupShown()) UIManager::HideAllPopup();
    frames(kFrameRate);
}

bool Driver::skipCutscene() {
    auto inCutscene = [this](const char* name) -> engine::GameObject* {
        for (int n = 0; n < 8; ++n)
            if (auto* o = find(name, n); o && o->path().find("CutsceneScene") != std::string::npos) return o;
        return nullptr;
    };
    if (!inCutscene("_skipBtn") || !tap("_skipBtn").ok) return false;
    for (int i = 0; i < kFrameRate && !inCutscene("_yesBtn"); ++i) frames(1);
    return inCutscene("_yesBtn") && tap("_yesBtn").ok;
}

void Driver::stop() {
    auto& m = *_impl;
    if (!m.started) return;
    m.started = false;
    m.recordReached();
    m.recordSent();
    app::Game::shutdown();
    engine::Renderer::rasterize = true;
    UIManager::reset();
    engine::Input::reset();
    engine::Log::unlisten(m.listener);
    if (m.servers) m.servers->stop();
    m.servers.reset();
}

void Driver::frames(int count) { frames(count, kFrame); }

void Driver::frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        _impl->frame(seconds);
        // A planned failure has been answered: the run goes on from here as that test's checks, and ends with them.
        if (_impl->spoiled && !_impl->checking) {
            _impl->checking = true;
            checkFailedAction(*this, *failedActionPlan());
        }
    }
    if (_impl->checkRawKeys) noteRawKeys(_impl->unexpected, _impl->rawKeysSeen);
    // Once the screens stand still: a popup easing in lies over what it covers for a moment.
    if (_impl->options.hostileText && _impl->screensStill >= 1.0) noteOthersWords(_impl->unexpected, _impl->othersSeen);
}

void Driver::checkRawKeys(bool on) { _impl->checkRawKeys = on; }

void Driver::wait(double seconds) { frames(std::max(1, static_cast<int>(seconds * kFrameRate + 0.5))); }

GameObject* Driver::find(const std::string& name, int nth) const {
    // "Screen/name" looks only under a node called Screen, for names that several screens use.
    auto slash = name.rfind('/');
    std::string within = slash == std::string::npos ? "" : name.substr(0, slash);
    std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    auto under = [&](GameObject& o) {
        if (within.empty()) return true;
        for (auto* p = o.parent(); p; p = p->parent())
            if (p->name() == within) return true;
        return false;
    };
    std::vector<GameObject*> found;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](GameObject& o) {
                if (!shows(o)) return false;
                bool tappable = o.getComponent<engine::RectTransform>() || o.getComponent<engine::Collider2D>();
                if (o.name() == leaf && tappable && under(o)) found.push_back(&o);
                return true;
            });
    // Drawing order is depth-first hierarchy order; what is drawn later lies on top.
    if (nth < 0 || nth >= static_cast<int>(found.size())) return nullptr;
    return found[static_cast<size_t>(nth)];
}

namespace {
/// The point to press on a node: the middle of its rectangle, which must lie on the screen and not be covered.
std::optional<engine::Vec2> pressPoint(GameObject& o, std::string& why) {
    // A world object is pressed at the middle of its collider, as the camera that draws its layer shows it, and
    // only where nothing of the screens lies over it.
    if (auto* collider = o.getComponent<engine::Collider2D>(); collider && !o.getComponent<engine::RectTransform>()) {
        engine::Camera* lens = nullptr;
        for (auto* cam : engine::Camera::all())
            if (cam->cullingMask & (1u << o.layer())) lens = cam;
        if (!lens) {
            why = o.name() + " is seen by no camera";
            return std::nullopt;
        }
        auto at = o.position();
        auto c = lens->worldToScreen({at.x + collider->offset.x, at.y + collider->offset.y, at.z});
        if (!kScreen.contains(c)) {
            why = o.name() + " lies off the screen";
            return std::nullopt;
        }
        if (auto* hit = engine::EventSystem::hit(c); hit && hit->getComponentInParent<engine::Canvas>()) {
            why = o.name() + " is covered by " + hit->path();
            return std::nullopt;
        }
        return c;
    }
    auto* rt = o.getComponent<engine::RectTransform>();
    auto r = rt->worldRect();
    auto c = r.center();
    if (!kScreen.contains(c)) {
        why = o.name() + " lies off the screen";
        return std::nullopt;
    }
    auto* hit = engine::EventSystem::hit(c);
    auto takes = [&o](engine::GameObject* h) { return h && (h == &o || h->isChildOf(o) || o.isChildOf(*h)); };
    // A dimmed background fills the screen behind its popup's panel: a player touches it beside the panel.
    if (!takes(hit) && r.x <= kScreen.x && r.y <= kScreen.y && r.xMax() >= kScreen.xMax() && r.yMax() >= kScreen.yMax())
        for (engine::Vec2 beside : {engine::Vec2{kScreen.x + 12, c.y}, engine::Vec2{kScreen.xMax() - 12, c.y},
                                    engine::Vec2{c.x, kScreen.y + 12}, engine::Vec2{c.x, kScreen.yMax() - 12}})
            if (takes(engine::EventSystem::hit(beside))) return beside;
    if (!hit) {
        why = o.name() + " takes no touch at its middle";
        return std::nullopt;
    }
    if (hit != &o && !hit->isChildOf(o) && !o.isChildOf(*hit)) {
        why = o.name() + " is covered by " + hit->path();
        return std::nullopt;
    }
    return c;
}

/// Whether a fading cover (a scene change, a stage change) lies over the whole screen just now.
bool fadeCovers() {
    auto* hit = engine::EventSystem::hit(kScreen.center());
    for (auto* p = hit; p; p = p->parent())
        if (p->getComponent<foundation::UICommonLoading>()) return true;
    return false;
}
}  // namespace

namespace {
/// A node in a scroll view, outside its viewport, is brought into it as a player does: a slow drag from the middle
/// of the view by as much as the node lies beside (or above or below) it, held still before the release so that the
/// view does not glide on. Nothing for any other node.
void scrollIntoView(Driver& driver, GameObject& o) {
    auto* view = o.getComponentInParent<engine::ScrollView>();
    auto* rt = o.getComponent<engine::RectTransform>();
    auto* viewRect = view ? view->gameObject().getComponent<engine::RectTransform>() : nullptr;
    // Lists and pagers place their own rows and pages; only a plain view of laid-out children is dragged here.
    if (!view || typeid(*view) != typeid(engine::ScrollView) || !rt || !viewRect) return;
    auto port = viewRect->worldRect();
    auto at = rt->worldRect().center();
    if (port.contains(at)) return;
    auto from = port.center();
    engine::Vec2 by{view->horizontal ? from.x - at.x : 0, view->vertical ? from.y - at.y : 0};
    engine::Input::injectPointerDown(from);
    driver.frames(1);
    constexpr int steps = 16;
    for (int i = 1; i <= steps; ++i) {
        engine::Input::injectPointerMove(from + by * (static_cast<float>(i) / steps));
        driver.frames(1);
    }
    driver.frames(Driver::kFrameRate / 2);
    engine::Input::injectPointerUp(from + by);
    driver.frames(Driver::kFrameRate / 2);
}
}  // namespace

Driver::Result Driver::tap(const std::string& name, int nth) {
    // A player waits for a fade to pass before touching what lies under it.
    for (int i = 0; i < 5 * kFrameRate && fadeCovers(); ++i) frames(1);
    auto* o = find(name, nth);
    if (!o) return {false, "tap: no visible " + name + (nth ? " #" + std::to_string(nth) : "")};
    scrollIntoView(*this, *o);
    std::string why;
    auto p = pressPoint(*o, why);
    if (!p) return {false, "tap: " + why};
    _impl->noteInput("tap " + name + (nth ? " " + std::to_string(nth) : ""));
    engine::Input::injectPointerDown(*p);
    frames(1);
    engine::Input::injectPointerUp(*p);
    frames(2);
    return {};
}

Driver::Result Driver::reach(const std::string& name, int nth) {
    auto* o = find(name, nth);
    if (!o) return {false, "no visible " + name + (nth ? " #" + std::to_string(nth) : "")};
    std::string why;
    if (!pressPoint(*o, why)) return {false, why};
    return {};
}

Driver::Result Driver::doubleTap(const std::string& name, int nth) {
    for (int i = 0; i < 5 * kFrameRate && fadeCovers(); ++i) frames(1);
    auto* o = find(name, nth);
    if (!o) return {false, "doubletap: no visible " + name + (nth ? " #" + std::to_string(nth) : "")};
    scrollIntoView(*this, *o);
    std::string why;
    auto p = pressPoint(*o, why);
    if (!p) return {false, "doubletap: " + why};
    _impl->noteInput("doubletap " + name + (nth ? " " + std::to_string(nth) : ""));
    for (int k = 0; k < 2; ++k) {
        engine::Input::injectPointerDown(*p);
        frames(1);
        engine::Input::injectPointerUp(*p);
        frames(k == 0 ? kFrameRate / 10 - 1 : 2);
    }
    return {};
}

Driver::Result Driver::hold(const std::string& name, double seconds) {
    auto* o = find(name);
    if (!o) return {false, "hold: no visible " + name};
    std::string why;
    auto p = pressPoint(*o, why);
    if (!p) return {false, "hold: " + why};
    _impl->noteInput("hold " + name + " " + std::to_string(seconds));
    engine::Input::injectPointerDown(*p);
    wait(seconds);
    engine::Input::injectPointerUp(*p);
    frames(2);
    return {};
}

Driver::Result Driver::drag(const std::string& name, float dx, float dy) {
    auto* o = find(name);
    if (!o) return {false, "drag: no visible " + name};
    std::string why;
    auto p = pressPoint(*o, why);
    if (!p) return {false, "drag: " + why};
    _impl->noteInput("drag " + name + " " + std::to_string(dx) + " " + std::to_string(dy));
    engine::Input::injectPointerDown(*p);
    frames(1);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        engine::Input::injectPointerMove(*p + engine::Vec2{dx, dy} * (static_cast<float>(i) / steps));
        frames(1);
    }
    engine::Input::injectPointerUp(*p + engine::Vec2{dx, dy});
    frames(2);
    return {};
}

Driver::Result Driver::pinch(const std::string& name, float factor) {
    auto* o = find(name);
    if (!o) return {false, "pinch: no visible " + name};
    if (factor <= 0) return {false, "pinch: the factor must be above 0"};
    std::string why;
    auto p = pressPoint(*o, why);
    if (!p) return {false, "pinch: " + why};
    _impl->noteInput("pinch " + name + " " + std::to_string(factor));
    constexpr float half = 50;
    auto finger = [&](float share) { return engine::Vec2{half * (1 + (factor - 1) * share), 0}; };
    engine::Input::injectTouchDown(1, *p - finger(0));
    engine::Input::injectTouchDown(2, *p + finger(0));
    frames(1);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        float share = static_cast<float>(i) / steps;
        engine::Input::injectTouchMove(1, *p - finger(share));
        engine::Input::injectTouchMove(2, *p + finger(share));
        frames(1);
    }
    engine::Input::injectTouchUp(1, *p - finger(1));
    engine::Input::injectTouchUp(2, *p + finger(1));
    frames(2);
    return {};
}

Driver::Result Driver::type(const std::string& text) {
    if (!engine::Input::textInputActive()) return {false, "type: no text field has the focus"};
    _impl->noteInput("type " + text);
    engine::Input::injectText(text);
    frames(2);
    return {};
}

Driver::Result Driver::back() {
    // The back key does nothing while a stage change fades behind the screens; a player waits for it to pass.
    for (int i = 0; i < 5 * kFrameRate && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Stage);
         ++i)
        frames(1);
    _impl->noteInput("back");
    engine::Input::injectKey(engine::Key::Escape, true);
    frames(1);
    engine::Input::injectKey(engine::Key::Escape, false);
    frames(2);
    return {};
}

Driver::Result Driver::until(const std::string& screen, double timeout) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    if (!type) return {false, "until: no screen type " + screen};
    for (int i = 0; i < static_cast<int>(timeout * kFrameRate); ++i) {
        if (UIManager::isActive(*type)) return {};
        frames(1);
    }
    return {false, "until: " + screen + " did not open within " + std::to_string(static_cast<int>(timeout)) + " s"};
}

Driver::Result Driver::open(const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    if (!type) return {false, "open: no screen type " + screen};
    auto* sample = UIManager::sampleParams().find(*type);
    // A screen the test opens by hand is not one the game reached; it counts again once it has closed.
    if (!UIManager::isActive(*type)) _impl->openedDirectly[screen] = false, _impl->openedSince = true;
    UIManager::show(*type, sample ? (*sample)() : nullptr);
    frames(6);
    if (!UIManager::isActive(*type)) return {false, "open: " + screen + " did not open"};
    return {};
}

std::vector<std::string> Driver::screens() const {
    std::vector<std::string> out;
    for (auto t : UIManager::shownTypes()) out.push_back(engine::enumName(t));
    return out;
}

std::string Driver::tree() const {
    std::ostringstream out;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](GameObject& o) {
                if (!shows(o)) return false;
                if (auto* rt = o.getComponent<engine::RectTransform>()) {
                    auto r = rt->worldRect();
                    out << o.path() << " [" << static_cast<int>(r.x) << "," << static_cast<int>(r.y) << " "
                        << static_cast<int>(r.w) << "x" << static_cast<int>(r.h) << "]";
                    if (auto* label = o.getComponent<engine::Label>()) out << " \"" << label->text() << "\"";
                    out << "\n";
                }
                return true;
            });
    return out.str();
}

std::string Driver::requests() {
    std::ostringstream out;
    for (auto& r : _impl->servers->takeRequests()) {
        out << r.site << " " << r.action;
        for (auto& [k, v] : r.fields) out << " " << k << "=" << v;
        out << " -> " << r.status << "\n";
    }
    return out.str();
}

Driver::Result Driver::shot(const std::string& file) {
    // The picture is of the frame last shown, with no frame of its own: a run with pictures must play out as one
    // without, or a fight could end between the picture and the next tap.
    if (!engine::Renderer::capture(file)) return {false, "shot: could not write " + file};
    return {};
}

void Driver::clock(double seconds) {
    _impl->servers->moveClock(static_cast<int64_t>(seconds));
    _impl->clock->advance(seconds);
}

void Driver::fail(const std::string& action, int status, const std::string& code) {
    if (_impl->heldInsteadOfSpoiled(action)) return;
    _impl->servers->fail(action, status, code);
    _impl->spoiledByTests.insert(action);
    ++_impl->expectedFailures;
}

void Driver::delay(const std::string& action, double seconds) { _impl->servers->delay(action, seconds); }

void Driver::loseReply(const std::string& action, bool cut) {
    if (_impl->heldInsteadOfSpoiled(action)) return;
    _impl->servers->loseReply(action, cut);
    _impl->spoiledByTests.insert(action);
    // The transport's line, the caller's own failure path's, and that of a reply that cannot be read.
    _impl->expectedFailures += cut ? 3 : 2;
}

void Driver::garble(double percent) {
    _impl->servers->garble(percent);
    _impl->garbling = percent > 0;
}

Driver::Result Driver::monkey(int taps) {
    std::vector<GameObject*> buttons;
    int& blocked = _impl->monkeyBlocked;
    for (int i = 0; i < taps; ++i) {
        buttons.clear();
        for (auto* scene : engine::World::scenes())
            for (auto& root : scene->roots())
                root->visit([&](GameObject& o) {
                    if (!shows(o)) return false;
                    if (o.getComponent<engine::Button>() && o.getComponent<engine::RectTransform>())
                        buttons.push_back(&o);
                    return true;
                });
        if (buttons.empty()) {
            back();
            continue;
        }
        auto* target = buttons[_impl->monkeyRandom() % buttons.size()];
        std::string why;
        if (auto p = pressPoint(*target, why)) {
            blocked = 0;
            _impl->noteInput("monkey");
            engine::Input::injectPointerDown(*p);
            frames(1);
            engine::Input::injectPointerUp(*p);
        } else if (!fadeCovers() && std::none_of(buttons.begin(), buttons.end(), [](GameObject* b) {
                       std::string covered;
                       return pressPoint(*b, covered).has_value();
                   })) {
            // Every button that shows is covered at its middle (a popup's dim lies under its panel there): once that
            // has lasted a while, past anything easing in, the player leaves with the back key.
            if (++blocked >= 10) {
                back();
                blocked = 0;
            }
        }
        wait(0.5);
        if (engine::Application::quitting()) {
            // The player quit: start again and go on.
            std::string reason;
            stop();
            if (!start(&reason)) return {false, "monkey: after a quit the game did not start again: " + reason};
        }
    }
    return {};
}

bool Driver::asksToQuit() const {
    if (!UIManager::isActive(UI::Type::CommonPopup)) return false;
    auto question = foundation::Locale::get("COMMON.GAME_QUIT");
    bool asked = false;
    for (auto* scene : engine::World::scenes())
        for (auto& root : scene->roots())
            root->visit([&](GameObject& o) {
                if (asked || !shows(o)) return false;
                if (auto* label = o.getComponent<engine::Label>(); label && label->text() == question) asked = true;
                return true;
            });
    return asked;
}

Driver::Result Driver::home() {
    // A page (the hero list, a content's page) covers the stage as a popup does: home is neither.
    auto somethingOver = [] {
        for (auto type : UIManager::shownTypes())
            if (auto* row = UIMeta::find(type);
                row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::Page))
                return true;
        return false;
    };
    std::map<std::vector<std::string>, int> seen;
    std::string circles;  // the screens the back key came back to, for the script's output
    for (int i = 0; i < 40; ++i) {
        wait(0.5);
        bool tutorial = features::UITutorial::isPlaying();
        if (UIManager::isActive(UI::Type::StageMain) && !somethingOver() &&
            !foundation::LoadingManager::GetNowLoading() && !tutorial)
            return {true, circles};
        // A message over the tutorial (a failed request's) covers its buttons: the player answers the message first.
        if (tutorial && tap(find("Tutorial/_nextBtn") ? "Tutorial/_nextBtn" : "Tutorial/_indicatorBtn").ok) continue;
        // A popup or page that must be answered (a system message, a battle's result, a recruitment's reveal, a
        // return's reward over the whole screen) ignores the back key: its own button, the one on top, closes it.
        auto answer = [this] {
            // A recruitment's reveal, over everything and deaf to the back key, is ended by its skip button; the
            // result page that follows shows a single hero until its next button is pressed; a page deaf to the back
            // key (the gift shop) is left by its own back arrow; an island mark's detail, deaf to it too, by its cross.
            for (const char* name : {"_yesBtn", "_confirmBtn", "_confirm", "_okBtn", "_closeBtn", "_backBtn",
                                     "_totalSkipBtn", "_btn", "_dimBtn", "_skipBtn", "_nextBtn", "TouchBtn"})
                for (int nth = 0; find(name, nth); ++nth)
                    if (tap(name, nth).ok) return true;
            return false;
        };
        auto before = screens();
        // Where the back key only leads round in a circle (it closes a summary that the page below opens again on
        // a touch), the player answers instead, as they would on the second time round.
        if (++seen[before] == 2) {
            circles += "home: the back key came back to";
            for (auto& name : before) circles += " " + name;
            circles += "\n";
        }
        if (seen[before] > 1 && answer() && screens() != before) continue;
        back();
        if (asksToQuit()) {
            // This screen's back key asks whether to quit the game (the familiar's looks, for one): a player says no
            // and leaves by the screen's own button, the one on top.
            back();
            bool left = false;
            for (const char* name : {"_cancelBtn", "_closeBtn"}) {
                int last = -1;
                while (find(name, last + 1)) ++last;
                if (last >= 0 && (left = tap(name, last).ok)) break;
            }
            if (left) continue;
        }
        if (screens() != before) continue;
        answer();
    }
    std::string where;
    for (auto& s : screens()) where += " " + s;
    return {false, "home: the main stage does not come back; stuck on" + where};
}

const std::vector<std::string>& Driver::places() {
    static const std::vector<std::string> known = {"islands", "guild", "farm", "event", "arena"};
    return known;
}

Driver::Result Driver::enter(const std::string& place) {
    if (std::find(places().begin(), places().end(), place) == places().end())
        return {false, "enter: no place " + place};
    if (auto r = home(); !r.ok) return {false, "enter " + place + ": " + r.output};
    auto nthOn = [this](const char* screen, const std::string& name) {
        auto type = screen ? engine::enumTryParse<UI::Type>(screen) : std::nullopt;
        auto* ui = type ? UIManager::get(*type) : nullptr;
        if (screen && !ui) return -1;
        for (int nth = 0;; ++nth) {
            auto* o = find(name, nth);
            if (!o) return -1;
            if (!ui || o->isChildOf(ui->gameObject())) return nth;
        }
    };
    // One step: the button (on that screen, when one is named), tapped once it can be pressed as the screen eases
    // in, and the screen it opens, waited for until its loading has passed.
    auto step = [&](const char* screen, const std::string& name, const std::string& opens) -> Result {
        Result r{false, "tap: no visible " + name};
        for (int i = 0; i < 10 * kFrameRate / 6 && !r.ok; ++i) {
            if (int nth = nthOn(screen, name); nth >= 0) r = tap(name, nth);
            if (!r.ok) frames(6);
        }
        if (!r.ok) return {false, "enter " + place + ": " + r.output};
        if (auto u = until(opens, 20); !u.ok) return {false, "enter " + place + ": " + u.output};
        for (int i = 0; i < 20 * kFrameRate && foundation::LoadingManager::GetNowLoading(); ++i) frames(1);
        wait(1);
        return {};
    };
    auto map = [&](const std::string& marker, const std::string& page) {
        auto r = step(nullptr, "_worldmapBtn", "Worldmap");
        return r.ok ? step("Worldmap", marker, page) : r;
    };
    if (place == "islands") return map("tBtn_Islands/_btn", "PageWorldmapIsland");
    if (place == "farm") return map("tBtn_Farm/_btn", "PageWorldmapFarm");
    if (place == "arena") return map("_arena/_btn", "Arena");
    if (place == "guild") {
        // The guild's door is a room of the ship's home, the bottom menu's first tab.
        if (!find("_guildBtn"))
            if (auto r = step(nullptr, "_homeBtn", "Home"); !r.ok) return r;
        return step("Home", "_guildBtn", "GuildMain");
    }
    // The stage's entries below the mission box show under the home tab alone: another tab's panel is left first.
    if (!UIManager::isActive(UI::Type::Home))
        if (auto r = step(nullptr, "_homeBtn", "Home"); !r.ok) return r;
    // While the newcomer contest runs, its hub stands where the stage's event button stood, and opens the page.
    if (find("_RookieKingBtn")) {
        auto r = step(nullptr, "_RookieKingBtn", "PageRookieKingEnter");
        return r.ok ? step("PageRookieKingEnter", "_leftBtn1", "Event") : r;
    }
    return step("StageMain", "_thisBtn", "Event");
}

const std::vector<std::string>& Driver::unexpectedErrors() const { return _impl->unexpected; }

void Driver::expectErrorLine() { ++_impl->expectedFailures; }

Driver::Sent Driver::sent(const std::string& action) const {
    auto& sends = testSends().sent;
    auto it = sends.find(action);
    return it == sends.end() ? Sent{} : it->second;
}

std::string Driver::lastInput() const { return _impl->inputs.empty() ? std::string() : _impl->inputs.back(); }

const std::vector<std::string>& Driver::lastInputs() const { return _impl->inputs; }
sandbox::Sandbox& Driver::servers() { return *_impl->servers; }

Driver::Result Driver::run(const std::string& line) {
    auto w = words(line);
    if (w.empty() || w[0][0] == '#') return {};
    const auto& cmd = w[0];
    auto arg = [&](size_t i) -> const std::string& {
        static const std::string none;
        return i < w.size() ? w[i] : none;
    };
    auto number = [&](size_t i) { return std::atof(arg(i).c_str()); };
    auto rest = [&]() {
        auto p = line.find(cmd) + cmd.size();
        return p < line.size() ? line.substr(line.find_first_not_of(' ', p)) : std::string();
    };
    try {
        if (cmd == "tap") return tap(arg(1), w.size() > 2 ? std::atoi(arg(2).c_str()) : 0);
        if (cmd == "doubletap") return doubleTap(arg(1), w.size() > 2 ? std::atoi(arg(2).c_str()) : 0);
        if (cmd == "hold") return hold(arg(1), number(2));
        if (cmd == "drag") return drag(arg(1), static_cast<float>(number(2)), static_cast<float>(number(3)));
        if (cmd == "pinch") return pinch(arg(1), static_cast<float>(number(2)));
        if (cmd == "type") return type(rest());
        if (cmd == "back") return back();
        if (cmd == "wait") {
            wait(number(1));
            return {};
        }
        if (cmd == "until") return until(arg(1));
        if (cmd == "open") return open(arg(1));
        if (cmd == "screens") {
            std::string s;
            for (auto& n : screens()) s += n + "\n";
            return {true, s};
        }
        if (cmd == "tree") return {true, tree()};
        if (cmd == "echo") return {true, rest()};
        if (cmd == "requests") return {true, requests()};
        if (cmd == "shot") return shot(arg(1));
        if (cmd == "clock") {
            clock(number(1));
            return {};
        }
        if (cmd == "fail") {
            fail(arg(1), std::atoi(arg(2).c_str()), arg(3));
            return {};
        }
        if (cmd == "delay") {
            delay(arg(1), number(2));
            return {};
        }
        if (cmd == "monkey") return monkey(std::atoi(arg(1).c_str()));
        if (cmd == "home") return home();
        if (cmd == "enter") return enter(arg(1));
        if (cmd == "fight") return startContentFight(*this, arg(1));
        if (cmd == "garble") {
            garble(number(1));
            return {};
        }
    } catch (const std::exception& e) {
        return {false, cmd + ": " + e.what()};
    }
    return {false, "unknown command " + cmd};
}

int Driver::runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    size_t reported = 0;
    while (std::getline(in, line)) {
        ++number;
        auto result = run(line);
        // Flushed at once: a process that reads the output as it comes (the kill test) learns where the run stands.
        if (result.ok && !result.output.empty())
            out << result.output << (result.output.back() == '\n' ? "" : "\n") << std::flush;
        auto& errors = unexpectedErrors();
        for (; reported < errors.size(); ++reported)
            err << "line " << number << ": error logged: " << errors[reported] << "\n";
        if (!result.ok) {
            err << "line " << number << ": " << result.output << "\n";
            return 1;
        }
    }
    return unexpectedErrors().empty() ? 0 : 1;
}

}  // namespace testing_support
