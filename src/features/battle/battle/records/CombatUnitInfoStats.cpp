// The base stat formulas of a battle record, and the account sources of their bonus terms.
#include <algorithm>
#include <initializer_list>

#include "engine/core/Enum.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using StatType = foundation::StatType;

namespace {

const BBNumber& Z = BBNumber::Zero;
const BBNumber& One = BBNumber::One;

/// v × (1 + x) for every x, left to right.
BBNumber boosted(BBNumber v, std::initializer_list<BBNumber> fractions) {
    for (auto& x : fractions) v = v * (One + x);
    return v;
}

/// s + each term, left to right.
BBNumber plus(BBNumber s, std::initializer_list<BBNumber> terms) {
    for (auto& x : terms) s = s + x;
    return s;
}
BBNumber sum(std::initializer_list<BBNumber> terms) { return plus(Z, terms); }

enum class Rule { Islands, Abyss, General };

/// The rule for this record now; an arena battle (outside the islands rule) first zeroes the terms the caller names.
template <class ZeroArena>
Rule pickRule(const CombatUnitInfo& info, StatTerms& t, ZeroArena zeroArena) {
    if (info.useIslandsBattleStat) return Rule::Islands;
    if (CombatMain::IsArenaMode()) zeroArena(t);
    return CombatMain::IsAbyssMode() ? Rule::Abyss : Rule::General;
}

BBNumber core(const StatTerms& t) {
    return t.baseStat * (One + t.gradeBonus) * (One + t.awakeBonus) * (One + t.passiveBonus) + t.equipStat +
           t.revealBaseStat;
}
BBNumber islandsCore(const StatTerms& t) {
    return t.baseStat * (One + t.gradeBonus) * (One + t.awakeBonus) + t.equipStat + t.revealBaseStat;
}
/// Defence and penetration add the reveal share before the equipment.
BBNumber coreRevealFirst(const StatTerms& t) {
    return t.baseStat * (One + t.gradeBonus) * (One + t.awakeBonus) * (One + t.passiveBonus) + t.revealBaseStat +
           t.equipStat;
}

BBNumber islandsConcentrate(const CombatUnitInfo& info, StatType type) {
    return IslandsDataSet::GetIslandsConcentrateBonus(&info, type);
}
// The collected bonus counts for the player's own islands units only, not for guards.
BBNumber islandsCollect(const CombatUnitInfo& info, StatType type) {
    if (!IslandsConcentrateRules::ShouldApplyIslandCollectBonus(info.useIslandsBattleStat, info.isIslandsNpc)) return Z;
    return IslandsDataSet::GetConcentrateCollectIslandBonus(type);
}
BBNumber abyssRune(StatType s) { return AbyssDungeonDataSet::GetAbyssRuneEffectBonus(s); }
BBNumber abyssDuck(StatType s) { return AbyssDungeonDataSet::GetDuckAbyssBonus(s); }

/// The rate stats' sum of own terms, which the islands rule keeps alone.
BBNumber ownSum(const StatTerms& t) { return sum({t.baseStat, t.revealBaseStat, t.equipStat, t.crestStat}); }
/// The rate stats' sum under the abyss rule: the rune of the stat and the pet join the own terms.
BBNumber abyssSum(const StatTerms& t, StatType type) {
    return sum({t.baseStat, t.revealBaseStat, t.equipStat, abyssRune(type), t.crestStat, t.petEffectBonus});
}
/// Attack and health under the islands rule, which scale with the level and the islands bonuses.
BBNumber islandsScaled(const CombatUnitInfo& info, const StatTerms& t, StatType type) {
    return islandsCore(t) * (One + t.crestStat) * t.levelBonus * (One + islandsConcentrate(info, type)) *
           (One + islandsCollect(info, type));
}
/// Defence and penetration under the islands rule, which take the concentrate bonus alone.
BBNumber islandsGuarded(const CombatUnitInfo& info, const StatTerms& t, StatType type) {
    return islandsCore(t) * (One + t.crestStat) * (One + islandsConcentrate(info, type));
}

void zeroCarriesAndPet(StatTerms& a) { a.gradeCarryBonus = a.awakeCarryBonus = a.petEffectBonus = Z; }

/// A rate stat (speed, critical chance and damage, skill chance): the own terms under the islands rule, with the
/// stat's rune and the pet under the abyss rule, and the content's own formula `general` otherwise.
template <class ZeroArena, class General>
BBNumber rateStat(const CombatUnitInfo& info, StatTerms& t, ZeroArena zeroArena, StatType type, General general) {
    switch (pickRule(info, t, zeroArena)) {
        case Rule::Islands:
            return ownSum(t);
        case Rule::Abyss:
            return abyssSum(t, type);
        case Rule::General:
            break;
    }
    return general(t);
}

}  // namespace

BBNumber CombatUnitInfo::CalcHeroLevelBonus(int level) {
    return BBNumber::Pow(BBNumber(CombatValue::HERO_LEVEL_FACTOR()), static_cast<double>(level - 1));
}

BBNumber CombatUnitInfo::CalcBaseAtk(StatTerms t) const {
    auto rule = pickRule(*this, t, [](StatTerms& a) {
        a.gradeCarryBonus = a.awakeCarryBonus = a.captainEquipOwnBonus = a.familiarCarryBonus = Z;
        a.equipCollectionBonus = a.revealBonusStat = a.relicBonus = a.relationBonus = Z;
        a.familiarTranscendBonus = a.tagEffectBonus = a.petEffectBonus = Z;
    });
    switch (rule) {
        case Rule::Islands:
            return islandsScaled(*this, t, StatType::Atk);
        case Rule::Abyss:
            return boosted(core(t),
                           {abyssRune(StatType::Atk), abyssDuck(StatType::Atk), t.crestStat, t.petEffectBonus});
        case Rule::General:
            break;
    }
    // The abyss's attack addition, the altar's share, the island mark collection and the held islands lend their
    // attack on the main stage's modes only; the other contents fight without them.
    bool stage = CombatMain::IsStageBonusMode();
    BBNumber abyss = stage ? AbyssDungeonDataSet::GetAbyssBonus(StatType::Atk) : Z,
             duck = stage ? AbyssDungeonDataSet::GetDuckMainWorldAtkBonus() : Z,
             collect = stage ? IslandsDataSet::GetConcentrateCollectAtkBonus() : Z,
             hold = stage ? IslandsDataSet::GetPveStageHoldBonus(StatType::Atk) : Z;
    BBNumber dressUp = BBNumber(FarmDataSet::GetDressUpHoldAtkBonus()),
             universal = BBNumber(UniversalCollectionDataSet::GetHoldAtkBonus());
    return boosted(core(t) * (One + t.crestStat) * t.levelBonus, {t.equipOwnBonus,
                                                                  t.gradeCarryBonus,
                                                                  t.awakeCarryBonus,
                                                                  t.captainGradeBonus,
                                                                  t.captainEquipOwnBonus,
                                                                  t.captainEquipWearBonus,
                                                                  t.captainCostumeCarryBonus,
                                                                  t.captainSkinColorBonus,
                                                                  t.familiarCarryBonus,
                                                                  t.equipCollectionBonus,
                                                                  t.revealBonusStat,
                                                                  t.relicBonus,
                                                                  t.relationBonus,
                                                                  t.familiarTranscendBonus,
                                                                  t.heroSkinBonus,
                                                                  t.tagEffectBonus,
                                                                  t.petEffectBonus,
                                                                  abyss,
                                                                  duck,
                                                                  dressUp,
                                                                  universal,
                                                                  collect,
                                                                  hold});
}

BBNumber CombatUnitInfo::CalcBaseMaxHp(StatTerms t) const {
    if (!useIslandsBattleStat && CombatMain::IsArenaMode())
        t.baseStat = t.baseStat * BBNumber(CombatValue::ARENA_MAX_HP_FACTOR());
    auto rule = pickRule(*this, t, [](StatTerms& a) {
        a.gradeCarryBonus = a.awakeCarryBonus = a.captainEquipOwnBonus = a.familiarCarryBonus = Z;
        a.equipCollectionBonus = a.revealBonusStat = a.relicBonus = a.relationBonus = Z;
        a.familiarTranscendBonus = a.tagEffectBonus = a.petEffectBonus = Z;
    });
    switch (rule) {
        case Rule::Islands:
            return islandsScaled(*this, t, StatType::MaxHp);
        case Rule::Abyss:
            return boosted(core(t), {abyssRune(StatType::MaxHp), t.crestStat, t.petEffectBonus});
        case Rule::General:
            break;
    }
    return boosted(core(t) * (One + t.crestStat) * t.levelBonus,
                   {t.equipOwnBonus, t.gradeCarryBonus, t.awakeCarryBonus, t.captainGradeBonus, t.captainEquipOwnBonus,
                    t.captainEquipWearBonus, t.captainCostumeCarryBonus, t.captainSkinColorBonus, t.familiarCarryBonus,
                    t.equipCollectionBonus, t.revealBonusStat, t.relicBonus, t.relationBonus, t.familiarTranscendBonus,
                    t.heroSkinBonus, t.tagEffectBonus, t.petEffectBonus});
}

BBNumber CombatUnitInfo::CalcBaseDef(StatTerms t) const {
    auto rule = pickRule(*this, t, [](StatTerms& a) {
        a.gradeCarryBonus = a.awakeCarryBonus = a.captainEquipOwnBonus = a.equipCollectionBonus = Z;
        a.revealBonusStat = a.relationBonus = a.familiarTranscendBonus = a.petEffectBonus = Z;
    });
    switch (rule) {
        case Rule::Islands:
            return islandsGuarded(*this, t, StatType::Def);
        case Rule::Abyss:
            return boosted(coreRevealFirst(t), {abyssRune(StatType::Def), t.crestStat, t.petEffectBonus});
        case Rule::General:
            break;
    }
    return boosted(coreRevealFirst(t) * (One + t.crestStat),
                   {t.equipOwnBonus, t.gradeCarryBonus, t.awakeCarryBonus, t.captainGradeBonus, t.captainEquipOwnBonus,
                    t.captainCostumeCarryBonus, t.captainSkinColorBonus, t.equipCollectionBonus, t.revealBonusStat,
                    t.relationBonus, t.familiarTranscendBonus, t.petEffectBonus});
}

BBNumber CombatUnitInfo::CalcBasePen(StatTerms t) const {
    auto rule = pickRule(*this, t, [](StatTerms& a) {
        a.gradeCarryBonus = a.awakeCarryBonus = a.captainEquipOwnBonus = a.revealBonusStat = Z;
        a.relationBonus = a.familiarTranscendBonus = a.tagEffectBonus = a.petEffectBonus = Z;
    });
    switch (rule) {
        case Rule::Islands:
            return islandsGuarded(*this, t, StatType::Penetration);
        case Rule::Abyss:
            return boosted(coreRevealFirst(t), {abyssRune(StatType::Penetration), abyssDuck(StatType::Penetration),
                                                t.crestStat, t.petEffectBonus});
        case Rule::General:
            break;
    }
    return boosted(coreRevealFirst(t) * (One + t.crestStat),
                   {t.gradeCarryBonus, t.awakeCarryBonus, t.captainEquipOwnBonus, t.captainCostumeCarryBonus,
                    t.captainSkinColorBonus, t.revealBonusStat, t.relationBonus, t.familiarTranscendBonus,
                    t.tagEffectBonus, t.petEffectBonus});
}

BBNumber CombatUnitInfo::CalcBaseAtkSpd(StatTerms t) const {
    return rateStat(*this, t, zeroCarriesAndPet, StatType::AtkSpd, [](const StatTerms& t) {
        return boosted(ownSum(t), {t.gradeCarryBonus, t.captainGradeBonus, t.awakeCarryBonus, t.captainEquipWearBonus,
                                   t.captainCostumeCarryBonus, t.captainSkinColorBonus, t.petEffectBonus});
    });
}

BBNumber CombatUnitInfo::CalcBaseCritProb(StatTerms t) const {
    return rateStat(*this, t, zeroCarriesAndPet, StatType::CritProb, [](const StatTerms& t) {
        return plus(ownSum(t),
                    {t.gradeCarryBonus, t.awakeCarryBonus, t.captainGradeBonus, t.captainEquipWearBonus,
                     t.captainCostumeCarryBonus, t.captainSkinColorBonus, t.revealBonusStat, t.petEffectBonus});
    });
}

BBNumber CombatUnitInfo::CalcBaseCritMag(StatTerms t) const {
    return rateStat(
        *this, t,
        [](StatTerms& a) {
            a.gradeCarryBonus = a.awakeCarryBonus = a.relicBonus = a.familiarTranscendBonus = a.petEffectBonus = Z;
        },
        StatType::CritMag,
        [](const StatTerms& t) {
            return plus(ownSum(t), {t.gradeCarryBonus, t.awakeCarryBonus, t.captainCostumeCarryBonus,
                                    t.captainSkinColorBonus, t.relicBonus, t.familiarTranscendBonus, t.petEffectBonus});
        });
}

BBNumber CombatUnitInfo::CalcBaseCritRes(StatTerms t) const {
    switch (pickRule(*this, t, zeroCarriesAndPet)) {
        case Rule::Islands:
            return sum({t.baseStat, t.equipStat, t.crestStat});
        case Rule::Abyss:
            return sum({t.baseStat, t.equipStat, abyssRune(StatType::CritRes), t.crestStat, t.petEffectBonus});
        case Rule::General:
            break;
    }
    return sum({t.baseStat, t.equipStat, t.crestStat, t.gradeCarryBonus, t.awakeCarryBonus, t.captainEquipWearBonus,
                t.captainCostumeCarryBonus, t.captainSkinColorBonus, t.revealBonusStat, t.petEffectBonus});
}

BBNumber CombatUnitInfo::CalcBaseSkillProb(StatTerms t) const {
    return rateStat(
        *this, t, [](StatTerms& a) { a.captainCostumeCarryBonus = a.captainSkinColorBonus = a.petEffectBonus = Z; },
        StatType::SkillProb,
        [](const StatTerms& t) {
            return plus(ownSum(t),
                        {t.captainGradeBonus, t.captainCostumeCarryBonus, t.captainSkinColorBonus, t.petEffectBonus});
        });
}

BBNumber CombatUnitInfo::CalcBaseThreat(StatTerms t) const {
    // The abyss rule puts the stat's rune before the crests; no rune names threat yet, so it adds nothing.
    BBNumber v = !useIslandsBattleStat && CombatMain::IsAbyssMode()
                     ? sum({t.baseStat, t.revealBaseStat, t.equipStat, abyssRune(StatType::Threat), t.crestStat})
                     : ownSum(t);
    return std::max(One, v);
}

BBNumber CombatUnitInfo::CalcBaseResist(const StatTerms& t) const {
    BBNumber v = t.baseStat + t.revealBaseStat;
    if (!useIslandsBattleStat) v = v + t.captainEquipmentsBonus;
    return v + t.equipBonus + t.crestStat;
}

void CombatUnitInfo::CalcBaseResist(const Hero& hero) {
    static constexpr StatType kResists[] = {StatType::ResistAll, StatType::ResistFire, StatType::ResistWater,
                                            StatType::ResistEarth, StatType::ResistWind};
    auto row = hero.GetCombatHeroModel(useIslandsBattleStat);
    if (!row) row = hero.heroModel();
    // Of the hero's gear only the emblem's sub stat reaches a battle's resists; the screens' resist form also counts
    // the pieces' and the emblem's main stats.
    engine::Dict<StatType, BBNumber> emblemSub;
    if (auto emblem = hero.getEmblem()) emblemSub = emblem->GetEmblemSubStat();
    for (auto s : kResists) {
        BBNumber v(row->getBaseStat(s));
        if (!useIslandsBattleStat) v = v + GetCaptainEquipWearBonus(*this, s);
        if (s != StatType::ResistAll && CombatMain::IsAbyssMode()) v = v + abyssRune(s);
        if (auto* sub = emblemSub.find(s)) v = v + *sub;
        v = v + hero.GetCrestStat(s);
        if (s == StatType::ResistAll) v = v + hero.GetHeroRevealBaseStatBonus(s);
        m_baseStat[s] = v;
    }
}

void CombatUnitInfo::CalcBaseBBCResist(const Hero& hero) {
    auto row = hero.heroModel();
    m_baseStat[StatType::ResistDebuff] = BBNumber(row->base_resist_debuff);
    m_baseStat[StatType::ResistCC] = BBNumber(row->base_resist_cc);
}

// ---- bonus sources ----

namespace {
/// The opponent's captain data, for the units of an arena opponent; none for every other unit.
const CaptainCombatData* arenaCaptain(const CombatUnitInfo& info) {
    if (!info.isArenaEnemyParty() || !CombatMain::IsArenaMode()) return nullptr;
    return ArenaDataSet::enemyCaptainData.get();
}
/// The opponent's snapshot, for units that do not fight with the player's own growth in an arena battle. Only in
/// an arena battle: the snapshot stays from the last arena fight, and the hero-type foes of other contents (the
/// captain's trials) would otherwise fight with that opponent's account bonuses.
const ArenaBattleEnemyInfo* arenaSnapshot(const CombatUnitInfo& info) {
    if (info.ShouldUsePlayerCombatData() || !CombatMain::IsArenaMode() || ArenaDataSet::battleEnemyInfo.empty())
        return nullptr;
    return &ArenaDataSet::battleEnemyInfo;
}
}  // namespace

BBNumber CombatUnitInfo::GetCaptainEquipWearBonus(const CombatUnitInfo& info, StatType type) {
    if (auto* enemy = arenaCaptain(info)) {
        BBNumber sum = Z;
        for (auto& equip : enemy->GetCaptainWearEquipList()) sum += equip->GetEquipWearBonusStat(&info, type);
        return sum;
    }
    if (!info.ShouldUsePlayerCombatData()) return Z;
    // The captain of the party last sent into a fight. Before the first fight there is none yet, and an empty list
    // would show a hero's resists without the captain's gear until the stage starts; the main stage's captain
    // stands in, as the stage fight will use it.
    auto captain = PlayerDataSet::captainCombatData;
    if (!captain) captain = CaptainCombatData::ForPlayer(PartyDataSet::GetPartyPresetId(PartyType::Basic));
    BBNumber sum = Z;
    if (captain)
        for (auto& equip : captain->GetCaptainWearEquipList()) sum += equip->GetEquipWearBonusStat(&info, type);
    return sum;
}

BBNumber CombatUnitInfo::GetCaptainEquipOwnBonus(const CombatUnitInfo& info, StatType type) {
    if (auto* enemy = arenaCaptain(info)) {
        BBNumber sum = Z;
        for (auto& equip : enemy->GetCaptainOwnEquipList()) sum += equip->GetEquipOwnBonusStat(&info, type);
        return sum;
    }
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!info.ShouldUsePlayerCombatData() || !captain) return Z;
    BBNumber sum = Z;
    // The captain's pieces where they lie, in the order of its list: a wave's heroes ask this for each stat.
    for (auto& [id, equip] : captain->captainEquipDic) sum += equip->GetEquipOwnBonusStat(&info, type);
    return sum;
}

float CombatUnitInfo::GetCarryBonus(const CombatUnitInfo* info, CarrySource carryType, StatType type) {
    if (!info) return 0;
    auto fits = [info](std::string_view base) { return CombatTargetModel::CheckTargetBaseSatisfy(*info, base); };
    auto kind = static_cast<CarryingEffectModel::CarryType>(static_cast<int>(carryType));
    if (info->ShouldUsePlayerCombatData()) return CarryingEffectDataSet::GetCarryingEffectStat(fits, kind, type);
    auto* snapshot = arenaSnapshot(*info);
    return snapshot && info->isArenaEnemyParty() ? snapshot->GetCarryBonus(*info, carryType, type) : 0;
}

BBNumber CombatUnitInfo::GetEquipCollectionBonusStat(const CombatUnitInfo& info, StatType type) {
    if (info.ShouldUsePlayerCombatData()) return EquipmentDataSet::GetCollectionBonusStatValue(type);
    auto* snapshot = arenaSnapshot(info);
    return snapshot && info.isArenaEnemyParty() ? BBNumber(snapshot->GetEquipCollectionBonusStat(type)) : Z;
}

BBNumber CombatUnitInfo::GetHeroRevealLevelBonus(const CombatUnitInfo& info, StatType type) {
    if (info.ShouldUsePlayerCombatData()) return HeroDataSet::getHeroRevealStatBonus(type);
    auto* snapshot = arenaSnapshot(info);
    return snapshot ? snapshot->getEnemyRevealStatBonus(type) : Z;
}

BBNumber CombatUnitInfo::GetRelicStatBonus(const CombatUnitInfo& info, StatType type) {
    if (info.ShouldUsePlayerCombatData())
        return BBNumber(RelicDataSet::GetRelicBonusStat(RelicDataSet::GetPlayerRelic(), info, type));
    auto* snapshot = arenaSnapshot(info);
    return snapshot ? BBNumber(RelicDataSet::GetRelicBonusStat(snapshot->relicList, info, type)) : Z;
}

std::map<StatType, float> CombatUnitInfo::CalcHeroRevealStatBonus(const std::vector<engine::Ref<Hero>>& heroes) {
    std::map<StatType, float> out;
    for (auto& hero : heroes) {
        if (!hero || hero->hero_id == 0) continue;
        auto model = HeroDataSet::getHeroModel(hero->hero_id);
        int revealId = model ? model->reveal_id : 0;
        auto row = HeroDataSet::getHeroRevealModel(revealId);
        if (!row) {
            foundation::Log::w("hero " + std::to_string(hero->hero_id) + " - " + std::to_string(revealId) +
                               " is invalid Reveal ID!! check this out!!");
            continue;
        }
        for (auto& [stat, value] : row->GetRevealStatBonus(hero->GetApplyRevealLevel())) out[stat] += value;
    }
    return out;
}

}  // namespace features
