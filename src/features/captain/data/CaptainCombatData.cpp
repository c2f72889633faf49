/*
 * Turns a captain, its active preset and its traits into battle numbers, either single stats or a
 * complete combat record. Construction fills two equipment caches and one of trait passives. The
 * CalcBase methods gather the inputs their stat takes, and the unit's own formulas combine them.
 * Grade and awakening come from the unit passed in, so a record can be made for values the captain
 * does not have yet. The equipment caches must be refreshed before stats are read; building a
 * record or falling back to a default unit does so, while passing a ready unit uses them as they
 * stand.
 */
#include "features/captain/data/CaptainCombatData.h"

#include <initializer_list>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/stage/data/PartyDataSet.h"

namespace features {

using S = StatType;

namespace {

// Takes the whole unit, so the answer can depend on more than the stat; kind selects which source
// of carried bonus is asked for, and the float result is widened for the stat terms.
BBNumber carry(const CombatUnitInfo& unit, CarrySource kind, StatType stat) {
    return BBNumber(CombatUnitInfo::GetCarryBonus(&unit, kind, stat));
}

// The grade is read off the unit and not off playerCaptain, so a record made at another grade gets
// that grade's effect.
BBNumber gradeEffect(const CombatUnitInfo& unit, StatType stat) {
    return BBNumber(CaptainDataSet::GetCaptainGradeEffect(unit, unit.m_captainGrade, stat));
}

/// The relationships' bonus of a stat; the farm atlas's attack joins it as one fraction.
BBNumber relation(foundation::StatType stat) {
    float bonus = CollectionDataSet::GetRelationStatBonus(stat);
    // The atlas counts for attack alone. A relationship bonus of 0.10 and an atlas bonus of 0.05
    // reach the formula as a single relationBonus of 0.15; any other stat would keep 0.10.
    if (stat == foundation::StatType::Atk) bonus += FarmDataSet::GetAtlasAtkBonus();
    return BBNumber(bonus);
}

}  // namespace

// The captain and the preset must not be null: the caches are built at once from both, and the
// stat methods dereference them unchecked. ForPlayer tests them before it comes here.
CaptainCombatData::CaptainCombatData(Ref<features::PlayerCaptain> captain, Ref<PlayerCaptainPreset> preset,
                                     std::vector<Ref<PlayerCaptainTrait>> traits)
    : playerCaptain(std::move(captain)), playerPreset(std::move(preset)), _captainTraitList(std::move(traits)) {
    UpdateData();
}

// Returns null when the player has no captain, or when neither the requested preset nor preset 1
// exists, so callers must test the result.
std::shared_ptr<CaptainCombatData> CaptainCombatData::ForPlayer(int presetId) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto preset = CaptainDataSet::GetPlayerPreset(presetId);
    if (!preset) preset = CaptainDataSet::GetPlayerPreset(1);
    if (!captain || !preset) return nullptr;
    // The traits are looked up by the id of the preset actually found. If preset 7 was asked for
    // and preset 1 stood in, the traits are those of the substitute and match its equipment.
    return std::make_shared<CaptainCombatData>(captain, preset,
                                               CaptainDataSet::GetPlayerTraitList(preset->preset_id).values());
}

// Rebuilds both halves of the cached state. The trait half is refreshed only through here, whereas
// the equipment half is also refreshed whenever a unit record is built, so a changed trait list
// needs this call.
void CaptainCombatData::UpdateData() {
    UpdateEquipStat();
    UpdateTrait();
}

// Const although it replaces both equipment caches, so that const stat queries can bring them up
// to date first. The new contents are collected in locals and moved in together at the end, which
// keeps the totals and the worn list in step.
void CaptainCombatData::UpdateEquipStat() const {
    Dict<StatType, BBNumber> stats;
    std::vector<Ref<CaptainEquipment>> worn;
    for (auto& [id, equip] : playerCaptain->captainEquipDic) {
        // The walk goes over what the captain owns and keeps what the preset names. A preset id
        // that the captain does not own therefore adds nothing, instead of leading to a null item.
        if (!IsMountCaptainEquip(id)) continue;
        worn.push_back(equip);
        // Equal stats of different pieces add up: 10 from one and 15 from another are cached as
        // 25. The grade used is the captain's present one, so making a record at a different grade
        // leaves these equipment stats unchanged.
        for (auto& [stat, value] : equip->GetEquipStats(playerCaptain->grade))
            stats[stat] = stats.get(stat, BBNumber::Zero) + value;
    }
    _equipStatDic = std::move(stats);
    _wearEquipList = std::move(worn);
}

// Only passive stat effects are taken; the cast yields null for other kinds and they are passed
// over. Values are not summed as equipment stats are: two traits giving 5 and then 8 of the same
// stat leave 8, not 13, so the order of the trait list matters.
void CaptainCombatData::UpdateTrait() {
    Dict<StatType, BBNumber> passive;
    for (auto& trait : _captainTraitList)
        for (auto& effect : trait->GetTraitData())
            if (auto* stat = dynamic_cast<CombatEffectPassiveStat*>(effect.get()))
                passive.set(stat->statType, BBNumber(stat->statValue));  // a later trait replaces an earlier one
    _traitPassiveStatDic = std::move(passive);
}

bool CaptainCombatData::IsMountCaptainEquip(int equipmentId) const {
    // Id 0 marks an empty slot in the preset. Without this test, asking about 0 would match any
    // empty slot and report it as worn.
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
    // A part missing from the preset and a part holding 0 both mean that nothing is worn there,
    // and both give null.
    if (it == playerPreset->equipDic.end() || it->second == 0) return nullptr;
    auto own = PlayerDataSet::GetPlayerCaptain();
    return own ? own->GetCaptainEquip(it->second) : nullptr;
}

Ref<CaptainEquipment> CaptainCombatData::GetCaptainEquip(int equipmentId) const {
    return playerCaptain->GetCaptainEquip(equipmentId);
}

// A minimal record for stat queries that come without a unit. It refreshes the equipment caches
// first, because the caller reads them straight afterwards. Its level of 1 does not fix the level
// bonus of attack and health, which is taken from the level argument of those calculations.
std::shared_ptr<CombatUnitInfo> CaptainCombatData::defaultUnit() const {
    UpdateEquipStat();
    auto info = std::make_shared<CombatUnitInfo>();
    info->m_unitType = CombatUnitType::player_captain;
    info->m_level = 1;
    // Both grade fields need the same value: the promotion bonus reads m_unitGrade, while the
    // captain grade effect reads m_captainGrade.
    info->m_unitGrade = info->m_captainGrade = playerCaptain->grade;
    info->m_awake = playerCaptain->awake;
    info->m_unitRole = playerPreset->role;
    info->m_unitAttribute = playerPreset->attribute;
    return info;
}

// The result may refer to the record held by fallback, so the caller's pointer must outlive every
// use of the reference. A given unit is returned untouched and leaves the equipment caches
// unrefreshed; only the null case goes through defaultUnit and refreshes them.
const CombatUnitInfo& CaptainCombatData::unitOrDefault(const CombatUnitInfo* unit,
                                                       std::shared_ptr<CombatUnitInfo>& fallback) const {
    if (unit) return *unit;
    fallback = defaultUnit();
    return *fallback;
}

// Sums over every piece the captain owns, worn or not. Three owned pieces giving 0.01, 0.01 and
// 0.02 make 0.04 even if none of them is in the preset.
BBNumber CaptainCombatData::ownBonus(const CombatUnitInfo& unit, StatType stat) const {
    BBNumber sum = BBNumber::Zero;
    for (auto& e : GetCaptainOwnEquipList()) sum += e->GetEquipOwnBonusStat(&unit, stat);
    return sum;
}

// Sums over the cached worn list only, so a change of equipment shows here after the next
// UpdateEquipStat. A worn piece can count in ownBonus as well, as the two are separate terms.
BBNumber CaptainCombatData::wearBonus(const CombatUnitInfo& unit, StatType stat) const {
    BBNumber sum = BBNumber::Zero;
    for (auto& e : _wearEquipList) sum += e->GetEquipWearBonusStat(&unit, stat);
    return sum;
}

// The start shared by attack, health, defence and penetration. The other stats begin from empty
// terms, so the promotion, awakening and trait passive bonuses set here do not enter them.
StatTerms CaptainCombatData::mainTerms(float base, StatType stat, const CombatUnitInfo& unit) const {
    StatTerms t;
    t.baseStat = BBNumber(base);
    t.gradeBonus = HeroDataSet::GetHeroPromoteBonus(unit.m_unitGrade, stat);
    t.awakeBonus = HeroDataSet::GetHeroAwakeBonus(unit.m_awake, stat);
    t.passiveBonus = GetPassiveStat(stat);
    t.equipStat = GetEquipStat(stat);
    return t;
}

// The full set of inputs, used by attack and health. The remaining stats list their own smaller
// sets by hand, so a new bonus added here reaches these two only and must be added to the others
// separately.
StatTerms CaptainCombatData::levelledTerms(float base, StatType stat, const CombatUnitInfo& u, int level) const {
    StatTerms t = mainTerms(base, stat, u);
    // The level comes from the argument and not from the unit's m_level, so the caller decides
    // which level is being priced.
    t.levelBonus = CombatUnitInfo::CalcHeroLevelBonus(level);
    t.gradeCarryBonus = carry(u, CarrySource::grade, stat);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, stat);
    t.captainGradeBonus = gradeEffect(u, stat);
    t.captainEquipOwnBonus = ownBonus(u, stat);
    t.captainEquipWearBonus = wearBonus(u, stat);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(stat);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(stat);
    t.familiarCarryBonus = carry(u, CarrySource::familiar, stat);
    t.equipCollectionBonus = CombatUnitInfo::GetEquipCollectionBonusStat(u, stat);
    t.revealBonusStat = CombatUnitInfo::GetHeroRevealLevelBonus(u, stat);
    t.relicBonus = CombatUnitInfo::GetRelicStatBonus(u, stat);
    t.relationBonus = relation(stat);
    t.familiarTranscendBonus = FamiliarDataSet::getTranscendStatBonus(stat);
    t.tagEffectBonus = PlayerDataSet::GetTagEffectBonus(stat);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(stat);
    return t;
}

// Each stat gathers its inputs here and leaves their combination, with its battle mode's variants, to the shared
// unit formulas. An input a stat does not take stays zero.

BBNumber CaptainCombatData::CalcBaseAtk(int level, const CombatUnitInfo* unit) const {
    // Lives in this scope because u may refer to the record it owns until the formula has
    // returned.
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    // Without a table row there is no base to build on, so the stat is zero instead of a sum of
    // bonuses.
    if (!row) return BBNumber::Zero;
    StatTerms t = levelledTerms(row->base_atk, S::Atk, u, level);
    return u.CalcBaseAtk(t);
}

BBNumber CaptainCombatData::CalcBaseMaxHp(int level, const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // Health takes the same inputs as attack, starting from base_life; the farm atlas is the one
    // addition that relation keeps for attack.
    StatTerms t = levelledTerms(row->base_life, S::MaxHp, u, level);
    return u.CalcBaseMaxHp(t);
}

BBNumber CaptainCombatData::CalcBaseDef(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // Compared with attack and health, defence takes no level bonus, worn-equipment bonus,
    // familiar carry, relic or tag effect. Those terms stay at zero.
    StatTerms t = mainTerms(row->base_def, S::Def, u);
    t.gradeCarryBonus = carry(u, CarrySource::grade, S::Def);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, S::Def);
    t.captainGradeBonus = gradeEffect(u, S::Def);
    t.captainEquipOwnBonus = ownBonus(u, S::Def);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::Def);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::Def);
    t.equipCollectionBonus = CombatUnitInfo::GetEquipCollectionBonusStat(u, S::Def);
    t.revealBonusStat = CombatUnitInfo::GetHeroRevealLevelBonus(u, S::Def);
    t.relationBonus = relation(S::Def);
    t.familiarTranscendBonus = FamiliarDataSet::getTranscendStatBonus(S::Def);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::Def);
    return u.CalcBaseDef(t);
}

BBNumber CaptainCombatData::CalcBasePen(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // Penetration differs from defence in three inputs: it leaves out the captain grade effect and
    // the equipment collection, and it takes the tag effect.
    StatTerms t = mainTerms(row->base_penetration, S::Penetration, u);
    t.gradeCarryBonus = carry(u, CarrySource::grade, S::Penetration);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, S::Penetration);
    t.captainEquipOwnBonus = ownBonus(u, S::Penetration);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::Penetration);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::Penetration);
    t.revealBonusStat = CombatUnitInfo::GetHeroRevealLevelBonus(u, S::Penetration);
    t.relationBonus = relation(S::Penetration);
    t.familiarTranscendBonus = FamiliarDataSet::getTranscendStatBonus(S::Penetration);
    t.tagEffectBonus = PlayerDataSet::GetTagEffectBonus(S::Penetration);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::Penetration);
    return u.CalcBasePen(t);
}

BBNumber CaptainCombatData::CalcBaseAtkSpd(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // The flat terms are speed itself; the fractions that scale it are asked for the speed ratio.
    StatTerms t;
    t.baseStat = BBNumber(row->base_atkspd);
    t.equipStat = GetEquipStat(S::AtkSpd);
    t.gradeCarryBonus = carry(u, CarrySource::grade, S::AtkSpdRatio);
    t.captainGradeBonus = gradeEffect(u, S::AtkSpdRatio);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, S::AtkSpdRatio);
    t.captainEquipWearBonus = wearBonus(u, S::AtkSpdRatio);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::AtkSpd);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::AtkSpd);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::AtkSpdRatio);
    return u.CalcBaseAtkSpd(t);
}

BBNumber CaptainCombatData::CalcBaseThreat(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    // The one stat whose missing row gives one and not zero, so a captain without a table row
    // still has some threat.
    if (!row) return BBNumber::One;
    StatTerms t;
    t.baseStat = BBNumber(row->base_threat);
    t.equipStat = GetEquipStat(S::Threat);
    return u.CalcBaseThreat(t);
}

BBNumber CaptainCombatData::CalcBaseCritProb(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // Of the two equipment bonuses only the one for worn pieces applies here; owning a piece
    // without wearing it does not raise the critical chance.
    StatTerms t;
    t.baseStat = BBNumber(row->base_crit_prob);
    t.equipStat = GetEquipStat(S::CritProb);
    t.gradeCarryBonus = carry(u, CarrySource::grade, S::CritProb);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, S::CritProb);
    t.captainGradeBonus = gradeEffect(u, S::CritProb);
    t.captainEquipWearBonus = wearBonus(u, S::CritProb);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::CritProb);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::CritProb);
    t.revealBonusStat = CombatUnitInfo::GetHeroRevealLevelBonus(u, S::CritProb);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::CritProb);
    return u.CalcBaseCritProb(t);
}

BBNumber CaptainCombatData::CalcBaseCritMag(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // Unlike critical chance, critical damage takes the relic and familiar transcendence bonuses,
    // and leaves out the captain grade effect, the worn-equipment bonus and the reveal bonus.
    StatTerms t;
    t.baseStat = BBNumber(row->base_crit_mag);
    t.equipStat = GetEquipStat(S::CritMag);
    t.gradeCarryBonus = carry(u, CarrySource::grade, S::CritMag);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, S::CritMag);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::CritMag);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::CritMag);
    t.relicBonus = CombatUnitInfo::GetRelicStatBonus(u, S::CritMag);
    t.familiarTranscendBonus = FamiliarDataSet::getTranscendStatBonus(S::CritMag);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::CritMag);
    return u.CalcBaseCritMag(t);
}

BBNumber CaptainCombatData::CalcBaseCritRes(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // The same inputs as critical chance except the captain grade effect, which is not asked for
    // here.
    StatTerms t;
    t.baseStat = BBNumber(row->base_crit_res);
    t.equipStat = GetEquipStat(S::CritRes);
    t.gradeCarryBonus = carry(u, CarrySource::grade, S::CritRes);
    t.awakeCarryBonus = carry(u, CarrySource::awaken, S::CritRes);
    t.captainEquipWearBonus = wearBonus(u, S::CritRes);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::CritRes);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::CritRes);
    t.revealBonusStat = CombatUnitInfo::GetHeroRevealLevelBonus(u, S::CritRes);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::CritRes);
    return u.CalcBaseCritRes(t);
}

BBNumber CaptainCombatData::CalcBaseSkillProb(const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    // No grade or awakening carry enters the skill chance; grade counts only through the captain's
    // own grade effect.
    StatTerms t;
    t.baseStat = BBNumber(row->base_skill_prob);
    t.equipStat = GetEquipStat(S::SkillProb);
    t.captainGradeBonus = gradeEffect(u, S::SkillProb);
    t.captainCostumeCarryBonus = CaptainDataSet::GetCaptainCostumeStatBonus(S::SkillProb);
    t.captainSkinColorBonus = CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(S::SkillProb);
    t.petEffectBonus = PetDataSet::GetPetEffectBonus(S::SkillProb);
    return u.CalcBaseSkillProb(t);
}

BBNumber CaptainCombatData::CalcBaseResist(StatType type, const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    if (!row) return BBNumber::Zero;
    StatTerms t;
    t.baseStat = BBNumber(row->getResistStat(type));
    // The worn bonus goes into captainEquipmentsBonus here, a different field from the
    // captainEquipWearBonus that the other stats fill. The two are not interchangeable when terms
    // are moved between stats.
    t.captainEquipmentsBonus = wearBonus(u, type);
    // The rune share is added to the finished result, so the formula does not scale it: 0.20 from
    // the formula and 0.05 from the runes give 0.25.
    BBNumber v = u.CalcBaseResist(t);
    // In the abyss the runes add their share of the resistance.
    return CombatMain::IsAbyssMode() ? v + AbyssDungeonDataSet::GetAbyssRuneEffectBonus(type) : v;
}

BBNumber CaptainCombatData::CalcBaseBBCResist(StatType type, const CombatUnitInfo* unit) const {
    std::shared_ptr<CombatUnitInfo> fallback;
    const CombatUnitInfo& u = unitOrDefault(unit, fallback);
    auto row = playerPreset->GetCaptainModel();
    // Debuff and crowd control resistance start from the row's value alone; neither equipment nor
    // abyss runes are added on this side.
    return row ? u.CalcBaseBBCResist(BBNumber(row->getResistStat(type))) : BBNumber::Zero;
}

BBNumber CaptainCombatData::GetStatValue(StatType type, const CombatUnitInfo* unit) const {
    // The level is the captain's own and not the unit's m_level, so passing a record made at
    // another level does not change the level bonus.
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
            // Resistances end up here as well and would read as zero; GetPlayerCaptainStat routes
            // them to their own calculations before calling this method.
            return BBNumber::Zero;
    }
}

// Answers for the captain as it stands now. The null unit makes each call build a default record
// and refresh the equipment caches, so a caller that needs many stats does better to share one
// unit, as GetIndoorStatValue does.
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
    // One record serves all ten queries, so the equipment caches are rebuilt once and not for
    // every stat.
    auto unit = defaultUnit();
    std::map<StatType, BBNumber> stats;
    // Walks the stats by their enum numbers, 1 to 10, so renumbering StatType changes which ones
    // are gathered. A number that GetStatValue does not handle is stored as zero.
    for (int t = 1; t <= 10; ++t) stats[static_cast<StatType>(t)] = GetStatValue(static_cast<StatType>(t), unit.get());
    return StatLayers::MakeIndoorStat(*unit, stats);
}

// Uses the captain's present grade and awakening; the longer overload accepts others, for a record
// of a state not yet reached.
std::shared_ptr<CombatUnitInfo> CaptainCombatData::MakeUnitInfo(int level, CombatUnitType type) {
    return MakeUnitInfo(level, playerCaptain->grade, playerCaptain->awake, type);
}

// Never returns null. Without a table row the record keeps its default name, attack cooldown and
// model id, and its base stats are all zero except a threat of one.
std::shared_ptr<CombatUnitInfo> CaptainCombatData::MakeUnitInfo(int level, int grade, int awake, CombatUnitType type) {
    auto info = std::make_shared<CombatUnitInfo>();
    auto row = playerPreset->GetCaptainModel();
    // Must come before both the copy of this object stored in the record and the stat
    // calculations. The calculations below pass a unit, which skips the refresh in defaultUnit,
    // and the copy carries the caches along as they are at that moment.
    UpdateEquipStat();
    info->m_unitType = type;
    info->m_level = level;
    info->m_unitGrade = info->m_captainGrade = grade;
    info->m_awake = awake;
    info->m_unitRole = playerPreset->role;
    info->m_unitAttribute = playerPreset->attribute;
    info->m_prefabKey = playerCaptain->GetPrefabKey();
    info->m_skeletonKey = playerCaptain->GetSkeletonKey();
    // The captain's view is dereferenced unchecked, so it must be present before a record is made.
    info->m_skinId = playerCaptain->captainView->set_skin;
    info->m_scale = 1;
    info->cellIdx = 0;
    info->viewIdentifier = -1;
    // The figure wears the skeleton and looks of this captain as it stands now.
    info->m_captainCombatData = std::make_shared<const CaptainCombatData>(*this);
    if (row) {
        info->m_unitName = row->name;
        info->m_atkCooltime = row->atk_cooltime;
        info->m_unitModelId = row->id;
    }
    // Passing the record itself makes the requested grade and awakening count. With null, a
    // captain of grade 3 asked for at grade 5 would get the promotion bonus of grade 3.
    const CombatUnitInfo* u = info.get();
    // The type, grades, awakening, role and attribute are already set, since the formulas receive
    // this same record. The table is built completely before it is assigned, so no calculation
    // sees a half-filled m_baseStat.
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
    // The preset's skill in the form of the player's captain, whatever awakening the record was made at (a screen's
    // preview). An opponent's captain (the arena's, an islands guard's) fights with the form its own captain has
    // earned: another player's snapshot cannot take its skill from the viewer's captain.
    info->m_combatSkillModel = type == CombatUnitType::enemy_captain
                                   ? playerPreset->GetCombatSkillModel(playerCaptain->IsAwaken())
                                   : playerPreset->GetCombatSkillModel();
    return info;
}

}  // namespace features
