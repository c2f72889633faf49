#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UI.h"
#include "support/Driver.h"

class UIObjEnum;
namespace sandbox {
struct RequestRecord;
}

/// Asserts that a driver step went through (a tap, a wait for a screen), with what the driver said when it did not.
#define ASSERT_TAP(call)                         \
    do {                                         \
        auto tapped = (call);                    \
        ASSERT_TRUE(tapped.ok) << tapped.output; \
    } while (0)

namespace testing_support {

// The moves that every journey makes as a player would: find a button among the visible nodes, tap past the popups
// in the way, confirm, close a reward list, read a label. They use only real input through the driver.

/// The colour type in the header of each PNG picture in a folder (2: red, green and blue only; 6: with alpha), in no
/// particular order; empty when the folder is missing.
std::vector<int> pngColourTypes(const std::filesystem::path& folder);

/// The veteran's account, for whom every content is open, starting on the main stage with the entry popups closed.
DriverOptions veteranOnStage();
/// The same account, starting at the title scene.
DriverOptions veteranAtTitle();
/// The account of a player who has played a while and comes back, starting at the title scene.
DriverOptions returningAtTitle();
/// The veteran at the title, keeping store and account in `dir`, emptied now, so that a second start there is a
/// restart.
DriverOptions veteranAtTitleIn(const std::filesystem::path& dir);
/// The veteran at the title in the Chinese column: the packed texts only, and the servers' names in Chinese.
DriverOptions veteranInChinese();
/// Whether a name reads as the Chinese column writes it: not empty, and no word in Latin letters ("Lv." or a
/// number may stand beside it).
bool readsChinese(const std::string& text);
/// Counts every first-visit tutorial and guide as seen, so that none starts over a screen opened by hand and stays
/// over the ones after it: each screen shows alone. The servers are not told.
void markFirstVisitGuidesSeen();

/// Saves a picture of the screen under the folder that CORVANE_SHOTS names, when it names one; ".png" is added to a
/// name without it.
void shot(Driver& driver, const std::string& name);

/// The index, among the visible nodes of that name, of the k-th one whose path (its own name and its ancestors')
/// holds `where`: a layout's root ("Popup-Inventory") or any node above it. -1 when there is none.
int nthIn(Driver& driver, const std::string& name, const std::string& where, int k = 0);
/// Taps the n-th visible node of that name; fails, saying what was on screen, when it misses.
void tapOrFail(Driver& driver, const std::string& name, int nth = 0);
/// Taps that node; fails, saying why, when it is not shown.
Driver::Result tapIn(Driver& driver, const std::string& name, const std::string& where, int k = 0);
/// The same, for a node that something moving may cover for a moment (a room's heroes walking over a button): while
/// the tap finds it covered it tries again, 0.3 s of game time apart, for about six seconds.
Driver::Result tapInWhenFree(Driver& driver, const std::string& name, const std::string& where, int k = 0);
/// The same with a node above it named exactly `ancestor`, for screens whose names begin alike; the tap is followed
/// by `settle` seconds of game time.
int nthUnder(Driver& driver, const std::string& name, const std::string& ancestor, int k = 0);
/// The row objects a list has made from its template (shown and idle), the template itself not counted.
int rowObjectsOf(engine::GameObject& listContent, const engine::GameObject& templateObject);
Driver::Result tapUnder(Driver& driver, const std::string& name, const std::string& ancestor, int k = 0,
                        double settle = 0);

/// The index of the first visible node of that name that lies in a component of type C for which `pick` holds.
template <class C, class Pick>
int nthWhere(Driver& driver, const std::string& name, Pick pick);
/// The component of type C around the first visible node of that name for which `pick` holds.
template <class C, class Pick>
C* componentWhere(Driver& driver, const std::string& name, Pick pick);

/// The index of the k-th visible node of that name inside the open screen of that type ("ShopToken"); -1 when the
/// screen is not open or shows none.
int nthOnScreen(Driver& driver, const std::string& screen, const std::string& name, int k = 0);
Driver::Result tapOnScreen(Driver& driver, const std::string& screen, const std::string& name, int k = 0);
/// A tap at the screen's left edge, beside a popup's panel, where the popup's dimmed background (`dim`) must take
/// it: the way a player closes a popup without its close button.
Driver::Result tapBeside(Driver& driver, const std::string& screen, const std::string& dim = "_dimBtn");

/// Taps a button of the screens below once the popups over it are closed, as a player closes them; tries for about
/// `seconds` of game time.
Driver::Result tapPast(Driver& driver, const std::string& name, int nth = 0, double seconds = 10);
/// Taps a node as soon as it shows, waiting at most `seconds`.
Driver::Result tapWhenShown(Driver& driver, const std::string& name, double seconds = 5);
/// Closes every popup, a few times over `seconds`, for the ones that a closing brings.
void closePopups(Driver& driver, double seconds = 4);
/// Whether a screen of that type lies over the pages, as a popup or a system message does.
bool isPopup(UI::Type type);
/// Closes what a content's page brings up on a visit (the end of a season, a chest to claim, the rewards they
/// paid), as a player does: the popup's own claim or close button, else the back key; `pages` are the screens that
/// stay. Returns how many rewards were listed on the way.
int closeEntryPopups(Driver& driver, const std::set<UI::Type>& pages);

/// A screen change (the ship's hub and its rooms, among others) runs under the transparent overlay, which the new
/// screen ends once its figures are in: waits for that, at most ten seconds, and a moment more.
void settleScreenChange(Driver& driver);
/// Waits for a screen as long as a battle may take.
bool waitFor(Driver& driver, const std::string& screen, int rounds = 6);
/// Runs game time until `done` holds, at most `seconds`; whether it came to hold.
bool waitUntil(Driver& driver, const std::function<bool()>& done, double seconds);
/// Seconds of game time from now to a little after the server's next 06:00.
double toNextDay();
/// Moves a step tutorial on with its next button, or a tap on the framed widget where a step waits for one, until
/// neither has shown for `quiet` seconds of game time (none at once with 0), a tap every `step` seconds.
void passTutorial(Driver& driver, double quiet = 1.6, double step = 0.4);
/// For a player who has seen every lesson of what is open: once the screen has settled, no lesson covers it.
void expectNoLesson(Driver& driver);
/// After a second, taps any next button shown, or the framed widget of a step that waits for it, up to `taps`
/// times, half a second apart.
void readTutorial(Driver& driver, int taps = 5);
/// A screen's first visit may walk through its talk or a cutscene: taps every next button shown, then skips a
/// cutscene with its skip button and the question's yes.
void skipIntro(Driver& driver);

/// On the title: waits for its start button, agrees to the terms when asked and taps start.
bool tapStartOnTitle(Driver& driver, std::string* why);
/// From the main stage through the quick menu to the options popup, with taps; false when a step does not answer.
bool openOptions(Driver& driver);
/// From the main stage through the options' user tab and its logout question back to the title.
bool logOutThroughOptions(Driver& driver, std::string* why);

/// Answers yes to the common question popup once it is up.
bool confirmYes(Driver& driver);
/// Waits up to 5 s for the error popup that a refused or dropped reply shows, and closes it with its button: true
/// when it came and went.
bool closeErrorPopup(Driver& driver);
/// Closes whatever error popup is up, with its button or the back key, a few times at most.
void dismissSystemPopups(Driver& driver);
/// Waits for the reward list, lets its slots come in and closes it with its button.
bool closeRewards(Driver& driver);
/// Receives what the reward list on the screen told had gone to the mailbox, as a player does: the list's mail
/// button, the mailbox's Receive all, its reward list closed, then the mailbox closed. Whether it got through.
bool collectTheMail(Driver& driver);
/// The stamp card that follows a reward paid with a video: claims a full card (and closes its rewards), then
/// closes the card with the back key. False when no card came or it stays.
bool passStampCard(Driver& driver);

/// Opens the storehouse from the stage, turns to its free boxes and opens `units` of the last box there that gives
/// `target`, through its quantity popup, up to the choice of what it gives (ResultItemSelect). False, saying why, at
/// the step that failed.
bool openStorehouseBox(Driver& driver, foundation::ResultItemTarget target, std::string* why, int units = 1);
/// From the stage to the world map, and a tap on a content's button there.
void throughWorldmap(Driver& driver, const char* button);
/// From the stage through the wasteland's choice on the world map: a tap on `choice` there, until `screen` opens.
void throughWastelandChoice(Driver& driver, const char* choice, const char* screen);
/// From the stage through the world map into the guild war's floors, past the war's opening scene.
void throughGuildWar(Driver& driver);
/// From the stage through the towers' choice on the world map, and a tap on its entry of that index (0 the sky
/// tower, 1 the endless tower, 2 the level tower).
void throughTowerChoice(Driver& driver, int entry);
/// A whole number the servers keep for the account under one of its keys of the player's data, -1 without one.
int64_t serverValue(Driver& driver, const char* key, const char* field);
/// The same for a record the servers keep in their own notes of a content ("gvg", "player_gvg", "ticket").
int64_t serverNoteValue(Driver& driver, const char* content, const char* key, const char* field);
/// The same of the row of a list under `key` whose `idField` is `id` (a ship part, a pet), -1 without one.
int64_t serverRowValue(Driver& driver, const char* key, const char* idField, int64_t id, const char* field);
/// On the captain's awakening tab: the picker of that select button opens the soul list, where the first hero with
/// the souls the awakening asks is picked and confirmed; the other picker's hero is refused by the list.
void pickAwakenSouls(Driver& driver, const std::string& picker);

/// The plain text of the first visible label of that name, or "" without one.
std::string textOf(Driver& driver, const std::string& name);
/// The number a counter of an amount shows, its digits read together; -1 when it shows none.
int64_t shownCount(const UIObjEnum& counter);
/// The texts of the toasts showing now, one a line.
std::string toastsShown();
/// How many of the requests are of that action.
int requestsOf(const std::vector<sandbox::RequestRecord>& requests, const std::string& action);
/// How many requests of that action the servers have had since they were last asked.
int takeRequestsOf(Driver& driver, const std::string& action);

/// A panel of test buttons on the popup layer, each opening a screen that nothing in the game opens yet, so that a
/// journey still reaches it with a real tap. It goes when the panel is dropped.
class TestPanel {
public:
    struct Entry {
        std::string button;
        std::string screen;
        std::function<void()> open;
    };
    TestPanel(Driver& driver, std::vector<Entry> entries);
    ~TestPanel();
    TestPanel(const TestPanel&) = delete;
    bool ok() const { return _root != nullptr; }
    /// Taps the entry's button and waits for its screen; false, with the reason, when it does not open.
    bool open(const std::string& button, std::string* why = nullptr);

private:
    Driver& _driver;
    std::vector<Entry> _entries;
    engine::GameObject* _root = nullptr;
};

/// While it lives, the warnings that the game read a name it does not know (a mission's objective in a reply, a
/// kind in a table): the servers must send the names the game knows.
class UnknownNames {
public:
    UnknownNames();
    ~UnknownNames();
    UnknownNames(const UnknownNames&) = delete;
    UnknownNames& operator=(const UnknownNames&) = delete;
    /// Fails the test for each warning since the last call, saying after what it came.
    void expectNone(const char* after);

private:
    std::vector<std::string> _lines;
    int _listener = 0;
};

template <class C, class Pick>
int nthWhere(Driver& driver, const std::string& name, Pick pick) {
    for (int n = 0; n < 400; ++n) {
        auto* o = driver.find(name, n);
        if (!o) return -1;
        for (auto* p = o; p; p = p->parent())
            if (auto* c = p->template getComponent<C>(); c && pick(*c)) return n;
    }
    return -1;
}

template <class C, class Pick>
C* componentWhere(Driver& driver, const std::string& name, Pick pick) {
    int n = nthWhere<C>(driver, name, pick);
    for (auto* o = n >= 0 ? driver.find(name, n) : nullptr; o; o = o->parent())
        if (auto* c = o->template getComponent<C>(); c && pick(*c)) return c;
    return nullptr;
}

}  // namespace testing_support
