// The game's performance figures, one "name value" a line: the big numbers, the tables, a frame of the main stage
// and of the contents over it, the battle's speed on the stage and in the contents' fights, a long list, the opening
// of screens, the start, memory, and a soak of eight game hours that visits a content each hour.
// `corvane_figures [name...]` prints only those figures (the soak alone takes a few minutes); screen names among
// them limit the screens figure to those screens.
#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/text/TextAtlas.h"
#include "engine/text/TextEngine.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "events/EventRules.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "features/social/guild/screens/GuildLobby.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/SandboxLink.h"
#include "support/TempFolder.h"

using testing_support::Driver;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The time the calling thread has spent on a processor, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// A moment as a profile taken on the monotonic clock shows it.
double monotonicSeconds(Clock::time_point at) { return std::chrono::duration<double>(at.time_since_epoch()).count(); }

void print(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

/// The most memory the process has held so far.
double peakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

/// What the process holds now, by kind, for whoever looks for what raises the peak: "anonymous X MB, files Y MB".
std::string heldMemory() {
    std::ifstream status("/proc/self/status");
    double anonymous = 0, files = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0) anonymous = std::stod(line.substr(8)) / 1024.0;
        if (line.rfind("RssFile:", 0) == 0) files = std::stod(line.substr(8)) / 1024.0;
    }
    return fmt::format("anonymous {:.0f} MB, mapped files {:.0f} MB", anonymous, files);
}

/// The slowest of the fastest 99 in a hundred.
double p99(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<size_t>(samples.size() * 0.99))];
}

// ---- the big numbers

/// 1,024 operand pairs of every size, each pair up to five decades apart, as the stage's sums meet them.
struct Operands {
    std::vector<BBNumber> a, b;
    Operands() {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> significand(1, 10);
        std::uniform_int_distribution<int> exponent(0, 300), apart(-5, 5), sign(0, 7);
        for (int i = 0; i < 1024; ++i) {
            int e = exponent(random);
            a.emplace_back(significand(random) * (sign(random) == 0 ? -1 : 1), e);
            b.emplace_back(significand(random), std::max(0, e + apart(random)));
        }
    }
};

/// An operation's time, the best of five rounds, in wall time; the best in the thread's own time goes to the error
/// stream beside it, under `name`.
template <class Op>
double nsPerOperation(const char* name, const Operands& in, Op op) {
    using Result = decltype(op(in.a[0], in.b[0]));
    std::vector<Result> first(in.a.size()), out(in.a.size());
    for (size_t i = 0; i < in.a.size(); ++i) first[i] = op(in.a[i], in.b[i]);
    double best = 1e300, bestCpu = 1e300;
    constexpr int kRounds = 4000;
    const double operations = kRounds * static_cast<double>(in.a.size());
    for (int rep = 0; rep < 5; ++rep) {
        auto start = Clock::now();
        double cpu = threadCpuMs();
        for (int r = 0; r < kRounds; ++r)
            for (size_t i = 0; i < in.a.size(); ++i) out[i] = op(in.a[i], in.b[i]);
        best = std::min(best, msSince(start) * 1e6 / operations);
        bestCpu = std::min(bestCpu, (threadCpuMs() - cpu) * 1e6 / operations);
        // The timed results are those of the plain formulas, bit for bit.
        if (std::memcmp(first.data(), out.data(), sizeof(Result) * out.size()) != 0) {
            std::fprintf(stderr, "figures: the timed results differ from the first pass\n");
            return -1;
        }
    }
    std::fprintf(stderr, "figures: %s in thread time %.2f\n", name, bestCpu);
    return best;
}

void numbers() {
    Operands in;
    print("number_add_ns",
          nsPerOperation("number_add_ns", in, [](const BBNumber& x, const BBNumber& y) { return x + y; }));
    print("number_mul_ns",
          nsPerOperation("number_mul_ns", in, [](const BBNumber& x, const BBNumber& y) { return x * y; }));
    print("number_compare_ns",
          nsPerOperation("number_compare_ns", in, [](const BBNumber& x, const BBNumber& y) { return x.CompareTo(y); }));
}

// ---- the game, played by the driver

struct Session {
    explicit Session(const std::string& account, bool title = false, const std::string& dataDir = "",
                     std::function<void(sandbox::Sandbox&)> beforeBoot = nullptr) {
        testing_support::DriverOptions options;
        options.account = account;
        options.title = title;
        options.dataDir = dataDir;
        options.beforeBoot = std::move(beforeBoot);
        driver = std::make_unique<Driver>(options);
        std::string why;
        ok = driver->start(&why);
        if (!ok) std::fprintf(stderr, "figures: the game did not start: %s\n", why.c_str());
    }
    std::unique_ptr<Driver> driver;
    bool ok = false;
};

/// 10 MB of the servers' tables read into the client's records, over the time to parse the same text alone.
void tables(Session& s) {
    auto& servers = s.driver->servers();
    std::vector<std::pair<std::string, std::string>> texts;
    size_t bytes = 0;
    while (bytes < 10u << 20)
        for (auto& key : servers.tables().keys()) {
            texts.emplace_back(key, boost::json::serialize(servers.tables().get(key)));
            bytes += texts.back().second.size();
        }
    double parseOnly = 1e300, full = 1e300, parseCpu = 1e300, fullCpu = 1e300;
    for (int rep = 0; rep < 3; ++rep) {
        auto start = Clock::now();
        double cpu = threadCpuMs();
        for (auto& [key, text] : texts) engine::Json::parse(text);
        parseOnly = std::min(parseOnly, msSince(start));
        parseCpu = std::min(parseCpu, threadCpuMs() - cpu);
        start = Clock::now();
        cpu = threadCpuMs();
        for (auto& [key, text] : texts) startup::StartFlowLogin::initModel(key, engine::Json::parse(text));
        full = std::min(full, msSince(start));
        fullCpu = std::min(fullCpu, threadCpuMs() - cpu);
    }
    print("tables_vs_parse", full / parseOnly);
    // Beside it, the same in the time the game's thread worked: on a loaded machine the wall times also count the
    // time other programs had the processor.
    std::fprintf(stderr,
                 "figures: the tables took %.1f ms and their parse %.1f ms (thread time: %.1f and %.1f, %.3f)\n", full,
                 parseOnly, fullCpu, parseCpu, fullCpu / parseCpu);
}

/// Why each batch of a frame starts anew, told on the error stream for whoever profiles the draw calls: the first
/// of its texture and clip, or one that could not join an earlier batch of the same texture and clip because
/// something drawn in between overlaps it.
void drawBreaks(const engine::DrawList& list) {
    const auto& batches = list.batches();
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    auto bounds = [&](const engine::DrawBatch& b) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            const auto& p = vertices[indices[i]].pos;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return engine::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    auto kind = [](const engine::Texture* t) {
        if (t == engine::Texture::white().get()) return std::string("solid");
        return std::to_string(t->width()) + "x" + std::to_string(t->height());
    };
    std::map<std::string, int> reasons;
    std::set<std::pair<const engine::Texture*, std::string>> seen;
    for (size_t i = 0; i < batches.size(); ++i) {
        const auto& b = batches[i];
        std::string clip =
            std::to_string(static_cast<int>(b.clip.x)) + "," + std::to_string(static_cast<int>(b.clip.y)) + "," +
            std::to_string(static_cast<int>(b.clip.w)) + "," + std::to_string(static_cast<int>(b.clip.h));
        bool again = !seen.insert({b.texture, clip}).second;
        engine::Rect r = bounds(b);
        std::fprintf(stderr, "figures: draw %zu %s clip %s at %.0f,%.0f %.0fx%.0f, %u triangles%s\n", i,
                     kind(b.texture).c_str(), clip.c_str(), r.x, r.y, r.w, r.h, b.indexCount / 3,
                     again ? " (again: blocked)" : "");
        ++reasons[(again ? "blocked " : "first ") + kind(b.texture)];
    }
    for (auto& [why, n] : reasons) std::fprintf(stderr, "figures: draws %s: %d\n", why.c_str(), n);
}

/// While frames are timed, the driver's look over the screens for texts that show their key is left out: it is a
/// test's check, none of the game's work.
class TimedFrames {
public:
    explicit TimedFrames(Driver& driver) : _driver(driver) { _driver.checkRawKeys(false); }
    ~TimedFrames() { _driver.checkRawKeys(true); }
    TimedFrames(const TimedFrames&) = delete;

private:
    Driver& _driver;
};

/// The slowest frames of a run and what they did, told on the error stream for whoever profiles them: texts drawn
/// anew, rectangles placed, and the frame's place in its game second.
std::vector<double> tracedFrameTimes(Driver& driver, int frames) {
    struct Trace {
        double ms;
        double cpuMs;  // the thread's own time in it, which the machine's load does not inflate
        size_t texts;
        long long placed;
        int64_t frame;
        Clock::time_point start;  // on the monotonic clock, to find the frame in a profile taken on that clock
    };
    std::vector<Trace> traces;
    std::vector<double> times;
    std::vector<double> withServers;
    std::vector<double> work;
    TimedFrames timed(driver);
    for (int i = 0; i < frames; ++i) {
        size_t texts = engine::TextEngine::cachedCount();
        long long placed = engine::Layout::placedCount();
        double server = testing_support::serverMilliseconds();
        double cpuStart = threadCpuMs();
        auto start = Clock::now();
        driver.frames(1);
        withServers.push_back(msSince(start));
        // The stand-in servers answer within the frame here, as a remote server would not: their time is not the
        // client's, as in the start figure.
        double servers = testing_support::serverMilliseconds() - server;
        times.push_back(withServers.back() - servers);
        work.push_back(threadCpuMs() - cpuStart - servers);
        traces.push_back({times.back(), work.back(), engine::TextEngine::cachedCount() - texts,
                          engine::Layout::placedCount() - placed, engine::Time::frameCount, start});
    }
    auto sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::fprintf(stderr,
                 "figures: frames p50 %.3f ms, p90 %.3f, p99 %.3f, slowest %.3f; p99 %.3f with the servers' time; "
                 "the thread's own time p99 %.3f\n",
                 sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10], p99(times), sorted.back(), p99(withServers),
                 p99(work));
    std::sort(traces.begin(), traces.end(), [](const Trace& a, const Trace& b) { return a.ms > b.ms; });
    for (size_t i = 0; i < traces.size() && i < 20; ++i)
        std::fprintf(stderr,
                     "figures: frame %lld took %.3f ms (%.3f of its thread's time): %zu texts drawn, %lld rectangles "
                     "placed; from %.6f s\n",
                     static_cast<long long>(traces[i].frame), traces[i].ms, traces[i].cpuMs, traces[i].texts,
                     traces[i].placed, monotonicSeconds(traces[i].start));
    return times;
}

void stageFrame(Session& s) {
    auto& d = *s.driver;
    d.tap("_tarrantBtn");
    d.until("HeroList");
    d.wait(2);
    print("frame_ms_p99", p99(tracedFrameTimes(d, 1200)));
    print("draw_calls", static_cast<double>(engine::Renderer::lastFrame().batches().size()));
    drawBreaks(engine::Renderer::lastFrame());
    d.tap("_homeBtn");
    d.wait(1);
}

/// The battle's step: a sixtieth of a game second.
constexpr double kStep = 1.0 / 60;

/// Game seconds a second on the main stage, sixty steps a game second, nothing drawn.
void battleSpeed(Session& s) {
    auto& d = *s.driver;
    constexpr int kSteps = 60 * 120;
    // The battle alone: the draw list is not built while it runs.
    auto render = std::exchange(engine::World::onRender, nullptr);
    TimedFrames timed(d);
    double server = testing_support::serverMilliseconds(), cpu = threadCpuMs();
    auto start = Clock::now();
    d.frames(kSteps, kStep);
    double seconds = msSince(start) / 1000.0;
    cpu = threadCpuMs() - cpu, server = testing_support::serverMilliseconds() - server;
    engine::World::onRender = std::move(render);
    print("battle_speed", (kSteps * kStep) / seconds);
    // Beside it, the same in the time the game's thread worked, which the machine's load does not inflate, and the
    // share of the stand-in servers, which answer within the frames here.
    std::fprintf(stderr,
                 "figures: the stage's battle ran from %.6f s on the monotonic clock; in thread time %.1f game seconds "
                 "a second, %.1f ms of its %.1f in the servers\n",
                 monotonicSeconds(start), kSteps * kStep / (cpu / 1000), server, cpu);
}

// ---- the contents, reached as a player reaches them

/// A way from the main stage into a content, in the driver's commands: "tap NAME [N]" taps past whatever popup
/// stands in the way, "tap? NAME" taps it if it shows within two seconds (a season's chest to claim), "until SCREEN"
/// waits for that screen and lets it settle.
struct Way {
    const char* name;
    std::vector<std::string> steps;
};

bool walk(Driver& d, const Way& way) {
    testing_support::closePopups(d, 1);
    bool first = true;
    for (const auto& step : way.steps) {
        bool ok = true;
        if (step.rfind("tap? ", 0) == 0) {
            for (int i = 0; i < 20 && !d.find(step.substr(5)); ++i) d.wait(0.1);
            if (d.find(step.substr(5))) d.tap(step.substr(5)), d.wait(1);
        } else if (step.rfind("tap ", 0) == 0) {
            std::string name = step.substr(4);
            int nth = 0;
            if (auto blank = name.find(' '); blank != std::string::npos)
                nth = std::stoi(name.substr(blank + 1)), name = name.substr(0, blank);
            // The stage's button past the popups a login or a stage brings; a later one once it shows, for up to
            // five seconds, leaving the popup it may lie on open.
            if (first) {
                ok = testing_support::tapPast(d, name, nth).ok;
            } else {
                ok = d.tap(name, nth).ok;
                for (int i = 0; i < 50 && !ok; ++i) d.wait(0.1), ok = d.tap(name, nth).ok;
            }
            first = false;
        } else if (step.rfind("until ", 0) == 0) {
            ok = d.until(step.substr(6), 60).ok;
            d.wait(1);
        } else {
            ok = d.run(step).ok;
        }
        if (!ok) {
            std::fprintf(stderr, "figures: the way into %s stopped at \"%s\"\n", way.name, step.c_str());
            return false;
        }
    }
    return true;
}

/// The contents whose pages a player keeps open longest, from the stage.
const std::vector<Way>& contentPages() {
    static const std::vector<Way> ways = {
        {"islands", {"tap _worldmapBtn", "until Worldmap", "tap tBtn_Islands/_btn", "until PageWorldmapIsland"}},
        {"guild", {"tap _guildBtn", "until GuildMain"}},
        {"farm", {"tap _worldmapBtn", "until Worldmap", "tap tBtn_Farm/_btn", "until PageWorldmapFarm"}},
        {"starry_coast", {"tap _worldmapBtn", "until Worldmap", "tap _starryCoast/_btn", "until StarryCoast"}},
    };
    return ways;
}

/// The guild's lobby walks its members in once its page is up: the frames count from then on.
void settle(Driver& d, const Way& way) {
    if (std::string(way.name) == "guild")
        testing_support::waitUntil(
            d, [] { return features::GuildLobbyMain::instance() && features::GuildLobbyMain::instance()->isEntered(); },
            20);
    d.wait(2);
    // A day's reward or a season's news that the page brings is closed as the player closes it.
    testing_support::closePopups(d, 1);
}

/// The slowest of the fastest 99 frames in a hundred with a content's page open over the stage, for each content.
void contentFrames(Session& s, std::vector<std::pair<double, std::string>>& each) {
    auto& d = *s.driver;
    for (const auto& way : contentPages()) {
        if (!walk(d, way)) continue;
        settle(d, way);
        std::fprintf(stderr, "figures: frames with the %s open\n", way.name);
        each.emplace_back(p99(tracedFrameTimes(d, 600)), way.name);
        d.home();
    }
}

/// The servers' clock moved on, a day at a time, to a dungeon event that runs its mooncake wheel.
void toMiniGame(sandbox::Sandbox& servers) {
    for (int day = 0; day < 40; ++day) {
        auto dungeon = sandbox::runningEvent(servers.now(), "DungeonEvent");
        if (dungeon.contentId == 2 && dungeon.end - servers.now() >= 86400) return;
        servers.moveClock(86400);
    }
    std::fprintf(stderr, "figures: no dungeon event runs its wheel\n");
}

/// The event's mini-game playing on its own, on the event popup's tab over the stage.
void miniGameFrames(Session& s, std::vector<std::pair<double, std::string>>& each) {
    auto& d = *s.driver;
    Way way{"minigame", {"tap _dungeonEventBtn", "until DungeonEvent", "tap _miniGameTab", "wait 1", "tap _autoText"}};
    if (!walk(d, way)) return;
    auto playing = [] {
        auto* popup = UIManager::get<UIBase>(UI::Type::DungeonEvent);
        auto* panel =
            popup ? popup->gameObject().getComponentInChildren<features::PanelDungeonEventMiniGame>() : nullptr;
        auto* game = panel ? panel->currentGame() : nullptr;
        return game && game->getIsPlaying();
    };
    d.wait(0.5);
    if (!playing()) {
        std::fprintf(stderr, "figures: the mini-game does not play\n");
        return;
    }
    std::fprintf(stderr, "figures: frames with the event's mini-game playing\n");
    auto times = tracedFrameTimes(d, 300);
    if (!playing()) std::fprintf(stderr, "figures: the mini-game stopped before its frames were counted\n");
    each.emplace_back(p99(times), way.name);
}

void printWorst(const char* figure, std::vector<std::pair<double, std::string>> each, bool highest) {
    if (each.empty()) return;
    for (auto& [value, name] : each) std::fprintf(stderr, "figures: %s of %s: %.3f\n", figure, name.c_str(), value);
    auto worst = highest ? std::max_element(each.begin(), each.end()) : std::min_element(each.begin(), each.end());
    std::printf("%s %.3f %s\n", figure, worst->first, worst->second.c_str());
    std::fflush(stdout);
}

/// A content's fight: its page, the button that starts it, and the result that ends it.
struct Fight {
    Way way;
    std::string start;
    UI::Type result;
};

const std::vector<Fight>& contentFights() {
    static const std::vector<Fight> fights = {
        {{"abyss", {"tap tBtn_BattleAbyssBoss", "until PageAbyssInfinit", "tap? _claimBtn"}},
         "tBtn_challenge",
         UI::Type::PopupBattleResultAbyssInfinite},
        {{"farm_boss", {"tap tBtn_ColorSkin", "until Colorful", "tap tBtn_Relic", "until PageWorldmapFarmBattle"}},
         "_challengeBtn",
         UI::Type::BattleResultFarm},
        {{"magicite_mine", {"tap _worldmapBtn", "until Worldmap", "tap _magiciteMine/_btn", "until MagiciteMine"}},
         "_startBtn",
         UI::Type::MagiciteMineBattleResult},
        {{"raid", {"tap _worldmapBtn", "until Worldmap", "tap _raid/_btn", "until Raid"}},
         "_battleBtn",
         UI::Type::BattleResultRaid},
        {{"level_tower",
          {"tap _worldmapBtn", "until Worldmap", "tap _tower/_btn", "until TowerChoice",
           "tap Popup-Worldmap_Choice_Tower/_thisBtn 2", "until PageLevelTower"}},
         "_enterBtn",
         UI::Type::PopupBattleResultLevelTower},
    };
    return fights;
}

/// Game seconds a second in each content's fight, from its start to its result, sixty steps a game second,
/// nothing drawn.
void contentBattleSpeed(Session& s) {
    auto& d = *s.driver;
    std::vector<std::pair<double, std::string>> each;
    for (const auto& fight : contentFights()) {
        if (!walk(d, fight.way)) continue;
        testing_support::closePopups(d, 1);
        if (!d.tap(fight.start).ok) {
            std::fprintf(stderr, "figures: no %s on the %s page\n", fight.start.c_str(), fight.way.name);
            d.home();
            continue;
        }
        auto render = std::exchange(engine::World::onRender, nullptr);
        int steps = 0;
        auto timed = std::make_unique<TimedFrames>(d);
        double server = testing_support::serverMilliseconds(), cpu = threadCpuMs();
        auto start = Clock::now();
        // At most five game minutes: every content's fight ends on time well before.
        for (; steps < 60 * 300 && !UIManager::isActive(fight.result); steps += 10) d.frames(10, kStep);
        double seconds = msSince(start) / 1000.0;
        cpu = threadCpuMs() - cpu, server = testing_support::serverMilliseconds() - server;
        timed.reset();
        engine::World::onRender = std::move(render);
        if (!UIManager::isActive(fight.result))
            std::fprintf(stderr, "figures: the %s fight showed no result\n", fight.way.name);
        else
            each.emplace_back(steps * kStep / seconds, fight.way.name);
        std::fprintf(stderr,
                     "figures: the %s fight ran %.1f game seconds, from %.6f s on the monotonic clock; in thread time "
                     "%.1f game seconds a second, %.1f ms of its %.1f in the servers\n",
                     fight.way.name, steps * kStep, monotonicSeconds(start), steps * kStep / (cpu / 1000), server, cpu);
        d.home();
    }
    printWorst("content_battle_speed", each, false);
}

/// How long the calling thread has waited, ready to run, for a processor, in milliseconds: on a loaded machine what
/// a frame takes beyond its work is mostly this.
double readyWaitMs() {
    std::ifstream stat("/proc/thread-self/schedstat");
    double running = 0, waiting = 0;
    stat >> running >> waiting;
    return waiting / 1e6;
}

/// A screen's opening over the stage: the screen is asked for within a frame, as a tap asks for it, so that frame
/// counts the request; then each of the frames in which it comes up, and a few more, counts on its own.
struct Opening {
    /// The longest of those frames, less the time the stand-in servers took in it: they answer within the client's
    /// frame here, as a remote server would not, and the frame and start figures leave them out too.
    double ms = 0;
    /// The longest with the servers' time counted, told beside the figure so that nothing is hidden.
    double withServersMs = 0;
    /// The most time the game's thread spent working in one of those frames, the servers' time left out: on a
    /// loaded machine a frame can take far longer than its work, while other programs run.
    double cpuMs = 0;
    /// How long the longest frame waited, ready to run, for a processor.
    double waitMs = 0;
    /// When the longest frame began, to find it in a profile.
    Clock::time_point at;
};

Opening timeOpening(Driver& d, UI::Type type) {
    UIManager::HideAllPopup();
    d.wait(0.2);
    auto* sample = UIManager::sampleParams().find(type);
    Opening opening;
    std::string each;
    for (int i = 0; i < 9; ++i) {
        double server = testing_support::serverMilliseconds(), cpuStart = threadCpuMs(), waitStart = readyWaitMs();
        auto start = Clock::now();
        double asking = 0;
        if (i == 0) {
            UIManager::show(type, sample ? (*sample)() : nullptr);
            asking = threadCpuMs() - cpuStart;
        }
        d.frames(1);
        double wall = msSince(start), servers = testing_support::serverMilliseconds() - server;
        double work = threadCpuMs() - cpuStart - servers;
        if (wall - servers > opening.ms)
            opening.ms = wall - servers, opening.waitMs = readyWaitMs() - waitStart, opening.at = start;
        opening.withServersMs = std::max(opening.withServersMs, wall);
        opening.cpuMs = std::max(opening.cpuMs, work);
        each += i == 0 ? fmt::format("{:.1f} (the request {:.1f})", work, asking) : fmt::format(" {:.1f}", work);
        if (servers > 0.05) each += fmt::format(" (servers {:.1f})", servers);
    }
    // A screen whose thread works long in a frame tells which of its frames: the one that asks for it, or a later one.
    if (opening.cpuMs > 12)
        std::fprintf(stderr, "figures: %s works in its frames of opening: %s ms\n", engine::enumName(type).c_str(),
                     each.c_str());
    return opening;
}

/// The screens the figure opens: all that have a class, or only those named on the command line (for a profile).
std::set<std::string> onlyScreens;

/// The longest frame while any screen opens for the first time, and the memory once all have been open.
void screens(Session& s) {
    auto& d = *s.driver;
    double longest = 0;
    std::vector<std::pair<double, std::string>> slowest;  // told on the error stream, for whoever profiles them
    std::map<std::string, Opening> openings;              // and the rest of each opening's measures
    std::pair<double, std::string> withServers;           // the longest with the servers' time counted
    // The screens that raise the peak of memory, told on the error stream too.
    double peak = peakMb();
    for (auto& [type, row] : UIMeta::dictionary()) {
        if (!engine::ComponentRegistry::has(row->script_class)) continue;
        if (!onlyScreens.empty() && !onlyScreens.count(engine::enumName(type))) continue;
        Opening opening = timeOpening(d, type);
        openings[engine::enumName(type)] = opening;
        if (!UIManager::isActive(type))
            std::fprintf(stderr, "figures: %s did not open\n", engine::enumName(type).c_str());
        longest = std::max(longest, opening.ms);
        slowest.emplace_back(opening.ms, engine::enumName(type));
        withServers = std::max(withServers, {opening.withServersMs, engine::enumName(type)});
        engine::Renderer::rasterize = true;
        d.frames(1);
        engine::Renderer::rasterize = false;
        UIManager::hide(type);
        if (double now = peakMb(); now > peak + 2) {
            auto heap = mallinfo2();
            std::fprintf(stderr,
                         "figures: %s raises the peak of memory to %.0f MB (now %.0f MB of heap in use, %.0f MB of "
                         "it the renderer's copies of pictures; %s)\n",
                         engine::enumName(type).c_str(), now,
                         static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20),
                         static_cast<double>(engine::Renderer::heldPictureBytes()) / (1 << 20), heldMemory().c_str());
            peak = now;
        }
    }
    std::sort(slowest.rbegin(), slowest.rend());
    // The figure with the screen it comes from beside it.
    std::printf("screen_open_ms_max %.3f %s\n", longest, slowest.empty() ? "-" : slowest.front().second.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "figures: the longest frame while a screen opens, the servers' time counted: %.1f ms (%s)\n",
                 withServers.first, withServers.second.c_str());
    for (size_t i = 0; i < slowest.size() && i < 15; ++i) {
        const Opening& o = openings[slowest[i].second];
        std::fprintf(stderr,
                     "figures: %s opens in %.1f ms (%.1f with the servers' time; %.1f ms of its thread's time; its "
                     "slowest frame waited %.1f ms for a processor, from %.6f s)\n",
                     slowest[i].second.c_str(), o.ms, o.withServersMs, o.cpuMs, o.waitMs, monotonicSeconds(o.at));
    }
    std::vector<std::pair<double, std::string>> busiest;
    for (auto& [name, o] : openings) busiest.emplace_back(o.cpuMs, name);
    std::sort(busiest.rbegin(), busiest.rend());
    // Beside the figure, the most the game's thread worked in one frame of an opening, which the machine's load
    // does not inflate.
    std::printf("screen_open_thread_ms_max %.3f %s\n", busiest.empty() ? 0.0 : busiest.front().first,
                busiest.empty() ? "-" : busiest.front().second.c_str());
    std::fflush(stdout);
    for (size_t i = 0; i < busiest.size() && i < 10; ++i)
        std::fprintf(stderr, "figures: %s works %.1f ms in its longest frame of opening\n", busiest[i].second.c_str(),
                     busiest[i].first);
    print("peak_rss_mb", peakMb());
    // Shown again, a screen's labels make the pictures they let go when it hid: told on the error stream, to hold
    // against the longest first opening.
    double again = 0;
    std::string slowestAgain;
    for (auto& [type, row] : UIMeta::dictionary()) {
        if (!engine::ComponentRegistry::has(row->script_class)) continue;
        double open = timeOpening(d, type).ms;
        if (open > again) again = open, slowestAgain = engine::enumName(type);
        UIManager::hide(type);
    }
    std::fprintf(stderr, "figures: the longest frame while a screen shows again: %.1f ms (%s)\n", again,
                 slowestAgain.c_str());
}

/// The frame cost of scrolling a list of 10,000 rows over that of 20: only the visible rows are built.
class TextRows : public engine::SlotSource {
public:
    explicit TextRows(engine::GameObject& parent) : _parent(parent) {}
    engine::GameObject* takeSlot(engine::RecyclingList&) override {
        if (!_idle.empty()) {
            auto* o = _idle.back();
            _idle.pop_back();
            o->setActive(true);
            return o;
        }
        auto o = engine::GameObject::create("Row", &_parent);
        o->addComponent<engine::RectTransform>();
        auto label = engine::GameObject::create("Text", o.get());
        auto& text = label->addComponent<engine::Label>();
        text.setRect({0, 0, 600, 60});
        return o.get();
    }
    void returnSlot(engine::GameObject& slot) override {
        slot.setActive(false);
        _idle.push_back(&slot);
    }
    void fillSlot(engine::GameObject& slot, int index) override {
        if (auto* text = slot.children().front()->getComponent<engine::Label>())
            text->setText("Row " + std::to_string(index));
    }

private:
    engine::GameObject& _parent;
    std::vector<engine::GameObject*> _idle;
};

double listFrame(int rows) {
    engine::World::reset();
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    auto* root =
        engine::Layouts::loadText("figures/List", R"(<box><list name="L" anchor="fill" spacing="8"/></box>)", ui.get());
    auto& list = *root->find("L")->getComponent<engine::RecyclingList>();
    TextRows source(list.content()->gameObject());
    list.setSource(&source);
    list.rowSize = [](int) { return 80.f; };
    list.build(rows);
    for (int i = 0; i < 10; ++i) engine::Application::frame(1.0 / 60);
    std::vector<double> times;
    float y = 0, step = 37;
    for (int i = 0; i < 900; ++i) {
        y += step;
        if (y > list.maxScroll().y || y < 0) step = -step, y = std::clamp(y, 0.f, list.maxScroll().y);
        list.setScrollPosition({0, y});
        auto start = Clock::now();
        engine::Application::frame(1.0 / 60);
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (size_t i = 0; i < times.size() * 9 / 10; ++i) sum += times[i];
    engine::World::reset();
    return sum / (times.size() * 9 / 10);
}

void longList() {
    engine::AppConfig config;
    config.headless = true;
    if (!engine::Application::start(config)) return;
    engine::installWidgets();
    const char* root = std::getenv("CORVANE_ROOT");
    engine::Layouts::setDirectory(std::string(root ? root : ".") + "/content");
    engine::Layouts::loadTheme();
    bool rasterize = engine::Renderer::rasterize;
    engine::Renderer::rasterize = false;
    listFrame(20);  // warms the text caches
    double many = listFrame(10000), few = listFrame(20);
    std::fprintf(stderr, "figures: a frame of the list of 10000 rows takes %.4f ms, of 20 rows %.4f ms\n", many, few);
    print("list_10000_vs_20", many / few);
    engine::Renderer::rasterize = rasterize;
}

/// The client's start to its first title frame, at a second start: the package and the store are in place by then.
/// The game runs on the driver's clock, so timed waits of the title cost only their frames. The servers are a
/// program of their own, so the time they take to come up in process is not the client's, nor is the second of
/// frames the driver lets the title settle after it shows.
void start() {
    testing_support::TempFolder dir("figures");
    {
        Session first("veteran", true, dir.string());
    }
    Clock::time_point begin, title;
    double beginCpu = 0, titleCpu = 0, beginWait = 0, titleWait = 0;
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    options.dataDir = dir.string();
    options.beforeBoot = [&](sandbox::Sandbox&) {
        beginWait = readyWaitMs();
        begin = Clock::now();
        beginCpu = threadCpuMs();
    };
    options.atTitle = [&] {
        title = Clock::now();
        titleCpu = threadCpuMs();
        titleWait = readyWaitMs();
    };
    {
        Driver second(options);
        std::string why;
        if (second.start(&why) && title > begin) {
            print("start_ms", std::chrono::duration<double, std::milli>(title - begin).count());
            // Beside it, the time the game's thread worked for it: on a loaded machine the wall time also counts
            // the time other programs had the processor.
            print("start_thread_ms", titleCpu - beginCpu);
            std::fprintf(stderr, "figures: the start waited %.1f ms for a processor\n", titleWait - beginWait);
        } else {
            std::fprintf(stderr, "figures: the game did not reach its title: %s\n", why.c_str());
        }
    }
}

/// The heap in use from game hour 1 to game hour 8 on the main stage. Each hour begins with a visit to a content,
/// drawn as a player sees it, and back to the stage; then the game steps as in the battle's figure, sixty steps a
/// game second with no draw list, so the eight hours take minutes.
void soak(Session& s) {
    auto& d = *s.driver;
    auto inUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    std::vector<Way> visits = contentPages();
    for (const auto& fight : contentFights()) visits.push_back(fight.way);
    double hour1 = 0, hour8 = 0;
    for (int hour = 1; hour <= 8; ++hour) {
        const Way& visit = visits[(hour - 1) % visits.size()];
        if (walk(d, visit)) {
            settle(d, visit);
            d.wait(5);
        }
        d.home();
        auto render = std::exchange(engine::World::onRender, nullptr);
        auto start = Clock::now();
        d.frames(60 * 3600, kStep);
        engine::World::onRender = std::move(render);
        // Each hour's speed and heap go to the error stream, for whoever looks for a slowdown or a growth.
        std::fprintf(stderr,
                     "figures: soak hour %d (visited %s) at %.0f game seconds a second, heap %.1f MB, %zu pages of "
                     "texts, %zu texts kept\n",
                     hour, visit.name, 3600 / (msSince(start) / 1000), inUse() / (1 << 20),
                     engine::TextAtlas::pageCount(engine::TextAtlas::Pool::Texts), engine::TextEngine::cachedCount());
        (hour == 1 ? hour1 : hour8) = inUse();
    }
    print("soak_growth_percent", (hour8 - hour1) * 100 / hour1);
}

}  // namespace

int main(int argc, char** argv) {
    std::set<std::string> wanted;
    for (int i = 1; i < argc; ++i) (engine::enumTryParse<UI::Type>(argv[i]) ? onlyScreens : wanted).insert(argv[i]);
    auto want = [&](const char* name) { return wanted.empty() || wanted.count(name); };
    if (want("numbers")) numbers();
    if (want("start")) start();
    auto onTheStage = [] {
        auto s = std::make_unique<Session>("veteran");
        if (s->ok) {
            s->driver->wait(5);
            s->driver->closeDayPopups();
            // Told on the error stream: what the start and the login left as the peak, before any screen opens.
            std::fprintf(stderr, "figures: on the stage with a peak of memory of %.0f MB\n", peakMb());
        }
        return s;
    };
    std::vector<std::pair<double, std::string>> contents;  // each content's frames
    if (want("tables") || want("frame") || want("battle") || want("screens")) {
        auto s = onTheStage();
        if (!s->ok) return 1;
        if (want("frame")) stageFrame(*s);
        if (want("battle")) battleSpeed(*s);
        if (want("battle")) contentBattleSpeed(*s);
        if (want("frame")) contentFrames(*s, contents);
        if (want("screens")) screens(*s);
        // Last: loading the tables again starts every player state afresh, as a new login would.
        if (want("tables")) tables(*s);
    }
    // The mini-game needs its event running: a session of its own, on a later day of the servers' clock.
    if (want("frame")) {
        Session event("veteran", false, "", toMiniGame);
        if (event.ok) {
            event.driver->wait(5);
            event.driver->closeDayPopups();
            miniGameFrames(event, contents);
        }
        printWorst("content_frame_ms_p99", contents, true);
    }
    // The soak plays the main stage in a session of its own, as a player does: after every screen has been open
    // they all stay loaded, which is not what eight hours on the stage measure.
    if (want("soak")) {
        auto s = onTheStage();
        if (!s->ok) return 1;
        soak(*s);
    }
    if (want("list")) longList();
    return 0;
}
