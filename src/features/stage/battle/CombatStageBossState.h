#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "foundation/core/ResultItem.h"

namespace features {

class StageBossModel;
class StageData;
class MonsterModel;
struct CombatUnitInfo;

/// The challenge of a stage boss, fought beside the endless stages once the server has opened the battle: the
/// boss's place, the StageBoss party against the boss and its group effects, the report of the result, the level-up
/// popup after a win, and the way back to the endless stages whatever the server answers.
class CombatStageBossState : public CombatState {
public:
    CombatStageBossState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::StageBoss, stateType, combatType) {}

    /// The mode's parameters: the stage boss row to fight.
    static foundation::FSMParam MakeParam(int bossId);
    /// The player's double-speed choice, kept on the device.
    static bool UseFastMode();
    static constexpr const char* FAST_MODE_KEY = "stage_boss_fastmode_state";
    /// The stage the boss is fought at, for its background: the main stage of the boss's unlock stage, found as the
    /// stage loop finds any index (so 0 is the last authored stage).
    static engine::Ref<StageData> BattlePlace(const StageBossModel& boss);
    /// The boss's record: its monster as a boss at the boss row's level on the first cell, its attack and health
    /// grown by the island boss factor to the power of that level (not by the endless stages' growth).
    static std::shared_ptr<CombatUnitInfo> BossRecord(const StageBossModel& boss, MonsterModel& monster);

    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool on) override;

    void AfterClear(const std::vector<foundation::ResultItemRef>& lines);
    void AfterLevelUpFinished();
    void AfterDefeat(const std::vector<foundation::ResultItemRef>& lines);
    /// The report did not go through: back to the endless stages all the same, so the game never stays in the
    /// boss's mode with play off.
    void AfterReportFailed();

    engine::Ref<StageBossModel> bossModel;

private:
    engine::Routine StartProc(int bossId);
    /// Covers the screen and, once covered, returns to the endless stages and runs `then`.
    void backToStages(std::function<void()> then);
    bool firstHitKill() const;
};

}  // namespace features
