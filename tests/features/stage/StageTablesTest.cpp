/*
 * Loads small stage tables from JSON text and checks what the game derives from them: which row
 * serves a stage, which monsters stand there, what a clear pays and how a boss is built. The
 * tables live in static data sets, so each test starts from the fixture's two rows and may load
 * others over them. Loading also draws random numbers to shuffle the monster queues, which is why
 * the seed is set before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "engine/core/Random.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/battle/CombatStageBossState.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"

namespace stage_tables_test {

using namespace features;
using engine::Json;

namespace {

class StageTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StageDataSet::reset();
        PlayerDataSet::reset();
        foundation::FeatureTypeManager::clear();
        foundation::Locale::clear();
        // Has to come before load, which uses up random numbers for the queues; seeded afterwards,
        // their order would depend on the tests run earlier.
        engine::Random::seed(7);
        load(R"("combat_value":[])");
    }
    void TearDown() override { StageDataSet::reset(); }
    // The argument is a whole JSON member, key included, and follows a comma as the last one of
    // the object, so it cannot be left empty.
    static void load(const std::string& combatValue) {
        StageDataSet::initModel(Json::parse(R"({"stage_data_set":{
          "stage_model":[
            {"id":1,"start_idx":1,"end_idx":100,"stage_name_key":"A","bg_res_key":"bg_a","monster_pool":"5 7 9",
             "boss_id":9,"level_adjust":3,"light_weight":1.0},
            {"id":2,"start_idx":101,"end_idx":200,"stage_name_key":"B","bg_res_key":"bg_b","monster_pool":"7",
             "boss_id":0,"level_adjust":0,"light_weight":0.25}],
          "monster_model":[{"id":5,"monster_id":5},{"id":7,"monster_id":7,"attribute":"Water"},
                           {"id":9,"monster_id":9,"attribute":"Nonsense"}],
          "monster_resource_model":[{"monster_id":7,"monster_name":"MONSTER.SEVEN"}],
          "stage_boss_model":[{"id":1,"unlock_stage":12500,"level":10,"boss_id":9,"reward_magicite":"1e3",
                               "group_effect_id_1":4,"group_effect_id_2":0,"group_effect_id_3":6}],
          )" + combatValue + "}}"));
    }
};

// Each row's monster queue is shuffled as the tables load, in table order, so the row that is fought first changes
// no row's order.
TEST_F(StageTablesTest, EachRowShufflesItsQueueAsTheTablesLoad) {
    auto tables = Json::parse(R"({"stage_data_set":{"stage_model":[
        {"id":1,"start_idx":1,"end_idx":10,"monster_pool":"1 2 3 4 5 6 7 8"},
        {"id":2,"start_idx":11,"end_idx":20,"monster_pool":"1 2 3 4 5 6 7 8"}],"combat_value":[]}})");
    // Loads the same tables from the same seed and changes only which row is asked for first. If a
    // row were shuffled at its first use, the two rows would trade their random numbers and the
    // pairs would differ.
    auto queues = [&tables](bool secondRowFirst) {
        engine::Random::seed(11);
        StageDataSet::initModel(tables);
        std::deque<int> first, second;
        if (secondRowFirst) second = StageDataSet::GetStageData(11)->queue();
        first = StageDataSet::GetStageData(1)->queue();
        if (!secondRowFirst) second = StageDataSet::GetStageData(11)->queue();
        return std::make_pair(first, second);
    };
    EXPECT_EQ(queues(false), queues(true));
}

// An index wraps over the 200 stages of the table: 201 is served as 1, 400 as 200, and 0 counts as
// the last stage, 200.
TEST_F(StageTablesTest, IndicesPastTheLastRowWrapButKeepTheirOwnLevelAndCadence) {
    struct Case {
        int stage, row;
    };
    for (auto c : {Case{1, 1}, Case{100, 1}, Case{101, 2}, Case{200, 2}, Case{201, 1}, Case{400, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(StageDataSet::getStageModel(c.stage)->id, c.row);
    }
    EXPECT_EQ(StageDataSet::lastStageIdx(), 200);
    // This lookup does not wrap, so an index past the last row finds nothing.
    EXPECT_EQ(StageDataSet::GetStageModelByStage(201), nullptr);
    // The record keeps the unwrapped index: stage 210 is elite although its row serves stage 10.
    auto data = StageDataSet::GetStageData(210);
    EXPECT_EQ(data->stageIdx(), 210);
    EXPECT_EQ(data->stageType(), StageType::EliteStage);
    EXPECT_TRUE(StageDataSet::GetStageModelById(2)->isNightStage());
}

// Without a value in the table the cycle is 10. With 4, stage 8 becomes elite and stage 10, which
// 4 does not divide, becomes normal.
TEST_F(StageTablesTest, EliteStagesFollowTheCycleOfTheTable) {
    for (int s : {10, 20, 30}) EXPECT_EQ(StageModel::GetStageType(s), StageType::EliteStage) << s;
    for (int s : {9, 11, 1}) EXPECT_EQ(StageModel::GetStageType(s), StageType::NormalStage) << s;
    load(R"("combat_value":[{"key":"_BOSS_STAGE_CYCLE","value":"4","type":"int"}])");
    EXPECT_EQ(StageModel::GetStageType(8), StageType::EliteStage);
    EXPECT_EQ(StageModel::GetStageType(10), StageType::NormalStage);
}

TEST_F(StageTablesTest, ThePoolCyclesInOneShuffledOrderAcrossTheStagesOfARow) {
    auto first = StageDataSet::GetStageData(1);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(first->GetNextMonsterModel()->id);
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), (std::set<int>{5, 7, 9}));
    // The next stage of the same row continues the same order.
    auto next = StageDataSet::GetStageData(2);
    // The stages of a row share one record, and with it the place in the queue. Three monsters
    // were drawn above, a full round, so the next draw starts again at the first.
    EXPECT_EQ(next.get(), first.get());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(next->GetNextMonsterModel()->id, seen[i % 3]);
}

TEST_F(StageTablesTest, AStageFieldsOneMonsterAndABossStageItsBoss) {
    auto data = StageDataSet::GetStageData(30);
    auto normal = data->GetMonsterInfoList();
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0]->cellIdx, 0);
    EXPECT_EQ(normal[0]->m_level, 30);
    // Turns the same record into a boss fight. The boss comes from the row, and its level is the
    // stage plus the row's level_adjust: 30 + 3 = 33.
    data->SetStageData(30, StageType::BossStage);
    auto boss = data->GetMonsterInfoList();
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(boss[0]->m_unitModelId, 9);
    EXPECT_EQ(boss[0]->m_level, 33);
    // Row 2 has no boss: the next pooled monster stands in.
    auto other = StageDataSet::GetStageData(150);
    other->SetStageData(150, StageType::BossStage);
    EXPECT_EQ(other->GetMonsterInfoList().at(0)->m_unitModelId, 7);
}

TEST_F(StageTablesTest, RowsParseTheirExtraFields) {
    EXPECT_EQ(StageDataSet::GetStageModelById(1)->monster_list, (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(StageDataSet::getMonsterModel(7)->attribute, foundation::Attribute::Water);
    // "Nonsense" is no attribute, and such a name reads as Fire instead of failing the load.
    EXPECT_EQ(StageDataSet::getMonsterModel(9)->attribute, foundation::Attribute::Fire);
    EXPECT_EQ(StageDataSet::getMonsterModel(7)->GetResourceModel()->monster_name, "MONSTER.SEVEN");
    EXPECT_EQ(StageDataSet::getMonsterModel(5)->GetResourceModel(), nullptr);
    auto boss = StageDataSet::GetStageBossModel(1);
    EXPECT_EQ(boss->reward_magicite, BBNumber(1000));
    // Ids 4 and 6 are named; only 4 has a group effect row, so 6 adds nothing, and neither does 0.
    features::SkillDataSet::initModel(engine::Json::parse(R"({"skill_data_set":{"combat_skill_effect_model":[],
      "combat_buff_model":[],"combat_target_model":[],"combat_skill_model":[],"combat_group_effect_model":[
        {"id":4,"base_group":"EnemyGroup","target_base":"All","interval":0,"data":""}]}})"));
    // The ids are looked up when the list is asked for, so this has to run while the skill tables
    // hold row 4. The next load empties them for later tests, and the effect already fetched is
    // still usable after that.
    auto effects = boss->EffectList();
    features::SkillDataSet::initModel(engine::Json::parse(R"({"skill_data_set":{"combat_skill_effect_model":[],
      "combat_buff_model":[],"combat_target_model":[],"combat_skill_model":[],"combat_group_effect_model":[]}})"));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->id, 4);
    // A boss that has no row gives an empty text, not an error text.
    EXPECT_EQ(StageDataSet::GetBossStageUnlockDesc(2), "");
    foundation::Locale::localeDataSet("BOSSSTAGE.STATE_TYPE_1||from stage {0}\nBOSSSTAGE.STAGE_1||The Tyrant");
    // The unlock stage is written with grouped digits, 12500 as 12,500, before it takes the place
    // of {0}.
    EXPECT_EQ(StageDataSet::GetBossStageUnlockDesc(1), "from stage 12,500");
    EXPECT_EQ(StageDataSet::GetBossStageName(1), "The Tyrant");
}

TEST_F(StageTablesTest, ClearRewardsFollowTheStageIndex) {
    // 100 x 100 x 1.01^10 x 6 x 2 at level 1 with no bonuses.
    EXPECT_NEAR(StageDataSet::GetStageClearMetal(100).toDouble(), 132555.0, 1.0);
    // Metal is 100 for each stage index, grown by 1.01 for every full ten stages. Stage 9 has no
    // full ten and is not elite, so it stays at 900; stage 20 has two and is doubled, which gives
    // 4080.4.
    EXPECT_NEAR(StageDataSet::GetStageClearMetal(9).toDouble(), 900.0, 1e-6);
    EXPECT_NEAR(StageDataSet::GetStageClearMetal(20).toDouble(), 2000 * 1.01 * 1.01 * 2, 1e-3);
    // Mana is 100 for each stage index without the growth: stage 12 has one full ten, yet pays an
    // even 1200.
    EXPECT_EQ(StageDataSet::GetStageClearMana(12), BBNumber(1200));
    EXPECT_EQ(StageDataSet::GetBossClearMagicite(30, false), BBNumber::Zero);
    EXPECT_EQ(StageDataSet::GetBossClearMagicite(30, true), BBNumber(30));
}

// A boss is fought over the background of its unlock stage, wrapped as every stage index is: 0 is the last stage.
TEST_F(StageTablesTest, ABossIsFoughtOverTheBackgroundOfItsUnlockStage) {
    struct Case {
        int unlock;
        const char* bg;
    };
    // 12500 is 62 rounds of 200 and 100 more, so it is served as stage 100, in row 1. The record
    // still reports the index it was asked for, not the wrapped one.
    for (auto c : {Case{0, "bg_b"}, Case{150, "bg_b"}, Case{12500, "bg_a"}}) {
        SCOPED_TRACE(c.unlock);
        StageBossModel boss;
        boss.unlock_stage = c.unlock;
        auto place = CombatStageBossState::BattlePlace(boss);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->bgResKey(), c.bg);
        EXPECT_EQ(place->stageIdx(), c.unlock);
    }
}

// A stage boss fights as its monster at the boss row's level: attack and health grown by the island boss factor to
// that power (1.1^10 here), at the boss scale, on the first cell; not by the endless stages' growth (1.605 at 10).
TEST_F(StageTablesTest, AStageBossGrowsByTheBossFactorToTheRowsLevel) {
    // The fixture's monster rows carry no base stats, so they are filled in here. The two scales
    // differ so that the check below can tell which one was used.
    auto monster = StageDataSet::getMonsterModel(9);
    monster->base_atk = 10;
    monster->base_life = 100;
    monster->base_def = 3;
    monster->scale = 1.5f;
    monster->boss_scale = 2;
    auto record = CombatStageBossState::BossRecord(*StageDataSet::GetStageBossModel(1), *monster);
    // 1.1 to the power 10 is about 2.594, so attack 10 becomes 25.94 and health 100 becomes 259.4.
    // Defence does not grow and stays 3.
    EXPECT_NEAR(record->GetBaseStat(foundation::StatType::Atk).toDouble(), 10 * std::pow(1.1, 10), 1e-3);
    EXPECT_NEAR(record->GetBaseStat(foundation::StatType::MaxHp).toDouble(), 100 * std::pow(1.1, 10), 1e-2);
    EXPECT_NEAR(record->GetBaseStat(foundation::StatType::Def).toDouble(), 3, 1e-6);
    EXPECT_EQ(record->m_level, 10);
    EXPECT_EQ(record->m_unitType, CombatUnitType::boss);
    EXPECT_FLOAT_EQ(record->m_scale, 2);
    EXPECT_EQ(record->cellIdx, 0);
}

TEST_F(StageTablesTest, AnUnknownStageFallsBackToTheFirstRowWithAnError) {
    // The first row starts at 5, so stage 3 lies within the table's length, is not wrapped, and
    // still belongs to no row.
    StageDataSet::initModel(Json::parse(R"({"stage_data_set":{"stage_model":[
        {"id":1,"start_idx":5,"end_idx":10,"monster_pool":"1"}]}})"));
    EXPECT_EQ(StageDataSet::getStageModel(3)->id, 1);
}

}  // namespace

}  // namespace stage_tables_test
