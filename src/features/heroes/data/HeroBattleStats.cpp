// A hero's battle stats: what the hero and the account bring to each stat, handed to the battle record's formulas.
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"

namespace features {

namespace {

/// Every term a stat can use. The formulas read only their own, so one gathering serves them all. Attack speed
/// asks the carried, captain and pet bonuses by the attack speed ratio, and the costume and colour bonuses by the
/// stat itself.
StatTerms gather(const Hero& hero, StatType s, const CombatUnitInfo& info) {
    // For a stat other than attack speed both names are the same, so the split below changes
    // nothing. A new source must be asked by the name its own data uses, or attack speed would
    // miss its bonus.
    StatType ratio = s == StatType::AtkSpd ? StatType::AtkSpdRatio : s;
    StatTerms t;
    auto row = hero.GetCombatHeroModel(info.useIslandsBattleStat);
    // A hero without a row still gets a full set of terms, with a base of 0.
    t.baseStat = BBNumber(row ? row->getBaseStat(s) : 0.0f);
    t.revealBaseStat = hero.GetHeroRevealBaseStatBonus(s, info.useIslandsBattleStat);
    // Uses the record's level, not the hero's. CalcBaseAtk and CalcBaseMaxHp overwrite this term
    // with the level they were asked for.
    t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(info.m_level);
    t.gradeBonus = HeroDataSet::GetHeroPromoteBonus(hero.grade, s);
    t.awakeBonus = HeroDataSet::GetHeroAwakeBonus(hero.awake, s);
    // The same gear sum goes into two terms, so that a formula can read it under either name; the
    // captain's worn equipment below is handled the same way.
    t.equipStat = t.equipBonus = hero.GetEquipStat(s);
    t.crestStat = hero.GetCrestStat(s);
    t.equipOwnBonus = hero.GetEquipOwnBonus(s);
    t.gradeCarryBonus = BBNumber(CombatUnitInfo::GetCarryBonus(&info, CarrySource::grade, ratio));
    t.awakeCarryBonus = BBNumber(CombatUnitInfo::GetCarryBonus(&info, CarrySource::awaken, ratio));
    t.familiarCarryBonus = BBNumber(CombatUnitInfo::GetCarryBonus(&info, CarrySource::familiar, ratio));
    t.captainGradeBonus = BBNumber(CaptainDataSet::GetCaptainGradeEffect(info, info.m_captainGrade, ratio));
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(s);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(s);
    t.captainEquipOwnBonus = CombatUnitInfo::GetCaptainEquipOwnBonus(info, ratio);
    t.captainEquipWearBonus = t.captainEquipmentsBonus = CombatUnitInfo::GetCaptainEquipWearBonus(info, ratio);
    t.equipCollectionBonus = CombatUnitInfo::GetEquipCollectionBonusStat(info, s);
    t.revealBonusStat = CombatUnitInfo::GetHeroRevealLevelBonus(info, s);
    t.relicBonus = CombatUnitInfo::GetRelicStatBonus(info, s);
    // The relationships' bonus; the seed atlas's attack bonus joins it as one fraction.
    float relation = CollectionDataSet::GetRelationStatBonus(s);
    // Added before the conversion to BBNumber, so the formula sees one sum: 0.10 from
    // relationships and 0.05 from the atlas arrive as 0.15. Other stats get the relationships'
    // part alone.
    if (s == StatType::Atk) relation += FarmDataSet::GetAtlasAtkBonus();
    t.relationBonus = BBNumber(relation);
    t.familiarTranscendBonus = FamiliarDataSet::getTranscendStatBonus(s);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(ratio);
    // Takes the whole list of owned skins, not just the one being worn.
    t.heroSkinBonus = HeroDataSet::GetHeroSkinBonus(hero.hero_id, hero.skinList, s);
    t.tagEffectBonus = PlayerDataSet::GetTagEffectBonus(s);
    return t;
}

/// The record a stat is computed for: the caller's, or else the hero's own context record at `level`.
class RecordFor {
public:
    // After construction `_info` points either to the caller's record, which is only borrowed and
    // must outlive this object, or to the one built here. A given record is used as it is, and
    // `level` then has no effect.
    RecordFor(const Hero& hero, const CombatUnitInfo* given, int level) : _info(given) {
        if (_info) return;
        _own = HeroRecords::Context(hero, level);
        _info = _own.get();
    }
    const CombatUnitInfo& operator*() const { return *_info; }
    const CombatUnitInfo* operator->() const { return _info; }

private:
    // Holds the built record for as long as `_info` points into it; it stays unset when the caller
    // brought a record.
    UnitInfoRef _own;
    const CombatUnitInfo* _info;
};

using Formula = BBNumber (CombatUnitInfo::*)(StatTerms) const;

// Shared path for the stats that have a formula of their own and take no level argument. Without a
// record the context is built at the hero's own level, not the soul-link level. The stat and the
// formula must belong together, since the stat decides which terms are gathered and the formula
// how they combine.
BBNumber statOf(const Hero& hero, const CombatUnitInfo* unitInfo, StatType s, Formula formula) {
    RecordFor info(hero, unitInfo, hero.level);
    return ((*info).*formula)(gather(hero, s, *info));
}

}  // namespace

BBNumber Hero::CalcBaseAtk(int heroLevel, const CombatUnitInfo* unitInfo) const {
    RecordFor info(*this, unitInfo, heroLevel);
    auto t = gather(*this, StatType::Atk, *info);
    // The requested level replaces the record's in this term, so a record at level 1 asked with
    // heroLevel 60 still gets the level bonus of 60. This lets a caller compare levels without
    // changing the hero or the record.
    t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(heroLevel);
    return info->CalcBaseAtk(t);
}

BBNumber Hero::CalcBaseMaxHp(int heroLevel, const CombatUnitInfo* unitInfo) const {
    // Without a record the context is built at the hero's own level, and heroLevel enters only
    // through the level term replaced below. For attack, the context itself is built at heroLevel
    // as well.
    RecordFor info(*this, unitInfo, level);
    auto t = gather(*this, StatType::MaxHp, *info);
    t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(heroLevel);
    return info->CalcBaseMaxHp(t);
}

BBNumber Hero::CalcBaseDef(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::Def, &CombatUnitInfo::CalcBaseDef);
}
BBNumber Hero::CalcBasePen(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::Penetration, &CombatUnitInfo::CalcBasePen);
}
BBNumber Hero::CalcBaseAtkSpd(const CombatUnitInfo* u) const {
    // Passes the plain attack speed stat; gather itself switches to the ratio for the sources that
    // need it.
    return statOf(*this, u, StatType::AtkSpd, &CombatUnitInfo::CalcBaseAtkSpd);
}
BBNumber Hero::CalcBaseThreat(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::Threat, &CombatUnitInfo::CalcBaseThreat);
}
BBNumber Hero::CalcBaseCritProb(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::CritProb, &CombatUnitInfo::CalcBaseCritProb);
}
BBNumber Hero::CalcBaseCritMag(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::CritMag, &CombatUnitInfo::CalcBaseCritMag);
}
BBNumber Hero::CalcBaseCritRes(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::CritRes, &CombatUnitInfo::CalcBaseCritRes);
}
BBNumber Hero::CalcBaseSkillProb(const CombatUnitInfo* u) const {
    return statOf(*this, u, StatType::SkillProb, &CombatUnitInfo::CalcBaseSkillProb);
}

// One formula serves every resist, and statType only chooses which terms are gathered. The caller
// must therefore pass a resist, as nothing here checks it.
BBNumber Hero::CalcBaseResist(StatType statType, const CombatUnitInfo* unitInfo) const {
    RecordFor info(*this, unitInfo, level);
    return info->CalcBaseResist(gather(*this, statType, *info));
}

// Rests on the base stat of the hero's row alone: gear, grade, awakening and account bonuses are
// not gathered, so they cannot change the result.
BBNumber Hero::CalcBaseBBCResist(StatType statType, const CombatUnitInfo* unitInfo) const {
    RecordFor info(*this, unitInfo, level);
    // The islands row is used only when the caller's own record asks for it; without a record the
    // ordinary row applies. A hero with no row brings 0 to the formula.
    auto row = GetCombatHeroModel(unitInfo && unitInfo->useIslandsBattleStat);
    return info->CalcBaseBBCResist(BBNumber(row ? row->getBaseStat(statType) : 0.0f));
}

}  // namespace features
