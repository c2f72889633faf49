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

void CombatEffectData::ApplyCombatEffect(CombatGroup& group, CombatUnit& target) {
    switch (dataType) {
        case CombatEffectType::PartyEffect:
            group.ApplyPartyEffect_forSalvation(*this);
            break;
        case CombatEffectType::Aura:
        case CombatEffectType::BDC:
        case CombatEffectType::SkillEffect:
        case CombatEffectType::ToggleEffect:
        case CombatEffectType::AtkAmp:
        case CombatEffectType::DeferredDmg:
            target.ApplyCombatEffect(target, *this);
            break;
        default:
            break;  // passive bonuses are read by the stat assembly; custom entries only by kits
    }
}

void CombatEffectBdc::ProcCombatEffectBdc(CombatUnit& owner) {
    if (!ZUtil::isHit(prob)) return;
    if (maxCount >= 0 && curCallCount >= maxCount) return;
    auto& rnd = engine::Random::stream("battle_order");
    std::vector<std::pair<float, int>> keyed;
    for (int id : bdcEntry) keyed.emplace_back(rnd.value(), id);
    stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
    int take = std::max(0, std::min(execCount, static_cast<int>(keyed.size())));
    bool applied = false;
    auto keep = owner.shared_from_this();
    for (int k = 0; k < take; ++k) {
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

void CombatEffectToggleEffect::ApplyToggleEffect(CombatUnit& u) const {
    float value = toggleFloatDict.get("Value", 0);
    for (auto& key : toggleKeys()) {
        const bool* on = toggleBooleanDict.find(key);
        if (!on) continue;
        bool b = *on;
        if (key == "ignorePetrificationAttack")
            u.ignorePetrificationAttack = b;
        else if (key == "isAwakeningAttack")
            u.isAwakeningAttack = b;
        else if (key == "immunePetrification")
            u.immunePetrification = b;
        else if (key == "immuneStun")
            u.immuneStun = b;
        else if (key == "usingSkillEveryThirdAttack")
            u.usingSkillEveryThirdAttack = b;
        else if (key == "usingRangeAttack")
            u.usingRangeAttack = b;
        else if (key == "immuneDaze")
            u.immuneDaze = b;
        else if (key == "immuneSleep")
            u.immuneSleep = b;
        else if (key == "immuneSilence")
            u.immuneSilence = b;
        else if (key == "immuneDebuff")
            u.immuneDebuff = b;
        else if (key == "immuneWound")
            u.immuneWound = b;
        else if (key == "immuneFrostbite")
            u.immuneFrostbite = b;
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

BBNumber CombatEffectAtkAmp::DoAtkAmplify(const CombatAttackInfo& info, CombatUnit& attacker,
                                          CombatUnit& target) const {
    const BBNumber one(1);
    if (!ZUtil::isHit(prob)) return one;
    bool matches = checkTrigger == CheckTrigger::AttackHit ||
                   (checkTrigger == CheckTrigger::SkillAttackHit && info.IsSkill()) ||
                   (checkTrigger == CheckTrigger::NormalAttackHit && !info.IsSkill());
    if (!matches) return one;
    CombatUnit* tested = targetKey == "Target" ? &target : targetKey == "CasterSelf" ? &attacker : nullptr;
    if (!tested || !CombatManager::CheckConditionSatisfy(*tested, condType)) return one;
    return atkAmplifier;
}

}  // namespace features
