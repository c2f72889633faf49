// What goes wrong around the captain, the familiars and the pet leaves the game playable and loses nothing: a
// refused captain level changes nothing and tells nobody but the log, as the captain's level-up does; a dropped
// outfit change, a refused smelt and a refused familiar enchant are told by their error popup and change nothing (the
// smelt keeps its placed stones, a dropped colour change the colour worn); a smelt or a pet level whose reply comes
// late keeps its cover up until it lands, and a second tap meanwhile sends nothing; and each of them goes through when
// tried again.
#include <gtest/gtest.h>

#include "engine/text/Label.h"

#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace captain_and_companions_faults_journey {

using namespace features;
using namespace testing_support;
using foundation::LoadingManager;
using foundation::LoadingType;

namespace {

BBNumber magicite() { return PlayerDataSet::playerResource()->magicite; }

/// The captain's page from the hero strip's captain card.
void openCaptainPage(Driver& driver) {
    ASSERT_TRUE(tapPast(driver, "_tarrantBtn").ok);
    ASSERT_TRUE(driver.until("HeroList").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("UI-HeroList/_thisBtn", 0).ok);
    ASSERT_TRUE(driver.until("CaptainInfo").ok);
    skipIntro(driver);
    driver.wait(0.5);
}

/// The player's red smelting stones.
int stones() {
    auto s = CaptainSkinColorDataSet::GetPlayerStone(1);
    return s ? s->count : 0;
}

/// Opens the captain's colours from the stage, chooses the smelt and places ten red stones in its row, up to the
/// smelt button; false at the step that failed.
bool placeTenRedStones(Driver& driver) {
    if (!driver.tap("tBtn_ColorSkin").ok || !driver.until("Colorful").ok) return false;
    driver.wait(1);
    if (!driver.tap("tBtn_Jewel").ok || !driver.until("ColorfulChoice").ok) return false;
    driver.wait(0.5);
    if (!driver.tap("_tBtn_Confirm").ok || !driver.until("ColorfulSmelt").ok) return false;
    driver.wait(0.5);
    for (int i = 0; i < 10; ++i)
        if (!driver.tap("thisBtn").ok) return false;
    if (!driver.tap("_btnConfirm").ok) return false;
    driver.wait(0.5);
    return true;
}
}  // namespace

// A smelt the server refuses is told, takes no stone and keeps the placed row, so the next tap smelts it.
TEST(CaptainAndCompanionsFaultsJourney, ARefusedSmeltKeepsTheStonesAndThePlacedRow) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    int red = stones(), owned = CaptainSkinColorDataSet::GetPlayerColorCount();
    ASSERT_TRUE(placeTenRedStones(driver));
    driver.fail("captain_skin_color/color_done", 406);
    ASSERT_TRUE(driver.tap("_tBtn_ActionSmelt").ok);
    driver.wait(1);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
    EXPECT_EQ(stones(), red) << "no stone is taken";
    EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerColorCount(), owned);
    EXPECT_EQ(textOf(driver, "_tTextInvestedCount"), "10/10 stones placed") << "the placed row stays";
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    ASSERT_TRUE(driver.tap("_tBtn_ActionSmelt").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_EQ(stones(), red - 10);
    EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerColorCount(), owned + 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A smelt whose reply is late keeps the server cover up, so a second tap on the smelt button sends nothing more: the
// one reply lands, ten stones go and one colour comes.
TEST(CaptainAndCompanionsFaultsJourney, ALateSmeltTappedTwiceSmeltsOnce) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    int red = stones(), owned = CaptainSkinColorDataSet::GetPlayerColorCount();
    ASSERT_TRUE(placeTenRedStones(driver));
    takeRequestsOf(driver, "");
    driver.delay("captain_skin_color/color_done", 3);
    ASSERT_TRUE(driver.tap("_tBtn_ActionSmelt").ok);
    driver.wait(0.5);
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the cover stays while the reply is late";
    driver.tap("_tBtn_ActionSmelt");  // the impatient second tap lands on the cover
    EXPECT_EQ(stones(), red) << "nothing is taken before the reply";
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    EXPECT_EQ(takeRequestsOf(driver, "captain_skin_color/color_done"), 1);
    EXPECT_EQ(stones(), red - 10);
    EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerColorCount(), owned + 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A colour change whose connection drops is told, keeps the colour worn and the range open; the next confirm wears it.
TEST(CaptainAndCompanionsFaultsJourney, ADroppedColourChangeKeepsTheColourWornAndTheRangeOpen) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.until("StageMain").ok);
    closePopups(driver, 4);
    ASSERT_TRUE(driver.tap("tBtn_ColorSkin").ok);
    ASSERT_TRUE(driver.until("Colorful").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("tBtn_Clothes").ok);
    ASSERT_TRUE(driver.until("CaptainInfo").ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_panelSkin/_thisBtn", 1).ok);
    ASSERT_TRUE(driver.tap("_setSkinBtn").ok);
    driver.wait(1);
    ASSERT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->set_skin, 1);
    ASSERT_TRUE(driver.tap("tBtn_ColourfulGamut").ok);
    ASSERT_TRUE(driver.until("ColorfulGamut").ok);
    driver.wait(0.5);
    // The second colour of the outfit is the one the veteran owns.
    ASSERT_TRUE(driver.tap("Popup-ColorfulGamut/_thisBtn", 1).ok);
    auto worn = [] {
        auto e = CaptainSkinColorDataSet::GetPlayerEquip(1);
        return e ? e->equipped_captainskincolor_id : 0;
    };
    int before = worn();
    driver.fail("captain_skin_color/color_change", 0);
    ASSERT_TRUE(driver.tap("_confirmBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the dropped change is told";
    EXPECT_EQ(worn(), before);
    EXPECT_TRUE(UIManager::isActive(UI::Type::ColorfulGamut)) << "the range stays open for another try";
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    ASSERT_TRUE(driver.tap("_confirmBtn").ok);
    driver.wait(1);
    EXPECT_NE(worn(), before) << "the next confirm wears the colour";
    EXPECT_GT(worn(), 0);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ColorfulGamut));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The level that completes a step of twenty shows the step's mark and effect with the gain over the button; the next
// level shows its gain alone. The gain names attack and health by their plain status pictures, untinted.
TEST(CaptainAndCompanionsFaultsJourney, TheLevelThatCompletesAStepOfTwentyShowsItsMarkAndEffect) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 2)) << why;
    closePopups(driver, 1);
    openCaptainPage(driver);
    auto level = [] { return PlayerDataSet::GetPlayerCaptain()->level; };
    for (int i = 0; i < 25 && level() % 20 != 19; ++i) {
        ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
        driver.wait(0.4);
    }
    ASSERT_EQ(level() % 20, 19);
    auto shown = [&](const char* name) {
        auto* o = driver.find(name);
        return o && o->activeInHierarchy();
    };
    driver.wait(2);  // what the taps before showed has gone
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(0.2);
    EXPECT_TRUE(shown("_levelUpUnityTextObj"));
    EXPECT_TRUE(shown("_levelUp20PanelEffect"));
    ASSERT_TRUE(shown("_levelUpPercentTextObj"));
    auto gain = driver.find("_levelUpPercentTextObj")->getComponent<engine::Label>()->text();
    EXPECT_EQ(gain.rfind("<sprite name=icon_status_1> +", 0), 0u) << gain;
    EXPECT_NE(gain.find("\n<sprite name=icon_status_2> +"), std::string::npos) << gain;
    driver.wait(2);
    ASSERT_EQ(level() % 20, 0);
    // The step crossed tells of the party's enhancement.
    EXPECT_TRUE(UIManager::isActive(UI::Type::HeroInfoPartyEnhanceNotice));
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(0.2);
    EXPECT_TRUE(shown("_levelUpPercentTextObj"));
    EXPECT_FALSE(shown("_levelUpUnityTextObj"));
    EXPECT_FALSE(shown("_levelUp20PanelEffect"));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A refused level-up shows no popup and keeps level and magicite; a dropped outfit change is told and keeps the
// outfit; both go through on the next tap, the outfit even when its button is tapped twice.
TEST(CaptainAndCompanionsFaultsJourney, ARefusedLevelAndADroppedOutfitChangeNothingAndTheNextTryGoesThrough) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 2)) << why;
    closePopups(driver, 1);
    openCaptainPage(driver);
    auto captain = [] { return PlayerDataSet::GetPlayerCaptain(); };
    int level = captain()->level;
    BBNumber before = magicite();
    driver.fail("captain/level_up", 406);
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a failed level-up shows no popup";
    EXPECT_EQ(captain()->level, level);
    EXPECT_EQ(magicite().toDouble(), before.toDouble());
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the server cover lifts";
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(1);
    EXPECT_EQ(captain()->level, level + 1) << "the next tap buys the level";

    ASSERT_TRUE(driver.tap("_skinToggle").ok);
    driver.wait(0.5);
    int skin = captain()->captainView->set_skin;
    ASSERT_TRUE(driver.tap("_panelSkin/_thisBtn", 1).ok);
    driver.wait(0.3);
    driver.fail("captain/change_skin", 0);
    ASSERT_TRUE(driver.tap("_setSkinBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the dropped change is told";
    EXPECT_EQ(captain()->captainView->set_skin, skin);
    EXPECT_TRUE(UIManager::isActive(UI::Type::CaptainInfo));
    takeRequestsOf(driver, "");
    ASSERT_TRUE(driver.tap("_setSkinBtn").ok);
    driver.tap("_setSkinBtn");  // a second tap on the same spot
    driver.wait(1);
    EXPECT_NE(captain()->captainView->set_skin, skin) << "the next tap changes the outfit";
    EXPECT_GE(takeRequestsOf(driver, "captain/change_skin"), 1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A familiar enchant the server refuses is told and keeps level and magicite; a pet level whose reply is late keeps
// the cover up and lands whole; both go on working.
TEST(CaptainAndCompanionsFaultsJourney, ARefusedEnchantAndALatePetLevelLoseNothing) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(tapPast(driver, "_partyBtn", 0, 20).ok);
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    driver.wait(1);
    for (int i = 0; i < 30 && driver.find("_nextBtn"); ++i) {
        driver.tap("_nextBtn");
        driver.wait(0.5);
    }
    ASSERT_TRUE(driver.tap("_familiarBtn").ok);
    ASSERT_TRUE(driver.until("FamiliarList").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_btn", nthUnder(driver, "_btn", "Popup-Familiar_List") + 1).ok);
    ASSERT_TRUE(driver.until("FamiliarInfo").ok);
    driver.wait(0.5);
    auto familiar = [] { return FamiliarDataSet::getFamiliar(2); };
    int level = familiar()->level;
    BBNumber before = PlayerDataSet::playerResource()->familiar_magicite;
    driver.fail("familiar/enchant", 500);
    ASSERT_TRUE(driver.tap("Popup-Familiar_Info/_enchantBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
    EXPECT_EQ(familiar()->level, level);
    EXPECT_EQ(PlayerDataSet::playerResource()->familiar_magicite.toDouble(), before.toDouble());
    ASSERT_TRUE(driver.tap("Popup-Familiar_Info/_enchantBtn").ok);
    driver.wait(1);
    EXPECT_EQ(familiar()->level, level + 1);
    UIManager::HideAllPopup();
    driver.wait(0.5);

    ASSERT_TRUE(driver.tap("_petBtn").ok);
    ASSERT_TRUE(driver.until("PetInfo").ok);
    driver.wait(0.5);
    int petLevel = PetDataSet::GetPlayerPet(1)->level;
    driver.delay("pet/level_up", 3);
    ASSERT_TRUE(driver.tap("_levelUpBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the cover stays while the reply is late";
    EXPECT_EQ(PetDataSet::GetPlayerPet(1)->level, petLevel);
    driver.wait(4);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    EXPECT_EQ(PetDataSet::GetPlayerPet(1)->level, petLevel + 1) << "the late reply lands";
    EXPECT_TRUE(UIManager::isActive(UI::Type::PetInfo));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace captain_and_companions_faults_journey
