// What the hero screens show of a hero's stats: the values at its level, the gain of a level, the values in
// ordinary and ship battles, and the factors of the attack breakdowns.
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"

namespace features {

namespace {

// A range test on the enum's numbers, so the members from Def to SkillProb must stay contiguous. A
// member put between them passes here, and without a case of its own in mainStat it reads as zero.
bool isMainStat(StatType s) {
    int n = static_cast<int>(s);
    return n >= static_cast<int>(StatType::Def) && n <= static_cast<int>(StatType::SkillProb);
}

// Works on the enum's order in the same way: ResistAll has to stay the first and ResistWind the
// last of this run.
bool isResist(StatType s) {
    int n = static_cast<int>(s);
    return n >= static_cast<int>(StatType::ResistAll) && n <= static_cast<int>(StatType::ResistWind);
}

/// The stats from defence to skill chance, each through its own formula.
BBNumber mainStat(const Hero& hero, StatType s, const CombatUnitInfo* info) {
    // A null info is passed on as it is: the callers with no battle context hand in nullptr and
    // rely on the formulas to take it. Attack and max health have no case because their formulas
    // also need a level, so each caller deals with them first.
    switch (s) {
        case StatType::Def:
            return hero.CalcBaseDef(info);
        case StatType::Penetration:
            return hero.CalcBasePen(info);
        case StatType::AtkSpd:
            return hero.CalcBaseAtkSpd(info);
        case StatType::Threat:
            return hero.CalcBaseThreat(info);
        case StatType::CritProb:
            return hero.CalcBaseCritProb(info);
        case StatType::CritMag:
            return hero.CalcBaseCritMag(info);
        case StatType::CritRes:
            return hero.CalcBaseCritRes(info);
        case StatType::SkillProb:
            return hero.CalcBaseSkillProb(info);
        default:
            return BBNumber::Zero;
    }
}

/// A factor 1 + x: a fraction kept as a float is raised by 1 as a float and only then made a big number.
BBNumber onePlus(float x) { return BBNumber(1.0f + x); }
// The overload for bonuses already held as big numbers. The type a bonus getter returns picks
// between the two, so changing a getter's return type also changes where the 1 is added.
BBNumber onePlus(const BBNumber& x) { return BBNumber::One + x; }

}  // namespace

// Uses the hero's own level, not GetApplyLevel. The second and third parameters are unnamed and
// have no effect here, and isIncrement matters for attack and max health only, since the main
// stats take no level.
BBNumber Hero::GetStatValue(StatType statType, int, GameMode, bool isIncrement) const {
    if (statType == StatType::Atk || statType == StatType::MaxHp) {
        auto at = [&](int l) { return statType == StatType::Atk ? CalcBaseAtk(l) : CalcBaseMaxHp(l); };
        // The gain is the difference of two full evaluations, not a stored step: at level 10 it is
        // the value at 11 less the value at 10.
        return isIncrement ? at(level + 1) - at(level) : at(level);
    }
    return isMainStat(statType) ? mainStat(*this, statType, nullptr) : BBNumber::Zero;
}

// The level comes from the context, not from the hero, so the result follows the level the record
// was made with. GetIndoorStatValue depends on this to get its values at the applied level.
BBNumber Hero::GetStatValue(StatType statType, const CombatUnitInfo& unitInfo) const {
    if (statType == StatType::Atk) return CalcBaseAtk(unitInfo.m_level, &unitInfo);
    if (statType == StatType::MaxHp) return CalcBaseMaxHp(unitInfo.m_level, &unitInfo);
    return isMainStat(statType) ? mainStat(*this, statType, &unitInfo) : BBNumber::Zero;
}

// Reads at GetApplyLevel with no battle context, and is the one reader here that also covers the
// resistances. A stat without a formula gives zero.
BBNumber Hero::GetStatValueSoulLink(StatType statType) const {
    if (statType == StatType::Atk) return CalcBaseAtk(GetApplyLevel());
    if (statType == StatType::MaxHp) return CalcBaseMaxHp(GetApplyLevel());
    if (isMainStat(statType)) return mainStat(*this, statType, nullptr);
    if (isResist(statType)) return CalcBaseResist(statType);
    // Tested after the range above, so these two reach their own formula only while they lie
    // outside ResistAll to ResistWind in the enum.
    if (statType == StatType::ResistDebuff || statType == StatType::ResistCC) return CalcBaseBBCResist(statType);
    return BBNumber::Zero;
}

std::map<StatType, BBNumber> Hero::GetIndoorStatValue() const {
    auto record = HeroRecords::Context(*this, GetApplyLevel());
    std::map<StatType, BBNumber> stats;
    // Walks the enum by number, so the map gets an entry for each value from Atk to SkillProb,
    // zero where no formula exists. The same record serves the base values and the layers added
    // below, which keeps both at one level.
    for (int n = static_cast<int>(StatType::Atk); n <= static_cast<int>(StatType::SkillProb); ++n)
        stats[static_cast<StatType>(n)] = GetStatValue(static_cast<StatType>(n), *record);
    return StatLayers::MakeIndoorStat(*record, stats);
}

// Returns one term of the attack breakdown, chosen by idx, so the numbers are a contract with the
// callers and must not be shifted. Most terms are factors of the form 1 + bonus, where no bonus
// shows as 1. Cases 0, 1, 2, 3 and 20 hand back their value without that added 1. An unknown idx
// gives zero, not a neutral 1.
BBNumber Hero::GetAtkStatValue(int idx) const {
    // The context is made at the hero's own level, while GetIndoorStatValue makes its context at
    // the applied level.
    auto record = HeroRecords::Context(*this, level);
    const CombatUnitInfo& info = *record;
    const StatType atk = StatType::Atk;
    auto row = GetCombatHeroModel();
    switch (idx) {
        case 0:
            // Promotion and awakening multiply each other: a base of 100 with bonuses of 0.5 and
            // 0.2 gives 100 * 1.5 * 1.2 = 180. Without a table row the base is 0, and so is the
            // whole term.
            return BBNumber(row ? row->getBaseStat(atk) : 0.0f) *
                   onePlus(HeroDataSet::GetHeroPromoteBonus(grade, atk)) *
                   onePlus(HeroDataSet::GetHeroAwakeBonus(awake, atk));
        case 1:
            return GetEquipStat(atk);
        case 2:
            return GetHeroRevealBaseStatBonus(atk);
        case 3:
            return CombatUnitInfo::CalcHeroLevelBonus(GetHeroLevel(0));
        case 4:
            return onePlus(GetCrestStat(atk));
        case 5:
            return onePlus(GetEquipOwnBonus(atk));
        case 6:
            return onePlus(CombatUnitInfo::GetCarryBonus(&info, CarrySource::grade, atk));
        case 7:
            return onePlus(CombatUnitInfo::GetCarryBonus(&info, CarrySource::awaken, atk));
        case 8:
            return onePlus(CaptainDataSet::GetCaptainGradeEffect(info, info.m_captainGrade, atk));
        case 9:
            // Worn and owned bonuses are separate factors, not one sum: 0.1 and 0.2 give 1.1 * 1.2
            // = 1.32, not 1.3.
            return onePlus(CombatUnitInfo::GetCaptainEquipWearBonus(info, atk)) *
                   onePlus(CombatUnitInfo::GetCaptainEquipOwnBonus(info, atk));
        case 10:
            return onePlus(CombatUnitInfo::GetCarryBonus(&info, CarrySource::familiar, atk));
        case 11:
            return onePlus(CombatUnitInfo::GetEquipCollectionBonusStat(info, atk));
        case 12:
            return onePlus(CombatUnitInfo::GetHeroRevealLevelBonus(info, atk));
        case 13:
            return onePlus(CombatUnitInfo::GetRelicStatBonus(info, atk));
        case 14:
            return onePlus(CollectionDataSet::GetRelationStatBonus(atk));
        case 15:
            return onePlus(FamiliarDataSet::getTranscendStatBonus(atk));
        case 16:
            return onePlus(CaptainDataSet::GetCaptainCostumeStatBonus(atk));
        case 17:
            return onePlus(HeroDataSet::GetHeroSkinBonus(hero_id, skinList, atk));
        case 18:
            return onePlus(PlayerDataSet::GetTagEffectBonus(atk));
        case 19:
            return onePlus(AbyssDungeonDataSet::GetAbyssBonus(atk));
        case 20:
            // The pet's effect value is returned as it stands, without the added 1, and zero
            // stands for having no such pet.
            if (auto pet = PetDataSet::GetPlayerPet(PetDataSet::PartyPetId))
                return PetDataSet::GetPetFirstEffectValueAtLevel(pet->pet_id, pet->level);
            return BBNumber::Zero;
        case 21:
            return onePlus(FarmDataSet::GetAtlasAtkBonus());
        case 22:
            return onePlus(CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(atk));
        case 23:
            return onePlus(FarmDataSet::GetDressUpHoldAtkBonus());
        case 24:
            return onePlus(UniversalCollectionDataSet::GetHoldAtkBonus());
        case 25:
            return onePlus(AbyssDungeonDataSet::GetDuckMainWorldAtkBonus());
        case 26:
            return onePlus(IslandsDataSet::GetConcentrateCollectAtkBonus());
        case 27:
            return BBNumber::One + IslandsDataSet::GetPveStageHoldBonus(foundation::StatType::Atk);
        default:
            return BBNumber::Zero;
    }
}

// Indices start at 1 here, so 0 falls to the default and gives zero like any unknown index.
BBNumber Hero::GetCorvaneAtkStatValue(int idx) const {
    auto record = HeroRecords::Context(*this, level);
    auto& terms = StatLayers::terms();
    switch (idx) {
        case 1:
            // The terms are hooks that may be unset. An unset bonus counts as 0, so the factor
            // becomes 1 and changes nothing when multiplied in.
            return onePlus(terms.trainingBonus ? terms.trainingBonus(*record, StatType::Atk) : 0.0f);
        case 2:
            // The account level's factor, as ship battles take it.
            return terms.accountLevelFactor();
        case 3:
            return onePlus(terms.shipPartsBonus ? terms.shipPartsBonus(*record, StatType::Atk) : BBNumber::Zero);
        case 4:
            // This hook yields a finished factor, not a bonus, so its fallback is One and no 1 is
            // added.
            return terms.strategyAtkFactor ? terms.strategyAtkFactor() : BBNumber::One;
        default:
            return BBNumber::Zero;
    }
}

}  // namespace features
