#pragma once
#include <memory>
#include <string>

#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"

namespace features {

class Familiar;
class CombatGroup;

/// The party's familiar in ship battles: it stands beside the ship, hits a random foe every few seconds with a
/// blow fixed at setup from the leading unit's attack, and brings its tier effects into the battle once. It belongs
/// to no group's list, never dies and takes no damage; its blow lands on its figure's "atk_eff", so no figure means
/// no blows.
class CombatFamiliar : public CombatUnit {
public:
    int currentSkinId = 0;
    std::string m_resKey;
    BBNumber familiarAtk = BBNumber::Zero;
    int familiarId = 0, curLevel = 0, curGrade = 0;
    float atkSpd = 0, baseAtkCooltime = 0, curAtkCooltime = 0;

    void UpdateFamiliarInfo(const Familiar& familiar, CombatGroup& ownGroup, CombatGroup& oppoGroup);
    /// Makes sure the figure of the familiar's base look is on the field, then restarts the cooldown.
    void CheckUpdate(const Familiar& familiar);
    void Update(float delta);
    void UpdateAttack(float delta);
    void ResetView();
    void UpdatePosition(float x, float y, float z);
    BBNumber GetStat(foundation::StatType t) override;
    /// It never dies, so its figure's blows always count.
    bool IsAlive() const override { return true; }
    /// The figure's "atk_eff": the blow on a random foe.
    void DoNormalAttack() override;
    void DoAttack();
    void ResetStat() { curAtkCooltime = baseAtkCooltime; }
    bool hasFigure() const { return unitView != nullptr; }

    /// Where the familiar stands on a field without a familiar cell of its own.
    static inline engine::Vec2 cellPosition{-40.f, 115.f};

private:
    void PlayFamiliarAttack();
    void initView(const std::string& key);
    /// Returns the figure to its pool and forgets it; false when there was none.
    bool ReturnFigure();
    void ApplyCombatEffect_FamiliarAura(const struct FamiliarAuraModel& row, int level);
};

/// One familiar blow: its fixed amount, plus the torch's share on a guild boss and the wound's share on a wounded
/// foe; no critical roll, miss, defence or element.
class CombatFamiliarAttackInfo : public CombatActionInfo {
public:
    CombatFamiliarAttackInfo(CombatFamiliar& familiar, CombatUnit& target, const BBNumber& amount);
    CombatFamiliar* familiar = nullptr;
    void ExecAction() override;
    std::string GetLogString() const override;
};

}  // namespace features
