#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Dict.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatBuffInfo.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CombatUnit;
class CombatBuffModel;

/// The stat block of one unit for one battle: its base stats after the battle-start layers, its health, its attack
/// cooldown and counters, every buff instance on it (four indexes over the same instances) and its shields. Every
/// effective stat is computed afresh from the base, the buffs, the group's auras and the battle-wide bonuses.
class CombatStat {
public:
    using StatType = foundation::StatType;

    BBNumber m_serverRemainHp = BBNumber::Zero;
    float m_serverRemainHpRatio = -1;
    BBNumber m_curHp = BBNumber::Zero;
    float baseAtkCooltime = 0;
    int atkCount = 0;
    int hitCount = 0;
    float curAtkCooltime = 0;
    float curAtkSpdRatio = 0;
    std::map<StatType, BBNumber> statDict;
    /// Walked in the order the instances were first added.
    engine::Dict<int, BuffRef> typeIdDict;
    std::map<StatType, std::vector<BuffRef>> statBuffDict;
    std::map<BuffType, std::vector<BuffRef>> nonStatBuffDict;
    std::map<CheckTurnType, std::vector<BuffRef>> turnDict;
    std::unique_ptr<CombatShieldInfo> m_shieldInfo;
    CombatUnit* m_unit = nullptr;
    /// The record the block was built from; the armour cut reads it.
    UnitInfoRef m_info;

    CombatStat();
    CombatStat(CombatUnit* unit, UnitInfoRef info);

    void init();
    void InitFirstHp() { ApplyInitialHp(); }
    void ApplyInitialHp();

    BBNumber GetStat(StatType t);
    BBNumber GetBaseStat(StatType t) const;
    BBNumber GetCombatBuffStat(StatType t) const;
    BBNumber GetTotalBuffStat_Tier1(StatType t) const;
    BBNumber GetTotalBuffStat_Tier2(StatType t) const;
    BBNumber GetFamiliarBuffStat(StatType t) const { return GetTotalBuffStat_Tier2(t); }
    void SetStatForce(StatType t, const BBNumber& v);

    const BBNumber& curHp() const { return m_curHp; }
    BBNumber curShield() const { return m_shieldInfo ? m_shieldInfo->GetAllShieldAmount() : BBNumber::Zero; }
    BBNumber DamageShield(const BBNumber& dmg) { return m_shieldInfo ? m_shieldInfo->TakeDmg(dmg) : dmg; }
    bool TakeDmgAndCheckDie(const BBNumber& dmg);
    bool SimulateDmgAndCheckDie(const BBNumber& dmg) const;
    void ApplyUndying();
    void TakeHeal(const BBNumber& amount);
    void SetLevelingBossHp(const BBNumber& hp) { m_curHp = hp; }
    void TestSetCurHpRatio(float ratio);
    float GetCameraShakePower(const BBNumber& dmg);

    void AddAtkCount(int n) { atkCount += n; }
    void AddHitCount(int n) { hitCount += n; }
    int GetAtkCount() const { return atkCount; }
    int GetHitCount() const { return hitCount; }
    int curAtkCount() const { return atkCount; }
    int curHitCount() const { return hitCount; }
    float AtkCooltime() const { return baseAtkCooltime; }

    // Buffs and shields.
    void AddBuffInfo(const CombatBuffInfo& newBuff);
    void AddBuffInfo(CombatUnit* caster, const CombatBuffModel& row);
    void AddShieldInfo(CombatUnit* caster, const CombatBuffModel& row);
    void AddShield(CheckTurnType turnType, int duration, const BBNumber& amount);
    /// Removes up to `count` removable buffs of the category (-1: all) and tells how many went.
    int DoRemoveBuff(BuffCategory category, int count);
    void DoRemoveShield() {
        if (m_shieldInfo) m_shieldInfo->RemoveAllShield();
    }
    std::vector<BuffRef> GetRemovableBuffList(BuffCategory category) const;
    std::vector<BuffRef> CheckBuffTrigger(CheckTurnType turnType) const;
    void CheckShieldTurn(CheckTurnType turnType) {
        if (m_shieldInfo) m_shieldInfo->CheckShieldTurn(turnType);
    }
    bool CheckNonStatBDCState(BuffType type) const;
    bool CheckCcState() const;
    bool CheckBDCState(BuffType type) const;
    int GetBuffCount() const;
    int GetDebuffCount() const;
    int GetNonStatBuffRemainingCount(BuffType type) const;
    std::vector<BuffRef> GetAvailableBDCInfoList(BuffCategory category) const;
    std::vector<BuffRef> GetBuffInfoList() const;
    /// Every buff the unit holds, live or ended, for its overhead icons.
    std::vector<BuffRef> GetTotalBDCTypeIdList() const { return GetBuffInfoList(); }
    /// The type ids of the buffs, debuffs and controls still running, in the order the unit took them: what every
    /// row of buff icons shows (an ended one's icon would stay over the unit).
    std::vector<int> GetRunningBDCTypeIdList() const;
    const std::map<StatType, std::vector<BuffRef>>& GetBuffDict() const { return statBuffDict; }
    void EndStealthState() { endAll(BuffType::Stealth); }
    void EndSleepState() { endAll(BuffType::Sleep); }
    std::vector<BuffRef> GetBurnList() const { return liveOf(BuffType::Burn); }
    int GetBurnStackCount() const { return GetNonStatBuffRemainingCount(BuffType::Burn); }
    BBNumber GetBurningDmg() { return overTime(BuffType::Burn, true); }
    std::vector<BuffRef> GetFrostbiteList() const { return liveOf(BuffType::Frostbite); }
    BBNumber GetFrostbiteDmg() { return overTime(BuffType::Frostbite, true); }
    BBNumber GetDothealAmount() { return overTime(BuffType::DotHeal, false); }

private:
    void endAll(BuffType type);
    std::vector<BuffRef> liveOf(BuffType type) const;
    BBNumber overTime(BuffType type, bool liveOnly);
    bool ofPlayerParty() const;
};

}  // namespace features
