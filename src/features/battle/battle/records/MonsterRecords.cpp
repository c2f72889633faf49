#include "features/battle/battle/records/MonsterRecords.h"

#include <cmath>

#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"

namespace features {

using StatType = foundation::StatType;

namespace {

/// The common part: identity and look from the row and its resource row, and the 17 base stats in their order.
UnitInfoRef common(MonsterModel& row, int cell, const BBNumber& atk, const BBNumber& def, const BBNumber& hp) {
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = cell;
    auto res = row.GetResourceModel();
    if (res) {
        i->m_unitName = foundation::Locale::get(res->monster_name);
        i->m_prefabKey = res->prefab_key;
        i->m_skeletonKey = res->skeleton_key;
    }
    i->m_level = 1;
    i->m_unitGrade = 1;
    i->m_unitRole = foundation::Role::MeleeDealer;
    i->m_unitAttribute = row.attribute;
    i->m_scale = 1;
    i->m_unitModelId = row.id;
    i->viewIdentifier = row.monster_id;
    i->m_atkCooltime = row.atk_cooltime;
    if (row.combat_skill_id)
        i->m_combatSkillModel = SkillDataSet::GetSkillModel(row.combat_skill_id, CombatSkillType::Normal);
    i->m_baseStat = {
        {StatType::Atk, atk},
        {StatType::Def, def},
        {StatType::MaxHp, hp},
        {StatType::Penetration, BBNumber(row.base_penetration)},
        {StatType::AtkSpd, BBNumber(row.base_atkspd)},
        {StatType::CritProb, BBNumber(row.base_crit_prob)},
        {StatType::CritMag, BBNumber(row.base_crit_mag)},
        {StatType::CritRes, BBNumber(row.base_crit_res)},
        {StatType::SkillProb, BBNumber(row.base_skill_prob)},
        {StatType::Threat, BBNumber(1)},
        {StatType::ResistAll, BBNumber(row.base_resist_all)},
        {StatType::ResistFire, BBNumber(row.base_resist_fire)},
        {StatType::ResistWater, BBNumber(row.base_resist_water)},
        {StatType::ResistEarth, BBNumber(row.base_resist_earth)},
        {StatType::ResistWind, BBNumber(row.base_resist_wind)},
        {StatType::ResistDebuff, BBNumber(row.base_resist_debuff)},
        {StatType::ResistCC, BBNumber(row.base_resist_cc)},
    };
    return i;
}

/// The developer switch that makes every monster and boss strike softly, applied last.
UnitInfoRef withTestAtk(UnitInfoRef i) {
    i->ApplyTestEnemyAtk();
    return i;
}

}  // namespace

UnitInfoRef MonsterRecords::StageMonster(MonsterModel& row, int stage_idx, int level_adjust, bool is_boss, int cell) {
    int level = stage_idx + level_adjust;
    // Single-precision steps, floored: 0.01f x 100 floors to 1 as a float product, where a double product gives 0.
    float aF = CombatValue::MONSTER_FACTOR_01() * static_cast<float>(level) + 1.0f;
    float k1 = std::floor(static_cast<float>(CombatValue::MONSTER_FACTOR_03() * static_cast<float>(level)));
    float k2 = std::floor(static_cast<float>(CombatValue::MONSTER_FACTOR_05() * static_cast<float>(level - 1)));
    BBNumber e = BBNumber(aF) * BBNumber::Pow(BBNumber(CombatValue::MONSTER_FACTOR_02()), k1);
    BBNumber p2 = BBNumber::Pow(BBNumber(CombatValue::MONSTER_FACTOR_04()), k2);
    BBNumber hp = BBNumber(row.base_life) * e * p2;
    BBNumber atk = BBNumber(row.base_atk) * e * p2;
    float def = row.base_def + std::floor(static_cast<float>(level) * 0.25f);
    auto i = common(row, cell, atk, BBNumber(def), hp);
    i->m_unitType = is_boss ? CombatUnitType::boss : CombatUnitType::monster;
    i->m_level = level;
    i->m_scale = is_boss ? row.boss_scale : row.scale;
    return withTestAtk(i);
}

UnitInfoRef MonsterRecords::LevelledMonsterBoss(MonsterModel& row, int adjust, int cell) {
    BBNumber g = BBNumber::Pow(BBNumber(CombatValue::ISLAND_BOSS_FACTOR()), adjust);
    auto i = common(row, cell, BBNumber(row.base_atk) * g, BBNumber(row.base_def), BBNumber(row.base_life) * g);
    i->m_unitType = CombatUnitType::boss;
    i->m_level = adjust;
    i->m_scale = row.boss_scale;
    return withTestAtk(i);
}

UnitInfoRef MonsterRecords::LevelTowerFloorBoss(const LevelTowerFloor& floor) {
    auto table = LevelTowerDataSet::getFloor(floor.id);
    const LevelTowerFloor& src = table ? *table : floor;
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = 0;
    // A floor whose monster has no resource row fights nameless, not under the record's placeholder name.
    i->m_unitName.clear();
    if (auto res = StageDataSet::GetMonsterResourceModel(src.monster_id)) {
        i->m_unitName = foundation::Locale::get(res->monster_name);
        i->m_prefabKey = res->prefab_key;
        i->m_skeletonKey = res->skeleton_key;
    }
    i->m_unitType = CombatUnitType::boss;
    i->m_level = floor.id;
    i->m_unitGrade = 1;
    i->m_unitRole = foundation::Role::MeleeDealer;
    i->m_unitAttribute = src.attribute == foundation::Attribute::NONE ? foundation::Attribute::Normal : src.attribute;
    i->m_scale = 1;
    i->m_unitModelId = src.monster_id;
    i->viewIdentifier = src.monster_id;
    i->m_atkCooltime = src.atk_cooltime > 0 ? src.atk_cooltime : 1;
    if (src.combat_skill_id)
        i->m_combatSkillModel = SkillDataSet::GetSkillModel(src.combat_skill_id, CombatSkillType::Normal);
    // A stat the table's row leaves at nothing comes from the record sent with the page.
    auto stat = [](const BBNumber& a, const BBNumber& b) { return a > BBNumber::Zero ? a : b; };
    i->m_baseStat = {
        {StatType::Atk, stat(src.base_atk, floor.base_atk)},
        {StatType::Def, stat(src.base_def, floor.base_def)},
        {StatType::MaxHp, stat(src.base_life, floor.base_life)},
        {StatType::Penetration, stat(src.base_penetration, floor.base_penetration)},
        {StatType::AtkSpd, BBNumber(src.base_atkspd > 0 ? src.base_atkspd : 200.0f)},
        {StatType::CritProb, BBNumber(src.base_crit_prob)},
        {StatType::CritMag, BBNumber(src.base_crit_mag)},
        {StatType::CritRes, BBNumber(src.base_crit_res)},
        {StatType::SkillProb, BBNumber(src.base_skill_prob)},
        {StatType::Threat, BBNumber(1)},
        {StatType::ResistAll, BBNumber(src.base_resist_all)},
        {StatType::ResistFire, BBNumber(src.base_resist_fire)},
        {StatType::ResistWater, BBNumber(src.base_resist_water)},
        {StatType::ResistEarth, BBNumber(src.base_resist_earth)},
        {StatType::ResistWind, BBNumber(src.base_resist_wind)},
        {StatType::ResistDebuff, BBNumber(src.base_resist_debuff)},
        {StatType::ResistCC, BBNumber(src.base_resist_cc)},
    };
    return withTestAtk(i);
}

}  // namespace features
