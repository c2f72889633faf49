#pragma once
#include <memory>
#include <string>

#include "features/battle/battle/heroes/HeroUnit.h"
#include "features/battle/data/SkillTables.h"

namespace features {

class CombatGroup;
class UnitFigure;

/// The battle inspector: a chosen unit's stats, buffs and buff stats as text, and a buff editor that casts a
/// made-up buff on it.
class CombatTestSystem : public engine::Component {
    COMPONENT(CombatTestSystem)
public:
    bool isInit = false;
    CombatGroup* m_playerGroup = nullptr;
    CombatGroup* m_enemyGroup = nullptr;
    CombatGroup* m_selectedGroup = nullptr;
    std::shared_ptr<CombatUnit> m_targetUnit;
    std::shared_ptr<UnitFigure> m_targetUnitView;
    bool showStatBonus = false, showBonusDetail = false;
    std::string m_unitStatData, m_unitBuffData, m_buffTypeData;
    int targetBuffId = 0;
    // The buff editor's inputs.
    int typeId = 0;
    CheckTurnType checkTurnType = CheckTurnType::OnAttack;
    BuffCategory buffCategory = BuffCategory::Buff;
    BuffType buffType = BuffType::Stat;
    foundation::StatType statType = foundation::StatType::Atk;
    float effectValue = 1.0f;
    int duration = 3;

    void InitCombatTestSystem();
    void SelectGroup(int index);
    void SetTargetUnit(int index);
    void UpdateUnitData();
    void AddCustomBuff();
};

/// A hero unit whose grade effects 3 to 5 can each be switched off from the combat test.
class DataTestUnit : public HeroUnit {
public:
    using HeroUnit::HeroUnit;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override;
};

}  // namespace features
