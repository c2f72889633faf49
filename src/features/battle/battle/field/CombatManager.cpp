/*
 * Static rules that skills, hero kits and the familiar consult while a battle runs; no state is
 * kept here, so every answer comes from the arguments, the battle's mode and the skill tables. A
 * skill names its targets by a key, which is looked up as a table row that then picks the units
 * around the caster. Unit conditions are judged in one switch, which the row overload and the
 * debug print both go through. Elemental resistance is turned into a damage ratio by a curve
 * centred on 1.
 */
#include "features/battle/battle/field/CombatManager.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Attribute;
using foundation::Log;
using StatType = foundation::StatType;

// False means that nothing was played, struck or logged: a side or target is absent, the side is
// not in its alive state, or the target has already fallen.
bool CombatManager::DoFamiliarAttack(CombatGroup* group, CombatFamiliar& familiar, CombatUnit* target) {
    if (!group || !target || group->groupState != GroupState::alive || !target->IsAlive()) return false;
    // Holds the target for the whole call, since the blow keeps working on it and may be what
    // kills it.
    auto keep = target->shared_from_this();
    // The flash lands on a random point of the foe's body, as a hit does.
    target->PlayFx("fx_prefab/fx_using_skill.prefab", EffectPos::center_rand);
    // The amount is read for the log only after ExecAction has run the blow.
    CombatFamiliarAttackInfo blow(familiar, *target, familiar.familiarAtk);
    blow.ExecAction();
    CombatLogManager::AddFamiliarDmg(*group, blow.actionAmount);
    return true;
}

// Picks the target's resistance that matches the attacker's attribute; an attacker of any
// attribute not listed gets the neutral ratio 1.
BBNumber CombatManager::GetAttributeCompatibilityRatio(CombatUnit& attacker, CombatUnit& target) {
    StatType resist;
    switch (attacker.info().m_unitAttribute) {
        case Attribute::Fire:
            resist = StatType::ResistFire;
            break;
        case Attribute::Water:
            resist = StatType::ResistWater;
            break;
        case Attribute::Earth:
            resist = StatType::ResistEarth;
            break;
        case Attribute::Wind:
            resist = StatType::ResistWind;
            break;
        case Attribute::Chaos:
            resist = StatType::ResistChaos;
            break;
        default:
            return BBNumber(1);
    }
    // Resistance counts only between -1 and 1, so 1.5 acts as 1 and the ratio stays within about
    // 0.47 to 1.53.
    BBNumber r = BBNumber::Clamp(target.GetStat(resist), BBNumber(-1), BBNumber(1));
    const BBNumber base(6.7f), offset(0.3164f);
    // The offset brings the curve to about 1 at zero resistance: 6.7^-0.2 is 0.684, plus 0.3164.
    // At 0.5 it gives 6.7^-0.6 + 0.3164, about 0.64, and at 1 about 0.47.
    if (r >= BBNumber::Zero) return BBNumber::Pow(base, (BBNumber(-0.8f) * r - BBNumber(0.2f)).toDouble()) + offset;
    // Mirrors the same curve around 1 for a weakness, so -0.5 gives about 1.36, and the two
    // branches meet at zero without a jump.
    return BBNumber(2) - (BBNumber::Pow(base, (BBNumber(0.8f) * r - BBNumber(0.2f)).toDouble()) + offset);
}

// The islands mode decides alone, even for a null caster; in other modes the caster's own record
// must ask for islands stats.
bool CombatManager::IsIslandsAllySkillSelfOnly(CombatUnit* caster) {
    if (CombatMain::gameMode() == GameMode::Islands) return true;
    return caster && caster->unit_info && caster->info().useIslandsBattleStat;
}

// An empty key and an unknown one both log a warning and give an empty list, so callers can loop
// over the result without a check.
std::vector<engine::Ref<CombatUnit>> CombatManager::getSkillTargetList(CombatUnit& caster, const std::string& key) {
    if (key.empty()) {
        Log::w(caster.info().m_unitName + " Target Key is Null Or Empty. Check this out");
        return {};
    }
    auto row = SkillDataSet::GetSkillTargetModel(key);
    if (!row) {
        Log::w(key + " target model is NULL. Check this out");
        return {};
    }
    // Replaces the row's own choice, whatever it would have picked among the allies, with the
    // caster alone; rows aimed at other groups are not affected.
    if (IsIslandsAllySkillSelfOnly(&caster) && row->target_group == TargetGroup::Ally)
        return {engine::Ref<CombatUnit>(caster.shared_from_this())};
    return row->GetTargetUnitList(caster);
}

bool CombatManager::CheckConditionSatisfy(CombatUnit& u, CondType cond) {
    // A lambda, so the ratio is worked out only for the conditions that ask for it.
    auto ratio = [&] { return u.GetCurHpRatio(); };
    auto& i = u.info();
    switch (cond) {
        case CondType::NoCond:
            return true;
        case CondType::TargetIsHero:
            return i.isHero() || i.isCaptain();
        case CondType::TargetIsMonster:
            return i.isNormalMonster() || i.isBossMonster();
        case CondType::TargetInShield:
            return u.CheckInShield();
        case CondType::TargetCc:
            return u.IsCcState();
        case CondType::TargetBurn:
            return u.IsBurnState();
        case CondType::TargetHasProvoke:
            return u.IsProvoke();
        case CondType::TargetWound:
            return u.IsWoundState();
        case CondType::TargetBuff:
            return u.stat->GetBuffCount() > 0;
        case CondType::TargetDebuff:
            return u.stat->GetDebuffCount() > 0;
        case CondType::TargetNoDebuff:
            return u.stat->GetDebuffCount() == 0;
        case CondType::HpRatio_100:
            return ratio() >= 1.0f;
        case CondType::HpRatioUnder_100:
            return ratio() < 1.0f;
        // The bounds at 50 are inclusive on both sides: a unit at exactly half health meets this
        // condition and the next one.
        case CondType::HpRatioOver_50:
            return ratio() >= 0.5f;
        case CondType::HpRatioUnder_50:
            return ratio() <= 0.5f;
        case CondType::HpRatioUnder_30:
            return ratio() <= 0.3f;
        case CondType::HpRatioUnder_25:
            return ratio() <= 0.25f;
        case CondType::HpRatioUnder_10:
        case CondType::NewHpRatioUnder_10:
            return ratio() <= 0.1f;
        // Strict, unlike the cases around it, so at exactly 0.1 only the under-10 conditions hold.
        case CondType::NewHpRatioTop_10:
            return ratio() > 0.1f;
        case CondType::HpRatioUnder_5:
            return ratio() <= 0.05f;
        case CondType::WaterResistUnder_0:
            return u.GetStat(StatType::ResistWater) < BBNumber::Zero;
        case CondType::FireResistUnder_0:
            return u.GetStat(StatType::ResistFire) < BBNumber::Zero;
        case CondType::EarthResistUnder_0:
            return u.GetStat(StatType::ResistEarth) < BBNumber::Zero;
        case CondType::WindResistUnder_0:
            return u.GetStat(StatType::ResistWind) < BBNumber::Zero;
        case CondType::DefUnder_1:
            return u.GetStat(StatType::Def) < BBNumber(1);
        case CondType::TargetAttributeFire:
            return i.m_unitAttribute == Attribute::Fire;
        case CondType::TargetAttributeWater:
            return i.m_unitAttribute == Attribute::Water;
        case CondType::TargetAttributeEarth:
            return i.m_unitAttribute == Attribute::Earth;
        case CondType::TargetAttributeWind:
            return i.m_unitAttribute == Attribute::Wind;
        case CondType::TargetAttributeNormal:
            return i.m_unitAttribute == Attribute::Normal;
        default:
            return false;  // None, PartyWith and anything unknown
    }
}

// Judges only the row's check_cond; its chance, trigger and limits are left to the caller.
bool CombatManager::CheckConditionSatisfy(const CombatSkillEffectModel& row, CombatUnit& unit) {
    return CheckConditionSatisfy(unit, row.check_cond);
}

// Debug aid: logs the name of each condition the unit meets at this moment.
void CombatManager::PrintConditionState(CombatUnit& unit) {
    for (auto c : engine::enumValues<CondType>())
        if (CheckConditionSatisfy(unit, c)) Log::d(engine::enumName(c));
}

}  // namespace features
