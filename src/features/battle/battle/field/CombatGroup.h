#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Handle.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/CombatEffectData.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace features {

class PlayerCaptainTrait;

class CombatUnit;
class CombatAura;
class StageCell;
class CombatGroupEffectModel;
using UnitRef = engine::Ref<CombatUnit>;

ENUM(GroupType, int, none = 0, player = 1, enemy_monster = 2, enemy_player = 3)
ENUM(GroupState, int, none = 0, init = 1, alive = 2, die = 3)
ENUM(GroupSide, int, none = 0, left = 1, right = -1)
ENUM(TargetEntryType, int, All = 0, Range = 1, Melee = 2)

/// A group effect that fires again every `interval` seconds of battle time. It fires its own copies of the row's
/// descriptions, so a firing limit counts for this battle only.
class CombatGroupCycleEffect {
public:
    explicit CombatGroupCycleEffect(const CombatGroupEffectModel& row);
    TargetBase targetBase = TargetBase::None;
    const float interval = -1;
    float curInterval = 0;
    std::vector<std::shared_ptr<CombatEffectData>> effectDataList;
    void Update(class CombatGroup& group, float dt);
};

/// One side of a battle: its units in the order of their records, standing on the side's cells, with what belongs
/// to the side as a whole (the ship's shared health, auras, periodic effects, revivals). Attacks find their targets
/// here, and a wiped-out side ends the battle.
class CombatGroup {
public:
    CombatGroup(int id, GroupType type, GroupSide side);
    ~CombatGroup();
    CombatGroup(const CombatGroup&) = delete;
    CombatGroup& operator=(const CombatGroup&) = delete;

    int group_id = 0;
    std::vector<UnitRef> m_unitList;
    static constexpr int MAX_UNIT_COUNT = 7;
    std::vector<StageCell*> groupCellList;
    GroupState groupState = GroupState::none;
    GroupType groupType = GroupType::none;
    GroupSide groupSide = GroupSide::none;
    CombatGroup* oppoGroup = nullptr;
    BBNumber m_groupMaxHp = BBNumber::Zero;
    BBNumber m_groupCurHp = BBNumber::Zero;
    int groupImmuneCount = 0;
    int partyEnhanceLevel = 0;
    std::map<foundation::StatType, std::vector<std::shared_ptr<CombatAura>>> m_auraStatDict;
    std::vector<CombatGroupCycleEffect> m_reservedCycleEffectList;
    std::vector<CombatGroupCycleEffect> m_cycleEffectList;
    int salvationCount = 0;
    float salvationHpRatio = 0;

    /// The ship was destroyed: play its death, then end the battle as a defeat with
    /// `CombatMain::StageClearProc(false)`. Without a listener the destruction ends it at once.
    std::function<void(CombatGroup&)> onShipDestroyed;

    void SetOppoGroup(CombatGroup* g) { oppoGroup = g; }
    /// The field's cell of the side's familiar; none on a field without one.
    engine::Handle<engine::GameObject> m_familiarCell;
    void SetFamiliarCell(engine::Handle<engine::GameObject> cell) { m_familiarCell = cell; }
    /// The layer the side's figures stand under: they go where it goes (the crew rides the ship's anchor).
    engine::Handle<engine::GameObject> unitLayer;
    /// The layer and cells of a new field: the units let go of the old field's cells, which go with the old ship.
    void SetGroupUnitLayer(engine::Handle<engine::GameObject> layer, std::vector<StageCell*> cells);
    /// Rebuilds the units from the records (or, with the same names in the same order and no reset, reuses them).
    /// It runs to its end in this one call: a unit's view is loaded as the unit is made, so no second rebuild can
    /// begin while one is under way and there is nothing to wait for.
    void UpdateCombatGroup(const std::vector<UnitInfoRef>& infos, bool isReset);
    /// Each trait's effects go on the units its row targets, for this side.
    void ApplyCaptainTraitEffect(const std::vector<engine::Ref<PlayerCaptainTrait>>& traits);
    void InitFirstHp();
    void InitGroupHp();
    void ChangeGroupState(GroupState s) { groupState = s; }
    void SetGroupImmuneCount(int n) { groupImmuneCount = n; }
    const std::vector<UnitRef>& GetAllUnitList() const { return m_unitList; }
    std::vector<UnitRef> GetAliveUnitList() const;
    BBNumber GetPartyEnhanceEffect() const;
    void ApplyCombatGroupEffect(const CombatGroupEffectModel& row);
    void ReserveCycleEffect(const std::vector<engine::Ref<CombatGroupEffectModel>>& rows);
    void ApplyCycleEffect();
    void ApplyCycleEffect(const CombatGroupEffectModel& row) { m_cycleEffectList.emplace_back(row); }
    void ClearReservedData() { m_reservedCycleEffectList.clear(); }
    void AddAura(std::shared_ptr<CombatAura> aura);
    BBNumber GetGroupAuraStat(CombatUnit& unit, foundation::StatType stat, int tier);
    void SetCombatBegin();
    void Update(float dt);
    UnitRef GetRandomTargetUnit(bool useThreat, TargetEntryType entry);
    UnitRef GetOppoTargetUnit(bool useThreat);
    void BroadcastTrigger(CombatUnit& sender, features::CheckTrigger trigger);
    /// Fires the trigger on every other living unit of this side.
    void CheckGroupTrigger(CombatUnit& sender, features::CheckTrigger trigger);
    void CheckEnemyTrigger(CombatUnit& sender, features::CheckTrigger trigger) {
        if (oppoGroup) oppoGroup->CheckGroupTrigger(sender, trigger);
    }
    void TakeGroupDmg(CombatUnit* attacker, CombatUnit* target, const BBNumber& dmg);
    void TakeGroupHeal(const BBNumber& amount) { m_groupCurHp = BBNumber::Min(m_groupCurHp + amount, m_groupMaxHp); }
    const BBNumber& GetGroupCurHp() const { return m_groupCurHp; }
    const BBNumber& GetGroupMaxHp() const { return m_groupMaxHp; }
    float GetGroupHpRatio() const;
    float GetUnitTotalHpRatio() const;
    BBNumber CalcGroupBurnDmg(int, const BBNumber& ratio) const { return m_groupCurHp * ratio; }
    void ProcUnitDie(CombatUnit& unit);
    bool CheckGroupAllDie();
    void ApplyPartyEffect_forSalvation(const CombatEffectData& data);
    void SetPartySalvation(int count, float ratio) { salvationCount = count, salvationHpRatio = ratio; }
    std::pair<bool, float> CheckSalvationAvailable();
    void ResetCombatGroup();
    /// Re-initialises every unit's data: toggles and kit hooks are gone, reactions and auras stay.
    void RefreshGroup();
    void RestoreHeroGradeEffectCalcs();
    void UpdatePartyAlarm();
    /// Whether open slots glow: always on the main stage, elsewhere only while a content waits to start.
    static bool UsePartyAlarm();
    void PlayEmptyCellAlarm(int usedCount, int unlockCount);
    void StopEmptyCellAlarm();
    /// The side's standing units take their winning pose; the fallen keep theirs.
    void PlayWinningPose();
    /// Where the side stands: its first cell's place in the world.
    engine::Vec3 GetGroupCenterPos() const;
    /// Plays the ship's hit and the kitchen's party-wide buff half a unit over the first cell, to check both.
    /// The ship's rocking under a blow, and the kitchen's shine over the captain's cell when a blow is absorbed.
    void PlayShipHitEffect();
    void PlayImmuneEffect();
    void TestEffectPlay();
};

/// What a fight's group effects do: those of interval zero act at once, each on its side, in their order; those of a
/// positive interval come back on their period when `reserveCycles` holds. Rows of another side or of a negative
/// interval do nothing.
struct CombatGroupEffectPlan {
    /// A row that acts at once, and whether it acts on the player side.
    struct Now {
        engine::Ref<CombatGroupEffectModel> row;
        bool onPlayers = false;
    };
    /// The rows that act at once, both sides together in the order of the list they came in.
    std::vector<Now> now;
    std::vector<engine::Ref<CombatGroupEffectModel>> playerCycle, enemyCycle;
};
CombatGroupEffectPlan PlanCombatGroupEffects(const std::vector<engine::Ref<CombatGroupEffectModel>>& effects,
                                             bool reserveCycles = true);
/// Applies a fight's group effects as planned: the player side's rows on `players`, the enemy side's on `enemies`.
void ApplyCombatGroupEffects(CombatGroup& players, CombatGroup& enemies,
                             const std::vector<engine::Ref<CombatGroupEffectModel>>& effects,
                             bool reserveCycles = true);

}  // namespace features
