// The farm requests against scripted replies: the form fields of the land actions, the checks that send nothing,
// the generic reply steps (merge, collect follow-up, steal results, visits), shop purchases and the boss's end.
#include <gtest/gtest.h>

#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmShopPayState.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "support/GameServerFixture.h"

namespace farm_logic_test {

using namespace features;
using engine::Json;

namespace {

// Drives FarmLogic's requests against replies scripted by path, and checks both what was sent and
// what the replies changed in FarmDataSet. A test fills `replies`, calls an action, runs settle()
// to let the exchange finish, then reads `sent` for the paths and `forms` for the form bodies.
// Actions stopped by a local check send nothing and show only in the callback counts. The data
// sets are static, so SetUp loads tables, player and farm page afresh and TearDown clears the page
// and the player.
std::string tables() {
    return R"({"farm_model_set":{"const":[{"field":"friend_max_count","value":"3"},{"field":"stealcrop_unlocklv","value":"2"}],
      "boss_monster":[],"boss_stage":[],"boss_seed_drop":[],"seed":[{"id":10101,"state":1,"quality":1}],"fruit":[],
      "steal_seed":[],"weight_factor":[],"seed_synthesize":[],"level":[],"level_exp":[],
      "shop":[{"id":1,"shop_type":"FarmToken","shop_id":4,"reward_type":"FarmSeed","reward_id":10101,"reward_value":2},
              {"id":1,"shop_type":"Cash","shop_id":5,"reward_type":"FarmWater","reward_value":3}],
      "boss_mileage_reward":[],"boss_monthly_reward":[],"boss_reward_content":[]}})";
}

class FarmLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        FarmLogic::reset();
        FarmDataSet::InitModel(Json::parse(tables()));
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":100,"level":20}})"));
        FarmDataSet::ApplyFarmPage(
            Json::parse(R"({"player_farm":{"player_id":100,"level":3,"exp":10,"token_count":50}})"));
    }
    void TearDown() override {
        FarmDataSet::ClearPlayerFarmPage();
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        ScriptedServerTest::TearDown();
    }
    // Puts the player on farm 200, whose owner has received 3 assists, equal to friend_max_count
    // in the tables, with 4 steals left today. The visit's own traffic is dropped at the end, so
    // the test that follows sees only its own requests in sent and forms.
    void visit200() {
        replies["farm/visit_page"] = {200, R"({"owner_player_farm":{"player_id":200,"assist_received_count":3},
            "owner_land_list":[{"land_index":1,"player_id":200}],"steal_daily":{"steal_daily_remain":4}})"};
        FarmLogic::VisitPage(200, nullptr);
        settle();
        sent.clear();
        forms.clear();
    }
};

TEST_F(FarmLogicTest, LandIndexesTravelAsJsonText) {
    // With true, the 0 and the second 4 are dropped and the order of first appearance stays, 4
    // before 2. With false, as below, a 0 is kept.
    EXPECT_EQ(FarmLogic::LandIndexJson({0, 4, 4, 2}, true), "[4,2]");
    EXPECT_EQ(FarmLogic::LandIndexJson({0}, false), "[0]");
    int called = 0;
    FarmLogic::Plant(std::vector<int>{0, -1}, 10101, [&] { ++called; });
    FarmLogic::Collect(std::vector<int>{}, [&] { ++called; });
    EXPECT_EQ(called, 2) << "nothing to send: called back at once";
    FarmLogic::Plant(std::vector<int>{3, 1, 3, 7}, 10101, [&] { ++called; });
    settle();
    // Passing owner 200 puts owner_player_id ahead of land_index; the sowing above passed no owner
    // and its form has none.
    FarmLogic::Fertilize(5, nullptr, 200);
    settle();
    EXPECT_EQ(forms,
              (std::vector<std::string>{"land_index=[3,1,7]&seed_id=10101&", "owner_player_id=200&land_index=[5]&"}));
    EXPECT_EQ(called, 3);
}

TEST_F(FarmLogicTest, AGenericReplyMergesAndFollowsAHarvestWithTheWarehouse) {
    replies["farm/collect"] = {200, R"({"player_farm":{"player_id":100,"exp":25},"land_list":[{"land_index":2}],
        "op_result_list":[{"land_index":2,"success":1,"dew_reward":8}],"dew_reward_total":8})"};
    replies["farm/warehouse_page"] = {200, R"({"warehouse_meta":{"unlocked_normal_slots":20}})"};
    int called = 0;
    FarmLogic::Collect(2, [&] { ++called; });
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"farm/collect", "farm/warehouse_page"})) << "exactly one follow-up";
    EXPECT_EQ(called, 1);
    // The total comes from the harvest's reply and must outlast the warehouse reply merged after
    // it.
    EXPECT_EQ(FarmDataSet::GetCollectDewRewardTotal(), 8);
    EXPECT_EQ(FarmDataSet::GetLand(2)->land_index, 2);
    EXPECT_TRUE(FarmDataSet::HasWarehousePageData());
}

TEST_F(FarmLogicTest, AVisitMovesTheOwnerAndAssistsRespectTheFriendsLimit) {
    visit200();
    EXPECT_EQ(FarmDataSet::CurrentFarmOwnerPlayerId(), 200);
    EXPECT_FALSE(FarmDataSet::OwnerStealDaily()) << "the reply named no owner record";
    int called = 0;
    // 3 assists received against a friend_max_count of 3 stop the watering before it is sent, yet
    // its callback runs. Fertilizing for the same friend is not held to that count and goes out.
    FarmLogic::Water(1, [&] { ++called; }, 200);
    FarmLogic::Fertilize(1, [&] { ++called; }, 200);
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"farm/fertilize"})) << "the friend had all the help a farm takes";
    EXPECT_EQ(called, 2);
}

TEST_F(FarmLogicTest, StealsAreCheckedBeforeTheyAreSent) {
    int called = 0;
    FarmLogic::StealFruit(1, 100, [&] { ++called; });
    visit200();
    FarmLogic::StealFruit(std::vector<int>{0}, 200, [&] { ++called; });
    EXPECT_EQ(called, 2) << "own farm, then no land";
    // The reply takes steal_daily_remain from 4 to 0 and marks land 1 as no longer stealable. The
    // same call below is therefore stopped locally: sent stays at one entry, though the callback
    // still runs.
    replies["farm/steal_fruit"] = {200, R"({"op_result_list":[{"land_index":1,"success":1,"seed_stolen":2}],
        "steal_daily":{"steal_daily_remain":0},"stealable_list":[{"land_index":1,"stealable":0,"self_stolen":1}]})"};
    FarmLogic::StealFruit(1, 200, [&] { ++called; });
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"farm/steal_fruit"}));
    EXPECT_EQ(FarmStealUtil::GetStealSeedStolenCount(FarmDataSet::LastStealOpResultList()), 2);
    FarmLogic::StealFruit(1, 200, [&] { ++called; });
    settle();
    EXPECT_EQ(sent.size(), 1u) << "no steals left today";
    EXPECT_EQ(called, 4);
}

TEST_F(FarmLogicTest, AShopPurchaseNamesItsSeedAndAddsItsCounters) {
    FarmDataSet::ApplyFarmResponse(Json::parse(R"({"farm_shop_turn":{"turn_id":1}})"), false);
    // The line names its target but no seed id, so the 10101 expected below can come only from
    // reward_id of the FarmToken row.
    replies["farm/shop_buy"] = {200, R"({"result":[{"type":"Acquire","target":"FarmSeed","amount":2}]})"};
    std::vector<int> ids;
    FarmLogic::ShopBuy(
        "FarmToken", 4, 3,
        [&](const FarmLogic::Lines& lines) {
            for (auto& l : lines) ids.push_back(l->reward_id);
        },
        7);
    settle();
    EXPECT_EQ(forms.back(), "shop_type=FarmToken&shop_id=4&pick_id=7&count=3&");
    EXPECT_EQ(ids, (std::vector<int>{10101})) << "the row's seed when the reply names none";
    replies["farm/shop_buy"] = {200, R"({"result":[{"type":"Acquire","target":"FarmWater","amount":3}]})"};
    // No pick id and a count of 1 leave both fields out of the form, where the purchase above sent
    // pick_id=7 and count=3.
    FarmLogic::ShopBuy("Cash", 5, 1, nullptr);
    settle();
    EXPECT_EQ(forms.back(), "shop_type=Cash&shop_id=5&");
    EXPECT_EQ(FarmDataSet::PlayerFarm()->water_count, 3);
    // The buy-several popup sees the row with its turn's purchases and its currency.
    FarmDataSet::ApplyFarmResponse(
        Json::parse(R"({"player_farm_shop":{"shop_type":"Cash","shop_id":5,"buy_count":2}})"), false);
    auto good = FarmShopGood(*FarmDataSet::GetActiveFarmShopItem("Cash", 5));
    EXPECT_EQ(good.buyCount, 2);
    // The row has no currency field of its own: the cost type follows its shop_type, Cash here and
    // FarmToken below.
    EXPECT_EQ(good.costType, foundation::ResultItemTarget::Cash);
    EXPECT_EQ(good.rewardType, foundation::ResultItemTarget::FarmWater);
    EXPECT_EQ(FarmShopGood(*FarmDataSet::GetActiveFarmShopItem("FarmToken", 4)).costType,
              foundation::ResultItemTarget::FarmToken);
}

TEST_F(FarmLogicTest, ASaleWithoutSlotsSendsNothingAndAFailedOneToastsItsCode) {
    int called = 0, failed = 0;
    // Unlike sowing or collecting with nothing to send, an empty sale does not run its callback:
    // called is still 0 at the end of the test.
    FarmLogic::FruitSell({}, false, 1, [&] { ++called; });
    EXPECT_TRUE(sent.empty());
    expectErrors();
    replies["farm/fruit_sell"] = {406, R"({"message":"farm_fruit_sell_limit_exceeded"})"};
    FarmLogic::FruitSell({2, 1003}, true, 0, [&] { ++called; }, [&] { ++failed; });
    settle();
    // Calling front() on an empty vector is undefined, so the test must stop here if nothing was
    // sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "farm/fruit_sell");
    EXPECT_EQ(forms.front(), "slot_index=[2,1003]&is_all=1&count=0&");
    EXPECT_EQ(sent, (std::vector<std::string>{"farm/fruit_sell", "player/main", "farm/page", "farm/warehouse_page"}))
        << "after the refusal the holdings and the farm are asked again";
    EXPECT_EQ(called, 0);
    EXPECT_EQ(failed, 1);
    // A caller that waits on a refusal is told of it apart: the servers' answer changed nothing. A lost reply may
    // hide a sale they made, and goes to the failure.
    int refused = 0;
    // The same 406 reply now goes to the third callback alone: refused becomes 1 and failed stays
    // at the 1 left by the sale above, which gave no such callback.
    FarmLogic::FruitSell({2}, false, 1, [&] { ++called; }, [&] { ++failed; }, [&] { ++refused; });
    settle();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(failed, 1);
    // Status 0 with no body plays the lost reply. Even with a refusal callback given it goes to
    // the failure, so failed rises to 2 and refused stays at 1.
    replies["farm/fruit_sell"] = {0, ""};
    FarmLogic::FruitSell({2}, false, 1, [&] { ++called; }, [&] { ++failed; }, [&] { ++refused; });
    settle();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(FarmLogic::GetFruitSellErrorToast("farm_fruit_sell_limit_exceeded"), "该果实今日出售已达上限（750）");
    // Any other code is shown as it stands, by its text or as the servers sent it (their message may be words). The
    // sale cap is told in the game's own words, whatever texts are laid over the packaged ones.
    foundation::Locale::localeDataSet(
        "told_in_words||Not enough.\nSERVER_odd_code||Refused.\nFARM.WAREHOUSE_SELL_LIMIT_EXCEEDED||Cap ({0})");
    // The bare code is itself a text key here, so its text is shown. odd_code has a text only
    // under its SERVER_ prefix, which is not used, so the code comes back unchanged.
    EXPECT_EQ(FarmLogic::GetFruitSellErrorToast("told_in_words"), "Not enough.");
    EXPECT_EQ(FarmLogic::GetFruitSellErrorToast("odd_code"), "odd_code");
    EXPECT_EQ(FarmLogic::GetFruitSellErrorToast("farm_fruit_sell_limit_exceeded"), "该果实今日出售已达上限（750）");
    foundation::Locale::localeDataSet("told_in_words||\nSERVER_odd_code||\nFARM.WAREHOUSE_SELL_LIMIT_EXCEEDED||");
}

TEST_F(FarmLogicTest, SynthesisCountsItsLinesAndTheBossEndFillsSeedIds) {
    // An amount may be text or a number, and the type may be in either case: both lines are
    // counted. 50 tokens less "30" leave 20, and 0 water less 4 is held at 0.
    replies["farm/seed_synthesize"] = {200, R"({"result":[{"type":"Consume","target":"FarmToken","amount":"30"},
        {"type":"consume","target":"FarmWater","amount":4}]})"};
    FarmLogic::SeedSynthesize(10101, 1, nullptr);
    settle();
    EXPECT_EQ(FarmDataSet::PlayerFarm()->token_count, 20);
    EXPECT_EQ(FarmDataSet::PlayerFarm()->water_count, 0) << "never below 0";
    // A seed line takes its id from bean.source_id when it has one, else from the battle's
    // seed_id: the first gives 30101, the second falls back to 20101.
    replies["farm/battle_end"] = {200, R"({"farm_boss_battle":{"stage_id":2,"attack_level":4,"seed_id":20101},
        "result":[{"type":"Acquire","target":"FarmSeed","amount":1,"bean":{"source_id":30101}},
                  {"type":"Acquire","target":"FarmSeed","amount":2}]})"};
    std::vector<int> ids;
    FarmLogic::BattleEnd(
        "b1", 12.5f, 4, 2, true,
        [&](const FarmLogic::Lines& lines) {
            for (auto& l : lines) ids.push_back(l->reward_id);
        },
        nullptr);
    settle();
    EXPECT_EQ(forms.back(), "battle_id=b1&clear_time=12.5&attack_level=4&stage_id=2&is_win=1&");
    EXPECT_EQ(ids, (std::vector<int>{30101, 20101}));
    EXPECT_EQ(FarmDataSet::LastBossAttackLevel(), 4);
    int held = 0;
    // The farm page brought no seeds, so the sum holds just the battle's lines: 1 and 2 make 3.
    for (auto& s : FarmDataSet::SeedList()) held += s->count;
    EXPECT_EQ(held, 3) << "boss seeds reach the seed list here";
}

TEST_F(FarmLogicTest, AFailedBattleStartRunsItsFailureAfterThePopup) {
    expectErrors();
    replies["farm/battle_start"] = {406, R"({"message":"lack_ticket"})"};
    std::string shown;
    auto saved = foundation::Comm::hooks().showSystemPopup;
    // Confirms at once, so that the failure callback, which comes after the popup, can run within
    // settle().
    foundation::Comm::hooks().showSystemPopup = [&](const std::string& text, std::function<void()> confirm) {
        shown = text;
        confirm();
    };
    int ok = 0, failed = 0;
    FarmLogic::BattleStart(1, [&] { ++ok; }, [&] { ++failed; });
    settle();
    // Put back only after settle(), since the popup comes with the reply, and before the checks,
    // since the replacement refers to a local of this test.
    foundation::Comm::hooks().showSystemPopup = saved;
    EXPECT_EQ(forms.back(), "stage_id=1&");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(shown.empty());
}

}  // namespace

}  // namespace farm_logic_test
