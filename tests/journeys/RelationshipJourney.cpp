// The hero relationships as the veteran meets them: the quick menu's entry with its dot, a claimable attack
// relationship claimed with the page's texts and the heroes' attack moving, the filter and the bonus summary, the
// relationship pass with its claim-all from the page and from the stage, and everything kept over a restart.
#include <gtest/gtest.h>

#include "features/heroes/data/HeroDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/screens/PopupRelationshipPass.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace relationship_journey {

using namespace features;
using namespace testing_support;
using D = CollectionDataSet;

namespace {

// Reads hero 1 anew on each call, so a value taken before a claim and one taken after can be
// compared. A missing hero gives zero both times, and the strict greater-than check below then
// fails instead of crashing.
BBNumber heroAtk() {
    auto hero = HeroDataSet::getHero(1);
    return hero ? hero->CalcBaseAtk(hero->level) : BBNumber::Zero;
}

// Gives the row's place among the "_rewardBtn" matches, the same index that find and tap take. A
// row counts only while its claim button and all the button's parents are active; the caller takes
// a negative result as no claimable row.
int claimableRow(Driver& driver) {
    return nthWhere<SlotRelationshipList>(driver, "_rewardBtn", [](SlotRelationshipList& row) {
        return row._rewardBtn->gameObject().activeInHierarchy();
    });
}

}  // namespace

// Two runs share one store: the first claims, the second reads back what was kept. A failed ASSERT
// leaves the whole test, so the second run starts only if each step that the later ones lean on
// went through; a failed EXPECT is noted and the run goes on.
TEST(RelationshipJourney, AnAttackRelationshipIsClaimedThePassPaysOutAndBothAreKept) {
    TempFolder dir("relationship-journey");
    auto options = veteranAtTitleIn(dir);
    // Declared outside both blocks because the first driver is gone by the time the second run
    // compares against these.
    int claimedId = 0, claimedLevel = 0;
    BBNumber atkAfter;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        closePopups(driver, 1);
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        int dotAt = nthOnScreen(driver, "QuickMenu", "_relationshipReddot");
        ASSERT_GE(dotAt, 0);
        // The index is checked first, since a negative one would leave nothing to dereference
        // here.
        EXPECT_TRUE(driver.find("_relationshipReddot", dotAt)->activeInHierarchy())
            << "the veteran has a level to claim";
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_relationshipBtn").ok);
        ASSERT_TRUE(driver.until("Relationship").ok);
        driver.wait(0.8);
        shot(driver, "relationship-page");
        auto* page = UIManager::get<PageRelationship>(UI::Type::Relationship);
        ASSERT_NE(page, nullptr);
        // The page must open on attack: the row claimed next comes from this list, and only an
        // attack relationship has to move heroAtk.
        EXPECT_EQ(page->selectedStatType(), StatType::Atk);
        EXPECT_TRUE(page->_toggleAttack->isOn());

        int row = claimableRow(driver);
        ASSERT_GE(row, 0) << "an attack relationship shows its claim";
        // Climbs from the button to its row. The pointer is used again after the claim to read the
        // level text, so the row must still show the same relationship then.
        auto* slot = driver.find("_rewardBtn", row)->getComponentInParent<SlotRelationshipList>();
        claimedId = slot->relationshipId();
        // The level, the degree, the bar and the attack are all read before the tap; read later,
        // they could already hold the claimed values.
        int before = D::getPlayerRelationship(claimedId)->level;
        std::string degree = page->_achieveText->plainText();
        float bar = page->Lv_Slider_Power->value();
        BBNumber atkBefore = heroAtk();
        ASSERT_TRUE(driver.tap("_rewardBtn", row).ok);
        // Waits on the data instead of a fixed time, and for exactly one level: from level 2 only
        // 3 ends the wait, while a jump to 4 runs it out and fails. The relationship is fetched
        // again on each check.
        ASSERT_TRUE(waitUntil(driver, [&] { return D::getPlayerRelationship(claimedId)->level == before + 1; }, 5));
        driver.wait(0.5);
        claimedLevel = before + 1;
        // The text key is built from the number, so a claim that reaches level 3 must read as
        // RELATIONSHIP.LEVEL_3 does in the current language.
        EXPECT_EQ(slot->_levelText->plainText(),
                  foundation::Locale::get("RELATIONSHIP.LEVEL_" + std::to_string(claimedLevel)));
        EXPECT_NE(page->_achieveText->plainText(), degree) << "the completion degree moves";
        EXPECT_NE(page->Lv_Slider_Power->value(), bar) << "the account bar moves";
        atkAfter = heroAtk();
        EXPECT_GT(atkAfter.toDouble(), atkBefore.toDouble()) << "every hero's attack rises";
        shot(driver, "relationship-claimed");

        // The filter: only relationships with a level to claim.
        ASSERT_TRUE(tapOnScreen(driver, "Relationship", "_filterBtn").ok);
        ASSERT_TRUE(driver.until("RelationshipFilter").ok);
        driver.wait(0.5);
        shot(driver, "relationship-filter");
        ASSERT_TRUE(tapOnScreen(driver, "RelationshipFilter", "_filterCanReceive").ok);
        ASSERT_TRUE(tapOnScreen(driver, "RelationshipFilter", "_confirmBtn").ok);
        driver.wait(0.5);
        // The filter type is read from the page after the confirm button, so this covers the
        // choice being carried from the popup to the page.
        EXPECT_EQ(page->filterType(), RelationshipFilterType::CanReceive);
        // Checks that no row without a claim is left; an empty list meets this too, as the claim
        // above may have used up a relationship's last open level.
        for (auto& p : page->rows())
            EXPECT_TRUE(D::getPlayerRelationship(p->getOr<int>("relationship_id", 0))->isCanReward());

        // The bonus summary.
        ASSERT_TRUE(tapOnScreen(driver, "Relationship", "_infoBtn").ok);
        ASSERT_TRUE(driver.until("RelationshipStatus").ok);
        driver.wait(0.5);
        shot(driver, "relationship-status");
        ASSERT_TRUE(tapBeside(driver, "RelationshipStatus").ok);
        driver.wait(0.5);

        // The pass from the page: stage 1 has reached levels to claim.
        ASSERT_TRUE(tapOnScreen(driver, "Relationship", "L_Btn").ok);
        ASSERT_TRUE(driver.until("PopupRelationshipPass").ok);
        driver.wait(0.8);
        shot(driver, "relationship-pass");
        auto* pass = UIManager::get<PopupRelationshipPass>(UI::Type::PopupRelationshipPass);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->contentId(), 1);
        // The effect object works in reverse: inactive means the button is lit, active means it is
        // greyed out.
        EXPECT_FALSE(pass->Bg_UIEffect->activeSelf()) << "claim-all is lit";
        ASSERT_TRUE(tapOnScreen(driver, "PopupRelationshipPass", "Btn_receiveAll").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_EQ(D::GetPlayerRelationshipPass(1)->base_level, 10);
        EXPECT_TRUE(pass->Bg_UIEffect->activeSelf()) << "nothing more to claim on stage 1";
        // Takes out the requests of the first claim-all, so the count after the next tap belongs
        // to that tap alone.
        takeRequestsOf(driver, "abyss/relationship_pass_all_clear");
        ASSERT_TRUE(tapOnScreen(driver, "PopupRelationshipPass", "Btn_receiveAll").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "abyss/relationship_pass_all_clear"), 0) << "nothing to claim, nothing sent";
        ASSERT_TRUE(tapOnScreen(driver, "PopupRelationshipPass", "Btn_Back").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "Relationship", "_backBtn").ok);
        driver.wait(0.5);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        // An ASSERT, because the next line dereferences the result.
        ASSERT_NE(D::getPlayerRelationship(claimedId), nullptr);
        EXPECT_EQ(D::getPlayerRelationship(claimedId)->level, claimedLevel) << "the claim survives a restart";
        // Exact equality, where the first run asked only for a rise. It also means that the pass
        // rewards claimed after the reading must leave hero 1's base attack unchanged.
        EXPECT_EQ(heroAtk(), atkAfter) << "and so does the attack it gave";
        EXPECT_EQ(D::GetPlayerRelationshipPass(1)->base_level, 10);
        closePopups(driver, 1);
        // The stage's own entries: the relationship page and the pass.
        ASSERT_TRUE(driver.until("StageMain").ok);
        ASSERT_TRUE(tapPast(driver, "Btn_RelationshipPass").ok);
        ASSERT_TRUE(driver.until("PopupRelationshipPass").ok);
        driver.wait(0.5);
        // The pass has to be closed before the stage's relationship entry can be reached.
        ASSERT_TRUE(tapOnScreen(driver, "PopupRelationshipPass", "Btn_Back").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapPast(driver, "_relationshipBtn").ok);
        ASSERT_TRUE(driver.until("Relationship").ok);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace relationship_journey
