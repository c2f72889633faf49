// The islands' own screens with real taps from the islands map: the exchange and its stock across a restart, the
// roster with its medicine, free heal and reset, the pass with its claim and missions, the ranking and its rewards,
// the difficulty choice, and the items paid for whose replies are lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PageIslandRanking.h"
#include "features/contents/islands/screens/PagePassIsland.h"
#include "features/contents/islands/screens/PopupIslandReport.h"
#include "features/contents/islands/screens/PopupIslandShop.h"
#include "features/contents/islands/screens/PopupPartyEditIsland.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/reveal/HeroReveal.h"
#include "features/missions/screens/PageMission.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace islands_screens_journey {

using namespace features;
using namespace testing_support;
using D = IslandsDataSet;
using foundation::Locale;

namespace {

/// The stock text of the shop's good of that id, as its row shows it.
std::string stockOf(int shopId) {
    auto* popup = UIManager::get<PopupIslandShop>(UI::Type::PopupIslandShop);
    if (!popup) return "no shop";
    for (auto* slot : popup->gameObject().getComponentsInChildren<SlotIslandShop>())
        if (slot->gameObject().activeInHierarchy() && slot->model() && slot->model()->id == shopId)
            return slot->_buyCountText->text();
    return "no row";
}

/// A field of the servers' record of an islands hero's season health ("hp", "status"), as text; "" without one.
std::string serverHeroState(Driver& driver, int heroId, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* islands = account ? account->if_contains("_islands") : nullptr;
    auto* heroes = islands && islands->is_object() ? islands->as_object().if_contains("heroes") : nullptr;
    if (!heroes || !heroes->is_array()) return "";
    for (auto& row : heroes->as_array()) {
        auto* o = row.if_object();
        auto* id = o ? o->if_contains("hero_id") : nullptr;
        if (!id || !id->is_int64() || id->as_int64() != heroId) continue;
        auto* v = o->if_contains(field);
        if (!v) return "";
        return v->is_string() ? std::string(v->as_string()) : boost::json::serialize(*v);
    }
    return "";
}

/// The highest level the pass's rows in view show reached, -1 when none is.
int64_t shownPassLevel() {
    auto* page = UIManager::get<PagePassIsland>(UI::Type::PagePassIsland);
    if (!page) return -1;
    int64_t level = -1;
    for (auto* row : page->gameObject().getComponentsInChildren<SlotIslandPassRewardList>())
        if (row != page->EveryTenLvSlotIslandPassRewardList.get() && !row->mask->activeSelf())
            level = std::max<int64_t>(level, row->Level);
    return level;
}

/// The reveal tab of the open hero page, or null.
PanelHeroinfoReveal* revealPanel() {
    auto* page = UIManager::get(UI::Type::HeroInfo);
    if (!page) return nullptr;
    auto panels = page->gameObject().getComponentsInChildren<PanelHeroinfoReveal>();
    return panels.empty() ? nullptr : panels.front();
}

/// A count of the servers' record of the islands' wallet.
std::function<int64_t(Driver&)> wallet(const char* field) {
    return [field](Driver& driver) { return serverWallet(driver, field); };
}

/// The roster row of that hero, or null.
SlotHeroIslandRoster* rosterRow(int heroId) {
    auto* popup = UIManager::get<PopupIslandRosterGet>(UI::Type::PopupIslandRosterGet);
    if (!popup) return nullptr;
    for (auto* row : popup->gameObject().getComponentsInChildren<SlotHeroIslandRoster>())
        if (row->gameObject().activeInHierarchy() && row->HeroId() == heroId) return row;
    return nullptr;
}

using LostItem = LostIslandsPayment;

/// The islands hero's health as the servers hold it, in the client and on its roster row if the roster is open.
std::function<void(Driver&)> sameHealth(int heroId, bool onRoster = true) {
    return [heroId, onRoster](Driver& driver) {
        auto state = D::GetPlayerIslandsHero(heroId);
        ASSERT_TRUE(state);
        EXPECT_EQ(std::to_string(state->hp), serverHeroState(driver, heroId, "hp")) << "the hero's health";
        EXPECT_EQ(state->IsDying(), serverHeroState(driver, heroId, "status") == "dying");
        if (!onRoster) return;
        auto* row = rosterRow(heroId);
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->Slider_HP->value(), IslandsRosterRules::GetHpRatio(state->hp, state->max_hp_base))
            << "the row's health";
        EXPECT_EQ(row->beDying->activeSelf(), state->IsDying());
    };
}

/// Waits for the question a paid tap asks.
void untilQuestion(Driver& driver) {
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
}

/// Answers the question yes.
void sayYes(Driver& driver) { ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-Common").ok); }

/// Pays an item from the islands map with its reply lost or cut short.
void playLostItem(const LostItem& c) {
    LostItem fromMap = c;
    fromMap.open = [open = c.open](Driver& driver) {
        ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
        ASSERT_NO_FATAL_FAILURE(open(driver));
    };
    playLostIslandsPayment(fromMap);
}

}  // namespace

TEST(IslandsScreensJourney, AGoodOfThreeASeasonIsBoughtAndItsStockStaysAfterARestart) {
    TempFolder dir("islands-journey-shop");
    auto options = veteranAtTitleIn(dir);
    int coins = 0;
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
        coins = D::Wallet()->isl_lg_coin;
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("PopupIslandShop").ok);
        driver.wait(1);
        EXPECT_EQ(stockOf(1), "3/3");
        // The heal pills come first in the shop's order; three may be bought this season.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText"));
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtn"));
        ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::MultiPayItem); }, 5));
        driver.wait(1);
        EXPECT_EQ(D::Wallet()->isl_lg_coin, coins - 50);
        EXPECT_EQ(stockOf(1), "2/3") << "the row is redrawn in place";
        // Sold out, the good shows so by its stock, and its button stays lit and tappable: the tap says why.
        auto closeRewards = [&driver] {
            for (int i = 0; i < 3 && UIManager::isActive(UI::Type::RewardList); ++i) {
                driver.back();
                driver.wait(0.5);
            }
        };
        for (int i = 0; i < 2; ++i) {
            closeRewards();
            ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText"));
            ASSERT_TRUE(driver.until("MultiPayItem").ok);
            driver.wait(0.5);
            ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtn"));
            ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::MultiPayItem); }, 5));
            driver.wait(1);
        }
        EXPECT_EQ(stockOf(1), "0/3");
        closeRewards();
        auto isPills = [](SlotIslandShop& s) { return s.model() && s.model()->id == 1; };
        auto* pills = componentWhere<SlotIslandShop>(driver, "_buyBtnText", isPills);
        ASSERT_NE(pills, nullptr);
        EXPECT_EQ(pills->StockLook(), ContentShop::SoldOut);
        EXPECT_TRUE(pills->_buyBtnText->interactable);
        EXPECT_TRUE(pills->_buyBtnText->usableLook()) << "a sold-out good's button is not greyed";
        driver.requests();
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText"));
        driver.wait(0.3);
        EXPECT_NE(toastsShown().find(Locale::get("SERVER_lack_count")), std::string::npos) << toastsShown();
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
        EXPECT_EQ(D::Wallet()->isl_lg_coin, coins - 150);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("PopupIslandShop").ok);
        driver.wait(1);
        EXPECT_EQ(stockOf(1), "0/3");
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// The shells cost mana, which the account holds in its stage progress: the veteran's billions pay for them, the
// price is not marked as lacking, and the tap opens the count popup whose purchase takes the mana.
TEST(IslandsScreensJourney, ShellsArePaidWithTheManaOfTheStage) {
    TempFolder dir("islands-journey-shells");
    Driver driver(veteranAtTitleIn(dir));
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    int shells = D::Wallet()->isl_shell;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
    ASSERT_TRUE(driver.until("PopupIslandShop").ok);
    driver.wait(1);
    auto isShells = [](SlotIslandShop& s) { return s.model() && s.model()->id == 4; };
    auto* row = componentWhere<SlotIslandShop>(driver, "_buyBtnText", isShells);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->good().costType, foundation::ResultItemTarget::Mana);
    EXPECT_TRUE(row->CheckHasEnoughCost()) << "the price is not shown as lacking";
    ASSERT_NO_FATAL_FAILURE(
        tapOrFail(driver, "_buyBtnText", nthWhere<SlotIslandShop>(driver, "_buyBtnText", isShells)));
    ASSERT_TRUE(driver.until("MultiPayItem").ok) << "the tap opens the count popup";
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtn"));
    ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::MultiPayItem); }, 5));
    driver.wait(1);
    EXPECT_EQ(driver.sent("game/islands/shop_buy").count, 1);
    EXPECT_EQ(D::Wallet()->isl_shell, shells + 10);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

// A good behind a cleared island is refused at the tap by the island the player has cleared now, not only by the
// lock drawn with its row: a season record loaded while the shop is open may have lowered it without a redraw.
TEST(IslandsScreensJourney, AGoodBehindAClearedIslandIsRefusedByTheIslandClearedNow) {
    TempFolder dir("islands-journey-shop-lock");
    Driver driver(veteranAtTitleIn(dir));
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
    ASSERT_TRUE(driver.until("PopupIslandShop").ok);
    driver.wait(1);
    auto record = D::PlayerIslands();
    ASSERT_TRUE(record);
    record->max_cleared_small_id = 200;
    foundation::MM::pub(foundation::MMKey::IslandsShopBuy);
    driver.wait(0.3);
    auto isOrbs = [](SlotIslandShop& s) { return s.model() && s.model()->id == 6; };
    auto* row = componentWhere<SlotIslandShop>(driver, "_buyBtnText", isOrbs);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->objectiveLocked()) << "drawn on sale past island 108";
    record->max_cleared_small_id = 0;
    driver.requests();
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText", nthWhere<SlotIslandShop>(driver, "_buyBtnText", isOrbs)));
    driver.wait(0.3);
    EXPECT_NE(toastsShown().find(Locale::get("SERVER_event_shop_lack_objective_count")), std::string::npos)
        << toastsShown();
    EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
    EXPECT_EQ(driver.sent("game/islands/shop_buy").count, 0);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, TheRosterHealsAHeroFreeHealsAllAndItsResetReopensThePick) {
    TempFolder dir("islands-journey-roster");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIslandRosterSet)) << "a full roster is not offered again";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_heroBtn"));
    ASSERT_TRUE(driver.until("PopupIslandRosterGet").ok);
    driver.wait(1);
    // Heal mode, then a tap on the hero at 40 %: one pill, a higher bar.
    int pills = D::Wallet()->isl_heal_pill;
    int64_t before = D::GetPlayerIslandsHero(2)->hp;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Heal"));
    ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 2));
    ASSERT_TRUE(waitUntil(driver, [&] { return D::GetPlayerIslandsHero(2)->hp > before; }, 5));
    EXPECT_EQ(D::Wallet()->isl_heal_pill, pills - 1);
    // The free heal brings every hero back to full and counts one use.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_free_heal"));
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(
        waitUntil(driver, [] { return D::GetPlayerIslandsHero(2)->hp >= D::GetPlayerIslandsHero(2)->max_hp_base; }, 5));
    driver.wait(0.5);
    EXPECT_EQ(textOf(driver, "Text_free_healCount"),
              Locale::format(Locale::get("ISLANDS.PARTY_FREE_HEAL_COUNT"), {"1", "2"}));
    // A reset asks first, in the game's own words where no text covers the question, then empties the roster and
    // offers the pick again.
    std::string resetQuestion = Locale::get("ISLANDS.ROSTER_RESET_CONFIRM");
    foundation::Locale::localeDataSet("ISLANDS.ROSTER_RESET_CONFIRM||");
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Reset"));
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    std::string asked = textOf(driver, "_messageText");
    foundation::Locale::localeDataSet("ISLANDS.ROSTER_RESET_CONFIRM||" + resetQuestion);
    EXPECT_EQ(asked.rfind("确定重置登岛Tarrant吗", 0), 0u) << asked;
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("PopupIslandRosterSet").ok);
    driver.wait(0.5);
    EXPECT_FALSE(D::IsRosterConfirmed());
    // An open place lists the heroes; a tap on one fills the place.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "thisBtn"));
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_thisBtn"));
    driver.wait(0.5);
    auto* pick = UIManager::get<PopupIslandRosterSet>(UI::Type::PopupIslandRosterSet);
    ASSERT_NE(pick, nullptr);
    EXPECT_GT(pick->selectedHeroIds()[0], 0) << "the first place holds the hero tapped";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, ThePassClaimsWhatIsReachedAndItsMissionsOpenOnTheirTab) {
    TempFolder dir("islands-journey-pass");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    EXPECT_TRUE(driver.find("islandPassReddot")) << "a reached level waits";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_islandPass"));
    ASSERT_TRUE(driver.until("PagePassIsland").ok);
    driver.wait(1);
    auto* page = UIManager::get<PagePassIsland>(UI::Type::PagePassIsland);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->rowCount(), 0);
    EXPECT_GT(page->previewLevel(), 0) << "the next tenth level shows under the list";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Receive"));
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_FALSE(D::HasClaimableIslandsPassReward());
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Mission"));
    ASSERT_TRUE(driver.until("Mission").ok);
    driver.wait(1);
    auto* missions = UIManager::get<PageMission>(UI::Type::Mission);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->currentPageIndex(), PageMission::IslandsPageIndex);
    EXPECT_FALSE(missions->entries().empty());
    // The islands page opens on its normal missions, under the mission page's own title for them.
    EXPECT_TRUE(missions->tAbyssTab3->isOn());
    EXPECT_EQ(missions->_titleText->text(), Locale::get("MISSION.ISLANDS_TITLE_NORMAL", "群岛任务"));
    shot(driver, "islands-missions");
    // The page's second tab, the shared one of the abyss page, turns to the season's achievements.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "tAbyssTab4"));
    driver.wait(0.5);
    EXPECT_EQ(missions->_titleText->text(), Locale::get("MISSION.ISLANDS_TITLE_ACHIEVEMENT", "群岛成就"));
    EXPECT_FALSE(missions->entries().empty()) << "the season's conquest is an achievement";
    EXPECT_EQ(missions->entries().size(), PageMission::BuildIslandsEntries(true).size());
    shot(driver, "islands-missions-achievements");
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("PagePassIsland").ok);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    driver.wait(0.5);
    EXPECT_FALSE(driver.find("islandPassReddot")) << "nothing left to claim";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

// The islands tab of the mission page lists a claimable mission first; its claim says its rewards come by mail.
TEST(IslandsScreensJourney, AnIslandsMissionClaimSaysItsRewardsComeByMail) {
    TempFolder dir("islands-journey-mission-claim");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_islandPass"));
    ASSERT_TRUE(driver.until("PagePassIsland").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Mission"));
    ASSERT_TRUE(driver.until("Mission").ok);
    driver.wait(1);
    auto* missions = UIManager::get<PageMission>(UI::Type::Mission);
    ASSERT_NE(missions, nullptr);
    ASSERT_FALSE(missions->entries().empty());
    auto first = D::GetIslandsMissionView(missions->entries().front()->getOr("mission_id", 0));
    ASSERT_TRUE(first && first->IsCanClear()) << "the sample holds a claimable islands mission";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_getRewardBtn"));
    ASSERT_TRUE(driver.until("RewardList").ok);
    auto* rewards = UIManager::get<PopupRewardList>(UI::Type::RewardList);
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(rewards->_mailNoticeObj->activeSelf());
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

int partyChanges = 0;
void countPartyChange() { ++partyChanges; }

TEST(IslandsScreensJourney, APartySlotIsFilledOnItsPageAndTheSlotsComeBack) {
    TempFolder dir("islands-journey-parties");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Formation"));
    ASSERT_TRUE(driver.until("PopupPartyEditIsland").ok);
    driver.wait(1);
    auto* popup = UIManager::get<PopupPartyEditIsland>(UI::Type::PopupPartyEditIsland);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rowCount(), D::GetMaxTeamBattleCount());
    // The first slot holds an island and refuses editing; the second opens its page.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_saveBtn"));
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageIslandPartyEdit));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_saveBtn", 1));
    ASSERT_TRUE(driver.until("PageIslandPartyEdit").ok);
    driver.wait(1);
    EXPECT_EQ(D::EditingPartySlot, 2);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_autoSetBtn"));
    driver.wait(0.5);
    int sets = driver.sent("game/islands/party_set").count;
    partyChanges = 0;
    foundation::MM::sub(foundation::MMKey::PartyChange, &countPartyChange);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_saveBtn"));
    ASSERT_TRUE(driver.until("PopupPartyEditIsland").ok) << "the slots come back when the page closes";
    foundation::MM::unsub(foundation::MMKey::PartyChange, &countPartyChange);
    EXPECT_EQ(driver.sent("game/islands/party_set").count, sets + 1);
    EXPECT_EQ(partyChanges, 1) << "a saved slot announces the party change";
    auto ids = D::GetPartySlotHeroIds(2);
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](int id) { return id > 0; }));
    for (int id : ids)
        if (id > 0) EXPECT_TRUE(D::IsRosterHero(id)) << id << " is not of the roster";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, AStationedSlotIsWithdrawnFromItsRowAfterTheQuestion) {
    TempFolder dir("islands-journey-withdraw");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Formation"));
    ASSERT_TRUE(driver.until("PopupPartyEditIsland").ok);
    driver.wait(1);
    int island = D::GetStationSmallIslandsIdBySlot(1);
    ASSERT_GT(island, 0) << "the veteran's first slot holds an island";
    int sent = driver.sent("game/islands/withdraw").count;
    // The party slots ask the islands' one question, in words of their own where the texts have none.
    std::string question = foundation::Locale::get("ISLANDS.WITHDRAW_CONFIRM");
    foundation::Locale::localeDataSet("ISLANDS.WITHDRAW_CONFIRM||");
    ASSERT_TRUE(tapIn(driver, "_withdrawBtn", "PopupPartyEditIsland").ok);
    ASSERT_NO_FATAL_FAILURE(untilQuestion(driver));
    std::string asked = textOf(driver, "_messageText");
    foundation::Locale::localeDataSet("ISLANDS.WITHDRAW_CONFIRM||" + question);
    EXPECT_EQ(asked, "确认撤离该岛屿的驻扎编队？");
    ASSERT_NO_FATAL_FAILURE(sayYes(driver));
    driver.wait(1);
    EXPECT_EQ(driver.sent("game/islands/withdraw").count, sent + 1);
    EXPECT_EQ(D::GetStationSmallIslandsIdBySlot(1), 0);
    EXPECT_EQ(D::GetStationPartySlot(island), 0);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, TheRankingTheReportsAndTheDifficultyOpenFromTheMap) {
    TempFolder dir("islands-journey-ranking");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    // The season's countdown on the map counts the days left, never below nothing.
    std::string left = textOf(driver, "_timeText");
    EXPECT_EQ(left.rfind("剩余时间：", 0), 0u) << "the game's own words, not the servers' texts: " << left;
    EXPECT_EQ(left.find('-'), std::string::npos) << left;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rankBtn"));
    ASSERT_TRUE(driver.until("PageIslandRanking").ok);
    driver.wait(1);
    auto* page = UIManager::get<PageIslandRanking>(UI::Type::PageIslandRanking);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isGroup());
    EXPECT_EQ(page->rows().size(), 4u);
    for (size_t k = 1; k < page->rows().size(); ++k) EXPECT_LT(page->rows()[k - 1]->rank, page->rows()[k]->rank);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "allToggle"));
    ASSERT_TRUE(waitUntil(driver, [&] { return !page->isGroup() && D::RankInfo()->rank_type == "global"; }, 5));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rewardBtn"));
    ASSERT_TRUE(driver.until("PopupIslandRankingReward").ok);
    driver.wait(0.5);
    auto* rewards = UIManager::get<PopupIslandRankingReward>(UI::Type::PopupIslandRankingReward);
    ASSERT_NE(rewards, nullptr);
    EXPECT_FALSE(rewards->isGroup()) << "opened on the ranking shown";
    EXPECT_GT(rewards->rowCount(), 0);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_stageDifficultyBtn"));
    ASSERT_TRUE(driver.until("PopupIslandDifficultyChoose").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confirmBtn"));
    ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::PopupIslandDifficultyChoose); }, 3));
    EXPECT_GE(D::SelectedStageDifficulty, 0) << "the choice is stored";
    // The reports: three attacks, two defences, and one battle's details.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_reportBtn"));
    ASSERT_TRUE(driver.until("PopupIslandReport").ok);
    driver.wait(1);
    auto* reports = UIManager::get<PopupIslandReport>(UI::Type::PopupIslandReport);
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->rowCount(), 3);
    int logs = driver.sent("game/islands/battle_log_list").count;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_defenseToggle"));
    driver.wait(0.5);
    EXPECT_EQ(reports->rowCount(), 2);
    EXPECT_EQ(driver.sent("game/islands/battle_log_list").count, logs) << "the tabs share one page";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_thisBtn"));
    ASSERT_TRUE(driver.until("PopupIslandReportInfo").ok);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    // The battle's island keeps the game's own words for its name where the texts have none.
    auto* info = UIManager::get<PopupIslandReportInfo>(UI::Type::PopupIslandReportInfo);
    ASSERT_TRUE(info && info->_reportSlot && info->_reportSlot->_enemyNameText);
    foundation::Locale::clear();
    info->_reportSlot->Build();
    std::string island = info->_reportSlot->_enemyNameText->plainText();
    EXPECT_EQ(island.rfind("岛屿", 0), 0u) << island;
}

// The shop's page, its reply lost on the way: the player is told once that the connection dropped, and the next tap
// opens the shop.
TEST(IslandsScreensJourney, AShopWhosePageIsLostIsToldOnceAndOpensAtTheNextTap) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    driver.loseReply("islands/shop_page");
    int toldBefore = UIManager::toldCount();
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
    EXPECT_TRUE(closeErrorPopup(driver)) << "the popup of a dropped connection";
    driver.wait(1);
    EXPECT_EQ(UIManager::toldCount() - toldBefore, 1) << "told once";
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIslandShop));
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
    EXPECT_TRUE(driver.until("PopupIslandShop").ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The islands' items bought or used whose reply is lost or comes cut short after the servers made it: the player is
// told once, the chooser opened on the past count is gone, the screen shows the servers' wallet and the hero's state,
// and the next use goes through.
TEST(IslandsScreensJourney, ItemsWhoseRepliesAreLostShowTheServersCounts) {
    auto roster = [](IslandsMedicineMode mode) {
        return [mode](Driver& driver) {
            ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_heroBtn"));
            ASSERT_TRUE(driver.until("PopupIslandRosterGet").ok);
            driver.wait(1);
            ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, mode == IslandsMedicineMode::Heal ? "Btn_Heal" : "Btn_Undying"));
            driver.wait(0.3);
        };
    };
    auto pills = [](IslandsMedicineMode mode) {
        return [mode] {
            auto* popup = UIManager::get<PopupIslandRosterGet>(UI::Type::PopupIslandRosterGet);
            if (!popup) return int64_t{-1};
            return shownCount(mode == IslandsMedicineMode::Heal ? popup->UIObjEnum_HealPill.get()
                                                                : popup->UIObjEnum_UndyingItem.get());
        };
    };
    const LostItem cases[] = {
        {"ticket", "islands/buy_ticket", false, [](Driver&) {},
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_BuyTicket"));
             ASSERT_TRUE(driver.until("MultiPay").ok);
             driver.wait(0.5);
         },
         [](Driver& driver) { ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok); }, wallet("isl_ticket"),
         1,
         [] {
             auto* map = UIManager::get<PageWorldmapIsland>(UI::Type::PageWorldmapIsland);
             return map ? shownCount(map->EnumSlot_2.get()) : -1;
         },
         nullptr, true},
        // The hero at 40 % is healed twice; the first reply comes cut short.
        {"heal pill", "islands/heal", true, roster(IslandsMedicineMode::Heal), [](Driver&) {},
         [](Driver& driver) { ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 2)); }, wallet("isl_heal_pill"), -1,
         pills(IslandsMedicineMode::Heal), sameHealth(2), true},
        // The battle popup's recovery of the second party, whose one wounded hero is healed a pill at a time.
        {"recover all", "islands/heal", false,
         [](Driver& driver) { ASSERT_NO_FATAL_FAILURE(openIslandAttack(driver, 104, 1)); },
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_recoverAllBtn"));
             ASSERT_NO_FATAL_FAILURE(untilQuestion(driver));
         },
         sayYes, wallet("isl_heal_pill"), -1,
         [] {
             auto* map = UIManager::get<PageWorldmapIsland>(UI::Type::PageWorldmapIsland);
             return map ? shownCount(map->_enumSlot.get()) : -1;
         },
         sameHealth(2, false), true, "DATA_PARSE_ERROR"},
        // The only weak hero rises once.
        {"undying item", "islands/undying", false, roster(IslandsMedicineMode::Undying), [](Driver&) {},
         [](Driver& driver) { ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 1)); }, wallet("isl_undying_item"), -1,
         pills(IslandsMedicineMode::Undying), sameHealth(1), false},
        // The only rare power star, used from a roster hero's reveal tab.
        {"rare power star", "islands/rare_power_star", true,
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_heroBtn"));
             ASSERT_TRUE(driver.until("PopupIslandRosterGet").ok);
             driver.wait(1);
             ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 4, "infoBtn"));
             ASSERT_TRUE(driver.until("HeroInfo").ok);
             driver.wait(0.5);
             passTutorial(driver, 0, 0.5);
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_revealToggle"));
             driver.wait(0.5);
             passTutorial(driver, 0, 0.5);
         },
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_revealPanel/_revealBtn2"));
             ASSERT_NO_FATAL_FAILURE(untilQuestion(driver));
         },
         sayYes, wallet("isl_rare_power_star"), -1,
         [] {
             auto* panel = revealPanel();
             return panel ? shownCount(panel->_objEnum2.get()) : -1;
         },
         [](Driver& driver) {
             auto hero = HeroDataSet::getHero(4);
             ASSERT_TRUE(hero);
             EXPECT_EQ(hero->reveal_level, serverRowValue(driver, "hero", "hero_id", 4, "reveal_level"))
                 << "the hero's reveal";
         },
         false},
        // A pass level bought for gems.
        {"pass experience", "islands/pass_buy_exp", false,
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_islandPass"));
             ASSERT_TRUE(driver.until("PagePassIsland").ok);
             driver.wait(1);
         },
         [](Driver& driver) {
             ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_buyPassLv"));
             ASSERT_NO_FATAL_FAILURE(untilQuestion(driver));
         },
         sayYes,
         [](Driver& driver) {
             int64_t score = serverIslandsValue(driver, {"pass", "score"});
             return score < 0 ? score : score / 100;
         },
         1, [] { return shownPassLevel(); }, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playLostItem(c);
    }
}

}  // namespace islands_screens_journey
