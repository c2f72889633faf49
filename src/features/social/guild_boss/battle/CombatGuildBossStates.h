#pragma once
#include <string>

#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/UIParam.h"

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

/// What the guild fights share: progress reports while the fight runs, the end's report once, the way back to the
/// fight's page after a refusal, once per fight whatever else fails meanwhile (to the world map when even the page
/// is refused, as the page's own back would), and the result, which opens on the end's reply unless it came late.
class GuildFightState : public CombatState {
public:
    using CombatState::CombatState;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;

    bool isEndProc = false;
    UIBattleInfo* playerBattleInfo = nullptr;

    /// Back to the fight's page after a refused report.
    void ServerErrorCallback();
    virtual void AfterPage() = 0;
    void AfterPageFailed();
    void AfterEnd(bool isClear);
    void StopReports();

protected:
    /// Ends the fight and sends its end report, once.
    virtual void EndProc(bool isClear) = 0;
    /// Asks for the fight's page again, then `AfterPage` or `AfterPageFailed`.
    virtual void AskPage() = 0;
    /// Opens the fight's result.
    virtual void ShowResult(bool isClear) = 0;
    /// The boss's bar over the fight, titled `name`.
    void ShowBossBar(const std::string& name);
    /// The result popup with `param`, with a player's card or the chat that was open over the fight closed.
    static void OpenResultPopup(const ParamRef& param);
    /// Seconds of battle time from the fight's start to the first report, and between reports.
    static constexpr float FIRST_REPORT_DELAY = 1, REPORT_INTERVAL = 2;
    /// The progress reports of a fight in `mode`: the first a second in, then one every two seconds while the fight
    /// plays, one out at a time, none once a refusal leads back to the page.
    static engine::Routine Reports(GuildFightState* self, GameMode mode, bool (*refused)(), bool (*out)(),
                                   std::function<void()> send);
    engine::RoutineHandle _reports;
    bool _leaving = false;

private:
    static engine::Routine Deferred(GuildFightState* self);
};

/// The timed fight against the guild boss: the boss rises, the fight reports its purifications every two seconds
/// and once more at its end, and the result says whether the guild completed the grade.
class CombatGuildBossState : public GuildFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "guild_boss_fastmode_state";
    static inline bool useFastMode = false;
    CombatGuildBossState(CombatMain& root, StateType stateType, CombatType combatType)
        : GuildFightState(root, GameMode::GuildBoss, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void SetFastMode(bool isFastMode) override;

    /// The boss of this fight; null before it is built.
    GuildBossUnit* curBossUnit() const;
    /// The purifications of this fight: the boss's level less one.
    int PurifyCount() const;
    bool isTorchActive = false;

    /// Back on the guild boss page.
    void AfterPage() override;
    void AfterBattleUpdate(bool isComplete);
    void CheckTorchState();
    /// Starts the progress reports; they end with the fight, at a refusal, or when the mode is left.
    void StartReports();
    bool reporting() const { return _reports.valid() && !_reports.done(); }

protected:
    void EndProc(bool isClear) override;
    void AskPage() override;
    void ShowResult(bool isClear) override;

private:
    static engine::Routine EntryRoutine(CombatGuildBossState* self);
    static engine::Routine ReportRoutine(CombatGuildBossState* self);
    static engine::Routine EndRoutine(CombatGuildBossState* self, bool isComplete);
};

/// Prepares the guild cash boss fight: its hall, the player's ship and the cash boss party.
class CombatGuildCashBossReadyState : public GuildFightReadyState {
public:
    static constexpr const char* GUILD_CASH_BOSS_BG_KEY = "bg/bg_guildCashBoss.prefab";
    CombatGuildCashBossReadyState(CombatMain& root, StateType stateType, CombatType combatType);
};

/// The fight against the guild cash boss: it takes up the health the guild left in the level, reports every two
/// seconds, and its end tells the servers the damage on the level, what is left and whether it fell.
class CombatGuildCashBossState : public GuildFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "guild_cash_boss_fastmode_state";
    static inline bool useFastMode = false;

    CombatGuildCashBossState(CombatMain& root, StateType stateType, CombatType combatType)
        : GuildFightState(root, GameMode::GuildCashBoss, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void SetFastMode(bool isFastMode) override;

    GuildCashBossUnit* curBossUnit() const;
    BBNumber _lastTotalDamage = BBNumber::Zero, _lastRemainHp = BBNumber::Zero;

    /// Back on the cash boss page.
    void AfterPage() override;
    void AfterBattleUpdate(bool isComplete);

protected:
    void EndProc(bool isKill) override;
    void AskPage() override;
    void ShowResult(bool isClear) override;

private:
    static engine::Routine StartRoutine(CombatGuildCashBossState* self);
    static engine::Routine ReportRoutine(CombatGuildCashBossState* self);
    static engine::Routine ResultRoutine(CombatGuildCashBossState* self, bool isClear);
};

void installGuildBossBattle();

}  // namespace features
