/*
 * Drives the game in tests the way a player would, by finding nodes through the Driver, tapping
 * them and letting game time pass, and then reads back what screens, labels and servers hold. The
 * index helpers turn a node name and a place in the tree into the position that Driver::tap
 * expects, the tap helpers build on them, and longer journeys chain both with waits for screens.
 * An index counts the nodes visible at that moment, so it is looked up right before its tap and
 * not kept across a wait. Helpers that return a result or a bool leave the verdict to the caller,
 * while the void ones with ASSERT lines fail the test themselves.
 */
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PopupSoulList.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/story/logic/TutorialLogic.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "foundation/ui/UIObjEnum.h"
#include "server/Sandbox.h"
#include "support/ScreenAudit.h"

namespace testing_support {

namespace {
// Climbs the parents from `o`, so a node counts as under itself; a null `o` or a null `root` gives
// false.
bool under(const engine::GameObject* o, const engine::GameObject* root) {
    for (auto* p = o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

/// The test panel's root: a plain component, so that its buttons have an owner to listen through.
class JourneyTestPanel : public engine::Component {
    COMPONENT(JourneyTestPanel)
};
}  // namespace

// Does nothing when the variable is unset or empty, so calls may stay in tests that run without
// pictures.
void shot(Driver& driver, const std::string& name) {
    const char* out = std::getenv("CORVANE_SHOTS");
    if (!out || !*out) return;
    // The length is tested first because a shorter name would make size() - 4 wrap round and
    // compare() throw. "hub" is saved as hub.png, and "hub.png" keeps its name.
    bool png = name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    driver.shot(std::string(out) + "/" + name + (png ? "" : ".png"));
}

// Two counts run here: `nth` goes over every visible node of the name, `k` only over those whose
// path holds `where`. With paths in A, B, A, a search for A with k = 1 returns 2, the number that
// Driver::tap needs. The match is a plain substring, so a `where` that begins another layout's
// name matches that one too.
int nthIn(Driver& driver, const std::string& name, const std::string& where, int k) {
    for (int nth = 0; nth < 400; ++nth) {
        auto* o = driver.find(name, nth);
        if (!o) return -1;
        if (o->path().find(where) == std::string::npos) continue;
        // `k` goes down only on a match, because nodes elsewhere have already been skipped.
        if (k-- == 0) return nth;
    }
    return -1;
}

Driver::Result tapIn(Driver& driver, const std::string& name, const std::string& where, int k) {
    // No game time passes between this lookup and the tap; a node of the same name appearing in
    // between would shift the index.
    int nth = nthIn(driver, name, where, k);
    if (nth < 0) return {false, "no visible " + name + " in " + where};
    return driver.tap(name, nth);
}

// Only a failure whose text says "covered by" is tried again; a node that is not shown, or another
// failure, comes back at once. One tap and up to 19 more at 0.3 s make about 5.7 s.
Driver::Result tapInWhenFree(Driver& driver, const std::string& name, const std::string& where, int k) {
    Driver::Result r = tapIn(driver, name, where, k);
    for (int attempt = 1; attempt < 20 && !r.ok && r.output.find("covered by") != std::string::npos; ++attempt) {
        driver.wait(0.3);
        // The index is looked up anew, since the visible nodes may have changed during the wait.
        r = tapIn(driver, name, where, k);
    }
    return r;
}

void settleScreenChange(Driver& driver) {
    for (int i = 0; i < 100 && foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent); ++i)
        driver.wait(0.1);
    driver.wait(0.3);
}

int rowObjectsOf(engine::GameObject& listContent, const engine::GameObject& templateObject) {
    int rows = 0;
    // The template is told apart by its address, not its name, because the rows counted here carry
    // the same name.
    for (auto& child : listContent.children())
        if (child.get() != &templateObject && child->name() == templateObject.name()) ++rows;
    return rows;
}

// Compares whole names where nthIn searches the path for a substring, so "Popup-Mail" does not
// match "Popup-MailBox". The climb starts at the node itself, which therefore counts as its own
// ancestor.
int nthUnder(Driver& driver, const std::string& name, const std::string& ancestor, int k) {
    for (int nth = 0; nth < 400; ++nth) {
        auto* o = driver.find(name, nth);
        if (!o) return -1;
        bool under = false;
        for (auto* p = o; p && !under; p = p->parent()) under = p->name() == ancestor;
        if (under && k-- == 0) return nth;
    }
    return -1;
}

Driver::Result tapUnder(Driver& driver, const std::string& name, const std::string& ancestor, int k, double settle) {
    int nth = nthUnder(driver, name, ancestor, k);
    if (nth < 0) return {false, name + " is not shown on " + ancestor};
    auto r = driver.tap(name, nth);
    // The wait follows a failed tap as well; only a node that was not found returns without it.
    if (settle > 0) driver.wait(settle);
    return r;
}

// `screen` must be spelled like a UI::Type enumerator; an unknown spelling gives -1, just like a
// closed screen. The search goes by the open screen's own root object, so nodes of the same name
// on other screens are passed over.
int nthOnScreen(Driver& driver, const std::string& screen, const std::string& name, int k) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    auto* ui = type ? UIManager::get(*type) : nullptr;
    if (!ui) return -1;
    for (int nth = 0; nth < 400; ++nth) {
        auto* o = driver.find(name, nth);
        if (!o) break;
        if (under(o, &ui->gameObject()) && k-- == 0) return nth;
    }
    return -1;
}

Driver::Result tapOnScreen(Driver& driver, const std::string& screen, const std::string& name, int k) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    // Checked here as well as in nthOnScreen, whose -1 alone would not tell a closed screen from a
    // missing button in the message.
    if (!type || !UIManager::get(*type)) return {false, screen + " is not open"};
    int nth = nthOnScreen(driver, screen, name, k);
    if (nth < 0) return {false, "no visible " + name + " in " + screen};
    return driver.tap(name, nth);
}

Driver::Result tapBeside(Driver& driver, const std::string& screen, const std::string& dim) {
    int nth = nthOnScreen(driver, screen, dim);
    auto* target = nth < 0 ? nullptr : driver.find(dim, nth);
    if (!target) return {false, "no visible " + dim + " in " + screen};
    const engine::Vec2 edge{12, 640};
    auto* hit = engine::EventSystem::hit(edge);
    // The topmost thing at that point must be the background or one of its children. If something
    // else lies there, the tap would prove nothing about closing the popup, so the step fails and
    // names what was hit.
    if (!hit || (hit != target && !hit->isChildOf(*target)))
        return {false, "beside the panel lies " + (hit ? hit->path() : std::string("nothing")) + ", not " + dim};
    // Press and release go in with a frame between them, so that the game sees the pointer down
    // before it comes up; two more frames let the click take effect.
    engine::Input::injectPointerDown(edge);
    driver.frames(1);
    engine::Input::injectPointerUp(edge);
    driver.frames(2);
    return {};
}

// Tries the tap before it closes anything, so popups are left alone when the button is already
// free. After each failure it hides them and waits 0.2 s: the default 10 seconds allow 50 more
// tries, and 0 seconds only the first.
Driver::Result tapPast(Driver& driver, const std::string& name, int nth, double seconds) {
    auto r = driver.tap(name, nth);
    for (int i = 0; i < seconds / 0.2 && !r.ok; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
        r = driver.tap(name, nth);
    }
    return r;
}

Driver::Result tapWhenShown(Driver& driver, const std::string& name, double seconds) {
    for (int i = 0; i < seconds * 10 && !driver.find(name); ++i) driver.wait(0.1);
    // Taps even when the wait ran out, so that the caller gets the driver's own reason for the
    // failure.
    return driver.tap(name);
}

// Keeps going for the full time even when nothing is open, since a popup may come up only after
// another has closed. The default 4 seconds make 20 rounds.
void closePopups(Driver& driver, double seconds) {
    for (int i = 0; i < seconds / 0.2; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
    }
}

// A type without a row in UIMeta counts as no popup.
bool isPopup(UI::Type type) {
    auto* row = UIMeta::find(type);
    return row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::System);
}

// Works in rounds, because closing one popup may bring the next. It ends at the first round that
// finds no popup outside `pages`, or after twelve, and the count returned does not tell which of
// the two it was.
int closeEntryPopups(Driver& driver, const std::set<UI::Type>& pages) {
    int rewards = 0;
    for (int round = 0; round < 12; ++round) {
        // The wait comes before the look, so that a popup still on its way is seen and does not
        // end the loop too early.
        driver.wait(0.6);
        std::vector<UI::Type> popups;
        for (auto type : UIManager::shownTypes())
            if (isPopup(type) && !pages.count(type)) popups.push_back(type);
        if (popups.empty()) return rewards;
        // The reward list goes first and through closeRewards, which waits for its slots and
        // checks its layout; a plain tap on a close button would skip both.
        if (UIManager::isActive(UI::Type::RewardList)) {
            ++rewards;
            closeRewards(driver);
            continue;
        }
        bool closed = false;
        // Goes through the shown types from the last to the first and stops at the first button
        // that answers. The claim button leads the names, so a popup that offers something is
        // claimed before its background or close button is tried.
        for (auto it = popups.rbegin(); it != popups.rend() && !closed; ++it)
            for (const char* name : {"_claimBtn", "_confimBtn", "_dimBtn", "_closeBtn", "_confirmBtn"})
                if (tapOnScreen(driver, std::string(engine::enumName(*it)), name).ok) {
                    closed = true;
                    break;
                }
        // No known button answered on any of the popups, so the back key has to close one.
        if (!closed) driver.back();
    }
    return rewards;
}

// Each round is one full wait of Driver::until, so `rounds` multiplies that wait's own limit.
bool waitFor(Driver& driver, const std::string& screen, int rounds) {
    for (int i = 0; i < rounds; ++i)
        if (driver.until(screen).ok) return true;
    return false;
}

// Checks before each step of 0.05 s and once more at the end, so `done` runs repeatedly and should
// have no side effects. With 0 seconds it is asked just once.
bool waitUntil(Driver& driver, const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += 0.05) driver.wait(0.05);
    return done();
}

std::vector<int> pngColourTypes(const std::filesystem::path& folder) {
    std::vector<int> types;
    if (!std::filesystem::exists(folder)) return types;
    for (auto& f : std::filesystem::directory_iterator(folder)) {
        // The comparison is case-sensitive, so a file ending in ".PNG" is left out.
        if (f.path().extension() != ".png") continue;
        std::ifstream in(f.path(), std::ios::binary);
        // 26 bytes are just enough: an 8-byte signature, 4 bytes of chunk length, the chunk name
        // at 12 to 15, width and height at 16 to 23, the bit depth at 24 and the colour type at
        // 25.
        std::string header(26, '\0');
        in.read(header.data(), 26);
        // The image header chunk comes first; a file too short for it counts as no colour type.
        types.push_back(in && header.substr(12, 4) == "IHDR" ? static_cast<int>(header[25]) : -1);
    }
    return types;
}

double toNextDay() {
    // The five seconds added carry the wait beyond the change of day: with 3600 s left it returns
    // 3605.
    return static_cast<double>(foundation::TimeControl::getServerNextDayStartByGame() -
                               foundation::TimeControl::getCurrentServerTime()) +
           5;
}

// `still` adds up the time without a button, and every tap sets it back to 0, so a short gap
// between two steps does not end the run. With the defaults it returns once four waits of 0.4 s in
// a row brought nothing; with `quiet` 0 it returns at the first look without a button. 80 rounds
// are the limit, 32 s by default.
void passTutorial(Driver& driver, double quiet, double step) {
    double still = 0;
    for (int i = 0; i < 80; ++i) {
        if (driver.find("Tutorial/_nextBtn")) {
            driver.tap("Tutorial/_nextBtn");
            still = 0;
        } else if (driver.find("Tutorial/_indicatorBtn")) {
            // A step that waits for the framed widget goes on with a tap on it.
            driver.tap("Tutorial/_indicatorBtn");
            still = 0;
        } else {
            if (still >= quiet) return;
            still += step;
        }
        driver.wait(step);
    }
}

void expectNoLesson(Driver& driver) {
    settleScreenChange(driver);
    // Gives a lesson that starts a little after the screen has settled time to show up.
    driver.wait(1);
    EXPECT_FALSE(features::UITutorial::isPlaying()) << "a lesson covers the screen";
    EXPECT_FALSE(driver.find("Tutorial/_nextBtn") || driver.find("Tutorial/_indicatorBtn"));
}

// Unlike passTutorial it stops at the first look that finds no button, and it takes a next button
// from anywhere, not only the tutorial's.
void readTutorial(Driver& driver, int taps) {
    driver.wait(1);
    for (int i = 0; i < taps; ++i) {
        if (driver.find("_nextBtn"))
            driver.tap("_nextBtn");
        else if (driver.find("Tutorial/_indicatorBtn"))
            driver.tap("Tutorial/_indicatorBtn");  // the step waits for a tap on the framed widget
        else
            break;
        driver.wait(0.5);
    }
}

// The talk is tapped through before the skip button is looked for. Neither part has to be there:
// without buttons this only lets a second pass.
void skipIntro(Driver& driver) {
    driver.wait(1);
    for (int i = 0; i < 20 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.4);
    }
    for (int i = 0; i < 3 && driver.find("_skipBtn"); ++i) {
        driver.tap("_skipBtn");
        driver.wait(0.5);
        // The question is optional; where skipping asks nothing, there is no yes to tap.
        if (driver.find("_yesBtn")) driver.tap("_yesBtn");
        driver.wait(1);
    }
}

bool tapStartOnTitle(Driver& driver, std::string* why) {
    // Waits up to 30 s; if the button never comes, the tap below fails and supplies the reason.
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    // The toggle is tapped only while it is off, because a tap on one already on would take the
    // agreement back. A node of this name must carry a Toggle, which is used without a check.
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        driver.tap("_agreeToggle");
    if (auto r = driver.tap("_startBtn"); !r.ok) {
        if (why) *why = r.output;
        return false;
    }
    return true;
}

bool openOptions(Driver& driver) {
    if (!driver.tap("_menuBtn").ok || !driver.until("QuickMenu").ok) return false;
    driver.wait(0.3);
    if (!driver.tap("_optionBtn").ok || !driver.until("OptionChina").ok) return false;
    driver.wait(0.5);
    return true;
}

bool logOutThroughOptions(Driver& driver, std::string* why) {
    // Notes which step failed when the caller passed a `why`, and returns false so that each step
    // can end in one line.
    auto fail = [why](const char* step) {
        if (why) *why = step;
        return false;
    };
    if (!openOptions(driver)) return fail("the options did not open");
    if (!driver.tap("_userSettingToggle").ok) return fail("no user tab");
    driver.wait(0.3);
    if (!driver.tap("_logoutBtn").ok || !driver.until("OptionChinaLogout").ok) return fail("no logout question");
    driver.wait(0.3);
    // Differs from the button above only in its capital L: "_logoutBtn" in the options brings up
    // the question, "_LogoutBtn" in the question answers it.
    if (!driver.tap("_LogoutBtn").ok) return fail("no logout button");
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    return driver.find("_startBtn") ? true : fail("the logout did not reach the title");
}

bool confirmYes(Driver& driver) {
    if (!driver.until("CommonPopup").ok) return false;
    driver.wait(0.5);
    // The search is limited to this popup, since the system popup has a "_yesBtn" as well.
    return tapIn(driver, "_yesBtn", "Popup-Common").ok;
}

// True needs both a tap that hit and the popup gone half a second later, so a second error popup
// that takes its place gives false.
bool closeErrorPopup(Driver& driver) {
    for (int i = 0; i < 50 && !UIManager::isActive(UI::Type::SystemPopup); ++i) driver.wait(0.1);
    if (!UIManager::isActive(UI::Type::SystemPopup)) return false;
    driver.wait(0.3);
    auto ok = tapIn(driver, "_yesBtn", "Popup-System");
    driver.wait(0.5);
    return ok.ok && !UIManager::isActive(UI::Type::SystemPopup);
}

// Up to three rounds, for errors that follow one another; it does not report whether one is left.
void dismissSystemPopups(Driver& driver) {
    for (int i = 0; i < 3 && UIManager::isActive(UI::Type::SystemPopup); ++i) {
        if (driver.find("_yesBtn"))
            driver.tap("_yesBtn");
        else
            driver.back();
        driver.wait(0.5);
    }
}

bool collectTheMail(Driver& driver) {
    if (!driver.until("RewardList").ok) return false;
    driver.wait(2.5);
    if (!tapIn(driver, "_mailBtn", "Popup-RewardList").ok || !driver.until("Mail", 5).ok) return false;
    driver.wait(0.5);
    // Receive all brings up a reward list of its own, which has to be closed before the mailbox's
    // close button can be tapped.
    if (!tapIn(driver, "_receiveAllBtn", "Popup-Mail").ok || !closeRewards(driver)) return false;
    driver.wait(0.3);
    if (!tapIn(driver, "_closeBtn", "Popup-Mail").ok) return false;
    driver.wait(0.5);
    return !UIManager::isActive(UI::Type::Mail);
}

bool closeRewards(Driver& driver) {
    if (!driver.until("RewardList").ok) return false;
    driver.wait(2.5);
    // Once they are in, the rewards end the popup: no empty band below the last of them, however few they are, and
    // none of them cut off by a view shorter than they are (it scrolls only past its most).
    if (auto* view = driver.find("Popup-RewardList/_sequentialPlay")) {
        // The layout checks use ADD_FAILURE, which marks the test as failed but runs on, so the
        // popup is still closed for the steps that follow. Up to 120 of empty length and up to 1
        // of missing length are tolerated.
        if (float empty = revealedEmptyLength(*view); empty > 120)
            ADD_FAILURE() << "the rewards popup runs on " << empty << " below its rewards";
        if (float missing = missingLength(*view); missing > 1)
            ADD_FAILURE() << "the rewards popup leaves " << missing << " of its rewards out of sight";
    }
    // The slots come in one by one, and a passing overlay may still fade; the close button answers after both.
    for (int i = 0; i < 20; ++i) {
        // The button is looked up again on each of the 20 tries, about six seconds in all; the
        // last line makes one more try and returns its outcome.
        int n = nthIn(driver, "_closeBtn", "Popup-RewardList");
        if (n >= 0 && driver.tap("_closeBtn", n).ok) return true;
        driver.wait(0.3);
    }
    return tapIn(driver, "_closeBtn", "Popup-RewardList").ok;
}

bool passStampCard(Driver& driver) {
    if (!driver.until("EventStamp", 10).ok) return false;
    driver.wait(0.5);
    auto* card = UIManager::get<features::PopupEventStamp>(UI::Type::EventStamp);
    // A card that is not full skips the claim and is only closed. A full one must be claimed, and
    // its reward list closed, before the back key, which would otherwise meet that list first.
    if (card && card->canReward()) {
        if (!tapOnScreen(driver, "EventStamp", "_rewardBtn").ok || !closeRewards(driver)) return false;
        driver.wait(0.5);
    }
    driver.back();
    driver.wait(0.5);
    return !UIManager::isActive(UI::Type::EventStamp);
}

DriverOptions veteranOnStage() {
    DriverOptions options;
    options.account = "veteran";
    return options;
}

DriverOptions veteranAtTitle() {
    // The veteran options build on one another, so a change to veteranOnStage reaches the three
    // variants below.
    DriverOptions options = veteranOnStage();
    options.title = true;
    return options;
}

DriverOptions veteranAtTitleIn(const std::filesystem::path& dir) {
    // Deletes the folder with everything in it, and does so on every call. For a restart on the
    // same data, use the returned options again; a second call would wipe what the first start
    // stored.
    std::filesystem::remove_all(dir);
    DriverOptions options = veteranAtTitle();
    options.dataDir = dir.string();
    return options;
}

DriverOptions veteranInChinese() {
    DriverOptions options = veteranAtTitle();
    options.chinese = true;
    return options;
}

bool readsChinese(const std::string& text) {
    if (text.empty()) return false;
    int run = 0;
    bool inTag = false;  // rich-text marks such as <size=20> are no words
    // Read as unsigned because std::isalpha must not be given a negative value, which the bytes of
    // Chinese characters in UTF-8 would be where char is signed.
    for (unsigned char c : text) {
        if (c == '<' || c == '>') inTag = c == '<';
        // Three Latin letters in a row make a word. "Lv.10" reaches a run of 2, and the dot sets
        // it back to 0, so it passes; "Level" fails at its third letter. Marks reset the run too,
        // and a text of digits alone also passes.
        run = !inTag && std::isalpha(c) ? run + 1 : 0;
        if (run >= 3) return false;
    }
    return true;
}

void markFirstVisitGuidesSeen() {
    auto contents = features::ContentsDataSet::PlayerContents();
    // Without player contents nothing is marked, not even the guide at the end, so this has to run
    // after the account's data is loaded.
    if (!contents) return;
    // Ids come from two sources, the tutorial manager's dictionary and the table of tutorials; the
    // check before each push leaves out those already seen.
    for (auto& [type, meta] : features::TutorialManager::dictionary())
        if (!features::ContentsDataSet::IsTutorialAlreadyView(meta.tutorialId))
            contents->tutorialList.push_back(meta.tutorialId);
    for (auto& row : features::ContentsDataSet::GetTutorialModelList())
        if (!features::ContentsDataSet::IsTutorialAlreadyView(row->id)) contents->tutorialList.push_back(row->id);
    features::ContentsDataSet::playTutorialId = 0;
    // The veteran has read the first-visit guides as well, so that a screen is drawn itself; each guide has a
    // picture of its own.
    CommonGuideSeenSave::MarkSeen(PopupCommonGuide::GuideType_Abyss);
}

DriverOptions returningAtTitle() {
    DriverOptions options;
    options.account = "returning";
    options.title = true;
    return options;
}

// Each step waits for the screen that the one before it opens, and the first failure ends the run
// with its reason in `why`, leaving open whatever was opened so far.
bool openStorehouseBox(Driver& driver, foundation::ResultItemTarget target, std::string* why, int units) {
    auto fail = [why](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    if (auto bag = tapPast(driver, "_inventoryBtn", 0, 20); !bag.ok) return fail(bag.output);
    if (!driver.until("PopupInventory").ok) return fail("the storehouse did not open");
    driver.wait(0.8);
    if (auto free = driver.tap("_freeToggle"); !free.ok) return fail(free.output);
    driver.wait(0.5);
    auto* inventory = UIManager::get<features::PopupInventory>(UI::Type::PopupInventory);
    if (!inventory) return fail("no storehouse");
    int index = -1;
    auto& list = inventory->freeList();
    // Runs on after a match, so the last box with that target wins. The index then serves as the
    // position among the visible "_thisBtn" nodes, which holds only while the screen shows the
    // free boxes in list order.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].target == target) index = static_cast<int>(i);
    if (index < 0) return fail("the storehouse keeps no such box");
    if (auto box = tapOnScreen(driver, "PopupInventory", "_thisBtn", index); !box.ok) return fail(box.output);
    if (!driver.until("MultiPayItem").ok) return fail("the box's quantity popup did not open");
    driver.wait(0.5);
    // The quantity starts at one, so opening 3 units takes two taps on the up button.
    for (int more = 1; more < units; ++more)
        if (auto up = tapOnScreen(driver, "MultiPayItem", "_upBtn"); !up.ok) return fail(up.output);
    if (auto open = tapOnScreen(driver, "MultiPayItem", "_buyBtn"); !open.ok) return fail(open.output);
    if (!driver.until("ResultItemSelect").ok) return fail("the box's choice did not open");
    driver.wait(0.5);
    return true;
}

// The screens are listed after the tap, so the message names what is open once it has missed.
// ASSERT_TRUE leaves only this function; a caller that must stop as well wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void tapOrFail(Driver& driver, const std::string& name, int nth) {
    auto r = driver.tap(name, nth);
    std::string shown;
    for (auto& s : driver.screens()) shown += s + " ";
    ASSERT_TRUE(r.ok) << name << ": " << r.output << " on " << shown;
}

void throughWorldmap(Driver& driver, const char* button) {
    // Clears the stage first, because a popup lying over the map button would take the tap.
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    auto enter = driver.tap(button);
    ASSERT_TRUE(enter.ok) << enter.output;
}

void throughWastelandChoice(Driver& driver, const char* choice, const char* screen) {
    // A failed ASSERT inside throughWorldmap returns only from there; without this wrapper the
    // steps below would run on the wrong screen.
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_wasteland/_btn"));
    ASSERT_TRUE(driver.until("WastelandChoice").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap(choice).ok);
    ASSERT_TRUE(driver.until(screen).ok);
    driver.wait(1);
}

void throughGuildWar(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_gvg/_btn"));
    ASSERT_TRUE(driver.until("GVG").ok);
    driver.wait(1);
    // Harmless when the opening scene does not play, since it taps only buttons it finds.
    skipIntro(driver);
    driver.wait(0.5);
}

void throughTowerChoice(Driver& driver, int entry) {
    ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_tower/_btn"));
    ASSERT_TRUE(driver.until("TowerChoice").ok);
    driver.wait(0.5);
    auto pick = driver.tap("Popup-Worldmap_Choice_Tower/_thisBtn", entry);
    ASSERT_TRUE(pick.ok) << pick.output;
}

// Any gap on the way gives -1: no account, no such key, a value that is no object, no such field.
// A number held as a double or as unsigned counts as missing too, and a stored -1 looks the same
// as none.
int64_t serverValue(Driver& driver, const char* key, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* o = account ? account->if_contains(key) : nullptr;
    auto* v = o && o->is_object() ? o->as_object().if_contains(field) : nullptr;
    return v && v->is_int64() ? v->as_int64() : -1;
}

int64_t serverNoteValue(Driver& driver, const char* content, const char* key, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    const boost::json::value* v = account ? account->if_contains("_sandbox") : nullptr;
    // Goes down one level per name, from "_sandbox" to `content`, `key` and `field`. Once a level
    // is missing, `v` stays null through the remaining turns and the result is -1.
    for (const char* name : {content, key, field}) v = v && v->is_object() ? v->as_object().if_contains(name) : nullptr;
    return v && v->is_int64() ? v->as_int64() : -1;
}

int64_t serverRowValue(Driver& driver, const char* key, const char* idField, int64_t id, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* list = account ? account->if_contains(key) : nullptr;
    if (!list || !list->is_array()) return -1;
    for (auto& row : list->as_array()) {
        auto* o = row.if_object();
        auto* rowId = o ? o->if_contains(idField) : nullptr;
        // Rows that are no object or lack a whole-number id are passed over. The first row with
        // the id decides: if it has no such field the answer is -1, and later rows are not
        // searched.
        if (!rowId || !rowId->is_int64() || rowId->as_int64() != id) continue;
        auto* v = o->if_contains(field);
        return v && v->is_int64() ? v->as_int64() : -1;
    }
    return -1;
}

void pickAwakenSouls(Driver& driver, const std::string& picker) {
    ASSERT_TRUE(driver.tap(picker).ok);
    ASSERT_TRUE(driver.until("SoulList").ok);
    driver.wait(0.5);
    auto* list = UIManager::get<features::PopupSoulList>(UI::Type::SoulList);
    ASSERT_NE(list, nullptr);
    // The row for the captain's present awakening level holds the soul price that a hero must be
    // able to pay.
    auto row = features::CaptainDataSet::GetAwakenModel(features::PlayerDataSet::GetPlayerCaptain()->awake);
    ASSERT_TRUE(row);
    bool picked = false;
    for (int k = 0; k < 12 && !picked; ++k) {
        if (!driver.tap("Popup-SoulList/_thisBtn", k).ok) break;
        auto hero = features::HeroDataSet::getHero(list->selectHeroId());
        // Each tap selects a hero, and the list is asked which one it took. A hero counts only if
        // the list does not block it and it has enough souls: at a price of 50, one with 49 is
        // passed over. The loop ends on the match, which leaves that hero selected for the confirm
        // button.
        picked = list->selectHeroId() != list->blockHeroId() && hero && hero->soul >= row->hero_soul;
    }
    ASSERT_TRUE(picked) << "no hero of the list has the souls";
    ASSERT_TRUE(driver.tap("Popup-SoulList/_confirmBtn").ok);
    driver.wait(0.5);
}

// A missing node, a node without a label and an empty label all give "".
std::string textOf(Driver& driver, const std::string& name) {
    auto* o = driver.find(name);
    auto* label = o ? o->getComponent<engine::Label>() : nullptr;
    return label ? label->plainText() : std::string();
}

// Everything but digits is dropped: "1,234" gives 1234, but "1.5" gives 15 and a minus sign is
// lost, so this suits whole amounts written out in full.
int64_t shownCount(const UIObjEnum& counter) {
    std::string digits;
    for (char ch : counter._enumValueText->plainText())
        if (ch >= '0' && ch <= '9') digits += ch;
    return digits.empty() ? -1 : std::stoll(digits);
}

std::string toastsShown() {
    std::string out;
    if (auto* toasts = ToastManager::instance())
        for (auto* slot : toasts->gameObject().getComponentsInChildren<SlotToastMessage>())
            if (slot->showing()) out += slot->text() + "\n";
    return out;
}

int requestsOf(const std::vector<sandbox::RequestRecord>& requests, const std::string& action) {
    int n = 0;
    for (auto& r : requests) n += r.action == action ? 1 : 0;
    return n;
}

int takeRequestsOf(Driver& driver, const std::string& action) {
    // Takes the whole record of requests at once, whatever their action. To count two actions over
    // the same stretch, take the requests once and call requestsOf twice.
    return requestsOf(driver.servers().takeRequests(), action);
}

TestPanel::TestPanel(Driver& driver, std::vector<Entry> entries) : _driver(driver), _entries(std::move(entries)) {
    // The layout below names the class by its string, so it has to be registered before loading;
    // the check lets several panels be made in one run.
    if (!engine::ComponentRegistry::has("JourneyTestPanel")) engine::ComponentRegistry::add<JourneyTestPanel>();
    // The panel lies on the popup layer's root, under the popups themselves.
    auto* stage = UIManager::get(UI::Type::StageMain);
    auto* layers = stage && stage->gameObject().parent() ? stage->gameObject().parent()->parent() : nullptr;
    auto* popupRoot = layers ? layers->findDeep("Popup") : nullptr;
    // Leaving here keeps `_root` null, which ok() reports; a test should check that before it
    // calls open().
    if (!popupRoot) return;
    // Button and screen names go into the XML as they are, so they must not contain quotes,
    // ampersands or angle brackets.
    std::string xml = R"(<grid class="JourneyTestPanel" anchor="center" width="680" columns="2" spacing="8">)";
    for (auto& e : _entries)
        xml += "<button name=\"" + e.button + "\" style=\"secondary\" plain=\"" + e.screen + "\"/>";
    xml += "</grid>";
    _root = engine::Layouts::loadText("test/JourneyTestPanel", xml, popupRoot);
    auto* owner = _root ? _root->getComponent<JourneyTestPanel>() : nullptr;
    if (!owner) {
        _root = nullptr;
        return;
    }
    // Each button is tied to its entry's action with the panel component as the listener's owner;
    // an entry without a matching button is skipped.
    for (auto& e : _entries)
        if (auto* node = _root->findDeep(e.button); node && node->getComponent<engine::Button>())
            node->getComponent<engine::Button>()->onClick.add(*owner, e.open);
    driver.wait(0.5);
}

TestPanel::~TestPanel() {
    if (_root) _root->destroy();
}

// The first entry with that button name is the one used. `why` is written only on failure, with
// the driver's text for a missed tap or a screen that did not open.
bool TestPanel::open(const std::string& button, std::string* why) {
    for (auto& e : _entries) {
        if (e.button != button) continue;
        auto tapped = _driver.tap(e.button);
        if (!tapped.ok) {
            if (why) *why = tapped.output;
            return false;
        }
        auto shown = _driver.until(e.screen, 5);
        if (!shown.ok && why) *why = shown.output;
        return shown.ok;
    }
    if (why) *why = "no test button " + button;
    return false;
}

UnknownNames::UnknownNames() {
    // The callback holds `this`, so the object must stay where it is while it listens; that is why
    // it cannot be copied and why the destructor stops the listening.
    _listener = engine::Log::listen([this](engine::LogLevel level, std::string_view line) {
        // A name the game cannot read; an empty one (a table's optional name left out) is no unknown name.
        if (foundation::Log::severity(level, line) == engine::LogLevel::Warning &&
            line.find("[StringToEnum] Parse failed") != std::string_view::npos)
            _lines.emplace_back(line);
    });
}

UnknownNames::~UnknownNames() { engine::Log::unlisten(_listener); }

// Reports every line collected, then empties the list so that the next call covers only what came
// after this one. Lines still waiting when the object goes are not reported, so call it once more
// after the last step of interest.
void UnknownNames::expectNone(const char* after) {
    for (auto& l : _lines) ADD_FAILURE() << "after " << after << ", a name the game does not know: " << l;
    _lines.clear();
}

}  // namespace testing_support
