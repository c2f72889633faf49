#pragma once
#include "features/battle/battle/units/CombatUnit.h"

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
    void RestoreGradeEffectCalcsOnly() override;
    /// The grade effects of the hero's table row, by grade; the hero table sets it.
    static inline std::function<std::vector<std::shared_ptr<CombatEffectData>>(const CombatUnitInfo&)> gradeEffects;

protected:
    std::vector<std::shared_ptr<CombatEffectData>> _grade;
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
