// The level tower's records and data set: the tolerant readers of the shop and chest replies, the tables' lookups,
// how each reply merges or replaces the player's state, and the requirement and opening rules.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"

namespace level_tower_data_test {

using namespace features;
using engine::Json;
using D = LevelTowerDataSet;

namespace {

// Feeds literal JSON to the static LevelTowerDataSet and its record types and checks what they
// hold afterwards. The data set and the installed clock are shared static state, so the fixture
// loads the tables below before a test and clears both after it. Inside a test the replies are
// applied one after another and later expectations read what earlier ones left, so statements
// can't be reordered freely. Lookup and requirement expectations trace back to numbers in kTables.
constexpr int64_t kNow = 1767225600;  // the manual clock's start

/// Stages from floors 1, 51 and 101; chest counts 1..10 -> 1 and 5..20 -> 2; milestones at idle levels 5, 10, 20;
/// floor 3 asks for best floor 30; two researches, one of whose levels names an unregistered requirement.
const char* kTables = R"({"level_tower_model_set":{
  "const_view":{"minimum_afk_reward_collect_time":600,"unlock_time":0,"battle_duration_seconds":90},
  "floor":[{"id":1,"monster_id":201,"attribute":"Fire","base_life":"1000"},
           {"id":3,"monster_id":202,"objective":"LevelTowerFloor","objective_value":30}],
  "stage":[{"min_floor":1,"name":"A"},{"min_floor":51,"name":"B"},{"min_floor":101,"name":"C"}],
  "daily_magicite_chest_count":[{"min_floor":1,"max_floor":10,"daily_magicite_chest_count":1},
                                {"min_floor":5,"max_floor":20,"daily_magicite_chest_count":2}],
  "idle_milestone":[{"level":10,"reward_type":"Cash","reward_amount":50},{"level":5,"reward_type":"Cash"},
                    {"level":20,"reward_type":"Cash"}],
  "laboratory":[{"id":1,"max_level":5,"name":"AtkUp","effect_stat":"atk"},{"id":2,"name":"X","effect_stat":""}],
  "laboratory_level":[{"laboratory_id":1,"level":1,"objective":"IdleLevelTotal","objective_value":3},
                      {"laboratory_id":1,"level":2,"objective":"PlayerLevelTotal","objective_value":20},
                      {"laboratory_id":1,"level":3,"objective":"NoSuchThing","objective_value":1}],
  "pass":[{"pass_id":1,"floor":20},{"pass_id":2,"floor":10},{"pass_id":3,"floor":10}],
  "reward_item":[{"reward_group":7,"slot":1,"reward_type":"Cash","reward_amount":5},
                 {"reward_group":7,"slot":2,"reward_type":"Magicite","reward_amount":9}]}})";

class LevelTowerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        D::initModel(Json::parse(kTables));
    }
    void TearDown() override {
        D::clear();
        engine::Clock::install(nullptr);
    }
    static LevelTowerShop shop(const std::string& fields) {
        LevelTowerShop s;
        s.setdata(Json::parse("{" + fields + "}"));
        return s;
    }
    static MagiciteChestInfo chest(const std::string& fields) {
        MagiciteChestInfo c;
        c.setdata(Json::parse("{" + fields + "}"));
        return c;
    }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(LevelTowerDataTest, DamagedNumbersOfTheShopAndChestRepliesAreCutOrDropped) {
    // The text is pasted in as raw JSON, so quoted cases arrive as strings. Decimals are cut
    // toward zero (12.9 gives 12, -7.9 gives -7), an exponent counts before the cut (1.5e2 gives
    // 150), a thousands comma is skipped, and what is no number becomes 0.
    struct Case {
        const char* text;
        int64_t cost;
    } cases[] = {{R"("12.9")", 12}, {R"("-7.9")", -7},    {R"("1.5e2")", 150}, {R"("abc")", 0},
                 {"42", 42},        {R"("1,250")", 1250}, {R"("")", 0},        {"null", 0}};
    for (auto& c : cases) EXPECT_EQ(shop(std::string(R"("cost_value":)") + c.text).cost_value, c.cost) << c.text;
    // 3000000000 lies above 2147483647, the largest 32-bit value; the result is 0, neither clamped
    // nor wrapped.
    EXPECT_EQ(shop(R"("buy_count":"3000000000")").buy_count, 0) << "beyond 32 bits";
    EXPECT_EQ(shop(R"("buy_count":"2.5","id":"7")").buy_count, 2);
    EXPECT_EQ(shop(R"("reward_type":"Cash")").rewardTarget(), foundation::ResultItemTarget::Cash);

    // Letter case doesn't matter for the word true, and the string 1 counts as well; other words
    // such as yes read as false, as does a missing field.
    for (const char* yes : {R"("1")", R"("TRUE")", "true", R"("True")"})
        EXPECT_TRUE(chest(std::string(R"("claimable":)") + yes).claimable) << yes;
    for (const char* no : {R"("yes")", R"("0")", "false", R"("")"})
        EXPECT_FALSE(chest(std::string(R"("claimable":)") + no).claimable) << no;
    EXPECT_FALSE(chest("").claimable);
    EXPECT_EQ(chest(R"("single_magicite_reward":"1.5e12")").single_magicite_reward, 1500000000000LL);
    EXPECT_EQ(chest(R"("remain_count":"x","daily_limit":"2")").remain_count, 0);
}

// A decimal cut to a whole number is told as a development warning; a number dropped for its range or for being
// none at all, as a development error.
TEST_F(LevelTowerDataTest, TheReadersTellACutDecimalAsAWarningAndADroppedNumberAsAnError) {
    // bits is the width the value has to fit, and told is a fragment expected in the diagnostic;
    // an empty told marks a number that must be read without a word.
    struct Case {
        const char* text;
        int bits;
        int64_t value;
        bool error;
        const char* told;
    } cases[] = {{R"("12.9")", 32, 12, false, "的整数字段按小数下发，已取整"},
                 {R"("3000000000")", 32, 0, true, "字段超出 int 范围，已按 0 兜底"},
                 {R"("1e30")", 64, 0, true, "字段超出 long 范围，已按 0 兜底"},
                 {R"("abc")", 32, 0, true, "字段不是合法整数，已按 0 兜底"},
                 {"42", 32, 42, false, ""},
                 {R"(" +5 ")", 32, 5, false, ""},
                 {R"("+9000000000")", 64, 9000000000LL, false, ""}};
    for (auto& c : cases) {
        auto r = level_tower_read::Whole(Json::parse(c.text), c.bits, "[LevelTower] shop", "整数");
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_NE(r.diagnostic.find(c.told), std::string::npos) << c.text << ": " << r.diagnostic;
        // The search above succeeds for an empty fragment whatever the diagnostic says, so quiet
        // cases need this check of their own.
        if (!*c.told) EXPECT_TRUE(r.diagnostic.empty()) << c.text;
    }
}

TEST_F(LevelTowerDataTest, TheTablesAnswerStagesChestsMilestonesAndResearchRows) {
    // A stage reaches from its min_floor up to the next one's: 50 still belongs to the stage from
    // 1, 51 starts the second, and 500 falls to the last, which has no upper end. Floor 0 lies
    // before the first and gives null.
    EXPECT_EQ(D::GetStage(0), nullptr);
    EXPECT_EQ(*D::GetStage(50)->name, "A");
    EXPECT_EQ(*D::GetStage(51)->name, "B");
    EXPECT_EQ(*D::GetStage(500)->name, "C");
    EXPECT_EQ(D::GetDailyMagiciteChestCount(7), 1) << "the first row that holds the floor";
    EXPECT_EQ(D::GetDailyMagiciteChestCount(25), 0);

    // The table lists level 10 before 5, yet 5 comes first: the answer is the lowest level above
    // the claimed one. The comparison is strict, so claiming 10 leads to 20, and claiming 20
    // leaves null.
    EXPECT_EQ(D::GetNextIdleMilestone()->level, 5);
    D::setPlayerLevelTower(Json::parse(R"({"milestone_claimed_level":10})"));
    EXPECT_EQ(D::GetNextIdleMilestone()->level, 20);
    D::setPlayerLevelTower(Json::parse(R"({"milestone_claimed_level":20})"));
    EXPECT_EQ(D::GetNextIdleMilestone(), nullptr);

    EXPECT_EQ(D::getLaboratory(1)->effect_stat, foundation::StatType::Atk);
    EXPECT_EQ(D::getLaboratory(2)->effect_stat, foundation::StatType::None);
    auto idle = D::getLaboratoryLevel(1, 1);
    ASSERT_NE(idle, nullptr);
    // The raw text matters here: MissionObjective yields NONE for it, so a rule that looked at the
    // enum alone would take this row as asking for nothing.
    EXPECT_EQ(*idle->objective_raw, "IdleLevelTotal");
    EXPECT_EQ(idle->objective, MissionObjective::NONE);
    EXPECT_EQ(D::getLaboratoryLevel(1, 9), nullptr);
    EXPECT_EQ(D::getLaboratoryLevel(5, 1), nullptr);

    // The floors 20, 10, 10 come out as passes 2, 3, 1, so the sort must be stable.
    auto pass = D::getPassList();
    ASSERT_EQ(pass.size(), 3u);
    EXPECT_EQ(pass[0]->pass_id, 2) << "by floor, equal floors in table order";
    EXPECT_EQ(pass[1]->pass_id, 3);
    EXPECT_EQ(D::getRewardItemList(7).size(), 2u);
    EXPECT_TRUE(D::getRewardItemList(8).empty());
    // Two rows, although the highest id is 3: the count is of rows and can't serve as the last
    // floor's number.
    EXPECT_EQ(D::getFloorCount(), 2);
}

TEST_F(LevelTowerDataTest, RepliesMergeOrReplaceThePlayersState) {
    D::setPageResponse(Json::parse(R"({"next_floor":{"id":3}})"));
    ASSERT_NE(D::getPlayerLevelTower(), nullptr) << "a page without the record leaves a blank one";
    EXPECT_EQ(D::getPlayerLevelTower()->max_cleared_floor, 0);
    ASSERT_NE(D::getNextFloor(), nullptr);
    EXPECT_EQ(D::getNextFloor()->id, 3);
    // This page names no next_floor, so the one held from the reply before must be dropped instead
    // of kept.
    D::setPageResponse(Json::parse(R"({"player_level_tower":{"max_cleared_floor":9,"afk_core":4}})"));
    EXPECT_EQ(D::getNextFloor(), nullptr) << "no next floor: nothing to fight";

    // The bare wallet merges; the nested one replaces.
    D::MergePlayerDaily(Json::parse(R"({"player_level_tower_daily":{"magicite_essence":1,"daily_claimed":1}})"));
    D::MergePlayerDaily(Json::parse(R"({"magicite_essence":7})"));
    EXPECT_EQ(D::getPlayerDaily()->daily_claimed, 1);
    EXPECT_EQ(D::getPlayerDaily()->magicite_essence, 7);
    // daily_claimed was 1 and isn't named in this nested reply, so it falls back to 0; the bare
    // reply before it had left the field alone.
    D::MergePlayerDaily(Json::parse(R"({"player_level_tower_daily":{"magicite_essence":2}})"));
    EXPECT_EQ(D::getPlayerDaily()->daily_claimed, 0);
    // The level tower merges in both forms.
    D::MergePlayerLevelTower(Json::parse(R"({"player_level_tower":{"level_essence":50}})"));
    D::MergePlayerLevelTower(Json::parse(R"({"afk_core":6})"));
    EXPECT_EQ(D::getPlayerLevelTower()->max_cleared_floor, 9);
    EXPECT_EQ(D::getPlayerLevelTower()->level_essence, 50);
    EXPECT_EQ(D::getPlayerLevelTower()->afk_core, 6);

    D::setMagiciteChestPageResponse(Json::parse(R"({"chest_info":{"remain_count":2,"claimable":true}})"));
    EXPECT_TRUE(D::HasMagiciteChestRedDot());
    // The opening reply has no chest_info, so the held one is adjusted in place: remain_count goes
    // from 2 straight to 0 and claimable to false, which also puts out the red dot without another
    // chest page.
    D::setMagiciteChestOpenResponse(Json::parse(R"({"magicite_essence":9})"));
    EXPECT_EQ(D::getMagiciteChestInfo()->remain_count, 0);
    EXPECT_FALSE(D::getMagiciteChestInfo()->claimable);
    EXPECT_FALSE(D::HasMagiciteChestRedDot());

    D::setIdleInfoResponse(Json::parse(R"({"idle_preview":{"cap_seconds":60,"per_hour":{"level":2}}})"));
    ASSERT_NE(D::getIdlePreview()->per_hour, nullptr);
    D::setIdleInfoResponse(Json::parse(R"({"idle_preview":{"cap_seconds":60}})"));
    EXPECT_EQ(D::getIdlePreview()->per_hour, nullptr) << "each fill replaces the hourly income";

    // Three rows shrink to two, since rank 3 appears twice, and they come out sorted by rank
    // although 3 arrives first.
    D::ApplyRankList(Json::parse(R"({"rank_list":[{"rank":3,"name":"a"},{"rank":1},{"rank":3,"name":"b"}]})"));
    auto rows = D::getLevelTowerRankingList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->rank, 1);
    EXPECT_EQ(*rows[1]->name, "b") << "the later row of a rank wins";
    EXPECT_EQ(D::getLevelTowerRankType(), "");
    EXPECT_EQ(D::getMyLevelTowerRanking(), nullptr);

    D::setShopPageResponse(Json::parse(R"({"shop_list":[{"id":1,"buy_count":5,"bought_count":5},
                                                         {"id":2,"buy_count":0,"bought_count":9}]})"));
    // The repeated id has to be found before anything is stored: the same reply carries
    // max_cleared_floor 1, and applying that first would leave half a reply behind, with 1 where 9
    // is expected.
    EXPECT_THROW(D::setShopPageResponse(
                     Json::parse(R"({"shop_list":[{"id":4},{"id":4}],"player_level_tower":{"max_cleared_floor":1}})")),
                 std::runtime_error);
    EXPECT_EQ(D::getShopList().size(), 2u) << "a repeated id keeps the previous rows";
    EXPECT_EQ(D::getPlayerLevelTower()->max_cleared_floor, 9) << "and the player's state";
    // Shop 1 has bought 5 of 5 and is sold out; shop 2 has buy_count 0, which means unlimited, so
    // its 9 purchases don't count against it.
    EXPECT_TRUE(D::IsShopSoldOut(D::getShop(1).get()));
    EXPECT_FALSE(D::CanBuyShop(D::getShop(1).get()));
    EXPECT_FALSE(D::IsShopSoldOut(D::getShop(2).get())) << "no limit";
}

TEST_F(LevelTowerDataTest, RequirementsAndTheOpeningTime) {
    LevelTowerFloor bare;
    bare.id = 3;  // a next-floor record without the requirement takes the table's
    EXPECT_EQ(D::GetFloorObjective(&bare), D::ShopObjective::Floor);
    EXPECT_EQ(D::GetFloorObjectiveValue(&bare), 30);
    // The limit is inclusive: 29 of 30 fails and 30 passes.
    D::setPlayerLevelTower(Json::parse(R"({"max_cleared_floor":29})"));
    EXPECT_FALSE(D::IsFloorObjectiveMet(&bare));
    D::setPlayerLevelTower(Json::parse(R"({"max_cleared_floor":30})"));
    EXPECT_TRUE(D::IsFloorObjectiveMet(&bare));
    EXPECT_EQ(D::GetObjective(std::string("Whatever"), 3), D::ShopObjective::Unknown);
    // A requirement the code can't name counts as not met, so a new name in the tables keeps the
    // entry locked instead of opening it by accident.
    EXPECT_FALSE(D::IsObjectiveMet(D::ShopObjective::Unknown, std::string("Whatever"), 3));
    EXPECT_EQ(D::GetObjective(std::string("LevelTowerFloor"), 0), D::ShopObjective::None);

    D::setPlayerLevelTower(Json::parse(R"({"idle_level":3})"));
    // The idle requirement is resolved although its MissionObjective is NONE, so the raw text
    // decides. Idle level 3 against the asked 3 is enough.
    EXPECT_EQ(D::GetLaboratoryObjective(D::getLaboratoryLevel(1, 1).get()), D::LaboratoryObjective::IdleLevel);
    EXPECT_TRUE(D::IsLaboratoryObjectiveMet(D::getLaboratoryLevel(1, 1).get()));
    EXPECT_EQ(D::GetLaboratoryObjective(D::getLaboratoryLevel(1, 2).get()), D::LaboratoryObjective::PlayerLevel);
    EXPECT_EQ(D::GetLaboratoryObjectiveName(D::getLaboratoryLevel(1, 2).get()).first,
              "LEVEL_TOWER.LAB_ADVENTURE_LEVEL");
    EXPECT_EQ(D::GetLaboratoryObjective(D::getLaboratoryLevel(1, 3).get()), D::LaboratoryObjective::Unknown);
    EXPECT_FALSE(D::IsLaboratoryObjectiveMet(D::getLaboratoryLevel(1, 3).get()));

    EXPECT_TRUE(D::IsUnlockTimeReached()) << "no opening time";
    D::initModel(
        Json::parse(R"({"level_tower_model_set":{"const_view":{"unlock_time":)" + std::to_string(kNow + 3600) + "}}}"));
    EXPECT_FALSE(D::IsUnlockTimeReached());
    // Moving 3600 lands exactly on unlock_time, so the comparison must include that moment itself.
    clock->advance(3600);
    EXPECT_TRUE(D::IsUnlockTimeReached());
}

}  // namespace

}  // namespace level_tower_data_test
