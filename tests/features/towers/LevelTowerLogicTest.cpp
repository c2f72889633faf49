// The level tower's requests against scripted replies: the page and chest page merge calls in flight, the chest
// opening and the purchase drop them, the fight keeps its id from start to end, and failures give only the toasts
// of the codes they know.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "support/GameServerFixture.h"

namespace level_tower_logic_test {

using namespace features;
using engine::Json;
using L = LevelTowerLogic;

namespace {

// Runs the static LevelTowerLogic against replies scripted by action name. A test sets a reply,
// makes its calls and lets settle() finish them; it then compares the callbacks' counters, the
// recorded sent and forms lists, and what the reply left in LevelTowerDataSet. Logic and data set
// keep static state, so both are reset around a test, once the base fixture is up and again before
// it goes down. Calls made before the same settle() are the ones in flight together.
class LevelTowerLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        L::reset();
        LevelTowerDataSet::clear();
    }
    void TearDown() override {
        L::reset();
        LevelTowerDataSet::clear();
        ScriptedServerTest::TearDown();
    }
};

TEST_F(LevelTowerLogicTest, PageCallsInFlightMergeIntoOneRequest) {
    replies["level_tower/page"] = {200, R"({"player_level_tower":{"max_cleared_floor":9},"next_floor":{"id":10}})"};
    std::vector<int> order;
    // Three calls before settle() give one request. It runs its own callback and that of the last
    // caller to join, so 1 and 3 run and 2 is lost; a caller can't count on its success callback
    // here.
    L::Page([&] { order.push_back(1); }, false);
    L::Page([&] { order.push_back(2); }, true);
    L::Page([&] { order.push_back(3); }, false);
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"level_tower/page"}));
    EXPECT_EQ(order, (std::vector<int>{1, 3})) << "the third call replaced the second's callback";
    EXPECT_EQ(LevelTowerDataSet::getNextFloor()->id, 10);
    EXPECT_FALSE(L::isPageRequesting());

    expectErrors();
    replies["level_tower/page"] = {500, R"({"message":"boom"})"};
    order.clear();
    L::Page([&] { order.push_back(1); }, true);
    settle();
    EXPECT_TRUE(order.empty()) << "a failed page runs no callback";
    // The flag has to fall on failure too; left up, it would make later calls join a request that
    // has already ended.
    EXPECT_FALSE(L::isPageRequesting());

    // A caller that says where a failure leads is told, also when its call was merged into one in flight.
    L::Page([&] { order.push_back(1); }, true, [&] { order.push_back(-1); });
    L::Page([&] { order.push_back(2); }, false, [&] { order.push_back(-2); });
    settle();
    EXPECT_EQ(order, (std::vector<int>{-1, -2}));
    EXPECT_FALSE(L::isPageRequesting());
}

TEST_F(LevelTowerLogicTest, TheFightKeepsItsIdFromStartToEnd) {
    replies["level_tower/attack_start"] = {
        200, R"({"battle_id":77,"battle_duration_seconds":45,"player_level_tower":{"battle_floor":10}})"};
    replies["level_tower/attack_end"] = {200, R"({"player_level_tower":{"max_cleared_floor":10},"result":[]})"};
    EXPECT_EQ(L::BattleTimeLimitSeconds(), 120) << "nothing known: two minutes";
    int started = 0, ended = 0;
    // The start reply supplies id 77 and the limit of 45 seconds at its top level, but the floor
    // comes from battle_floor inside the player record.
    L::Start([&] { ++started; }, nullptr, 0);
    settle();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(L::BattleId, 77);
    EXPECT_EQ(L::BattleFloor, 10);
    EXPECT_EQ(L::BattleTimeLimitSeconds(), 45);
    L::End(true, 41250, [&] { ++ended; }, nullptr);
    settle();
    EXPECT_EQ(ended, 1);
    // The trailing ampersand pins the whole value: without it, battle_id=77 would also match an id
    // such as 771.
    EXPECT_NE(forms.back().find("battle_id=77&"), std::string::npos) << forms.back();
    EXPECT_NE(forms.back().find("is_win=True&"), std::string::npos) << forms.back();
    EXPECT_NE(forms.back().find("clear_ms=41250&"), std::string::npos) << forms.back();
    // A finished fight gives up its id, so a later end can't be booked on fight 77.
    EXPECT_EQ(L::BattleId, 0);
    EXPECT_EQ(LevelTowerDataSet::getPlayerLevelTower()->max_cleared_floor, 10);

    expectErrors();
    replies["level_tower/attack_start"] = {406, R"({"message":"level_tower_floor_locked"})"};
    int failed = 0;
    L::Start(nullptr, [&] { ++failed; }, 0);
    settle();
    EXPECT_EQ(failed, 1);
    // End still sends a request after a refused start, with id 0, and accepts null callbacks.
    L::End(false, 0, nullptr, nullptr);
    settle();
    EXPECT_NE(forms.back().find("battle_id=0&"), std::string::npos) << "after a failed start the old id goes";
}

TEST_F(LevelTowerLogicTest, ChestOpeningAndPurchaseDropCallsInFlightAndToastKnownRefusals) {
    replies["level_tower/magicite_chest_open"] = {200, R"({"claim_count":2,"player_level_tower_daily":{}})"};
    int opened = 0, claimed = 0;
    // Both callbacks raise opened, so a count of 1 shows that the second call was dropped, not
    // queued or merged; claimed takes claim_count from the reply.
    L::MagiciteChestOpen([&](int count, const L::Lines&) { ++opened, claimed = count; }, nullptr);
    L::MagiciteChestOpen([&](int, const L::Lines&) { ++opened; }, nullptr);
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"level_tower/magicite_chest_open"}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(claimed, 2);

    replies["level_tower/shop_buy"] = {200, R"({"shop_list":[{"id":3,"bought_count":1}]})"};
    // A count of -3 is raised to 1, and the second purchase is dropped while the first is in
    // flight. A sent buy_count=1 shows both: 5 would mean the later call had won.
    L::ShopBuy(3, -3, nullptr, nullptr);
    L::ShopBuy(3, 5, nullptr, nullptr);
    settle();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(forms.back().find("buy_count=1&"), std::string::npos) << forms.back();
    EXPECT_EQ(LevelTowerDataSet::getShop(3)->bought_count, 1);

    expectErrors();
    replies["level_tower/shop_buy"] = {406, R"({"message":"something_else"})"};
    int failed = 0;
    L::ShopBuy(3, 1, nullptr, [&] { ++failed; });
    settle();
    EXPECT_EQ(failed, 1) << "an unknown refusal shows nothing but still fails";
    EXPECT_FALSE(L::isShopBuyRequesting());

    // The toast functions answer with their text, so empty stands for no toast: an unknown code
    // and a missing one stay silent.
    EXPECT_FALSE(L::PlayShopBuyFailToast(std::string("level_tower_shop_buy_limit")).empty());
    EXPECT_TRUE(L::PlayShopBuyFailToast(std::string("something_else")).empty());
    EXPECT_FALSE(L::PlayMagiciteChestOpenFailToast(std::string("magicite_mine_not_cleared")).empty());
    EXPECT_TRUE(L::PlayMagiciteChestOpenFailToast(std::nullopt).empty());
    EXPECT_FALSE(L::PlayRankListFailToast(std::string("level_tower_not_started")).empty());

    // Why no chest can be opened: the mine comes first, then the day's chests being gone.
    auto chests = engine::makeRef<MagiciteChestInfo>();
    EXPECT_EQ(L::PlayDailyChestUnavailableToast(chests),
              L::PlayMagiciteChestOpenFailToast(std::string("magicite_mine_not_cleared")));
    chests->mine_stage = 3;
    EXPECT_EQ(L::PlayDailyChestUnavailableToast(chests),
              L::PlayMagiciteChestOpenFailToast(std::string("level_tower_magicite_chest_limit")));
    EXPECT_TRUE(L::PlayDailyChestUnavailableToast(nullptr).empty());
}

// A shop reply that repeats a shop id is one error, told once under the shop's own words with what was wrong, and
// the page and the purchase go on: the callbacks run and the rows already held stay.
TEST_F(LevelTowerLogicTest, AShopReplyThatRepeatsAnIdIsOneErrorAndGoesOn) {
    // This good reply seeds row 3, which must outlast the two bad replies below.
    replies["level_tower/shop_page"] = {200, R"({"shop_list":[{"id":3,"bought_count":0}]})"};
    L::ShopPage(nullptr, nullptr);
    settle();
    ASSERT_NE(LevelTowerDataSet::getShop(3), nullptr);

    expectErrors();
    struct Case {
        const char* action;
        std::function<void(int&)> send;
    } cases[] = {
        {"level_tower/shop_page", [](int& done) { L::ShopPage([&done] { ++done; }, nullptr); }},
        {"level_tower/shop_buy", [](int& done) { L::ShopBuy(3, 1, [&done](const L::Lines&) { ++done; }, nullptr); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Draining first keeps errors from the previous case out of the count below.
        takeErrors();
        replies[c.action] = {200, R"({"shop_list":[{"id":5},{"id":5}]})"};
        // done is captured by reference, so settle() must finish the request before the loop body
        // ends.
        int done = 0;
        c.send(done);
        settle();
        EXPECT_EQ(done, 1) << "the caller still hears of the reply";
        auto errors = takeErrors();
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind("[LevelTower] shop 响应解析失败", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("id=5"), std::string::npos) << errors[0];
        EXPECT_NE(LevelTowerDataSet::getShop(3), nullptr) << "the rows already held stay";
    }
}

}  // namespace

}  // namespace level_tower_logic_test
