// The farm boss with real taps: from the captain's colours to the boss page, a difficulty chosen in the picker, a
// fight that ends on time with its chests and rewards, the way back to the page with a ticket spent, back to the
// colours, and a restart that keeps the tickets as they were left.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "features/contents/farm/screens/PopupFarmDressup.h"
#include "features/contents/farm/screens/PopupFarmFriendVistor.h"
#include "features/contents/farm/screens/PopupFarmReinforce.h"
#include "features/contents/farm/screens/PopupSellFarmReinforce.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

using namespace features;
using namespace testing_support;

namespace {

int tickets() {
    auto farm = FarmDataSet::PlayerFarm();
    return farm ? farm->ticket_count : -1;
}

/// Signs in, opens the captain's colours from the stage and taps the farm boss's button there.
bool enterBossPage(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = driver.tap("tBtn_ColorSkin");
    for (int i = 0; i < 40 && !(tap.ok && driver.until("Colorful", 3).ok); ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.3);
        tap = driver.tap("tBtn_ColorSkin");
    }
    if (!driver.until("Colorful").ok) {
        *why = "the colours did not open: " + tap.output;
        return false;
    }
    driver.wait(0.5);
    tap = driver.tap("tBtn_Relic");
    if (!tap.ok || !driver.until("PageWorldmapFarmBattle", 20).ok) {
        *why = "the farm boss page did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

PageWorldmapFarmBattle* bossPage() { return UIManager::get<PageWorldmapFarmBattle>(UI::Type::PageWorldmapFarmBattle); }

}  // namespace

TEST(FarmJourney, AFightFromTheColoursSpendsATicketShowsItsChestsAndARestartKeepsTheTickets) {
    TempFolder dir("farm-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterBossPage(driver, &why)) << why;
        auto* page = bossPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->returnsToColorful());
        EXPECT_EQ(page->_ticketCountText->plainText(), "3/5");
        EXPECT_EQ(page->selectedDifficultyId(), 2) << "the server's current stage comes before the stored choice";
        EXPECT_TRUE(page->_countdownText->gameObject().activeSelf()) << "purchases refresh later today";
        shot(driver, "farm-boss-page");

        // The picker opens on the page's difficulty; a third difficulty chosen there comes back to the page.
        ASSERT_TRUE(driver.tap("_selectDifficultyBtn").ok);
        ASSERT_TRUE(driver.until("PopupFarmBattleDifficulty").ok);
        driver.wait(0.5);
        auto* picker = UIManager::get<PopupFarmBattleDifficulty>(UI::Type::PopupFarmBattleDifficulty);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->pendingDifficultyId(), 2);
        shot(driver, "farm-boss-difficulty");
        ASSERT_TRUE(tapUnder(driver, "_blueBtn", "Popup_FarmBattle_Difficulty", 0, 0.4).ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmBattleDifficulty));
        EXPECT_EQ(page->selectedDifficultyId(), 2);

        // The fight ends on time; every ending is told to the servers and brings the chests.
        ASSERT_TRUE(driver.tap("_challengeBtn").ok);
        ASSERT_TRUE(driver.until("BattleResultFarm", 150).ok);
        driver.wait(1);
        EXPECT_EQ(tickets(), 2);
        auto* result = UIManager::get<PopupBattleResultFarm>(UI::Type::BattleResultFarm);
        ASSERT_NE(result, nullptr);
        EXPECT_GE(FarmDataSet::LastBossAttackLevel(), 1);
        EXPECT_EQ(result->shownChestCount(), result->isBossRewardVictory() ? 2 : 1);
        EXPECT_NE(result->_tryCountText->plainText().find('2'), std::string::npos);
        shot(driver, "farm-boss-result");
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the boss always pays something";
        driver.wait(1.5);
        // A seed among the rewards tells what it grows into.
        bool crop = false;
        for (int k = 0; k < 6 && !crop; ++k) {
            if (!tapUnder(driver, "_thisBtn", "Popup-RewardList", k, 0.4).ok) break;
            driver.wait(0.5);
            crop = UIManager::isActive(UI::Type::PopupFarmCrop);
            if (!crop) ASSERT_TRUE(driver.back().ok);
            driver.wait(0.3);
        }
        ASSERT_TRUE(crop) << "the fight's seeds open the crop popup";
        auto* cropPopup = UIManager::get<PopupFarmCrop>(UI::Type::PopupFarmCrop);
        ASSERT_NE(cropPopup, nullptr);
        EXPECT_GT(cropPopup->seedId(), 10000);
        EXPECT_NE(cropPopup->Text_obtain->plainText(), "");
        shot(driver, "farm-crop");
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-FarmCrop", 0, 0.4).ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-RewardList", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("PageWorldmapFarmBattle", 20).ok);
        driver.wait(1);
        page = bossPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_ticketCountText->plainText(), "2/5");
        EXPECT_TRUE(page->returnsToColorful()) << "the fight in between keeps the way back";

        // Left, the page goes back to the captain's colours.
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarmBattle", "_closeBtn").ok);
        ASSERT_TRUE(driver.until("Colorful", 20).ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarmBattle));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterBossPage(driver, &why)) << why;
        auto* page = bossPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_ticketCountText->plainText(), "2/5");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

int fruitIn(int slotIndex) {
    auto slot = FarmDataSet::GetWarehouseSlotByIndex(slotIndex);
    return slot ? slot->count : 0;
}

int tokens() {
    auto farm = FarmDataSet::PlayerFarm();
    return farm ? farm->token_count : -1;
}

/// Signs in and loads the farm and its warehouse as the farm's sell button does.
bool loadWarehouse(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    UIManager::HideAllPopup();
    bool loaded = false;
    FarmLogic::Page([&] {
        // The farm page lifts the cover the farm comes in under; without the page, the journey does.
        foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
        FarmLogic::WarehousePage([&] { loaded = true; });
    });
    if (!waitUntil(driver, [&] { return loaded; }, 10)) {
        *why = "the farm and its warehouse did not load";
        return false;
    }
    return true;
}

}  // namespace

// The warehouse has no button of its own yet (the farm page that holds it is still to come), so the journey opens
// it as that button would and plays everything inside with real taps.
TEST(FarmJourney, AFruitSoldFromTheWarehousePaysTokensAndARestartKeepsTheRest) {
    TempFolder dir("farm-warehouse-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(loadWarehouse(driver, &why)) << why;
        ASSERT_EQ(fruitIn(1), 24);
        UIManager::show(UI::Type::PopupSellFarmReinforce);
        ASSERT_TRUE(driver.until("PopupSellFarmReinforce").ok);
        driver.wait(0.5);
        auto* warehouse = UIManager::get<PopupSellFarmReinforce>(UI::Type::PopupSellFarmReinforce);
        ASSERT_NE(warehouse, nullptr);
        ASSERT_FALSE(warehouse->cells().empty());
        EXPECT_EQ(warehouse->cells().front().slotIndex, 1);
        shot(driver, "farm-warehouse");

        // Nothing chosen: the sale asks for a fruit first; the first slot's fruit then opens the sale.
        ASSERT_TRUE(tapUnder(driver, "Btn_Sale", "Popup-SellFarmReinforce", 0, 0.4).ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt));
        ASSERT_TRUE(tapUnder(driver, "_btn", "Popup-SellFarmReinforce", 0, 0.4).ok);
        EXPECT_EQ(warehouse->selectedSlotIndex(), 1);
        ASSERT_TRUE(tapUnder(driver, "Btn_Sale", "Popup-SellFarmReinforce", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("PopupFarmSellOpt").ok);
        driver.wait(0.5);
        auto* sale = UIManager::get<PopupFarmSellOpt>(UI::Type::PopupFarmSellOpt);
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(sale->maxCount(), 24);
        EXPECT_EQ(sale->sellCount(), 1);
        ASSERT_TRUE(tapUnder(driver, "_plusBtn", "Popup-FarmSellOpt", 0, 0.3).ok);
        EXPECT_EQ(sale->sellCount(), 2);
        shot(driver, "farm-sell");
        int before = tokens();
        ASSERT_TRUE(tapUnder(driver, "_sellBtn", "Popup-FarmSellOpt", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("RewardList", 10).ok);
        driver.wait(1);
        EXPECT_GT(tokens(), before) << "the fruit pays tokens";
        EXPECT_EQ(fruitIn(1), 22);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt));
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-RewardList", 0, 0.4).ok);
        driver.wait(0.5);
        EXPECT_EQ(warehouse->selectedSlotIndex(), 1) << "the slot still holds fruit and stays chosen";

        // Batch mode ticks every slot with fruit, the VIP slot of the ended privilege too; cancel leaves it.
        ASSERT_TRUE(tapUnder(driver, "Btn_Batch", "Popup-SellFarmReinforce", 0, 0.4).ok);
        EXPECT_TRUE(warehouse->batchMode());
        EXPECT_EQ(warehouse->ticked().size(), 7u);
        EXPECT_TRUE(warehouse->ticked().contains(1001));
        ASSERT_TRUE(tapUnder(driver, "Btn_cancel", "Popup-SellFarmReinforce", 0, 0.4).ok);
        EXPECT_FALSE(warehouse->batchMode());
        EXPECT_TRUE(warehouse->ticked().empty());
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(loadWarehouse(driver, &why)) << why;
        EXPECT_EQ(fruitIn(1), 22) << "the warehouse is as it was left";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// Like the warehouse, the looks have no button of their own until the farm page comes; the journey opens them as
// that button would, and a look is worn with real taps and kept across a restart.
TEST(FarmJourney, AnOwnedLookIsWornAndARestartKeepsIt) {
    TempFolder dir("farm-looks-journey");
    auto options = veteranAtTitleIn(dir.path());
    auto openLooks = [](Driver& driver) -> PopupFarmDressup* {
        UIManager::show(UI::Type::PopupFarmDressup);
        if (!driver.until("PopupFarmDressup").ok) return nullptr;
        driver.wait(1);
        return UIManager::get<PopupFarmDressup>(UI::Type::PopupFarmDressup);
    };
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        UIManager::HideAllPopup();
        auto* looks = openLooks(driver);
        ASSERT_NE(looks, nullptr);
        EXPECT_EQ(looks->selectedPartIndex(), 0) << "the windmills first";
        EXPECT_EQ(looks->currentDressId(), 201) << "the windmill worn is previewed";
        EXPECT_EQ(looks->listed(), (std::vector<int>{101, 201, 301})) << "the hidden look is listed once owned";
        EXPECT_EQ(looks->selectedEntry(), 1);
        // The six tabs come first; the first look of the list is the seventh button of its name.
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-FarmDressup", 6, 0.4).ok);
        EXPECT_EQ(looks->currentDressId(), 101);
        ASSERT_TRUE(tapUnder(driver, "tBtn_Change", "Popup-FarmDressup", 0, 0.6).ok);
        driver.wait(0.5);
        EXPECT_EQ(FarmDataSet::GetEquippedDressId(FarmDressUpType::Windmill), 101);
        shot(driver, "farm-looks");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        UIManager::HideAllPopup();
        auto* looks = openLooks(driver);
        ASSERT_NE(looks, nullptr);
        EXPECT_EQ(looks->currentDressId(), 101) << "the look worn is kept";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

int seedsOf(int seedId) {
    for (auto& s : FarmDataSet::SeedList())
        if (s && s->seed_id == seedId) return s->count;
    return 0;
}

}  // namespace

// The seed bag is opened, like the warehouse, as the farm's bag button would, after the seed list: three carrots
// of the first quality become one of the second for farm tokens, and a restart keeps the bag as it was left.
TEST(FarmJourney, SeedsCombinedInTheBagAreKeptAcrossARestart) {
    TempFolder dir("farm-bag-journey");
    auto options = veteranAtTitleIn(dir.path());
    auto openBag = [](Driver& driver, std::string* why) -> PopupFarmReinforce* {
        if (!signInForHeroes(driver, why, 4)) return nullptr;
        UIManager::HideAllPopup();
        bool loaded = false;
        FarmLogic::Page([&] {
            // The farm page lifts the cover the farm comes in under; without the page, the journey does.
            foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
            FarmLogic::SeedList([&] { loaded = true; });
        });
        if (!waitUntil(driver, [&] { return loaded; }, 10)) return nullptr;
        UIManager::show(UI::Type::PopupFarmReinforce, PopupFarmReinforce::MakeCompoundParam(nullptr));
        if (!driver.until("PopupFarmReinforce").ok) return nullptr;
        driver.wait(0.8);
        return UIManager::get<PopupFarmReinforce>(UI::Type::PopupFarmReinforce);
    };
    {
        Driver driver(options);
        std::string why;
        auto* bag = openBag(driver, &why);
        ASSERT_NE(bag, nullptr) << why;
        ASSERT_EQ(seedsOf(10101), 9);
        EXPECT_EQ(bag->mode(), PopupFarmReinforce::ReinforceMode::Compound);
        ASSERT_FALSE(bag->seeds().empty());
        EXPECT_EQ(bag->seeds().front()->seed_id, 10101) << "the bag lists the seeds by id";
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-FarmReinforce", 0, 0.4).ok);
        ASSERT_NE(bag->selectedRule(), nullptr);
        EXPECT_EQ(bag->selectedRule()->to_seed_id, 10201);
        EXPECT_EQ(bag->Text_ConversionRate->plainText(), "3:1");
        int tokens = FarmDataSet::PlayerFarm()->token_count;
        ASSERT_TRUE(tapUnder(driver, "_okBtn", "Popup-FarmReinforce", 0, 0.8).ok);
        driver.wait(0.5);
        EXPECT_EQ(seedsOf(10101), 6);
        EXPECT_EQ(seedsOf(10201), 6);
        EXPECT_EQ(FarmDataSet::PlayerFarm()->token_count, tokens - 10);
        // The plant side shows the first seed's crop.
        ASSERT_TRUE(tapUnder(driver, "Btn_Reset", "Popup-FarmReinforce", 0, 0.4).ok);
        EXPECT_EQ(bag->mode(), PopupFarmReinforce::ReinforceMode::Plant);
        EXPECT_EQ(bag->selectedPlantSeedId(), 10101);
        EXPECT_EQ(bag->_seedInfo->seedId(), 10101);
        shot(driver, "farm-bag");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        auto* bag = openBag(driver, &why);
        ASSERT_NE(bag, nullptr) << why;
        EXPECT_EQ(seedsOf(10101), 6);
        EXPECT_EQ(seedsOf(10201), 6);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The visit records, opened as the farm's visitors button would: the visitors first, their profiles filling in one
// at a time, then the player's own visits, and a visitor's profile from its record.
TEST(FarmJourney, TheVisitRecordsFillInTheirPlayersAndOpenAProfile) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    bool loaded = false;
    FarmLogic::Page([&] {
        // The farm page lifts the cover the farm comes in under; without the page, the journey does.
        foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
        loaded = true;
    });
    ASSERT_TRUE(waitUntil(driver, [&] { return loaded; }, 10));
    ASSERT_FALSE(FarmDataSet::VisitLogList().empty());
    UIManager::show(UI::Type::PopupFarmFriendVistor);
    ASSERT_TRUE(driver.until("PopupFarmFriendVistor").ok);
    auto* visits = UIManager::get<PopupFarmFriendVistor>(UI::Type::PopupFarmFriendVistor);
    ASSERT_NE(visits, nullptr);
    driver.wait(2);
    EXPECT_FALSE(visits->isGuestTab());
    EXPECT_GE(visits->shownCount(), 1u);
    EXPECT_GE(visits->cachedProfiles(), 1u) << "the visitors' profiles came one at a time";
    shot(driver, "farm-visitors");
    ASSERT_TRUE(driver.tap("Tab_2").ok);
    driver.wait(2);
    EXPECT_TRUE(visits->isGuestTab());
    EXPECT_EQ(visits->shownCount(), FarmDataSet::MyVisitLogList().size());
    ASSERT_TRUE(driver.tap("Tab_1").ok);
    driver.wait(1);
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-FarmFriendVistor", 0, 0.5).ok);
    ASSERT_TRUE(driver.until("UserInfoPopup", 10).ok) << "a record opens its player's profile";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A started fight whose boss the tables do not know cannot be fought: the cover comes down, the farm leaves its
// battle mode, the error is logged and the player is back on the boss page, which plays on.
TEST(FarmJourney, AFightWithoutItsBossLeadsBackToTheBossPage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterBossPage(driver, &why)) << why;
    // The tables as the client holds them, with the stages but without any boss.
    FarmDataSet::InitModel(engine::Json::parse(R"({"farm_model_set":{"const":[{"field":"max_ticket","value":"5"}],
      "boss_monster":[],"boss_stage":[{"id":2,"monster_id":2,"unlock_level":1,"monster_level_max":7,
      "monster_level_reward":2}],"boss_seed_drop":[],"seed":[],"fruit":[],"steal_seed":[],"weight_factor":[],
      "seed_synthesize":[],"level":[],"level_exp":[],"shop":[],"boss_mileage_reward":[],"boss_monthly_reward":[],
      "boss_reward_content":[]}})"));
    bool refreshed = false;
    FarmLogic::BattlePage([&] { refreshed = true; });
    ASSERT_TRUE(waitUntil(driver, [&] { return refreshed; }, 10));
    ASSERT_EQ(tickets(), 3);
    ASSERT_TRUE(driver.tap("_challengeBtn").ok);
    driver.wait(3);
    ASSERT_TRUE(driver.until("PageWorldmapFarmBattle", 20).ok);
    driver.wait(1);
    EXPECT_FALSE(FarmDataSet::IsFarmBossBattleMode());
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "no cover is left up";
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultFarm));
    bool told = false;
    for (auto& e : driver.unexpectedErrors())
        if (e.find("CombatFarmReadyState") != std::string::npos)
            told = true;
        else
            ADD_FAILURE() << "error logged: " << e;
    EXPECT_TRUE(told) << "the missing boss is logged";
    auto* page = bossPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_ticketCountText->plainText(), "2/5") << "the started fight took its ticket";
}

// With auto-continue on, the chests open and the next fight is asked for by itself; when the servers refuse that
// start, closing their message leads back to the boss page rather than leaving the player on open chests.
TEST(FarmJourney, ARefusedAutoContinueLeadsBackToTheBossPage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterBossPage(driver, &why)) << why;
    auto player = PlayerDataSet::getPlayer();
    ASSERT_TRUE(player);
    foundation::CSave::SetBoolByAccount(PopupBattleResultFarm::FARM_AUTO_CONTINUE, std::to_string(player->id), true);
    ASSERT_TRUE(driver.tap("_challengeBtn").ok);
    ASSERT_TRUE(driver.until("BattleResultFarm", 150).ok);
    driver.fail("farm/battle_start", 406);
    // The countdown opens the chests, the reward list closes by itself, and the next start is refused.
    ASSERT_TRUE(waitUntil(
        driver, [] { return UIManager::isActive(UI::Type::SystemPopup); }, 20))
        << "the refusal is told";
    ASSERT_TRUE(closeErrorPopup(driver));
    ASSERT_TRUE(driver.until("PageWorldmapFarmBattle", 20).ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultFarm));
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "no cover is left up";
    EXPECT_EQ(tickets(), 2) << "the refused start took nothing";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}
