#include "HeroRowFixture.h"
#include "features/battle/battle/records/IslandsGuardRecords.h"

namespace battle_test {
namespace islands_guard_records_test {
namespace {

using IslandsGuardRecordsTest = HeroRowFixture;

// Without an island a guard stands at level 1, grade 1, unawakened and bare, and is flagged as an islands guard
// whose stats follow the islands rule.
TEST_F(IslandsGuardRecordsTest, AGuardWithoutAnIslandStandsAtTheDefaults) {
    auto g = IslandsGuardRecords::MakeIslandsNpc(row(), nullptr, 2);
    EXPECT_EQ(g->cellIdx, 2);
    EXPECT_TRUE(g->isIslandsNpc);
    EXPECT_TRUE(g->useIslandsBattleStat);
    EXPECT_EQ(g->m_unitType, CombatUnitType::enemy_promote);
    EXPECT_EQ(g->m_level, 1);
    EXPECT_EQ(g->m_unitGrade, 1);
    EXPECT_EQ(g->m_awake, 0);
    EXPECT_EQ(g->m_skinId, 0);
    EXPECT_EQ(g->m_prefabKey, "p0");
    EXPECT_EQ(g->m_unitModelId, 7);
    EXPECT_EQ(g->viewIdentifier, 7);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::Atk)), 100, 1e-6);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::ResistFire)), 0.02, 1e-6);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::ResistCC)), 0.04, 1e-6);
    // Two guards of one hero are the same participant.
    EXPECT_TRUE(g->Equals(IslandsGuardRecords::MakeIslandsNpc(row(), nullptr, 3).get()));
}

// Settings below their least are raised to it; the reveal level is capped at ten per grade and awakening.
TEST_F(IslandsGuardRecordsTest, SettingsAreClampedAndTheRevealIsCapped) {
    IslandsGuardSettings island;
    island.guardLevel = -3, island.guardGrade = 0, island.guardAwaken = -1, island.guardConcentrate = -2;
    auto g = IslandsGuardRecords::MakeIslandsNpc(row(), &island, 1);
    EXPECT_EQ(g->m_level, 1);
    EXPECT_EQ(g->m_unitGrade, 1);
    EXPECT_EQ(g->m_awake, 0);
    EXPECT_EQ(g->islandsConcentrateLevel, 0);
    struct Case {
        int reveal, grade, awake, applied;
    };
    for (auto c : {Case{-5, 1, 0, 0}, Case{100, 5, 2, 70}, Case{30, 1, 0, 10}, Case{15, 3, 0, 15}})
        EXPECT_EQ(IslandsGuardRecords::AppliedRevealLevel(c.reveal, c.grade, c.awake), c.applied) << c.reveal;
}

// A grade-4 awakened guard takes its grade and awakening bonuses and the awakened look.
TEST_F(IslandsGuardRecordsTest, GradeAndAwakeningRaiseTheGuard) {
    IslandsGuardSettings island;
    island.guardGrade = 4, island.guardAwaken = 1;
    auto g = IslandsGuardRecords::MakeIslandsNpc(row(), &island, 1);
    EXPECT_EQ(g->m_skinId, 1);
    EXPECT_EQ(g->m_prefabKey, "p1");
    EXPECT_NEAR(d(g->GetBaseStat(StatType::Atk)), 100 * 1.5 * 1.1, 1e-3);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::Def)), 10 * 2.0, 1e-3);
}

// A guard takes the islands' own row of its hero, however it is built: handed the ordinary row, the guard is still
// named, drawn and measured from the islands row.
TEST_F(IslandsGuardRecordsTest, AGuardFightsWithTheIslandsRowOfItsHero) {
    IslandsDataSet::InitModel(engine::Json::parse(R"({"hero":[{"id":7,"name":"isle","role":"Tanker","base_atk":300,
        "base_def":10,"base_life":1000,"atk_cooltime":3}]})"));
    auto viaIsland = IslandsGuardRecords::MakeIslandsNpc(row(), nullptr, 1);
    auto direct = IslandsGuardRecords::MakeGuard(row(), CombatUnitType::enemy_promote, 1, 1, 0, 0, EquipRarity::NONE, 0,
                                                 0, 0, nullptr, nullptr, 1);
    for (auto& g : {viaIsland, direct}) {
        EXPECT_EQ(g->m_unitName, "isle");
        EXPECT_EQ(g->m_atkCooltime, 3);
        EXPECT_NEAR(d(g->GetBaseStat(StatType::Atk)), 300, 1e-6);
    }
}

// The island's multipliers scale eight stats, never below nothing; critical resistance, threat and resists stay.
TEST_F(IslandsGuardRecordsTest, TheIslandsMultipliersScaleEightStatsOnly) {
    IslandsGuardSettings island;
    island.atkMultiplier = 0.2f, island.defMultiplier = -1.5f, island.lifeMultiplier = 0;
    island.critMagMultiplier = -0.5f;
    auto g = IslandsGuardRecords::MakeIslandsNpc(row(), &island, 1);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::Atk)), 120, 1e-3);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::Def)), 0, 1e-9);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::MaxHp)), 1000, 1e-3);
    EXPECT_NEAR(d(g->GetBaseStat(StatType::CritMag)), 0.75, 1e-4);
    auto plain = IslandsGuardRecords::MakeIslandsNpc(row(), nullptr, 1);
    for (auto s : {StatType::CritRes, StatType::Threat, StatType::ResistAll, StatType::ResistFire})
        EXPECT_EQ(g->GetBaseStat(s), plain->GetBaseStat(s));
}

}  // namespace
}  // namespace islands_guard_records_test
}  // namespace battle_test
