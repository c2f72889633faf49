// The guild war with real taps: the world map's button with its tickets, the floor page on the highest cleared
// floor, the war's shop and pass, a fight that clears the next floor, a sweep and a ticket purchase, all of it kept
// over a restart; and a report the servers refuse, which leads back to the floors.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "engine/widgets/Kit.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild/screens/GVGScreens.h"
#include "features/social/guild/screens/PageGVG.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace gvgjourney {

using namespace features;
using namespace testing_support;

namespace {

PageGVG* page() { return UIManager::get<PageGVG>(UI::Type::GVG); }

/// From the stage through the world map's guild war button to the floors, past the war's opening scene.
void enterWar(Driver& driver, const std::string& tickets) {
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    EXPECT_EQ(textOf(driver, "_gvg/_ticketText"), tickets);
    auto tapped = driver.tap("_gvg/_btn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    ASSERT_TRUE(driver.until("GVG").ok);
    driver.wait(1);
    skipIntro(driver);
    driver.wait(0.5);
}

/// A whole number of the player's war as the servers keep it (in their own notes), -1 without one.
int64_t warValue(Driver& driver, const char* field) { return serverNoteValue(driver, "gvg", "player_gvg", field); }

/// Taps the floor's row in the list.
Driver::Result tapFloor(Driver& driver, int floor) {
    auto text = foundation::Locale::getValue("FLYISLAND.STAGE", std::to_string(floor));
    for (int n = 0; n < 40; ++n) {
        auto* o = driver.find("_floorText", n);
        if (!o) break;
        auto* label = o->getComponent<engine::Label>();
        if (label && o->activeInHierarchy() && label->plainText() == text) return driver.tap("_floorText", n);
    }
    return {false, "no row of floor " + std::to_string(floor)};
}

/// The fight of the floor shown, through the party question when the war's party has an open place.
void fight(Driver& driver) {
    ASSERT_TRUE(tapOnScreen(driver, "GVG", "_battleBtn").ok);
    driver.wait(0.8);
    if (UIManager::isActive(UI::Type::CommonPopup)) ASSERT_TRUE(confirmYes(driver));
}

// A sweep and a ticket bought for gems, each made by the servers while its reply is lost or comes cut short: after
// the popup it closes, and the page shows the tickets, the purchases and the gems the servers hold.
TEST(GVGJourney, PaymentsWhoseRepliesAreLostShowTheServersTicketsAndGems) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(enterWar(driver, "2 / 5"));
    auto same = [&] {
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the popup stays on counts that are past";
        EXPECT_EQ(GVGDataSet::PlayerGVG()->ticket, warValue(driver, "ticket")) << "the tickets";
        EXPECT_EQ(textOf(driver, "_ticketText"), std::to_string(GVGDataSet::PlayerGVG()->ticket) + " / 5");
        EXPECT_EQ(GVGDataSet::PlayerGVG()->ticket_buy, warValue(driver, "ticket_buy"));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    };
    ASSERT_TRUE(tapOnScreen(driver, "GVG", "_sweepBtn").ok);
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.6);
    driver.loseReply("gvg/sweep");
    ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_LT(warValue(driver, "ticket"), 2) << "the servers made the sweep";
    same();

    int64_t bought = warValue(driver, "ticket_buy");
    ASSERT_TRUE(tapOnScreen(driver, "GVG", "_ticketBuyBtn").ok);
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.6);
    driver.loseReply("gvg/buy_ticket", true);
    ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_GT(warValue(driver, "ticket_buy"), bought) << "the servers sold the ticket";
    same();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(GVGJourney, TheVeteranShopsClaimsThePassAndClearsTheNextFloor) {
    TempFolder dir("gvg-journey");
    auto options = veteranOnStage();
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterWar(driver, "2 / 5"));
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->currentFloor(), 3) << "the highest cleared floor";
        EXPECT_EQ(textOf(driver, "_ticketText"), "2 / 5");
        EXPECT_TRUE(page()->_reddot->activeSelf()) << "pass level 2 waits";

        // The shop: a hundred of the good with 150 left, for tokens.
        int tokens = GVGDataSet::PlayerGVG()->token;
        ASSERT_TRUE(tapOnScreen(driver, "GVG", "_shopBtn").ok);
        ASSERT_TRUE(driver.until("GVGShop").ok);
        driver.wait(0.8);
        EXPECT_EQ(textOf(driver, "_enumValueText"), "300");
        // The shop makes five rows ahead, and only as many more as are shown.
        {
            auto* shop = UIManager::get<PageGVGShop>(UI::Type::GVGShop);
            ASSERT_NE(shop, nullptr);
            int shown = static_cast<int>(shop->_slotScroll->visibleSlots().size());
            EXPECT_EQ(rowObjectsOf(shop->_slotScroll->content()->gameObject(), shop->_tempSlot->gameObject()),
                      std::max(5, shown));
        }
        auto buyButton = [&](int k) {
            auto* o = driver.find("_buyBtnText", nthOnScreen(driver, "GVGShop", "_buyBtnText", k));
            return o ? o->getComponent<engine::CostButton>() : nullptr;
        };
        ASSERT_NE(buyButton(1), nullptr);
        EXPECT_TRUE(buyButton(1)->usableLook()) << "only the stock look says the good is sold out";
        ASSERT_NE(buyButton(3), nullptr);
        EXPECT_TRUE(buyButton(3)->usableLook());
        ASSERT_TRUE(tapOnScreen(driver, "GVGShop", "_buyBtnText", 1).ok) << "the sold-out good refuses";
        driver.wait(0.6);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
        ASSERT_TRUE(tapOnScreen(driver, "GVGShop", "_buyBtnText", 3).ok);
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "MultiPayItem", "_buyBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(GVGDataSet::PlayerGVG()->token, tokens - 1);
        EXPECT_EQ(GVGDataSet::GetPlayerShop(4)->buy_count, 1);
        ASSERT_TRUE(tapOnScreen(driver, "GVGShop", "_backBtn").ok);
        ASSERT_TRUE(driver.until("GVG").ok);
        driver.wait(0.6);

        // The pass: level 2's free reward, then the dot is off.
        ASSERT_TRUE(tapOnScreen(driver, "GVG", "_passBtn").ok);
        ASSERT_TRUE(driver.until("GVGPass").ok);
        driver.wait(0.8);
        EXPECT_EQ(textOf(driver, "_tokenText"), "50 / 100");
        // The pass makes ten level rows ahead, more than it shows.
        {
            auto* pass = UIManager::get<PageGVGPass>(UI::Type::GVGPass);
            ASSERT_NE(pass, nullptr);
            int shown = static_cast<int>(pass->_scroll->visibleSlots().size());
            EXPECT_EQ(rowObjectsOf(pass->_scroll->content()->gameObject(), pass->_tempSlot->gameObject()),
                      std::max(10, shown));
        }
        int level2 = nthWhere<SlotPassGVG>(driver, "_baseRewardBtn", [](SlotPassGVG& s) { return s.level() == 2; });
        ASSERT_GE(level2, 0) << "the list opens at the level reached";
        ASSERT_TRUE(driver.tap("_baseRewardBtn", level2).ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(GVGDataSet::PlayerGVGPass()->base_level, 2);
        ASSERT_TRUE(tapOnScreen(driver, "GVGPass", "_backBtn").ok);
        ASSERT_TRUE(driver.until("GVG").ok);
        driver.wait(0.6);
        EXPECT_FALSE(page()->_reddot->activeSelf());

        ASSERT_TRUE(tapOnScreen(driver, "GVG", "_rewardInfoBtn").ok);
        ASSERT_TRUE(driver.until("GVGRewardList").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "GVGRewardList", "_closeBtn").ok);
        driver.wait(0.6);

        // The next floor: a fight whose boss climbs past its first level clears it.
        ASSERT_TRUE(tapFloor(driver, 4).ok);
        driver.wait(0.5);
        EXPECT_EQ(page()->currentFloor(), 4);
        ASSERT_NO_FATAL_FAILURE(fight(driver));
        // The fight's heads-up is the war's own, with the party's cards and the player's name, and counts the
        // fight's time down (it stood at its first value, in the look of the fight before).
        ASSERT_TRUE(driver.until("BattleInfo", 30).ok);
        ASSERT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 10));
        auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->battleInfoType, BattleInfoType::GVG);
        EXPECT_EQ(hud->m_playerNameTxt->plainText(), PlayerDataSet::getPlayer()->name);
        auto started = hud->_remainTimeText->plainText();
        EXPECT_TRUE(waitUntil(
            driver, [&] { return hud->_remainTimeText->plainText() != started; }, 3))
            << "the time stays at " << started;
        ASSERT_TRUE(driver.until("BattleResultGVG", 120).ok);
        driver.wait(1);
        EXPECT_EQ(GVGDataSet::PlayerGVG()->floor, 4);
        EXPECT_EQ(GVGDataSet::PlayerGVG()->ticket, 1);
        EXPECT_EQ(textOf(driver, "_titleText"), foundation::Locale::get("GVG.RESULT_CLEAR"));
        ASSERT_TRUE(tapOnScreen(driver, "BattleResultGVG", "_confirm").ok);
        ASSERT_TRUE(driver.until("GVG").ok);
        driver.wait(1);
        EXPECT_EQ(page()->currentFloor(), 4);

        // A sweep of the cleared floor takes the last ticket; three more are bought.
        ASSERT_TRUE(tapOnScreen(driver, "GVG", "_sweepBtn").ok);
        ASSERT_TRUE(driver.until("MultiPay").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(GVGDataSet::PlayerGVG()->ticket, 0);
        ASSERT_TRUE(tapOnScreen(driver, "GVG", "_ticketBuyBtn").ok);
        ASSERT_TRUE(driver.until("MultiPay").ok);
        driver.wait(0.6);
        ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(GVGDataSet::PlayerGVG()->ticket, 1);
        EXPECT_EQ(textOf(driver, "_ticketText"), "1 / 5");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // After a restart the floor, the claim and the purchase are still there.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_NO_FATAL_FAILURE(enterWar(driver, "1 / 5"));
        EXPECT_EQ(page()->currentFloor(), 4);
        EXPECT_EQ(GVGDataSet::PlayerGVGPass()->base_level, 2);
        EXPECT_TRUE(page()->_reddot->activeSelf()) << "the fight's and the sweep's tokens reach level 3";
        EXPECT_EQ(GVGDataSet::GetPlayerShop(4)->buy_count, 1);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

TEST(GVGJourney, ARefusedReportLeadsBackToTheFloors) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_NO_FATAL_FAILURE(enterWar(driver, "2 / 5"));
    driver.fail("gvg/battle_end", 406);
    ASSERT_NO_FATAL_FAILURE(fight(driver));
    ASSERT_TRUE(waitUntil(driver, [] { return UIManager::isActive(UI::Type::SystemPopup); }, 120));
    ASSERT_TRUE(closeErrorPopup(driver));
    ASSERT_TRUE(driver.until("GVG", 30).ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultGVG));
    EXPECT_EQ(GVGDataSet::PlayerGVG()->floor, 3) << "nothing cleared";
    EXPECT_EQ(page()->currentFloor(), 3);
}

}  // namespace

}  // namespace gvgjourney
