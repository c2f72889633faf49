#include "features/captain/data/CaptainCombatData.h"

#include <initializer_list>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/ZUtil.h"

namespace features {

using CarryType = CarryingEffectModel::CarryType;
using S = StatType;

namespace {

BBNumber product(std::initializer_list<BBNumber> factors) {
    BBNumber p = BBNumber::One;
    for (auto& f : factors) p = p * (BBNumber::One + f);
    return p;
}

BBNumber sum(std::initializer_list<BBNumber> terms) {
    BBNumber s = BBNumber::Zero;
    for (auto& t : terms) s = s + t;
    return s;
}

/// The carried bonuses the player has earned, for a unit of the player's own side.
BBNumber carry(const CombatUnitInfo& unit, CarryType type, StatType stat) {
    auto check = [&unit](std::string_view base) {
        auto parsed = foundation::ZUtil::parseEnum<TargetBase>(base);
        return parsed && CombatTargetModel::CheckTargetBaseSatisfy(unit, *parsed);
    };
    if (unit.ShouldUsePlayerCombatData())
        return BBNumber(CarryingEffectDataSet::GetCarryingEffectStat(check, type, stat));
    // An arena opponent's captain carries the effects its owner earned.
    auto& enemy = ArenaDataSet::battleEnemyInfo;
    if (!unit.isArenaEnemyParty() || !CombatMain::IsArenaMode() || enemy.empty()) return BBNumber::Zero;
    return BBNumber(CarryingEffectDataSet::GetCarryingEffectStat(enemy.effectList, check, type, stat));
}

BBNumber levelBonus(int level) {
    return BBNumber::Pow(BBNumber(CombatValue::HERO_LEVEL_FACTOR()), static_cast<double>(level - 1));
}

/// The relationships' bonus of a stat; the farm atlas's attack joins it as one fraction.
BBNumber relation(foundation::StatType stat) {
    float bonus = CollectionDataSet::GetRelationStatBonus(stat);
    if (stat == foundation::StatType::Atk) bonus += FarmDataSet::GetAtlasAtkBonus();
    return BBNumber(bonus);
}

}  // namespace

CaptainCombatData::CaptainCombatData(Ref<features::PlayerCaptain> captain, Ref<PlayerCaptainPreset> preset,
                                     std::vector<Ref<PlayerCaptainTrait>> traits)
    : playerCaptain(std::move(captain)), playerPreset(std::move(preset)), _captainTraitList(std::move(traits)) {
    UpdateData();
}

std::shared_ptr<CaptainCombatData> CaptainCombatData::ForPlayer(int presetId) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto preset = CaptainDataSet::GetPlayerPreset(presetId);
    if (!preset) preset = CaptainDataSet::GetPlayerPreset(1);
    if (!captain || !preset) return nullptr;
    return std::make_shared<CaptainCombatData>(captain, preset, CaptainDataSet::GetPlayerTraitList(preset->preset_id));
}

void CaptainCombatData::UpdateData() {
    UpdateEquipStat();
    UpdateTrait();
}

void CaptainCombatData::UpdateEquipStat() {
    Dict<StatType, BBNumber> stats;
    std::vector<Ref<CaptainEquipment>> worn;
    for (auto& [id, equip] : playerCaptain->captainEquipDic) {
        if (!IsMountCaptainEquip(id)) continue;
        worn.push_back(equip);
        for (auto& [stat, value] : equip->GetEquipStats(playerCaptain->grade))
            stats[stat] = stats.get(stat, BBNumber::Zero) + value;
    }
    _equipStatDic = std::move(stats);
    _wearEquipList = std::move(worn);
}

void CaptainCombatData::UpdateTrait() {
    Dict<StatType, BBNumber> passive;
    for (auto& trait : _captainTraitList)
        for (auto& effect : trait->GetTraitData())
            if (auto* stat = dynamic_cast<CombatEffectPassiveStat*>(effect.get()))
                passive.set(stat->statType, BBNumber(stat->statValue));  // a later trait replaces an earlier one
    _traitPassiveStatDic = std::move(passive);
}

bool CaptainCombatData::IsMountCaptainEquip(int equipmentId) const {
    if (equipmentId == 0) return false;
    for (auto& [part, id] : playerPreset->equipDic)
        if (id == equipmentId) return true;
    return false;
}

std::vector<Ref<CaptainEquipment>> CaptainCombatData::GetCaptainOwnEquipList() const {
    return playerCaptain->GetCaptainEquipList();
}

Ref<CaptainEquipment> CaptainCombatData::GetMountCaptainEquip(EquipPart part) const {
    auto it = playerPreset->equipDic.find(part);
    if (it == playerPreset->equipDic.end() || it->second == 0) return nullptr;
    auto own = PlayerDataSet::GetPlayerCaptain();
    return own ? own->GetCaptainEquip(it->second) : nullptr;
}

Ref<CaptainEquipment> CaptainCombatData::GetCaptainEquip(int equipmentId) const {
    return playerCaptain->GetCaptainEquip(equipmentId);
}

std::shared_ptr<CombatUnitInfo> CaptainCombatData::defaultUnit() const {
    auto info = std::make_shared<CombatUnitInfo>();
    info->m_unitType = CombatUnitType::player_captain;
    info->m_level = 1;
    info->m_unitGrade = info->m_captainGrade = playerCaptain->grade;
    info->m_awake = playerCaptain->awake;
    info->m_unitRole = playerPreset->role;
    info->m_unitAttribute = playerPreset->attribute;
    return info;
}

// The inputs of each stat, in the order the formulas take them.

BBNumber CaptainCombatData::CalcBaseAtk(int level, const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    auto own = GetCaptainOwnEquipList();
    BBNumber ownBonus = BBNumber::Zero, wearBonus = BBNumber::Zero;
    for (auto& e : own) ownBonus += e->GetEquipOwnBonusStat(&u, S::Atk);
    for (auto& e : _wearEquipList) wearBonus += e->GetEquipWearBonusStat(&u, S::Atk);
    BBNumber base = BBNumber(row->base_atk) *
                        (BBNumber::One + HeroDataSet::GetHeroPromoteBonus(u.m_unitGrade, S::Atk)) *
                        (BBNumber::One + HeroDataSet::GetHeroAwakeBonus(u.m_awake, S::Atk)) *
                        (BBNumber::One + GetPassiveStat(S::Atk)) +
                    GetEquipStat(S::Atk);
    return base * levelBonus(level) *
           product({carry(u, CarryType::grade, S::Atk), carry(u, CarryType::awaken, S::Atk),
                    BBNumber(CaptainDataSet::GetCaptainGradeEffect(u, u.m_captainGrade, S::Atk)), ownBonus, wearBonus,
                    CaptainDataSet::GetCaptainCostumeStatBonus(S::Atk),
                    CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::Atk),
                    carry(u, CarryType::familiar, S::Atk), CombatUnitInfo::GetEquipCollectionBonusStat(u, S::Atk),
                    BBNumber(HeroDataSet::getHeroRevealStatBonus(S::Atk)), CombatUnitInfo::GetRelicStatBonus(u, S::Atk),
                    relation(S::Atk), FamiliarDataSet::getTranscendStatBonus(S::Atk),
                    PlayerDataSet::GetTagEffectBonus(S::Atk), PetDataSet::GetPetEffectBonus(S::Atk)});
}

BBNumber CaptainCombatData::CalcBaseMaxHp(int level, const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber ownBonus = BBNumber::Zero, wearBonus = BBNumber::Zero;
    for (auto& e : GetCaptainOwnEquipList()) ownBonus += e->GetEquipOwnBonusStat(&u, S::MaxHp);
    for (auto& e : _wearEquipList) wearBonus += e->GetEquipWearBonusStat(&u, S::MaxHp);
    BBNumber base = BBNumber(row->base_life) *
                        (BBNumber::One + HeroDataSet::GetHeroPromoteBonus(u.m_unitGrade, S::MaxHp)) *
                        (BBNumber::One + HeroDataSet::GetHeroAwakeBonus(u.m_awake, S::MaxHp)) *
                        (BBNumber::One + GetPassiveStat(S::MaxHp)) +
                    GetEquipStat(S::MaxHp);
    return base * levelBonus(level) *
           product({carry(u, CarryType::grade, S::MaxHp), carry(u, CarryType::awaken, S::MaxHp),
                    BBNumber(CaptainDataSet::GetCaptainGradeEffect(u, u.m_captainGrade, S::MaxHp)), ownBonus, wearBonus,
                    CaptainDataSet::GetCaptainCostumeStatBonus(S::MaxHp),
                    CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::MaxHp),
                    carry(u, CarryType::familiar, S::MaxHp), CombatUnitInfo::GetEquipCollectionBonusStat(u, S::MaxHp),
                    BBNumber(HeroDataSet::getHeroRevealStatBonus(S::MaxHp)),
                    CombatUnitInfo::GetRelicStatBonus(u, S::MaxHp), relation(S::MaxHp),
                    FamiliarDataSet::getTranscendStatBonus(S::MaxHp), PlayerDataSet::GetTagEffectBonus(S::MaxHp),
                    PetDataSet::GetPetEffectBonus(S::MaxHp)});
}

BBNumber CaptainCombatData::CalcBaseDef(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber ownBonus = BBNumber::Zero;
    for (auto& e : GetCaptainOwnEquipList()) ownBonus += e->GetEquipOwnBonusStat(&u, S::Def);
    BBNumber base = BBNumber(row->base_def) *
                        (BBNumber::One + HeroDataSet::GetHeroPromoteBonus(u.m_unitGrade, S::Def)) *
                        (BBNumber::One + HeroDataSet::GetHeroAwakeBonus(u.m_awake, S::Def)) *
                        (BBNumber::One + GetPassiveStat(S::Def)) +
                    GetEquipStat(S::Def);
    return base * product({carry(u, CarryType::grade, S::Def), carry(u, CarryType::awaken, S::Def),
                           BBNumber(CaptainDataSet::GetCaptainGradeEffect(u, u.m_captainGrade, S::Def)), ownBonus,
                           CaptainDataSet::GetCaptainCostumeStatBonus(S::Def),
                           CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::Def),
                           CombatUnitInfo::GetEquipCollectionBonusStat(u, S::Def),
                           BBNumber(HeroDataSet::getHeroRevealStatBonus(S::Def)), relation(S::Def),
                           FamiliarDataSet::getTranscendStatBonus(S::Def), PetDataSet::GetPetEffectBonus(S::Def)});
}

BBNumber CaptainCombatData::CalcBasePen(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber ownBonus = BBNumber::Zero;
    for (auto& e : GetCaptainOwnEquipList()) ownBonus += e->GetEquipOwnBonusStat(&u, S::Penetration);
    BBNumber base = BBNumber(row->base_penetration) *
                        (BBNumber::One + HeroDataSet::GetHeroPromoteBonus(u.m_unitGrade, S::Penetration)) *
                        (BBNumber::One + HeroDataSet::GetHeroAwakeBonus(u.m_awake, S::Penetration)) *
                        (BBNumber::One + GetPassiveStat(S::Penetration)) +
                    GetEquipStat(S::Penetration);
    return base *
           product({carry(u, CarryType::grade, S::Penetration), carry(u, CarryType::awaken, S::Penetration), ownBonus,
                    CaptainDataSet::GetCaptainCostumeStatBonus(S::Penetration),
                    CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::Penetration),
                    BBNumber(HeroDataSet::getHeroRevealStatBonus(S::Penetration)), relation(S::Penetration),
                    FamiliarDataSet::getTranscendStatBonus(S::Penetration),
                    PlayerDataSet::GetTagEffectBonus(S::Penetration), PetDataSet::GetPetEffectBonus(S::Penetration)});
}

BBNumber CaptainCombatData::CalcBaseAtkSpd(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber wearBonus = BBNumber::Zero;
    for (auto& e : _wearEquipList) wearBonus += e->GetEquipWearBonusStat(&u, S::AtkSpdRatio);
    return (BBNumber(row->base_atkspd) + GetEquipStat(S::AtkSpd)) *
           product({carry(u, CarryType::grade, S::AtkSpdRatio),
                    BBNumber(CaptainDataSet::GetCaptainGradeEffect(u, u.m_captainGrade, S::AtkSpdRatio)),
                    carry(u, CarryType::awaken, S::AtkSpdRatio), wearBonus,
                    CaptainDataSet::GetCaptainCostumeStatBonus(S::AtkSpd),
                    CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::AtkSpd),
                    PetDataSet::GetPetEffectBonus(S::AtkSpdRatio)});
}

BBNumber CaptainCombatData::CalcBaseThreat(const CombatUnitInfo*) const {
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::One;
    BBNumber v = BBNumber(row->base_threat) + GetEquipStat(S::Threat);
    return v < BBNumber::One ? BBNumber::One : v;
}

BBNumber CaptainCombatData::CalcBaseCritProb(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber wearBonus = BBNumber::Zero;
    for (auto& e : _wearEquipList) wearBonus += e->GetEquipWearBonusStat(&u, S::CritProb);
    return sum({BBNumber(row->base_crit_prob), GetEquipStat(S::CritProb), carry(u, CarryType::grade, S::CritProb),
                carry(u, CarryType::awaken, S::CritProb),
                BBNumber(CaptainDataSet::GetCaptainGradeEffect(u, u.m_captainGrade, S::CritProb)), wearBonus,
                CaptainDataSet::GetCaptainCostumeStatBonus(S::CritProb),
                CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::CritProb),
                BBNumber(HeroDataSet::getHeroRevealStatBonus(S::CritProb)),
                PetDataSet::GetPetEffectBonus(S::CritProb)});
}

BBNumber CaptainCombatData::CalcBaseCritMag(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    return sum({BBNumber(row->base_crit_mag), GetEquipStat(S::CritMag), carry(u, CarryType::grade, S::CritMag),
                carry(u, CarryType::awaken, S::CritMag), CaptainDataSet::GetCaptainCostumeStatBonus(S::CritMag),
                CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::CritMag),
                CombatUnitInfo::GetRelicStatBonus(u, S::CritMag), FamiliarDataSet::getTranscendStatBonus(S::CritMag),
                PetDataSet::GetPetEffectBonus(S::CritMag)});
}

BBNumber CaptainCombatData::CalcBaseCritRes(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber wearBonus = BBNumber::Zero;
    for (auto& e : _wearEquipList) wearBonus += e->GetEquipWearBonusStat(&u, S::CritRes);
    return sum({BBNumber(row->base_crit_res), GetEquipStat(S::CritRes), carry(u, CarryType::grade, S::CritRes),
                carry(u, CarryType::awaken, S::CritRes), wearBonus,
                CaptainDataSet::GetCaptainCostumeStatBonus(S::CritRes),
                CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::CritRes),
                BBNumber(HeroDataSet::getHeroRevealStatBonus(S::CritRes)), PetDataSet::GetPetEffectBonus(S::CritRes)});
}

BBNumber CaptainCombatData::CalcBaseSkillProb(const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    return sum({BBNumber(row->base_skill_prob), GetEquipStat(S::SkillProb),
                BBNumber(CaptainDataSet::GetCaptainGradeEffect(u, u.m_captainGrade, S::SkillProb)),
                CaptainDataSet::GetCaptainCostumeStatBonus(S::SkillProb),
                CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::SkillProb),
                PetDataSet::GetPetEffectBonus(S::SkillProb)});
}

BBNumber CaptainCombatData::CalcBaseResist(StatType type, const CombatUnitInfo* unit) const {
    auto fallback = unit ? nullptr : defaultUnit();
    const CombatUnitInfo& u = unit ? *unit : *fallback;
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    BBNumber wear = BBNumber::Zero;
    if (!u.useIslandsBattleStat)
        for (auto& e : _wearEquipList) wear += e->GetEquipWearBonusStat(&u, type);
    // In the abyss the runes add their share of each element's resistance, as they do for the heroes.
    BBNumber rune = type != StatType::ResistAll && CombatMain::IsAbyssMode()
                        ? AbyssDungeonDataSet::GetAbyssRuneEffectBonus(type)
                        : BBNumber::Zero;
    return BBNumber(row->getResistStat(type)) + wear + rune;
}

BBNumber CaptainCombatData::CalcBaseBBCResist(StatType type, const CombatUnitInfo*) const {
    auto row = playerPreset->GetCaptainModel();
    return row ? BBNumber(row->getResistStat(type)) : BBNumber::Zero;
}

BBNumber CaptainCombatData::GetStatValue(StatType type, const CombatUnitInfo* unit) const {
    int level = playerCaptain->GetCaptainLevel(PartyType::None);
    switch (type) {
        case S::Atk:
            return CalcBaseAtk(level, unit);
        case S::MaxHp:
            return CalcBaseMaxHp(level, unit);
        case S::Def:
            return CalcBaseDef(unit);
        case S::Penetration:
            return CalcBasePen(unit);
        case S::AtkSpd:
            return CalcBaseAtkSpd(unit);
        case S::Threat:
            return CalcBaseThreat(unit);
        case S::CritProb:
            return CalcBaseCritProb(unit);
        case S::CritMag:
            return CalcBaseCritMag(unit);
        case S::CritRes:
            return CalcBaseCritRes(unit);
        case S::SkillProb:
            return CalcBaseSkillProb(unit);
        default:
            return BBNumber::Zero;
    }
}

BBNumber CaptainCombatData::GetPlayerCaptainStat(StatType type) const {
    switch (type) {
        case S::ResistAll:
        case S::ResistFire:
        case S::ResistWater:
        case S::ResistEarth:
        case S::ResistWind:
            return CalcBaseResist(type, nullptr);
        case S::ResistDebuff:
        case S::ResistCC:
            return CalcBaseBBCResist(type, nullptr);
        default:
            return GetStatValue(type, nullptr);
    }
}

std::map<StatType, BBNumber> CaptainCombatData::GetIndoorStatValue() const {
    auto unit = defaultUnit();
    std::map<StatType, BBNumber> stats;
    for (int t = 1; t <= 10; ++t) stats[static_cast<StatType>(t)] = GetStatValue(static_cast<StatType>(t), unit.get());
    return StatLayers::MakeIndoorStat(*unit, stats);
}

std::shared_ptr<CombatUnitInfo> CaptainCombatData::MakeUnitInfo(int level, CombatUnitType type) {
    return MakeUnitInfo(level, playerCaptain->grade, playerCaptain->awake, type);
}

std::shared_ptr<CombatUnitInfo> CaptainCombatData::MakeUnitInfo(int level, int grade, int awake, CombatUnitType type) {
    auto info = std::make_shared<CombatUnitInfo>();
    auto row = playerPreset->GetCaptainModel();
    UpdateEquipStat();
    info->m_unitType = type;
    info->m_level = level;
    info->m_unitGrade = info->m_captainGrade = grade;
    info->m_awake = awake;
    info->m_unitRole = playerPreset->role;
    info->m_unitAttribute = playerPreset->attribute;
    info->m_prefabKey = playerCaptain->GetPrefabKey();
    info->m_skeletonKey = playerCaptain->GetSkeletonKey();
    info->m_skinId = playerCaptain->captainView->set_skin;
    info->m_scale = 1;
    info->cellIdx = 0;
    // The figure wears the skeleton and looks of this captain as it stands now.
    info->m_captainCombatData = std::make_shared<const CaptainCombatData>(*this);
    if (row) {
        info->m_unitName = row->name;
        info->m_atkCooltime = row->atk_cooltime;
        info->m_unitModelId = row->id;
    }
    const CombatUnitInfo* u = info.get();
    info->m_baseStat = {
        {S::Atk, CalcBaseAtk(level, u)},
        {S::Def, CalcBaseDef(u)},
        {S::MaxHp, CalcBaseMaxHp(level, u)},
        {S::Penetration, CalcBasePen(u)},
        {S::AtkSpd, CalcBaseAtkSpd(u)},
        {S::CritProb, CalcBaseCritProb(u)},
        {S::CritMag, CalcBaseCritMag(u)},
        {S::CritRes, CalcBaseCritRes(u)},
        {S::SkillProb, CalcBaseSkillProb(u)},
        {S::Threat, CalcBaseThreat(u)},
        {S::ResistAll, CalcBaseResist(S::ResistAll, u)},
        {S::ResistFire, CalcBaseResist(S::ResistFire, u)},
        {S::ResistWater, CalcBaseResist(S::ResistWater, u)},
        {S::ResistEarth, CalcBaseResist(S::ResistEarth, u)},
        {S::ResistWind, CalcBaseResist(S::ResistWind, u)},
        {S::ResistDebuff, CalcBaseBBCResist(S::ResistDebuff, u)},
        {S::ResistCC, CalcBaseBBCResist(S::ResistCC, u)},
    };
    info->m_combatSkillModel = playerPreset->GetCombatSkillModel(awake > 0);
    return info;
}

}  // namespace features
