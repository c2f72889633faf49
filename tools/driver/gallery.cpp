// The gallery: a picture of every screen with real data in it, and a list of what is wrong on each.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/ScreenWays.h"

namespace fs = std::filesystem;

namespace {
std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

/// Screen types that the journeys have shown, as the driver recorded them.
std::set<std::string> reachedByJourneys(const fs::path& build) {
    std::set<std::string> out;
    std::ifstream in(build / "reached-screens.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.insert(line);
    return out;
}

/// The screen types that the game's sources name outside the screen table and the sample parameters: the screens
/// that its code opens, which some journey must reach. A screen that nothing opens is drawn all the same.
std::set<std::string> openedByCode(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / "src", ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        auto path = it->path();
        auto ext = path.extension();
        if ((ext != ".cpp" && ext != ".h") || path.filename() == "UIMeta.cpp" || path.filename() == "UI.h") continue;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("sampleParams") != std::string::npos) continue;
            static const std::string mark = "UI::Type::";
            for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + 1)) {
                size_t end = at + mark.size();
                while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
                    ++end;
                out.insert(line.substr(at + mark.size(), end - at - mark.size()));
            }
        }
    }
    return out;
}

/// Whether a loading cover still shows over the screen about to be drawn, fading in or out (a page behind a scene's
/// load opens while its cover still fades away).
bool coverShowing() {
    for (const char* name :
         {"CommonLoading", "CommonWhiteLoading", "BelowLoading", "StageLoading", "GameStartLoading"}) {
        auto* o = engine::World::findObject(name);
        auto* group = o && o->activeInHierarchy() ? o->getComponent<engine::CanvasGroup>() : nullptr;
        if (group && group->alpha > 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // --texts packaged: the texts packed with the client (the Chinese column), without the servers' laid over them,
    // and the servers' names in Chinese. --hostile-text: other players' words as a hostile player writes them.
    // --account new: the screens as an account made for the run sees them, with its few rows.
    bool packagedTexts = false, hostileText = false;
    std::string account = "veteran";
    while (argc >= 2) {
        std::string arg = argv[1];
        if (arg == "--account" && argc >= 3 && (std::string(argv[2]) == "new" || std::string(argv[2]) == "veteran")) {
            account = argv[2];
            argv += 2;
            argc -= 2;
            continue;
        }
        int used = arg == "--texts" && argc >= 3 && std::string(argv[2]) == "packaged" ? 2 : arg == "--hostile-text";
        if (used == 0) break;
        (used == 2 ? packagedTexts : hostileText) = true;
        argv += used;
        argc -= used;
    }
    // Anything else that looks like an option is a mistake, not a folder to draw into.
    bool badOption = argc >= 2 && std::string(argv[1]).starts_with("--") && std::string(argv[1]) != "--help";
    if (badOption)
        std::cerr << "gallery: unknown option " << argv[1]
                  << " (only --texts packaged, --hostile-text and --account new|veteran)\n";
    if (argc < 2 || badOption || std::string(argv[1]) == "--help") {
        std::cout
            << "usage: tools/gallery [--texts packaged] [--hostile-text] [--account new|veteran] DIR [SCREEN...]\n"
               "Saves DIR/<screen type>.png for every screen that has a class, as the veteran account sees it\n"
               "(or with --account new, as an account made for the run sees it, with its few rows),\n"
               "and DIR/index.html; lists raw text keys, missing sprites, clipped or overlapping text, widgets\n"
               "off the screen, buttons without a handler, counts that read 0/0 and screens no journey\n"
               "reached. The last line is 'N screens, M faults'; the exit status is non-zero when M is not 0.\n"
               "A screen the account cannot open yet (its content locked, no guild for a guild's screen) is no\n"
               "fault: it is listed as 'closed' with the reason, and the line before the last names them all.\n"
               "With --texts packaged the screens show the texts packed with the client (Chinese), not the\n"
               "ones the servers send over them (English), and the servers write the names in their replies in\n"
               "Chinese. With --hostile-text the servers spoil what other players wrote (markup, control\n"
               "characters, reordering marks, 200-letter words, mixed scripts, empty names); markup read,\n"
               "control characters or reordering marks shown are faults too, and the line before the last\n"
               "names the screens that show such words.\n";
        return argc < 2 || badOption ? 2 : 0;
    }
    fs::path dir = argv[1];
    fs::create_directories(dir);
    std::set<std::string> only;
    for (int i = 2; i < argc; ++i) only.insert(argv[i]);

    testing_support::DriverOptions options;
    if (packagedTexts) options.chinese = true;
    if (hostileText)
        options.beforeBoot = [](sandbox::Sandbox& servers) {
            servers.configure([](sandbox::Switches& s) { s.hostileText = true; });
        };
    options.account = account;
    // The developer build, so that its test screens are drawn beside the game's.
    options.profile = "dev";
    testing_support::Driver driver(options);
    std::string why;
    if (!driver.start(&why)) {
        std::cerr << "gallery: " << why << "; opening the screens from where the game stands\n";
    }
    testing_support::markFirstVisitGuidesSeen();
    const char* build = std::getenv("CORVANE_BUILD");
    auto reached = reachedByJourneys(build ? build : "build/dev");
    const char* repo = std::getenv("CORVANE_ROOT");
    auto openedInCode = openedByCode(repo ? repo : ".");

    testing_support::ScreenAudit audit;
    audit.checkPictures = true;  // the game stands on the main stage, its atlases loaded
    audit.checkCounts = true;    // and opens each screen filled, as the game does
    std::ostringstream html;
    html << "<!doctype html><meta charset=utf-8><title>Corvane screens</title><style>body{background:#0e1326;"
            "color:#f3f5fb;font-family:sans-serif}figure{display:inline-block;margin:8px;vertical-align:top}"
            "img{width:240px;border:1px solid #2f3b69}.f{color:#ff4d5e;font-size:12px;max-width:240px}"
            ".c{color:#8f9bc2;font-size:12px;max-width:240px}</style>\n";
    int screens = 0, faults = 0;
    std::vector<std::string> showingOthers, closed;
    auto draw = [&](UI::Type type, const std::string& name, UIMeta& row) {
        ++screens;
        // A screen the account cannot open yet (its content locked, no guild for a guild's screen) is no fault: the
        // game keeps the player from it. It is listed with the reason and not drawn.
        if (auto why = testing_support::closedFor(name); !why.empty()) {
            closed.push_back(name);
            html << "<figure><figcaption>" << name << "</figcaption><div class=c>closed: " << htmlEscape(why)
                 << "</div></figure>\n";
            std::cout << name << ": closed: " << why << "\n";
            return;
        }
        std::vector<testing_support::ScreenFault> found;
        UIManager::HideAllPopup();
        // A notice on the system layer outlives the popups: one that a refused request of the screen before left
        // open (a guild content asked for by an account without a guild, which its button would never ask) is closed
        // as its button closes it, so that it does not stand over the screens after.
        if (UIManager::isActive(UI::Type::SystemPopup)) {
            PopupSystem::forgetWaiting();
            UIManager::hide(UI::Type::SystemPopup);
        }
        // A cutscene that a stage boss's win started (a new account meets the story's first ones) plays over what
        // opens: it is skipped, with its skip button and the yes, as a player skips it.
        if (driver.skipCutscene()) driver.wait(1);
        // A reply that carries the player's contents (a stage boss won, a lesson seen) brings the servers' list of
        // the lessons seen, which lacks the ones marked here: a new account would meet each screen's first-visit
        // lesson over it. The veteran has read them all.
        testing_support::markFirstVisitGuidesSeen();
        driver.wait(0.3);
        audit.clearMissing();
        // Each screen opens as the game opens it: after the request the game makes first, with the arguments of the
        // page that calls it.
        auto opened = UIManager::isActive(type) ? testing_support::Driver::Result{}
                                                : testing_support::openAsTheGameDoes(driver, name);
        if (!opened.ok) found.push_back({"does not open", name, opened.output});
        // A fight's own screen is drawn as it opened, before the fight it shows is over.
        if (!testing_support::drawnAsTheFightRuns(name)) {
            driver.wait(0.5);
            for (int i = 0; i < 15 && coverShowing(); ++i) driver.wait(0.1);
        }
        if (auto& tutorial = UIManager::hooks().isTutorialActive; tutorial && tutorial())
            found.push_back({"covered", name, "a tutorial shows over the screen"});
        // A fight between two foes (the stage's next one comes a moment after the last fell) shows every bar empty
        // for that moment: the screen is drawn once a bar is filled again, or as it stands after two seconds.
        auto emptyBars = [&] {
            auto now = audit.check(row.obj.tryGet());
            return std::any_of(now.begin(), now.end(), [](auto& f) { return f.kind == "empty bars"; });
        };
        for (int i = 0; opened.ok && i < 20 && emptyBars(); ++i) driver.wait(0.1);
        auto png = dir / (name + ".png");
        driver.shot(png.string());
        if (opened.ok) {
            auto* obj = row.obj.tryGet();
            for (auto& f : audit.check(obj)) found.push_back(f);
            if (hostileText) {
                auto words = testing_support::othersWords(obj);
                for (auto& f : words.faults) found.push_back(f);
                if (words.shown > 0) showingOthers.push_back(name + " " + std::to_string(words.shown));
            }
        }
        if (!reached.empty() && openedInCode.count(name) && !reached.count(name))
            found.push_back({"never reached", name, "the game opens it, but no journey does"});
        html << "<figure><img src=\"" << name << ".png\"><figcaption>" << name << "</figcaption>";
        for (auto& f : found) {
            html << "<div class=f>" << htmlEscape(f.kind) << ": " << htmlEscape(f.where) << " " << htmlEscape(f.detail)
                 << "</div>";
            std::cout << name << ": " << f.kind << ": " << f.where << (f.detail.empty() ? "" : " ") << f.detail << "\n";
        }
        html << "</figure>\n";
        faults += static_cast<int>(found.size());
        if (opened.ok) testing_support::closeAsTheGameDoes(driver, name);
    };
    // A screen the game shows filled only in another turn of a rotation (the short event's mining floors) waits
    // until every other screen is drawn at the gallery's own time; then the game plays on into that turn, as a
    // player would, and opens it there, the nearest turn first. So does a screen whose opening changes the game for
    // the screens after it.
    std::vector<UI::Type> later;
    for (auto& [type, row] : UIMeta::dictionary()) {
        std::string name = engine::enumName(type);
        if (!only.empty() && !only.count(name)) continue;
        if (!engine::ComponentRegistry::has(row->script_class)) continue;
        if (testing_support::timeToTurnOf(driver, name) > 0 || testing_support::opensLast(name)) {
            later.push_back(type);
            continue;
        }
        draw(type, name, *row);
    }
    while (!later.empty()) {
        auto type = testing_support::takeNextOfTheLater(driver, later);
        std::string name = engine::enumName(type);
        testing_support::enterTurnOf(driver, name);
        draw(type, name, *UIMeta::dictionary().get(type));
    }
    std::ofstream(dir / "index.html") << html.str();
    driver.stop();
    if (hostileText) {
        std::cout << showingOthers.size() << " screens show other players' words:";
        for (auto& s : showingOthers) std::cout << " " << s;
        std::cout << "\n";
    }
    if (!closed.empty()) {
        std::cout << closed.size() << " screens closed to this account:";
        for (auto& s : closed) std::cout << " " << s;
        std::cout << "\n";
    }
    std::cout << screens << " screens, " << faults << " faults\n";
    return faults == 0 ? 0 : 1;
}
