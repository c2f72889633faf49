// The farm data set: the table load and its caches, how a reply is read into the farm on screen (own or visited),
// lands and collects, the warehouse, the steal rules and their messages, seeds and the atlas with its bonus,
// dress-up, the shop's look-ups and the boss's formulas.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/ToastManager.h"
#include "support/EngineFixture.h"
#include "support/Journey.h"

namespace farm_data_test {

using namespace features;
using engine::Json;

namespace {

// The server clock is fixed, in seconds, so that ripeness, protection and guard times come out the
// same on any day the tests run.
constexpr int64_t kNow = 1767218390;

/// A small farm: two crops of quality 1 and 2, the seed of type 12, two levels, a shop turn and three looks.
std::string tables(const std::string& extraConst = "", const std::string& extraSets = "") {
    // Both arguments are spliced into the JSON as they are, so a non-empty one must start with a
    // comma: extraConst extends the const list, extraSets adds tables after the last one. Several
    // tables are out of order or repeat a key (two fruits for seed 10103, two weights for quality
    // 1), which the load test relies on.
    return R"({"farm_model_set":{
      "const":[{"field":"crop_protecttime","value":"0"},{"field":"base_steal_limit","value":"0.85"},
               {"field":"vip_add_slots","value":"2"},{"field":"friend_steal_limit_per_crop","value":"2"},
               {"field":"no_such_setting","value":"7"},{"field":"battle_time","value":"45"},"junk",{"field":"max_ticket"})" +
           extraConst + R"(],
      "boss_monster":[{"id":1,"monster_id":201,"base_hp":"1000"}],
      "boss_stage":[{"id":1,"monster_id":1,"unlock_level":30,"monster_level_max":8}],
      "boss_seed_drop":[{"id":1,"difficulty_id":1,"weight":5,"drop_seed":"10101  x 10201"},
                        {"id":2,"difficulty_id":1,"weight":20,"drop_seed":"10103 10203"},
                        {"id":3,"difficulty_id":1,"weight":20,"drop_seed":""},
                        {"id":4,"difficulty_id":1,"weight":1,"drop_seed":"10101"}],
      "seed":[{"id":10103,"state":3,"quality":1,"stage_time":0,"bonus_type":"Atk","bonus_value":0.1},
              {"id":10101,"state":1,"quality":1,"stage_time":100},{"id":10102,"state":2,"quality":1,"stage_time":200},
              {"id":10201,"state":1,"quality":2,"stage_time":300},{"id":10202,"state":2,"quality":2,"stage_time":-5},
              {"id":10203,"state":3,"quality":2,"stage_time":0},{"id":121103,"state":3,"quality":11}],
      "fruit":[{"id":1,"seed_id":10103,"single_value":4,"max_yield_fruit":10},
               {"id":2,"seed_id":10103,"single_value":9},{"id":3,"seed_id":10203,"single_value":-3}],
      "steal_seed":[{"seed_id":10103,"quality":1,"steal_seed_id":10101,"weight":10}],
      "weight_factor":[{"quality":1,"weight_factor":0.5},{"quality":1,"weight_factor":9}],
      "seed_synthesize":[{"id":1,"from_seed_id":10101,"to_seed_id":10201,"need_seed_amount":3}],
      "level":[{"id":1,"unlock_land_count":3},{"id":3,"unlock_land_count":4}],
      "level_exp":[{"id":2,"behavior":"water","exp":2},{"id":1,"behavior":"plant","exp":5}],
      "shop":[{"id":1,"shop_type":"FarmToken","shop_id":12,"reward_type":"FarmSeed","reward_id":10201,"objective":"StageClearBest"},
              {"id":1,"shop_type":"Cash","shop_id":1,"reward_type":"FarmTicket"}],
      "boss_mileage_reward":[{"id":1,"teams_required":9},{"id":2,"teams_required":3}],
      "boss_monthly_reward":[{"id":1,"start":5,"reward_list":"1 2"},{"id":2,"start":1}],
      "boss_reward_content":[{"id":1,"reward_type":"Cash","reward_amount":5}])" +
           extraSets + R"(}})";
}

// Passed as extraSets, hence the leading comma. Looks 101 and 102 share the windmill type, and the
// row ids differ from the dress ids the look-ups use.
const std::string kLooks = R"(,"dress_up":[{"id":1,"dress_id":101,"dress_type":"FarmDressUpWindmill","name":"Mill"},
      {"id":2,"dress_id":103,"dress_type":"FarmDressUpNeed"},{"id":3,"dress_id":102,"dress_type":"FarmDressUpWindmill"}])";

// The farm and player stores are static, so each test starts from a fresh table load and a known
// player and clears both afterwards. Player 100 is the account's own farm; records of 200 or 300
// belong to visited farms. The player's level 20 lies below the boss stage's unlock level of 30,
// which the party level lock depends on.
class FarmDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        foundation::TimeControl::setServerTime(kNow);
        FarmDataSet::InitModel(Json::parse(tables("", kLooks)));
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":100,"level":20}})"));
    }
    void TearDown() override {
        FarmDataSet::ClearPlayerFarmPage();
        PlayerDataSet::ClearSessionPlayerForAccountSwitch();
        EngineTest::TearDown();
    }
    // Replies are partial unless told otherwise: a full one replaces the page, a partial one is
    // merged into what is held.
    static void apply(const std::string& json, bool full = false) {
        FarmDataSet::ApplyFarmResponse(Json::parse(json), full);
    }
    // The indexes come in the list's own order, unsorted, so comparisons check the order as well.
    static std::vector<int> landIndexes() {
        std::vector<int> out;
        for (auto& l : FarmDataSet::LandList()) out.push_back(l->land_index);
        return out;
    }
    /// The own farm at level 12 with stealing open, then a visit of player 200 with the given lands.
    static void visit(const std::string& lands, const std::string& extra = "") {
        // The own page comes first because the visit reply does not carry the player's own level,
        // and stealing needs level 10 when no setting names another. The extra text follows the
        // land list inside the same object, so it too starts with a comma.
        apply(R"({"player_farm":{"player_id":100,"level":12}})", true);
        apply(R"({"owner_player_farm":{"player_id":200,"level":5},"owner_land_list":)" + lands + extra + "}");
    }
};

// Checks one load from end to end: how setting texts become numbers, which row wins when a key
// repeats, what order each list takes and what a missing field reads as. The entry "junk", the
// unknown setting and the row without a value do not stop the load.
TEST_F(FarmDataTest, TheTableLoadBuildsTheCachesAndKeepsTheReadersDefaults) {
    auto c = FarmDataSet::GetConstModel();
    // The model keeps the row's 0 as it stands; the 1800 comes in when ProtectSeconds reads it, so
    // the field and the reader differ here.
    EXPECT_EQ(c->crop_protecttime, 0) << "the reader's 1800 applies, not the row's";
    EXPECT_FLOAT_EQ(c->base_steal_limit, 0.85f);
    EXPECT_EQ(c->battle_time, 45);
    EXPECT_EQ(FarmStealUtil::ProtectSeconds(), 1800);
    // The table's 45 is used, not the 30 passed in.
    EXPECT_EQ(FarmDataSet::BattleTimeLimit(30), 45);
    // Seed caches: type 12 keeps all its digits; the quality 11 row is no harvestable crop.
    EXPECT_EQ(FarmDataSet::SeedByTypeDic().at(12).size(), 1u);
    EXPECT_EQ(FarmDataSet::GetSeedStageListByQualityLineKey(1211).size(), 1u);
    EXPECT_TRUE(FarmDataSet::GetFruitListByQuality(11).empty());
    ASSERT_EQ(FarmDataSet::GetSeedStageListBySeedId(10102).size(), 3u);
    EXPECT_EQ(FarmDataSet::GetSeedStageListBySeedId(10102)[0]->id, 10101) << "ascending ids";
    EXPECT_EQ(FarmDataSet::GetFruitListByQuality(1).front()->id, 10103);
    EXPECT_EQ(FarmDataSet::GetFruitModelBySeedId(10103)->id, 1) << "the first fruit of a seed wins";
    EXPECT_EQ(FarmDataSet::GetFruitModel(2)->single_value, 9);
    // The line's stage times are added up: 100 + 200 + 0 for type 1.
    EXPECT_EQ(FarmDataSet::GetTotalConfiguredGrowSeconds(10102), 300);
    EXPECT_EQ(FarmDataSet::GetTotalConfiguredGrowSeconds(10203), 300) << "negative stage times are skipped";
    // Drops by weight, ties in table order; id texts drop what is no number.
    auto drops = FarmDataSet::GetBossSeedDropList(1);
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ((std::vector<int>{drops[0]->id, drops[1]->id, drops[2]->id, drops[3]->id}),
              (std::vector<int>{2, 3, 1, 4}));
    // The text "10101  x 10201" yields two ids: the doubled blank and the x add nothing, not even
    // a 0.
    EXPECT_EQ(drops[2]->GetDropSeedList(), (std::vector<int>{10101, 10201}));
    EXPECT_TRUE(drops[1]->GetDropSeedList().empty());
    EXPECT_TRUE(FarmDataSet::GetBossSeedDropList(9).empty());
    EXPECT_EQ(FarmDataSet::GetStealWeightFactor(1), 0.5f) << "the first row of a quality";
    // A quality without a row gets the neutral factor 1.
    EXPECT_EQ(FarmDataSet::GetStealWeightFactor(3), 1.0f);
    // These lists do not share one sort key. Experience rows go by id, mileage rewards by
    // teams_required (3 before 9) and monthly rewards by start (1 before 5), so id 2 leads the
    // last two.
    EXPECT_EQ(FarmDataSet::GetLevelExpModelList().front()->behavior, "plant");
    EXPECT_EQ(FarmDataSet::GetBossMileageRewardList().front()->id, 2);
    EXPECT_EQ(FarmDataSet::GetBossMonthlyRewardList().front()->id, 2);
    EXPECT_EQ(FarmDataSet::GetBossMonthlyRewardModel(1)->GetRewardList(), (std::vector<int>{1, 2}));
    // Both shop rows have id 1 and both load, so a repeated id is accepted here, unlike in the
    // level table. A missing objective reads as NONE.
    EXPECT_EQ(FarmDataSet::GetShopModelList()[0]->objective, MissionObjective::StageClearBest);
    EXPECT_EQ(FarmDataSet::GetShopModelList()[1]->objective, MissionObjective::NONE);
    EXPECT_EQ(FarmDataSet::GetBossMonsterModel(1)->attribute, "Fire");
    EXPECT_EQ(FarmDataSet::GetBossMonsterModel(1)->base_hp, BBNumber(1000));
    EXPECT_EQ(FarmDataSet::GetBossMonsterModel(1)->base_atk, BBNumber::Zero);
    // Without looks the load still works.
    FarmDataSet::InitModel(Json::parse(tables()));
    EXPECT_FALSE(FarmDataSet::GetDressUpModel(101));
    EXPECT_TRUE(FarmDataSet::GetDressUpModelListByType("FarmDressUpWindmill").empty());
}

// A load can fail on a missing table, a setting that is no number, a repeated level id or an
// experience row without its behavior. The load is not undone as a whole, so the last part checks
// which tables changed.
TEST_F(FarmDataTest, ABrokenTableFailsTheLoad) {
    EXPECT_THROW(FarmDataSet::InitModel(Json::parse(R"({"farm_model_set":{"const":[]}})")), engine::GameError);
    EXPECT_THROW(FarmDataSet::InitModel(Json::parse(tables(R"(,{"field":"max_ticket","value":"many"})"))),
                 engine::GameError);
    std::string twice = tables();
    // The 7 characters replaced are the opening {"id":3 of the second level row. It becomes a
    // second id 1 and the JSON stays well formed.
    twice.replace(twice.find(R"({"id":3,"unlock_land_count")"), 7, R"({"id":1)");
    EXPECT_THROW(FarmDataSet::InitModel(Json::parse(twice)), engine::GameError) << "a level id twice";
    std::string nameless = tables();
    // The 19 characters removed include the comma after the value, so the row stays valid JSON and
    // fails for its missing name alone.
    nameless.replace(nameless.find(R"("behavior":"water",)"), 19, "");
    EXPECT_THROW(FarmDataSet::InitModel(Json::parse(nameless)), engine::GameError) << "an experience row unnamed";
    // A table that fails leaves it and those after it as they were; those before it are the new ones.
    FarmDataSet::InitModel(Json::parse(tables()));
    std::string broken = tables();
    auto cut = [&](const std::string& what, const std::string& with) {
        broken.replace(broken.find(what), what.size(), with);
    };
    // Two edits are made on either side of the load order: the weight table becomes a bare number
    // and fails, while the drop table, which is read earlier, loses one of its four rows. Three
    // drops with the old factor of 0.5 then show where the load stopped.
    cut(R"([{"quality":1,"weight_factor":0.5},{"quality":1,"weight_factor":9}])", "7");
    cut(R"({"id":2,"difficulty_id":1,"weight":20,"drop_seed":"10103 10203"},)", "");
    EXPECT_THROW(FarmDataSet::InitModel(Json::parse(broken)), engine::GameError);
    EXPECT_EQ(FarmDataSet::GetBossSeedDropList(1).size(), 3u) << "read before the broken table";
    EXPECT_EQ(FarmDataSet::GetStealWeightFactor(1), 0.5f) << "the broken table stays";
    EXPECT_EQ(FarmDataSet::GetStealSeedList(10103).size(), 1u);
}

// One chain of replies in which each step builds on the state before it. It keeps apart the
// player's own level, the record of the farm on screen and the owner's id, which are updated by
// different keys.
TEST_F(FarmDataTest, AVisitShowsTheOwnersFarmAndKeepsThePlayersOwnLevel) {
    apply(R"({"player_farm":{"player_id":100,"level":0}})", true);
    EXPECT_EQ(FarmDataSet::SelfFarmLevel(), 1) << "level 0 counts as 1";
    apply(R"({"player_farm":{"player_id":100,"level":7},"land_list":[{"land_index":2},{"land_index":1}]})", true);
    EXPECT_EQ(landIndexes(), (std::vector<int>{2, 1})) << "a full page keeps the reply's order";
    // The farm on screen becomes player 200's while the own level stays 7. Land 0 is kept in the
    // list but is not counted as unlocked, so three lands give a count of 2.
    apply(R"({"owner_player_farm":{"player_id":200,"level":3},
              "owner_land_list":[{"land_index":1,"player_id":200},{"land_index":2},{"land_index":0}]})");
    EXPECT_EQ(FarmDataSet::CurrentFarmOwnerPlayerId(), 200);
    EXPECT_EQ(FarmDataSet::UnlockLandCount(), 2);
    EXPECT_EQ(FarmDataSet::SelfFarmLevel(), 7);
    EXPECT_TRUE(FarmDataSet::IsVisitingOtherFarm());
    // The player's own record in a partial reply leaves the visited farm on screen.
    apply(R"({"player_farm":{"player_id":100,"level":8}})");
    EXPECT_EQ(FarmDataSet::PlayerFarm()->player_id, 200);
    // Lands 1, 2 and 0 are held. Land 1 is updated in place and 5 is added, and after the merge
    // the list is sorted, unlike after a full page.
    apply(
        R"({"owner_player_farm":{"player_id":200,"level":4},"land_list":[{"land_index":5},{"land_index":1,"seed_id":10101}]})");
    EXPECT_EQ(FarmDataSet::PlayerFarm()->level, 4);
    EXPECT_EQ(landIndexes(), (std::vector<int>{0, 1, 2, 5})) << "a partial reply merges by land index";
    EXPECT_EQ(FarmDataSet::GetLand(1)->seed_id, 10101);
    EXPECT_EQ(FarmDataSet::GetLand(2)->seed_id, -1) << "no seed key reads as no crop";
    // The null neither adds nor clears lands. The count is taken from the held lands with a
    // positive index, 1, 2 and 5, which makes 3.
    apply(R"({"owner_land_list":null})");
    EXPECT_EQ(landIndexes(), (std::vector<int>{0, 1, 2, 5})) << "an owner list that is no list brings no lands";
    EXPECT_EQ(FarmDataSet::UnlockLandCount(), 3) << "the owner's numbered lands still count";
    // A full page without any record clears it but keeps the owner.
    apply(R"({"unlock_land_count":"x"})", true);
    EXPECT_FALSE(FarmDataSet::PlayerFarm());
    EXPECT_EQ(FarmDataSet::CurrentFarmOwnerPlayerId(), 200);
    EXPECT_EQ(FarmDataSet::UnlockLandCount(), 0);
    EXPECT_TRUE(FarmDataSet::LandList().empty());
}

TEST_F(FarmDataTest, RepliesSetCountersCashAndTheBossState) {
    // The reply's cash_amount is the total of both kinds. Cash2 is held as it is and cash1 takes
    // the rest: 500 - 120 = 380.
    PlayerDataSet::setPlayerCash(Json::parse(R"({"cash1":0,"cash2":120})"));
    // The separate farmtoken_amount wins over the 5 in the farm record and may come as text. A
    // stage object in the reply does not set the last battle's stage id, which stays 0.
    apply(R"({"player_farm":{"player_id":100,"token_count":5},"farmtoken_amount":"40","farmticket_amount":"x",
              "cash_amount":500,"battle_id":"b-7","stage":{"id":1,"unlock_level":30},
              "farm_boss_battle":{"attack_level":6},"player_farm_boss_stage_summary_list":[{"stage_id":1,"highest_floor":4}]})");
    EXPECT_EQ(FarmDataSet::PlayerFarm()->token_count, 40);
    EXPECT_EQ(PlayerDataSet::playerCash()->cash1, 380);
    EXPECT_EQ(FarmDataSet::BossBattleId(), "b-7");
    EXPECT_EQ(FarmDataSet::LastBossAttackLevel(), 6);
    EXPECT_EQ(FarmDataSet::LastBossBattleStageId(), 0);
    EXPECT_EQ(FarmDataSet::GetBossStageHistoryHighestFloor(1), 4);
    EXPECT_EQ(FarmDataSet::GetBossStageHistoryHighestFloor(2), 0);
    apply(R"({"cash_amount":"500"})");
    // Cash2 alone now exceeds the total: 500 - 600 would be -100, and cash1 stops at 0.
    PlayerDataSet::setPlayerCash(Json::parse(R"({"cash1":0,"cash2":600})"));
    apply(R"({"cash_amount":"500"})");
    EXPECT_EQ(PlayerDataSet::playerCash()->cash1, 0);
    // Counts past the 32-bit range are no numbers: they leave what is held, and a null battle id reads as none.
    apply(R"({"farmtoken_amount":"5000000000","farmticket_amount":4294967297,"cash_amount":"4294968296",
              "unlock_land_count":"4294967298","battle_id":null})");
    EXPECT_EQ(FarmDataSet::PlayerFarm()->token_count, 40);
    EXPECT_EQ(FarmDataSet::PlayerFarm()->ticket_count, 0);
    EXPECT_EQ(PlayerDataSet::playerCash()->cash1, 0);
    EXPECT_EQ(FarmDataSet::UnlockLandCount(), 0);
    EXPECT_EQ(FarmDataSet::BossBattleId(), "");
    // The level lock holds below the stage's level and stays after the battle.
    EXPECT_TRUE(FarmDataSet::ShouldLockFarmBattlePartyLevelToOne());
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":100,"level":30}})"));
    EXPECT_FALSE(FarmDataSet::ShouldLockFarmBattlePartyLevelToOne());
}

// Lands 1 and 3 come from the server, and the level row opens 4, so 2 and 4 are filled in and the
// list ends up sorted.
TEST_F(FarmDataTest, PlaceholdersFillTheOwnFarmsOpenLandsOnly) {
    apply(R"({"player_farm":{"player_id":100,"level":3},"unlock_land_count":2,
              "land_list":[{"land_index":3,"seed_id":10101},{"land_index":1}]})",
          true);
    EXPECT_EQ(FarmDataSet::GetEffectiveUnlockLandCount(), 4) << "the level row opens more than the server counted";
    FarmDataSet::EnsurePlaceholderFarmLandsForUnlock();
    EXPECT_EQ(landIndexes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(FarmDataSet::GetLand(2)->id, 0);
    // A placeholder holds seed 0, while a land the server sent without a seed key reads -1. Code
    // that tests for an empty land has to accept both.
    EXPECT_EQ(FarmDataSet::GetLand(2)->seed_id, 0);
    // The own farm is at level 12 at this point, so the lands left out here are left out because
    // of the visit, not because of a low level.
    visit(R"([{"land_index":1,"player_id":200}])");
    FarmDataSet::EnsurePlaceholderFarmLandsForUnlock();
    EXPECT_EQ(landIndexes(), (std::vector<int>{1})) << "no placeholders on a visit";
}

// One rule tells a ripe crop by the servers' state, for the farm page and for stealing alike.
TEST_F(FarmDataTest, ALandsStateNamesItRipeInAnyCase) {
    struct Case {
        const char* status;
        bool ripe;
    } cases[] = {{"ripe", true},     {" Mature ", true}, {"READY", true}, {"harvest\n", true},
                 {"ripened", false}, {"growing", false}, {"", false},     {"  ", false}};
    // Surrounding blanks are trimmed and case is ignored, but the whole word must match: "ripened"
    // begins with a ripe word and still does not count.
    for (auto& c : cases) {
        PlayerFarmLand land;
        land.status = c.status;
        EXPECT_EQ(land.HasRipeStatus(), c.ripe) << '"' << c.status << '"';
    }
}

TEST_F(FarmDataTest, AssistsAreFoundByGrowthAndCountedOnSuccess) {
    // Two records share land 2 and differ by growth, so the land index alone does not settle which
    // one is meant.
    visit(R"([{"land_index":2,"player_id":200}])",
          R"(,"every_land_assist":[{"land_index":2,"growth_id":70},{"land_index":2,"growth_id":77,"water_count":1}])");
    EXPECT_EQ(FarmDataSet::GetEveryLandAssist(2, 77)->water_count, 1);
    EXPECT_EQ(FarmDataSet::GetEveryLandAssist(2, 99)->growth_id, 70) << "any growth when none matches";
    EXPECT_FALSE(FarmDataSet::GetEveryLandAssist(0, 70));
    // Land 4 succeeds twice in one reply and is counted twice. The failed land 5 and the index 0
    // create no record.
    auto twice = Json::parse(R"({"op_result_list":[{"land_index":4,"success":1},{"land_index":4,"success":1},
                                                   {"land_index":5,"success":0},{"land_index":0,"success":1}]})");
    FarmDataSet::ApplyEveryLandAssistOpResult("farm/water", twice);
    // The same reply under the plant operation must add nothing: the water count stays 2 and the
    // list holds the two records from the visit plus a new one for land 4.
    FarmDataSet::ApplyEveryLandAssistOpResult("farm/plant", twice);
    ASSERT_TRUE(FarmDataSet::GetEveryLandAssist(4, 0));
    EXPECT_EQ(FarmDataSet::GetEveryLandAssist(4, 0)->water_count, 2);
    EXPECT_EQ(FarmDataSet::EveryLandAssistList().size(), 3u);

    // The zero floor is applied after the addition, not before: -3 + 1 gives -2 and is raised to
    // 0. Raising first would have given 1.
    visit(R"([{"land_index":3,"player_id":200}])",
          R"(,"every_land_assist":[{"land_index":3,"growth_id":70,"water_count":-3,"fertilize_count":-1}])");
    auto once = Json::parse(R"({"op_result_list":[{"land_index":3,"success":1}]})");
    FarmDataSet::ApplyEveryLandAssistOpResult("farm/water", once);
    FarmDataSet::ApplyEveryLandAssistOpResult("farm/fertilize", once);
    EXPECT_EQ(FarmDataSet::GetEveryLandAssist(3, 70)->water_count, 0) << "one more than -3 is still below zero";
    EXPECT_EQ(FarmDataSet::GetEveryLandAssist(3, 70)->fertilize_count, 0);
}

// The totals are built from the result rows where there are some, and taken from the reply's own
// total where there are none.
TEST_F(FarmDataTest, ACollectReportsItsDewFruitAndLands) {
    auto reply = Json::parse(R"({"dew_reward_total":90,"op_result_list":[
        {"land_index":1,"success":1,"dew_reward":30,"fruit_reward":{"fruit_id":"1","quality":"2","count":"4"}},
        {"land_index":2,"success":0,"dew_reward":50}]})");
    FarmDataSet::ApplyCollectResponse(reply, true);
    // The successful land's 30 is the sum. The 50 of the failed land and the reply's total of 90
    // are both passed over.
    EXPECT_EQ(FarmDataSet::GetCollectDewRewardTotal(), 30);
    EXPECT_EQ(FarmDataSet::GetCollectFruitRewardTotal(), 4);
    EXPECT_EQ(FarmDataSet::LastCollectOpResultList()[0]->fruit_quality, 2);
    EXPECT_EQ(FarmDataSet::GetSuccessfulCollectLandIndexes(), (std::vector<int>{1}));
    EXPECT_TRUE(FarmDataSet::IsCollectLandSuccess(1));
    EXPECT_FALSE(FarmDataSet::IsCollectLandSuccess(2));
    // With an empty result list the reply's total is used, even written as text.
    FarmDataSet::ApplyCollectResponse(Json::parse(R"({"dew_reward_total":"90","op_result_list":[]})"), true);
    EXPECT_EQ(FarmDataSet::GetCollectDewRewardTotal(), 90);
    EXPECT_TRUE(FarmDataSet::IsCollectLandSuccess(7)) << "no results: every land counts as collected";
    // The second argument says whether the collect went through. With false, an empty result list
    // no longer means that the lands were collected.
    FarmDataSet::ApplyCollectResponse(Json::parse(R"({})"), false);
    EXPECT_FALSE(FarmDataSet::IsCollectLandSuccess(7));
    EXPECT_TRUE(FarmDataSet::GetSuccessfulCollectLandIndexes().empty());
}

// Normal slots count from 1 and VIP slots from 1001. The table's vip_add_slots of 2 makes 1001 and
// 1002, which explains the answers before and after the VIP flag changes.
TEST_F(FarmDataTest, TheWarehouseKnowsItsSpacePricesAndExpansion) {
    EXPECT_TRUE(FarmDataSet::HasWarehouseEmptySlot()) << "nothing known yet";
    EXPECT_FALSE(FarmDataSet::IsWarehouseExpandCooldown());
    // Both normal slots are filled and one VIP slot is in use, with no VIP yet. The finish time of
    // 1 lies far before the test's clock, so the expansion is over although its status still says
    // 1.
    apply(R"({"warehouse_meta":{"unlocked_normal_slots":2,"expand_status":1,"expand_finish_at":1},
              "warehouse_slot_list":[{"slot_index":1,"fruit_id":1,"count":5},{"slot_index":2,"fruit_id":3,"count":1},
                                     {"slot_index":1001,"fruit_id":1,"count":2}],"has_farm_vip":false})");
    EXPECT_FALSE(FarmDataSet::IsWarehouseExpandCooldown()) << "the finish time has passed";
    EXPECT_FALSE(FarmDataSet::HasWarehouseEmptySlot()) << "normal slots full, VIP ones out of reach";
    // A page without slots or meta keeps those already held. VIP may come as 1 as well as a
    // boolean, and a numeric week key is stored as text.
    FarmDataSet::ApplyWarehousePage(Json::parse(R"({"has_farm_vip":1,"futures_week_key":202701})"));
    EXPECT_TRUE(FarmDataSet::HasWarehouseEmptySlot()) << "slot 1002 is empty";
    EXPECT_EQ(FarmDataSet::FuturesWeekKey(), "202701");
    FarmDataSet::ApplyWarehousePage(Json::parse(R"({"futures_week_key":null})"));
    EXPECT_EQ(FarmDataSet::FuturesWeekKey(), "") << "a null week names none";
    EXPECT_EQ(FarmDataSet::GetWarehouseFruitTotalCount(1), 7) << "VIP fruit counts";
    // The list names slots, not fruits: slot 1 gives 5 x 4 and slot 1001 gives 2 x 4, together 28.
    // Slot 2 holds fruit 3, whose value of -3 is counted as 0, and slot 0 does not exist.
    EXPECT_EQ(FarmDataSet::GetBatchSellTotalIncomeEstimate({1, 1001, 2, 0}), 28) << "4 each, fruit 3 sells for 0";
    EXPECT_EQ(FarmDataSet::GetWarehouseFruitTotalSellPrice(FarmDataSet::GetWarehouseSlotByIndex(1).get(), 0), 0);
    // An object where a list belongs empties the warehouse, unlike a null owner_land_list, which
    // leaves the lands alone.
    apply(R"({"warehouse_slot_list":{}})");
    EXPECT_TRUE(FarmDataSet::WarehouseSlotList().empty());
    EXPECT_TRUE(FarmDataSet::IsWarehouseSlotEmpty(1));
    // The price comes from the successful row, so the failed row's 7 is skipped although it stands
    // first.
    FarmDataSet::ApplyFruitSellResponse(Json::parse(R"({"sell_result_list":[{"success":"0","unit_price":{"dew":"7"}},
        {"success":"1","unit_price":{"dew":"12"}}]})"));
    EXPECT_EQ(FarmDataSet::LastFruitSellUnitPriceDew(), 12);
    // A negative price in a row is not accepted, and the reply's own unit_price is used in its
    // place.
    FarmDataSet::ApplyFruitSellResponse(Json::parse(R"({"sell_result_list":[{"unit_price":{"dew":"-1"}}],
                                                       "unit_price":{"dew":"3"}})"));
    EXPECT_EQ(FarmDataSet::LastFruitSellUnitPriceDew(), 3);
}

// Follows one visit from no quota to a finished steal. Until the server sends its stealable list,
// the client judges lands by its own plot rules; from then on the list decides, and the steal's
// results are written back into it.
TEST_F(FarmDataTest, StealChecksNeedQuotaAndFollowTheServersList) {
    // Lands 1, 2, 4 and 5 are ripe by their status and are sent out of order. Land 3 has no status
    // and is judged by its times alone: it matured 100 seconds before the clock, within the 1800
    // seconds of protection.
    visit(
        R"([{"land_index":5,"player_id":200,"seed_id":10103,"status":" READY "},{"land_index":1,"seed_id":10103,"status":"ripe"},
              {"land_index":4,"seed_id":10103,"status":"ripe"},{"land_index":2,"seed_id":10103,"status":"ripe"},
              {"land_index":3,"seed_id":10101,"plant_at":1,"mature_time":)" +
        std::to_string(kNow - 100) + "}]");
    EXPECT_EQ(FarmStealUtil::GetMaxStealOpsRemaining(200), 0) << "no record limits it, so nothing is known";
    EXPECT_EQ(FarmStealUtil::GetVisitStealQuotaBlockToast(200), "今日偷菜次数已达上限");
    // The owner record is for player 300, so its 0 must not limit stealing from 200. The general 2
    // remains.
    apply(
        R"({"steal_daily":{"steal_daily_remain":2},"owner_steal_daily":{"owner_player_id":300,"steal_remain_to_friend":0}})");
    EXPECT_EQ(FarmStealUtil::GetMaxStealOpsRemaining(200), 2) << "another owner's record does not count";
    EXPECT_TRUE(FarmStealUtil::IsRipeLand(FarmDataSet::GetLand(5).get())) << "status in any case, blanks around";
    EXPECT_TRUE(FarmStealUtil::IsRipeLand(FarmDataSet::GetLand(3).get())) << "grown past its 300 seconds";
    EXPECT_FALSE(FarmStealUtil::CanStealLandByPlotRules(FarmDataSet::GetLand(3).get())) << "ripe 100 s ago: protected";
    EXPECT_TRUE(FarmStealUtil::IsInProtectPeriod(FarmDataSet::GetLand(3).get()));
    // Lands 1, 2, 4 and 5 qualify, and a quota of 2 keeps the two lowest indexes.
    EXPECT_EQ(FarmStealUtil::BuildBatchStealLandIndexes(200), (std::vector<int>{1, 2}));
    // The server's list decides; a reason makes a land unstealable even when flagged stealable.
    apply(R"({"stealable_list":[{"land_index":1,"stealable":1,"steal_block_reason":"in_protect"},
                                {"land_index":2,"stealable":1},{"land_index":4,"stealable":1}]})");
    EXPECT_EQ(FarmStealUtil::BuildBatchStealLandIndexes(200), (std::vector<int>{2, 4}));
    EXPECT_EQ(FarmStealUtil::GetStealBlockToast(FarmDataSet::GetLand(1).get()), "当前农作物处于保护期中");
    std::string message;
    EXPECT_FALSE(FarmStealUtil::TryBeginSteal(FarmDataSet::GetLand(5).get(), 200, message));
    EXPECT_EQ(message, "无法偷取该农作物") << "no list item: the default message";
    EXPECT_TRUE(FarmStealUtil::TryBeginSteal(FarmDataSet::GetLand(4).get(), 200, message));
    // Land 4 was stolen from and land 2 failed. The seed is named by id without a count, and the
    // total comes as text.
    FarmDataSet::ApplyStealFruitResponse(Json::parse(
        R"({"op_result_list":[{"land_index":4,"success":1,"seed_stolen_id":10101},{"land_index":2,"success":0,"error":"quota"}],
            "fruit_stolen_total":"3"})"));
    // Takes no argument and works from the stored results, so it has to follow
    // ApplyStealFruitResponse. Land 4 is then closed with the reason "quota", which for a single
    // land reads to the player as already stolen from.
    FarmDataSet::SyncVisitStealableListAfterSteal();
    auto item = FarmDataSet::GetVisitStealableListItem(4);
    EXPECT_EQ(item->stealable, 0);
    EXPECT_EQ(item->steal_block_reason, "quota");
    EXPECT_EQ(FarmStealUtil::GetVisitStealableListBlockToast(4), "该农作物已被你偷取过");
    // The row that names a stolen seed without a count is taken as one seed. This is a different
    // figure from the reply's total of 3.
    EXPECT_EQ(FarmStealUtil::GetStealSeedStolenCount(FarmDataSet::LastStealOpResultList()), 1);
    EXPECT_EQ(FarmStealUtil::GetSuccessfulStealLandIndexes(), (std::vector<int>{4}));
    EXPECT_EQ(FarmDataSet::LastStealSeedStolenTotal(), 3);
    // The own farm page drops the visit's list, lock and owner record.
    apply(R"({"player_farm":{"player_id":100,"level":12}})", true);
    EXPECT_FALSE(FarmDataSet::HasVisitStealableList());
    EXPECT_FALSE(FarmDataSet::OwnerStealDaily());
}

TEST_F(FarmDataTest, TheStealSuccessToastGroupsTheSeedCount) {
    installKit();
    auto canvas = testing_support::makeUiCanvas();
    auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
    ASSERT_NE(layer, nullptr);
    // The toast layer has to exist and be created before the message is raised, since the text is
    // read back from the toasts shown.
    layer->OnCreate();
    // The count here comes under seed_stolen, and 1234 must appear with its group separator.
    FarmDataSet::ApplyStealFruitResponse(
        Json::parse(R"({"op_result_list":[{"land_index":1,"success":1,"seed_stolen":1234}]})"));
    FarmStealUtil::ShowStealSuccessToasts(FarmDataSet::LastStealOpResultList());
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("获得该品种农作物种子1,234颗"), std::string::npos) << shown;
    // The toasts are taken down while their canvas still exists.
    for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
}

// The smallest known limit wins among the day's remainder, the remainder for this friend and what
// may still be taken from the owner. A figure the reply leaves out sets no limit.
TEST_F(FarmDataTest, AFriendOnlyDailyRecordDoesNotBlockEverySteal) {
    visit(R"([{"land_index":1,"player_id":200,"seed_id":10103,"status":"ripe"}])",
          R"(,"steal_daily":{"steal_daily_remain":5},"steal_friend_daily":{"owner_player_id":200,"steal_remain":2})");
    ASSERT_TRUE(FarmDataSet::OwnerStealDaily());
    EXPECT_EQ(FarmDataSet::OwnerStealDaily()->steal_remain_to_friend, 2);
    EXPECT_EQ(FarmStealUtil::GetMaxStealOpsRemaining(200), 2) << "its missing owner-stolen figure is no zero";
    // The toast names the limit that is used up: here the friend's. Below, 3 are left for the
    // friend but 0 from the owner, and the message changes with it.
    apply(R"({"steal_friend_daily":{"owner_player_id":200,"steal_remain":0}})");
    EXPECT_EQ(FarmStealUtil::GetVisitStealQuotaBlockToast(200), "今日对该好友偷菜次数已达上限");
    apply(R"({"owner_steal_daily":{"owner_player_id":200,"steal_remain_to_friend":3,"owner_stolen_remain":0}})");
    EXPECT_EQ(FarmStealUtil::GetMaxStealOpsRemaining(200), 0) << "the full record still limits";
    EXPECT_EQ(FarmStealUtil::GetVisitStealQuotaBlockToast(200), "该好友今日被偷次数已达上限");
}

TEST_F(FarmDataTest, StealLocksAndErrorCodesReadAsTheServerMeansThem) {
    struct Case {
        const char* token;
        bool locked;
    };
    // Text and plain JSON values are read differently: the text "1" locks but the text "true" does
    // not, while a plain true or 1 does. Null and 2 leave the farm unlocked.
    for (auto [token, locked] : {Case{R"("1")", true}, Case{R"("true")", false}, Case{"true", true}, Case{"1", true},
                                 Case{"null", false}, Case{"2", false}}) {
        FarmDataSet::ApplyVisitStealLocked(Json::parse(std::string(R"({"steal_locked":)") + token + "}"), false);
        EXPECT_EQ(FarmDataSet::VisitStealLocked(), locked) << token;
    }
    EXPECT_EQ(FarmStealUtil::GetStealErrorToast("protect"), "当前农作物处于保护期中");
    EXPECT_EQ(FarmStealUtil::GetStealErrorToast("PROTECT"), "无法偷取该农作物") << "the table is matched exactly";
    // An empty code means no error, so it gives no message instead of the default one.
    EXPECT_EQ(FarmStealUtil::GetStealErrorToast(""), "");
    // Level 3 is under the 10 that applies when the tables name no level, and the message must
    // quote that same 10.
    apply(R"({"player_farm":{"player_id":100,"level":3}})", true);
    EXPECT_FALSE(FarmStealUtil::IsStealFeatureUnlocked()) << "level 10 without a setting";
    EXPECT_EQ(FarmStealUtil::GetStealErrorToast("steal_locked"), "农场等级达到10级后解锁偷菜");
}

TEST_F(FarmDataTest, VisitLogsAndTheGuardReadTheirOlderKeys) {
    // The misspelt key is used because the proper one is present but empty, and create_at stands
    // in for a missing update_at. A name sent as a number becomes text, and a missing land id
    // reads -1.
    apply(R"({"visit_log":[{"vistor_name":"Ann","visitor_name":"","create_at":50,"steal_fruit_total":7}],
              "my_visit_log":[{"owner_name":42,"stolen_fruit_total":2}],
              "owner_guard_active":"1","owner_guard_end_at":0})");
    auto log = FarmDataSet::VisitLogList().at(0);
    EXPECT_EQ(log->visitor_name, "Ann");
    EXPECT_EQ(log->update_at, 50);
    EXPECT_EQ(log->land_id, -1);
    EXPECT_EQ(log->GetStealSeedTotal(), 7);
    EXPECT_EQ(FarmDataSet::MyVisitLogList().at(0)->owner_name, "42");
    EXPECT_EQ(FarmDataSet::MyVisitLogList().at(0)->GetStolenSeedTotal(), 2);
    EXPECT_TRUE(FarmDataSet::VisitOwnerGuard()->IsGuardActive()) << "no end: for ever";
    // The flag still says active, but an end of 5 lies far before the test's clock, so the time
    // decides.
    apply(R"({"owner_guard_active":1,"owner_guard_end_at":"5"})");
    EXPECT_FALSE(FarmDataSet::VisitOwnerGuard()->IsGuardActive());
}

// An id splits from the right into stage, quality and type: 1020503 is stage 3, quality 5, type
// 102, and dropping the stage gives line key 10205. The type may have more than one digit, so it
// cannot be read from the left.
TEST_F(FarmDataTest, TheAtlasOrdersItsPagesAndMultipliesCompleteAttackLines) {
    EXPECT_EQ(FarmDataSet::GetSeedQualityById(1020503), 5);
    EXPECT_EQ(FarmDataSet::GetSeedTypeKey(1020503), 102);
    EXPECT_EQ(FarmDataSet::GetSeedQualityLineKey(1020503), 10205);
    EXPECT_EQ(FarmDataSet::GetSeedStageById(30502), 2);
    // The bonus type matches in lower case as well, although the tables write it "Atk".
    FarmDataSet::SetPlayerFarmAtk(Json::parse(R"([{"bonus_type":"atk","bonus_value":0.5}])"));
    EXPECT_FLOAT_EQ(FarmDataSet::GetAtlasAtkBonus(), 0.5f) << "the login rows while no atlas is loaded";
    apply(R"({"atlas_list_all":[
        {"chain_id":10101,"stage_list":[{"seed_id":10103,"state":3,"is_unlocked":1,"bonus_type":"atk","bonus_value":0.1,"stat_reward_cash":30},
                                       {"seed_id":10101,"state":1,"is_unlocked":1,"name":"Carrot"},{"seed_id":10102,"state":2,"is_unlocked":1}]},
        {"chain_id":0,"stage_list":[{"seed_id":10201,"state":1,"is_unlocked":1,"stat_reward_cash":5},{"seed_id":10202,"state":2,"is_unlocked":2,"stat_reward_cash":6},
                                    {"seed_id":10203,"state":3,"is_unlocked":0,"stat_reward_cash":7}]},
        {"chain_id":3,"stage_list":[{"seed_id":0,"state":1}]}],
      "atlas_stage_list":[{"seed_id":10202,"state":2},{"seed_id":10101,"state":0}]})");
    EXPECT_EQ(FarmDataSet::AtlasPagesByQualityLine().size(), 2u) << "a chain without seeds is dropped";
    // The ripe page was sent first, so finding state 1 in front shows that the pages are sorted by
    // state.
    EXPECT_EQ(FarmDataSet::AtlasPagesByQualityLine().at(101)[0]->state, 1);
    EXPECT_EQ(FarmDataSet::GetAtlasSeedNameByQualityLine(101), "Carrot");
    EXPECT_EQ(FarmDataSet::GetAtlasRewardCashByQualityLine(101), 30) << "all unlocked: the ripe page's";
    EXPECT_EQ(FarmDataSet::GetAtlasRewardCashByQualityLine(102), 7) << "stage 2 reads 2, neither 0 nor 1";
    EXPECT_EQ(FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(102), 1);
    EXPECT_TRUE(FarmDataSet::IsAtlasRewardAvailableByQualityLine(102));
    EXPECT_EQ(FarmDataSet::GetAtlasProgressStageByQualityLine(102), 1);
    EXPECT_FALSE(FarmDataSet::IsAtlasRewardAvailableByQualityLine(101)) << "hint state 0 points at the open stage 1";
    EXPECT_EQ(FarmDataSet::GetAtlasProgressStageByQualityLine(101), 3);
    EXPECT_EQ(FarmDataSet::GetAtlasProgressStageByQualityLine(999), 0);
    // The result is 0.1 and not 0.6: the login rows are set aside, not added to.
    EXPECT_NEAR(FarmDataSet::GetAtlasAtkBonus(), 0.1, 1e-6) << "the atlas replaces the login rows";
    FarmDataSet::ApplyAtlasStageUnlockLocal(10202, 2);
    // The page is found by its seed id: 9 is not the state of 10203, which is 3, and the page
    // opens all the same.
    FarmDataSet::ApplyAtlasStageUnlockLocal(10203, 9);
    EXPECT_TRUE(FarmDataSet::IsAtlasQualityLineFullyUnlocked(102));
    EXPECT_EQ(FarmDataSet::GetAtlasProgressStageByQualityLine(102), 3) << "its hinted stage is open now";
    EXPECT_NEAR(FarmDataSet::GetAtlasAtkBonus(), 0.1, 1e-6) << "a line without an Atk page adds nothing";
}

TEST_F(FarmDataTest, TwoAttackLinesMultiply) {
    std::string page =
        R"({"chain_id":%d,"stage_list":[{"seed_id":%d01,"state":1,"is_unlocked":1},{"seed_id":%d02,"state":2,"is_unlocked":1},
                       {"seed_id":%d03,"state":3,"is_unlocked":1,"bonus_type":"Atk","bonus_value":%s}]})";
    auto chain = [&](int line, const char* v) {
        char buf[512];
        // snprintf cuts what does not fit, and cut JSON would no longer parse, so a longer
        // template needs a larger buffer.
        snprintf(buf, sizeof buf, page.c_str(), line * 100 + 1, line, line, line, v);
        return std::string(buf);
    };
    apply(R"({"atlas_list_all":[)" + chain(101, "0.1") + "," + chain(102, "0.2") + "]}");
    // 1.1 x 1.2 - 1 = 0.32; adding the two bonuses would give 0.30.
    EXPECT_NEAR(FarmDataSet::GetAtlasAtkBonus(), 0.32, 1e-6);
}

TEST_F(FarmDataTest, SeedRewardsJoinTheHeldStacks) {
    apply(R"({"player_farm":{"player_id":100},"seed_list":[{"seed_id":10201,"count":1},{"seed_id":10101,"count":2}]})",
          true);
    using foundation::ResultItemUtil;
    using T = foundation::ResultItemTarget;
    // Three entries must be ignored: seed 0, a count of 0 and a token reward whose id happens to
    // be a seed's. Seed 10101 grows from 2 to 5 and 10102 starts a new stack.
    FarmDataSet::ApplySeedRewardDelta(
        {ResultItemUtil::MakeResultItem(T::FarmSeed, 10101, 3), ResultItemUtil::MakeResultItem(T::FarmSeed, 0, 3),
         ResultItemUtil::MakeResultItem(T::FarmSeed, 10103, 0), ResultItemUtil::MakeResultItem(T::FarmToken, 10102, 9),
         ResultItemUtil::MakeResultItem(T::FarmSeed, 10102, 1)});
    std::vector<std::pair<int, int>> held;
    for (auto& s : FarmDataSet::SeedList()) held.emplace_back(s->seed_id, s->count);
    EXPECT_EQ(held, (std::vector<std::pair<int, int>>{{10101, 5}, {10102, 1}, {10201, 1}}));
    // The entry at index 1 is the new stack, which takes its player id from the farm on screen
    // because the reward does not carry one.
    EXPECT_EQ(FarmDataSet::SeedList()[1]->player_id, 100);
    // A reward without seeds still leaves the stacks by seed id and without empty ones.
    apply(R"({"seed_list":[{"seed_id":10201,"count":1},{"seed_id":10103,"count":0},{"seed_id":10101,"count":2}]})");
    FarmDataSet::ApplySeedRewardDelta({ResultItemUtil::MakeResultItem(T::FarmToken, 0, 9)});
    held.clear();
    for (auto& s : FarmDataSet::SeedList()) held.emplace_back(s->seed_id, s->count);
    EXPECT_EQ(held, (std::vector<std::pair<int, int>>{{10101, 2}, {10201, 1}}));
}

TEST_F(FarmDataTest, DressUpShowsOwnedAndEquippedLooksOfTheFarmOnScreen) {
    // The login list mixes an active look, an inactive one, one whose active_time lies beyond the
    // test's clock and one the table does not know.
    FarmDataSet::SetPlayerFarmDressOwn(
        Json::parse(R"([{"dress_id":101,"is_active":true},{"dress_id":102,"is_active":false},
        {"dress_id":103,"is_active":true,"active_time":9999999999},{"dress_id":777,"is_active":true}])"));
    EXPECT_TRUE(FarmDataSet::IsDressUpOwned("FarmDressUpWindmill", 101));
    EXPECT_FALSE(FarmDataSet::IsDressUpOwned("FarmDressUpWindmill", 102)) << "inactive";
    EXPECT_FALSE(FarmDataSet::GetOwnedDressUpItem(103)) << "not active yet";
    EXPECT_EQ(FarmDataSet::GetDressUpListByType("FarmDressUpWindmill").at(0)->name, "Mill") << "the table's name";
    EXPECT_FALSE(FarmDataSet::GetDressUpItem("FarmDressUpShip", 101)) << "a windmill is no ship";
    // Once a page brings its own looks by type, the lists come from it, so the windmill list is
    // empty although 101 is owned by login. Look 103 is not in the page's list and counts as owned
    // because it is equipped.
    apply(
        R"({"player_dress_equip":{"player_id":100,"nest_id":103},"dress_up_by_type":{"FarmDressUpNeed":[{"dress_id":105}]}})");
    EXPECT_TRUE(FarmDataSet::IsDressUpOwned("FarmDressUpNeed", 103)) << "equipped counts as owned";
    EXPECT_TRUE(FarmDataSet::GetDressUpListByType("FarmDressUpWindmill").empty()) << "the page store hides the login";
    EXPECT_EQ(FarmDataSet::GetDressUpListByType("FarmDressUpNeed").at(0)->is_equipped, 0);
    // With no kind given the id alone is used: 203 finds a target and 207 gives -1. Once a kind is
    // named it outranks the id, which is why 203 with "cash" resolves to Cash further down.
    EXPECT_EQ(FarmDataSet::ResolveDressUpResultTarget(203, ""), 2822);
    EXPECT_EQ(FarmDataSet::ResolveDressUpResultTarget(207, ""), -1);
    EXPECT_EQ(FarmDataSet::ResolveDressUpResultTarget(5, "FarmDressUpShip"), 2825);
    // The kind is read as any reward's name, in any letter case, before the table's row is asked.
    using foundation::ResultItemTarget;
    EXPECT_EQ(FarmDataSet::ResolveDressUpResultTarget(203, "cash"), static_cast<int>(ResultItemTarget::Cash));
    EXPECT_EQ(FarmDataSet::GetDressUpListIcon("Cash", 5).name,
              foundation::ResultItemUtil::getResultItemSprite(ResultItemTarget::Cash, 5).name);
    EXPECT_TRUE(FarmDataSet::GetDressUpListIcon("NoSuchReward", 5).empty());
    EXPECT_EQ(FarmDataSet::GetDressUpScenePartKey("FarmDressUpNeed"), "nest");
    // A type without a scene part of its own comes back unchanged instead of empty.
    EXPECT_EQ(FarmDataSet::GetDressUpScenePartKey("Other"), "Other");
    EXPECT_EQ(FarmDataSet::GetDressUpSceneSprite("FarmDressUpNeed", 103, "night").name, "img_farm_scene_nest_103");
    // A visit of A with A's looks, then of B whose reply has none: B's farm is not drawn in A's looks.
    apply(
        R"({"owner_dress_equip":{"player_id":200,"nest_id":105},"owner_land_list":[{"land_index":1,"player_id":200}]})");
    EXPECT_EQ(FarmDataSet::GetActiveDressEquip()->nest_id, 105);
    apply(R"({"owner_player_farm":{"player_id":300},"owner_land_list":[{"land_index":1,"player_id":300}]})");
    EXPECT_EQ(FarmDataSet::OwnerDressEquip()->player_id, 200) << "kept as received";
    EXPECT_EQ(FarmDataSet::GetActiveDressEquip()->nest_id, 103) << "the player's own looks instead";
}

TEST_F(FarmDataTest, TheShopFindsRowsInTheTurnOrTheTable) {
    // The literal is split on purpose of parsing: a hex escape takes as many hex digits as follow,
    // so "\x1f12" would be read as a single escape. The separator stays even when the type is
    // empty.
    EXPECT_EQ(FarmDataSet::MakePlayerFarmShopKey("FarmToken", 12), std::string("FarmToken\x1f") + "12");
    EXPECT_EQ(FarmDataSet::MakePlayerFarmShopKey("", 12), std::string("\x1f") + "12");
    // The table has a FarmToken row, but without a shop turn neither the list nor the single
    // look-up offers it.
    EXPECT_TRUE(FarmDataSet::GetActiveFarmShopListByShopType("FarmToken").empty());
    EXPECT_FALSE(FarmDataSet::GetActiveFarmShopItem("FarmToken", 12));
    apply(
        R"({"farm_shop_turn":{"turn_id":1},"farm_shop_list":[{"shop_type":"Cash","shop_id":3},{"shop_type":"Cash","shop_id":1}]})");
    EXPECT_TRUE(FarmDataSet::GetActiveFarmShopListByShopType("FarmToken").empty()) << "the list decides the lists";
    // The reply sends shop 3 before shop 1, so the list is sorted by shop_id.
    EXPECT_EQ(FarmDataSet::GetActiveFarmShopListByShopType("Cash").at(0)->shop_id, 1);
    EXPECT_EQ(FarmDataSet::GetActiveFarmShopItem("FarmToken", 12)->reward_id, 10201) << "the table backs one row";
    apply(
        R"({"player_farm_shop":[{"shop_type":"Cash","shop_id":1,"buy_count":2},{"shop_type":"FarmToken","shop_id":12}]})");
    // A single object updates its own row and keeps the others, so FarmToken 12 is still there. A
    // list replaces the whole record, which is why the empty one below clears it.
    apply(R"({"player_farm_shop":{"shop_type":"Cash","shop_id":1,"buy_count":3}})");
    EXPECT_EQ(FarmDataSet::GetPlayerFarmShop("Cash", 1)->buy_count, 3);
    EXPECT_TRUE(FarmDataSet::GetPlayerFarmShop("FarmToken", 12));
    apply(R"({"player_farm_shop":[]})");
    EXPECT_FALSE(FarmDataSet::GetPlayerFarmShop("Cash", 1));
}

TEST_F(FarmDataTest, TheBossGrowsByLevel) {
    std::vector<double> hp, atk;
    for (int level = 1; level <= 10; ++level) {
        hp.push_back(FarmDataSet::GetFarmBossHp(BBNumber(1), level).toDouble());
        atk.push_back(FarmDataSet::GetFarmBossAtk(BBNumber(1), level).toDouble());
    }
    // The figures agree with 1.75 to the power of level - 1, cut down to a whole number: level 2
    // gives 1.75 and so 1, level 3 gives 3.06 and so 3, level 10 gives 153.9 and so 153. Levels 1
    // and 2 therefore have equal health.
    std::vector<double> want{1, 1, 3, 5, 9, 16, 28, 50, 87, 153};
    // The tolerance grows with the value, since a fixed one would be too strict or too loose
    // across the range.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(hp[i], want[i], 1e-9 * want[i]) << "level " << i + 1;
    EXPECT_NEAR(atk[0], 1, 1e-9);
    // Attack grows five times per level, so level 4 is 5 x 5 x 5 = 125.
    EXPECT_NEAR(atk[3], 125, 1e-7);
}

TEST_F(FarmDataTest, TheHarvestReminderShowsUntilSeen) {
    int redraws = 0;
    // The callback counts redraw requests. Four calls should raise it: ripe, seen, no longer ripe,
    // ripe again. Consuming with nothing ripe must not.
    FarmDataSet::harvestTipsChanged = [&] { ++redraws; };
    FarmDataSet::ConsumeFarmHarvestTips();
    EXPECT_EQ(redraws, 0) << "nothing ripe";
    FarmDataSet::SetIsMyFarmRiped(true);
    EXPECT_TRUE(FarmDataSet::ShouldShowFarmHarvestTips());
    FarmDataSet::ConsumeFarmHarvestTips();
    EXPECT_FALSE(FarmDataSet::ShouldShowFarmHarvestTips());
    // Turning ripe off does not clear the seen mark; the next change to ripe does, and the
    // reminder returns.
    FarmDataSet::SetIsMyFarmRiped(false);
    EXPECT_TRUE(FarmDataSet::IsFarmHarvestTipsConsumed());
    FarmDataSet::SetIsMyFarmRiped(true);
    EXPECT_TRUE(FarmDataSet::ShouldShowFarmHarvestTips()) << "ripe again: shown again";
    EXPECT_EQ(redraws, 4);
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns, or a later change would write to a dead variable.
    FarmDataSet::harvestTipsChanged = nullptr;
}

}  // namespace

}  // namespace farm_data_test
