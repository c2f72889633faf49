#include <cmath>

#include "BattleFixture.h"
#include "features/battle/battle/records/MonsterRecords.h"
#include "features/contents/farm/battle/CombatFarmStates.h"
#include "features/contents/farm/data/FarmTables.h"
#include "features/stage/data/StageTables.h"

namespace battle_test {
namespace monster_records_test {
namespace {

class MonsterRecordsTest : public BattleFixture {};

TEST_F(MonsterRecordsTest, StageGrowthFloorsSinglePrecisionProducts) {
    MonsterModel row;
    row.id = 7, row.monster_id = 70, row.base_life = 100, row.base_atk = 10, row.base_def = 3, row.atk_cooltime = 2;
    // Level 101: 1 + 0.05 x 101, 1.07 to the floor of 10.1, and 1.2 to the floor of 0.01f x 100, which is 1 in
    // single precision (a double product would give 0.99999998 and floor to 0).
    auto rec = MonsterRecords::StageMonster(row, 101, 0, false, 0);
    double g = (1 + 0.05f * 101) * std::pow(static_cast<double>(1.07f), 10) * 1.2f;
    EXPECT_NEAR(rec->GetBaseStat(StatType::MaxHp).toDouble(), 100 * g, 1e-6 * 100 * g);
    EXPECT_NEAR(rec->GetBaseStat(StatType::Atk).toDouble(), 10 * g, 1e-6 * 10 * g);
    EXPECT_NEAR(rec->GetBaseStat(StatType::Def).toDouble(), 3 + 25, 1e-9);
    EXPECT_EQ(rec->m_unitType, CombatUnitType::monster);
    EXPECT_EQ(rec->m_level, 101);
    EXPECT_EQ(rec->m_baseStat.size(), 17u);
    auto boss = MonsterRecords::StageMonster(row, 9, 1, true, 0);
    EXPECT_EQ(boss->m_unitType, CombatUnitType::boss);
    EXPECT_NEAR(MonsterRecords::LevelledMonsterBoss(row, 2, 0)->GetBaseStat(StatType::MaxHp).toDouble(),
                100 * 1.1f * 1.1f, 1e-4);
}

// The farm boss fights with its row's skill and element (any letter case; Fire when the row names none) and is
// known to the battle by its row and its monster.
TEST_F(MonsterRecordsTest, TheFarmBossTakesItsRowsSkillAndElement) {
    FarmBossMonsterModel row;
    row.id = 3, row.monster_id = 201, row.combat_skill_id = 10;
    struct Case {
        const char* attribute;
        foundation::Attribute expected;
    };
    for (auto c : {Case{"water", foundation::Attribute::Water}, Case{"", foundation::Attribute::Fire},
                   Case{"Lava", foundation::Attribute::Fire}}) {
        row.attribute = c.attribute;
        auto rec = FarmBossUnitInfo(row);
        EXPECT_EQ(rec->m_unitAttribute, c.expected) << c.attribute;
        EXPECT_EQ(rec->m_combatSkillModel, SkillDataSet::GetSkillModel(10, CombatSkillType::Normal));
        EXPECT_EQ(rec->m_unitModelId, 3);
        EXPECT_EQ(rec->viewIdentifier, 201);
    }
    row.combat_skill_id = 0;
    EXPECT_FALSE(FarmBossUnitInfo(row)->m_combatSkillModel) << "no skill id, no skill";
}

// The developer switch gives every monster and boss the test attack, last, and touches no other stat; off, the
// rows' own attack stands.
TEST_F(MonsterRecordsTest, TheDeveloperSwitchSoftensOnlyTheAttackOfMonstersAndBosses) {
    MonsterModel row;
    row.id = 7, row.monster_id = 70, row.base_life = 100, row.base_atk = 10, row.base_def = 3;
    auto plain = MonsterRecords::StageMonster(row, 50, 0, false, 0);
    CombatUnitInfo::TEST_ENEMY_ATK_TO_1 = true;
    CombatUnitInfo::Test_Atk_Value = 3;
    auto soft = MonsterRecords::StageMonster(row, 50, 0, false, 0);
    auto boss = MonsterRecords::LevelledMonsterBoss(row, 4, 0);
    CombatUnitInfo::TEST_ENEMY_ATK_TO_1 = false;
    CombatUnitInfo::Test_Atk_Value = 1;
    EXPECT_EQ(soft->GetBaseStat(StatType::Atk).toDouble(), 3);
    EXPECT_EQ(boss->GetBaseStat(StatType::Atk).toDouble(), 3);
    EXPECT_EQ(soft->GetBaseStat(StatType::MaxHp), plain->GetBaseStat(StatType::MaxHp));
    EXPECT_GT(MonsterRecords::StageMonster(row, 50, 0, false, 0)->GetBaseStat(StatType::Atk).toDouble(), 10);
}

// The developer screen's breakdown of a stat: a line a term with its text, or the labels on one line; nothing for
// a stat without terms (and the formulas record none by themselves).
TEST_F(MonsterRecordsTest, TheDeveloperBreakdownListsAStatsTermsInTheirOrder) {
    CombatUnitInfo info;
    info.AddTestData(StatType::Atk, "base", BBNumber(1), BBNumber(2));
    EXPECT_EQ(info.GetTestDataToString(StatType::Atk, true), "");
    info.testStatDataDict[StatType::Atk] = {{"base", "100"}, {"level", "x2"}, {"grade", "x1.5"}};
    EXPECT_EQ(info.GetTestDataToString(StatType::Atk, true), "base : 100\nlevel : x2\ngrade : x1.5\n\n");
    EXPECT_EQ(info.GetTestDataToString(StatType::Atk, false), "base / level / grade\n");
    EXPECT_EQ(info.GetTestDataToString(StatType::Def, false), "");
}

}  // namespace
}  // namespace monster_records_test
}  // namespace battle_test
