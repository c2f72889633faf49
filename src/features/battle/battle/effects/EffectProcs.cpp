// What the effect descriptions do when they fire on a unit.
#include <algorithm>

#include "engine/core/Random.h"
#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/SkillDataSet.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::ZUtil;

// Sends one effect entry to the operation its dataType calls for. The static casts trust dataType
// to match the entry's real class, so a new kind needs both its own class and its own case here.
// shared_from_this() needs the entry to be owned by a shared_ptr already. A PartyEffect goes to
// the group and leaves the target unused.
void CombatEffectData::ApplyCombatEffect(CombatGroup& group, CombatUnit& target) {
    switch (dataType) {
        case CombatEffectType::PartyEffect:
            group.ApplyPartyEffect_forSalvation(*this);
            break;
        // The unit's own operation of each kind takes this very entry, not a copy parsed again: a reaction makes
        // its own copy as it is registered, and a multiplier serves the row it came from.
        case CombatEffectType::Aura:
            target.ApplyCombatEffect_Aura(target, static_cast<const CombatEffectAura&>(*this));
            break;
        case CombatEffectType::BDC:
            target.ApplyCombatEffect_BDC(target, shared_from_this());
            break;
        case CombatEffectType::SkillEffect:
            target.ApplyCombatEffect_SkillEffect(target, shared_from_this());
            break;
        case CombatEffectType::ToggleEffect:
            target.ApplyCombatEffect_ToggleEffect(target, static_cast<const CombatEffectToggleEffect&>(*this));
            break;
        case CombatEffectType::AtkAmp:
            target.ApplyCombatEffect_AtkAmp(target, std::static_pointer_cast<CombatEffectAtkAmp>(shared_from_this()));
            break;
        case CombatEffectType::DeferredDmg:
            target.ApplyCombatEffect_DeferredDmg(target, static_cast<const CombatEffectDeferredDmg&>(*this));
            break;
        default:
            break;  // passive bonuses are read by the stat assembly; custom entries only by kits
    }
}

// Rolls the chance, then checks the cap, then hands randomly picked buffs to the units of
// targetKey. A negative maxCount means no cap. curCallCount rises by one for a proc that placed a
// buff, however many buffs landed, and a proc that reached nobody costs nothing: with maxCount 2,
// a proc that buffs four units leaves one more.
void CombatEffectBdc::ProcCombatEffectBdc(CombatUnit& owner) {
    if (!ZUtil::isHit(prob)) return;
    if (maxCount >= 0 && curCallCount >= maxCount) return;
    auto& rnd = engine::Random::stream("battle_order");
    // Sorting the ids by random keys picks without repeating a position of bdcEntry. Ids A, B, C
    // with keys 0.7, 0.1, 0.4 come out as B, C, A, so an execCount of 2 takes B and C.
    std::vector<std::pair<float, int>> keyed;
    for (int id : bdcEntry) keyed.emplace_back(rnd.value(), id);
    stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
    // Bounded on both ends: an execCount of 5 over three ids takes 3, a negative one takes none.
    int take = std::max(0, std::min(execCount, static_cast<int>(keyed.size())));
    bool applied = false;
    // Holds a share in the owner until the return, since buffs placed below may change who else
    // still holds it.
    auto keep = owner.shared_from_this();
    for (int k = 0; k < take; ++k) {
        // The receivers are looked up again for each pick, so a later buff works on a fresh list.
        // An id without a row still uses up its pick; no other id takes its place.
        auto row = SkillDataSet::GetCombatBuffModel(keyed[k].second);
        auto receivers = CombatManager::getSkillTargetList(owner, targetKey);
        if (!row) continue;
        for (auto& u : receivers)
            if (CombatManager::CheckConditionSatisfy(*u, condType)) {
                u->ProcBuff(&owner, *row);
                applied = true;
            }
    }
    if (applied) ++curCallCount;
}

// Has the same chance and cap rules as the buff proc above: three units that pass the condition
// cause three runs, but curCallCount rises by one.
void CombatEffectSkillEffect::ProcCombatEffectSkillEffect(CombatUnit& owner) {
    if (!ZUtil::isHit(prob)) return;
    if (maxCount >= 0 && curCallCount >= maxCount) return;
    auto keep = owner.shared_from_this();
    bool ran = false;
    // One run for every unit that passes the condition, each run over the whole list of the key.
    for (auto& u : CombatManager::getSkillTargetList(owner, targetKey)) {
        if (!CombatManager::CheckConditionSatisfy(*u, condType)) continue;
        CombatSkillAction action(owner, *this);
        action.ProcSkillAction(true);
        ran = true;
    }
    if (ran) ++curCallCount;
}

// Sets the unit's switches from the entry's dictionary. A key missing from the dictionary leaves
// its switch as it is, while a key stored as false turns it off. The one "Value", 0 if absent,
// serves each switch in the entry that takes a number, so two such switches can't have different
// numbers in one entry.
void CombatEffectToggleEffect::ApplyToggleEffect(CombatUnit& u) const {
    float value = toggleFloatDict.get("Value", 0);
    for (auto& key : toggleKeys()) {
        const bool* on = toggleBooleanDict.find(key);
        if (!on) continue;
        bool b = *on;
        if (key == "ignorePetrificationAttack")
            u.SetIgnorePetrificationAttack(b);
        else if (key == "isAwakeningAttack")
            u.SetAwakeningAttack(b);
        else if (key == "immunePetrification")
            u.SetImmunePetrification(b);
        else if (key == "immuneStun")
            u.SetImmuneStun(b);
        else if (key == "usingSkillEveryThirdAttack")
            u.SetUsingSkillEveryThirdAttack(b);
        else if (key == "usingRangeAttack")
            u.SetUsingRangeAttack(b);
        else if (key == "immuneDaze")
            u.SetImmuneDaze(b);
        else if (key == "immuneSleep")
            u.SetImmuneSleep(b);
        else if (key == "immuneSilence")
            u.SetImmuneSilence(b);
        else if (key == "immuneDebuff")
            u.SetImmuneDebuff(b);
        else if (key == "immuneWound")
            u.SetImmuneWound(b);
        else if (key == "immuneFrostbite")
            u.SetImmuneFrostbite(b);
        else if (key == "DmgReflect")
            u.SetDamageReflect(b, value);
        else if (key == "DoubleAttack")
            u.SetDoubleAttack(b, value);
        else if (key == "AddDmg_CurHpRatio")
            u.SetAddDmg_CurHpRatio(b, value);
        else if (key == "ignoreDefenceAttack")
            u.SetIgnoreDefenceAttack(b, value);
        else if (key == "additionalCritMag")
            u.SetAdditionalCritMag(b, value);
    }
}

// Returns the factor for one blow, with 1 as the neutral answer whenever chance, trigger, tested
// unit or condition fails. The chance comes first, so blows of the wrong kind go through isHit as
// well.
BBNumber CombatEffectAtkAmp::DoAtkAmplify(const CombatAttackInfo& info, CombatUnit& attacker,
                                          CombatUnit& target) const {
    const BBNumber one(1);
    if (!ZUtil::isHit(prob)) return one;
    // AttackHit takes skills and normal attacks alike; the other two triggers split them by
    // IsSkill().
    bool matches = checkTrigger == CheckTrigger::AttackHit ||
                   (checkTrigger == CheckTrigger::SkillAttackHit && info.IsSkill()) ||
                   (checkTrigger == CheckTrigger::NormalAttackHit && !info.IsSkill());
    if (!matches) return one;
    // The condition is tested on one unit, named by exactly "Target" or "CasterSelf". Another key
    // leaves no unit to test, and the blow keeps the factor 1.
    CombatUnit* tested = targetKey == "Target" ? &target : targetKey == "CasterSelf" ? &attacker : nullptr;
    if (!tested || !CombatManager::CheckConditionSatisfy(*tested, condType)) return one;
    return atkAmplifier;
}

}  // namespace features
