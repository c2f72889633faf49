// The farm boss with real taps: from the captain's colours to the boss page, a difficulty chosen in the picker, a
// fight that ends on time with its chests and rewards, the way back to the page with a ticket spent, back to the
// colours, and a restart that keeps the tickets as they were left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageRelationshipFarmSeed.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "features/contents/farm/screens/PopupFarmDressup.h"
#include "features/contents/farm/screens/PopupFarmFriendVistor.h"
#include "features/contents/farm/screens/PopupFarmReinforce.h"
#include "features/contents/farm/screens/PopupFarmTokenShop.h"
#include "features/contents/farm/screens/PopupSellFarmReinforce.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace farm_journey {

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

/// On the boss page with auto-continue switched on for the player, fights once and waits for the result.
bool fightWithAutoContinue(Driver& driver, std::string* why) {
    if (!enterBossPage(driver, why)) return false;
    auto player = PlayerDataSet::getPlayer();
    if (!player) {
        *why = "no player";
        return false;
    }
    foundation::CSave::SetBoolByAccount(PopupBattleResultFarm::FARM_AUTO_CONTINUE, std::to_string(player->id), true);
    if (!driver.tap("_challengeBtn").ok || !driver.until("BattleResultFarm", 150).ok) {
        *why = "the fight's result did not come";
        return false;
    }
    return true;
}

PageWorldmapFarmBattle* bossPage() { return UIManager::get<PageWorldmapFarmBattle>(UI::Type::PageWorldmapFarmBattle); }

PageWorldmapFarm* farmPage() { return UIManager::get<PageWorldmapFarm>(UI::Type::PageWorldmapFarm); }

/// Signs in and taps the farm on the world map, which opens the own farm.
bool openFarmSignedIn(Driver& driver, std::string* why);

/// Counts the farm page's closings while it lives.
class FarmPageHides {
public:
    FarmPageHides() {
        _listener = engine::Log::listen([this](engine::LogLevel, std::string_view line) {
            if (line.find("[UI hide begin] PageWorldmapFarm") != std::string_view::npos &&
                line.find("PageWorldmapFarmBattle") == std::string_view::npos)
                ++count;
        });
    }
    ~FarmPageHides() { engine::Log::unlisten(_listener); }
    int count = 0;

private:
    int _listener = 0;
};

bool openFarm(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    return openFarmSignedIn(driver, why);
}

bool openFarmSignedIn(Driver& driver, std::string* why) {
    UIManager::HideAllPopup();
    auto tap = driver.tap("_worldmapBtn");
    if (!tap.ok || !driver.until("Worldmap", 10).ok) {
        *why = "the world map did not open: " + tap.output;
        return false;
    }
    driver.wait(0.5);
    tap = driver.tap("tBtn_Farm/_btn");
    if (!tap.ok || !driver.until("PageWorldmapFarm", 20).ok) {
        *why = "the farm did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

/// Taps one of the farm page's buttons and waits for the screen it opens.
bool tapThrough(Driver& driver, const std::string& button, const std::string& screen, std::string* why) {
    auto tap = tapOnScreen(driver, "PageWorldmapFarm", button);
    if (!tap.ok || !driver.until(screen, 15).ok) {
        *why = button + " did not open " + screen + ": " + tap.output;
        return false;
    }
    driver.wait(0.8);
    return true;
}

/// A whole number of the farm's state as the servers keep it: `field` of its record `key`, -1 without one.
int64_t serverFarmValue(Driver& driver, const char* key, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* farm = account ? account->if_contains("_farm") : nullptr;
    auto* record = farm && farm->is_object() ? farm->as_object().if_contains(key) : nullptr;
    auto* v = record && record->is_object() ? record->as_object().if_contains(field) : nullptr;
    return v && v->is_int64() ? v->as_int64() : -1;
}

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

        // The page draws the boss its fight brings.
        int drawn = page->shownBossId();
        EXPECT_GT(drawn, 0);
        EXPECT_TRUE(page->_bossSD->gameObject().activeInHierarchy()) << "the boss's figure shows";

        // The fight ends on time; every ending is told to the servers and brings the chests.
        ASSERT_TRUE(driver.tap("_challengeBtn").ok);
        driver.wait(1);
        ASSERT_NE(FarmDataSet::BattleStage(), nullptr);
        EXPECT_EQ(FarmDataSet::BattleStage()->monster_id, drawn) << "the fight brings the boss the page showed";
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
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-Farm_Crop", 0, 0.4).ok);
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
    return openFarm(driver, why) && tapThrough(driver, "tBtn_Sell", "PopupSellFarmReinforce", why);
}

}  // namespace

// The warehouse from the farm's button, everything inside played with real taps.
TEST(FarmJourney, AFruitSoldFromTheWarehousePaysTokensAndARestartKeepsTheRest) {
    TempFolder dir("farm-warehouse-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(loadWarehouse(driver, &why)) << why;
        ASSERT_EQ(fruitIn(1), 24);
        auto* warehouse = UIManager::get<PopupSellFarmReinforce>(UI::Type::PopupSellFarmReinforce);
        ASSERT_NE(warehouse, nullptr);
        ASSERT_FALSE(warehouse->cells().empty());
        EXPECT_EQ(warehouse->cells().front().slotIndex, 1);
        shot(driver, "farm-warehouse");

        // Nothing chosen: the sale asks for a fruit first; the first slot's fruit then opens the sale.
        ASSERT_TRUE(tapUnder(driver, "Btn_Sale", "Popup-Farm_SellReinforce", 0, 0.4).ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt));
        ASSERT_TRUE(tapUnder(driver, "_btn", "Popup-Farm_SellReinforce", 0, 0.4).ok);
        EXPECT_EQ(warehouse->selectedSlotIndex(), 1);
        ASSERT_TRUE(tapUnder(driver, "Btn_Sale", "Popup-Farm_SellReinforce", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("PopupFarmSellOpt").ok);
        driver.wait(0.5);
        auto* sale = UIManager::get<PopupFarmSellOpt>(UI::Type::PopupFarmSellOpt);
        ASSERT_NE(sale, nullptr);
        EXPECT_EQ(sale->maxCount(), 24);
        EXPECT_EQ(sale->sellCount(), 1);
        // The slider halfway between two counts takes the even one, in the count and in the income alike.
        sale->_slider->setValue(2.5f);
        EXPECT_EQ(sale->sellCount(), 2);
        EXPECT_FLOAT_EQ(sale->_slider->value(), 2);
        sale->_slider->setValue(3.5f);
        EXPECT_EQ(sale->sellCount(), 4);
        ASSERT_TRUE(tapUnder(driver, "_minusBtn", "Popup-Farm_SellOpt", 0, 0.3).ok);
        ASSERT_TRUE(tapUnder(driver, "_minusBtn", "Popup-Farm_SellOpt", 0, 0.3).ok);
        ASSERT_TRUE(tapUnder(driver, "_minusBtn", "Popup-Farm_SellOpt", 0, 0.3).ok);
        ASSERT_EQ(sale->sellCount(), 1);
        ASSERT_TRUE(tapUnder(driver, "_plusBtn", "Popup-Farm_SellOpt", 0, 0.3).ok);
        EXPECT_EQ(sale->sellCount(), 2);
        shot(driver, "farm-sell");
        // A sale the servers refuse changes nothing: the popup stays with its count, for a smaller one.
        driver.fail("farm/fruit_sell", 406, "farm_fruit_sell_limit_exceeded");
        ASSERT_TRUE(tapUnder(driver, "_sellBtn", "Popup-Farm_SellOpt", 0, 0.4).ok);
        driver.wait(1);
        EXPECT_NE(toastsShown().find("750"), std::string::npos) << toastsShown();
        ASSERT_TRUE(UIManager::isActive(UI::Type::PopupFarmSellOpt)) << "a refused sale closed the popup";
        EXPECT_EQ(sale->sellCount(), 2);
        EXPECT_EQ(fruitIn(1), 24);
        int before = tokens();
        ASSERT_TRUE(tapUnder(driver, "_sellBtn", "Popup-Farm_SellOpt", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("RewardList", 10).ok);
        driver.wait(1);
        EXPECT_GT(tokens(), before) << "the fruit pays tokens";
        EXPECT_EQ(fruitIn(1), 22);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt));
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-RewardList", 0, 0.4).ok);
        driver.wait(0.5);
        EXPECT_EQ(warehouse->selectedSlotIndex(), 1) << "the slot still holds fruit and stays chosen";

        // Batch mode ticks every slot with fruit, the VIP slot of the ended privilege too; cancel leaves it.
        ASSERT_TRUE(tapUnder(driver, "Btn_Batch", "Popup-Farm_SellReinforce", 0, 0.4).ok);
        EXPECT_TRUE(warehouse->batchMode());
        EXPECT_EQ(warehouse->ticked().size(), 7u);
        EXPECT_TRUE(warehouse->ticked().contains(1001));
        ASSERT_TRUE(tapUnder(driver, "Btn_cancel", "Popup-Farm_SellReinforce", 0, 0.4).ok);
        EXPECT_FALSE(warehouse->batchMode());
        EXPECT_TRUE(warehouse->ticked().empty());
        // A tap beside the warehouse closes it, and the farm under it takes touches again.
        auto beside = tapBeside(driver, "PopupSellFarmReinforce");
        ASSERT_TRUE(beside.ok) << beside.output;
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupSellFarmReinforce));
        EXPECT_TRUE(farmPage()->tPageWorldmapFarmStage->IsInputEnabled());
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

// The looks from the farm's button: a look is worn with real taps and kept across a restart.
TEST(FarmJourney, AnOwnedLookIsWornAndARestartKeepsIt) {
    TempFolder dir("farm-looks-journey");
    auto options = veteranAtTitleIn(dir.path());
    auto openLooks = [](Driver& driver) -> PopupFarmDressup* {
        std::string why;
        if (!openFarm(driver, &why) || !tapThrough(driver, "Btn_Dress", "PopupFarmDressup", &why)) return nullptr;
        return UIManager::get<PopupFarmDressup>(UI::Type::PopupFarmDressup);
    };
    {
        Driver driver(options);
        auto* looks = openLooks(driver);
        ASSERT_NE(looks, nullptr);
        EXPECT_EQ(looks->selectedPartIndex(), 0) << "the windmills first";
        EXPECT_EQ(looks->currentDressId(), 201) << "the windmill worn is previewed";
        EXPECT_EQ(looks->listed(), (std::vector<int>{101, 201, 301})) << "the hidden look is listed once owned";
        EXPECT_EQ(looks->selectedEntry(), 1);
        EXPECT_GE(looks->entriesMade(), 5) << "the list's entries come from five made ahead";
        // The six tabs come first; the first look of the list is the seventh button of its name.
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Farm_Dressup", 6, 0.4).ok);
        EXPECT_EQ(looks->currentDressId(), 101);
        ASSERT_TRUE(tapUnder(driver, "tBtn_Change", "Popup-Farm_Dressup", 0, 0.6).ok);
        driver.wait(0.5);
        EXPECT_EQ(FarmDataSet::GetEquippedDressId(FarmDressUpType::Windmill), 101);
        shot(driver, "farm-looks");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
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

// The seed bag from the farm's button: three carrots of the first quality become one of the second for farm
// tokens, and a restart keeps the bag as it was left.
TEST(FarmJourney, SeedsCombinedInTheBagAreKeptAcrossARestart) {
    TempFolder dir("farm-bag-journey");
    auto options = veteranAtTitleIn(dir.path());
    auto openBag = [](Driver& driver, std::string* why) -> PopupFarmReinforce* {
        if (!openFarm(driver, why) || !tapThrough(driver, "tBtn_knapsack", "PopupFarmReinforce", why)) return nullptr;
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
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Farm_Reinforce", 0, 0.4).ok);
        ASSERT_NE(bag->selectedRule(), nullptr);
        EXPECT_EQ(bag->selectedRule()->to_seed_id, 10201);
        EXPECT_EQ(bag->Text_ConversionRate->plainText(), "3:1");
        int tokens = FarmDataSet::PlayerFarm()->token_count;
        ASSERT_TRUE(tapUnder(driver, "_okBtn", "Popup-Farm_Reinforce", 0, 0.8).ok);
        driver.wait(0.5);
        EXPECT_EQ(seedsOf(10101), 6);
        EXPECT_EQ(seedsOf(10201), 6);
        EXPECT_EQ(FarmDataSet::PlayerFarm()->token_count, tokens - 10);
        // The plant side shows the first seed's crop.
        ASSERT_TRUE(tapUnder(driver, "Btn_Reset", "Popup-Farm_Reinforce", 0, 0.4).ok);
        EXPECT_EQ(bag->mode(), PopupFarmReinforce::ReinforceMode::Plant);
        EXPECT_EQ(bag->selectedPlantSeedId(), 10101);
        EXPECT_EQ(bag->_seedInfo->seedId(), 10101);
        shot(driver, "farm-bag");
        // A tap beside the bag closes it, and the farm under it takes touches again.
        auto beside = tapBeside(driver, "PopupFarmReinforce");
        ASSERT_TRUE(beside.ok) << beside.output;
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmReinforce));
        EXPECT_TRUE(farmPage()->tPageWorldmapFarmStage->IsInputEnabled());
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

// In the Chinese column a seed reads the crop's name that the servers give it in Chinese.
TEST(FarmJourney, ASeedIsNamedInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(openFarm(driver, &why) && tapThrough(driver, "tBtn_knapsack", "PopupFarmReinforce", &why)) << why;
    auto* bag = UIManager::get<PopupFarmReinforce>(UI::Type::PopupFarmReinforce);
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(tapUnder(driver, "Btn_Reset", "Popup-Farm_Reinforce", 0, 0.4).ok);
    ASSERT_EQ(bag->_seedInfo->seedId(), 10101);
    EXPECT_EQ(bag->_seedInfo->tText_name->plainText(), "胡萝卜");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The visit records from the farm's visitors button: the visitors first, their profiles filling in one at a time,
// then the player's own visits, and a visitor's profile from its record.
TEST(FarmJourney, TheVisitRecordsFillInTheirPlayersAndOpenAProfile) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(openFarm(driver, &why)) << why;
    ASSERT_FALSE(FarmDataSet::VisitLogList().empty());
    ASSERT_TRUE(tapThrough(driver, "tBtn_FriendVistor", "PopupFarmFriendVistor", &why)) << why;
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
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Farm_FriendVisitor", 0, 0.5).ok);
    ASSERT_TRUE(driver.until("UserInfoPopup", 10).ok) << "a record opens its player's profile";
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    ASSERT_FALSE(UIManager::isActive(UI::Type::UserInfoPopup));
    // A tap beside the records closes them, and the farm under them takes touches again.
    auto beside = tapBeside(driver, "PopupFarmFriendVistor");
    ASSERT_TRUE(beside.ok) << beside.output;
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmFriendVistor));
    EXPECT_TRUE(farmPage()->tPageWorldmapFarmStage->IsInputEnabled());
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

// Without a farm party the start stops before the servers are asked, with no question about open slots.
TEST(FarmJourney, AStartWithoutAFarmPartyAsksNothingAndSendsNothing) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterBossPage(driver, &why)) << why;
    ASSERT_GE(tickets(), 1);
    PartyDataSet::RemoveParty(PartyType::Farm);
    int started = driver.sent("farm/battle_start").count;
    ASSERT_TRUE(driver.tap("_challengeBtn").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "no question is asked";
    EXPECT_EQ(driver.sent("farm/battle_start").count, started);
    auto* page = bossPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(UIManager::isActive(UI::Type::PageWorldmapFarmBattle));
    EXPECT_FALSE(page->isBlockBack()) << "the page plays on";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A ticket purchase whose reply is lost or comes cut short after the servers sold the tickets: after the one popup
// the chooser is gone and the boss page shows the servers' tickets, and the gems are theirs.
TEST(FarmJourney, ATicketPurchaseWhoseReplyIsLostShowsTheServersTickets) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterBossPage(driver, &why)) << why;
    auto serverTickets = [&] { return serverFarmValue(driver, "farm", "ticket_count"); };
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t held = serverTickets();
        ASSERT_EQ(tickets(), held);
        driver.loseReply("farm/buy_ticket", cut);
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarmBattle", "_ticketBtn").ok);
        ASSERT_TRUE(driver.until("MultiPay").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        ASSERT_EQ(serverTickets(), held + 1) << "the servers sold a ticket";
        EXPECT_EQ(tickets(), held + 1);
        EXPECT_EQ(bossPage()->_ticketCountText->plainText().rfind(std::to_string(held + 1) + "/", 0), 0u)
            << bossPage()->_ticketCountText->plainText();
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the chooser on a past balance is gone";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    // The purchases' refresh counts down in the game's own words, whatever texts the servers lay over them.
    auto& refresh = *bossPage()->_countdownText;
    EXPECT_TRUE(refresh.gameObject().activeSelf());
    EXPECT_EQ(refresh.plainText().rfind("剩余时间：", 0), 0u) << refresh.plainText();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

/// A count of a row of a list of the farm's state as the servers keep it (the seeds of one kind, the fruit of one
/// warehouse slot): `field` of the row of `list` whose `idField` is `id`, 0 without one.
int64_t serverFarmRow(Driver& driver, const char* list, const char* idField, int64_t id, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* farm = account ? account->if_contains("_farm") : nullptr;
    auto* rows = farm && farm->is_object() ? farm->as_object().if_contains(list) : nullptr;
    if (!rows || !rows->is_array()) return -1;
    for (auto& row : rows->as_array()) {
        auto* o = row.if_object();
        auto* key = o ? o->if_contains(idField) : nullptr;
        auto* v = o ? o->if_contains(field) : nullptr;
        if (key && key->is_int64() && key->as_int64() == id) return v && v->is_int64() ? v->as_int64() : 0;
    }
    return 0;
}

int64_t serverSeeds(Driver& driver, int seedId) { return serverFarmRow(driver, "seeds", "seed_id", seedId, "count"); }

int64_t serverFruit(Driver& driver, int slotIndex) {
    return serverFarmRow(driver, "slots", "slot_index", slotIndex, "count");
}

/// Sells one fruit of the chosen warehouse slot through its sale popup.
void sellOneFruit(Driver& d) {
    ASSERT_TRUE(tapUnder(d, "Btn_Sale", "Popup-Farm_SellReinforce", 0, 0.4).ok);
    ASSERT_TRUE(d.until("PopupFarmSellOpt").ok);
    d.wait(0.5);
    ASSERT_TRUE(tapUnder(d, "_sellBtn", "Popup-Farm_SellOpt", 0, 0.4).ok);
}

/// The count of a seed as the open bag lists it, 0 when it lists none.
int listedSeeds(int seedId) {
    auto* bag = UIManager::get<PopupFarmReinforce>(UI::Type::PopupFarmReinforce);
    if (!bag) return 0;
    for (auto& s : bag->seeds())
        if (s->seed_id == seedId) return s->count;
    return 0;
}

/// Which of the visible buttons of its name is the warehouse cell of a slot, the grid dragged on until the cell
/// shows; -1 when it never does.
int warehouseCellButton(Driver& driver, int slotIndex) {
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; auto* b = driver.find("_btn", k); ++k) {
            auto* cell = b->getComponentInParent<SlotFarmFruitRewardSeepBtn>();
            if (cell && cell->slotIndex() == slotIndex) return k;
        }
        driver.drag("_grid", 0, -200);
        driver.wait(0.5);
    }
    return -1;
}

PopupSellFarmReinforce::Mode modeOfCell(int slotIndex) {
    auto* warehouse = UIManager::get<PopupSellFarmReinforce>(UI::Type::PopupSellFarmReinforce);
    if (warehouse)
        for (auto& c : warehouse->cells())
            if (c.slotIndex == slotIndex) return c.mode;
    return PopupSellFarmReinforce::Mode::Empty;
}

}  // namespace

// The seed synthesis, the warehouse expansion and a fruit sale, each with its reply lost or cut short after the
// servers made it: after the one popup, and no other, the bag or the warehouse shows what the servers hold, the
// farm's tokens are theirs, and the next tap does what the servers' state allows.
TEST(FarmJourney, PaymentsWhoseRepliesAreLostShowTheServersFarm) {
    constexpr int kCarrot = 10101, kNextSlot = 21, kFruitSlot = 1;
    using Step = std::function<void(Driver&)>;
    struct Payment {
        const char* action;
        const char* button;
        const char* screen;
        std::vector<bool> cuts;
        Step ready, pay, expectShown, tapAgain;
    };
    const Payment cases[] = {
        {"farm/seed_synthesize",
         "tBtn_knapsack",
         "PopupFarmReinforce",
         {false, true},
         [](Driver& d) { ASSERT_TRUE(tapUnder(d, "_thisBtn", "Popup-Farm_Reinforce", 0, 0.4).ok); },
         [](Driver& d) { ASSERT_TRUE(tapUnder(d, "_okBtn", "Popup-Farm_Reinforce", 0, 0.4).ok); },
         [](Driver& d) {
             int64_t held = serverSeeds(d, kCarrot);
             EXPECT_EQ(seedsOf(kCarrot), held);
             EXPECT_EQ(listedSeeds(kCarrot), held) << "the bag lists the seeds from before";
         },
         [](Driver& d) {
             int64_t held = serverSeeds(d, kCarrot);
             ASSERT_TRUE(tapUnder(d, "_okBtn", "Popup-Farm_Reinforce", 0, 0.8).ok);
             d.wait(0.5);
             EXPECT_EQ(serverSeeds(d, kCarrot), held - 3) << "the next synthesis was refused";
             EXPECT_EQ(listedSeeds(kCarrot), held - 3);
         }},
        {"farm/warehouse_expand",
         "tBtn_Sell",
         "PopupSellFarmReinforce",
         {true},
         [](Driver&) {},
         [](Driver& d) {
             int k = warehouseCellButton(d, kNextSlot);
             ASSERT_GE(k, 0) << "the next slot does not show";
             ASSERT_EQ(modeOfCell(kNextSlot), PopupSellFarmReinforce::Mode::Expand);
             ASSERT_TRUE(d.tap("_btn", k).ok);
             ASSERT_TRUE(confirmYes(d));
         },
         [](Driver& d) {
             ASSERT_EQ(serverFarmValue(d, "warehouse_meta", "expand_status"), 1) << "the servers began the expansion";
             EXPECT_EQ(modeOfCell(kNextSlot), PopupSellFarmReinforce::Mode::Cooldown)
                 << "the next slot still offers the expansion under way";
         },
         [](Driver& d) {
             int sent = d.sent("game/farm/warehouse_expand").count;
             int k = warehouseCellButton(d, kNextSlot);
             ASSERT_GE(k, 0);
             ASSERT_TRUE(d.tap("_btn", k).ok);
             d.wait(1);
             EXPECT_EQ(d.sent("game/farm/warehouse_expand").count, sent) << "an expansion under way was sent again";
             EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
         }},
        {"farm/fruit_sell",
         "tBtn_Sell",
         "PopupSellFarmReinforce",
         {false, true},
         [](Driver& d) { ASSERT_TRUE(tapUnder(d, "_btn", "Popup-Farm_SellReinforce", 0, 0.4).ok); },
         sellOneFruit,
         [](Driver& d) {
             EXPECT_EQ(fruitIn(kFruitSlot), serverFruit(d, kFruitSlot));
             EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt)) << "the sale on a past count stays";
         },
         [](Driver& d) {
             int64_t held = serverFruit(d, kFruitSlot);
             sellOneFruit(d);
             EXPECT_TRUE(closeRewards(d)) << "the next sale was refused";
             EXPECT_EQ(serverFruit(d, kFruitSlot), held - 1);
             EXPECT_EQ(fruitIn(kFruitSlot), held - 1);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.action);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(openFarm(driver, &why) && tapThrough(driver, c.button, c.screen, &why)) << why;
        c.ready(driver);
        for (bool cut : c.cuts) {
            SCOPED_TRACE(cut ? "cut short" : "lost");
            int64_t tokensHeld = serverFarmValue(driver, "farm", "token_count");
            driver.loseReply(c.action, cut);
            c.pay(driver);
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1.5);
            EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
            if (serverFarmValue(driver, "farm", "token_count") == tokensHeld) {
                ADD_FAILURE() << "the servers did not make it";
                break;
            }
            c.expectShown(driver);
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Common));
        }
        c.tapAgain(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The sale popup asked for a slot of the warehouse that holds no fruit closes itself at once.
TEST(FarmJourney, TheSalePopupOfASlotWithoutFruitClosesItself) {
    Driver driver(veteranAtTitle());
    std::string why;
    // Before any warehouse has been fetched no slot holds fruit either.
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_FALSE(FarmDataSet::HasWarehousePageData());
    UIManager::show(UI::Type::PopupFarmSellOpt, PopupFarmSellOpt::MakeParam(0, nullptr));
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt)) << "stays open before the warehouse is fetched";
    ASSERT_TRUE(openFarmSignedIn(driver, &why)) << why;
    ASSERT_TRUE(FarmDataSet::HasWarehousePageData());
    UIManager::show(UI::Type::PopupFarmSellOpt, PopupFarmSellOpt::MakeParam(999, nullptr));
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmSellOpt));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// With auto-continue on, a press on the confirm button opens the chests by hand: the countdown runs on to its end and
// then finds them open, so the reward list stays for the player and no next fight is asked for.
TEST(FarmJourney, AConfirmDuringTheAutoCountdownOpensTheChestsByHand) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(fightWithAutoContinue(driver, &why)) << why;
    auto* result = UIManager::get<PopupBattleResultFarm>(UI::Type::BattleResultFarm);
    ASSERT_NE(result, nullptr);
    driver.wait(0.5);
    ASSERT_TRUE(result->counting()) << "the countdown runs";
    auto tapped = driver.tap("_confirm");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    EXPECT_TRUE(result->counting()) << "the press leaves the countdown running";
    ASSERT_TRUE(driver.until("RewardList", 10).ok);
    driver.wait(4);
    EXPECT_FALSE(result->counting()) << "the countdown ran to its end";
    EXPECT_TRUE(UIManager::isActive(UI::Type::RewardList)) << "the list waits for the player";
    EXPECT_EQ(tickets(), 2) << "no next fight";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// With auto-continue on, the chests open and the next fight is asked for by itself; when the servers refuse that
// start, closing their message leads back to the boss page rather than leaving the player on open chests.
TEST(FarmJourney, ARefusedAutoContinueLeadsBackToTheBossPage) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(fightWithAutoContinue(driver, &why)) << why;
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

namespace {

Ref<PlayerFarmLand> landAt(int index) {
    for (auto& l : FarmDataSet::LandList())
        if (l && l->land_index == index) return l;
    return nullptr;
}

std::string fillFirst(std::string text, const std::string& value) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

int firstRipeLand() {
    int best = 0;
    for (auto& l : FarmDataSet::LandList())
        if (l && PageWorldmapFarm::GetFarmlandSeedState(l.tryGet()) == 3 && (best == 0 || l->land_index < best))
            best = l->land_index;
    return best;
}

}  // namespace

// The own farm from the world map: a ripe land harvested from its bubble, then sown again from the bubble over the
// emptied land; the farm's boss button leads to the boss page and back to the farm; a restart finds the crop growing.
TEST(FarmJourney, TheFarmFromTheWorldMapHarvestsAndSowsALandAndARestartFindsItGrowing) {
    TempFolder dir("farm-page-journey");
    auto options = veteranAtTitleIn(dir.path());
    int land = 0, sown = 0;
    {
        Driver driver(options);
        std::string why;
        FarmPageHides hides;
        ASSERT_TRUE(openFarm(driver, &why)) << why;
        EXPECT_EQ(hides.count, 0) << "the world map's way in shows the farm page and closes none";
        auto* page = farmPage();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isVisiting());
        EXPECT_EQ(page->tFarmFarmlands.size(), 9u);
        land = firstRipeLand();
        ASSERT_GT(land, 0) << "the veteran has a ripe land";
        int exp = FarmDataSet::PlayerFarm()->exp;
        shot(driver, "farm-page");
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBubble_mature").ok);
        driver.wait(1);
        ASSERT_NE(landAt(land), nullptr);
        EXPECT_LT(landAt(land)->seed_id, 1) << "the harvest empties the land";
        EXPECT_GT(FarmDataSet::PlayerFarm()->exp, exp) << "a harvest gives farm experience";
        // The emptied land offers the seeds held; the first is sown there.
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_Farmland", land - 1).ok);
        driver.wait(0.5);
        ASSERT_NE(page->tFarmCrop_Bubble, nullptr);
        EXPECT_TRUE(page->tFarmCrop_Bubble->IsNotCropBubbleVisible());
        shot(driver, "farm-sow");
        auto seeds = PageWorldmapFarm::GetSortedBubbleSeeds();
        ASSERT_FALSE(seeds.empty());
        sown = seeds.front()->seed_id;
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_sowCrop").ok);
        driver.wait(1);
        EXPECT_EQ(landAt(land)->seed_id, sown);
        EXPECT_EQ(PageWorldmapFarm::GetFarmlandSeedState(landAt(land).tryGet()), 1) << "a new crop starts at stage 1";
        EXPECT_FALSE(page->tFarmCrop_Bubble->gameObject().activeSelf()) << "the sowing closes the bubble";
        // Two fingers spread over the scenery bring the farm nearer.
        float scale = page->tPageWorldmapFarmStage->scale();
        ASSERT_TRUE(driver.pinch("tPageWorldmapFarmStage", 1.6f).ok);
        EXPECT_GT(page->tPageWorldmapFarmStage->scale(), scale) << "a pinch zooms the farm";
        EXPECT_FALSE(page->tPageWorldmapFarmStage->isPinching()) << "lifting both fingers ends the pinch";

        // The atlas and the shop open from their buttons and close back onto the farm.
        ASSERT_TRUE(tapThrough(driver, "tBtn_Atlas", "PageRelationshipFarmSeed", &why)) << why;
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.8);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageRelationshipFarmSeed));
        EXPECT_TRUE(page->tPageWorldmapFarmStage->IsInputEnabled()) << "closing the atlas gives the farm its input";
        ASSERT_TRUE(tapThrough(driver, "tBtn_Shop", "PopupFarmTokenShop", &why)) << why;
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.8);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmTokenShop));

        // The boss button leaves for the boss page, whose back leads to the farm again.
        ASSERT_TRUE(tapThrough(driver, "tBtn_Relic", "PageWorldmapFarmBattle", &why)) << why;
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarmBattle", "_closeBtn").ok);
        ASSERT_TRUE(driver.until("PageWorldmapFarm", 15).ok) << "back from the boss page is the farm";
        driver.wait(1.5);
        // The farm stays in the lobby, now the farm's own; its back leaves the lobby for the world map.
        ASSERT_TRUE(CombatLobbyMain::isLobbyState());
        ASSERT_NE(CombatLobbyMain::curParam(), nullptr);
        EXPECT_EQ(CombatLobbyMain::curParam()->getOr<GameMode>("game_mode", GameMode::None), GameMode::Farm);
        EXPECT_EQ(CombatLobbyMain::curParam()->getOr<UI::Type>("ui_type", UI::Type::NONE), UI::Type::PageWorldmapFarm);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarmBattle));
        shot(driver, "farm-back-from-boss");
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("Worldmap", 15).ok);
        driver.wait(1.5);
        EXPECT_FALSE(CombatLobbyMain::isLobbyState());
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarm));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openFarm(driver, &why)) << why;
        ASSERT_NE(landAt(land), nullptr);
        EXPECT_EQ(landAt(land)->seed_id, sown) << "the crop sown still grows";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// From a tab of the bottom menu other than home, the world map's farm, its boss page and a fight given up there:
// the way back, the boss page, the farm and the world map, ends on that tab with the stage display over it, as it
// was left.
TEST(FarmJourney, AFightFromTheFarmLeadsBackToTheMenuTabItWasOpenedFrom) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_enchantBtn").ok);
    ASSERT_TRUE(driver.until("Enchant", 10).ok);
    driver.wait(2);
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap", 10).ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("tBtn_Farm/_btn").ok);
    ASSERT_TRUE(driver.until("PageWorldmapFarm", 20).ok);
    driver.wait(1);
    ASSERT_TRUE(tapThrough(driver, "tBtn_Relic", "PageWorldmapFarmBattle", &why)) << why;
    ASSERT_TRUE(driver.tap("_challengeBtn").ok);
    ASSERT_TRUE(driver.until("BattleInfo", 20).ok);
    driver.wait(3);
    ASSERT_TRUE(driver.tap("_runBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("BattleResultFarm", 20).ok);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("_confirm").ok);
    ASSERT_TRUE(driver.until("RewardList", 10).ok);
    driver.wait(1);
    ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-RewardList", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("PageWorldmapFarmBattle", 20).ok);
    driver.wait(2);

    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarmBattle", "_closeBtn").ok);
    ASSERT_TRUE(driver.until("PageWorldmapFarm", 15).ok);
    driver.wait(2);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("Worldmap", 15).ok);
    driver.wait(2);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Worldmap));
    EXPECT_TRUE(UIManager::isActive(UI::Type::Enchant)) << "the tab the farm was opened from";
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain)) << "the stage display over the tab";
    EXPECT_TRUE(driver.find("_worldmapBtn")) << "the stage display's buttons show";
    EXPECT_FALSE(driver.asksToQuit());
    shot(driver, "farm-boss-back-to-tab");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A friend's farm from the friends' page: the visit's owner and refresh countdown, a watering as help, and the way
// home to the own farm.
TEST(FarmJourney, AFriendsFarmIsVisitedHelpedAndLeftForTheOwnFarm) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(openFarm(driver, &why)) << why;
    ASSERT_TRUE(tapThrough(driver, "tBtn_Buddy", "Friend", &why)) << why;
    auto tap = driver.tap("Btn_visitFarm");
    ASSERT_TRUE(tap.ok) << tap.output;
    ASSERT_TRUE(waitUntil(
        driver, [] { return farmPage() && farmPage()->isVisiting(); }, 15))
        << "the friend's farm opens";
    driver.wait(1);
    auto* page = farmPage();
    EXPECT_TRUE(UIManager::isActive(UI::Type::PageWorldmapFarm));
    EXPECT_FALSE(UIManager::isActive(UI::Type::Friend));
    ASSERT_TRUE(page->Text_Countdown);
    auto countdown = page->Text_Countdown->plainText();
    auto digits = countdown.substr(countdown.find_first_of("0123456789"));
    int seconds = std::atoi(digits.c_str());
    EXPECT_TRUE(seconds >= 13 && seconds <= 15) << "the visit refreshes every 15 s: " << countdown;
    EXPECT_EQ(countdown, fillFirst(foundation::Locale::get(PageWorldmapFarm::LocaleVisitFarmRefreshCountdown),
                                   std::to_string(seconds)));
    EXPECT_FALSE(page->_nameText->plainText().empty()) << "the owner's name";
    shot(driver, "farm-visit");
    // The first growing land is watered as help.
    int growing = 0;
    for (auto& l : FarmDataSet::LandList())
        if (l && l->seed_id > 0 && PageWorldmapFarm::GetFarmlandSeedState(l.tryGet()) != 3 &&
            (growing == 0 || l->land_index < growing))
            growing = l->land_index;
    ASSERT_GT(growing, 0);
    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_Farmland", growing - 1).ok);
    driver.wait(0.5);
    EXPECT_TRUE(page->tFarmCrop_Bubble->IsHaveCropBubbleVisible());
    EXPECT_FALSE(page->tFarmCrop_Bubble->tBtn_shovel->gameObject().activeSelf()) << "no shovel on a friend's farm";
    shot(driver, "farm-bubble");
    int used = FarmDataSet::AssistDaily() ? FarmDataSet::AssistDaily()->help_water_used : 0;
    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_water").ok);
    auto* watered = page->tFarmFarmlands[static_cast<size_t>(growing - 1)];
    EXPECT_TRUE(waitUntil(
        driver, [&] { return watered->Obj_AssistAnims->gameObject().activeSelf(); }, 3))
        << "the land shows the watering";
    driver.wait(0.4);
    shot(driver, "farm-water");
    EXPECT_TRUE(waitUntil(
        driver, [&] { return !watered->Obj_AssistAnims->gameObject().activeSelf(); }, 3))
        << "and puts it away when it ends";
    ASSERT_NE(FarmDataSet::AssistDaily(), nullptr);
    EXPECT_EQ(FarmDataSet::AssistDaily()->help_water_used, used + 1) << "a watering as help is counted";
    FarmPageHides hides;
    ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "Btn_homeFarm").ok);
    ASSERT_TRUE(waitUntil(
        driver, [] { return farmPage() && !farmPage()->isVisiting() && farmPage()->isActive; }, 15))
        << "the way home opens the own farm";
    EXPECT_EQ(hides.count, 1) << "the way home closes the visited farm and opens the page again";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new player meets the farm locked on the world map; once the servers count it open, the world map opens the
// player's own small farm, whose empty land offers the starter seed.
TEST(FarmJourney, ANewPlayerMeetsTheFarmLockedAndThenItsOwnSmallFarm) {
    TempFolder dir("farm-new-journey");
    DriverOptions options;
    options.account = "new";
    options.dataDir = dir.string();
    int farmId = 0;
    auto toWorldmap = [](Driver& driver) {
        closePopups(driver);
        return tapPast(driver, "_worldmapBtn").ok && driver.until("Worldmap", 10).ok;
    };
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::Farm));
        auto row = ContentsDataSet::GetContentsModel(ContentsType::Farm);
        ASSERT_TRUE(row);
        farmId = row->id;
        ASSERT_TRUE(toWorldmap(driver));
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("tBtn_Farm/_btn").ok);
        driver.wait(0.3);
        EXPECT_NE(driver.tree().find(ContentsDataSet::GetLockToastMessage(ContentsType::Farm)), std::string::npos)
            << "the locked farm says how it opens";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarm));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    // The servers open the farm for the account, as its progress would.
    options.beforeBoot = [farmId](sandbox::Sandbox& sandbox) {
        auto account = sandbox.storedAccount(sandbox.accountName());
        if (!account) return;
        auto& contents = (*account)["player_contents"];
        if (!contents.is_object()) contents = boost::json::object{};
        auto& list = contents.as_object()["contents_list"];
        std::string ids = list.is_string() ? std::string(list.as_string()) : std::string();
        list = ids + (ids.empty() ? "" : " ") + std::to_string(farmId);
        sandbox.saveAccount(sandbox.accountName(), *account);
    };
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::Farm));
        ASSERT_TRUE(toWorldmap(driver));
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("tBtn_Farm/_btn").ok);
        ASSERT_TRUE(driver.until("PageWorldmapFarm", 20).ok);
        driver.wait(1);
        EXPECT_EQ(FarmDataSet::GetEffectiveUnlockLandCount(), 3) << "a new farm has three lands";
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarm", "tBtn_Farmland").ok);
        driver.wait(0.5);
        auto* page = farmPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->tFarmCrop_Bubble->IsNotCropBubbleVisible()) << "the empty land offers seeds";
        EXPECT_FALSE(PageWorldmapFarm::GetSortedBubbleSeeds().empty()) << "the starter seed";
        shot(driver, "farm-new");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The farm's atlas refused on the way in: the refusal is shown, the loading cover comes down, the farm stays shut
// and the world map plays on; the next tap opens the farm.
TEST(FarmJourney, ARefusedAtlasOnTheWayInLeavesTheWorldMapPlayable) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap", 10).ok);
    driver.wait(0.5);
    driver.fail("farm/atlas_page", 500);
    ASSERT_TRUE(driver.tap("tBtn_Farm/_btn").ok);
    driver.wait(2);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is shown";
    driver.wait(1);
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "no cover is left over the game";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarm));
    EXPECT_TRUE(UIManager::isActive(UI::Type::Worldmap));
    ASSERT_TRUE(driver.tap("tBtn_Farm/_btn").ok);
    EXPECT_TRUE(driver.until("PageWorldmapFarm", 20).ok) << "the farm opens at the next tap";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

namespace {

using boost::json::object;

/// A copy of what the servers keep of the farm: the own farm's record, or a visited friend's under its owner.
object serverFarm(Driver& driver, int owner) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* farm = account ? account->if_contains("_farm") : nullptr;
    if (!farm || !farm->is_object()) return {};
    if (owner < 1) return farm->as_object();
    auto* friends = farm->as_object().if_contains("friends");
    auto* f = friends && friends->is_object() ? friends->as_object().if_contains(std::to_string(owner)) : nullptr;
    return f && f->is_object() ? f->as_object() : object{};
}

int64_t intIn(const object& o, const char* key) {
    auto* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : 0;
}

object objectIn(const object& o, const char* key) {
    auto* v = o.if_contains(key);
    return v && v->is_object() ? v->as_object() : object{};
}

/// The servers' record of one land of the farm shown (`owner` 0 for the own farm); empty when there is none.
object serverLand(Driver& driver, int owner, int landIndex) {
    auto farm = serverFarm(driver, owner);
    auto* lands = farm.if_contains("lands");
    if (lands && lands->is_array())
        for (auto& l : lands->as_array())
            if (l.is_object() && intIn(l.as_object(), "land_index") == landIndex) return l.as_object();
    return {};
}

constexpr const char* kLandFields[] = {
    "seed_id",     "water_self_used", "water_friend_used", "fertilize_self_used", "fertilize_friend_used",
    "steal_count", "self_stolen"};

int64_t landField(const PlayerFarmLand& l, std::string_view field) {
    return field == "seed_id"                 ? l.seed_id
           : field == "water_self_used"       ? l.water_self_used
           : field == "water_friend_used"     ? l.water_friend_used
           : field == "fertilize_self_used"   ? l.fertilize_self_used
           : field == "fertilize_friend_used" ? l.fertilize_friend_used
           : field == "steal_count"           ? l.steal_count
                                              : l.self_stolen;
}

/// Where the lands the farm page holds differ from the servers' lands, one a line.
std::string landsThatDiffer(Driver& driver, int owner) {
    std::string out;
    auto farm = serverFarm(driver, owner);
    auto* lands = farm.if_contains("lands");
    if (!lands || !lands->is_array()) return "no lands on the servers";
    for (auto& v : lands->as_array()) {
        auto& l = v.as_object();
        int index = static_cast<int>(intIn(l, "land_index"));
        auto held = FarmDataSet::GetLand(index);
        for (const char* f : kLandFields) {
            int64_t theirs = intIn(l, f), mine = held ? landField(*held, f) : 0;
            if (std::string_view(f) == "seed_id" && theirs < 1) theirs = 0, mine = std::max<int64_t>(0, mine);
            if (theirs != mine)
                out += "land " + std::to_string(index) + " " + f + ": " + std::to_string(mine) + " against " +
                       std::to_string(theirs) + "\n";
        }
    }
    return out;
}

/// Where the farm's counters shown differ from the servers': the own farm's waterings and fertilizings on hand and
/// its warehouse, or on a visit the day's help and steals and the owner's help received.
std::string countsThatDiffer(Driver& driver, int owner) {
    std::string out;
    auto differ = [&](const std::string& what, int64_t mine, int64_t theirs) {
        if (mine != theirs) out += what + ": " + std::to_string(mine) + " against " + std::to_string(theirs) + "\n";
    };
    auto* page = farmPage();
    auto farm = FarmDataSet::PlayerFarm();
    if (!page || !farm) return "no farm page";
    auto own = serverFarm(driver, 0);
    if (owner < 1) {
        auto record = objectIn(own, "farm");
        differ("waterings", farm->water_count, intIn(record, "water_count"));
        differ("fertilizings", farm->fertilize_count, intIn(record, "fertilize_count"));
        differ("waterings shown", std::atoi(page->Text_waterCount->plainText().c_str()), intIn(record, "water_count"));
        differ("fertilizings shown", std::atoi(page->Text_manurecCount->plainText().c_str()),
               intIn(record, "fertilize_count"));
        auto* slots = own.if_contains("slots");
        if (slots && slots->is_array())
            for (auto& s : slots->as_array()) {
                int index = static_cast<int>(intIn(s.as_object(), "slot_index"));
                differ("fruit in slot " + std::to_string(index), fruitIn(index), intIn(s.as_object(), "count"));
            }
        return out;
    }
    auto day = objectIn(own, "daily");
    auto assist = FarmDataSet::AssistDaily();
    auto steal = FarmDataSet::StealDaily();
    differ("help waterings today", assist ? assist->help_water_used : -1, intIn(day, "help_water_used"));
    differ("help fertilizings today", assist ? assist->help_fertilize_used : -1, intIn(day, "help_fertilize_used"));
    differ("steals today", steal ? steal->steal_count : -1, intIn(day, "steal_count"));
    differ("the owner's help received", farm->assist_received_count,
           intIn(objectIn(serverFarm(driver, owner), "farm"), "assist_received_count"));
    return out;
}

/// What the crop bubble over the selected land shows against the servers' land: the sowing only over an empty
/// land, and over a crop the waterings and fertilizings it still takes. Empty when it agrees or is closed.
std::string bubbleThatDiffers(Driver& driver, int owner) {
    auto* page = farmPage();
    if (!page || !page->tFarmCrop_Bubble || !page->tFarmCrop_Bubble->gameObject().activeInHierarchy()) return "";
    auto* bubble = page->tFarmCrop_Bubble;
    int index = page->selectedFarmlandIndex() + 1;
    auto land = serverLand(driver, owner, index);
    bool sown = intIn(land, "seed_id") > 0;
    std::string at = "the bubble over land " + std::to_string(index);
    if (bubble->IsNotCropBubbleVisible()) return sown ? at + " offers to sow a sown land" : "";
    if (!sown) return at + " shows a crop the servers harvested or dug up";
    auto c = FarmDataSet::GetConstModel();
    int64_t water = 0, fertilize = 0;
    if (owner < 1) {
        auto record = objectIn(serverFarm(driver, 0), "farm");
        water = std::min(intIn(record, "water_count"), c->self_water_count - intIn(land, "water_self_used"));
        fertilize =
            std::min(intIn(record, "fertilize_count"), c->self_fertilize_count - intIn(land, "fertilize_self_used"));
    } else {
        water = c->friend_water_count - intIn(land, "water_friend_used");
        fertilize = c->friend_fertilize_count - intIn(land, "fertilize_friend_used");
    }
    std::string shown = bubble->water_count->plainText() + "/" + bubble->fertilize_count->plainText();
    std::string theirs =
        std::to_string(std::max<int64_t>(0, water)) + "/" + std::to_string(std::max<int64_t>(0, fertilize));
    return shown == theirs ? "" : at + " shows waterings/fertilizings " + shown + " against " + theirs;
}

/// The index among the visible nodes of that name of the one in the view of a land; -1 when it does not show.
int inLand(Driver& driver, const char* name, int landIndex) {
    return nthWhere<FarmFarmland>(driver, name, [landIndex](FarmFarmland& f) { return f.index == landIndex - 1; });
}

/// Taps a land of the farm shown, which opens its bubble.
void openLand(Driver& d, int landIndex) {
    int k = inLand(d, "tBtn_Farmland", landIndex);
    ASSERT_GE(k, 0) << "land " << landIndex << " does not show";
    ASSERT_TRUE(d.tap("tBtn_Farmland", k).ok);
    d.wait(0.5);
}

/// Taps the ripe bubble of a land: the harvest on the own farm, the steal on a friend's.
void tapRipe(Driver& d, int landIndex) {
    int k = inLand(d, "tBubble_mature", landIndex);
    ASSERT_GE(k, 0) << "land " << landIndex << " shows no ripe bubble";
    ASSERT_TRUE(d.tap("tBubble_mature", k).ok);
}

void tapBubble(Driver& d, const char* button) { ASSERT_TRUE(tapOnScreen(d, "PageWorldmapFarm", button).ok) << button; }

/// Signs in and visits a friend's farm from the farm's friends button: one whose farm keeps no guard (the sandbox
/// posts one on every fifth player's, and it catches a thief by chance).
bool visitFriendFarm(Driver& driver, std::string* why) {
    if (!openFarm(driver, why) || !tapThrough(driver, "tBtn_Buddy", "Friend", why)) return false;
    int k = nthWhere<SlotFriend>(driver, "Btn_visitFarm", [](SlotFriend& s) { return s.friendId % 5 != 0; });
    auto tap = driver.tap("Btn_visitFarm", std::max(0, k));
    if (!tap.ok || !waitUntil(driver, [] { return farmPage() && farmPage()->isVisiting(); }, 15)) {
        *why = "the friend's farm did not open: " + tap.output;
        return false;
    }
    driver.wait(0.5);
    return true;
}

}  // namespace

// Each land action, on the own farm and, where a visitor makes it, on a friend's, with its reply lost or cut short
// after the servers made it: after the one popup, and no other, the page holds and shows the servers' lands and
// counts (the bubble over the land among them), the holdings are theirs, and the next tap on that land goes through.
TEST(FarmJourney, LandActionsWhoseRepliesAreLostShowTheServersLands) {
    using Step = std::function<void(Driver&)>;
    auto tap = [](const char* button) -> Step { return [button](Driver& d) { tapBubble(d, button); }; };
    auto ripe = [](int land) -> Step { return [land](Driver& d) { tapRipe(d, land); }; };
    Step shovel = [](Driver& d) {
        tapBubble(d, "tBtn_shovel");
        ASSERT_TRUE(confirmYes(d));
    };
    auto on = [](int land, Step step) -> Step {
        return [land, step](Driver& d) {
            openLand(d, land);
            step(d);
        };
    };
    Step fromBag = [](Driver& d) {
        tapBubble(d, "Btn_warehouse");
        ASSERT_TRUE(d.until("PopupFarmReinforce").ok);
        d.wait(0.5);
        ASSERT_TRUE(tapUnder(d, "_okBtn", "Popup-Farm_Reinforce", 0, 0.4).ok);
    };
    struct LandCase {
        const char* name;
        const char* action;
        bool visit, cut;
        Step act;             // the taps that send the action
        int at;               // the land of the next tap,
        Step next;            // the next tap,
        const char* changes;  // and the field of that land on the servers that it changes
    };
    const LandCase cases[] = {
        {"sowing", "farm/plant", false, false, on(1, tap("tBtn_sowCrop")), 1, on(1, tap("tBtn_water")),
         "water_self_used"},
        // The bag, opened over a growing crop, sows on the first land left empty, then on the next.
        {"sowing from the bag", "farm/plant", false, true, on(2, fromBag), 6,
         [](Driver& d) { ASSERT_TRUE(tapUnder(d, "_okBtn", "Popup-Farm_Reinforce", 0, 0.4).ok); }, "seed_id"},
        {"sowing all", "farm/plant", false, false, tap("Btn_Plant"), 1, on(1, tap("tBtn_water")), "water_self_used"},
        {"watering", "farm/water", false, true, on(2, tap("tBtn_water")), 2, on(2, tap("tBtn_water")),
         "water_self_used"},
        {"fertilizing", "farm/fertilize", false, false, on(3, tap("tBtn_fertilize")), 3, on(3, tap("tBtn_fertilize")),
         "fertilize_self_used"},
        {"the shovel", "farm/shovel", false, true, on(7, shovel), 7, on(7, tap("tBtn_sowCrop")), "seed_id"},
        {"a harvest", "farm/collect", false, false, ripe(4), 4, on(4, tap("tBtn_sowCrop")), "seed_id"},
        {"the harvest of all", "farm/collect", false, true, tap("Btn_Gain"), 5, on(5, tap("tBtn_sowCrop")), "seed_id"},
        {"watering a friend's crop", "farm/water", true, false, on(4, tap("tBtn_water")), 4, on(4, tap("tBtn_water")),
         "water_friend_used"},
        {"fertilizing a friend's crop", "farm/fertilize", true, true, on(4, tap("tBtn_fertilize")), 4,
         on(4, tap("tBtn_water")), "water_friend_used"},
        {"stealing", "farm/steal_fruit", true, false, ripe(1), 2, ripe(2), "self_stolen"},
    };
    auto play = [](const LandCase& c) {
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(c.visit ? visitFriendFarm(driver, &why) : openFarm(driver, &why)) << why;
        int owner = c.visit ? FarmDataSet::CurrentFarmOwnerPlayerId() : 0;
        ASSERT_EQ(landsThatDiffer(driver, owner), "");
        auto before = boost::json::serialize(serverFarm(driver, owner));
        driver.loseReply(c.action, c.cut);
        c.act(driver);
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        ASSERT_TRUE(boost::json::serialize(serverFarm(driver, owner)) != before) << "the servers did not make it";
        EXPECT_EQ(landsThatDiffer(driver, owner), "");
        EXPECT_EQ(countsThatDiffer(driver, owner), "");
        EXPECT_EQ(bubbleThatDiffers(driver, owner), "");
        if (auto* bag = UIManager::get<PopupFarmReinforce>(UI::Type::PopupFarmReinforce); bag && bag->isActive)
            for (auto& s : bag->seeds())
                EXPECT_EQ(s->count, serverSeeds(driver, s->seed_id)) << "the bag lists seeds " << s->seed_id;
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Common));
        int64_t held = intIn(serverLand(driver, owner, c.at), c.changes);
        c.next(driver);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "the next tap was refused";
        EXPECT_NE(intIn(serverLand(driver, owner, c.at), c.changes), held) << "the next tap did nothing";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.cut ? ", cut short" : ", lost"));
        play(c);
    }
}

namespace {

/// The friends the servers count as given a seed today.
std::vector<int> seededToday(Driver& driver) {
    std::vector<int> out;
    auto gifts = objectIn(objectIn(serverFarm(driver, 0), "daily"), "gifts");
    for (auto& [id, at] : gifts) out.push_back(std::atoi(std::string(id).c_str()));
    return out;
}

/// Where the seeds held differ from the servers', one a line.
std::string seedsThatDiffer(Driver& driver) {
    std::string out;
    auto farm = serverFarm(driver, 0);
    auto* rows = farm.if_contains("seeds");
    if (rows && rows->is_array())
        for (auto& r : rows->as_array()) {
            int id = static_cast<int>(intIn(r.as_object(), "seed_id"));
            int64_t theirs = intIn(r.as_object(), "count");
            if (seedsOf(id) != theirs)
                out += "seed " + std::to_string(id) + ": " + std::to_string(seedsOf(id)) + " against " +
                       std::to_string(theirs) + "\n";
        }
    return out;
}

/// The friends whose row offers a seed (or shows it sent, with `sendable` false) where the servers say otherwise.
std::string seedRowsThatDiffer(Driver& driver) {
    std::string out;
    auto seeded = seededToday(driver);
    for (int k = 0; auto* b = driver.find("Btn_Seep", k); ++k) {
        auto* row = b->getComponentInParent<SlotFriend>();
        if (!row) continue;
        bool theirs = std::find(seeded.begin(), seeded.end(), row->friendId) == seeded.end();
        bool offered = row->Btn_SeepType->currentId == 0;
        if (offered != theirs || FriendDataSet::IsFriendFarmseedSendable(row->friendId) != theirs)
            out += "friend " + std::to_string(row->friendId) + (theirs ? " shows a seed sent\n" : " offers a seed\n");
    }
    return out;
}

/// Taps the seed of the first friend who may have one; that friend, 0 when none shows.
int tapFirstSeed(Driver& d) {
    int k = nthWhere<SlotFriend>(d, "Btn_Seep",
                                 [](SlotFriend& s) { return FriendDataSet::IsFriendFarmseedSendable(s.friendId); });
    if (k < 0) return 0;
    auto* row = d.find("Btn_Seep", k)->getComponentInParent<SlotFriend>();
    EXPECT_TRUE(d.tap("Btn_Seep", k).ok);
    d.wait(0.5);
    return row->friendId;
}

}  // namespace

// A seed sent to a friend from the friends' page, or to all of them with the day's gifts, its reply lost or cut
// short after the servers sent it: after the one popup, and no other, each friend's row shows the seed as the
// servers have it, the seeds earned are held, and the next tap sends no seed the servers would refuse (the gifts to
// all ask for the seeds again and are answered that none was left to send).
TEST(FarmJourney, SeedGiftsWhoseRepliesAreLostShowTheServersFriends) {
    for (const char* action : {"farm/exchange_farmseed", "farm/exchange_farmseed_all"}) {
        bool all = std::string(action) == "farm/exchange_farmseed_all";
        SCOPED_TRACE(action);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(openFarm(driver, &why) && tapThrough(driver, "tBtn_Buddy", "Friend", &why)) << why;
        ASSERT_EQ(seedRowsThatDiffer(driver), "");
        size_t before = seededToday(driver).size();
        driver.loseReply(action, all);
        int given = 0;
        if (all)
            ASSERT_TRUE(tapOnScreen(driver, "Friend", "_sendGiftAllBtn").ok);
        else
            ASSERT_GT(given = tapFirstSeed(driver), 0) << "no friend offers a seed";
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        if (UIManager::isActive(UI::Type::RewardList)) EXPECT_TRUE(closeRewards(driver)) << "the day's gifts";
        ASSERT_GT(seededToday(driver).size(), before) << "the servers did not send it";
        EXPECT_EQ(seedRowsThatDiffer(driver), "");
        EXPECT_EQ(seedsThatDiffer(driver), "");
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        // The next tap: the gifts of all again, or a seed to the next friend.
        size_t sent = seededToday(driver).size();
        if (all) {
            ASSERT_TRUE(tapOnScreen(driver, "Friend", "_sendGiftAllBtn").ok);
            driver.wait(1);
            EXPECT_EQ(driver.sent("game/farm/exchange_farmseed_all").count, 2) << "the seeds were not asked again";
            EXPECT_EQ(seededToday(driver).size(), sent) << "a friend was given a second seed";
        } else {
            int next = tapFirstSeed(driver);
            ASSERT_GT(next, 0);
            EXPECT_NE(next, given) << "the friend given a seed is offered one again";
            driver.wait(0.5);
            EXPECT_EQ(seededToday(driver).size(), sent + 1) << "the next seed was not sent";
            if (UIManager::isActive(UI::Type::RewardList)) EXPECT_TRUE(closeRewards(driver));
        }
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "the next tap was refused";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The day's gifts to all friends, then their seeds: each seed in the second reward list sits in the frame of its
// quality, which fills the slot, where a small empty square stood at its lower left.
TEST(FarmJourney, TheSeedsOfTheGiftsToAllSitInTheFrameOfTheirQuality) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(openFarm(driver, &why) && tapThrough(driver, "tBtn_Buddy", "Friend", &why)) << why;
    ASSERT_TRUE(tapOnScreen(driver, "Friend", "_sendGiftAllBtn").ok);
    driver.wait(2);
    ASSERT_TRUE(UIManager::isActive(UI::Type::RewardList)) << "the friend points";
    ASSERT_TRUE(driver.back().ok);
    driver.wait(2);
    ASSERT_TRUE(UIManager::isActive(UI::Type::RewardList)) << "the seeds";
    auto rectOf = [](engine::GameObject& o) { return o.getComponent<engine::RectTransform>()->worldRect(); };
    int seeds = 0;
    for (int k = 0; auto* frame = driver.find("tBg_seep", k); ++k) {
        if (!frame->activeInHierarchy() || frame->localScale().x == 0) continue;
        auto* slot = frame->parent();
        ASSERT_NE(slot, nullptr);
        ++seeds;
        EXPECT_NE(frame->getComponent<engine::Image>()->sprite(), nullptr) << "a quality frame is drawn";
        EXPECT_GE(rectOf(*frame).w, rectOf(*slot).w - 8) << "the frame spans its slot";
        EXPECT_GE(rectOf(*frame).h, rectOf(*slot).h - 8);
    }
    EXPECT_GT(seeds, 0) << "no seed in the list";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A look worn whose reply is lost or cut short after the servers put it on: after the one popup, and no other, the
// looks held and the list's marks are the servers', and the next tap wears another look.
TEST(FarmJourney, ALookWornWhoseReplyIsLostShowsTheServersLook) {
    // The list of windmills, after the six tabs: 101, 201 (worn), 301.
    auto wear = [](Driver& d, int entry) {
        ASSERT_TRUE(tapUnder(d, "_thisBtn", "Popup-Farm_Dressup", 6 + entry, 0.4).ok);
        ASSERT_TRUE(tapUnder(d, "tBtn_Change", "Popup-Farm_Dressup", 0, 0.6).ok);
    };
    auto marksThatDiffer = [](Driver& d, int64_t worn) {
        std::string out;
        for (int k = 0; auto* b = d.find("_thisBtn", k); ++k)
            if (auto* look = b->getComponentInParent<SlotFarmThumbnail>())
                if ((look->_typeSetting->currentId == 1) != (look->dressId() == worn))
                    out += "look " + std::to_string(look->dressId()) + " is marked otherwise\n";
        return out;
    };
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(openFarm(driver, &why) && tapThrough(driver, "Btn_Dress", "PopupFarmDressup", &why)) << why;
        driver.loseReply("farm/dress_up_equip", cut);
        wear(driver, 0);
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        int64_t worn = serverFarmValue(driver, "dress_equip", "windmill_id");
        ASSERT_EQ(worn, 101) << "the servers did not make it";
        EXPECT_EQ(FarmDataSet::GetEquippedDressId(FarmDressUpType::Windmill), worn);
        EXPECT_EQ(marksThatDiffer(driver, worn), "");
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        wear(driver, 1);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "the next tap was refused";
        EXPECT_EQ(serverFarmValue(driver, "dress_equip", "windmill_id"), 201);
        EXPECT_EQ(marksThatDiffer(driver, 201), "");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// An atlas stage's gems claimed, the reply answered, lost or cut short after the servers paid them: after the reward
// list or the one popup, and no other, the atlas holds the servers' stages, its card draws them, the gems are the
// servers', and the next tap on the card claims no stage twice.
TEST(FarmJourney, AnAtlasRewardAnsweredLostOrCutShortShowsTheServersAtlasAndGems) {
    auto serverStages = [](Driver& d) {
        std::vector<int> out;
        auto farm = serverFarm(d, 0);
        auto* ids = farm.if_contains("atlas");
        if (ids && ids->is_array())
            for (auto& v : ids->as_array()) out.push_back(static_cast<int>(v.as_int64()));
        return out;
    };
    auto claimable = [](FarmCropItem& card) { return card.treward->activeSelf(); };
    for (const char* reply : {"answered", "lost", "cut short"}) {
        SCOPED_TRACE(reply);
        bool answered = std::string(reply) == "answered";
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(openFarm(driver, &why) && tapThrough(driver, "tBtn_Atlas", "PageRelationshipFarmSeed", &why))
            << why;
        int k = nthWhere<FarmCropItem>(driver, "thisBtn", claimable);
        ASSERT_GE(k, 0) << "no card offers its gems";
        auto* card = driver.find("thisBtn", k)->getComponentInParent<FarmCropItem>();
        int line = card->seedModel()->id / 100;
        auto before = serverStages(driver);
        if (!answered) driver.loseReply("farm/atlas_unlock", std::string(reply) == "cut short");
        ASSERT_TRUE(driver.tap("thisBtn", k).ok);
        if (answered)
            EXPECT_TRUE(closeRewards(driver)) << "the reward list shows the gems";
        else
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        auto after = serverStages(driver);
        ASSERT_GT(after.size(), before.size()) << "the servers did not pay it";
        for (int id : after) EXPECT_TRUE(FarmDataSet::IsAtlasStageUnlocked(id / 100, id % 100)) << "stage " << id;
        int held =
            static_cast<int>(std::count_if(after.begin(), after.end(), [&](int id) { return id / 100 == line; }));
        EXPECT_EQ(FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(line), held);
        k = nthWhere<FarmCropItem>(driver, "thisBtn", [&](FarmCropItem& c) { return c.seedModel()->id / 100 == line; });
        ASSERT_GE(k, 0);
        card = driver.find("thisBtn", k)->getComponentInParent<FarmCropItem>();
        EXPECT_EQ(card->expValue->plainText(), PopupFarmCrop::ProgressText(line)) << "the card draws the past stages";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        ASSERT_TRUE(driver.tap("thisBtn", k).ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "the next tap was refused";
        dismissSystemPopups(driver);
        closePopups(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

int farmShopTold = 0;
void tellFarmShop() { ++farmShopTold; }

}  // namespace

// A good bought from its row in the farm shop: the purchase's reply tells the shop and the farm once, and the row
// does not tell them a second time.
TEST(FarmJourney, AGoodBoughtFromItsRowTellsTheShopOnce) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(openFarm(driver, &why)) << why;
    ASSERT_TRUE(tapThrough(driver, "tBtn_Shop", "PopupFarmTokenShop", &why)) << why;
    ASSERT_TRUE(driver.tap("_cashTab").ok);
    driver.wait(0.5);
    // The cash tab's seed of a single purchase, bought at once from its row.
    int nth = -1;
    for (int i = 0; nth < 0; ++i) {
        auto* button = driver.find("_buyBtnText", i);
        if (!button) break;
        auto* slot = button->getComponentInParent<SlotFarmTokenShop>();
        if (slot && slot->model() && slot->model()->shop_type == "Cash" && slot->model()->shop_id == 3) nth = i;
    }
    ASSERT_GE(nth, 0) << "the cash tab shows its seed";
    auto record = FarmDataSet::GetPlayerFarmShop(FarmDataSet::FarmShopTypeCash, 3);
    int before = record ? record->buy_count : 0;
    farmShopTold = 0;
    foundation::MM::sub(foundation::MMKey::FarmShopBuy, &tellFarmShop);
    auto tap = driver.tap("_buyBtnText", nth);
    driver.wait(1.5);
    foundation::MM::unsub(foundation::MMKey::FarmShopBuy, &tellFarmShop);
    ASSERT_TRUE(tap.ok) << tap.output;
    record = FarmDataSet::GetPlayerFarmShop(FarmDataSet::FarmShopTypeCash, 3);
    EXPECT_EQ(record ? record->buy_count : 0, before + 1) << "the seed is bought";
    EXPECT_EQ(farmShopTold, 1) << "the shop and the farm are told of the purchase once";
    EXPECT_TRUE(UIManager::isActive(UI::Type::RewardList)) << "the bought seed shows";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace farm_journey
