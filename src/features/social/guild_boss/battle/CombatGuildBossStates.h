#pragma once
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "foundation/core/BBNumber.h"

namespace features {

class GuildBossUnit;
class GuildCashBossUnit;
class UIBattleInfo;

enum class CamMode : int;
enum class PartyType : int;

/// Prepares a guild fight behind the guild boss's loading cover, the stage's sound muted: the camera, the fight's
/// background, the player's ship and the fight's party, then the fight itself.
class GuildFightReadyState : public CombatState {
public:
    /// What one guild fight sets up.
    struct Setting {
        const char* readyEvent;  ///< logged as the preparation begins
        CamMode camera;
        float cameraTime;
        const char* background;
        PartyType party;
        GameMode fight;
    };
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;

protected:
    GuildFightReadyState(CombatMain& root, GameMode mode, StateType stateType, CombatType combatType,
                         const Setting& setting)
        : CombatState(root, mode, stateType, combatType), _setting(setting) {}

private:
    static engine::Routine ReadyRoutine(GuildFightReadyState* self);
    Setting _setting;
};

/// Prepares the guild boss fight: the fog forest, the player's ship and the guild boss party.
class CombatGuildBossReadyState : public GuildFightReadyState {
public:
    static constexpr const char* GUILD_RAID_BG_KEY = "bg/bg_fogforest";
    CombatGuildBossReadyState(CombatMain& root, StateType stateType, CombatType combatType);
};

/// The timed fight against the guild boss: the boss rises, the fight reports its purifications every two seconds
/// and once more at its end, and the result says whether the guild completed the grade.
class CombatGuildBossState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "guild_boss_fastmode_state";
    static inline bool useFastMode = false;
    /// Seconds of battle time from the fight's start to the first report, and between reports.
    static constexpr float FIRST_REPORT_DELAY = 1, REPORT_INTERVAL = 2;

    CombatGuildBossState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::GuildBoss, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

    /// The boss of this fight; null before it is built.
    GuildBossUnit* curBossUnit() const;
    /// The purifications of this fight: the boss's level less one.
    int PurifyCount() const;
    bool isEndProc = false;
    bool isTorchActive = false;
    UIBattleInfo* playerBattleInfo = nullptr;

    /// Back to the guild boss page after a refused report; once per fight, whatever else fails meanwhile.
    void ServerErrorCallback();
    void AfterPage();
    /// Leaves for the world map when even the page is refused, as the page's own back would.
    void AfterPageFailed();
    void AfterBattleUpdate(bool isComplete);
    void AfterEnd(bool isComplete);
    void CheckTorchState();
    void GuildRaidEndProc(bool isClear);
    /// Starts the progress reports; they end with the fight, at a refusal, or when the mode is left.
    void StartReports();
    void StopReports();
    bool reporting() const { return _reports.valid() && !_reports.done(); }

private:
    static engine::Routine EntryRoutine(CombatGuildBossState* self);
    static engine::Routine ReportRoutine(CombatGuildBossState* self);
    static engine::Routine EndRoutine(CombatGuildBossState* self, bool isComplete);
    static engine::Routine Deferred(CombatGuildBossState* self);
    engine::RoutineHandle _reports;
    bool _leaving = false;
};

/// Prepares the guild cash boss fight: its hall, the player's ship and the cash boss party.
class CombatGuildCashBossReadyState : public GuildFightReadyState {
public:
    static constexpr const char* GUILD_CASH_BOSS_BG_KEY = "bg/bg_guildCashBoss.prefab";
    CombatGuildCashBossReadyState(CombatMain& root, StateType stateType, CombatType combatType);
};

/// The fight against the guild cash boss: it takes up the health the guild left in the level, reports every two
/// seconds, and its end tells the servers the damage on the level, what is left and whether it fell.
class CombatGuildCashBossState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "guild_cash_boss_fastmode_state";
    static inline bool useFastMode = false;

    CombatGuildCashBossState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::GuildCashBoss, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

    GuildCashBossUnit* curBossUnit() const;
    UIBattleInfo* playerBattleInfo = nullptr;
    bool isEndProc = false;
    BBNumber _lastTotalDamage = BBNumber::Zero, _lastRemainHp = BBNumber::Zero;

    /// Back to the cash boss page after a refused report; once per fight.
    void ServerErrorCallback();
    void AfterPage();
    /// Leaves for the world map when even the page is refused.
    void AfterPageFailed();
    void AfterBattleUpdate(bool isComplete);
    void GuildCashBossEndProc(bool isKill);
    void AfterEnd(bool isClear);
    void StopReports();

private:
    static engine::Routine StartRoutine(CombatGuildCashBossState* self);
    static engine::Routine ReportRoutine(CombatGuildCashBossState* self);
    static engine::Routine ResultRoutine(CombatGuildCashBossState* self, bool isClear);
    static engine::Routine Deferred(CombatGuildCashBossState* self);
    engine::RoutineHandle _reports;
    bool _leaving = false;
};

void installGuildBossBattle();

}  // namespace features
