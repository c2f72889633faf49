#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/data/BattleEnums.h"
#include "features/stage/data/StageType.h"
#include "foundation/core/FSMSystem.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

class WeatherEffectController;

namespace features {

class CombatUnit;
class PlayerCaptainTrait;
enum class PartyType : int;
class StageCell;
class UnitFigure;
class CombatFamiliar;
class CombatPet;
class StageData;
class CombatBgManager;
class CombatFieldManager;
class CombatCameraManager;
class Familiar;
struct PlayerPet;

/// The root of the battle: its state machine of modes, the two sides, the battle clock and the time limit, and the
/// play state that gates all simulation. The engine calls `CombatUpdate` once a frame; contents switch modes, set
/// up their fight and learn the outcome in their state's `clear` or `defeat`. Presentation listens to the events
/// below and to the units' and figures' own; nothing here draws.
class CombatMain {
public:
    /// How a content makes its states. Contents register from their install(); the root builds one state per mode
    /// when it is created, in registration order.
    using StateFactory = std::function<std::shared_ptr<CombatState>(CombatMain&)>;
    static void RegisterState(GameMode mode, StateFactory factory);
    static void ClearRegisteredStates();

    CombatMain();
    ~CombatMain();
    CombatMain(const CombatMain&) = delete;
    CombatMain& operator=(const CombatMain&) = delete;

    static CombatMain* instance() { return _instance; }
    static bool isInit() { return _isInit; }

    static constexpr int MAX_DMG_FONT_COUNT = 5;
    static constexpr float BOSS_STAGE_WAIT = 3.0f;
    static constexpr float NORMAL_STAGE_WAIT = 0.8f;
    static constexpr float DMG_FONT_Y_FACTOR = 0.2f;

    /// One frame: the state's update, every figure's time, then (while playing) the clock, the time limit and both
    /// sides. `frameTime` is the engine's scaled frame time, so a pause gives 0 and fast mode doubles it. Returns
    /// whether the battle advanced.
    bool CombatUpdate(float frameTime);

    // ---- the machine ----
    void changeFSMState(GameMode mode, const foundation::FSMParam* param = nullptr);
    CombatState* currentState() const { return _fsmSystem.currentState.get(); }
    CombatState* GetState(GameMode mode) const;

    // ---- battles ----
    /// Starts a battle's clock and its time limit (nothing in a ready state).
    void SetStagePlay(StageType type);
    /// Ends the running battle once: the first caller wins, later calls only warn.
    static void StageClearProc(bool isClear);
    void runContents();
    void SetCombatPause(bool pause);
    static void ChangePlayState(bool on);
    void SetFastMode(bool on);
    double GetRemainStageTime() const { return m_stageExpireAt - m_gameTime; }
    static float GetStageExpireTime(StageType type);
    void AddStageExpireTime(float seconds);
    /// The limit of a battle of that type, counted from now.
    void SetStageExpireTime(StageType type);
    bool CheckTimeOut() const { return m_stageExpireAt > 0 && m_gameTime >= m_stageExpireAt; }
    /// The set-up every fight does: both sides rebuilt from their records, then begun.
    /// Creates the two sides, each the other's opponent; the same two serve every later battle.
    void InitStage();
    /// A content's party as the player fields it: the records of its captain and heroes and its captain's traits.
    void UpdateHeroGroup(PartyType party, bool partyChanged);
    void UpdateHeroGroup(const std::vector<UnitInfoRef>& party, bool partyChanged,
                         const std::vector<engine::Ref<PlayerCaptainTrait>>& captainTraits = {});
    void UpdateEnemyGroup(const std::vector<UnitInfoRef>& enemies, GroupType type);
    void CombatBegin();
    /// Runs a content's preparation on the root once no stage change is under way, with play off meanwhile.
    void StartContentsReadyState(engine::Routine prepare);
    engine::Routine StartPrepareCombat(engine::Routine prepare);
    /// The familiar on its cell in ship battles; dropped anywhere else.
    void UpdateFamiliar(const Familiar* familiar);
    /// The pet in ship battles and in the abyss; dropped anywhere else.
    void UpdatePet(const PlayerPet* pet);
    /// The familiar's blow on a target, while the battle plays.
    bool ProcFamiliarAttack(CombatFamiliar& familiar, CombatUnit& target);
    /// The place's light; every stage is lit the same.
    void SetStageLight(const StageData& data);
    /// The main stage's weather: on entering the stage, the configured kind (none, snow, blossom or confetti); off
    /// on leaving it, and in every other mode.
    void PlayWeatherEffect(bool on);
    /// The abyss shifts the ship, the crew's layer and the companions' cells; the first shift remembers where
    /// each stood, and a restore puts them back and forgets it.
    bool SetCorvaneOffset(float x, float y);
    bool SetFamiliarAndPetCellOffset(float x, float y);
    bool SetCorvaneVisibility(bool visible);
    bool RestoreCorvanePositionAndVisibility();
    bool RestoreFamiliarAndPetCellPosition();
    void ForceRestartStage();
    /// A new account starts with no frozen battle and no stage change under way.
    static void ResetSessionCombatFlags() { playStateLock = false, stageCoroutineLock = false; }
    void SetStageEnable(bool on);
    /// Battle time of the hero figure's attack turns: the sides' formation cells, which the field gives.
    void SetFieldCells(std::vector<StageCell*> player, std::vector<StageCell*> enemy);

    // ---- the main stage's set-up (its routines run on the scene object that hosts the root) ----
    /// The opening of a session: the saved stage (never an elite or boss one) with its place, ship and crew, then
    /// the first fight. Runs once, when the battle scene first becomes active.
    engine::Routine OpeningRoutine();
    /// Whether the session opens with the story: no name yet, or the first chapter not seen.
    static bool NeedsOpening();
    /// Whether a session's opening story is under way: from the first stage start that plays it to the end of its
    /// first chapter.
    static bool IsOpeningPlaying();
    /// The end of the opening's first chapter: back to the stage mode, and the voyage begins at the progress's stage.
    static void AfterFirstCutscene();
    /// Plays main stage `stageIdx`, covered by the stage overlay when it goes back or changes place.
    void StartStage(int stageIdx, bool isPartyChanged);
    /// Plays the progress's current stage again, rebuilding the crew.
    void StartStageMode();
    /// Remembers the boss floor asked for and clears the stage under the stage overlay; the boss battle itself
    /// comes through its own mode.
    void StartBossStage(int floor);
    /// The developer scene's jump to a stage.
    void TestChangeStage(int stageIdx) { StartStage(stageIdx, false); }
    /// The first stage of a session, after the title: the touch-to-start variant, or the one that goes straight in.
    engine::Routine StartStageAtFirst(engine::Ref<StageData> data, bool isFirstTutorial);
    engine::Routine StartStageAtFirstBase(engine::Ref<StageData> data, bool isFirstTutorial);
    engine::Routine StartStageAtFirstAmbrisk(engine::Ref<StageData> data, bool isFirstTutorial);
    engine::Routine AfterFirstCutsceneProc();
    /// The player's stage buffs, read again before every main stage.
    static void UpdateStageBuff();
    /// The player asks for the stage boss: refused with a toast while a stage changes or nothing plays.
    void SetBossStageTry();
    /// Keeps (or forgets) when the ship's dash runs out, in the local store.
    static void SetCorvaneDashMode(bool on, double seconds);
    static void ProcBossStageClear();
    engine::Routine StageRoutine(engine::Ref<StageData> data, bool isPartyChanged);
    engine::Routine StartStageProc(engine::Ref<StageData> data, bool isPartyUpdate);
    /// The end of a stage's set-up: the overlays go, the stage's entry (the boss's screens, or the way on), then the
    /// fight begins. The developer's view test keeps the background's flow and the stage's lock as they are.
    engine::Routine BeginStageBattle(engine::Ref<StageData> data, bool isViewTest);
    /// The developer's view test: stage N's fight, with a copy of figure V in its first foe's place.
    void StartMonsterViewTest(std::shared_ptr<UnitFigure> view, int stageIdx);
    engine::Routine MonsterViewTestProc(std::shared_ptr<UnitFigure> view, engine::Ref<StageData> data);
    engine::Routine loadBgObject(std::string key);
    engine::Routine loadFieldObject(std::string key);
    /// Moves the stored progress to that stage, unless a developer test battle is running.
    void ChangeCurrentStageIdx(int stageIdx);
    void SetPartyUpdated(bool on) { needPartyUpdate = on; }
    void SetBossStageAvailable(bool on) {
        boss_stage_available = on;
        try_boss_state = false;
    }
    /// The flight home after a return to base: play off, the frame's return animation, the foes gone, and the
    /// ship's "return_base" clip, whose events carry the rest of the sequence.
    void ProcReturnBase();
    /// The new run after a return: no boss waits, and the progress's stage starts.
    void ReturnBaseAndStart();
    /// Ship speed: the background's flow and the pause before a fight follow it.
    static float GetCorvaneSpd();
    static int m_curStageIdx();
    static bool isStageChangeProc() { return stageCoroutineLock; }
    /// Starts a routine on the scene object that hosts the root; nothing when there is none.
    engine::RoutineHandle startRoutine(engine::Routine routine);

    // ---- the scene the root lives in; the battle scene's root object sets these ----
    engine::Handle<engine::Component> m_host;
    /// The battle's overlay canvas, under which pieces of interface that follow units (their bars) are placed.
    engine::Handle<engine::GameObject> m_combatCanvas;
    /// Parents of the map's objects, of the player's figures and of the enemy's figures.
    engine::Handle<engine::GameObject> m_mapObjectLayer, m_playerUnitLayer, m_enemyUnitLayer;
    /// The root's child for loose effect objects, which belong to no unit and no field.
    static inline engine::Handle<engine::GameObject> m_etcObjLayer;
    engine::Handle<CombatBgManager> m_combatBg;
    engine::Handle<CombatFieldManager> m_combatField;
    engine::Handle<CombatCameraManager> stageCameraManager;
    engine::Handle<WeatherEffectController> weatherController;
    /// Plain stand-ins for a place or a ship that the package does not ship, so that a battle still has its
    /// formation cells; the battle scene's root sets them.
    static inline std::function<std::shared_ptr<engine::GameObject>(const std::string& key)> plainField,
        plainBackground;

    // ---- static reads ----
    static double gameTime();
    static float gameDeltaTime();
    static GameMode gameMode();
    static bool isPlaying();
    static bool IsStageMode() { return gameMode() == GameMode::Stage; }
    static bool IsBossMode() { return gameMode() == GameMode::StageBoss; }
    static bool IsStageBonusMode();
    static bool IsArenaMode();
    static bool IsIslandsMode();
    static bool IsAbyssMode() { return gameMode() == GameMode::Abyss; }
    static bool IsCorvaneBattle();
    static bool IsIndoorMode();
    static bool IsReadyState();
    static StageType curStageType() { return _instance ? _instance->m_curStageType : StageType::NormalStage; }
    static int stageIdentifier() { return _instance ? _instance->m_stageIdentifier : 0; }
    static float GetStageAtkBuffStat();
    static float GetStageAtkSpdBuffStat();

    // ---- what presentation and the stage loop listen to ----
    static inline engine::Event<float, float> onCameraShake;  // seconds, power
    static inline engine::Event<CombatUnit&> onMonsterHpChanged;
    /// A battle ended: true for a win.
    static inline engine::Event<bool> onBattleEnd;

    // ---- state ----
    /// The party's familiar (ship battles only) and pet, beside the player group; none without them.
    std::shared_ptr<CombatFamiliar> m_familiar;
    std::shared_ptr<CombatPet> m_pet;
    CombatGroup m_playerGroup{1, GroupType::player, GroupSide::left};
    CombatGroup m_enemyGroup{2, GroupType::enemy_monster, GroupSide::right};
    StageType m_curStageType = StageType::NormalStage;
    GameMode m_gameMode = GameMode::None;
    /// Seconds of play since the root was made. Kept in double: a float would lose frames after a few days of idle
    /// play and stop the clock after about a week, so that no battle would ever time out.
    double m_gameTime = 0;
    float m_gameDeltaTime = 0;
    bool m_playState = false;
    double m_stageExpireAt = 0;
    float m_expireTime = 0;
    int m_stageIdentifier = 0;
    bool isFirst = true;
    bool needPartyUpdate = false;

    static inline bool combatTestMode = false;
    static inline bool stageViewEnable = true;
    static inline bool stageAtkBuffMode = false, stageAtkSpdBuffMode = false, stageManaMetalBuffMode = false,
                       returnBaseBuffMode = false;
    static inline float stageAtkBuffValue = 0, stageAtkSpdBuffValue = 0, stageManaBuffValue = 0,
                        stageMetalBuffValue = 0, corvaneSpdBuffValue = 0;
    static inline bool playStateLock = false;
    /// The high-quality switch of the battle; effects show their optional parts while it is on.
    static inline bool testHighQualityMode = true;
    static inline bool s_openingDone = true;
    static inline bool isTestCombatMode = false;
    static inline bool boss_stage_available = false, try_boss_state = false, IsReadyBossBattle = false;
    static inline bool stageCoroutineLock = false;
    static inline float savedTimeScale = 1.0f;

    int m_bossStageIdx = 0;
    /// Where the abyss's shifts found the ship, the crew's layer and the companions' cells.
    std::optional<engine::Vec3> originalShipPosition, originalPlayerUnitLayerPosition, originalFamiliarCellPosition,
        originalPetCellPosition;

private:
    void advanceFigures(float dt);
    /// The player's side made again from its records, with its captain's traits; its health is not yet set.
    void RebuildPlayerGroup(const std::vector<UnitInfoRef>& party, bool partyChanged,
                            const std::vector<engine::Ref<PlayerCaptainTrait>>& captainTraits);
    void UpdateTime(float frameTime);
    void UpdateGroup();
    void UpdateStageOnlyFunc();
    /// The opening's first stage; the two variants differ only in the title's touch-to-start.
    static engine::Routine AfterBossStageCover();
    engine::Routine firstStage(engine::Ref<StageData> data, bool isFirstTutorial, bool touchToStart);
    foundation::FSMSystem<GameMode, CombatState> _fsmSystem;
    static inline CombatMain* _instance = nullptr;
    static inline bool _isInit = false;
    static std::vector<std::pair<GameMode, StateFactory>>& registry();
};

}  // namespace features
