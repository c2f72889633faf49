// The enemy sides of the captain's own battles: heroes of the hero table at the grade, level and awakening that the
// trial or the stage names, made as every table-made hero is. Nothing of the player's account lends them anything.
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/captain/data/CaptainTables.h"
#include "features/captain/data/TestUnitData.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Log.h"

namespace features {

namespace {

/// A promotion trial's enemy is the hero row's own record at the trial's grade and level, never awakened.
std::shared_ptr<CombatUnitInfo> promoteUnit(int heroId, int grade, int level, int cell) {
    auto row = HeroDataSet::getHeroModel(heroId);
    if (!row) {
        foundation::Log::w("[CaptainBattle] no hero row ", heroId, " for an enemy; it is left out");
        return nullptr;
    }
    return HeroRecords::FromRow(*row, CombatUnitType::enemy_promote, grade, level, 0, cell, false);
}

/// An awakening trial's enemy wears the hero's own equipment of the fourth tier, legendary.
std::shared_ptr<CombatUnitInfo> fromRecord(const TestUnitData& data, int cell) {
    return HeroRecords::FromTestData(data, 4, EquipRarity::Legendary, cell);
}

}  // namespace

CaptainUnitList CaptainPromoteBattleModel::MakePromoteBattleEnemyInfo() const {
    CaptainUnitList out;
    if (auto boss = promoteUnit(boss_id, boss_grade, boss_level, 0)) out.push_back(boss);
    int cell = 1;
    for (int id : monsterList)
        if (auto m = promoteUnit(id, monster_grade, monster_level, cell++)) out.push_back(m);
    return out;
}

CaptainUnitList CaptainAwakenBattleStageModel::MakeAwakenBattleEnemyInfo() const {
    CaptainUnitList out;
    TestUnitData boss(boss_id, boss_level, 5, boss_awaken, 4, 4, 4, CombatUnitType::enemy_hero);
    if (auto b = fromRecord(boss, 0)) out.push_back(b);
    int cell = 1;
    for (int id : monsterList) {
        TestUnitData m(id, monster_level, 5, monster_awaken, 4, 4, 4, CombatUnitType::enemy_hero);
        if (auto u = fromRecord(m, cell++)) out.push_back(u);
    }
    return out;
}

}  // namespace features
