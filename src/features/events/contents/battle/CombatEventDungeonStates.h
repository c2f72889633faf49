#pragma once
#include <optional>
#include <string>

#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/lobby/LevelBossFight.h"
#include "features/rewards/screens/slots/SlotResultReward.h"

namespace features {

class UIBattleInfo;
struct EventDungeonModel;

/// The boss of a dungeon event floor. It has no health to lose: each full share of the floor's boss health dealt
/// raises its level, and at the floor's clear level it dies and the floor is won.
class EventDungeonBossUnit : public ClearLevelBossUnit {
public:
    void SetEventBossStat(const BBNumber& atk, const BBNumber& hp, int level) { SetClearLevelBossStat(atk, hp, level); }
};

/// Takes the floor from the floor page and, a frame after the loading cover is up, begins the floor's fight with it;
/// the lobby is left as it ends. The fight sets its own field up.
class CombatEventDungeonReadyState : public LobbyReadyState {
public:
    CombatEventDungeonReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LobbyReadyState(root, GameMode::EventDungeonReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    int currentFloor() const { return _currentFloor; }

protected:
    GameMode FightMode() const override { return GameMode::EventDungeon; }
    bool MakeFightParam(foundation::FSMParam& param) override;

private:
    int _currentFloor = 0;
};

/// The timed fight against a floor's boss. However it ends (the boss beaten, the time out, the party fallen) it
/// reports the level the boss reached, then shows the result.
class CombatEventDungeonState : public LevelBossFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "eventdungeon_fastmode_state";
    static inline bool useFastMode = false;
    EventDungeonBossUnit* bossUnit = nullptr;
    UIBattleInfo* playerBattleInfo = nullptr;

    CombatEventDungeonState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossFightState(root, GameMode::EventDungeon, stateType, combatType) {}
    static foundation::FSMParam makeParam(int battleId, int eventId, int floor);
    /// The fight music of a dungeon: its row's own, none when the row names none; nothing for a dungeon the tables
    /// lack, which then plays the common fight music.
    static std::optional<std::string> FightMusicOf(int eventId);
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void SetFastMode(bool isFastMode) override;
    int battleId() const { return _battleId; }
    int floor() const { return _floor; }

protected:
    void ShowFightScreens() override;
    bool SavedFastMode() const override;
    /// The floor's fight holds a second under the cover before it loads its field and its screens show.
    float SetUpWait() const override { return 1; }
    /// The dungeon's background, the ship, the dungeon party and the floor's boss; a floor its tables lack leads
    /// back to the floor page.
    engine::Routine SetUpUnderCover() override;
    void Report() override;
    StageType PlayStageType() const override { return StageType::Island; }
    /// The dungeon event's fight sends no tracking event of its own (an empty name logs nothing).
    const char* TrackingEvent() const override { return ""; }
    std::string FightMusic() const override;

private:
    EventDungeonBossUnit* boss() const;
    int _battleId = 0, _eventId = 0, _floor = 0;
};

/// The end of a floor's fight: on a win the event tokens in one slot and anything else in the other; the confirm
/// leads back to the dungeon's lobby, and after a win to the floor's cutscene the player has not seen.
class PopupBattleResultEventDungeon : public UIBattleResultBase {
    COMPONENT(PopupBattleResultEventDungeon)
public:
    VIEW(engine::Button, _confirm);
    VIEW(SlotResultRewardAnim, _cashSlot);
    VIEW(engine::Label, _resultText);

    static ParamRef makeParam(bool isWin, int floor);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    void PlayCutscene();
    int floor() const { return _floor; }

private:
    int _floor = 0;
    bool _leaving = false;
};

/// The dungeon whose lobby a floor's fight leads back to: the running dungeon event's, as the calendar has it now;
/// with none running, the one the player's dungeon state names, so that the lobby keeps its scenery.
engine::Ref<EventDungeonModel> EventDungeonLobbyRow();

/// Enters the dungeon event's lobby, with the floor page over it; `after` runs once the lobby is loaded.
void EnterEventDungeonLobby(std::function<void()> after = nullptr);

void installEventDungeonBattle();

}  // namespace features
