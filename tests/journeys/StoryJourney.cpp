#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatField.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "features/startup/UIMain.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/data/MemoirTables.h"
#include "features/story/logic/CutsceneLogic.h"
#include "features/story/logic/MemoirLogic.h"
#include "features/story/screens/PageMemoir.h"
#include "features/story/screens/PageStory.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"
#include "support/TrackedNames.h"

namespace story_journey {

using features::CombatMain;
using features::ContentsDataSet;
using features::CutsceneLogic;
using features::CutsceneManager;
using features::PlayerDataSet;
using namespace testing_support;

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
    Driver driver(veteranAtTitle());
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
    // The captain's creation opens as the prologue's follow-up, while the prologue still counts as playing.
    int creationShown = 0;
    bool playingAtCreation = false;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view line) {
        if (line.find("[UI show begin] TutorialCapatinCustom") == std::string_view::npos) return;
        ++creationShown;
        playingAtCreation = ContentsDataSet::isCutscenePlaying();
    });
    struct Unlisten {
        int id;
        ~Unlisten() { engine::Log::unlisten(id); }
    } unlisten{listener};
    CutsceneLogic::PlayPrologue();
    for (int i = 0; i < 100 && !driver.find("_coverBtn"); ++i) driver.wait(0.1);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/prologue.png");
    ASSERT_NE(CutsceneManager::instance(), nullptr);
    EXPECT_EQ(CutsceneManager::instance()->_voiceDic.count(5), 1u) << "every line of a voiced chapter, the choice too";
    // Each voice is stored as its own load completes, not at the moment they are asked for.
    CutsceneManager::instance()->LoadDialogueVoice();
    EXPECT_TRUE(CutsceneManager::instance()->_voiceDic.empty());
    driver.wait(0.2);
    EXPECT_EQ(CutsceneManager::instance()->_voiceDic.count(5), 1u);
    readThrough(driver);
    driver.wait(1);
    EXPECT_TRUE(ContentsDataSet::IsHaveSeenCutscene(0));
    bool creationBuilt = engine::ComponentRegistry::has(UIMeta::find(UI::Type::TutorialCapatinCustom)->script_class);
    if (creationBuilt) {
        EXPECT_TRUE(UIManager::isActive(UI::Type::TutorialCapatinCustom));
        EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 0);
        EXPECT_EQ(creationShown, 1);
        EXPECT_TRUE(playingAtCreation) << "the prologue ends once its follow-up has run";
        EXPECT_FALSE(ContentsDataSet::isCutscenePlaying());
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
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    auto home = driver.until("Home");
    ASSERT_TRUE(home.ok) << home.output;
    // The stage's frame, the menu button with it, comes in once the voyage has begun, and the offline reward with it.
    ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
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
    auto slot = tapPast(driver, "_thisBtn", rows[2]);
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
    Driver driver(veteranOnStage());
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
    ASSERT_TRUE(page->_captainSD->valid()) << "the owner's captain is drawn";
    auto* pose = page->_captainSD->state().current(0);
    EXPECT_TRUE(!pose || pose->animationName().empty()) << "the captain plays " << pose->animationName();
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
    // The share card's pictures are the screen's colours alone, with no alpha channel (colour type 2).
    auto pictures = pngColourTypes(folder);
    EXPECT_GE(pictures.size(), 1u);
    for (int type : pictures) EXPECT_EQ(type, 2);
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

// A damaged reply to the memoir's page (what the page needs left out or spoilt) is told as a broken reply before
// the page opens, and the memoir button opens the page once the servers answer whole again.
TEST(StoryJourney, ABrokenMemoirReplyIsToldAndTheButtonStillOpensThePage) {
    std::vector<std::string> errors;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    struct Unlisten {
        int id;
        ~Unlisten() { engine::Log::unlisten(id); }
    } unlisten{listener};
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    for (int i = 0; i < 100 && !driver.find("Btn_memoir"); ++i) driver.wait(0.1);
    int asked = driver.sent("game/memoir/page").count;
    driver.garble(100);
    ASSERT_TRUE(driver.tap("Btn_memoir").ok);
    for (int i = 0; i < 100 && driver.sent("game/memoir/page").count == asked; ++i) driver.frames(1);
    driver.garble(0);
    for (int i = 0; i < 30 && !UIManager::isActive(UI::Type::SystemPopup); ++i) driver.wait(0.1);
    EXPECT_TRUE(UIManager::isActive(UI::Type::SystemPopup)) << "the broken reply is told";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageMemoir)) << "the page opens on a broken reply";
    for (auto& line : errors) EXPECT_EQ(line.find("PageMemoir"), std::string::npos) << "the page failed: " << line;
    driver.wait(0.3);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/memoir-broken-reply.png");
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("Btn_memoir").ok);
    ASSERT_TRUE(driver.until("PageMemoir").ok);
    auto page = features::MemoirDataSet::GetPageModel();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->player_memoir) << "the page opens on the whole reply";
}

// A screen's first opening plays its tutorial: a refused report shows the error and leaves the screen usable
// with the tutorial unseen; the next opening reports it, the steps go by with the overlay's own button, and the
// tutorial never plays again.
TEST(StoryJourney, ATutorialPlaysOnceAndSurvivesARefusedReport) {
    // A returning player has not met the hero page's lesson yet; the veteran has seen every one.
    auto options = veteranAtTitle();
    options.account = "returning";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_FALSE(ContentsDataSet::IsTutorialAlreadyView(9));
    driver.fail("contents/view_tutorial", 500);
    features::ContentsLogic::CheckTutorialId(9);  // what the hero page does when it first opens
    driver.wait(1);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent))
        << "the veil over the touches goes with the refusal";
    EXPECT_TRUE(UIManager::isActive(UI::Type::SystemPopup)) << "the refusal is told as any refused request is";
    EXPECT_FALSE(features::UITutorial::isPlaying());
    EXPECT_FALSE(ContentsDataSet::IsTutorialAlreadyView(9));
    dismissSystemPopups(driver);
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

namespace {

int totalEnchantLevel() {
    int sum = 0;
    for (auto role : features::EnchantLogic::ENCHANT_TYPE_LIST) sum += features::EnchantLogic::getEnchantLevel(role);
    return sum;
}

/// Plays a tutorial to its end as a player does: a framed target is tapped, anything else moves on with the
/// overlay's button.
int playTutorial(Driver& driver) {
    int steps = 0;
    for (int i = 0; i < 40 && features::UITutorial::isPlaying(); ++i) {
        if (driver.find("_indicatorBtn"))
            driver.tap("_indicatorBtn");
        else if (driver.find("_nextBtn"))
            driver.tap("_nextBtn");
        ++steps;
        driver.wait(0.3);
    }
    return steps;
}

bool cutscenePlaying(Driver& driver, double timeout) {
    for (double t = 0; t < timeout && !ContentsDataSet::isCutscenePlaying(); t += 0.1) driver.wait(0.1);
    return ContentsDataSet::isCutscenePlaying();
}

}  // namespace

// A new player's first minutes, with real taps: in the prologue one tap completes a line and the next moves on,
// and a choice is picked; the captain is made and named; the first chapter calls the captain by that name and is
// skipped; the stage fights; the enchant screen's first opening frames a button whose tap buys a level. After a
// restart nothing of it plays again. Beating the first boss plays the second chapter with the battle held; the
// story page counts three of twelve, a locked chapter only toasts, and the prologue replays on auto with no report
// and no captain's card, back to the page.
// An account with sixty stages behind it whose servers hold no first chapter seen (its report was lost) sees the
// opening's first chapter again at sign-in; the voyage then goes on at its own stage, not at stage 1.
TEST(StoryJourney, TheOpeningsFirstChapterSeenAgainKeepsTheStageReached) {
    TempFolder dir("story-opening-again-journey");
    DriverOptions options;
    options.account = "returning";
    options.title = true;
    options.dataDir = dir.string();
    int64_t reached = 0;
    options.beforeBoot = [&reached](sandbox::Sandbox& servers) {
        auto account = servers.makeAccount("returning");
        sandbox::objectAt(account, "player_contents")["cutscene_id"] = 0;
        reached = sandbox::intAt(sandbox::objectAt(account, "player_sync_data"), "stage");
        servers.saveAccount("returning", account);
    };
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    ASSERT_GT(reached, 1);
    ASSERT_TRUE(cutscenePlaying(driver, 60)) << "the first chapter did not play";
    EXPECT_EQ(ContentsDataSet::playCutsceneId, ContentsDataSet::NEXT_PROLOGUE_ID);
    bool skipped = false;
    for (int i = 0; i < 100 && !skipped; ++i) {
        skipped = driver.skipCutscene();
        if (!skipped) driver.wait(0.1);
    }
    ASSERT_TRUE(skipped);
    for (int i = 0; i < 100 && ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.1);
    auto stage = driver.until("StageMain", 60);
    ASSERT_TRUE(stage.ok) << stage.output;
    for (int i = 0; i < 100 && !CombatMain::isPlaying(); ++i) driver.wait(0.1);
    auto info = PlayerDataSet::getPlayerStageInfo();
    ASSERT_TRUE(info);
    EXPECT_GE(info->GetStage(), reached - 1) << "the first chapter put the voyage back";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// In the publisher's build no touch starts the voyage after the opening's story: the logo's layer comes back with
// the clip that only fades, and neither the title nor a touch-to-start shows while the voyage begins on its own.
TEST(StoryJourney, AfterTheOpeningsStoryTheLogoOnlyFadesWithNoTouchToStart) {
    DriverOptions options;
    options.account = "returning";
    options.title = true;
    options.beforeBoot = [](sandbox::Sandbox& servers) {
        auto account = servers.makeAccount("returning");
        sandbox::objectAt(account, "player_contents")["cutscene_id"] = 0;
        servers.saveAccount("returning", account);
    };
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
    ASSERT_EQ(foundation::Setting::buildType, foundation::BuildType::ambrisk);
    ASSERT_TRUE(cutscenePlaying(driver, 60)) << "the first chapter did not play";
    bool skipped = false;
    for (int i = 0; i < 100 && !skipped; ++i) {
        skipped = driver.skipCutscene();
        if (!skipped) driver.wait(0.1);
    }
    ASSERT_TRUE(skipped);
    auto* ui = startup::UIMain::instance;
    ASSERT_TRUE(ui && ui->logoObj);
    auto& logo = *ui->logoObj;
    auto* logoAnim = logo.getComponent<engine::Animator>();
    auto* touch = logo.find("_touchBtn");
    auto* title = logo.find("_title");
    ASSERT_TRUE(logoAnim && touch && title);
    bool shown = false, onlyFaded = false, touchShown = false, titleShown = false;
    // The logo's layer shows from the story's end until the voyage has begun.
    for (int i = 0; i < 1200 && !(shown && !logo.activeInHierarchy()); ++i) {
        driver.wait(0.05);
        if (!logo.activeInHierarchy()) continue;
        shown = true;
        onlyFaded = onlyFaded || logoAnim->currentState(0).isName("logo_onlyfade");
        touchShown = touchShown || touch->activeInHierarchy();
        titleShown = titleShown || title->activeInHierarchy();
    }
    ASSERT_TRUE(CombatMain::isPlaying()) << "the voyage did not begin";
    EXPECT_TRUE(shown) << "the logo's layer did not come back after the story";
    EXPECT_TRUE(onlyFaded) << "the logo's layer came back without its fade";
    EXPECT_FALSE(touchShown) << "a touch to start showed where none is awaited";
    EXPECT_FALSE(titleShown) << "the title showed where the voyage starts without it";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The opening's story comes first: while a new player's prologue, or the first chapter of a named player who has
// not seen it, plays, neither the place nor the ship nor the crew is loaded and the title has sent none of its
// events; all of it comes when the voyage begins after the story.
TEST(StoryJourney, TheOpeningsStoryPlaysBeforeTheVoyageIsMadeReady) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "a named player who has not seen the first chapter" : "a new player");
        DriverOptions options;
        options.account = named ? "returning" : "new";
        options.title = true;
        if (named)
            options.beforeBoot = [](sandbox::Sandbox& servers) {
                auto account = servers.makeAccount("returning");
                sandbox::objectAt(account, "player_contents")["cutscene_id"] = 0;
                servers.saveAccount("returning", account);
            };
        Driver driver(options);
        auto tracked = TrackedNames::listen();
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        ASSERT_TRUE(cutscenePlaying(driver, 60)) << "no story played";
        auto* root = CombatMain::instance();
        ASSERT_TRUE(root);
        auto shipLoaded = [root] {
            auto* field = root->m_combatField.tryGet();
            return field && !field->curShipKey.empty();
        };
        auto placeLoaded = [root] {
            auto* bg = root->m_combatBg.tryGet();
            return bg && bg->bgObject;
        };
        EXPECT_FALSE(placeLoaded()) << "the place was loaded before the story";
        EXPECT_FALSE(shipLoaded()) << "the ship was loaded before the story";
        EXPECT_TRUE(root->m_playerGroup.m_unitList.empty()) << "the crew was made before the story";
        EXPECT_FALSE(tracked->sent("title_start_first_stage"));
        ASSERT_TRUE(driver.passOpening(&why)) << why;
        EXPECT_TRUE(placeLoaded());
        EXPECT_TRUE(shipLoaded());
        EXPECT_FALSE(root->m_playerGroup.m_unitList.empty());
        auto at = [&](const char* name) { return std::find(tracked->names.begin(), tracked->names.end(), name); };
        EXPECT_LT(at("intro_cutscene_01_end"), at("title_start_first_stage")) << "the title's events after the story";
        EXPECT_NE(at("title_hero_load_end"), tracked->names.end());
        TrackedNames::stop(tracked);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

TEST(StoryJourney, ANewPlayersFirstChaptersPlayOnceEach) {
    TempFolder dir("story-journey");
    testing_support::DriverOptions options;
    options.account = "new";
    options.title = true;
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        ASSERT_TRUE(cutscenePlaying(driver, 60)) << "the prologue did not start";
        for (int i = 0; i < 200 && !CutsceneManager::instance(); ++i) driver.wait(0.05);
        auto* manager = CutsceneManager::instance();
        ASSERT_NE(manager, nullptr);
        auto& dialogue = *manager->uiDialogue;
        for (int i = 0; i < 300 && !(driver.find("_coverBtn") && dialogue.isRevealing()); ++i) driver.wait(0.05);
        ASSERT_TRUE(dialogue.isRevealing()) << "no line was being revealed";
        auto line = dialogue.currentModel();
        ASSERT_TRUE(driver.tap("_coverBtn").ok);
        driver.wait(0.1);
        EXPECT_FALSE(dialogue.isRevealing()) << "a tap during the reveal completes the line";
        EXPECT_EQ(dialogue.currentModel(), line) << "and stays on it";
        ASSERT_TRUE(driver.tap("_coverBtn").ok);
        for (int i = 0; i < 100 && dialogue.currentModel() == line; ++i) driver.wait(0.1);
        EXPECT_NE(dialogue.currentModel(), line) << "the next tap moves on";
        // Through the rest of the prologue; its choice is taken with a tap.
        int choices = 0;
        for (double t = 0; t < 180 && ContentsDataSet::isCutscenePlaying(); t += 0.2) {
            if (driver.find("_choiceBtn"))
                driver.tap("_choiceBtn"), ++choices;
            else if (driver.find("_coverBtn"))
                driver.tap("_coverBtn");
            driver.wait(0.2);
        }
        EXPECT_GE(choices, 1) << "the prologue offers a choice";
        EXPECT_TRUE(ContentsDataSet::IsHaveSeenCutscene(0));
        EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 0);

        // The captain's card: looks, a typed name and the stamp.
        ASSERT_TRUE(driver.until("TutorialCapatinCustom", 30).ok);
        ASSERT_TRUE(driver.createCaptain("Ada", &why)) << why;

        // The first chapter, with the captain on board under the new name; then Skip and Yes.
        ASSERT_TRUE(cutscenePlaying(driver, 30)) << "the first chapter did not follow the card";
        bool named = false;
        for (int i = 0; i < 60 && !named && ContentsDataSet::isCutscenePlaying(); ++i) {
            // Each chapter builds its own cutscene scene, so the dialogue is looked up afresh.
            auto* now = CutsceneManager::instance();
            bool revealing = now && now->uiDialogue && now->uiDialogue->isRevealing();
            named = driver.tree().find("Captain Ada!") != std::string::npos && !revealing;
            if (!named && driver.find("_coverBtn")) driver.tap("_coverBtn");
            driver.wait(0.3);
        }
        EXPECT_TRUE(named) << "the chapter calls the captain by the typed name";
        ASSERT_TRUE(driver.skipCutscene());
        for (int i = 0; i < 100 && ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.1);
        EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 1);

        // Stage 1 fights once the logo and the touch to start have passed.
        auto stage = driver.until("StageMain", 60);
        ASSERT_TRUE(stage.ok) << stage.output;
        for (int i = 0; i < 100 && !CombatMain::isPlaying(); ++i) driver.wait(0.1);
        EXPECT_TRUE(CombatMain::isPlaying());
        driver.closeDayPopups();

        // The enchant screen's first opening: the framed button buys a level.
        int before = totalEnchantLevel();
        ASSERT_TRUE(driver.tap("_enchantBtn").ok);
        ASSERT_TRUE(driver.until("Enchant").ok);
        for (int i = 0; i < 50 && !features::UITutorial::isPlaying(); ++i) driver.wait(0.1);
        ASSERT_TRUE(features::UITutorial::isPlaying()) << "the enchant tutorial did not play";
        ASSERT_TRUE(driver.tap("_nextBtn").ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.find("_indicatorBtn")) << "the second step frames the level-up button";
        EXPECT_FALSE(driver.find("_nextBtn")) << "and waits for the tap on it";
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/tutorial-enchant.png");
        playTutorial(driver);
        driver.wait(1);
        EXPECT_FALSE(features::UITutorial::isPlaying());
        EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(1));
        EXPECT_EQ(totalEnchantLevel(), before + 1) << "the framed tap bought a level";
        ASSERT_TRUE(driver.tap("_homeBtn").ok);
        driver.wait(1);

        // The line-up's first opening: the framed empty place opens the picker, and the picker's framed
        // suggestion, the list's second hero, takes that place.
        ASSERT_TRUE(tapPast(driver, "_partyBtn").ok);
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        for (int i = 0; i < 50 && !features::UITutorial::isPlaying(); ++i) driver.wait(0.1);
        ASSERT_TRUE(features::UITutorial::isPlaying()) << "the line-up tutorial did not play";
        EXPECT_EQ(features::PartyUtil::GetPartyMember(1), 0) << "a new player's first place is empty";
        ASSERT_TRUE(driver.tap("_nextBtn").ok);
        driver.wait(0.3);
        EXPECT_FALSE(driver.find("_nextBtn")) << "the framed place waits for its tap";
        ASSERT_TRUE(driver.tap("_indicatorBtn").ok);
        driver.wait(0.5);
        auto* party = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
        ASSERT_NE(party, nullptr);
        auto& picker = *party->_partyEditList;
        ASSERT_TRUE(picker.gameObject().activeInHierarchy()) << "the tap opened the picker";
        ASSERT_GE(picker.heroes().size(), 2u);
        int suggested = picker.firstHeroId();
        EXPECT_EQ(suggested, picker.heroes()[1]->hero_id) << "the suggestion is the list's second hero";
        ASSERT_TRUE(features::UITutorial::isPlaying());
        EXPECT_FALSE(driver.find("_nextBtn")) << "the suggestion waits for its tap";
        shot(driver, "tutorial-party");
        auto suggestion = driver.tap("_indicatorBtn");
        ASSERT_TRUE(suggestion.ok) << suggestion.output;
        driver.wait(0.5);
        EXPECT_FALSE(features::UITutorial::isPlaying());
        EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(2));
        EXPECT_EQ(features::PartyUtil::GetPartyMember(1), suggested) << "the suggested hero took the first place";
        EXPECT_FALSE(picker.gameObject().activeInHierarchy()) << "and the picker closed";
        ASSERT_TRUE(tapIn(driver, "_saveBtn", "Page-PartyEdit").ok);
        driver.wait(1);
        auto basic = features::PartyDataSet::GetParty(features::PartyType::Basic);
        ASSERT_TRUE(basic);
        EXPECT_EQ(basic->heroIdList()[0], suggested) << "the line-up is saved";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // A restart plays none of it again.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        auto stage = driver.until("StageMain", 60);
        ASSERT_TRUE(stage.ok) << stage.output;
        driver.wait(3);
        EXPECT_FALSE(ContentsDataSet::isCutscenePlaying());
        EXPECT_FALSE(UIManager::isActive(UI::Type::TutorialCapatinCustom));
        driver.closeDayPopups();
        ASSERT_TRUE(driver.tap("_enchantBtn").ok);
        ASSERT_TRUE(driver.until("Enchant").ok);
        driver.wait(1);
        EXPECT_FALSE(features::UITutorial::isPlaying()) << "a seen tutorial never plays again";
        ASSERT_TRUE(driver.tap("_homeBtn").ok);
        driver.wait(1);
        ASSERT_TRUE(tapPast(driver, "_partyBtn").ok);
        ASSERT_TRUE(driver.until("PartyEdit").ok);
        driver.wait(1);
        EXPECT_FALSE(features::UITutorial::isPlaying()) << "nor does the line-up's";
        auto basic = features::PartyDataSet::GetParty(features::PartyType::Basic);
        ASSERT_TRUE(basic);
        EXPECT_NE(basic->heroIdList()[0], 0) << "the line-up the tutorial made is still there";
        ASSERT_TRUE(tapIn(driver, "_cancelBtn", "Page-PartyEdit").ok);
        driver.wait(1);

        // The first boss: its win plays the second chapter while the battle is held.
        for (double t = 0; t < 180 && PlayerDataSet::getPlayerStageInfo()->GetStage() < 11; t += 0.5) driver.wait(0.5);
        ASSERT_GE(PlayerDataSet::getPlayerStageInfo()->GetStage(), 11);
        ASSERT_TRUE(driver.tap("_bossBtn").ok);
        ASSERT_TRUE(driver.until("StageMainBoss").ok);
        driver.wait(1);
        playTutorial(driver);
        for (int i = 0; i < 5 && driver.find("_nextBtn"); ++i) driver.tap("_nextBtn"), driver.wait(0.5);
        auto battle = driver.tap("_battleBtn");
        ASSERT_TRUE(battle.ok) << battle.output;
        driver.wait(0.5);
        if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
        ASSERT_TRUE(driver.until("ReturnLevelUp", 90).ok);
        driver.back();
        ASSERT_TRUE(cutscenePlaying(driver, 10)) << "the second chapter did not follow the first boss";
        EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 2) << "the boss's win moved the story on";
        EXPECT_FALSE(CombatMain::isPlaying()) << "the battle waits for the chapter";
        readThrough(driver);
        // The battle goes on: it fights again within a few seconds (between two stages it briefly does not).
        EXPECT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 5));

        // The story page: three of twelve; a locked chapter only toasts; the prologue replays on auto.
        driver.closeDayPopups();
        ASSERT_TRUE(driver.tap("_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_storyBtn").ok);
        ASSERT_TRUE(driver.until("Story").ok);
        driver.wait(0.5);
        auto* page = UIManager::get<features::PageStory>(UI::Type::Story);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_progressText->text(), "3/12");
        std::vector<int> rows;
        for (int n = 0; n < 60; ++n)
            if (auto* o = driver.find("_thisBtn", n); o && o->path().find("Page-Story") != std::string::npos)
                rows.push_back(n);
        ASSERT_GE(rows.size(), 4u);
        driver.requests();
        ASSERT_TRUE(driver.tap("_thisBtn", rows[3]).ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_playBtn").ok);
        driver.wait(0.3);
        EXPECT_FALSE(ContentsDataSet::isCutscenePlaying()) << "a locked chapter does not play";
        EXPECT_NE(driver.tree().find("Toast"), std::string::npos) << "it only toasts";
        ASSERT_TRUE(driver.tap("_thisBtn", rows[0]).ok);
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("_playBtn").ok);
        ASSERT_TRUE(cutscenePlaying(driver, 10));
        for (int i = 0; i < 100 && !driver.find("_autoToggle"); ++i) driver.wait(0.1);
        // The line under the auto toggle shows nothing while auto is off, and runs across the toggle while it is on.
        auto spanOf = [&](const char* name) {
            auto* o = driver.find(name);
            auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
            return rect ? rect->worldRect() : engine::Rect{};
        };
        EXPECT_LT(spanOf("_autoToggleTween").w, 1) << "the auto line shows while auto is off";
        ASSERT_TRUE(driver.tap("_autoToggle").ok);
        driver.wait(0.4);
        auto toggle = spanOf("_autoToggle");
        auto line = spanOf("_autoToggleTween");
        EXPECT_GT(line.w, 1) << "no line runs while auto is on";
        EXPECT_TRUE(line.x >= toggle.x - 1 && line.xMax() <= toggle.xMax() + 1)
            << "the auto line lies at " << line.x << "-" << line.xMax() << ", the toggle at " << toggle.x << "-"
            << toggle.xMax();
        driver.wait(0.3);
        EXPECT_NE(spanOf("_autoToggleTween").w, line.w) << "the auto line stands still";
        // Turned off, the line stops where it stands; turned on again, it runs from its start.
        ASSERT_TRUE(driver.tap("_autoToggle").ok);
        driver.wait(0.1);
        auto paused = spanOf("_autoToggleTween");
        EXPECT_GT(paused.w, 1) << "turned off, the auto line went back to its start";
        driver.wait(0.3);
        EXPECT_FLOAT_EQ(spanOf("_autoToggleTween").w, paused.w) << "turned off, the auto line runs on";
        ASSERT_TRUE(driver.tap("_autoToggle").ok);
        driver.wait(0.1);
        EXPECT_LT(spanOf("_autoToggleTween").w, paused.w) << "turned on again, the auto line starts afresh";
        for (double t = 0; t < 240 && ContentsDataSet::isCutscenePlaying(); t += 0.5) driver.wait(0.5);
        EXPECT_FALSE(ContentsDataSet::isCutscenePlaying()) << "auto reads the prologue to its end";
        features::UIDialogue::setAuto(false);
        driver.wait(1);
        EXPECT_EQ(driver.requests().find("view_cutscene"), std::string::npos) << "a replay reports nothing";
        EXPECT_FALSE(UIManager::isActive(UI::Type::TutorialCapatinCustom)) << "and shows no captain's card";
        EXPECT_TRUE(UIManager::isActive(UI::Type::Story)) << "the page is there again";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace story_journey
