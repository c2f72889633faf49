#pragma once
#include <memory>
#include <string>
#include <vector>

#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CombatUnit;
class CombatBuffModel;

/// One running buff, debuff or crowd control on a unit, counted down in turns of its own event. An ended instance
/// stays where it is, inert: applying the same type id again brings it back with its old values.
class CombatBuffInfo {
public:
    int typeId = 0;
    int duration = 0;
    int leftDuration = 0;
    BuffCategory buffCategory = BuffCategory::None;
    BuffType buffType = BuffType::None;
    CheckTurnType turnType = CheckTurnType::None;
    foundation::StatType effStat = foundation::StatType::None;
    float effectValue = 0;
    bool removable = true;

    CombatBuffInfo() = default;
    CombatBuffInfo(CombatUnit* caster, const CombatBuffModel& row);
    CombatBuffInfo(const CombatBuffInfo&) = default;

    bool IsAvailableBuff() const { return leftDuration > 0; }
    int GetLeftDuration() const { return leftDuration; }
    float GetBuffStat() const { return IsAvailableBuff() ? effectValue : 0; }
    BBNumber GetBurnDmgValue(const BBNumber& base) const;
    BBNumber GetDothealAmount(const BBNumber& base) const;
    /// A re-application: the longer of the two remaining durations; without another, the full duration.
    void RefreshStatBuff(const CombatBuffInfo* other);
    void AddBuffCount(int n);
    /// One turn (or the end, when forced); an instance that ends on a living unit fires its category's end trigger.
    void CheckBuffCount(CombatUnit* unit, bool forceEnd);
    std::string GetBuffStatusText() const;
    StatusType GetStatusType() const;
    std::string GetCurrentBuffData() const;
};

using BuffRef = std::shared_ptr<CombatBuffInfo>;

/// One shield; it absorbs while it has turns left and something to absorb.
struct ShieldInfo {
    CheckTurnType turnType = CheckTurnType::None;
    int duration = 0;
    int leftDuration = 0;
    BBNumber shieldAmount;
    bool IsShieldAvailable() const { return leftDuration >= 1 && shieldAmount > BBNumber::Zero; }
    /// What passes on to the next shield.
    BBNumber TakeDmg(const BBNumber& dmg);
    void CheckShieldTurn(CheckTurnType type) {
        if (turnType == type) --leftDuration;
    }
};

/// The shields of one unit, absorbing in the order they were added. Shields never merge.
class CombatShieldInfo {
public:
    std::vector<ShieldInfo> m_shieldInfoList;
    void AddShield(CheckTurnType turnType, int duration, const BBNumber& amount);
    /// What is left for health.
    BBNumber TakeDmg(const BBNumber& dmg);
    BBNumber GetAllShieldAmount() const;
    /// Counts a turn and drops every shield that is spent or out of turns.
    void CheckShieldTurn(CheckTurnType type);
    void RemoveAllShield();
};

}  // namespace features
