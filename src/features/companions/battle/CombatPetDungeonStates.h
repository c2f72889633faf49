#pragma once
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/rewards/screens/slots/SlotResultReward.h"

namespace features {

/// The boss of the pet dungeon. It never dies of damage: each time the damage completes the health of its level
/// it rises a level, with more health and a harder hit.
class PetDungeonBossUnit : public LevelingBossUnit {
public:
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    void DoNormalAttack() override;
    /// Completes as many levels as the damage taken covers. A level whose health would not raise the running
    /// total (a growth factor below one can shrink it to nothing) ends the climb instead of looping for ever.
    void UpdateLevel();
};

/// Prepares the pet dungeon: the ship, the pet dungeon party and the boss in front of the town background.
class CombatPetDungeonReadyState : public CombatState {
public:
    static constexpr const char* PET_DUNGEON_BG_KEY = "bg/bg_tesatown_invert.prefab";
    CombatPetDungeonReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::PetDungeonReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;
    void OnEnd() override;

private:
    static engine::Routine ReadyRoutine(CombatPetDungeonReadyState* self);
};

/// The timed damage race against the levelling boss; its end reports the levels completed.
class CombatPetDungeonState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "pet_dungeon_fastmode_state";
    static inline bool useFastMode = false;
    CombatPetDungeonState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::PetDungeon, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    PetDungeonBossUnit* curBossUnit() const;
    /// The boss levels completed: the level reached less one.
    int CompletedLevels() const;

private:
    static engine::Routine FightRoutine(CombatPetDungeonState* self);
    void report();
    bool _reported = false;
};

/// The end of a pet dungeon fight, always as a win: the crystals the levels paid.
class PopupBattleResultPetDungeon : public UIBattleResultBase {
    COMPONENT(PopupBattleResultPetDungeon)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _levelText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

void installPetDungeonBattle();

}  // namespace features
