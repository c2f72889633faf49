/*
 * Keeps one unit's numbers for a battle and works out what each of them is at the moment it is
 * asked for. The constructor builds the base table from the unit's record, init() then fills the
 * health and clears the counters, and GetStat() puts buffs, auras and battle-wide bonuses over
 * that table. One buff instance is shared by several indexes, so ending it through one index is
 * seen through the others. The functions below that change health, buffs or base values first drop
 * the full health values kept for HeldFullHealth, a store common to all blocks. Health stays at
 * zero until init() has run.
 */
#include "features/battle/battle/stats/CombatStat.h"
#include "features/battle/data/BattleParse.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/battle/stats/HeldFullHealth.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/SkillTables.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;
using StatType = foundation::StatType;

namespace {
/// The full health each stat block gave while a HeldFullHealth lives; few units are asked in one hold.
struct Held {
    // Holds may nest, so this is a depth and not a switch: the values go when the last hold ends.
    int holds = 0;
    // Searched by the block's address, which is compared and not followed; a list is enough for
    // the few units of one hold.
    std::vector<std::pair<const CombatStat*, BBNumber>> values;
};
Held& held() {
    static Held h;
    return h;
}
/// A stat block that changes forgets what the hold kept of any block: an aura's answer for one unit may read another.
void forgetHeld() { held().values.clear(); }
}  // namespace

HeldFullHealth::HeldFullHealth() { ++held().holds; }
HeldFullHealth::~HeldFullHealth() {
    // With one hold inside another the count runs 2, 1, 0: the end of the inner hold keeps the
    // values for the outer one.
    if (--held().holds == 0) forgetHeld();
}

CombatStat::CombatStat() = default;

// The record must not be null, since it is read at once. Health is not set here: the auras are
// asked for it, and init() does that once the unit owns the block.
CombatStat::CombatStat(CombatUnit* unit, UnitInfoRef info) : m_unit(unit), m_info(std::move(info)) {
    forgetHeld();  // a new block may stand where a held one stood
    // Read through the member, because the parameter was moved from in the initializer list.
    auto& rec = *m_info;
    m_serverRemainHp = rec.m_remainHp;
    // -1 stands for "no ratio given". A ratio of 0 in the record is a real value and makes
    // ApplyInitialHp() start the unit with no health.
    m_serverRemainHpRatio = rec.useIslandsBattleStat ? rec.m_remainHpRatio : -1;
    baseAtkCooltime = rec.m_atkCooltime;
    auto stats = StatLayers::MakeGroundStat(rec, unit);
    // The layers build on one another, so their order matters: ground first, indoor over the
    // ground result, stage over the indoor result. The stage layer is reached only in indoor mode,
    // and a record without layers keeps its ground result.
    if (CombatMain::IsIndoorMode() && !StatLayers::WithoutLayers(rec)) {
        stats = StatLayers::MakeIndoorStat(rec, stats);
        if (CombatMain::IsStageBonusMode()) stats = StatLayers::MakeStageStat(rec, stats);
    }
    statDict = std::move(stats);
    m_shieldInfo = std::make_unique<CombatShieldInfo>();
}

// Needs the unit's group to be set already, because full health includes the group's auras;
// without a group both buff tiers count as zero.
void CombatStat::init() {
    forgetHeld();
    ApplyInitialHp();
    atkCount = hitCount = 0;
    curAtkCooltime = 0;
    m_shieldInfo = std::make_unique<CombatShieldInfo>();
    // The figure's animation speed follows this value from the first frame, before any attack has asked for it.
    GetStat(StatType::AtkSpd);
}

// The start health comes from the first source that is given: the ratio, then the absolute value,
// then full health. With a MaxHp of 1000, a ratio of 0.4 gives 400; a ratio of -1 with a remaining
// health of 250 gives 250; a ratio of -1 with zero remaining gives 1000.
void CombatStat::ApplyInitialHp() {
    forgetHeld();
    m_curHp = GetStat(StatType::MaxHp);
    if (m_serverRemainHpRatio >= 0)
        m_curHp = GetStat(StatType::MaxHp) * BBNumber(std::clamp(m_serverRemainHpRatio, 0.0f, 1.0f));
    else if (!m_serverRemainHp.IsZero())
        m_curHp = m_serverRemainHp;
}

bool CombatStat::ofPlayerParty() const { return m_info && m_info->isPlayerParty(); }

// The base without buffs or auras. A stat missing from the table answers zero here, while
// GetStat() falls back to one for most stats. Defence takes the same armour cut as in GetStat():
// 200 with a cut of 0.25 gives 150.
BBNumber CombatStat::GetBaseStat(StatType t) const {
    auto it = statDict.find(t);
    if (it == statDict.end()) return BBNumber::Zero;
    if (t == StatType::Def && m_info && m_info->abyssBossArmorMaxCutRate > 0)
        return it->second * BBNumber(1.0f - m_info->abyssBossArmorMaxCutRate);
    return it->second;
}

// Adds up the unit's own buffs on this stat. No live check is made here; what an ended instance
// still contributes is decided by its own GetBuffStat().
BBNumber CombatStat::GetCombatBuffStat(StatType t) const {
    BBNumber sum = BBNumber::Zero;
    auto it = statBuffDict.find(t);
    if (it == statBuffDict.end()) return sum;
    for (auto& b : it->second)
        if (b->effStat == t) sum += BBNumber(b->GetBuffStat());
    return sum;
}

BBNumber CombatStat::GetTotalBuffStat_Tier1(StatType t) const {
    // A block of no unit, or of a unit on no side, has no tier at all: neither its own buffs nor a side's auras.
    if (!m_unit || !m_unit->unit_group) return BBNumber::Zero;
    return GetCombatBuffStat(t) + m_unit->unit_group->GetGroupAuraStat(*m_unit, t, 1);
}

// The second tier holds auras alone; the unit's own buffs count in the first tier.
BBNumber CombatStat::GetTotalBuffStat_Tier2(StatType t) const {
    if (!m_unit || !m_unit->unit_group) return BBNumber::Zero;
    return m_unit->unit_group->GetGroupAuraStat(*m_unit, t, 2);
}

// Picks a formula by the kind of stat: resistances, CritProb and a few others add their buffs to
// the base, the rest multiply the base by one plus each tier. It is not const, because an ask for
// AtkSpd also stores the animation speed and an ask for MaxHp may fill the hold.
BBNumber CombatStat::GetStat(StatType t) {
    // Within a hold, full health is summed once a block; an ask made while an aura answers is left out of it.
    bool hold = t == StatType::MaxHp && held().holds > 0 && aurasAnswering() == 0;
    // A value found here is returned without asking the auras again, which is the whole saving of
    // a hold.
    if (hold)
        for (auto& [block, value] : held().values)
            if (block == this) return value;
    // The fallback counts when the table has no entry: zero suits stats that are added up, one
    // suits stats that are multiplied.
    auto base = [&](BBNumber fallback) {
        auto it = statDict.find(t);
        return it == statDict.end() ? fallback : it->second;
    };
    auto baseOf = [&](StatType s) {
        auto it = statDict.find(s);
        return it == statDict.end() ? BBNumber::Zero : it->second;
    };
    static const BBNumber one(1);
    switch (t) {
        case StatType::ResistAll:
            return base(BBNumber::Zero) + GetTotalBuffStat_Tier1(StatType::ResistAll);
        // An element's resistance includes the general one, base and buffs alike. A fire base of
        // 0.1, a general base of 0.05, fire buffs of 0.2 and general buffs of 0.1 add up to 0.45.
        case StatType::ResistFire:
        case StatType::ResistWater:
        case StatType::ResistEarth:
        case StatType::ResistWind:
        case StatType::ResistChaos:
            return base(BBNumber::Zero) + baseOf(StatType::ResistAll) + GetTotalBuffStat_Tier1(t) +
                   GetTotalBuffStat_Tier1(StatType::ResistAll);
        case StatType::HitDmgDec:
        case StatType::ResistDebuff:
        case StatType::ResistCC:
            return base(BBNumber::Zero) + GetTotalBuffStat_Tier1(t);
        // Added, not multiplied: a base of 0.2 with buffs of 0.1 gives 0.3, where the default
        // formula would give 0.22.
        case StatType::CritProb:
            return base(one) + GetTotalBuffStat_Tier1(StatType::CritProb);
        // The clamped ratio is for those who ask for it by name. AtkSpd starts from the unclamped
        // sum: buffs of 1.5 answer 2.0 here, but count as 2.5 there.
        case StatType::AtkSpdRatio: {
            float f = static_cast<float>(GetTotalBuffStat_Tier1(StatType::AtkSpdRatio)) + 1;
            return BBNumber(std::clamp(f, 0.5f, 2.0f));
        }
        case StatType::AtkSpd: {
            float r = static_cast<float>(GetTotalBuffStat_Tier1(StatType::AtkSpdRatio)) + 1;
            float s = ofPlayerParty() ? 1 + CombatMain::GetStageAtkSpdBuffStat() : 1.0f;
            // Buffs and the stage bonus share one ceiling: a ratio of 3 with a stage factor of 2
            // would be 6 and is cut to 5.
            float m = std::min(r * s, 5.0f);
            BBNumber v = base(one) * BBNumber(m);
            if (CombatMain::IsIslandsMode()) v = IslandsDataSet::ClampIslandsAtkSpd(v);
            // Turns the speed into the cooldown lost per unit of game tick, which UpdateAttack()
            // multiplies by the tick. A base of 100 with a factor of 1.5 gives 150 * 0.005 = 0.75.
            static const BBNumber perStep(0.005f);
            BBNumber result = v * perStep;
            // A side effect others depend on: the figure's animation speed follows this field, and
            // it changes only when AtkSpd is asked for.
            curAtkSpdRatio = static_cast<float>(result);
            return result;
        }
        // The factors multiply each other. A base of 100 with 0.5 in tier 1, 0.2 in tier 2 and a
        // stage bonus of 0.1 gives 100 * 1.5 * 1.2 * 1.1 = 198. Units outside the player's party
        // get one for both battle-wide factors.
        case StatType::Atk: {
            float stage = ofPlayerParty() ? CombatMain::GetStageAtkBuffStat() : 0.0f;
            float ship = ofPlayerParty() ? StatLayers::terms().corvaneAtkEffect() : 0.0f;
            return base(one) * (one + GetTotalBuffStat_Tier1(t)) * (one + GetTotalBuffStat_Tier2(t)) *
                   BBNumber(1 + stage) * BBNumber(1 + ship);
        }
        // The armour cut comes off the base before the tiers, so buffs scale what is left: 200
        // with a cut of 0.25 and a tier 1 of 0.2 gives 150 * 1.2 = 180.
        case StatType::Def: {
            BBNumber v = base(one);
            if (m_info && m_info->abyssBossArmorMaxCutRate > 0) v *= BBNumber(1 - m_info->abyssBossArmorMaxCutRate);
            return v * (one + GetTotalBuffStat_Tier1(t)) * (one + GetTotalBuffStat_Tier2(t));
        }
        default: {
            // Bonuses add up within a tier and the tiers multiply: 0.2 and 0.3 in tier 1 with 0.1
            // in tier 2 make 1.5 * 1.1 = 1.65 times the base.
            BBNumber v = base(one) * (one + GetTotalBuffStat_Tier1(t)) * (one + GetTotalBuffStat_Tier2(t));
            if (t == StatType::SkillProb && CombatMain::IsIslandsMode()) v = IslandsDataSet::ClampIslandsSkillProb(v);
            // MaxHp takes this branch, and the flag is set for no other stat, so nothing else gets
            // into the hold.
            if (hold) held().values.emplace_back(this, v);
            return v;
        }
    }
}

// Overwrites the base only, so GetStat() still puts buffs and auras over the forced value. A stat
// the table does not have is left absent.
void CombatStat::SetStatForce(StatType t, const BBNumber& v) {
    forgetHeld();
    auto it = statDict.find(t);
    if (it == statDict.end()) return;
    it->second = v;
    // A block without layers stands for its record's own stats, so the record holds the forced value too.
    if (m_info && StatLayers::WithoutLayers(*m_info))
        if (auto own = m_info->m_baseStat.find(t); own != m_info->m_baseStat.end()) own->second = v;
}

// The shield takes the damage first and health loses the rest: a shield of 30 against 50 damage
// costs 20 health. True means that this damage brought health to zero; a blow the shield absorbs
// whole returns false before health is looked at.
bool CombatStat::TakeDmgAndCheckDie(const BBNumber& dmg) {
    forgetHeld();
    BBNumber rest = DamageShield(dmg);
    if (rest <= BBNumber::Zero) return false;
    m_curHp -= rest;
    if (m_curHp <= BBNumber::Zero) {
        m_curHp = BBNumber::Zero;
        return true;
    }
    return false;
}

// Changes nothing, so it can be asked before a blow. Damage equal to shield plus health already
// kills: 20 + 80 against 100 is true, as it would be in TakeDmgAndCheckDie().
bool CombatStat::SimulateDmgAndCheckDie(const BBNumber& dmg) const { return curShield() + m_curHp <= dmg; }

// Lifts health to at least 1 and leaves a higher value alone.
void CombatStat::ApplyUndying() {
    forgetHeld();
    m_curHp = BBNumber::Max(m_curHp, BBNumber(1));
}

void CombatStat::TakeHeal(const BBNumber& amount) {
    forgetHeld();
    m_curHp = BBNumber::Min(GetStat(StatType::MaxHp), m_curHp + amount);
}

void CombatStat::TestSetCurHpRatio(float ratio) {
    forgetHeld();
    m_curHp = GetStat(StatType::MaxHp) * BBNumber(ratio);
}

// Tested from the heaviest share down, because a heavy blow passes the lighter tests too. With a
// MaxHp of 1000, 200 damage gives 1, 100 gives 0.5, 50 gives 0.25 and 49 gives 0, which the caller
// reads as no shake.
float CombatStat::GetCameraShakePower(const BBNumber& dmg) {
    BBNumber max = GetStat(StatType::MaxHp);
    if (dmg >= max * BBNumber(0.2f)) return 1;
    if (dmg >= max * BBNumber(0.1f)) return 0.5f;
    if (dmg >= max * BBNumber(0.05f)) return 0.25f;
    return 0;
}

void CombatStat::AddBuffInfo(const CombatBuffInfo& newBuff) {
    forgetHeld();
    // The entry found may be an ended one, since ended instances stay in the indexes; taking the
    // type again then goes through the refresh and adds no second instance.
    if (auto* existing = typeIdDict.find(newBuff.typeId)) {
        // One type id never stacks: the one already there takes the longer duration and keeps its own values.
        (*existing)->RefreshStatBuff(&newBuff);
        return;
    }
    // One copy is made and each index shares it. The caller's object is not kept, and a change
    // seen in one index is seen in all.
    auto b = std::make_shared<CombatBuffInfo>(newBuff);
    typeIdDict.set(b->typeId, b);
    if (b->buffType != BuffType::Stat) nonStatBuffDict[b->buffType].push_back(b);
    if (b->effStat != StatType::None) statBuffDict[b->effStat].push_back(b);
    if (b->turnType != CheckTurnType::None) turnDict[b->turnType].push_back(b);
}

// Builds the instance from a table row. On this path the unit's additional buff turns are added,
// for the Buff category alone; the overload above takes its instance as it is.
void CombatStat::AddBuffInfo(CombatUnit* caster, const CombatBuffModel& row) {
    forgetHeld();
    if (row.buffCategory == BuffCategory::None || row.buffType == BuffType::None) {
        Log::w(std::to_string(row.id) + " is invalid category or type. check this out - " +
               engine::enumName(row.buffCategory) + " / " + engine::enumName(row.buffType));
        return;
    }
    CombatBuffInfo b(caster, row);
    if (row.buffCategory == BuffCategory::Buff && m_unit && m_unit->getAdditionalBuffTurn() > 0)
        b.AddBuffCount(m_unit->getAdditionalBuffTurn());
    AddBuffInfo(b);
}

// The shield is a share of one stat, read from the caster or from this unit as the row's type
// says. A caster's Atk of 500 with an effect value of 0.6 gives 300; a MaxHp of 1000 with 700 left
// and a value of 0.5 gives 150 for LostHpRatio.
void CombatStat::AddShieldInfo(CombatUnit* caster, const CombatBuffModel& row) {
    forgetHeld();
    CombatUnit* baseUnit = nullptr;
    if (row.buffType == BuffType::Shield_CasterBase)
        baseUnit = caster;
    else if (row.buffType == BuffType::Shield_TargetBase)
        baseUnit = m_unit;
    else {
        Log::w("invalid CombatBuffModel shield data. check this out - " + std::to_string(row.id));
        return;
    }
    BBNumber base = BBNumber::Zero;
    // Without a base unit, as with a null caster on a caster-based row, the base stays zero and a
    // shield of zero is passed on.
    if (baseUnit) {
        switch (row.effStat) {
            case StatType::Atk:
                base = baseUnit->GetStat(StatType::Atk);
                break;
            case StatType::LostHpRatio:
                base = baseUnit->GetStat(StatType::MaxHp) - baseUnit->stat->curHp();
                break;
            case StatType::MaxHpRatio:
                base = baseUnit->GetStat(StatType::MaxHp);
                break;
            default:
                Log::w("Shield Skill data result is Zero. check this out - " + std::to_string(row.id));
        }
    }
    AddShield(row.check_turn, row.duration, base * BBNumber(row.effect_value));
}

void CombatStat::AddShield(CheckTurnType turnType, int duration, const BBNumber& amount) {
    forgetHeld();
    if (!m_shieldInfo) m_shieldInfo = std::make_unique<CombatShieldInfo>();
    m_shieldInfo->AddShield(turnType, duration, amount);
}

std::vector<BuffRef> CombatStat::GetRemovableBuffList(BuffCategory category) const {
    std::vector<BuffRef> out;
    for (auto& [id, b] : typeIdDict)
        if (b->IsAvailableBuff() && b->removable && b->buffCategory == category) out.push_back(b);
    return out;
}

// Returns how many were ended: 0 when nothing fits, or when the count is zero or a negative number
// other than -1.
int CombatStat::DoRemoveBuff(BuffCategory category, int count) {
    forgetHeld();
    auto list = GetRemovableBuffList(category);
    if (list.empty()) return 0;
    // With five removable buffs, a count of 2 gives 2, while 9 and -1 both give 5.
    int n = (count == -1 || count > static_cast<int>(list.size())) ? static_cast<int>(list.size()) : count;
    if (n <= 0) return 0;
    if (n < static_cast<int>(list.size())) {
        // A partial removal picks at random, from its own stream so that the blows' draws stay where they are.
        auto& rnd = engine::Random::stream("battle_order");
        // Gives each candidate a random key, sorts by key and takes the first n. Keys of 0.7, 0.1
        // and 0.4 with n = 1 end the second buff.
        std::vector<std::pair<float, BuffRef>> keyed;
        for (auto& b : list) keyed.emplace_back(rnd.value(), b);
        stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
        list.clear();
        for (auto& [k, b] : keyed) list.push_back(b);
    }
    // The list is a copy, so reactions to an ending buff may change the indexes without disturbing
    // this loop.
    for (int i = 0; i < n; ++i) list[i]->CheckBuffCount(m_unit, true);
    return n;
}

// Returns a copy of the live instances, so the caller can count them down while the reactions this
// sets off add new buffs to the index.
std::vector<BuffRef> CombatStat::CheckBuffTrigger(CheckTurnType turnType) const {
    std::vector<BuffRef> out;
    auto it = turnDict.find(turnType);
    if (it == turnDict.end()) return out;
    for (auto& b : it->second)
        if (b->IsAvailableBuff()) out.push_back(b);
    return out;
}

// Looks in the index of non-stat buffs, which instances of type Stat never enter; CheckBDCState()
// walks all instances and finds those as well.
bool CombatStat::CheckNonStatBDCState(BuffType type) const {
    auto it = nonStatBuffDict.find(type);
    if (it == nonStatBuffDict.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](auto& b) { return b->IsAvailableBuff(); });
}

bool CombatStat::CheckCcState() const {
    for (auto& [id, b] : typeIdDict)
        if (b->IsAvailableBuff() && b->buffCategory == BuffCategory::CC) return true;
    return false;
}

bool CombatStat::CheckBDCState(BuffType type) const {
    for (auto& [id, b] : typeIdDict)
        if (b->IsAvailableBuff() && b->buffType == type) return true;
    return false;
}

int CombatStat::GetBuffCount() const { return static_cast<int>(GetAvailableBDCInfoList(BuffCategory::Buff).size()); }
int CombatStat::GetDebuffCount() const {
    return static_cast<int>(GetAvailableBDCInfoList(BuffCategory::Debuff).size());
}

// Adds up the durations left, not the instances: two live burns with 2 and 3 left make 5, which is
// also what GetBurnStackCount() reports.
int CombatStat::GetNonStatBuffRemainingCount(BuffType type) const {
    int sum = 0;
    for (auto& b : liveOf(type)) sum += b->leftDuration;
    return sum;
}

std::vector<BuffRef> CombatStat::GetAvailableBDCInfoList(BuffCategory category) const {
    std::vector<BuffRef> out;
    for (auto& [id, b] : typeIdDict)
        if (b->IsAvailableBuff() && b->buffCategory == category) out.push_back(b);
    return out;
}

std::vector<BuffRef> CombatStat::GetBuffInfoList() const {
    std::vector<BuffRef> out;
    for (auto& [id, b] : typeIdDict) out.push_back(b);
    return out;
}

std::vector<int> CombatStat::GetRunningBDCTypeIdList() const {
    std::vector<int> out;
    for (auto& [id, b] : typeIdDict)
        if (b && b->IsAvailableBuff()) out.push_back(b->typeId);
    return out;
}

void CombatStat::endAll(BuffType type) {
    forgetHeld();
    for (auto& [id, b] : typeIdDict)
        if (b->buffType == type) b->CheckBuffCount(m_unit, true);
}

std::vector<BuffRef> CombatStat::liveOf(BuffType type) const {
    std::vector<BuffRef> out;
    auto it = nonStatBuffDict.find(type);
    if (it == nonStatBuffDict.end()) return out;
    for (auto& b : it->second)
        if (b->IsAvailableBuff()) out.push_back(b);
    return out;
}

// Adds up what the instances of one type do this turn, as a share of full or of current health;
// any other effStat adds nothing. Shares of current health all start from the same m_curHp, so one
// burn does not shrink the next.
BBNumber CombatStat::overTime(BuffType type, bool liveOnly) {
    forgetHeld();
    BBNumber sum = BBNumber::Zero;
    auto it = nonStatBuffDict.find(type);
    if (it == nonStatBuffDict.end()) return sum;
    for (auto& b : it->second) {
        if (liveOnly && !b->IsAvailableBuff()) continue;
        if (b->effStat == StatType::MaxHpRatio)
            sum += b->GetBurnDmgValue(GetStat(StatType::MaxHp));
        else if (b->effStat == StatType::CurHpRatio)
            sum += b->GetBurnDmgValue(m_curHp);
    }
    return sum;
}

}  // namespace features
