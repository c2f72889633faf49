#pragma once
#include <string>

#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"

namespace features {

class CombatUnit;

/// Base of every battle action: created with its amount (or the means to compute it), executed once, discarded.
class CombatActionInfo {
public:
    virtual ~CombatActionInfo() = default;
    CombatUnit* target = nullptr;
    BBNumber actionAmount = BBNumber::Zero;
    bool targetDeadResult = false;
    virtual void CalcActionAmount() {}
    virtual void ExecAction() {}
    virtual std::string GetLogString() const { return {}; }
    /// In the islands duels, a dying unit takes its record's multiplier.
    void ApplyIslandsDyingTakenMul();
};

/// One blow of a normal attack or a skill: the damage formula, then everything the blow sets off.
class CombatAttackInfo : public CombatActionInfo {
public:
    CombatAttackInfo(CombatUnit& attacker, CombatUnit& target, SkillEffectType effType, const BBNumber& effNum,
                     bool isSkill);

    CombatUnit* attacker = nullptr;
    BBNumber effRatio = BBNumber(1);
    BBNumber attributeRatio = BBNumber(1);
    bool isSkill = false;
    float targetDefenseRatio = 1;
    bool isCrit = false;
    bool isAwakeningAttack = false;
    bool isIgnorePetrification = false;
    bool isExecution = false;
    BBNumber attackerAdditionalRatio = BBNumber(1);
    BBNumber targetAdditionalRatio = BBNumber(1);
    BBNumber lifeStealRatio = BBNumber::Zero;
    float executionProb = 0;
    BBNumber woundExtraThisCalc = BBNumber::Zero;
    BBNumber frostbiteExtraThisCalc = BBNumber::Zero;
    BBNumber resonanceExtraThisCalc = BBNumber::Zero;

    static bool CheckIsCrit(CombatUnit& attacker, CombatUnit& target);
    void SetLifeStealRatio(const BBNumber& r) { lifeStealRatio = r; }
    void SetExecutionProb(float p) { executionProb = p; }
    void SetCrit(bool c) { isCrit = c; }
    bool IsSkill() const { return isSkill; }
    bool IsCritical() const { return isCrit; }
    bool IsExecution() const { return isExecution; }
    const BBNumber& WoundExtraDealt() const { return woundExtraThisCalc; }
    const BBNumber& FrostbiteExtraDealt() const { return frostbiteExtraThisCalc; }
    const BBNumber& ResonanceExtraDealt() const { return resonanceExtraThisCalc; }
    BBNumber GetDeferExcludedExtraDmg() const { return woundExtraThisCalc + frostbiteExtraThisCalc; }
    /// The damage formula; it fills the three extra parts and may decide an execution.
    BBNumber Calc();
    void CalcActionAmount() override { actionAmount = Calc(); }
    void ExecAction() override;
    std::string GetLogString() const override;
};

class CombatHealInfo : public CombatActionInfo {
public:
    CombatHealInfo(CombatUnit& target, const BBNumber& amount);
    void ExecAction() override;
};

/// The kinds of damage that skip the formula: burn, reflection, burn explosion and true damage.
class CombatDirectDmgInfo : public CombatActionInfo {
public:
    enum class Kind { Burn, Reflect, BurnExplosion, TrueDamage };
    CombatDirectDmgInfo(Kind kind, CombatUnit* source, CombatUnit& target, const BBNumber& amount);
    Kind kind;
    /// The unit passed as the damage's attacker: the burning unit, the reflecting one, the caster, or the target.
    CombatUnit* source = nullptr;
    void CalcActionAmount() override;
    void ExecAction() override;
    std::string GetLogString() const override;
};

class CombatBurnDmgInfo : public CombatDirectDmgInfo {
public:
    CombatBurnDmgInfo(CombatUnit& owner, const BBNumber& amount)
        : CombatDirectDmgInfo(Kind::Burn, &owner, owner, amount) {}
};
class CombatReflectDmgInfo : public CombatDirectDmgInfo {
public:
    CombatReflectDmgInfo(CombatUnit& reflecting, CombatUnit& target, const BBNumber& amount)
        : CombatDirectDmgInfo(Kind::Reflect, &reflecting, target, amount) {}
};
class CombatBurnExplosionDmgInfo : public CombatDirectDmgInfo {
public:
    CombatBurnExplosionDmgInfo(CombatUnit& caster, CombatUnit& target, const BBNumber& amount)
        : CombatDirectDmgInfo(Kind::BurnExplosion, &caster, target, amount) {}
};
/// Damage measured on the target's own health.
class CombatTrueDmgInfo : public CombatDirectDmgInfo {
public:
    CombatTrueDmgInfo(CombatUnit& owner, SkillEffectType type, float number);
};

/// The release of damage an attacker held back.
class CombatDeferredDmgReleaseInfo : public CombatActionInfo {
public:
    CombatDeferredDmgReleaseInfo(CombatUnit& attacker, CombatUnit& target, const BBNumber& amount);
    CombatUnit* const attacker;
    void ExecAction() override;
};

}  // namespace features
