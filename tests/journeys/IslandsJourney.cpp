// The islands with real taps: the world map's marker, the map of the season, an island's pre-battle popup, a chain of
// duels at the fastest speed and its result, and a restart that keeps what the attack left.
#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleResultIsland.h"
#include "features/contents/islands/screens/PopupIslandRevenueReward.h"
#include "features/contents/islands/screens/UIBattleIsland.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace islands_journey {

using namespace features;
using namespace testing_support;
using D = IslandsDataSet;

// Drives the islands feature through taps and compares the client's data with what the screens
// show and which requests were sent. Each test builds its own temporary folder and veteran
// account, signs in, then opens the islands, and later steps rely on that order. Island 104 is the
// next one to take, while 103 is already held by the first party slot, so the attacks go out with
// the second. Tap indexes count from 0 and party slots from 1, so index 1 on a button means slot
// 2. Steps the rest depends on use ASSERT and end the test; independent checks use EXPECT and let
// it run on.
TEST(IslandsJourney, AnIslandIsTakenInDuelsAtTheFastestSpeedAndStaysTakenAfterARestart) {
    TempFolder dir("islands-journey");
    auto options = veteranAtTitleIn(dir);
    // Declared outside both sessions, because the second one compares its wallet with the count
    // from before the attack.
    int tickets = 0;
    {
        // The inner block destroys this driver before the second one is built from the same
        // options, which is what makes the second a restart.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        // Stored before the battle opens. Setting 3 is expected to come out as the label x12 and a
        // time scale of 12.
        foundation::CSave::SetInt(CombatIslandsState::SPEED_MODE_STATE, 3);
        ASSERT_NO_FATAL_FAILURE(openIslands(driver));
        tickets = D::Wallet()->isl_ticket;
        // The island is addressed by number from here on, so another top layer would make the
        // later steps meaningless.
        ASSERT_EQ(D::GetPlayableTopLayer(), 104);
        ASSERT_NO_FATAL_FAILURE(tapIsland(driver, 104));
        ASSERT_TRUE(driver.until("PopupBattleInfoIsland").ok);
        driver.wait(1);
        EXPECT_FALSE(textOf(driver, "_hpText").empty()) << "the guards show their health";
        // The second party slot is idle; the first holds island 103.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_filterBtnTemplate", 1));
        driver.wait(1);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_OK"));
        ASSERT_TRUE(driver.until("UIBattleIsland", 60).ok);
        EXPECT_EQ(textOf(driver, "_roundText"), "第1场") << "the duel's number is not a text the servers lay over";
        EXPECT_EQ(textOf(driver, "Text_TimeMultiple"), "x12");
        ASSERT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 30));
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 12.0f);
        ASSERT_TRUE(waitFor(driver, "PopupBattleResultIsland", 12));
        driver.wait(1.5);
        auto* state = CombatIslandsState::active();
        ASSERT_NE(state, nullptr);
        EXPECT_GT(state->attackerStats().size() + state->defenderStats().size(), 1u) << "fighters were changed";
        auto* result = UIManager::get<PopupBattleResultIsland>(UI::Type::PopupBattleResultIsland);
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(result->_isWin) << "the veteran takes the next island";
        EXPECT_GT(result->shownRewardCount(), 0);
        EXPECT_EQ(D::Wallet()->isl_ticket, tickets - 1);
        // A lost battle's result offers both ways out as well; only the auto-continue goes back to the map then.
        UIManager::hide(UI::Type::PopupBattleResultIsland);
        // Only the popup is told of a loss. The battle itself was won, which is why island 104 is
        // still expected to be held further down.
        UIManager::show(UI::Type::PopupBattleResultIsland, PopupBattleResultIsland::MakeParam(false, nullptr));
        driver.wait(0.5);
        // Fetched again because the popup was hidden and shown since; the earlier pointer is not
        // relied on.
        result = UIManager::get<PopupBattleResultIsland>(UI::Type::PopupBattleResultIsland);
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->_isWin);
        EXPECT_TRUE(result->_continueButton->gameObject().activeInHierarchy()) << "on to the next island after a loss";
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapIsland));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confirm"));
        // The cover stays until the map, once shown, lifts it: it still stands on the frame the map comes.
        for (int i = 0; i < 300 && !UIManager::isActive(UI::Type::PageWorldmapIsland); ++i) driver.frames(1);
        // The loop above also ends after 300 frames without the map, so this tells arrival from
        // giving up. It steps single frames because a longer wait could pass the moment when the
        // map is up and the cover still stands.
        ASSERT_TRUE(UIManager::isActive(UI::Type::PageWorldmapIsland));
        EXPECT_TRUE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Common));
        driver.wait(1);
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Common)) << "the map lifted it";
        EXPECT_EQ(D::GetIsland(104)->status, IslandsStatus::SelfOccupied);
        // Slot 2 is the one tapped as index 1 in the pre-battle popup.
        EXPECT_EQ(D::GetStationPartySlot(104), 2) << "the slot's marker stands on the island";
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(openIslands(driver));
        EXPECT_EQ(D::GetIsland(104)->status, IslandsStatus::SelfOccupied) << "still held";
        EXPECT_EQ(D::Wallet()->isl_ticket, tickets - 1);
        // The fallback of -1 differs from 3, so a setting that was not kept fails here.
        EXPECT_EQ(foundation::CSave::GetInt(CombatIslandsState::SPEED_MODE_STATE, -1), 3);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// An attack started without naming a slot goes with the party slot last picked for battle.
TEST(IslandsJourney, AnAttackWithoutASlotGoesWithTheSlotLastPickedForBattle) {
    TempFolder dir("islands-journey-remembered-slot");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(openIslands(driver));
    // The pre-battle popup brings the party slots; the first holds island 103, the second is idle.
    ASSERT_NO_FATAL_FAILURE(tapIsland(driver, 104));
    ASSERT_TRUE(driver.until("PopupBattleInfoIsland").ok);
    driver.wait(1);
    // Closes the popup without attacking; the party slots it brought are still needed by the call
    // below.
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    D::SetBattlePartySlot(2);
    int started = 0, failed = 0;
    IslandsLogic::BattleStart(104, [&] { ++started; }, [&] { ++failed; });
    // Waits for either callback, so a refused start ends the wait at once instead of using up the
    // whole limit.
    ASSERT_TRUE(waitUntil(driver, [&] { return started + failed > 0; }, 10));
    // Exactly one: a failure leaves 0 and a callback run twice gives 2.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(D::LastAttackSlot(), 2);
    EXPECT_FALSE(D::BattleAttackerQueue().empty());
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsJourney, LeavingABattleReportsNothingAndReturnsToTheMap) {
    TempFolder dir("islands-journey-flee");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    foundation::CSave::SetInt(CombatIslandsState::SPEED_MODE_STATE, 0);
    ASSERT_NO_FATAL_FAILURE(openIslands(driver));
    // Stops at the pre-battle popup with the second slot picked; the battle begins only with the
    // tap on Btn_OK below, which leaves room to prepare the cameras.
    ASSERT_NO_FATAL_FAILURE(openIslandAttack(driver, 104, 1));
    // The opening turns both of the battle's views on itself, the background's with the stage's, whatever the
    // screens it hides would do.
    auto* rig = CombatCameraManager::battleRig.tryGet();
    ASSERT_NE(rig, nullptr);
    auto background = engine::GameObject::create("background_view", &rig->gameObject());
    // The rig's map view is pointed at this test object, so the opening acts on something the test
    // can inspect.
    rig->m_mapBrain = background->addComponent<engine::CameraBrain>().handle<engine::CameraBrain>();
    // Starts switched off, so finding it active later proves that something turned it on.
    background->setActive(false);
    // The exchange puts in a hook that does nothing and keeps the old one. With the real hook in
    // place, a screen being hidden could switch the view and blur who did it.
    auto screensHook = std::exchange(UIManager::hooks().setStageCamEnable, [](bool) {});
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_OK"));
    ASSERT_TRUE(driver.until("UIBattleIsland", 60).ok);
    // The hook is shared by the whole UI, so it goes back before the battle is left and the map's
    // screens return.
    UIManager::hooks().setStageCamEnable = screensHook;
    EXPECT_TRUE(background->activeSelf()) << "the background's view is still off";
    ASSERT_TRUE(waitUntil(driver, [] { return CombatMain::isPlaying(); }, 30));
    // A "no" gives the battle back; a "yes" leaves it.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Exit"));
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.2);
    // Compared with zero, not a fixed speed: the point is only that time runs again after the
    // "no".
    EXPECT_GT(engine::Time::timeScale, 0.0f) << "the pause is lifted";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Exit"));
    ASSERT_TRUE(confirmYes(driver));
    // Read right after the answer, before waiting for the map.
    EXPECT_NE(driver.tree().find("逃跑成功"), std::string::npos) << "the game's own words, not the servers' texts";
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    EXPECT_EQ(driver.sent("game/islands/attack_end").count, 0) << "a flight reports nothing";
    // The season's countdown, stopped while the battle ran, ticks again on the map.
    driver.wait(1);
    std::string countdown = textOf(driver, "_timeText");
    driver.wait(2);
    // Two readings two seconds apart: a countdown that stayed stopped would give the same text
    // twice.
    EXPECT_NE(textOf(driver, "_timeText"), countdown) << "the season's countdown still reads " << countdown;
    EXPECT_FALSE(D::BattleToken());
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
    driver.wait(3);
    // Checked a second time after three more seconds, to catch a delayed step of the battle that
    // would switch the mode back.
    EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage) << "nothing of the left battle starts again";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsJourney, RecoverAllHealsTheSlotAndAutoContinueGoesOnToTheNextIsland) {
    TempFolder dir("islands-journey-recover");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    foundation::CSave::SetInt(CombatIslandsState::SPEED_MODE_STATE, 3);
    ASSERT_NO_FATAL_FAILURE(openIslands(driver));
    ASSERT_NO_FATAL_FAILURE(openIslandAttack(driver, 104, 1));
    // The wounded hero of the second slot is healed one pill at a time up to full health.
    int pills = D::Wallet()->isl_heal_pill;
    int64_t before = D::GetPlayerIslandsHero(2)->hp;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_recoverAllBtn"));
    ASSERT_TRUE(confirmYes(driver));
    // Waiting for full health, not just for a rise, matters for the pill count below: after the
    // first pill the hero stands at 70 % and only one pill is gone.
    ASSERT_TRUE(waitUntil(
        driver, [] { return D::GetPlayerIslandsHero(2)->hp >= D::GetPlayerIslandsHero(2)->max_hp_base; }, 10));
    EXPECT_GT(D::GetPlayerIslandsHero(2)->hp, before);
    // The healing runs 40 %, 70 %, 100 %, then stops, so a third pill must not be spent.
    EXPECT_EQ(D::Wallet()->isl_heal_pill, pills - 2) << "40 % and two pills of 30 % reach the cap";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_OK"));
    ASSERT_TRUE(waitFor(driver, "PopupBattleResultIsland", 12));
    driver.wait(1.5);
    auto* result = UIManager::get<PopupBattleResultIsland>(UI::Type::PopupBattleResultIsland);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->_isWin);
    // With auto-continue switched on, the next island starts by itself after the countdown.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_autoToggle"));
    // Taken after the first attack, so that one is already included and only the automatic start
    // can raise it.
    int starts = driver.sent("game/islands/attack_start").count;
    driver.wait(3);
    EXPECT_EQ(driver.sent("game/islands/attack_start").count, starts) << "not before the countdown ends";
    // Asks for exactly one more request. With the three quiet seconds before it, the start has to
    // fall between about 3 and 11 seconds after the toggle.
    ASSERT_TRUE(waitUntil(driver, [&] { return driver.sent("game/islands/attack_start").count == starts + 1; }, 8));
    EXPECT_EQ(D::SelectedIslandId, 105);
    EXPECT_TRUE(driver.until("UIBattleIsland", 30).ok);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsJourney, TheIncomeOfTheHeldIslandIsClaimedFromTheRevenuePopup) {
    TempFolder dir("islands-journey-revenue");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    // Moves the clock by three hours, given in seconds (10800), before the islands open, so that
    // the held island has income to claim.
    driver.clock(3 * 3600);
    ASSERT_NO_FATAL_FAILURE(openIslands(driver));
    int coins = D::Wallet()->isl_lg_coin;
    using foundation::MM;
    using foundation::MMKey;
    // Counted before the popup opens, so handlers already registered elsewhere do not enter the
    // comparison.
    size_t listeners = MM::count(MMKey::IslandsStationChanged, false);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_revenueBtn"));
    ASSERT_TRUE(driver.until("PopupIslandRevenueReward").ok);
    driver.wait(1);
    auto* popup = UIManager::get<PopupIslandRevenueReward>(UI::Type::PopupIslandRevenueReward);
    ASSERT_NE(popup, nullptr);
    // A difference of 2 would mean the popup redraws twice for one change, and 0 that it misses
    // the change.
    EXPECT_EQ(MM::count(MMKey::IslandsStationChanged, false), listeners + 1)
        << "one handler redraws the earning time and the per-hour rewards";
    EXPECT_GT(popup->shownPendingCount(), 0) << "the held island's income waits";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_getBtn"));
    ASSERT_TRUE(driver.until("RewardList").ok);
    // The claim is checked as a rise over the balance read before the popup was opened, without
    // fixing its amount.
    EXPECT_GT(D::Wallet()->isl_lg_coin, coins);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

}  // namespace islands_journey
