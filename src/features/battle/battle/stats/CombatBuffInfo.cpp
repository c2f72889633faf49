/*
 * Counts down the timed effects on a unit and lets its shields absorb damage. A buff copies its
 * values from a table row and lives by leftDuration alone: at zero its stat, burn and heal answers
 * turn to zero, and a refresh can start it again. Shields sit in a list in the order they were
 * added; damage runs through them and the rest is handed back to the caller.
 */
#include "features/battle/battle/stats/CombatBuffInfo.h"

#include <algorithm>

#include "engine/core/Enum.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/Locale.h"

namespace features {

CombatBuffInfo::CombatBuffInfo(CombatUnit*, const CombatBuffModel& row)
    : typeId(row.type_id),
      duration(row.duration),
      leftDuration(row.duration),
      buffCategory(row.buffCategory),
      buffType(row.buffType),
      turnType(row.check_turn),
      effStat(row.effStat),
      effectValue(row.effect_value),
      removable(row.removable > 0) {}

BBNumber CombatBuffInfo::GetBurnDmgValue(const BBNumber& base) const {
    return IsAvailableBuff() ? base * BBNumber(effectValue) : BBNumber::Zero;
}

BBNumber CombatBuffInfo::GetDothealAmount(const BBNumber& base) const {
    return IsAvailableBuff() ? base * BBNumber(effectValue) : BBNumber::Zero;
}

void CombatBuffInfo::RefreshStatBuff(const CombatBuffInfo* other) {
    // With 2 turns left, another instance with 5 raises it to 5, and one with 1 changes nothing.
    // Without another, turns gained through AddBuffCount are lost: 5 left of a duration of 3 goes
    // back to 3.
    leftDuration = other ? std::max(leftDuration, other->leftDuration) : duration;
}

void CombatBuffInfo::AddBuffCount(int n) {
    // Extends running effects only, so an ended one cannot be revived this way.
    if (IsAvailableBuff()) leftDuration += n;
}

void CombatBuffInfo::CheckBuffCount(CombatUnit* unit, bool forceEnd) {
    // An ended instance stops here, so its end trigger fires once per run, not on each later turn.
    if (leftDuration < 1) return;
    leftDuration = forceEnd ? 0 : leftDuration - 1;
    if (unit && leftDuration <= 0 && unit->IsAlive()) unit->CheckBuffEndTrigger(buffCategory);
}

std::string CombatBuffInfo::GetBuffStatusText() const {
    return foundation::Locale::get("SKILL.BDC_" + std::to_string(typeId));
}

StatusType CombatBuffInfo::GetStatusType() const {
    if (buffCategory == BuffCategory::Debuff) return StatusType::Debuff;
    if (buffCategory == BuffCategory::CC) return StatusType::CC;
    return StatusType::Buff;
}

std::string CombatBuffInfo::GetCurrentBuffData() const {
    if (!IsAvailableBuff()) return {};
    return "[" + engine::enumName(buffCategory) + "]\t[" + engine::enumName(effStat) + "]\t[" +
           engine::enumName(turnType) + "]\t" + engine::enumName(buffType) + "\t" + std::to_string(leftDuration) + "/" +
           std::to_string(duration) + "\n";
}

BBNumber ShieldInfo::TakeDmg(const BBNumber& dmg) {
    // Damage of 100 on a shield of 60 passes on 40; damage equal to the shield empties it and
    // passes on nothing.
    if (dmg > shieldAmount) {
        BBNumber rest = dmg - shieldAmount;
        shieldAmount = BBNumber::Zero;
        return rest;
    }
    shieldAmount -= dmg;
    return BBNumber::Zero;
}

void CombatShieldInfo::AddShield(CheckTurnType turnType, int duration, const BBNumber& amount) {
    m_shieldInfoList.push_back(ShieldInfo{turnType, duration, duration, amount});
}

BBNumber CombatShieldInfo::TakeDmg(const BBNumber& dmg) {
    BBNumber rest = dmg;
    // Against shields of 30 and 50, damage of 100 leaves 20. Emptied shields stay in the list,
    // absorbing nothing, until CheckShieldTurn drops them.
    for (auto& s : m_shieldInfoList) {
        if (rest <= BBNumber::Zero) break;
        rest = s.TakeDmg(rest);
    }
    return rest;
}

BBNumber CombatShieldInfo::GetAllShieldAmount() const {
    BBNumber total = BBNumber::Zero;
    for (auto& s : m_shieldInfoList) total += s.shieldAmount;
    return total;
}

void CombatShieldInfo::CheckShieldTurn(CheckTurnType type) {
    for (auto& s : m_shieldInfoList) s.CheckShieldTurn(type);
    // Erased after the whole count and whatever the turn type, so an emptied shield goes even on
    // an event that is not its own.
    std::erase_if(m_shieldInfoList, [](const ShieldInfo& s) { return !s.IsShieldAvailable(); });
}

void CombatShieldInfo::RemoveAllShield() {
    std::erase_if(m_shieldInfoList, [](const ShieldInfo& s) { return s.IsShieldAvailable(); });
}

}  // namespace features
