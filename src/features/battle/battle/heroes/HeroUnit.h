#pragma once
#include "features/battle/battle/units/CombatUnit.h"
#include "features/heroes/data/HeroTables.h"

namespace features {

/// A hero in battle: its grade effects become battle effects when its side is complete, and its death plays on its
/// figure. Most heroes fight through a kit of their own, chosen by name.
class HeroUnit : public CombatUnit {
public:
    HeroUnit() { heroOrCaptainClass = true; }
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    void PreInit() override { InitData(); }
    void PostInit() override;
    void DoDie() override;
    /// Re-applies only the attack multipliers and held-back damage of the grades (not the multipliers of the hero
    /// with model id 2044).
    void RestoreGradeEffectCalcsOnly() override;
    void RestoreDeferredDmgFromGradeEffects();
    void RestoreAtkAmpFromModel(const HeroGradeEffectModel& row) { reapply(row, CombatEffectType::AtkAmp); }
    void RestoreDeferredDmgFromModel(const HeroGradeEffectModel& row) { reapply(row, CombatEffectType::DeferredDmg); }
    /// One grade's row becomes battle behaviour; kits take over the grades they treat in their own way.
    virtual void InitGradeEffect_03(const HeroGradeEffectModel& row) { InitGradeEffectBase(row); }
    virtual void InitGradeEffect_04(const HeroGradeEffectModel& row) { InitGradeEffectBase(row); }
    virtual void InitGradeEffect_05(const HeroGradeEffectModel& row) { InitGradeEffectBase(row); }
    /// The generic conversion: every description of the row by kind, in the order the kinds first appear.
    void InitGradeEffectBase(const HeroGradeEffectModel& row);
    virtual void TestProc() {}
    /// For test set-ups: every grade row the hero's table names, whatever grade the hero has reached.
    void TestPostInit();

protected:
    void reapply(const HeroGradeEffectModel& row, CombatEffectType kind);
    /// The rows of grades 3, 4 and 5 that the hero has reached and that exist, with their grade.
    std::vector<std::pair<int, engine::Ref<HeroGradeEffectModel>>> reachedGradeRows(bool warn) const;
};

/// The captain: it strikes a second time by chance and plays the skill of its role.
class CaptainUnit : public CombatUnit {
public:
    CaptainUnit() { heroOrCaptainClass = true; }
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    void PreInit() override { InitData(); }
    void DoNormalAttack() override;
    void DoDie() override;
};

}  // namespace features
