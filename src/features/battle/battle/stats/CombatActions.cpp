/*
 * Resolves one battle action at a time: a blow, a heal, damage that skips the formula, or the
 * release of held-back damage. A blow settles its rolls and ratios in the constructor, so setters
 * can still change crit, life steal or execution chance before ExecAction runs Calc and applies
 * the result. The damage paths share a skeleton: take health, let the deadly-damage trigger
 * answer, try undying, then salvation, and end in AfterTakeDamage with the final verdict. Each of
 * those steps can still take back a death, so kill and death triggers wait until all have been
 * asked.
 */
#include "features/battle/battle/stats/CombatActions.h"

#include <algorithm>
#include <cmath>

#include "features/battle/battle/records/StatLayers.h"

#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Log;
using foundation::ZUtil;
using StatType = foundation::StatType;

void CombatActionInfo::ApplyIslandsDyingTakenMul() {
    // Serves the direct damage kinds. Calc multiplies a blow by the same factor itself, so calling
    // this for a blow as well would count it twice.
    if (CombatMain::gameMode() != GameMode::Islands || !target || actionAmount <= BBNumber::Zero) return;
    float mul = IslandsDataSet::GetDyingTakenMul(target->unit_info.get());
    if (mul != 1.0f) actionAmount *= BBNumber(mul);
}

// ---- the blow ----

CombatAttackInfo::CombatAttackInfo(CombatUnit& a, CombatUnit& t, SkillEffectType effType, const BBNumber& effNum,
                                   bool skill)
    : attacker(&a), isSkill(skill) {
    target = &t;
    // The order fixes the order of the random draws: the execution check, then the crit roll.
    isExecution = a.CheckExecutionAttack(*this, t);
    // An ignore ratio of 0.3 leaves 0.7 of the target's defence in the formula.
    targetDefenseRatio = a.ignoreDefenceAttack ? 1 - a.ignoreDefenceRatio : 1.0f;
    isAwakeningAttack = a.isAwakeningAttack;
    isIgnorePetrification = a.ignorePetrificationAttack;
    isCrit = CheckIsCrit(a, t);
    effRatio = BBNumber(1);
    attributeRatio = CombatManager::GetAttributeCompatibilityRatio(a, t);
    // Both calls receive this half-built blow: execution, crit and the attribute ratio are
    // settled, but actionAmount is still zero and effRatio still 1. Moving them changes what they
    // can read.
    attackerAdditionalRatio = a.CalcAdditionalAttackRatio(*this, a, t);
    targetAdditionalRatio = t.CalcAdditionalDefRatio(*this, a, t);
    // Cleared after the unit calls, so SetExecutionProb counts only once the constructor has
    // finished.
    executionProb = 0;
    actionAmount = a.GetStat(StatType::Atk);
    // The developer combat test's switches; the battle scene of a live build has no test, which reads them off.
    if (auto* test = CombatTest::instance()) {
        // With both switches on, 10000 wins. The health-based effect types below replace either
        // amount again.
        if (test->use1Dmg) actionAmount = BBNumber(1);
        if (test->use10000dmg) actionAmount = BBNumber(10000);
    }
    // Without an effect type effNum is ignored and the multiplier stays 1.
    if (effType == SkillEffectType::None) return;
    effRatio = effNum;
    switch (effType) {
        case SkillEffectType::Atk_IgnoreDef:
            targetDefenseRatio = 0;
            break;
        case SkillEffectType::Atk_IgnoreDefHalf:
            // Adds to what the attacker already ignores: 0.7 becomes 0.2. Starting from 0.4 it
            // gives -0.1, which Calc raises to 0.
            targetDefenseRatio -= 0.5f;
            break;
        // The base becomes the target's health instead of the attacker's attack: a ratio of 0.1 on
        // 5000 max health starts at 500. Crit is cleared after its roll was drawn, so the sequence
        // of random draws does not shift, while defence still applies.
        case SkillEffectType::Atk_MaxHpRatio:
            actionAmount = t.GetStat(StatType::MaxHp);
            isCrit = false;
            break;
        case SkillEffectType::Atk_CurHpRatio:
            actionAmount = t.GetCurHp();
            isCrit = false;
            break;
        case SkillEffectType::Atk_IgnoreDefAndMaxHpRatio:
            targetDefenseRatio = 0;
            actionAmount = t.GetStat(StatType::MaxHp);
            isCrit = false;
            break;
        default:
            break;
    }
}

bool CombatAttackInfo::CheckIsCrit(CombatUnit& a, CombatUnit& t) {
    // A chance of 0.35 against a resistance of 0.10 rolls at 0.25; resistance above the chance
    // clamps to 0.
    float p = static_cast<float>(a.GetStat(StatType::CritProb)) - static_cast<float>(t.GetStat(StatType::CritRes));
    return ZUtil::isHit(std::clamp(p, 0.0f, 1.0f));
}

// Starts from actionAmount as the base, and CalcActionAmount stores the result back into that same
// field. Run it once per blow, since a second pass would apply the formula to finished damage.
BBNumber CombatAttackInfo::Calc() {
    auto& a = *attacker;
    auto& t = *target;
    const BBNumber one(1), zero = BBNumber::Zero;
    woundExtraThisCalc = frostbiteExtraThisCalc = resonanceExtraThisCalc = zero;
    BBNumber d = actionAmount * effRatio;
    if (isCrit) {
        d *= a.GetStat(StatType::CritMag);
        // Multiplies on top of the crit magnitude: an additional ratio of 0.2 makes a doubled blow
        // 2.4 times the base.
        if (a.additionalCritMag) d *= BBNumber(a.additionalCritRatio + 1);
    }
    d *= attributeRatio;
    if (CombatMain::gameMode() == GameMode::Islands) {
        // The islands' element, role and dying factors scale the blow before defence.
        d *= BBNumber(IslandsDataSet::GetAttributeBeatMul(a.unit_info->m_unitAttribute, t.unit_info->m_unitAttribute));
        d *= BBNumber(IslandsDataSet::GetRoleBeatMul(a.unit_info->m_unitRole, t.unit_info->m_unitRole));
        d *= BBNumber(IslandsDataSet::GetDyingTakenMul(t.unit_info.get()));
    }
    BBNumber pen = a.GetStat(StatType::Penetration);
    BBNumber def = t.GetStat(StatType::Def) * BBNumber(std::max(targetDefenseRatio, 0.0f));
    if (auto* test = CombatTest::instance(); test && test->useIgnoreDef) def = zero;
    const BBNumber k(0.01f);
    // Only one side of the defence and penetration contest acts. Defence 150 against penetration
    // 50 gives a divisor of 2, halving the blow; penetration 150 against defence 50 leaves the
    // divisor at 1 and gives a bonus of 1 + 0.01 * sqrt(100) = 1.1.
    BBNumber divisor = BBNumber::Max(one, one + k * (def - pen));
    BBNumber bonus = pen > def ? BBNumber::Max(one, one + k * BBNumber::Pow(pen - def, 0.5)) : one;
    d = BBNumber::Max(one, d * (one / divisor) * bonus);
    if (CombatMain::IsStageBonusMode()) {
        // The ship parts' and the ship components' stage bonuses against monsters and against bosses.
        auto& parts = StatLayers::terms().shipPartsStageBonus;
        // A term nobody has set is an empty std::function, which throws when called, hence the
        // test beside each use. Parts and components multiply rather than add: 0.2 and 0.1 give
        // 1.2 * 1.1 = 1.32.
        if (t.info().isNormalMonster() && parts) d *= one + parts(StatType::Atk_StageMonster);
        if (t.info().isBossMonster() && parts) d *= one + parts(StatType::Atk_StageBoss);
        auto& component = StatLayers::terms().componentStat;
        if (t.info().isNormalMonster() && component) d *= one + component(StatType::Atk_StageMonster);
        if (t.info().isBossMonster() && component) d *= one + component(StatType::Atk_StageBoss);
    }
    d = d * attackerAdditionalRatio * targetAdditionalRatio;
    // A reduction of 0.25 leaves three quarters, but at least 1. Everything added below comes
    // after this step, so defence, crit and the reduction do not touch it.
    d = BBNumber::Max(d * (one - t.GetStat(StatType::HitDmgDec)), one);
    d += GuildBossDataSet::TorchDamageOn(t);
    if (a.addDmg_CurHpRatio) d += a.GetCurHp() * BBNumber(a.dmgCurHpRatio);
    if (t.IsWoundState()) {
        // Wound damage follows current health, and resonance adds half of it. For a wound of 40,
        // resonance is 20 and woundExtraThisCalc is 60: the resonance part is already inside, so
        // adding both fields would count it twice.
        BBNumber w = t.GetCurHp() * BBNumber(SkillDataSet::WOUND_DAMAGE_RATIO);
        BBNumber r = t.IsResonanceMark() ? w * BBNumber(0.5f) : zero;
        resonanceExtraThisCalc = r;
        woundExtraThisCalc = w + r;
        d += w + r;
    }
    if (t.IsFrostbiteState()) {
        BBNumber f = t.stat->GetFrostbiteDmg();
        if (f > zero) {
            frostbiteExtraThisCalc = f;
            d += f;
        }
    }
    // Monsters and bosses are spared the executionProb roll, but an execution already decided in
    // the constructor still hits them.
    bool monster = t.info().isNormalMonster() || t.info().isBossMonster();
    if (isExecution || (!monster && ZUtil::isHit(executionProb))) {
        isExecution = true;
        woundExtraThisCalc = frostbiteExtraThisCalc = resonanceExtraThisCalc = zero;
        // Health plus shield, so the shield can absorb its share and health still reaches zero.
        // This branch skips the invincibility, immunity and petrification checks.
        d = t.stat->curHp() + t.GetCurShield();
    } else {
        // Invincibility is asked first; only when it does not hold does the immunity spend a stack.
        if (t.IsInvincible() || t.IsImmuneDamage()) d = zero;
        if (t.IsPetrification() && !isIgnorePetrification) d = zero;
    }
    // A blocked blow must not report extras, because ExecAction would let them through as the part
    // that cannot be deferred.
    if (d <= zero) woundExtraThisCalc = frostbiteExtraThisCalc = resonanceExtraThisCalc = zero;
    return d;
}

void CombatAttackInfo::ExecAction() {
    if (!CombatMain::isPlaying()) return;
    auto& a = *attacker;
    auto& t = *target;
    // Both units stay alive through the blow even when a reaction rebuilds their groups.
    auto keepA = a.shared_from_this();
    auto keepT = t.shared_from_this();
    const BBNumber zero = BBNumber::Zero;
    CalcActionAmount();
    BBNumber deferred = zero, dealt = actionAmount;
    // Only the formula's share can be held back; wound and frostbite extras land now. Of 100
    // damage with 30 extras, 70 is deferred and 30 dealt. From here on, dealt stands for the blow,
    // so a fully deferred one sets off no damage reactions.
    if (!isExecution && a.ShouldDeferAttackDamage(*this, t)) {
        BBNumber extras = GetDeferExcludedExtraDmg();
        deferred = BBNumber::Max(actionAmount - extras, zero);
        if (deferred > zero) a.AddDeferredDamage(t, deferred);
        dealt = extras;
    }
    BBNumber hpBefore = t.stat->curHp();
    bool dead = dealt > zero ? t.TakeDmgAndCheckDie(&a, dealt, true) : false;
    targetDeadResult = dead;
    CombatLogManager::AddActionLog(a, t, *this, deferred, dealt);
    if (dealt > zero && a.unit_group && a.unit_group->groupType == GroupType::player)
        AbyssDungeonDataSet::LogDuckCombatDamage(dealt);
    if (dead) {
        t.CheckTriggerAction(CheckTrigger::OnDeadlyDamage);
        // The trigger may have restored health, so death is read again from health instead of
        // trusting the first answer.
        dead = t.stat->curHp() <= zero;
    }
    if (dealt > zero) {
        std::string text = dealt.toDmgString();
        // The islands' crit mark is the game's own word, whatever texts the servers lay over.
        if (CombatMain::gameMode() == GameMode::Islands && isCrit) text = "暴击:" + text;
        DmgTxtType type = isSkill ? (isCrit ? DmgTxtType::SkillCrit : DmgTxtType::Skill)
                                  : (isCrit ? DmgTxtType::Crit : DmgTxtType::NormalAtk);
        t.PrintDmgFont(type, text, isCrit, false);
    }
    if (isSkill)
        a.DoAdditionalSkillAction(*this, t);
    else
        a.DoAdditionalAttackAction(*this, t);
    t.DoAdditionalDefenceAction(*this, a);
    if (isAwakeningAttack) t.EndSleepByHit();
    // The attacker's turn counts even when nothing was dealt, the target's only when it was hurt.
    // Both come before the hit triggers, so those triggers see the buffs after this count.
    a.CheckBuffTurn(CheckTurnType::OnAttack);
    if (dealt > zero) t.CheckBuffTurn(CheckTurnType::OnDamage);
    a.CheckTriggerAction(CheckTrigger::AttackHit);
    if (dealt > zero) t.CheckTriggerAction(CheckTrigger::TakeDamage);
    if (isCrit) {
        a.CheckTriggerAction(CheckTrigger::OnCriticalAttack);
        if (a.unit_group) a.unit_group->BroadcastTrigger(a, CheckTrigger::OnCriticalAttack);
    }
    a.CheckTriggerAction(isSkill ? CheckTrigger::SkillAttackHit : CheckTrigger::NormalAttackHit);
    if (isExecution) {
        t.ReserveStatusFont(foundation::Locale::get("SKILL.STATUS_EXECUTION"), StatusType::CC, true);
        Log::w(t.info().m_unitName + " Unit Executioned!!");
        // Overrides the health check above and bypasses undying; only the salvation check below
        // can still save the target.
        dead = true;
    } else if (dead && t.IsUndying()) {
        t.ApplyUndying();
        dead = false;
    }
    // Compares real health, so a blow swallowed whole by shields is no loss.
    if (dealt > zero && t.stat->curHp() < hpBefore) t.CheckTriggerAction(CheckTrigger::OnHpLoss);
    if (dead) dead = !t.CheckUnitSalvation();
    targetDeadResult = dead;
    if (t.isDmgReflect && dealt > zero) {
        // Taken from the dealt part: 500 at a ratio of 0.2 returns 100. Direct damage has no
        // reflection step, so two reflecting units do not bounce it back and forth.
        CombatReflectDmgInfo reflect(t, a, dealt * BBNumber(t.dmgReflectRatio));
        reflect.ExecAction();
    }
    if (dead) {
        a.CheckTriggerAction(CheckTrigger::OnEnemyKill);
        t.CheckTriggerAction(CheckTrigger::OnDead);
    }
    t.AfterTakeDamage(dead, dealt);
    // Read last, so a ratio set by one of the reactions above still counts. Deferred damage is not
    // part of the healing.
    if (lifeStealRatio > zero && dealt > zero) {
        CombatHealInfo heal(a, dealt * lifeStealRatio);
        heal.ExecAction();
    }
}

std::string CombatAttackInfo::GetLogString() const {
    return std::string(isSkill ? "스킬공격 : " : "일반공격 : ") + attacker->info().m_unitName + " => " +
           target->info().m_unitName + "  Amount : " + actionAmount.ToString();
}

// ---- heal ----

CombatHealInfo::CombatHealInfo(CombatUnit& t, const BBNumber& amount) {
    target = &t;
    actionAmount = amount;
}

void CombatHealInfo::ExecAction() { target->TakeHeal(actionAmount); }

// ---- burn, reflection, burn explosion, true damage ----

CombatDirectDmgInfo::CombatDirectDmgInfo(Kind k, CombatUnit* s, CombatUnit& t, const BBNumber& amount)
    : kind(k), source(s) {
    target = &t;
    actionAmount = amount;
}

void CombatDirectDmgInfo::CalcActionAmount() {
    auto& t = *target;
    // The order matters, as the immunity check can spend a stack: an invincible target keeps it, a
    // petrified one does not.
    if (t.IsInvincible() || t.IsImmuneDamage() || t.IsPetrification())
        actionAmount = BBNumber::Zero;
    else
        ApplyIslandsDyingTakenMul();
}

void CombatDirectDmgInfo::ExecAction() {
    auto& t = *target;
    auto keep = t.shared_from_this();
    const BBNumber zero = BBNumber::Zero;
    CalcActionAmount();
    BBNumber hpBefore = t.stat->curHp();
    bool dead = t.TakeDmgAndCheckDie(source, actionAmount, false);
    targetDeadResult = dead;
    if (dead) {
        t.CheckTriggerAction(CheckTrigger::OnDeadlyDamage);
        dead = t.stat->curHp() <= zero;
    }
    if (actionAmount > zero) {
        t.PrintDmgFont(kind == Kind::BurnExplosion ? DmgTxtType::Skill : DmgTxtType::NormalAtk,
                       actionAmount.toDmgString(), false, false);
        if (kind == Kind::Reflect && source)
            source->ReserveStatusFont(foundation::Locale::get("SKILL.STATUS_REFLECT"), StatusType::Buff, false);
    }
    // Reflected damage neither wakes its target nor counts as taking damage for triggers. The
    // other kinds do both, even when the amount was reduced to zero.
    if (kind != Kind::Reflect) {
        t.EndSleepByHit();
        t.CheckTriggerAction(CheckTrigger::TakeDamage);
    }
    if (dead && t.IsUndying()) {
        t.ApplyUndying();
        dead = false;
    }
    if (t.stat->curHp() < hpBefore) t.CheckTriggerAction(CheckTrigger::OnHpLoss);
    if (dead) {
        dead = !t.CheckUnitSalvation();
        // Only the dead unit is told; the source gets no kill trigger on this path.
        if (dead) t.CheckTriggerAction(CheckTrigger::OnDead);
    }
    if (kind == Kind::Burn) t.PlayFx("fx_prefab/state/fx_state_burn.prefab");
    t.AfterTakeDamage(dead, actionAmount);
}

std::string CombatDirectDmgInfo::GetLogString() const {
    if (kind != Kind::Reflect && kind != Kind::BurnExplosion) return {};
    return std::string(kind == Kind::Reflect ? "반사 피해 : " : "灼爆伤害 : ") +
           (source ? source->info().m_unitName : "") + " => " + target->info().m_unitName +
           "  Amount : " + actionAmount.ToString();
}

CombatTrueDmgInfo::CombatTrueDmgInfo(CombatUnit& owner, SkillEffectType type, float number)
    : CombatDirectDmgInfo(Kind::TrueDamage, &owner, owner, BBNumber::Zero) {
    // The owner is both source and target, and the amount is fixed here from its health at
    // construction. Other effect types leave it at zero.
    if (type == SkillEffectType::Atk_MaxHpRatio || type == SkillEffectType::Atk_IgnoreDefAndMaxHpRatio)
        actionAmount = owner.GetStat(StatType::MaxHp) * BBNumber(number);
    else if (type == SkillEffectType::Atk_CurHpRatio)
        actionAmount = owner.GetCurHp() * BBNumber(number);
}

// ---- deferred release ----

CombatDeferredDmgReleaseInfo::CombatDeferredDmgReleaseInfo(CombatUnit& a, CombatUnit& t, const BBNumber& amount)
    : attacker(&a) {
    target = &t;
    actionAmount = amount;
}

void CombatDeferredDmgReleaseInfo::ExecAction() {
    // The target may have died between the holding back and the release.
    if (!CombatMain::isPlaying() || !target || !target->IsAlive()) return;
    auto& t = *target;
    auto keep = t.shared_from_this();
    const BBNumber zero = BBNumber::Zero;
    BBNumber hpBefore = t.stat->curHp();
    // The amount already went through Calc when it was held back, so CalcActionAmount is not
    // called and no defence, immunity or islands factor applies a second time.
    bool dead = t.TakeDmgAndCheckDie(attacker, actionAmount, false);
    targetDeadResult = dead;
    CombatLogManager::AddDeferredReleaseLog(*attacker, t, actionAmount);
    if (actionAmount > zero) t.PrintDmgFont(DmgTxtType::Skill, actionAmount.toDmgString(), false, false);
    t.CheckBuffTurn(CheckTurnType::OnDamage);
    t.CheckTriggerAction(CheckTrigger::TakeDamage);
    if (dead) {
        t.CheckTriggerAction(CheckTrigger::OnDeadlyDamage);
        // Health is read after both the damage and deadly triggers, so healing from either can
        // avert the death.
        dead = t.stat->curHp() <= zero;
        if (dead && t.IsUndying()) {
            t.ApplyUndying();
            dead = false;
        }
    }
    if (t.stat->curHp() < hpBefore) t.CheckTriggerAction(CheckTrigger::OnHpLoss);
    if (dead) {
        dead = !t.CheckUnitSalvation();
        if (dead) {
            // The kill goes to the unit that held the damage back.
            attacker->CheckTriggerAction(CheckTrigger::OnEnemyKill);
            t.CheckTriggerAction(CheckTrigger::OnDead);
        }
    }
    t.AfterTakeDamage(dead, actionAmount);
}

}  // namespace features
