#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "support/Driver.h"

using features::ContentsDataSet;
using features::CutsceneLogic;
using features::CutsceneManager;
using testing_support::Driver;

namespace {

bool signIn(Driver& driver, std::string* why) {
    if (!driver.start(why)) return false;
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        driver.tap("_agreeToggle");
    if (auto r = driver.tap("_startBtn"); !r.ok) {
        *why = r.output;
        return false;
    }
    for (int i = 0; i < 600 && !ContentsDataSet::PlayerContents(); ++i) driver.wait(0.1);
    driver.wait(1);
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

// The prologue for a new player: its lines, a choice, then the report makes it seen while the story ladder stays
// at the start, and the captain's creation follows.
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
    EXPECT_FALSE(ContentsDataSet::isCutscenePlaying());
    EXPECT_TRUE(ContentsDataSet::IsHaveSeenCutscene(0));
    EXPECT_EQ(ContentsDataSet::PlayerContents()->cutscene_id, 0);
    driver.wait(1);
    EXPECT_TRUE(UIManager::isActive(UI::Type::TutorialCapatinCustom) ||
                !engine::ComponentRegistry::has(UIMeta::find(UI::Type::TutorialCapatinCustom)->script_class));
}
