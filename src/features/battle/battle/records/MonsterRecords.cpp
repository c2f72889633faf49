/*
 * Turns monster rows and level-tower floors into battle records. Each maker works out a look
 * (name, model, level, scale, skill) and a set of stats, and the shared boss-record code joins
 * them into one record. Stage monsters and levelled bosses grow attack and HP by a common factor
 * on their row's base values, while a tower boss takes its floor's stats as written. The look is
 * passed by value on its way, so late changes to it stay with that one record.
 */
#include "features/battle/battle/records/MonsterRecords.h"

#include <cmath>

#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"

namespace features {

using StatType = foundation::StatType;

// Fills a new record with the look alone; the stat map is left for MakeBossRecord. A skill id of 0
// leaves the record without a skill model.
UnitInfoRef BossLook::Make() const {
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = cell;
    i->m_unitName = name;
    i->m_level = level;
    i->m_unitGrade = grade;
    i->m_unitRole = role;
    i->m_unitType = type;
    i->m_unitAttribute = attribute;
    i->m_prefabKey = prefabKey;
    i->m_skeletonKey = skeletonKey;
    i->m_scale = scale;
    i->m_unitModelId = modelId;
    i->viewIdentifier = viewIdentifier;
    i->m_atkCooltime = atkCooltime;
    if (skillId) i->m_combatSkillModel = SkillDataSet::GetSkillModel(skillId, CombatSkillType::Normal);
    return i;
}

// The assignment replaces the whole stat map, so anything that changes a stat has to run after it,
// as the test attack step does. Threat is 1 for every record made here, whatever the row says.
UnitInfoRef MakeBossRecord(const BossLook& look, const BossStats& stats, const BossResists& resists) {
    auto i = look.Make();
    i->m_baseStat = {
        {StatType::Atk, stats.atk},
        {StatType::Def, stats.def},
        {StatType::MaxHp, stats.maxHp},
        {StatType::Penetration, stats.penetration},
        {StatType::AtkSpd, stats.atkSpd},
        {StatType::CritProb, stats.critProb},
        {StatType::CritMag, stats.critMag},
        {StatType::CritRes, stats.critRes},
        {StatType::SkillProb, stats.skillProb},
        {StatType::Threat, BBNumber(1)},
        {StatType::ResistAll, BBNumber(resists.all)},
        {StatType::ResistFire, BBNumber(resists.fire)},
        {StatType::ResistWater, BBNumber(resists.water)},
        {StatType::ResistEarth, BBNumber(resists.earth)},
        {StatType::ResistWind, BBNumber(resists.wind)},
        {StatType::ResistDebuff, BBNumber(resists.debuff)},
        {StatType::ResistCC, BBNumber(resists.cc)},
    };
    i->ApplyTestEnemyAtk();
    return i;
}

namespace {

/// A monster row's record, grown as its caller says: the look of its row (a row without a resource row keeps the
/// record's placeholder name), its skill, and its other stats as they stand.
UnitInfoRef monsterRecord(MonsterModel& row, BossLook look, const BBNumber& atk, const BBNumber& def,
                          const BBNumber& hp) {
    if (!row.GetResourceModel()) look.name = "NO_NAME";
    look.skillId = row.combat_skill_id;
    // Penetration is taken from the row as it stands, so it does not grow with the level the way
    // attack and HP do.
    return MakeBossRecord(row, look, atk, def, hp, BBNumber(row.base_penetration));
}

}  // namespace

UnitInfoRef MonsterRecords::StageMonster(MonsterModel& row, int stage_idx, int level_adjust, bool is_boss, int cell) {
    int level = stage_idx + level_adjust;
    // Single-precision steps, floored: 0.01f x 100 floors to 1 as a float product, where a double product gives 0.
    float aF = CombatValue::MONSTER_FACTOR_01() * static_cast<float>(level) + 1.0f;
    // The floored exponents make growth jump in steps on top of the linear part. With a factor of
    // 0.1, say, levels 10 to 19 share exponent 1 and level 20 moves to 2.
    float k1 = std::floor(static_cast<float>(CombatValue::MONSTER_FACTOR_03() * static_cast<float>(level)));
    // Counted from level - 1, so level 1 has exponent 0 and each step comes one level later: with
    // a factor of 0.1, at level 11 instead of 10.
    float k2 = std::floor(static_cast<float>(CombatValue::MONSTER_FACTOR_05() * static_cast<float>(level - 1)));
    BBNumber e = BBNumber(aF) * BBNumber::Pow(BBNumber(CombatValue::MONSTER_FACTOR_02()), k1);
    BBNumber p2 = BBNumber::Pow(BBNumber(CombatValue::MONSTER_FACTOR_04()), k2);
    BBNumber hp = BBNumber(row.base_life) * e * p2;
    BBNumber atk = BBNumber(row.base_atk) * e * p2;
    // Defence stays outside the growth factors and gains one point per four full levels: level 10
    // adds floor(2.5) = 2.
    float def = row.base_def + std::floor(static_cast<float>(level) * 0.25f);
    auto look = BossLook::Of(row, is_boss ? CombatUnitType::boss : CombatUnitType::monster, cell);
    look.level = level;
    look.scale = is_boss ? row.boss_scale : row.scale;
    return monsterRecord(row, look, atk, BBNumber(def), hp);
}

// The same number serves as the exponent and as the level on the record. At 0 the power is 1, so
// attack and HP equal the row's base values; defence is not grown at any level.
UnitInfoRef MonsterRecords::LevelledMonsterBoss(MonsterModel& row, int adjust, int cell) {
    BBNumber g = BBNumber::Pow(BBNumber(CombatValue::ISLAND_BOSS_FACTOR()), adjust);
    auto look = BossLook::Of(row, CombatUnitType::boss, cell);
    look.level = adjust;
    look.scale = row.boss_scale;
    return monsterRecord(row, look, BBNumber(row.base_atk) * g, BBNumber(row.base_def), BBNumber(row.base_life) * g);
}

UnitInfoRef MonsterRecords::LevelTowerFloorBoss(const LevelTowerFloor& floor) {
    // The table's row of the floor comes first and the given record stands in when there is none.
    // In that case both names below refer to the same record, and the stat fallback changes
    // nothing.
    auto table = LevelTowerDataSet::getFloor(floor.id);
    const LevelTowerFloor& src = table ? *table : floor;
    // Cell, type, grade and scale are not set in this function and keep the look's defaults.
    BossLook look;
    // A floor whose monster has no resource row fights nameless, not under the record's placeholder name.
    look.name.clear();
    if (auto res = StageDataSet::GetMonsterResourceModel(src.monster_id)) {
        look.name = foundation::Locale::get(res->monster_name);
        look.prefabKey = res->prefab_key;
        look.skeletonKey = res->skeleton_key;
    }
    look.level = floor.id;
    look.attribute = src.attribute == foundation::Attribute::NONE ? foundation::Attribute::Normal : src.attribute;
    look.modelId = look.viewIdentifier = src.monster_id;
    // A cooldown of zero or less is replaced by 1, so the record's cooldown is positive.
    look.atkCooltime = src.atk_cooltime > 0 ? src.atk_cooltime : 1;
    look.skillId = src.combat_skill_id;
    // A stat text the table's row leaves empty comes from the record sent with the page; one it gives, even "0",
    // stands.
    auto stat = [](bool given, const BBNumber& a, const BBNumber& b) { return given ? a : b; };
    // These four stats alone fall back to the given record one by one; the remaining stats and the
    // resists are read from the chosen row.
    auto stats = BossStats::Of(src, stat(src.givesAtk, src.base_atk, floor.base_atk),
                               stat(src.givesDef, src.base_def, floor.base_def),
                               stat(src.givesLife, src.base_life, floor.base_life),
                               stat(src.givesPenetration, src.base_penetration, floor.base_penetration));
    // Set after the other stats so that it overrides the speed they carry: a row speed of zero or
    // less becomes 200.
    stats.atkSpd = BBNumber(src.base_atkspd > 0 ? src.base_atkspd : 200.0f);
    return MakeBossRecord(look, stats, BossResists::Of(src));
}

}  // namespace features
