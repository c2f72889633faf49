#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"

namespace features {

class CombatGroup;
class CombatUnit;
class CombatAttackInfo;
using UnitRef = engine::Ref<CombatUnit>;

/// The battle log of one side of the running battle: what each unit dealt and took, skills, hits and crits. The
/// logs of the last battle stay readable until the next one starts.
class CombatLogManager {
public:
    int groupType = 0;
    // Read off the battle clock, which is kept in double so that it never stalls in long idle play.
    double startTime = 0;
    double endTime = -1;
    BBNumber totalFamiliarDealAmount, totalDealAmount, totalWoundExtraDeal, totalFrostbiteExtraDeal, totalTakningAmount;
    int totalSkillCount = 0, totalHitCount = 0, totalCriticalCount = 0;
    std::vector<std::pair<UnitRef, BBNumber>> unitDealingDict, unitTankingDict, unitMaxDealDict;

    static void StartLog(const std::vector<CombatGroup*>& groups);
    static void EndLog();
    static void AddSkillCount(CombatGroup& group);
    static void AddActionLog(CombatUnit& a, CombatUnit& t, const CombatAttackInfo& r, const BBNumber& deferred,
                             const BBNumber& dealt);
    /// Held-back damage reaching its target: counted then, not when the blow stored it.
    static void AddDeferredReleaseLog(CombatUnit& a, CombatUnit& t, const BBNumber& amount);
    /// A skill's true damage (a share of the target's health) reaching its target: the caster's dealt damage.
    static void AddTrueDamageLog(CombatUnit& a, CombatUnit& t, const BBNumber& amount);
    static void AddFamiliarDmg(CombatGroup& group, const BBNumber& amount);
    static CombatLogManager* getCurLog(const CombatGroup* group);
    static BBNumber GetCurDps(CombatUnit& unit);

    const BBNumber& getTotalDmg() const { return totalDealAmount; }
    const BBNumber& getTotalWoundExtra() const { return totalWoundExtraDeal; }
    const BBNumber& getTotalFrostbiteExtra() const { return totalFrostbiteExtraDeal; }
    /// Developer dumps of the side's log to the info log.
    void printLog() const;
    void printSubLog() const;
    int skillCount() const { return totalSkillCount; }
    int hitCount() const { return totalHitCount; }
    int critCount() const { return totalCriticalCount; }
    double GetStagePassedTime() const;
    int GetBattleSeconds() const;
    BBNumber getGroupDps() const { return totalDealAmount / BBNumber(GetStagePassedTime()); }
    BBNumber GetDealt(const CombatUnit& u) const;
    BBNumber GetTaken(const CombatUnit& u) const;
    std::vector<UnitRef> GetUnitList() const;
    CombatUnit* GetUnit(int modelId) const;
    CombatUnit* GetCaptainUnit() const;
    std::pair<int, BBNumber> GetBestMaxDeal() const;

private:
    void dealt(CombatUnit& u, const BBNumber& d);
    void taken(CombatUnit& u, const BBNumber& d);
    static inline std::vector<std::pair<const CombatGroup*, std::unique_ptr<CombatLogManager>>> logDict;
};

}  // namespace features
