#include <gtest/gtest.h>

#include "engine/animation/Tween.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/contents/towers/screens/PageLevelTower.h"
#include "features/contents/towers/screens/PopupBattleResultLevelTower.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace level_tower_journey {

using namespace features;
using namespace testing_support;

namespace {

/// From the stage through the world map's tower and the choice into the level tower.
void enterLevelTower(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 2));
    ASSERT_TRUE(driver.until("PageLevelTower", 60).ok);
    driver.wait(1);
}

PageLevelTower* page() { return UIManager::get<PageLevelTower>(UI::Type::PageLevelTower); }
PopupBattleResultLevelTower* result() {
    return UIManager::get<PopupBattleResultLevelTower>(UI::Type::PopupBattleResultLevelTower);
}

bool resultShown() { return UIManager::isActive(UI::Type::PopupBattleResultLevelTower); }

}  // namespace

// In the Chinese column the tower's stage reads the name the servers give it in Chinese.
TEST(LevelTowerJourney, TheStageIsNamedInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterLevelTower(driver));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->_stageNameText->plainText(), "雾隐回廊") << "floor ten is in the first stage";
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

// The veteran climbs from the level tower's page: a won floor shows its rewards and the new daily chest count,
// the countdown starts the next floor by itself, and leaving its result returns to the page on the floor above
// the best one; a restart finds the same floor.
TEST(LevelTowerJourney, AWonFloorClimbsOnByItselfAndTheTowerKeepsTheFloor) {
    TempFolder dir("level-tower-journey-climb");
    auto options = veteranAtTitleIn(dir);
    int nextFloor = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterLevelTower(driver));
        ASSERT_NE(page(), nullptr);
        ASSERT_NE(page()->shownFloor(), nullptr);
        EXPECT_EQ(page()->shownFloor()->id, 10) << "nine floors are cleared";
        // Behind the lobby, the level tower's sky shows the picture of the highest stage reached.
        auto* lobby = features::CombatLobbyMain::instance();
        ASSERT_NE(lobby, nullptr);
        auto* sky = lobby->lobbyBgManager ? lobby->lobbyBgManager->bgObject.tryGet() : nullptr;
        ASSERT_NE(sky, nullptr);
        auto* picture = sky->gameObject().getComponentInChildren<features::LevelTowerLobbyBg>(true);
        ASSERT_NE(picture, nullptr) << "the level tower's sky carries its picture";
        auto* drawn = picture->gameObject().getComponent<engine::TextureScroll>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_NE(drawn->sprite, nullptr) << "the highest stage reached shows";
        // The lobby's camera sees all of the sky and the lounge: each of their pictures is on a layer it draws.
        ASSERT_TRUE(lobby->lobbyCameraManager && lobby->lobbyCameraManager->m_mainCam);
        uint32_t seen = lobby->lobbyCameraManager->m_mainCam->cullingMask;
        auto* lounge = lobby->lobbyFieldManager ? lobby->lobbyFieldManager->combatLobbyObj.tryGet() : nullptr;
        ASSERT_NE(lounge, nullptr);
        for (auto* root : {&sky->gameObject(), &lounge->gameObject()}) {
            auto pictures = root->getComponentsInChildren<engine::Graphic>(true);
            EXPECT_FALSE(pictures.empty());
            for (auto* g : pictures)
                EXPECT_TRUE(seen & (1u << (g->gameObject().layer() & 31))) << g->gameObject().path() << " is not seen";
        }
        shot(driver, "level-tower-page");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_enterBtn"));
        ASSERT_TRUE(driver.until("PopupBattleResultLevelTower", 180).ok);
        driver.wait(0.3);
        ASSERT_NE(result(), nullptr);
        EXPECT_EQ(result()->floor(), 10);
        ASSERT_TRUE(result()->_isWin) << "the veteran's party clears floor ten";
        EXPECT_EQ(LevelTowerDataSet::getPlayerLevelTower()->max_cleared_floor, 10);
        EXPECT_GE(result()->shownRewardCount(), 2) << "the floor's essence, cores and cash";
        EXPECT_FALSE(result()->_chestCountBgObj->activeSelf()) << "floors nine and ten grant the same chests";
        shot(driver, "level-tower-result");

        // No tap: the countdown leaves the result and the next floor's fight begins.
        for (int i = 0; i < 40 && resultShown(); ++i) driver.wait(0.25);
        ASSERT_FALSE(resultShown()) << "the countdown goes on by itself";
        ASSERT_TRUE(driver.until("BattleInfo", 60).ok) << "floor eleven is fought";
        // Below the fight's panel lies the sky's cloud sea; the start scene's version line must not show over it.
        EXPECT_EQ(driver.tree().find("/versionTxt "), std::string::npos) << "the version shows in the fight";
        EXPECT_EQ(LevelTowerDataSet::getNextFloor()->id, 11);
        ASSERT_TRUE(driver.until("PopupBattleResultLevelTower", 180).ok);
        driver.wait(0.3);
        EXPECT_EQ(result()->floor(), 11);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "PopupBattleResultLevelTower/_confirm"));
        ASSERT_TRUE(driver.until("PageLevelTower", 60).ok);
        driver.wait(1);
        int best = LevelTowerDataSet::getPlayerLevelTower()->max_cleared_floor;
        EXPECT_GE(best, 10);
        nextFloor = best + 1;
        ASSERT_NE(page()->shownFloor(), nullptr);
        EXPECT_EQ(page()->shownFloor()->id, nextFloor) << "the page shows the floor above the best one";
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterLevelTower(driver));
        ASSERT_NE(page()->shownFloor(), nullptr);
        EXPECT_EQ(page()->shownFloor()->id, nextFloor);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// A failed page after the result's way back still opens the level tower's lobby: the player is not left on the
// finished fight.
TEST(LevelTowerJourney, AFailedPageAfterAFightStillLeadsBackToTheTower) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterLevelTower(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_enterBtn"));
    ASSERT_TRUE(driver.until("PopupBattleResultLevelTower", 180).ok);
    driver.wait(0.3);
    driver.fail("level_tower/page", 500);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "PopupBattleResultLevelTower/_confirm"));
    ASSERT_TRUE(driver.until("PageLevelTower", 60).ok);
    EXPECT_FALSE(resultShown());
}

// The level tower's side screens: the party's familiars, the idle income with its rates and time, the laboratory with a
// running and a ready research whose detail starts it, and the shop, where a locked good says what it asks for and
// another is bought for level essence; a restart finds the purchase kept.
TEST(LevelTowerJourney, IdleIncomeLaboratoryAndShop) {
    TempFolder dir("level-tower-journey-side");
    auto options = veteranAtTitleIn(dir);
    int64_t essence = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterLevelTower(driver));

        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_familiarBtn/_thisBtn"));
        ASSERT_TRUE(driver.until("FamiliarList").ok) << "the familiars of the level tower's party";
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);

        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rewardBtn"));
        ASSERT_TRUE(driver.until("PopupLevelTowerIdleReward").ok);
        driver.wait(0.5);
        auto preview = LevelTowerDataSet::getIdlePreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_GE(preview->elapsed_seconds, 5400) << "ninety minutes away";
        shot(driver, "level-tower-idle");
        EXPECT_NE(textOf(driver, "PopupLevelTowerIdleReward/_timeText").find("(up to 8 h)"), std::string::npos)
            << textOf(driver, "PopupLevelTowerIdleReward/_timeText");
        EXPECT_EQ(textOf(driver, "PopupLevelTowerIdleReward/_numText"), "6/10");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "PopupLevelTowerIdleReward/_getBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupLevelTowerIdleReward)) << "the collection closes it";

        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_labBtn"));
        ASSERT_TRUE(driver.until("PopupLevelTowerLaboratory").ok);
        driver.wait(0.5);
        shot(driver, "level-tower-laboratory");
        {
            // A research that cannot start keeps the look of a live button: its tap just leads nowhere.
            auto* lab = UIManager::get<PopupLevelTowerLaboratory>(UI::Type::PopupLevelTowerLaboratory);
            ASSERT_NE(lab, nullptr);
            int running = 0;
            for (auto* row : lab->gameObject().getComponentsInChildren<SlotLevelTowerLaboratory>()) {
                if (row->state() == SlotLevelTowerLaboratory::ResearchState::Researching) ++running;
                EXPECT_TRUE(row->_researchBtn->usableLook()) << static_cast<int>(row->state());
            }
            EXPECT_EQ(running, 1);
        }
        // The second research runs and opens nothing; the first is ready for its next level.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_researchBtn", 1));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupLevelTowerLaboratoryDes));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_researchBtn", 0));
        ASSERT_TRUE(driver.until("PopupLevelTowerLaboratoryDes").ok);
        driver.wait(0.5);
        auto* des = UIManager::get<PopupLevelTowerLaboratoryDes>(UI::Type::PopupLevelTowerLaboratoryDes);
        ASSERT_NE(des, nullptr);
        EXPECT_EQ(des->state(), PopupLevelTowerLaboratoryDes::ResearchState::Wait);
        EXPECT_EQ(des->shownCostCount(), 2) << "level essence and cores";
        {
            // The template is the first cost widget: two costs stand in two widgets, none hidden beside them.
            int widgets = 0;
            for (auto& child : des->_costListNode->children())
                if (child->getComponent<SlotShopInAppItemInfo>()) ++widgets;
            EXPECT_EQ(widgets, 2);
            EXPECT_TRUE(des->_costSlotTemplate->gameObject().activeSelf()) << "the first cost stands in the template";
        }
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "PopupLevelTowerLaboratoryDes/_payBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupLevelTowerLaboratoryDes));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "PopupLevelTowerLaboratory/_closeBtn"));
        driver.wait(0.5);

        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("PopupLevelTowerShop").ok);
        driver.wait(1);
        essence = LevelTowerDataSet::getPlayerLevelTower()->level_essence;
        // The fifth good asks for floor thirty: its lock look says so, its button stays lit, and the tap only says so.
        {
            auto* locked = driver.find("_buyBtnText", 4);
            auto* button = locked ? locked->getComponent<engine::Button>() : nullptr;
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->usableLook()) << "a locked good's button is not greyed";
            EXPECT_TRUE(button->interactable);
        }
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText", 4));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText", 0));
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-MultiPay_Item/_upBtn"));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-MultiPay_Item/_buyBtn"));
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(LevelTowerDataSet::getPlayerLevelTower()->level_essence, essence - 600);
        EXPECT_EQ(LevelTowerDataSet::getShop(1)->bought_count, 2);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterLevelTower(driver));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("PopupLevelTowerShop").ok);
        driver.wait(1);
        EXPECT_EQ(LevelTowerDataSet::getPlayerLevelTower()->level_essence, essence - 600);
        EXPECT_EQ(LevelTowerDataSet::getShop(1)->bought_count, 2);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// A laboratory detail asked for a research the tables do not hold says so in the error log and closes itself, also
// before any tables have come.
TEST(LevelTowerJourney, TheLaboratoryDetailOfAnUnknownResearchClosesItself) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    LevelTowerDataSet::clear();  // at the title no tables have come (an earlier game of the run may have left them)
    UIManager::show(UI::Type::PopupLevelTowerLaboratoryDes, PopupLevelTowerLaboratoryDes::MakeParam(999));
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupLevelTowerLaboratoryDes)) << "stays open before the tables";
    ASSERT_EQ(driver.unexpectedErrors().size(), 1u);
    EXPECT_NE(driver.unexpectedErrors().front().find("laboratory_id=999"), std::string::npos)
        << driver.unexpectedErrors().front();
}

}  // namespace level_tower_journey
