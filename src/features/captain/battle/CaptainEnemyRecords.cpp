// The enemy sides of the captain's own battles: heroes of the hero table at the grade, level and awakening that the
// trial or the stage names. Their stats come from the hero row with the level, promotion and awakening bonuses, and
// the awaken battle's enemies also wear gear of the highest tier; nothing of the player's account lends them anything.
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/captain/data/CaptainTables.h"
#include "features/captain/data/TestUnitData.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using S = StatType;

namespace {

/// `equip` holds the stats of the gear the unit wears; empty for an enemy without gear.
std::shared_ptr<CombatUnitInfo> heroUnit(int heroId, CombatUnitType type, int grade, int level, int awake, int cell,
                                         const Dict<S, BBNumber>& equip = {}) {
    auto row = HeroDataSet::getHeroModel(heroId);
    if (!row) {
        foundation::Log::w("[CaptainBattle] no hero row ", heroId, " for an enemy; it is left out");
        return nullptr;
    }
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = cell;
    i->m_unitName = HeroDataSet::GetName(heroId);
    i->m_unitRole = row->role;
    i->m_unitAttribute = row->attribute;
    i->m_unitType = type;
    i->m_unitModelId = heroId;
    i->viewIdentifier = heroId;
    i->m_unitGrade = grade;
    i->m_awake = awake;
    i->m_level = level;
    if (auto skin = HeroDataSet::getHeroSkin(heroId, 0)) {
        i->m_prefabKey = skin->prefab_key;
        i->m_skeletonKey = skin->skeleton_key;
    }
    i->m_atkCooltime = row->atk_cooltime;
    if (row->combat_skill_id)
        i->m_combatSkillModel = SkillDataSet::GetSkillModel(
            row->combat_skill_id, awake > 0 ? CombatSkillType::Awaken : CombatSkillType::Normal);
    BBNumber levelBonus = BBNumber::Pow(BBNumber(CombatValue::HERO_LEVEL_FACTOR()), static_cast<double>(level - 1));
    auto worn = [&](S stat) { return equip.get(stat, BBNumber::Zero); };
    // The gear's stat joins the grown base before the level factor, as for the player's own heroes.
    auto grown = [&](float base, S stat, bool withLevel) {
        BBNumber v = BBNumber(base) * (BBNumber::One + HeroDataSet::GetHeroPromoteBonus(grade, stat)) *
                         (BBNumber::One + HeroDataSet::GetHeroAwakeBonus(awake, stat)) +
                     worn(stat);
        return withLevel ? v * levelBonus : v;
    };
    auto plain = [&](float base, S stat) { return BBNumber(base) + worn(stat); };
    i->m_baseStat = {
        {S::Atk, grown(row->base_atk, S::Atk, true)},
        {S::Def, grown(row->base_def, S::Def, false)},
        {S::MaxHp, grown(row->base_life, S::MaxHp, true)},
        {S::Penetration, grown(row->base_penetration, S::Penetration, false)},
        {S::AtkSpd, plain(row->base_atkspd, S::AtkSpd)},
        {S::CritProb, plain(row->base_crit_prob, S::CritProb)},
        {S::CritMag, plain(row->base_crit_mag, S::CritMag)},
        {S::CritRes, plain(row->base_crit_res, S::CritRes)},
        {S::SkillProb, plain(row->base_skill_prob, S::SkillProb)},
        {S::Threat, plain(std::max(1.0f, row->base_threat), S::Threat)},
        {S::ResistAll, BBNumber(row->base_resist_all)},
        {S::ResistFire, BBNumber(row->base_resist_fire)},
        {S::ResistWater, BBNumber(row->base_resist_water)},
        {S::ResistEarth, BBNumber(row->base_resist_earth)},
        {S::ResistWind, BBNumber(row->base_resist_wind)},
        {S::ResistDebuff, BBNumber(row->base_resist_debuff)},
        {S::ResistCC, BBNumber(row->base_resist_cc)},
    };
    return i;
}

/// A unit of a record wearing all three parts at one tier and rarity; the record's own gear tiers are not read.
std::shared_ptr<CombatUnitInfo> fromRecord(const TestUnitData& data, int equipTier, EquipRarity equipRarity, int cell) {
    return heroUnit(data.modelId, data.unitType, data.grade, data.level, data.awake, cell,
                    EquipmentDataSet::MakeHeroEquipStatByData(data.modelId, equipTier, equipRarity));
}

}  // namespace

CaptainUnitList CaptainPromoteBattleModel::MakePromoteBattleEnemyInfo() const {
    CaptainUnitList out;
    if (auto boss = heroUnit(boss_id, CombatUnitType::enemy_promote, boss_grade, boss_level, 0, 0)) out.push_back(boss);
    int cell = 1;
    for (int id : monsterList)
        if (auto m = heroUnit(id, CombatUnitType::enemy_promote, monster_grade, monster_level, 0, cell++))
            out.push_back(m);
    return out;
}

CaptainUnitList CaptainAwakenBattleStageModel::MakeAwakenBattleEnemyInfo() const {
    CaptainUnitList out;
    TestUnitData boss(boss_id, boss_level, 5, boss_awaken, 4, 4, 4, CombatUnitType::enemy_hero);
    if (auto b = fromRecord(boss, 4, EquipRarity::Legendary, 0)) out.push_back(b);
    int cell = 1;
    for (int id : monsterList) {
        TestUnitData m(id, monster_level, 5, monster_awaken, 4, 4, 4, CombatUnitType::enemy_hero);
        if (auto u = fromRecord(m, 4, EquipRarity::Legendary, cell++)) out.push_back(u);
    }
    return out;
}

}  // namespace features
