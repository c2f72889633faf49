// The shop's tables and rules: how the catalogue reads and orders its rows, which entries are listed, suggested and
// still buyable, what a price is and how it is shown, the first-purchase days, the in-game shop tables, the spending
// campaign's replies and the privilege terms.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/data/PrivilegeDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"

namespace shop_data_test {

using namespace features;
using engine::Json;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {

std::string entry(int id, const char* shop, int product, const char* key, const std::string& extra = "") {
    return R"({"id":)" + std::to_string(id) + R"(,"shop_type":")" + shop + R"(","product_id":)" +
           std::to_string(product) + R"(,"key":")" + key + R"(")" + extra + "}";
}

class ShopDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        PlayerDataSet::reset();  // no player yet
        MissionDataSet::ClearPlayerSessionData();
        InAppDataSet::clear();
        ShopDataSet::clear();
        MoneySpentDataSet::Clear();
        PrivilegeDataSet::clear();
        foundation::Setting::buildType = foundation::BuildType::ambrisk;
        now = InAppDataSet::now();
        TimeControl::setServerTime(now);
    }
    void TearDown() override { foundation::Setting::buildType = foundation::BuildType::korean; }

    /// A small catalogue: cash packs 1 and 2 (same order), a package limited to 2, a group-1 package behind an
    /// objective, windows of its own and of the player, and a two-step chain.
    void loadCatalogue() {
        std::string w = std::to_string(now - 60), e = std::to_string(now + 3600), past = std::to_string(now - 10);
        std::string entries =
            entry(1, "Cash", 11, "c1", R"(,"order":5,"group_id":1)") + "," +
            entry(2, "Cash", 12, "c2", R"(,"order":5,"group_id":1)") + "," +
            entry(3, "Package", 13, "p3", R"(,"order":1,"buy_count":2)") + "," +
            entry(4, "Package", 13, "p4",
                  R"(,"order":2,"group_id":1,"objective":"StageClearBest","objective_value":9)") +
            "," +
            entry(5, "Limit", 13, "p5",
                  R"(,"refresh_type":"Limited","start_at":)" + w + R"(,"end_at":)" + e +
                      R"(,"is_banner":1,"view_objective":"PlayerLevelTotal","view_objective_value":2)") +
            "," +
            entry(6, "Limit", 13, "p6", R"(,"refresh_type":"LimitedDaily","start_at":)" + w + R"(,"end_at":)" + past) +
            "," + entry(7, "Limit", 13, "p7", R"(,"refresh_type":"Limited","limit_time":24)") + "," +
            entry(8, "Package", 18, "k1", R"(,"tab_type":"Chain","group_id":920,"buy_count":1,"order":1)") + "," +
            entry(9, "Package", 18, "k2",
                  R"(,"tab_type":"Chain","group_id":920,"buy_count":1,"order":2,"step_up_id":8)") +
            "," + entry(10, "Package", 13, "p3", R"(,"order":3,"objective":"NoSuchCount","objective_value":9)");
        std::string providers, prices;
        for (auto* k : {"c1", "c2", "p3", "p4", "p5", "p6", "p7", "k1", "k2"}) {
            providers += std::string(providers.empty() ? "" : ",") + R"({"provider":"ambrisk","key":")" + k +
                         R"(","code":"x.)" + k + R"(","available":true})";
            prices += std::string(prices.empty() ? "" : ",") + R"({"code":"x.)" + k + R"(","price":600})";
        }
        InAppDataSet::InitModel(Json::parse(R"({"in_app_data_set":{"shop_in_app_model":[)" + entries +
                                            R"(],"in_app_provider_model":[)" + providers +
                                            R"(],"in_app_provider_price_model":[)" + prices + R"(],
            "shop_in_app_product_model":[{"id":11,"product_type":"Cash","reward_type":"Cash","reward_value":60},
                {"id":12,"product_type":"Cash","reward_type":"Cash","reward_value":300},
                {"id":13,"product_type":"Package"},{"id":18,"product_type":"Chain"}],
            "shop_in_app_product_item_model":[{"product_id":13,"reward_type":"GachaTicket","reward_value":2},
                {"product_id":13,"reward_type":"Cash","reward_value":30}],
            "shop_first_purchase_model":[{"day":2,"idx":2},{"day":1,"idx":1},{"day":3,"idx":1},{"day":2,"idx":1}]},
            "premium_status_list":[{"shop_inapp_id":300,"is_active":true,"remaining_seconds":99}]})"));
    }
    void counters(const std::string& rows) {
        InAppDataSet::setInappUserList(Json::parse(R"({"inapp_user":[)" + rows + "]}"));
    }
    int64_t now = 0;
};

// A limited step of a step-up chain must be bought by its own end, or by the end of the player's window for one sold
// in a window of the player's own: a step with no end of its own has none left, and a personal one the player has
// no window for yet has no deadline.
TEST_F(ShopDataTest, AChainStepsDeadlineIsItsOwnEndOrThePlayersWindowsEnd) {
    loadCatalogue();
    InAppDataSet::GetInAppModel(8)->refreshType = InappRefreshType::Limited;
    counters(R"({"shop_inapp_id":7,"start_at":1,"end_at":)" + std::to_string(now + 90) + "}");
    const struct {
        int id;
        std::optional<int64_t> deadline;
    } cases[] = {{1, std::nullopt}, {5, now + 3600}, {6, now - 10}, {7, now + 90}, {8, 0}};
    for (auto c : cases)
        EXPECT_EQ(SlotChainPackage::DeadlineOf(*InAppDataSet::GetInAppModel(c.id)), c.deadline) << c.id;
    counters("");
    EXPECT_EQ(SlotChainPackage::DeadlineOf(*InAppDataSet::GetInAppModel(7)), std::nullopt) << "no window yet";
}

TEST_F(ShopDataTest, PricesAreWholeUnitsOfSinglePrecisionHundredthsWithTiesToEven) {
    const std::pair<int, int> cases[] = {{99, 1}, {150, 2}, {250, 2}, {350, 4}, {650, 6}, {12345, 123}, {50, 0}};
    for (auto [hundredths, units] : cases) {
        InAppProviderPriceModel row;
        row.price = hundredths;
        EXPECT_EQ(row.GetPrice(), units) << hundredths;
    }
}

TEST_F(ShopDataTest, TheCatalogueKeepsTableOrderForEqualOrdersAndReadsItsBonusDays) {
    loadCatalogue();
    auto cash = InAppDataSet::GetInAppModelList(ShopInAppType::Cash);
    ASSERT_EQ(cash.size(), 2u);
    EXPECT_EQ(cash[0]->id, 1);
    EXPECT_EQ(cash[1]->id, 2);
    EXPECT_EQ(InAppDataSet::FirstPurchaseMaxDay(), 3);
    auto day2 = InAppDataSet::GetFirstPurchaseModelList(2);
    ASSERT_EQ(day2.size(), 2u);
    EXPECT_EQ(day2[0]->idx, 1);
    EXPECT_EQ(InAppDataSet::GetPremiumStatus(300)->remaining_seconds, 99);
    EXPECT_EQ(InAppDataSet::GetInappModelChain(920)->id, 8);
    EXPECT_FALSE(InAppDataSet::GetInappModelChain(1));
    EXPECT_EQ(InAppDataSet::GetShopInAppModelByKey("p4")->id, 4);

    // A reload without the catalogue changes nothing; with it, every counter goes.
    counters(R"({"shop_inapp_id":3,"buy_count":1})");
    InAppDataSet::InitModel(Json::parse(R"({"inapp_user":[]})"));
    EXPECT_TRUE(InAppDataSet::GetInappUser(3));
    loadCatalogue();
    EXPECT_FALSE(InAppDataSet::GetInappUser(3));
}

TEST_F(ShopDataTest, ListingSuggestingAndRemainingPurchasesFollowTheirOwnRules) {
    loadCatalogue();
    counters(R"({"shop_inapp_id":3,"buy_count":2},{"shop_inapp_id":8,"buy_count":1})");
    auto at = [](int id) { return InAppDataSet::GetInAppModel(id); };
    // Group entries are listed whatever their objective; a window that has passed, or a personal window the player
    // lacks, is not.
    EXPECT_TRUE(at(4)->isView());
    EXPECT_TRUE(at(5)->isView());
    EXPECT_FALSE(at(6)->isView());
    EXPECT_FALSE(at(7)->isView());
    EXPECT_EQ(at(5)->getEndTime(), now + 3600);
    EXPECT_EQ(at(7)->getEndTime(), 0);
    // The limit of 2 is reached; the chain has a step left; a package without limit always has one.
    EXPECT_FALSE(InAppDataSet::IsRemainBuyCount(*at(3)));
    EXPECT_TRUE(InAppDataSet::IsRemainBuyCount(*at(8)));
    EXPECT_TRUE(InAppDataSet::IsRemainBuyCount(*at(1)));
    // Bought out, as the tiles, the suggestions and the buy buttons refuse it: a reached limit, not the chain's.
    EXPECT_TRUE(InAppDataSet::IsBoughtOut(*at(3)));
    EXPECT_TRUE(InAppDataSet::IsBoughtOut(*at(8)));
    EXPECT_FALSE(InAppDataSet::IsBoughtOut(*at(9))) << "no purchase counted";
    EXPECT_FALSE(InAppDataSet::IsBoughtOut(*at(1))) << "no limit";
    EXPECT_FALSE(InAppDataSet::IsObjectiveConditionCheck(4));
    EXPECT_TRUE(InAppDataSet::IsObjectiveConditionCheck(10)) << "an objective the missions do not know is none";
    // Suggestions: the level objective needs a level total of 2, as the servers count it; the player's own level
    // is not read in its place.
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"level":2}})"));
    EXPECT_FALSE(at(5)->isInducePopup()) << "no level total counted yet";
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"PlayerLevelTotal","total_count":2}])"));
    EXPECT_TRUE(at(5)->isInducePopup());
    counters(R"({"shop_inapp_id":5,"is_view":1})");
    EXPECT_FALSE(at(5)->isInducePopup()) << "shown once";
    // Groups: positions within the shop type's group.
    EXPECT_EQ(at(1)->getGroupIdx(), 1);
    EXPECT_EQ(at(2)->getGroupIdx(), 2);
    EXPECT_EQ(at(3)->getGroupIdx(), 0);
    EXPECT_EQ(at(2)->getGroupPrevShopModel()->id, 1);
    EXPECT_EQ(at(1)->getGroupLastShopModel()->id, 2);
    EXPECT_EQ(InAppDataSet::getShowIconInappModel()->id, 5);
}

// A relationship pass is sold by the entry the purchase offer names for its content, whichever content that is;
// without one, by the content's own entry.
TEST_F(ShopDataTest, ARelationshipPassIsSoldByTheEntryItsOfferNames) {
    loadCatalogue();
    CollectionDataSet::SetRelationshipPassPurchaseState(
        Json::parse(R"({"stages":[{"content_id":1,"shop_id":2},{"content_id":4,"shop_id":3}]})"));
    auto sold = [](int content) {
        auto e = InAppDataSet::GetRelationshipPassInAppModel(content);
        return e ? e->id : 0;
    };
    EXPECT_EQ(sold(1), 2);
    EXPECT_EQ(sold(4), 3) << "a content past the first three still has its offer's entry";
    EXPECT_EQ(sold(2), 0) << "no offer and no entry of its own";
    EXPECT_EQ(sold(5), 0);
    CollectionDataSet::SetRelationshipPassPurchaseState(Json());
}

int shopRefreshes = 0;
void countShopRefresh() { ++shopRefreshes; }

// A daily, weekly or monthly counter comes back once its renewal time has passed, as the servers count it after the
// game day's change, before any reply sends it again: the mine's package button and an open shop read it so, and the
// day's change has the open shops rebuilt. A counter with no renewal time keeps its count.
TEST_F(ShopDataTest, ACounterWhosePeriodHasEndedCountsFromNothingBeforeTheServersSendItAgain) {
    loadCatalogue();
    counters(R"({"shop_inapp_id":3,"buy_count":2,"daily_count":2,"refresh_at":)" + std::to_string(now + 60) +
             R"(},{"shop_inapp_id":8,"buy_count":1})");
    auto at = [](int id) { return InAppDataSet::GetInAppModel(id); };
    EXPECT_FALSE(InAppDataSet::IsRemainBuyCount(*at(3)));
    TimeControl::setServerTime(now + 61);
    EXPECT_TRUE(InAppDataSet::IsRemainBuyCount(*at(3))) << "still sold out after its renewal time";
    EXPECT_EQ(InAppDataSet::GetInappUser(3)->daily_count, 0);
    EXPECT_EQ(InAppDataSet::boughtOf(8), 1) << "a counter with no renewal time came back";
    shopRefreshes = 0;
    MM::sub(MMKey::ShopInAppRefresh, &countShopRefresh);
    MM::pub(MMKey::DailyTimerComplete);
    MM::unsub(MMKey::ShopInAppRefresh, &countShopRefresh);
    EXPECT_EQ(shopRefreshes, 1) << "the open shops are not rebuilt at the day's change";
}

TEST_F(ShopDataTest, ACashPackBoughtOnceListsItsCurrencyTwiceAndThePriceTextFollowsTheBalance) {
    loadCatalogue();
    auto pack = InAppDataSet::GetInAppProductModel(11);
    EXPECT_EQ(pack->getRewardItemList(1).size(), 1u);
    counters(R"({"shop_inapp_id":1,"buy_count":1})");
    EXPECT_EQ(pack->getRewardItemList(1).size(), 2u);
    counters(R"({"shop_inapp_id":1,"buy_count":2})");
    EXPECT_EQ(pack->getRewardItemList(1).size(), 1u);
    EXPECT_EQ(InAppDataSet::GetInAppProductModel(13)->getRewardItemList(3).size(), 2u);

    PlayerDataSet::SetPlayerResource(Json::parse(R"({"purchase_token":5})"));
    EXPECT_EQ(InappManager::GetPriceStr(std::string("c1")), "6元");
    // The currency word is written in code: a text table laid over it, with a word of its own, changes nothing.
    foundation::Locale::localeDataSet("INAPP.PRICE_YUAN||¥{0}\n");
    EXPECT_EQ(InappManager::GetPriceStr(std::string("c1")), "6元");
    foundation::Locale::clear();
    PlayerDataSet::SetPlayerResource(Json::parse(R"({"purchase_token":6})"));
    EXPECT_NE(InappManager::GetPriceStr(std::string("c1")).find('6'), std::string::npos);
    EXPECT_EQ(InappManager::GetPriceStr(std::string("c1")).find("元"), std::string::npos);
    EXPECT_EQ(InappManager::GetPriceStr(std::string("nothing")), "");
    EXPECT_EQ(InappManager::GetPriceStr(std::nullopt), "");
}

TEST_F(ShopDataTest, BonusDaysCountGameDaysFromThePurchaseAndStopAtTheLastDay) {
    loadCatalogue();
    const struct {
        int64_t purchaseAgo;
        int day;
    } cases[] = {{0, 1}, {86400, 2}, {2 * 86400, 3}, {9 * 86400, 3}, {-2 * 86400, 0}};
    for (auto c : cases) {
        PlayerShopFirstPurchase state;
        state.is_purchase = true;
        state.first_purchase_at = now - c.purchaseAgo;
        EXPECT_EQ(state.CanGetDay(), c.day) << c.purchaseAgo;
        // A purchase the servers date after today reaches no day yet.
        EXPECT_EQ(state.CanGetReward(), c.day > 0) << c.purchaseAgo;
        state.reward_day = c.day;
        EXPECT_FALSE(state.CanGetReward());
    }
}

TEST_F(ShopDataTest, TheChinaBuildSellsNothingOfItsProviders) {
    foundation::Setting::buildType = foundation::BuildType::china;
    InAppDataSet::InitModel(Json::parse(R"({"in_app_data_set":{
        "in_app_provider_model":[{"provider":"googleplay","key":"a","code":"c","available":true}]}})"));
    ASSERT_TRUE(InAppDataSet::GetInAppProviderModel("a"));
    EXPECT_FALSE(InAppDataSet::GetInAppProviderModel("a")->available);
}

TEST_F(ShopDataTest, InGameShopTablesKeepTableOrderAndTheRouletteSumsEveryRow) {
    ShopDataSet::InitModel(Json::parse(R"({"shop_data_set":{
        "shop_const_model":{"mileage_roulette_id":1,"mileage_roulette_cost":100,"mileage_roulette_limit":20},
        "shop_token_model":[{"shop_type":"Arena","id":2},{"shop_type":"Arena","id":1},{"shop_type":"Guild","id":1}],
        "shop_skin_model":[{"id":4,"tab_type":"HeroSkin","is_active":true},{"id":5,"tab_type":"Costume"}],
        "shop_skin_item_model":[{"shop_id":4,"reward_type":"Cash"},{"shop_id":4,"reward_type":"HeroSkin","reward_id":201}],
        "mileage_roulette_model":[{"id":1,"idx":1,"weight":3,"reward_type":"Cash"},{"id":1,"idx":2,"weight":1},
                                  {"id":1,"idx":1,"weight":2,"reward_type":"Mana"}]}})"));
    auto arena = ShopDataSet::GetTokenModelList(ShopTokenType::Arena);
    ASSERT_EQ(arena.size(), 2u);
    EXPECT_EQ(arena[0]->id, 2);
    EXPECT_TRUE(ShopDataSet::GetTokenModelList(ShopTokenType::Friend).empty());
    auto wheel = ShopDataSet::GetMileageRouletteModelList(1);
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(wheel[0]->rewardType, foundation::ResultItemTarget::Mana) << "the later row in the earlier's place";
    EXPECT_EQ(ShopDataSet::GetMileageRouletteTotalWeight(1), 6);
    EXPECT_EQ(ShopDataSet::GetMileageRouletteTotalWeight(7), 0);
    EXPECT_EQ(ShopDataSet::GetSkinModel(4)->getSkinItemModel()->reward_id, 201);
    EXPECT_FALSE(ShopDataSet::GetSkinModel(5)->getSkinItemModel());
    EXPECT_EQ(ShopDataSet::GetSkinModel(5)->refreshType, ShopSkinRefreshType::Limited);
    EXPECT_EQ(arena[0]->refreshType, ShopTokenRefreshType::Always);

    ShopDataSet::SetPlayerShopToken(Json::parse(R"([{"shop_type":"Arena","id":2,"remain_count":1}])"));
    ShopDataSet::SetPlayerShopMileageRoulette(Json::parse(R"({"count":3})"));
    EXPECT_TRUE(ShopDataSet::GetPlayerShopToken(ShopTokenType::Arena, 2)->Model);
    ShopDataSet::InitModel(Json::parse(R"({"shop_data_set":{}})"));
    EXPECT_FALSE(ShopDataSet::GetPlayerShopToken(ShopTokenType::Arena, 2));
    EXPECT_EQ(ShopDataSet::GetPlayerShopMileageRoulette()->count, 3);
}

// An objective's name is read ignoring its case: a token item shown from a player level counts the player's level
// however the table writes the name.
TEST_F(ShopDataTest, ATokenItemsLevelObjectiveIsReadIgnoringCase) {
    ShopDataSet::InitModel(Json::parse(R"({"shop_data_set":{"shop_token_model":[
        {"shop_type":"Arena","id":1,"objective":"playerleveltotal","objective_value":5},
        {"shop_type":"Arena","id":2,"objective":"PlayerLevelTotal","objective_value":5},
        {"shop_type":"Arena","id":3,"objective":"PLAYERLEVELTOTAL","objective_value":7}]}})"));
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"level":6}})"));
    const struct {
        int id;
        bool met;
    } cases[] = {{1, true}, {2, true}, {3, false}};
    for (auto& c : cases) {
        auto row = ShopDataSet::GetTokenModel(ShopTokenType::Arena, c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(row->objective, "PlayerLevelTotal") << c.id;
        EXPECT_EQ(row->IsPurchaseObjectiveMet(), c.met) << c.id;
    }
}

TEST_F(ShopDataTest, TheSpendingCampaignReadsItsSettingsPagesAndClaims) {
    auto settings = [](const std::string& level, const std::string& start) {
        MoneySpentDataSet::InitModel(Json::parse(R"({"money_spent_model_set":{"const":[
            {"field":"money_spent_level","value":")" +
                                                 level + R"("},{"field":"money_spent_start","value":")" + start +
                                                 R"("},{"field":"money_spent_end","value":"2099-01-01 00:00:00"}]}})"));
    };
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"level":5}})"));
    settings("4", "2020-01-01 00:00:00");
    EXPECT_TRUE(MoneySpentDataSet::CanShowEntry());
    settings("abc", "2020-01-01 00:00:00");
    EXPECT_FALSE(MoneySpentDataSet::CanShowEntry());
    settings("4", "not a time");
    EXPECT_FALSE(MoneySpentDataSet::CanShowEntry());
    settings("6", "2020-01-01 00:00:00");
    EXPECT_FALSE(MoneySpentDataSet::CanShowEntry()) << "level 5 is below 6";

    // Claim-all before any page leaves an empty page; its own flag wins over "has_clear".
    MoneySpentDataSet::ApplyClaimAll(Json::parse(R"({"has_money_spent_clear":false,"has_clear":true})"));
    ASSERT_TRUE(MoneySpentDataSet::GetPageModel());
    EXPECT_FALSE(MoneySpentDataSet::HasClear());
    MoneySpentDataSet::ApplyPage(Json::parse(R"({"phase":"show","has_clear":true,"mission_list":[
        {"mission_id":7,"state":"CanClear","unlocked":true,"progress":3,
         "reward_item_list":[{"reward_type":"Cash","reward_value":100},{"reward_type":"nothing","reward_value":1},
                             {"reward_type":"","reward_value":1},{"reward_type":"none","reward_value":4}]},
        {"mission_id":8,"state":"CanClear","unlocked":true,"reward_item_list":[{"reward_type":"cash","reward_value":100}]},
        {"mission_id":9,"state":"CanClear","unlocked":false,"reward_item_list":[{"reward_type":"Cash","reward_value":5}]}]})"));
    EXPECT_TRUE(MoneySpentDataSet::GetPageModel()->IsShow());
    auto preview = foundation::ResultItemUtil::MergeResultItemList(MoneySpentDataSet::BuildClaimableRewardPreview());
    // A line naming no kind, or with no text, is left out; "none" names a kind and is kept.
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0]->target, foundation::ResultItemTarget::Cash);
    EXPECT_EQ(preview[0]->amount, 200);
    EXPECT_EQ(preview[1]->target, foundation::ResultItemTarget::None);
    EXPECT_EQ(preview[1]->amount, 4);
    MoneySpentDataSet::ApplyClaim(Json::parse(R"({"money_spent_claim":{"mission_id":7,"has_clear":false}})"));
    EXPECT_TRUE(MoneySpentDataSet::FindMission(7)->IsCleared());
    EXPECT_EQ(MoneySpentDataSet::FindMission(7)->progress, 3);
    EXPECT_FALSE(MoneySpentDataSet::HasClear());
    EXPECT_EQ(MoneySpentDataSet::FindMission(9)->GetClaimUiTypeIdx(), 1);
    MoneySpentDataSet::ApplyClaimAll(Json::parse(R"({"money_spent_claim_all":{"has_clear":true}})"));
    EXPECT_TRUE(MoneySpentDataSet::HasClear());
    EXPECT_EQ(MoneySpentDataSet::GetPageModel()->mission_list.size(), 3u) << "missions kept without a list";
}

// A device in a zone an hour east of UTC in winter and two in summer (2026-03-29 01:00 to 2026-10-25 01:00 UTC), its
// clock in January: a campaign's summer time is read with the summer offset, not today's. The shop's "now", the
// device clock, stays exact, also in the hour that the clocks' going back shows twice.
// A campaign time outside the fixed form is read by the neutral rules: with slashes, month, day and year, or a year
// written first.
TEST_F(ShopDataTest, ACampaignTimeWithSlashesReadsMonthDayAndYear) {
    int64_t fixed = MoneySpentConst::ParseTimeToUnix("2025-01-15 10:00:00");
    ASSERT_GT(fixed, 0);
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {{"1/15/2025 10:00:00", fixed},  {"01/15/2025 10:00:00", fixed},
                 {"2025/01/15 10:00:00", fixed}, {"1/15/2025", MoneySpentConst::ParseTimeToUnix("2025-01-15 00:00:00")},
                 {"15/01/2025 10:00:00", 0},     {"soon", 0}};
    for (auto& c : cases) EXPECT_EQ(MoneySpentConst::ParseTimeToUnix(c.text), c.expected) << c.text;
}

// A day its month does not have is no date, in the fixed form and in the neutral one; a time before 1970 is read
// as one, before the epoch.
TEST_F(ShopDataTest, ACampaignTimeOnADayItsMonthLacksIsUnreadable) {
    const struct {
        const char* text;
        bool readable;
    } cases[] = {{"2025-02-29 10:00:00", false}, {"2024-02-29 10:00:00", true}, {"2025-04-31 00:00:00", false},
                 {"2025-04-30 23:59:59", true},  {"2/30/2025", false},          {"1900-02-29 00:00:00", false},
                 {"2000-02-29 00:00:00", true}};
    for (auto& c : cases) EXPECT_EQ(MoneySpentConst::ParseTimeToUnix(c.text) != 0, c.readable) << c.text;
    EXPECT_LT(MoneySpentConst::ParseTimeToUnix("1969-12-01 00:00:00"), 0);
}

TEST_F(ShopDataTest, ACampaignTimeIsReadInTheZoneOffsetOfItsOwnDate) {
    struct SummerTimeClock : engine::ManualClock {
        int utcOffsetMinutes(int64_t wallMillis) override {
            return wallMillis >= 1774746000000LL && wallMillis < 1792890000000LL ? 120 : 60;
        }
    };
    auto clock = std::make_shared<SummerTimeClock>();
    engine::Clock::install(clock);
    EXPECT_EQ(MoneySpentConst::ParseTimeToUnix("2026-07-01 12:00:00"), 1782900000) << "10:00 UTC";
    EXPECT_EQ(MoneySpentConst::ParseTimeToUnix("2026-01-10 12:00:00"), 1768042800) << "11:00 UTC";
    for (int64_t wall : {1767225600LL, 1782900000LL, 1792888200LL /* 00:30 UTC, the first 02:30 */}) {
        clock->setWallMillis(wall * 1000);
        EXPECT_EQ(InAppDataSet::now(), wall);
    }
    engine::Clock::install(nullptr);
}

TEST_F(ShopDataTest, PrivilegeFeaturesReadTheirTypeIgnoringCaseAndTheLaterRowWins) {
    EXPECT_FALSE(PrivilegeDataSet::HasPrivilegeReturnBonus());
    EXPECT_EQ(PrivilegeDataSet::GetPrivilegeReturnBonusCount(), 0);
    PrivilegeDataSet::initModel(Json::parse(R"({"privilege_model_set":{
        "privilege_return_bonus":[{"id":1,"cash":50,"bonus":2}],
        "privilege_return_feature":[{"id":1,"feature_type":"incstartstage","feature_value":"3"},
            {"id":2,"feature_type":"IncStartStage","feature_value":"5"},{"id":3,"feature_type":"Nothing"},
            {"id":4,"feature_type":"IncMetalEarn","feature_value":""}]}})"));
    using foundation::FeatureType;
    EXPECT_EQ(PrivilegeDataSet::GetPrivilegeFeatureValue(FeatureType::IncStartStage), BBNumber(5));
    EXPECT_EQ(PrivilegeDataSet::GetPrivilegeFeatureValue(FeatureType::IncMetalEarn), BBNumber());
    EXPECT_EQ(PrivilegeDataSet::GetPrivilegeFeatureValue(FeatureType::IncSoulEarn), BBNumber());
    EXPECT_EQ(PrivilegeDataSet::GetReturnBonusModel(1)->cash, 50);
    EXPECT_TRUE(PrivilegeDataSet::HasPrivilegeReturnBonus());

    // Only a privileged player's return takes the privilege's row, and only for a choice the table holds.
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"level":2}})"));
    EXPECT_EQ(PlayerDataSet::GetVipReturnBonusModel(1), nullptr);
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"level":2,"has_vip_privilege":true}})"));
    ASSERT_NE(PlayerDataSet::GetVipReturnBonusModel(1), nullptr);
    EXPECT_EQ(PlayerDataSet::GetVipReturnBonusModel(1)->bonus, 2);
    EXPECT_EQ(PlayerDataSet::GetVipReturnBonusModel(2), nullptr);
}

}  // namespace

// A token purchase's reply must carry the item's new allowance and its reward lines: one that lost either is as good
// as none, so the transport fails it and tells the player, instead of the page offering again what the servers have
// sold out, or the purchase showing and paying nothing.
TEST_F(ShopDataTest, ATokenPurchaseReplyWithoutTheItemsAllowanceOrItsRewardsCannotBeUsed) {
    foundation::Response sound;
    sound.json = Json::parse(R"({"player_shop_token":{"shop_type":"Arena","id":2,"remain_count":0},"result":[]})");
    ShopLogic::AfterBuyToken(sound);
    ASSERT_EQ(ShopDataSet::GetPlayerShopTokenList().size(), 1u);
    EXPECT_EQ(ShopDataSet::GetPlayerShopTokenList().front()->remain_count, 0);
    foundation::Response damaged;
    damaged.json = Json::parse(R"({"result":[]})");
    EXPECT_ANY_THROW(ShopLogic::AfterBuyToken(damaged));
    // Nor without its reward lines: the purchase would show nothing and pay nothing into the holdings.
    damaged.json = Json::parse(R"({"player_shop_token":{"shop_type":"Arena","id":2,"remain_count":0}})");
    EXPECT_ANY_THROW(ShopLogic::AfterBuyToken(damaged));
}

}  // namespace shop_data_test
