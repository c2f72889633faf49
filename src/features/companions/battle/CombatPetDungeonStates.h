#pragma once
#include "engine/widgets/Button.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/lobby/LevelBossFight.h"
#include "features/rewards/screens/slots/SlotResultReward.h"

namespace features {

/// The boss of the pet dungeon. It never dies of damage: each time the damage completes the health of its level
/// it rises a level, with more health and a harder hit.
class PetDungeonBossUnit : public DamageClimbBossUnit {
public:
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    /// Damage never leads here; only the engine's other endings of a unit do.
    void DoDie() override;
    /// Completes as many levels as the damage taken covers. A level whose health would not raise the running
    /// total (a growth factor below one can shrink it to nothing) ends the climb instead of looping for ever.
    void UpdateLevel() override;

protected:
    BBNumber LevelBlow() const override;
};

/// Prepares the pet dungeon: the ship, the pet dungeon party and the boss in front of the town background.
class CombatPetDungeonReadyState : public LevelBossReadyState {
public:
    static constexpr const char* PET_DUNGEON_BG_KEY = "bg/bg_tesatown_invert.prefab";
    CombatPetDungeonReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossReadyState(root, GameMode::PetDungeonReady, stateType, combatType) {}

protected:
    void BeforeGroups(CombatMain& main) override;
    const char* BackgroundKey() const override { return PET_DUNGEON_BG_KEY; }
    PartyType Party() const override { return PartyType::PetDungeon; }
    GameMode FightMode() const override { return GameMode::PetDungeon; }
    bool PlaceBoss(CombatMain& main) override;
    void LeaveWithoutBoss() override;
};

/// The timed damage race against the levelling boss; its end reports the levels completed.
class CombatPetDungeonState : public LevelBossFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "pet_dungeon_fastmode_state";
    static inline bool useFastMode = false;
    CombatPetDungeonState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossFightState(root, GameMode::PetDungeon, stateType, combatType) {}
    void SetFastMode(bool isFastMode) override;
    PetDungeonBossUnit* curBossUnit() const;
    /// The boss levels completed: the level reached less one.
    int CompletedLevels() const;

protected:
    void LogBegin(const foundation::FSMParam* param) const override;
    void ShowFightScreens() override;
    bool SavedFastMode() const override;
    /// The boss stands idle from the count-in on.
    void BeforeCombatBegin() override;
    void Report() override;
};

/// The end of a pet dungeon fight, always as a win: the crystals the levels paid.
class PopupBattleResultPetDungeon : public UIBattleResultBase {
    COMPONENT(PopupBattleResultPetDungeon)
public:
    VIEW(engine::Button, _confirm);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

void installPetDungeonBattle();

}  // namespace features
