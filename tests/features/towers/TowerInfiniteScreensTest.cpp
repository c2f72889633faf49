// The endless tower's star shop and ranking as their screens read them: what a good costs and whether it is open,
// how a good's row shows it, which rows a ranking tab lists and how a row shows its rank and time, and a league's
// reward bands.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Kit.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/screens/PageTowerInfinite.h"
#include "features/contents/towers/screens/TowerInfiniteRanking.h"
#include "features/contents/towers/screens/TowerInfiniteShop.h"
#include "features/events/EventScreens.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"
#include "support/EngineFixture.h"

namespace tower_infinite_screens_test {

using namespace features;
using engine::Json;
using foundation::ResultItemTarget;

namespace {

/// Two goods of tower 1 (one wants best floor 50), and league 2 in three bands listed lowest first, whose reward
/// lists hold three, two and one rows (one of them names a reward row that does not exist).
const char* kTables = R"({"tower_model_set":{
  "tower_const_model":{"max_ticket":5,"ticket_tick":600,"try_count_infinite":3,"infinite_max_floor":90},
  "tower_model":[],"tower_boss_model":[],"tower_floor_model":[],"tower_infinite_model":[],
  "tower_infinite_boss_model":[],"tower_infinite_floor_model":[],"tower_infinite_grade_model":[],
  "tower_infinite_league_model":[{"id":1,"league":1,"tower_infinite_reward_list":"1"},
                                 {"id":7,"league":2,"tower_infinite_reward_list":"1 2 3"},
                                 {"id":6,"league":2,"tower_infinite_reward_list":"1 2"},
                                 {"id":5,"league":2,"tower_infinite_reward_list":"3 99"}],
  "tower_infinite_reward_model":[{"id":1,"reward_type":"Cash","reward_id":0,"reward_amount":100},
                                 {"id":2,"reward_type":"AwakenStone","reward_id":0,"reward_amount":5},
                                 {"id":3,"reward_type":"Magicite","reward_id":0,"reward_amount":700}],
  "tower_infinite_shop_model":[{"tower_id":1,"shop_id":1,"reward_type":"Magicite","reward_amount":"50","cost":20,
                                "max_buy_count":3},
                               {"tower_id":1,"shop_id":2,"reward_type":"AwakenStone","reward_amount":"5","cost":60,
                                "max_buy_count":10,"objective_value":50}]}})";

// This fixture runs on a plain test with no engine: its tests only read the static data sets and
// call static functions of the screens. Tests that open a layout or need frames belong in
// TowerInfiniteShopRowTest below.
class TowerInfiniteScreensTest : public ::testing::Test {
protected:
    // The season names tower 1, the tower both goods belong to. The best floor of 49 is one short
    // of the 50 that good 2 asks for, so raising it by a single floor crosses the limit.
    void SetUp() override {
        TowerDataSet::initModel(Json::parse(kTables));
        TowerDataSet::setTowerInfiniteSeason(Json::parse(R"({"id":3,"state":"running","tower_id":1})"));
        TowerDataSet::setPlayerTowerInfinite(Json::parse(R"({"season_id":3,"best_floor":49,"star":130})"));
    }
    // Both data sets are static, so without clearing them the rows set here would still be there
    // for the next test in the process.
    void TearDown() override {
        TowerDataSet::clear();
        RankingDataSet::Clear();
    }
    static Ref<TowerInfiniteShopModel> good(int shopId) { return TowerDataSet::getTowerInfiniteShopModel(1, shopId); }
    // Builds a ranking reply of count rows ranked 1 to count, with rankKey naming the field that
    // holds the place. For example, rows(2, "rank") gives players 50001 and 50002 with "rank" 1
    // and 2, and a count of 0 gives an empty array.
    static Json rows(int count, const char* rankKey) {
        std::string list = "[";
        for (int r = 1; r <= count; ++r)
            list += std::string(r > 1 ? "," : "") + R"({"player_id":)" + std::to_string(50000 + r) +
                    R"(,"name":"P","level":5,")" + rankKey + R"(":)" + std::to_string(r) + "}";
        return Json::parse(list + "]");
    }
};

// The good is built anew after each change to the player's data, because the purchases and the
// lock are read when TowerInfiniteShopGood is called. The stock text is what is left over the
// limit: 3 - 0 gives "3/3", and with two bought 3 - 2 gives "1/3".
TEST_F(TowerInfiniteScreensTest, AGoodIsPaidInStarsAndCountsThePurchasesAndTheBestFloor) {
    auto open = TowerInfiniteShopGood(*good(1));
    EXPECT_EQ(open.costType, foundation::ResultItemTarget::TowerInfiniteStar);
    EXPECT_EQ(open.buyCount, 0) << "never bought: the whole limit is left";
    EXPECT_EQ(ContentShop::StockText(open), "3/3");
    EXPECT_EQ(TowerInfiniteStars(), BBNumber(130)) << "the stars come from the player's endless tower";

    TowerDataSet::SetPlayerTowerInfiniteShop(Json::parse(R"([{"tower_id":1,"shop_id":1,"buy_count":2}])"));
    auto bought = TowerInfiniteShopGood(*good(1));
    EXPECT_EQ(ContentShop::StockText(bought), "1/3");
    EXPECT_EQ(ContentShop::StockLook(bought, false), ContentShop::OnSale);

    auto locked = TowerInfiniteShopGood(*good(2));
    EXPECT_TRUE(locked.locked()) << "best floor 49 is below the 50 asked";
    EXPECT_EQ(ContentShop::StockLook(locked, false), ContentShop::Locked);
    // The limit is inclusive: a best floor of exactly 50 opens the good that asks for 50.
    TowerDataSet::setPlayerTowerInfinite(Json::parse(R"({"season_id":3,"best_floor":50,"star":130})"));
    EXPECT_FALSE(TowerInfiniteShopGood(*good(2)).locked());
}

/// A good's row as the shop's list draws it.
class TowerInfiniteShopRowTest : public testing_support::EngineTest {
protected:
    // The data is loaded and the kits are installed before the root is made, so a slot loaded
    // under it finds its component classes and its goods.
    void SetUp() override {
        EngineTest::SetUp();
        TowerDataSet::initModel(Json::parse(kTables));
        TowerDataSet::setTowerInfiniteSeason(Json::parse(R"({"id":3,"state":"running","tower_id":1})"));
        TowerDataSet::setPlayerTowerInfinite(Json::parse(R"({"season_id":3,"best_floor":49,"star":130})"));
        installKit();
        testing_support::installEventScreens();  // the reward cells
        installTowers();
        ui = testing_support::makeScreenRoot();
    }
    // The root is released and one frame is run while the engine fixture and the tower data still
    // stand. The data is cleared only after that, and the base class goes last.
    void TearDown() override {
        ui.reset();
        frames(1);
        TowerDataSet::clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(TowerInfiniteShopRowTest, ASoldOutOrLockedGoodSaysSoInItsStockLookAndKeepsItsButtonsLook) {
    expectErrors();  // the reward icons are not packed here
    // The slot's layout is shared by the content shops, so a one-line layout text pulls it in and
    // sets the class to the endless tower's slot. The component can then be fetched by that class.
    auto* root =
        engine::Layouts::loadText("probe-tower-shop-slot.xml",
                                  R"(<use layout="shop/Slot-ContentShop" class="SlotTowerInfiniteShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotTowerInfiniteShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    TowerDataSet::SetPlayerTowerInfiniteShop(Json::parse(R"([{"tower_id":1,"shop_id":1,"buy_count":3}])"));
    // Good 1 has all 3 of its 3 purchases used, and good 2 wants floor 50 against a best floor of
    // 49. The order matters: the slot is left showing good 2, which is the one the refusal is read
    // from after the loop.
    const struct {
        int shopId;
        int look;
    } cases[] = {{1, ContentShop::SoldOut}, {2, ContentShop::Locked}};
    for (const auto& c : cases) {
        // One slot serves both cases, as a list row does when it is given another good, so the
        // second look has to replace the first.
        slot->OnActivate(*SlotTowerInfiniteShop::MakeParam(TowerDataSet::getTowerInfiniteShopModel(1, c.shopId)));
        EXPECT_EQ(slot->_stockType->currentId, c.look) << c.shopId;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the stock look tells it: " << c.shopId;
    }
    // Good 2 costs 60 and the player holds 130 stars, so the price cannot be the reason for the
    // refusal and the text has to come from the floor condition.
    EXPECT_EQ(slot->Refusal(), "SERVER_event_shop_lack_objective_count_2") << "the stars pay; the floor refuses";
}

/// Runs the screen manager's routines for the screens opened here.
class ScreenRunner : public engine::Component {
    COMPONENT(ScreenRunner)
};

/// Stands in for the reward list and keeps the lines it was opened with.
class RecordingRewardList : public UIBase {
    COMPONENT(RecordingRewardList)
public:
    // Holds the lines of the latest opening only, since each activation overwrites them.
    std::vector<foundation::ResultItemRef> lines;
    void onActivate(const ParamRef& p) override {
        // A parameter without "reward_list" gives an empty list instead of failing, but the
        // parameter object itself has to be there.
        lines = p->getOr<std::vector<foundation::ResultItemRef>>("reward_list", {});
    }
};
// The counter stands outside the test because the subscriber is a plain function, which can
// capture nothing. Each test that uses it has to set it to zero first.
int shopTold = 0;
void countShopTold() { ++shopTold; }

// A purchase shows the lines as the servers sent them, two of one kind as two, and tells the shop once more.
TEST_F(TowerInfiniteShopRowTest, APurchaseShowsTheLinesAsSentAndTellsTheShop) {
    expectErrors();  // the reward icons are not packed here
    installRewards();
    // The recording class takes the name PopupRewardList after installRewards has run, so that the
    // install cannot put its own class back over it. The real class is registered again at the end
    // of the test.
    engine::ComponentRegistry::add("PopupRewardList", [] { return std::make_shared<RecordingRewardList>(); });
    // The instantiator is shared by the whole process, so it is kept here and put back at the end.
    // In the meantime a screen's path yields a bare object named after it, with no layout loaded.
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string& path) { return engine::GameObject::create(path); };
    auto screens = engine::GameObject::create("UI");
    screens->addComponent<engine::RectTransform>().stretch();
    screens->addComponent<engine::Canvas>();
    UIManager::init(screens->addComponent<ScreenRunner>());
    std::vector<UIManager::LayerEntry> layers;
    // The manager gets one object for each value of the layer enum. The entries hold raw pointers,
    // so it is the parent, screens, that keeps these objects alive and has to outlive the
    // manager's use of them.
    for (auto layer : engine::enumValues<UI::Layer>())
        layers.push_back({layer, engine::GameObject::create(engine::enumName(layer), screens.get()).get()});
    std::vector<UIPopupLayer*> depths;
    auto popups = engine::GameObject::create("LayerPopups", screens.get());
    // Each popup depth has its "Dim" child before the UIPopupLayer component is added, so the
    // component finds the child in place from the start.
    for (int i = 0; i < 4; ++i) {
        auto depth = engine::GameObject::create("Depth" + std::to_string(i), popups.get());
        engine::GameObject::create("Dim", depth.get());
        depths.push_back(&depth->addComponent<UIPopupLayer>());
    }
    UIManager::initLayer(layers, depths);
    auto* root = engine::Layouts::loadText("probe-tower-shop-bought.xml",
                                           R"(<use layout="shop/Slot-ContentShop" class="SlotTowerInfiniteShop"/>)",
                                           screens.get());
    auto* slot = root ? root->getComponent<SlotTowerInfiniteShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    slot->OnActivate(*SlotTowerInfiniteShop::MakeParam(TowerDataSet::getTowerInfiniteShopModel(1, 1)));
    shopTold = 0;
    // Subscribing after the slot is activated keeps anything sent during its setup out of the
    // count, which then covers only AfterBuy and AfterPick.
    foundation::MM::sub(foundation::MMKey::TowerInfiniteShopBuy, &countShopTold);
    using foundation::ResultItemUtil;
    // Each call makes new result items, so the second showing cannot be affected by what the first
    // did to its lines. The amounts 5 and 7 differ so that a merge would show as a single line of
    // 12.
    auto two = [] {
        return std::vector<foundation::ResultItemRef>{ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 5),
                                                      ResultItemUtil::MakeResultItem(ResultItemTarget::Cash, 0, 7)};
    };
    slot->AfterBuy(two());
    // The list is opened through the manager's routines, so a few frames have to pass before it
    // can be fetched and its lines read.
    frames(3);
    auto* list = UIManager::get<RecordingRewardList>(UI::Type::RewardList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lines.size(), 2u) << "two lines of one kind stay two";
    EXPECT_EQ(shopTold, 1);
    // The list is hidden before the pick so that the next showing is a fresh opening, which runs
    // onActivate again and records the new lines.
    UIManager::hide(UI::Type::RewardList);
    frames(3);
    slot->AfterPick(two());
    frames(3);
    ASSERT_FALSE(list->lines.empty());
    EXPECT_EQ(list->lines.front()->amount, 5) << "the first line as sent, not the two merged";
    EXPECT_EQ(shopTold, 2);
    // The subscription is removed with the same function pointer it was made with, or the later
    // tests' purchases would go on raising the counter.
    foundation::MM::unsub(foundation::MMKey::TowerInfiniteShopBuy, &countShopTold);
    // The manager lets go of its layers before screens is released, because it was given raw
    // pointers to objects that screens owns.
    UIManager::reset();
    ResourceManager::instantiator() = saved;
    engine::ComponentRegistry::add<PopupRewardList>();
    screens.reset();
}

// The overall list of 250 rows is cut to 100, while the league list of 40 is under the cap and
// comes whole. The flag passed to RowsOf picks the list, and the differing sizes show which one
// was read.
TEST_F(TowerInfiniteScreensTest, ATabListsAtMostAHundredRowsRankedByItsOwnPlace) {
    RankingDataSet::setRankingTowerInfiniteList(rows(250, "rank"));
    RankingDataSet::setRankingTowerInfiniteLeagueList(rows(40, "league_rank"));
    auto all = PageTowerInfiniteRanking::RowsOf(false);
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front()->rank, 1);
    EXPECT_EQ(PageTowerInfiniteRanking::RowsOf(true).size(), 40u);

    // The two places differ on purpose, 57 overall and 2 in the league, so a mix-up of the two
    // fields cannot pass.
    RankingItemTowerInfinite row;
    row.rank = 57;
    row.league_rank = 2;
    EXPECT_EQ(SlotTowerInfiniteRanking::RankOf(row, true), 2);
    EXPECT_EQ(SlotTowerInfiniteRanking::RankOf(row, false), 57);
    // The time is rounded to at most two decimals, trailing zeros are dropped and thousands get a
    // comma: 12.345 gives "12.35", 12.5 stays "12.5" and 1234 has no decimal point at all.
    EXPECT_EQ(SlotTowerInfiniteRanking::ClearTimeText(12.345f), "12.35");
    EXPECT_EQ(SlotTowerInfiniteRanking::ClearTimeText(12.5f), "12.5");
    EXPECT_EQ(SlotTowerInfiniteRanking::ClearTimeText(1234.0f), "1,234");

    EXPECT_EQ(PageTowerInfiniteRanking::MyLeagueId(), 1) << "without an own row the first league stands";
    RankingDataSet::setMyRankingTowerInfinite(Json::parse(R"({"player_id":1,"rank":90,"league_id":6})"));
    EXPECT_EQ(PageTowerInfiniteRanking::MyLeagueId(), 6);
}

// League 2's rows stand in the table as ids 7, 6 and 5, and the bands come out in reverse. Row 5,
// "3 99", is first and keeps only reward 3; row 6 gives two rewards; row 7, "1 2 3", is last with
// three. Within a band the rewards keep the order of the text, so the last one of the last band is
// reward 3.
TEST_F(TowerInfiniteScreensTest, ALeaguesBandsShowTheLastListedFirstWithTheirRewards) {
    auto bands = PopupTowerInfiniteRankingReward::BandsOf(2);
    ASSERT_EQ(bands.size(), 3u);
    ASSERT_EQ(bands[0].size(), 1u) << "the unknown reward row is left out";
    EXPECT_EQ(bands[0][0]->id, 3);
    EXPECT_EQ(bands[1].size(), 2u);
    ASSERT_EQ(bands[2].size(), 3u);
    EXPECT_EQ(bands[2][2]->id, 3);
    EXPECT_EQ(PopupTowerInfiniteRankingReward::BandsOf(1).size(), 1u);
    // A league that is not in the table gives no bands, not an error.
    EXPECT_TRUE(PopupTowerInfiniteRankingReward::BandsOf(9).empty());
}

// The floor list reaches the end of the block of thirty above the best floor, never past the tower's top.
TEST_F(TowerInfiniteScreensTest, TheListEndsWithTheBlockOfThirtyAboveTheBestFloor) {
    // Each case is best floor, top floor and expected end, which works out as (best / 30 + 1) * 30
    // in whole numbers, capped at the top. A best floor of 29 gives 30, but 30 itself already
    // opens the next block and gives 60. For 40 the block would end at 60, and the top of 45 cuts
    // it.
    const int cases[][3] = {{0, 90, 30}, {29, 90, 30}, {30, 90, 60}, {59, 90, 60}, {40, 45, 45}};
    for (auto& [best, top, listed] : cases) EXPECT_EQ(PageTowerInfinite::MaxFloorOf(best, top), listed) << best;
}

}  // namespace

}  // namespace tower_infinite_screens_test
