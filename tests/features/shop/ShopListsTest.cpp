// What the shop's lists show and in which order: the package tabs put sold-out entries last and hide later chain
// steps, the repeat-purchase popup counts its sets and orders its steps, the skin shop sorts and filters, and the
// roulette's odds and landing angles.
#include <gtest/gtest.h>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/screens/bonus/PopupFirstPurchase.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "features/shop/screens/inapp/PopupShopInAppPurchase.h"
#include "features/shop/screens/skin/PageShopSkinVer3.h"
#include "features/shop/screens/token/PageShopMileage.h"
#include "foundation/core/Setting.h"

namespace shop_lists_test {

using namespace features;
using engine::Json;

namespace {

// Fixture for static tables that outlive a test: each test starts from an empty catalogue and an
// empty in-game shop. The pass and islands tables are not cleared here, so a test that fills them
// has to empty them itself.
class ShopListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider rows loaded in these tests are all named "ambrisk", so the build is set to
        // match before a test loads its tables.
        foundation::Setting::buildType = foundation::BuildType::ambrisk;
        InAppDataSet::clear();
        ShopDataSet::clear();
    }
    // The build type is shared by the whole test program. It goes back to a fixed value, korean,
    // not to whatever was set before SetUp.
    void TearDown() override { foundation::Setting::buildType = foundation::BuildType::korean; }
};

TEST_F(ShopListsTest, PackageTabsListBuyableEntriesFirstAndOnlyAChainsFirstStep) {
    // Keys x and y have no provider row at all, yet 13 is expected in the list. What hides 12 is a
    // row that says available is false.
    InAppDataSet::InitModel(Json::parse(R"({"in_app_data_set":{
        "in_app_provider_model":[{"provider":"ambrisk","key":"a","code":"a","available":true},
                                 {"provider":"ambrisk","key":"b","code":"b","available":true},
                                 {"provider":"ambrisk","key":"gone","code":"g","available":false}],
        "shop_in_app_product_model":[{"id":1,"product_type":"Package"},{"id":2,"product_type":"Chain"}],
        "shop_in_app_model":[{"id":10,"shop_type":"Package","product_id":1,"key":"a","buy_count":1,"order":1},
                             {"id":11,"shop_type":"Package","product_id":1,"key":"b","order":2},
                             {"id":12,"shop_type":"Package","product_id":1,"key":"gone","order":3},
                             {"id":13,"shop_type":"Package","tab_type":"Chain","group_id":5,"product_id":2,"key":"x","buy_count":1,"order":4},
                             {"id":14,"shop_type":"Package","tab_type":"Chain","group_id":5,"step_up_id":13,"product_id":2,"key":"y","buy_count":1,"order":5}]}})"));
    // The counter has to come after the catalogue, because loading a catalogue drops every
    // counter. One purchase against a buy_count of 1 sells out entry 10, which would otherwise
    // lead the list with its order of 1.
    InAppDataSet::setInappUserList(Json::parse(R"({"inapp_user":[{"shop_inapp_id":10,"buy_count":1}]})"));
    std::vector<int> ids;
    for (auto& e : PanelShopInAppPackageVer3::ListedEntries(ShopInAppType::Package)) ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{11, 13, 10})) << "unavailable 12 and later step 14 are left out; sold-out 10 last";
}

TEST_F(ShopListsTest, RepeatPurchaseSetsAndStepsFollowTheMissionStates) {
    // The table holds steps of set 1 only, so the counts of 3 and 4 expected below come from the
    // mission rows and not from this table.
    InAppDataSet::InitModel(Json::parse(R"({"in_app_data_set":{"shop_repeat_purchase":[
        {"id":1,"idx":1},{"id":1,"idx":2},{"id":1,"idx":3}]}})"));
    auto missions = [](const std::string& rows) {
        InAppDataSet::SetPlayerShopRepeatPurchaseMission(Json::parse("[" + rows + "]"));
    };
    missions("");
    EXPECT_EQ(PopupShopRepeatPurchase::SetCount(), 2) << "sets 1 and 2 always show";
    missions(R"({"id":3,"idx":1,"state":"Ready"})");
    EXPECT_EQ(PopupShopRepeatPurchase::SetCount(), 3);
    missions(R"({"id":3,"idx":1,"state":"Clear"},{"id":4,"idx":1,"state":"Ready"})");
    EXPECT_EQ(PopupShopRepeatPurchase::SetCount(), 4);
    // Step 3 is given no mission row, to show that it ranks as in progress, between the claimable
    // step 2 and the claimed step 1.
    missions(R"({"id":1,"idx":1,"state":"Clear"},{"id":1,"idx":2,"state":"CanClear"})");
    std::vector<int> order;
    for (auto& s : PopupShopRepeatPurchase::StepsOf(1)) order.push_back(s->idx);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1})) << "claimable, then in progress (no mission), then claimed";
}

TEST_F(ShopListsTest, SkinTabsSortByOrderAndKeepOnlyWhatIsOnSale) {
    // Higher orders come first here, the reverse of the package tabs. Entry 4 is inactive and
    // entry 5's window closed two seconds after the epoch; if both were kept, the list would read
    // 2, 5, 4, 1, 3. Entries 1 and 3 share order 5 and stay in table order.
    ShopDataSet::InitModel(Json::parse(R"({"shop_data_set":{"shop_skin_model":[
        {"id":1,"tab_type":"Costume","order":5,"is_active":true},{"id":2,"tab_type":"Costume","order":9,"is_active":true},
        {"id":3,"tab_type":"Costume","order":5,"is_active":true},{"id":4,"tab_type":"Costume","order":7,"is_active":false},
        {"id":5,"tab_type":"Costume","order":8,"is_active":true,"start_at":1,"end_at":2}]}})"));
    std::vector<int> ids;
    for (auto& e : PanelShopSkinVer3Skin::ListedEntries(ShopSkinTabType::Costume, nullptr)) ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));
}

TEST_F(ShopListsTest, RouletteOddsAndLandingAngles) {
    // Zeros at the end of the decimals are dropped, so a quarter reads 25% and not 25.00%. 53/800
    // is 6.625%, the case that tells rounding a half up (6.63) from rounding it to even (6.62).
    const std::pair<float, const char*> rates[] = {
        {0.25f, "25%"},
        {1.f / 3.f, "33.33%"},
        {2.f / 3.f, "66.67%"},
        {0.5f, "50%"},
        // A half at the second decimal goes up, as every percentage of two decimals does: the single-precision
        // figure is read to its seven digits first, not widened with the digits below them.
        {53.f / 800.f, "6.63%"},
        {211.f / 800.f, "26.38%"}};
    for (auto [rate, text] : rates) EXPECT_EQ(PopupMileageRouletteRate::RateText(rate), text);
    // The expected ranges fit eight slots of 45 degrees, centred at 360 - 45 * index with 20
    // degrees either side. Slot 0 gives 340 to 380, left above 360 so that the minimum stays below
    // the maximum; slot 7 is centred at 45 and gives 25 to 65.
    EXPECT_FLOAT_EQ(PopupMileageRoulette::AngleOf(0).minValue, 340.f);
    EXPECT_FLOAT_EQ(PopupMileageRoulette::AngleOf(0).maxValue, 380.f);
    EXPECT_FLOAT_EQ(PopupMileageRoulette::AngleOf(7).minValue, 25.f);
    EXPECT_FLOAT_EQ(PopupMileageRoulette::AngleOf(7).maxValue, 65.f);
    // Unclamped, index 12 would be centred at -180 by the same sum.
    EXPECT_FLOAT_EQ(PopupMileageRoulette::AngleOf(12).minValue, 25.f) << "past the last slot: the last slot";
}

// A pass's purchase popup lists the gold track it sells: a contents pass its levels' gold rewards, a season pass
// those of the player's running season, an islands pass its columns of the season's levels, each with the "total"
// label.
TEST_F(ShopListsTest, APassListsTheGoldRewardsOfItsLevels) {
    PassDataSet::InitModel(Json::parse(R"({"pass":{
        "model_contents_level":[{"pass_id":2,"level":1,"gold_reward_type":"Cash","gold_reward_value":50},
                                {"pass_id":2,"level":2,"gold_reward_type":"Magicite","gold_reward_value":7}],
        "model_season":[{"id":4,"content_id":9}],
        "model_season_level":[{"pass_id":4,"content_id":9,"level":1,"gold_reward_type":"Mana","gold_reward_value":3}]}})"));
    // Season lines depend on this state as well as on the tables: pass 4 with content 9 matches
    // the one season level row loaded above.
    PassDataSet::SetPlayerPassSeason(Json::parse(R"({"pass_id":4,"content_id":9})"));
    // Entry and product are built by hand and never enter the catalogue. The entry carries nothing
    // but its id, which matters for the islands passes alone; the others use the default of 40.
    auto lines = [](const char* product, int entryId = 40) {
        ShopInAppModel entry;
        entry.id = entryId;
        ShopInAppProductModel p;
        p.setdata(Json::parse(product));
        std::vector<std::string> out;
        // Each line becomes "kind amount bonus", so "Cash 50 2" is 50 Cash with a bonus field of
        // 2.
        for (auto& l : PopupShopInAppPurchasePackage::LinesOf(entry, p))
            out.push_back(std::string(engine::enumName(l.item->rewardType)) + " " +
                          std::to_string(l.item->reward_value) + " " + std::to_string(l.bonus));
        return out;
    };
    // For this product reward_id names the pass, and the lines follow its levels in order.
    EXPECT_EQ(lines(R"({"id":5,"product_type":"Pass","reward_type":"PassContents","reward_id":2})"),
              (std::vector<std::string>{"Cash 50 2", "Magicite 7 2"}));
    EXPECT_EQ(lines(R"({"id":6,"product_type":"Pass","reward_type":"PassSeason","reward_id":4})"),
              (std::vector<std::string>{"Mana 3 2"}));
    EXPECT_TRUE(lines(R"({"id":7,"product_type":"Pass","reward_type":"PassSeason","reward_id":8})").empty())
        << "no running season of that pass, no lines";
    // The islands passes: the advanced one its levels' second reward, the premium one their third, the bundle both.
    IslandsDataSet::ApplyPassPage(Json::parse(R"({"islands_pass_list":[
        {"level":1,"reward2_type":"Cash","reward2_value":20,"reward3_type":"Magicite","reward3_value":4},
        {"level":2,"reward2_type":"Cash","reward2_value":30}]})"));
    // One product serves all three islands passes, so only the entry id (666, 667 or 668) decides
    // which reward columns are listed.
    const char* islands = R"({"id":8,"product_type":"Pass","reward_type":"PassIslands"})";
    EXPECT_EQ(lines(islands, 666), (std::vector<std::string>{"Cash 20 2", "Cash 30 2"}));
    // Level 2 has no third reward and adds no line, not an empty one.
    EXPECT_EQ(lines(islands, 667), (std::vector<std::string>{"Magicite 4 2"}));
    // The bundle goes level by level, not column by column: both rewards of level 1 come before
    // level 2's.
    EXPECT_EQ(lines(islands, 668), (std::vector<std::string>{"Cash 20 2", "Magicite 4 2", "Cash 30 2"}));
    // A failed EXPECT does not end the test, so these closing loads still run after one.
    IslandsDataSet::ApplyPassPage(Json::parse(R"({"islands_pass_list":[]})"));
    PassDataSet::InitModel(Json::parse("{}"));
}

}  // namespace

}  // namespace shop_lists_test
