/*
 * Builds the battle record of a hero guarding an island, in two passes: one sums the hero's stats
 * from its row and its bonuses, the other scales the finished stats by the island's multipliers.
 * Bonus stats are first gathered into two maps, equipment with emblem and crests, which the stat
 * terms then read stat by stat. Grade, level and awakening are raised to their least values on the
 * record before anything derives from them, so skin, skill, reveal cap and bonuses agree. The
 * scaling works on stats already in the record, so it has to come last.
 */
#include "features/battle/battle/records/IslandsGuardRecords.h"

#include <algorithm>
#include <map>

#include "features/battle/battle/records/HeroRecords.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"

namespace features {

using StatType = foundation::StatType;

namespace {

using StatMap = std::map<StatType, BBNumber>;

// A stat missing from the map counts as zero, and looking it up adds no entry.
BBNumber valueIn(const StatMap& map, StatType s) {
    auto it = map.find(s);
    return it == map.end() ? BBNumber::Zero : it->second;
}

/// Adds one map's values into another, stat by stat.
template <class M>
void addInto(StatMap& into, const M& from) {
    for (auto& [s, v] : from) {
        // A stat seen for the first time starts at zero, so one present in several sources ends as
        // their sum: 30 from equipment and 12 from the emblem give 42.
        auto it = into.try_emplace(s, BBNumber::Zero).first;
        it->second = it->second + v;
    }
}

}  // namespace

// At grade 3 and awakening 1 the cap is (3 + 1) * 10 = 40, so a reveal level of 55 becomes 40
// while 25 stays.
int IslandsGuardRecords::AppliedRevealLevel(int revealLevel, int grade, int awake) {
    if (revealLevel < 0) return 0;
    return std::min(revealLevel, (grade + awake) * 10);
}

UnitInfoRef IslandsGuardRecords::MakeIslandsNpc(const HeroModel& model, const IslandsGuardSettings* island,
                                                int cellIdx) {
    auto islandsRow = IslandsDataSet::GetHeroModel(model.id);
    const HeroModel& row = islandsRow ? *islandsRow : model;
    // Declared at function scope because the settings reference below may bind to it, and pointers
    // to its crest lists are handed on to MakeGuard.
    IslandsGuardSettings defaults;
    const IslandsGuardSettings& s = island ? *island : defaults;
    auto record = MakeGuard(row, CombatUnitType::enemy_promote, s.guardGrade, s.guardLevel, s.guardAwaken,
                            s.guardEquipmentTier, s.guardEquipmentRarity, s.guardReveal, s.guardEmblem,
                            s.guardConcentrate, &s.guardEquipCrestProbIds, &s.guardEmblemCrestIds, cellIdx);
    // Takes the island pointer rather than the settings, so a guard without an island leaves with
    // its stats unscaled.
    ApplyIslandsNpcStatMultiplier(*record, island);
    return record;
}

UnitInfoRef IslandsGuardRecords::MakeGuard(const HeroModel& model, CombatUnitType type, int grade, int level, int awake,
                                           int equipTier, EquipRarity equipRarity, int revealLevel, int emblemReinforce,
                                           int concentrateLevel, const std::vector<int>* equipCrestProbIds,
                                           const std::vector<int>* emblemCrestIds, int cellIdx) {
    auto i = std::make_shared<CombatUnitInfo>();
    i->cellIdx = cellIdx;
    // Guards fight under the islands rule: no account term counts, the concentrate level does.
    i->useIslandsBattleStat = true;
    i->isIslandsNpc = true;
    i->islandsConcentrateLevel = std::max(0, concentrateLevel);
    // Whatever row it is handed, a guard is built from the islands' own row of its hero when the season has one.
    auto islandsRow = IslandsDataSet::GetHeroModel(model.id);
    const HeroModel& row = islandsRow ? *islandsRow : model;
    i->m_unitName = row.name;
    i->m_unitRole = row.role;
    i->m_unitAttribute = row.attribute;
    i->m_atkCooltime = row.atk_cooltime;
    // The raised values are stored on the record and read back from there below. A grade of 0 and
    // an awakening of -1 therefore count as 1 and 0 in the bonus lookups too.
    i->m_level = std::max(1, level);
    i->m_unitGrade = std::max(1, grade);
    i->m_awake = std::max(0, awake);
    i->m_unitType = type;
    // An awakened guard wears skin 1, any other skin 0. The prefab and skeleton keys are picked by
    // this id, so it is set before them.
    i->m_skinId = i->m_awake > 0 ? 1 : 0;
    i->m_prefabKey = row.GetSkinPrefabKey(i->m_skinId);
    i->m_skeletonKey = row.GetSkinSkeletonKey(i->m_skinId);
    i->m_scale = 1;
    i->m_unitModelId = i->viewIdentifier = row.id;
    i->m_relicType = HeroRecords::RelicTypeOf(row);
    i->m_combatSkillModel = HeroRecords::SkillFor(row, i->m_awake);

    StatMap equip, crest;
    // A tier of 0 or less skips the gear alone; the emblem is still added.
    if (equipTier > 0) addInto(equip, EquipmentDataSet::MakeHeroEquipStatByData(row.id, equipTier, equipRarity));
    // The guard's emblem counts with its equipment; the crests of both make the crest term.
    addInto(equip, IslandsDataSet::MakeNpcEmblemStat(row.id, emblemReinforce));
    addInto(crest, IslandsDataSet::MakeNpcEquipCrestStat(equipCrestProbIds));
    addInto(crest, IslandsDataSet::MakeNpcEmblemCrestStat(emblemCrestIds));
    // Capped by the grade and awakening as raised above: with both given as 0 the cap is (1 + 0) *
    // 10 = 10, not 0.
    int reveal = AppliedRevealLevel(revealLevel, i->m_unitGrade, i->m_awake);
    auto RevealBase = [&row, reveal](StatType s) { return IslandsDataSet::GetNpcRevealBaseStat(&row, reveal, s); };
    auto Equip = [&equip](StatType s) { return valueIn(equip, s); };
    auto Crest = [&crest](StatType s) { return valueIn(crest, s); };

    // Terms of a stat that does not grow with the hero: the level, grade and awakening bonuses
    // keep their StatTerms defaults.
    auto flat = [&](StatType s) {
        StatTerms t;
        t.baseStat = BBNumber(row.getBaseStat(s));
        t.revealBaseStat = RevealBase(s);
        t.equipStat = Equip(s);
        t.crestStat = Crest(s);
        return t;
    };
    // Adds grade and awakening bonuses to the flat terms. The level bonus is asked for by attack
    // and max HP; defence and penetration go without it.
    auto grown = [&](StatType s, bool levelled) {
        auto t = flat(s);
        if (levelled) t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(i->m_level);
        t.gradeBonus = HeroDataSet::GetHeroPromoteBonus(i->m_unitGrade, s);
        t.awakeBonus = HeroDataSet::GetHeroAwakeBonus(i->m_awake, s);
        return t;
    };
    // A reference into the record, so each assignment below writes the guard's own stat map.
    auto& b = i->m_baseStat;
    b[StatType::Atk] = i->CalcBaseAtk(grown(StatType::Atk, true));
    b[StatType::Def] = i->CalcBaseDef(grown(StatType::Def, false));
    b[StatType::MaxHp] = i->CalcBaseMaxHp(grown(StatType::MaxHp, true));
    b[StatType::Penetration] = i->CalcBasePen(grown(StatType::Penetration, false));
    b[StatType::AtkSpd] = i->CalcBaseAtkSpd(flat(StatType::AtkSpd));
    b[StatType::CritProb] = i->CalcBaseCritProb(flat(StatType::CritProb));
    b[StatType::CritMag] = i->CalcBaseCritMag(flat(StatType::CritMag));
    // Filled by hand instead of through the flat terms, because critical resistance takes no
    // reveal share.
    StatTerms critRes;
    critRes.baseStat = BBNumber(row.getBaseStat(StatType::CritRes));
    critRes.equipStat = Equip(StatType::CritRes);
    critRes.crestStat = Crest(StatType::CritRes);
    b[StatType::CritRes] = i->CalcBaseCritRes(critRes);
    b[StatType::SkillProb] = i->CalcBaseSkillProb(flat(StatType::SkillProb));
    b[StatType::Threat] = i->CalcBaseThreat(flat(StatType::Threat));
    // Resists are plain sums with no stat formula: a base of 5 with 3 from equipment, 2 from
    // reveal and 1 from crests makes 11.
    for (auto s : {StatType::ResistAll, StatType::ResistFire, StatType::ResistWater, StatType::ResistEarth,
                   StatType::ResistWind})
        b[s] = BBNumber(row.getBaseStat(s)) + Equip(s) + RevealBase(s) + Crest(s);
    // These two come from the row alone; equipment, reveal and crests add nothing to them here.
    for (auto s : {StatType::ResistDebuff, StatType::ResistCC}) b[s] = BBNumber(row.getBaseStat(s));
    return i;
}

// Scales the record in place, so a second call on the same record compounds: 0.2 applied twice
// gives 1.2 * 1.2 = 1.44 times the stat. Without an island, or before the stats are filled, it
// does nothing.
void IslandsGuardRecords::ApplyIslandsNpcStatMultiplier(CombatUnitInfo& info, const IslandsGuardSettings* island) {
    if (!island || info.m_baseStat.empty()) return;
    MulNpcStat(info, StatType::Atk, island->atkMultiplier);
    MulNpcStat(info, StatType::Def, island->defMultiplier);
    MulNpcStat(info, StatType::MaxHp, island->lifeMultiplier);
    MulNpcStat(info, StatType::Penetration, island->penetrationMultiplier);
    MulNpcStat(info, StatType::AtkSpd, island->atkSpdMultiplier);
    MulNpcStat(info, StatType::CritProb, island->critProbMultiplier);
    MulNpcStat(info, StatType::CritMag, island->critMagMultiplier);
    MulNpcStat(info, StatType::SkillProb, island->skillProbMultiplier);
}

void IslandsGuardRecords::MulNpcStat(CombatUnitInfo& info, StatType type, float multiplier) {
    auto it = info.m_baseStat.find(type);
    if (it == info.m_baseStat.end()) return;
    // The floor at zero keeps a stat from changing sign: a multiplier of -1.5 would make the
    // factor -0.5 and gives 0 instead.
    float factor = std::max(0.0f, 1.0f + multiplier);
    it->second = it->second * BBNumber(factor);
}

}  // namespace features
