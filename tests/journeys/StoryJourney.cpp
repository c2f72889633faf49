#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/data/MemoirTables.h"
#include "features/story/logic/CutsceneLogic.h"
#include "features/story/logic/MemoirLogic.h"
#include "features/story/screens/PageMemoir.h"
#include "features/story/screens/PageStory.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "support/Driver.h"
#include "support/TitleSignIn.h"

using features::ContentsDataSet;
using features::CutsceneLogic;
using features::CutsceneManager;
using testing_support::Driver;

namespace {

bool signIn(Driver& driver, std::string* why) {
    if (!testing_support::signInThroughTitle(driver, why)) return false;
    for (int i = 0; i < 600 && !ContentsDataSet::PlayerContents(); ++i) driver.wait(0.1);
    if (!ContentsDataSet::PlayerContents()) *why = "the player's contents did not arrive";
    return ContentsDataSet::PlayerContents() != nullptr;
}

/// Taps through the dialogue until the cutscene has ended; a tap during a reveal completes the line, the next one
/// moves on, and a choice is taken with its first button.
int readThrough(Driver& driver, double timeout = 120) {
    int taps = 0;
    for (double t = 0; t < timeout && ContentsDataSet::isCutscenePlaying(); t += 0.2) {
        if (driver.find("_choiceBtn"))
            driver.tap("_choiceBtn");
        else if (driver.find("_coverBtn"))
            driver.tap("_coverBtn"), ++taps;
        driver.wait(0.2);
    }
    return taps;
}

std::vector<int> tutorialsEnded;
void noteTutorialEnd(const std::vector<std::any>& args) {
    if (!args.empty())
        if (auto* id = std::any_cast<int>(&args[0])) tutorialsEnded.push_back(*id);
}

}  // namespace

// The veteran replays the first chapter from the story: the lines come in order under a tap each, the timeline
// runs on between the blocks, and at the end the cutscene scene goes away, the battle and the screens come back,
// and nothing is reported.
TEST(StoryJourney, AReplayedChapterReadsThroughAndLeavesNoTrace) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    int before = ContentsDataSet::PlayerContents()->cutscene_id;
    CutsceneLogic::CutscenePlay(1, true);
    for (int i = 0; i < 100 && !CutsceneManager::instance(); ++i) driver.wait(0.1);
    ASSERT_NE(CutsceneManager::instance(), nullptr) << "the cutscene scene did not load";
    for (int i = 0; i < 100 && !driver.find("_coverBtn"); ++i) driver.wait(0.1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/cutscene-1.png");
    int taps = readThrough(driver);
    EXPECT_FALSE(ContentsDataSet::isCutscenePlaying());
    EXPECT_GE(taps, 7) << "each of the chapter's seven lines takes a tap";
    driver.wait(1);
    EXPECT_FALSE(foundation::SceneManager::IsSceneActive(foundation::SceneType::Cutscene));
    EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, before);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The prologue for a new player: its lines and a choice; the report makes it seen while the story ladder stays at
// the start; the captain's creation follows (or, while it is not built, the first chapter at once), and the first
// chapter's report moves the ladder to 1.
TEST(StoryJourney, ThePrologueIsReportedAndLeadsToTheCaptain) {
    testing_support::DriverOptions options;
    options.account = "new";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    CutsceneLogic::PlayPrologue();
    for (int i = 0; i < 100 && !driver.find("_coverBtn"); ++i) driver.wait(0.1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/prologue.png");
    readThrough(driver);
    driver.wait(1);
    EXPECT_TRUE(ContentsDataSet::IsHaveSeenCutscene(0));
    bool creationBuilt = engine::ComponentRegistry::has(UIMeta::find(UI::Type::TutorialCapatinCustom)->script_class);
    if (creationBuilt) {
        EXPECT_TRUE(UIManager::isActive(UI::Type::TutorialCapatinCustom));
        EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 0);
    } else {
        for (int i = 0; i < 100 && !ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.1);
        readThrough(driver);
        driver.wait(1);
        EXPECT_TRUE(ContentsDataSet::IsHaveSeenCutscene(1));
        EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 1);
    }
}

// From the quick menu the veteran opens the story page: the whole main story is reached; a chapter picked from the
// list replays under its dialogue, and the page is there again afterwards.
TEST(StoryJourney, TheStoryPageReplaysAChapterFromTheQuickMenu) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    auto home = driver.until("Home");
    ASSERT_TRUE(home.ok) << home.output;
    ASSERT_TRUE(driver.tap("_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    auto story = driver.tap("_storyBtn");
    ASSERT_TRUE(story.ok) << story.output;
    ASSERT_TRUE(driver.until("Story").ok);
    driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/story-page.png");
    auto* page = UIManager::get<features::PageStory>(UI::Type::Story);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_progressText->text(), "12/12");
    // The page's own rows, not the cards of the screens under it.
    std::vector<int> rows;
    for (int n = 0; n < 60; ++n)
        if (auto* o = driver.find("_thisBtn", n); o && o->path().find("Page-Story") != std::string::npos)
            rows.push_back(n);
    ASSERT_GE(rows.size(), 3u);
    auto slot = driver.tap("_thisBtn", rows[2]);
    ASSERT_TRUE(slot.ok) << slot.output;
    driver.wait(0.3);
    EXPECT_EQ(page->selectCutsceneId(), 2);
    ASSERT_TRUE(driver.tap("_playBtn").ok);
    for (int i = 0; i < 100 && !driver.find("_coverBtn"); ++i) driver.wait(0.1);
    EXPECT_TRUE(ContentsDataSet::isCutscenePlaying());
    readThrough(driver);
    driver.wait(1);
    EXPECT_FALSE(ContentsDataSet::isCutscenePlaying());
    EXPECT_TRUE(UIManager::isActive(UI::Type::Story));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The veteran's memoir: open with a dot; the book has three pages as tabs I to III; a tab shows its page; the
// share card claims the reward once, saves a picture of itself, and a second share sends no claim.
TEST(StoryJourney, TheMemoirSharesItsCardAndClaimsOnce) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    // The stage display asks for the memoir's entry as it opens and shows the button with its dot.
    for (int i = 0; i < 100 && !driver.find("Btn_memoir"); ++i) driver.wait(0.1);
    ASSERT_TRUE(features::MemoirDataSet::GetEntryModel());
    EXPECT_TRUE(features::MemoirDataSet::GetEntryModel()->open);
    EXPECT_TRUE(driver.find("Obj_memoirReddot"));
    ASSERT_TRUE(driver.tap("Btn_memoir").ok);
    ASSERT_TRUE(driver.until("PageMemoir").ok);
    driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/memoir.png");
    auto* page = UIManager::get<features::PageMemoir>(UI::Type::PageMemoir);
    ASSERT_NE(page, nullptr);
    auto tabs = page->tSlotMemoirTab.all();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_TRUE(tabs[2]->gameObject().activeSelf());
    EXPECT_FALSE(tabs[3]->gameObject().activeSelf());
    EXPECT_EQ(tabs[2]->Text_num_1->text(), "III");
    std::vector<int> tabButtons;
    for (int n = 0; n < 60; ++n)
        if (auto* o = driver.find("thisBtn", n); o && o->path().find("Page-Memoir") != std::string::npos)
            tabButtons.push_back(n);
    ASSERT_GE(tabButtons.size(), 2u);
    ASSERT_TRUE(driver.tap("thisBtn", tabButtons[1]).ok);
    driver.wait(0.2);
    EXPECT_NE(page->Text_Content->text().find(" days in all"), std::string::npos) << page->Text_Content->text();
    EXPECT_EQ(page->Text_Content->text().find("{2}"), std::string::npos) << "the client fills the date";
    EXPECT_TRUE(page->Text_eggContent->gameObject().activeSelf()) << "the second page hides a seagull";
    ASSERT_TRUE(driver.tap("Btn_memoirs").ok);
    driver.wait(0.3);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/memoir-card.png");
    ASSERT_TRUE(driver.tap("Btn_share").ok);
    driver.wait(2);
    EXPECT_TRUE(page->IsShareClaimed());
    EXPECT_FALSE(features::MemoirDataSet::GetEntryModel()->red_dot);
    UIManager::hide(UI::Type::PageMemoir);
    driver.wait(0.5);
    EXPECT_FALSE(driver.find("Obj_memoirReddot")) << "the dot goes with the claim";
    features::MemoirLogic::Page([] { UIManager::show(UI::Type::PageMemoir); });
    ASSERT_TRUE(driver.until("PageMemoir").ok);
    auto folder = std::filesystem::path(ResourceManagerYoo::PersistentDataPath) / "qorvtScreenShot";
    int pictures = 0;
    if (std::filesystem::exists(folder))
        for (auto& f : std::filesystem::directory_iterator(folder)) pictures += f.path().extension() == ".png";
    EXPECT_GE(pictures, 1);
    auto claimed = features::MemoirDataSet::GetClaimModel();
    driver.wait(0.5);
    auto card = driver.tap("Btn_memoirs");
    ASSERT_TRUE(card.ok) << card.output;
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("Btn_share").ok);
    driver.wait(2);
    EXPECT_EQ(features::MemoirDataSet::GetClaimModel(), claimed) << "a second share claims nothing";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A screen's first opening plays its tutorial: a refused report shows the error and leaves the screen usable
// with the tutorial unseen; the next opening reports it, the steps go by with the overlay's own button, and the
// tutorial never plays again.
TEST(StoryJourney, ATutorialPlaysOnceAndSurvivesARefusedReport) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_FALSE(ContentsDataSet::IsTutorialAlreadyView(9));
    driver.fail("contents/view_tutorial", 500);
    features::ContentsLogic::CheckTutorialId(9);  // what the hero page does when it first opens
    driver.wait(1);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent))
        << "the veil over the touches goes with the refusal";
    EXPECT_FALSE(features::UITutorial::isPlaying());
    EXPECT_FALSE(ContentsDataSet::IsTutorialAlreadyView(9));
    UIManager::HideAllPopup();
    driver.wait(0.5);

    tutorialsEnded.clear();
    foundation::MM::sub(foundation::MM::Key::TutorialEnd, &noteTutorialEnd);
    features::ContentsLogic::CheckTutorialId(9);
    for (int i = 0; i < 50 && !features::UITutorial::isPlaying(); ++i) driver.wait(0.1);
    ASSERT_TRUE(features::UITutorial::isPlaying());
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/tutorial.png");
    EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(9));
    int steps = 0;
    while (features::UITutorial::isPlaying() && steps < 10) {
        ASSERT_TRUE(driver.tap("_nextBtn").ok);
        driver.wait(0.2);
        ++steps;
    }
    EXPECT_EQ(steps, 2) << "tutorial 9 has two steps";
    EXPECT_EQ(tutorialsEnded, std::vector<int>{9});
    driver.requests();
    features::ContentsLogic::CheckTutorialId(9);
    driver.wait(0.5);
    EXPECT_EQ(driver.requests().find("view_tutorial"), std::string::npos) << "a seen tutorial sends nothing";
    foundation::MM::unsub(foundation::MM::Key::TutorialEnd, &noteTutorialEnd);
}
