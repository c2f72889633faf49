#pragma once
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/battle/data/BattleEnums.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UIParam.h"

namespace features {

class CombatMain;

/// The fight record of a content boss from its table row: level 1 of the row on the first enemy cell, with the
/// row's figure and base stats. Rows of every such boss carry the same base columns.
template <class Row>
UnitInfoRef LevelBossUnitInfo(Row& row, CombatUnitType type) {
    return MakeBossRecord(row, BossLook::Of(row, type), BBNumber(row.base_atk), BBNumber(row.base_def),
                          BBNumber(row.base_life), BBNumber(row.base_penetration));
}

/// The death of a content boss whose end is an instant blast: the figure falls, the blast plays at its centre with
/// the bomb sound, the camera eases back to the stage, and a frame later the group takes the death.
void DieInImmediateBlast(CombatUnit& boss);

/// A content boss that damage never kills: every hit adds to the damage taken, and the boss climbs the levels that
/// the damage covers (each boss has its own climb); its blow is the one of its level.
class DamageClimbBossUnit : public LevelingBossUnit {
public:
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    void DoNormalAttack() override;
    /// Completes as many levels as the damage taken covers.
    virtual void UpdateLevel() = 0;

protected:
    /// The blow of the current level.
    virtual BBNumber LevelBlow() const = 0;
    /// After a hit: the unit's health becomes what is left of the level.
    virtual void AfterClimb() { SetBossHp(GetCurLeftHp()); }
};

/// A levelling boss beaten at a clear level: every level takes the same damage, its blows keep the base attack, and
/// the hit that completes the level before the clear level starts its death. The fight stands still while the
/// death plays; its end hides the figure and reports the death, which ends the fight as cleared.
class ClearLevelBossUnit : public DamageClimbBossUnit {
public:
    int clearLevel = 0;
    ClearLevelBossUnit();
    /// The fight's attack, the damage each level takes and the level at which the boss is beaten.
    void SetClearLevelBossStat(const BBNumber& atk, const BBNumber& hp, int level);
    BBNumber GetStat(foundation::StatType type) override;
    /// The share of the current level still to deal; 0 for a level that takes no damage.
    float GetCurHpRatio() override;
    bool IsAlive() const override { return curLevel < clearLevel; }
    /// Completes the levels the damage covers, stopping at the clear level, where the boss dies.
    void UpdateLevel() override;
    void DoDie() override;
    void PlayBomb();
    void DeadEnd();

protected:
    BBNumber LevelBlow() const override { return bossBaseAtk; }
    /// This boss has no health to lose: a hit takes nothing from the unit's own health (its bar reads what is left
    /// of the level from the level itself).
    void AfterClimb() override {}

private:
    bool _dying = false, _deadEnded = false;
};

/// Covers the switch from a content's lobby to its fight with the loading overlay: a moment later, under it, the
/// enemy group is emptied and the fight mode begins; the lobby is left once the switch is over.
class LobbyReadyState : public CombatState {
public:
    using CombatState::CombatState;
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;
    void OnEnd() override;

protected:
    virtual GameMode FightMode() const = 0;
    /// Before the groups are emptied or rebuilt (the camera, for instance).
    virtual void BeforeGroups(CombatMain&) {}
    /// What the fight state is begun with; false: nothing.
    virtual bool MakeFightParam(foundation::FSMParam&) { return false; }
    /// What is made ready under the cover.
    virtual engine::Routine Prepare() { return ReadyRoutine(this); }

private:
    static engine::Routine ReadyRoutine(LobbyReadyState* self);
};

/// Prepares a fight against a levelling boss the same way: the background, the ship, the content's party and the
/// boss, then the fight mode. A boss its tables lack starts nothing and leaves by the content's own way back.
class LevelBossReadyState : public LobbyReadyState {
public:
    using LobbyReadyState::LobbyReadyState;

protected:
    virtual const char* BackgroundKey() const = 0;
    virtual PartyType Party() const = 0;
    /// Puts the boss into the enemy group; false when the tables lack it, after saying so in the log.
    virtual bool PlaceBoss(CombatMain& main) = 0;
    /// Where the player goes when there is no boss to fight.
    virtual void LeaveWithoutBoss() = 0;
    engine::Routine Prepare() override { return ReadyRoutine(this); }

private:
    static engine::Routine ReadyRoutine(LevelBossReadyState* self);
};

/// The timed damage race against a levelling boss: its screens, three seconds, then the fight at the saved speed.
/// Whatever ends it (the time, the party falling) is reported once.
class LevelBossFightState : public CombatState {
public:
    using CombatState::CombatState;
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;

protected:
    /// The boss in front, when it is a levelling boss.
    LevelingBossUnit* FrontBoss() const;
    /// The fight's screens (the battle HUD, the boss bar) before the count-in.
    virtual void ShowFightScreens() = 0;
    /// The speed saved for this content.
    virtual bool SavedFastMode() const = 0;
    /// Seconds the fight holds under the loading cover before it sets its field up, its music and its screens (none
    /// unless a content asks; without a hold the ready state has set the field up and the music starts as the
    /// fight begins).
    virtual float SetUpWait() const { return 0; }
    /// After the hold, still under the cover: the fight's own field (its background, the ship, the party and the
    /// boss). A set-up that finds nothing to fight calls `SetUpFailed` and leaves by its content's way back.
    virtual engine::Routine SetUpUnderCover();
    void SetUpFailed() { _setUpFailed = true; }
    /// The music of the fight.
    virtual std::string FightMusic() const { return "bgm_flyisland_battle"; }
    /// Just before the units start to fight (the boss's wake-up, for instance).
    virtual void BeforeCombatBegin() {}
    /// After the fight has begun: the heads-up starts counting the fight's time down.
    virtual void AfterBegin();
    /// The log lines of the fight's start, written once the base state has begun (none unless a content asks).
    virtual void LogBegin(const foundation::FSMParam*) const {}
    /// The tracking event that marks the fight's start.
    virtual const char* TrackingEvent() const { return "log_game_mode_wasteland_combat"; }
    /// The stage type the fight plays as (and so its time limit).
    virtual StageType PlayStageType() const { return StageType::Wasteland; }
    /// The boss bar's screen and its parameter for `boss`, titled `title`.
    virtual UI::Type BossBarType() const { return UI::Type::BossMain_Wasteland; }
    virtual ParamRef BossBarParam(engine::Ref<LevelingBossUnit> boss, const std::string& title) const;
    /// Sends the fight's report; called once per fight.
    virtual void Report() = 0;
    /// The boss bar over the fight, titled `title`; with `keepPrevious` the top layer's screen waits behind it
    /// (the event dungeon's bar), otherwise the bar replaces it.
    void ShowBossBar(const std::string& title, bool keepPrevious = false);

private:
    static engine::Routine FightRoutine(LevelBossFightState* self);
    void ReportOnce();
    bool _reported = false, _setUpFailed = false;
};

}  // namespace features
