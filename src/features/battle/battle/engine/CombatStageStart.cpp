// The main stage's set-up on the battle root: the opening of a session, one stage's start, and the loads of the
// place and the ship that every battle stands on.
#include <algorithm>
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Random.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/ShippedTemplates.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPet.h"
#include "features/companions/data/FamiliarTables.h"
#include "features/companions/data/PetTables.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/screens/GuildLobby.h"
#include "features/stage/battle/AnimatorEventCallback.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/StageMonsterInfo.h"
#include "features/startup/StartMain.h"
#include "features/startup/UIMain.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;

namespace {
void logEvent(const char* name) { platform::PluginManager::LogEvent(name, false); }

// Ends an overlay if it is up and does nothing otherwise, so the stage code can call it on paths
// where the cover was skipped.
void endOverlay(LoadingType type) {
    if (LoadingManager::GetNowLoading(type)) LoadingManager::endLoading(type);
}
}  // namespace

// Runs a battle routine on the scene object that hosts the battle. The routine is taken by value,
// so with no host it is destroyed unrun when this returns, and the caller gets an empty handle.
// The callers here ignore the handle; the warning is their one sign that a stage did not start.
engine::RoutineHandle CombatMain::startRoutine(engine::Routine routine) {
    auto* host = m_host.tryGet();
    if (!host) {
        Log::w("[CombatMain] no scene object hosts the battle; a stage routine is dropped");
        return {};
    }
    return host->startRoutine(std::move(routine));
}

// Reads the number from the player's stage record on each call, so it follows a change at once.
// Without a record the answer is 1, and it stays 1 after ChangeCurrentStageIdx, which has nothing
// to write to in that case.
int CombatMain::m_curStageIdx() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 1;
}

// In test combat mode the write is skipped, so m_curStageIdx() keeps giving the recorded stage
// while another one is being fought.
void CombatMain::ChangeCurrentStageIdx(int stageIdx) {
    if (isTestCombatMode) return;
    if (auto info = PlayerDataSet::getPlayerStageInfo()) info->ChangeStage(stageIdx);
}

// Pace factor for the background's flow and, as a divisor, for the wait before a normal or elite
// fight. The event boost is tested first and does not add to the return buff: with a buff value of
// 0.25 the result is 1.25, but 1.5 while the event runs. As callers divide by it, the buff value
// must stay above -1.
float CombatMain::GetCorvaneSpd() {
    if (gameMode() != GameMode::Stage || curStageType() == StageType::BossStage) return 1.0f;
    if (EventDataSet::IsEventBoostActive(EventBoostType::CorvaneDash)) return 1.5f;
    return returnBaseBuffMode ? 1.0f + corvaneSpdBuffValue : 1.0f;
}

// ---- the opening ----

void CombatMain::InitStage() {
    m_playerGroup.group_id = 1;
    m_playerGroup.groupType = GroupType::player;
    m_playerGroup.groupSide = GroupSide::left;
    m_enemyGroup.group_id = 2;
    m_enemyGroup.groupType = GroupType::enemy_monster;
    m_enemyGroup.groupSide = GroupSide::right;
    // Each call tells one group about its opponent, so the link has to be made from both sides.
    m_playerGroup.SetOppoGroup(&m_enemyGroup);
    m_enemyGroup.SetOppoGroup(&m_playerGroup);
}

// Picks the stage a session opens on, waits for the screens to be preloaded, fades the loading
// canvas and hands over to the first stage. The chosen row may be null up to the check after the
// fade, which covers both a missing current stage and a missing stage before it.
engine::Routine CombatMain::OpeningRoutine() {
    startup::StartMain::SetLoadingText(Locale::get("SYSTEM.LOADING_MESSAGE_5", "Lifting the main anchor..."));
    startup::StartMain::StartCamDisable();
    // The root set its groups up when it was made; the session sets them up again, whatever came before it.
    InitStage();
    int idx = m_curStageIdx();
    auto data = StageDataSet::GetStageData(idx);
    // A session never opens on an elite or boss stage: it starts on the one before.
    if (data && data->stageType() != StageType::NormalStage && idx > 1) {
        // With progress on stage 10 and a boss there, the session opens on 9, and the record is
        // moved as well so that later reads of the current stage agree with the row held here.
        // Stage 1 stays whatever its type, as no stage lies below it.
        ChangeCurrentStageIdx(idx - 1);
        data = StageDataSet::GetStageData(idx - 1);
    }
    changeFSMState(GameMode::Stage);
    bool isFirstTutorial = NeedsOpening();
    // Holds here for as long as the preload lock is set; the ready message and the fade must not
    // come before the screens are there.
    co_await engine::whileTrue([] { return Lock::onLock(LockKey::PreloadUI); });
    startup::StartMain::SetLoadingText(Locale::get("SYSTEM.LOADING_MESSAGE_READY", "Ready to sail!"));
    co_await startup::StartMain::FadeLoadingCanvas(false, 0.5f);
    if (!data) {
        Log::e("[CombatMain] the stage tables have no stage {}; the battle cannot start", m_curStageIdx());
        // The first stage would have lifted the start's fade; without it the screens stay reachable.
        LoadingManager::endLoading(LoadingType::GameStart);
        co_return;
    }
    // Started as a routine of its own and not awaited, so the opening ends here while the first
    // stage runs on.
    startRoutine(StartStageAtFirst(data, isFirstTutorial));
}

// Both branches end in firstStage and differ in one flag: the base build waits for the title's
// touch, the other goes straight through. Work common to both belongs in firstStage.
engine::Routine CombatMain::StartStageAtFirst(engine::Ref<StageData> data, bool isFirstTutorial) {
    if (foundation::Setting::buildType == foundation::BuildType::ambrisk)
        co_await StartStageAtFirstAmbrisk(std::move(data), isFirstTutorial);
    else
        co_await StartStageAtFirstBase(std::move(data), isFirstTutorial);
}

engine::Routine CombatMain::StartStageAtFirstBase(engine::Ref<StageData> data, bool isFirstTutorial) {
    co_await firstStage(std::move(data), isFirstTutorial, true);
}

engine::Routine CombatMain::StartStageAtFirstAmbrisk(engine::Ref<StageData> data, bool isFirstTutorial) {
    co_await firstStage(std::move(data), isFirstTutorial, false);
}

// Runs the title and the first battle as one sequence: place, ship, crew, title, release of the
// title lock, foes, fight. The row must not be null, which both starters check. With
// isFirstTutorial set it plays a story and stops early; AfterFirstCutsceneProc later starts it
// again with the flag off, and then the rest runs.
engine::Routine CombatMain::firstStage(engine::Ref<StageData> data, bool isFirstTutorial, bool touchToStart) {
    auto* ui = startup::UIMain::instance;
    MM::pub(MMKey::NormalStageStart);
    m_playState = false;
    // A player without a name watches the prologue and makes the captain; one who has not seen the first chapter
    // watches that. The story comes first: the place, the ship and the crew are loaded, and the title's events
    // sent, once it ends and the voyage begins (AfterFirstCutscene). The story's own switch of scenes takes the
    // overlay of the sign-in down.
    if (isFirstTutorial) {
        // Lowered before the story is started, so IsOpeningPlaying() answers true from the story's
        // first moment until AfterFirstCutscene raises it again.
        s_openingDone = false;
        auto player = PlayerDataSet::getPlayer();
        if (!player || player->name.empty())
            CutsceneLogic::PlayPrologue();
        else
            CutsceneLogic::CutscenePlay(ContentsDataSet::NEXT_PROLOGUE_ID, false);
        if (ui) ui->ActiveLogoCanvas(false);
        co_return;
    }
    UpdateStageBuff();
    endOverlay(LoadingType::Common);
    logEvent("title_start_first_stage");
    if (touchToStart) foundation::SoundManager::playRealSound(foundation::SoundType::BGM, CombatValue::BGM_TITLE());
    // Kept apart from the row because the row is fetched again by this number after the title.
    int stageIdx = data->stageIdx();
    ChangeCurrentStageIdx(stageIdx);
    m_curStageType = data->stageType();
    logEvent("title_bg_load_start");
    co_await loadBgObject(data->bgResKey());
    logEvent("title_bg_load_end");
    logEvent("title_ship_load_start");
    // The ship comes before the crew: loadFieldObject hands the ship's cells to the battle, and
    // the hero group updated further down needs places to stand on.
    co_await loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    logEvent("title_ship_load_end");
    if (m_combatBg) {
        m_combatBg->SetBgFlow(GetCorvaneSpd());
        m_combatBg->SetStartView(true);
    }
    SetStageLight(*data);
    StageMonsterInfo::SetStageIdx(*data);
    logEvent("title_hero_load_start");
    UpdateHeroGroup(PartyType::Basic, true);
    logEvent("title_hero_load_end");
    logEvent("title_touch_to_start_show");
    if (ui && touchToStart) ui->PlayTitleLogoStart();
    if (ui && !touchToStart) ui->PlayTitleLogoOnlyFade();
    if (stageCameraManager) stageCameraManager->SetCamMode(CamMode::Start_01, 0);
    co_await engine::seconds(1.f);
    // With the touch, this routine leaves the start's overlay alone; without it, the overlay has
    // to be ended here or it would still cover the title.
    if (!touchToStart) LoadingManager::endLoading(LoadingType::GameStart);
    // The routine sets this lock itself and then waits for other code to release it. It must be
    // set before TestTouchToStart is called: a release made inside that call would otherwise come
    // too early, and the wait below would hold on a lock set after it.
    Lock::start(LockKey::stage_init_flow);
    if (!touchToStart && ui) ui->TestTouchToStart();
    // Released by the title's touch-to-start, which also opens the bottom menu and the currency bar.
    co_await engine::whileTrue([] { return Lock::onLock(LockKey::stage_init_flow); });
    if (m_combatBg) m_combatBg->PlayBgm();
    if (ui) ui->PlayTitleLogoOut();
    if (stageCameraManager) stageCameraManager->SetCamMode(CamMode::Stage, 2);
    if (m_combatBg) m_combatBg->SetStartView(false);
    co_await engine::seconds(1.f);
    if (ui) ui->ShowStageMainUI(startup::FrameAnimKey::Show);
    // The heads-up display comes up with the frame; the bottom menu's tabs show it again whenever they change.
    if (!UIManager::isActive(UI::Type::StageMain)) UIManager::show(UI::Type::StageMain);
    co_await engine::seconds(1.f);
    // Without the title's touch the battle's own camera is switched on here, before the first page's popups.
    if (!touchToStart)
        if (auto* cameras = stageCameraManager.tryGet()) cameras->SetCombatCameraEnable(true);
    if (ui) ui->firstPage();
    // The wait for the touch has no upper limit, so the row is looked up anew before the foes are
    // built from it. If the table no longer gives one, the row from before the title serves.
    if (auto again = StageDataSet::GetStageData(stageIdx)) data = again;
    UpdateEnemyGroup(data->GetMonsterInfoList(), GroupType::enemy_monster);
    StageMonsterInfo::SetTargetUnit(m_enemyGroup.m_unitList.empty() ? nullptr
                                                                    : m_enemyGroup.m_unitList.front().shared());
    // A faster ship shortens the approach: at a pace of 1.5 the wait is two thirds of
    // NORMAL_STAGE_WAIT.
    co_await engine::seconds(NORMAL_STAGE_WAIT / GetCorvaneSpd());
    // The pace is worked out again, since an event boost may have begun or run out while the title
    // was up.
    if (m_combatBg) m_combatBg->SetBgFlow(GetCorvaneSpd());
    logEvent("title_touch_to_start_end");
    CombatBegin();
    SetStagePlay(m_curStageType);
    isFirst = false;
    if (auto* game = startup::GameMain::instance) game->PlayOnGameStart();
    // The logo has long faded by now; its layer goes only here.
    if (ui) ui->ActiveLogoCanvas(false);
}

bool CombatMain::NeedsOpening() {
    // Either sign is enough: a player without a name has not made the captain yet, whatever the contents record
    // says or whether it came at all; one who has not seen the first chapter watches it. With no player record
    // there is no session to open.
    auto player = PlayerDataSet::getPlayer();
    auto contents = ContentsDataSet::PlayerContents();
    if (!player) return false;
    if (player->name.empty()) return true;
    // A named player without a contents record counts as having seen the chapter. An id equal to
    // NEXT_PROLOGUE_ID counts as seen too; a lower one does not.
    return contents && contents->cutscene_id < ContentsDataSet::NEXT_PROLOGUE_ID;
}

// Covers the prologue as well as the first chapter, because both branches in firstStage share the
// one flag.
bool CombatMain::IsOpeningPlaying() { return !s_openingDone; }

// Called once the story ends. The flag is raised before the battle root is looked up, so the
// opening counts as over even when no root is left to carry the voyage on.
void CombatMain::AfterFirstCutscene() {
    s_openingDone = true;
    if (auto* main = instance()) main->startRoutine(main->AfterFirstCutsceneProc());
}

engine::Routine CombatMain::AfterFirstCutsceneProc() {
    logEvent("intro_cutscene_01_end");
    changeFSMState(GameMode::Stage);
    if (auto* ui = startup::UIMain::instance) ui->ActiveLogoCanvas(true);
    co_await engine::seconds(1.f);
    // The voyage begins where the progress stands: stage 1 for a new account, and never a stage below the one an
    // account that saw its opening again had reached.
    int from = std::max(1, m_curStageIdx());
    auto first = StageDataSet::GetStageData(from);
    if (!first) {
        Log::e("[CombatMain] the stage tables have no stage {}; the voyage cannot begin", from);
        co_return;
    }
    // The false keeps firstStage from playing the story a second time, whatever the player and
    // contents records say by now.
    startRoutine(StartStageAtFirst(first, false));
    foundation::SoundManager::replay(foundation::SoundType::BGM);
}

// ---- the return to base ----

void CombatMain::ProcReturnBase() {
    // Stops play, clears the foes and sends the ship home. The flight is driven by the ship's
    // animator when it has the return trigger; otherwise the return steps are called directly from
    // here.
    ChangePlayState(false);
    if (auto* ui = startup::UIMain::instance) ui->ShowStageMainUI(startup::FrameAnimKey::Return);
    StageMonsterInfo::SetTargetUnit(nullptr);
    m_enemyGroup.ResetCombatGroup();
    m_enemyGroup.UpdateCombatGroup({}, true);
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    auto* animator = field ? field->gameObject().getComponent<engine::Animator>() : nullptr;
    auto returnSound = [] {
        foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/effect_return.wav");
    };
    // The crew's layer stands in the ship's anchor, so the crew flies home with the ship.
    if (animator && animator->hasParameter("return_base")) {
        animator->setTrigger("return_base");
        returnSound();
        return;
    }
    returnSound();
    // A ship without the return clip still goes home: its steps run one after the other.
    Log::w("[CombatMain] the ship has no return clip; the return runs without its flight");
    if (field) {
        // The second step follows at once in the same call, with no flight between them; their
        // order must be kept.
        auto& steps = AnimatorEventCallback::on(field->gameObject());
        steps.StageReturnCallback_01();
        steps.StageReturnCallback_02();
    }
}

void CombatMain::ReturnBaseAndStart() {
    // Cleared before the start, because BeginStageBattle announces a waiting boss on a normal
    // stage for as long as this is set.
    boss_stage_available = false;
    // The stage is the current one, so over the same background StartStage finds no step back and
    // raises no cover.
    StartStage(m_curStageIdx(), false);
}

// ---- one stage ----

void CombatMain::StartStage(int stageIdx, bool isPartyChanged) {
    m_playState = false;
    StageMonsterInfo::SetTargetUnit(nullptr);
    auto data = StageDataSet::GetStageData(stageIdx);
    if (!data) {
        Log::e("[CombatMain] stage {} has no row in the stage tables; the stage is not started", stageIdx);
        return;
    }
    UpdateStageBuff();
    // A party change noted earlier is folded into this start. The flag can be cleared at the end
    // even though the covered start runs later, because the callback holds its own copy of the
    // merged value.
    isPartyChanged = isPartyChanged || needPartyUpdate;
    // Moving on over the same place needs no cover; going back or changing place does.
    bool show = true;
    auto* bg = m_combatBg.tryGet();
    // Must be worked out before the current stage is changed, or the comparison would be of the
    // new number with itself. On stage 12 over the same place, going to 13 shows no cover and
    // going to 11 does; another place needs one either way.
    if (bg && bg->bgObject && bg->curResKey == data->bgResKey()) show = stageIdx < m_curStageIdx();
    ChangeCurrentStageIdx(stageIdx);
    // No cover while the guild lobby scene is up.
    if (GuildLobbyMain::isGuildLobbyScene) show = false;
    if (show && LoadingManager::GetCanLoading(LoadingType::Stage) && stageViewEnable) {
        // Held while the cover rises, so stage routines and content preparations that wait on it
        // cannot slip in between.
        stageCoroutineLock = true;
        LoadingManager::startLoading(
            LoadingType::Stage,
            [data, isPartyChanged] {
                // Released before StageRoutine is started, as that routine first waits for this
                // very lock and would otherwise never get past it.
                stageCoroutineLock = false;
                // A sign-out may take the battle down while the cover comes up: then no stage starts.
                auto* root = instance();
                auto* host = root ? root->m_host.tryGet() : nullptr;
                // The root is looked up again, not captured, since it may be gone when the cover
                // is up. The row and the party flag are captured by value for the same reason:
                // StartStage has long returned.
                if (host && host->isActiveAndEnabled()) root->startRoutine(root->StageRoutine(data, isPartyChanged));
            },
            1.0f);
    } else {
        startRoutine(StageRoutine(data, isPartyChanged));
    }
    needPartyUpdate = false;
}

// Starts the current stage again without a cover and with the party always rebuilt. Unlike
// StartStage it takes no number, and it writes back the one in the row it found.
void CombatMain::StartStageMode() {
    m_playState = false;
    auto data = StageDataSet::GetStageData(m_curStageIdx());
    if (!data) {
        Log::e("[CombatMain] stage {} has no row in the stage tables; the stage is not started", m_curStageIdx());
        return;
    }
    StageMonsterInfo::SetTargetUnit(nullptr);
    UpdateStageBuff();
    ChangeCurrentStageIdx(data->stageIdx());
    startRoutine(StageRoutine(data, true));
    needPartyUpdate = false;
}

// Queues behind a stage start that is still under way: StartStageProc sets the lock, and
// BeginStageBattle clears it once the fight is on.
engine::Routine CombatMain::StageRoutine(engine::Ref<StageData> data, bool isPartyChanged) {
    co_await engine::whileTrue([] { return stageCoroutineLock; });
    co_await StartStageProc(std::move(data), isPartyChanged);
}

engine::Routine CombatMain::StartStageProc(engine::Ref<StageData> data, bool isPartyUpdate) {
    // Tested after the wait, during which the battle may have gone over to another mode. The
    // overlays are ended here because BeginStageBattle, which normally does it, will not be
    // reached, and the lock is not yet taken, so there is nothing to release.
    if (m_gameMode != GameMode::Stage) {
        endOverlay(LoadingType::Stage);
        endOverlay(LoadingType::Common);
        co_return;
    }
    stageCoroutineLock = true;
    // Drawn at random and not counted up, so two starts can share a number by chance; it is no
    // order of stages.
    m_stageIdentifier = engine::Random::current().range(10000, 100000);
    co_await loadBgObject(data->bgResKey());
    bool bossStage = data->stageType() == StageType::BossStage;
    if (bossStage) {
        foundation::SoundManager::playRealSound(foundation::SoundType::BGM, foundation::SoundName::BGM_BATTLE_BOSS);
        foundation::SoundManager::playEffectSound(foundation::SoundName::EFFECT_BOSS_ENTER);
    } else if (m_combatBg) {
        m_combatBg->PlayBgm();
    }
    co_await loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    // m_curStageType still holds the type of the stage being left, since BeginStageBattle sets it
    // later. Going from a boss to a normal stage therefore closes the boss screens, while boss to
    // boss leaves them up.
    if (m_curStageType == StageType::BossStage && !bossStage) {
        UIManager::hide(UI::Type::BossMain);
        UIManager::hide(UI::Type::BattleInfo);
    }
    StageMonsterInfo::SetStageIdx(*data);
    UpdateHeroGroup(PartyType::Basic, isPartyUpdate);
    UpdateEnemyGroup(data->GetMonsterInfoList(), GroupType::enemy_monster);
    co_await engine::endOfFrame();
    co_await BeginStageBattle(std::move(data), false);
}

// The last part of a stage start, shared with the figure test: it lifts the covers, plays the boss
// or the normal approach, and begins the fight. The groups must be filled already, because the
// boss screen and the target display take the first foe from the list.
engine::Routine CombatMain::BeginStageBattle(engine::Ref<StageData> data, bool isViewTest) {
    bool bossStage = data->stageType() == StageType::BossStage;
    endOverlay(LoadingType::Stage);
    // While a boss battle is being readied the common overlay stays up, and whoever readies it has
    // to end it.
    if (!IsReadyBossBattle) endOverlay(LoadingType::Common);
    m_curStageType = data->stageType();
    StageType type = StageType::NormalStage;
    if (bossStage) {
        type = StageType::BossStage;
        MM::pub(MMKey::StoryBossStart);
        // The scenery slows to a tenth of the plain pace of 1.0 for the boss's entrance.
        if (m_combatBg) m_combatBg->SetBgFlow(0.1f);
        if (stageCameraManager) stageCameraManager->SetCamMode(CamMode::Boss, 2);
        co_await engine::seconds(0.5f);
        UIManager::show(
            UI::Type::BattleInfo,
            UIBattleInfo::MakeParam(BattleInfoType::StoryBoss, PlayerDataSet::getPlayer(), &m_playerGroup, 2, 1));
        // With no foe in the group the boss bar is skipped, but the wait and the start still
        // follow. A boss without unit info or without a model row gets an empty name on its bar.
        if (!m_enemyGroup.m_unitList.empty()) {
            auto boss = m_enemyGroup.m_unitList.front();
            auto model = boss->unit_info ? StageDataSet::getMonsterModel(boss->info().m_unitModelId) : nullptr;
            UIManager::show(UI::Type::BossMain, UIBossMain::MakeParam(boss, model ? model->getName() : "", 2, 1));
        }
        co_await engine::seconds(BOSS_STAGE_WAIT);
    } else {
        // One message goes out per start. Elite outranks a waiting boss: with boss_stage_available
        // set, an elite stage still sends EliteStageStart, and a normal one sends StoryBossReady
        // in place of NormalStageStart.
        MMKey message = MMKey::NormalStageStart;
        if (data->stageType() == StageType::EliteStage) {
            type = StageType::EliteStage;
            message = MMKey::EliteStageStart;
        } else if (boss_stage_available) {
            message = MMKey::StoryBossReady;
        }
        // A boss has its own bar; the stage's display follows the first foe of a normal or elite stage only.
        if (!isViewTest)
            StageMonsterInfo::SetTargetUnit(m_enemyGroup.m_unitList.empty() ? nullptr
                                                                            : m_enemyGroup.m_unitList.front().shared());
        MM::pub(message);
        if (stageCameraManager) stageCameraManager->SetCamMode(CamMode::Stage, 1);
        if (m_combatBg && !isViewTest) m_combatBg->SetBgFlow(GetCorvaneSpd());
        co_await engine::seconds(NORMAL_STAGE_WAIT / GetCorvaneSpd());
    }
    // The kitchen's immunity belongs to the voyage's stages; the developer's figure test fights without it.
    if (int immune = isViewTest ? 0 : FacilityDataSet::GetKitchenStageImmune(); immune > 0)
        m_playerGroup.SetGroupImmuneCount(immune);
    // Comes after the waits and after the immunity count is set, so the crew has its immunity when
    // the fight begins. CombatBegin goes before SetStagePlay here as in firstStage.
    CombatBegin();
    SetStagePlay(type);
    // The screen was shown before the boss wait and may have been closed since, hence the test
    // that it is still there and active.
    if (bossStage)
        if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo); hud && hud->isActive)
            hud->SetBattleInfoUpdate(true);
    // The figure test does not take this lock, so it must not release it either: it could be
    // letting go of a lock that a running stage start holds.
    if (!isViewTest) stageCoroutineLock = false;
}

// The developer combat test starts this with the figure it shows.
void CombatMain::StartMonsterViewTest(std::shared_ptr<UnitFigure> view, int stageIdx) {
    if (stageCameraManager) stageCameraManager->SetCamMode(CamMode::Stage, 1);
    // This writes the player's stage record unless isTestCombatMode is on, so the mode has to be
    // set before the test is started.
    ChangeCurrentStageIdx(stageIdx);
    auto data = StageDataSet::GetStageData(stageIdx);
    if (!data) {
        Log::e("[CombatMain] stage {} has no row in the stage tables; the view test is not started", stageIdx);
        return;
    }
    startRoutine(MonsterViewTestProc(std::move(view), std::move(data)));
}

// Follows StartStageProc with the background load, the stage lock and the mode check left out, so
// the figure is shown over whatever place is up. The figure is taken by value, which keeps a share
// of it in the routine across its waits.
engine::Routine CombatMain::MonsterViewTestProc(std::shared_ptr<UnitFigure> view, engine::Ref<StageData> data) {
    m_playState = false;
    if (m_combatBg) m_combatBg->SetBgFlow(GetCorvaneSpd());
    co_await loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    bool bossStage = data->stageType() == StageType::BossStage;
    if (bossStage) {
        foundation::SoundManager::playRealSound(foundation::SoundType::BGM, foundation::SoundName::BGM_BATTLE_BOSS);
        foundation::SoundManager::playEffectSound(foundation::SoundName::EFFECT_BOSS_ENTER);
    } else if (m_combatBg) {
        m_combatBg->PlayBgm();
    }
    // Read before BeginStageBattle replaces the type, as in StartStageProc, so it tells whether a
    // boss stage is being left.
    if (m_curStageType == StageType::BossStage && !bossStage) {
        UIManager::hide(UI::Type::BossMain);
        UIManager::hide(UI::Type::BattleInfo);
    }
    StageMonsterInfo::SetTargetUnit(nullptr);
    UpdateHeroGroup(PartyType::Basic, false);
    UpdateEnemyGroup(data->GetMonsterInfoList(), GroupType::enemy_monster);
    // The figure under test takes the first foe's place.
    if (!m_enemyGroup.m_unitList.empty() && !m_enemyGroup.groupCellList.empty())
        m_enemyGroup.m_unitList.front()->TestCustomView(view.get(), m_enemyGroup.groupCellList.front());
    co_await BeginStageBattle(std::move(data), true);
}

// ---- place and ship ----

engine::Routine CombatMain::loadBgObject(std::string key) {
    // Brings up the background for a key and does nothing when that one is already standing. The
    // key is taken by value because the routine can outlast the caller's string. The empty key is
    // dealt with before the template lookup, so it clears the place and is not treated as a
    // missing template.
    auto* bg = m_combatBg.tryGet();
    if (!bg || (bg->bgObject && bg->curResKey == key)) co_return;
    // No key: a battle in a hall of its own, with nothing behind it.
    if (key.empty()) {
        bg->ResetBg();
        co_return;
    }
    // A place without a template is built by the plainBackground hook. If the hook is unset or
    // gives nothing, the background that was there stays.
    if (!shipsTemplate(key)) {
        if (auto made = plainBackground ? plainBackground(key) : nullptr) bg->LoadMapSuccessCallback(key, made.get());
        co_return;
    }
    co_await bg->loadBgObject(key);
}

// Puts the ship on the field and passes its cells to the battle. The ship already standing is
// kept, and its cells are not handed over again. Callers await this before they update the groups.
engine::Routine CombatMain::loadFieldObject(std::string key) {
    auto* field = m_combatField.tryGet();
    if (!field) co_return;
    if (field->combatFieldObj && field->curShipKey == key) co_return;
    auto players = m_playerUnitLayer, enemies = m_enemyUnitLayer;
    if (!shipsTemplate(key)) {
        if (auto made = plainField ? plainField(key) : nullptr)
            field->LoadFieldSuccessCallback(key, players.tryGet(), enemies.tryGet(), made.get());
    } else {
        co_await field->LoadFieldObject(key, players, enemies);
    }
    // The load may take several frames, in which the field can be destroyed, so the pointer from
    // before the wait must not be used; it is fetched anew and the ship on it checked.
    field = m_combatField.tryGet();
    if (!field || !field->combatFieldObj) {
        Log::e("[CombatMain] the ship {} did not load; the crew has nowhere to stand", key);
        co_return;
    }
    SetFieldCells(field->combatFieldObj->playerCells(), field->combatFieldObj->enemyCells());
    m_playerGroup.SetFamiliarCell(field->combatFieldObj->familiarCell);
}

// ---- a content's preparation ----

void CombatMain::StartContentsReadyState(engine::Routine prepare) {
    startRoutine(StartPrepareCombat(std::move(prepare)));
}

// Stops play at once but holds the content's own preparation until a running stage start has let
// go of the lock, so the two do not fill the groups at the same time.
engine::Routine CombatMain::StartPrepareCombat(engine::Routine prepare) {
    m_playState = false;
    StageMonsterInfo::SetTargetUnit(nullptr);
    co_await engine::whileTrue([] { return stageCoroutineLock; });
    co_await std::move(prepare);
}

void CombatMain::StartBossStage(int floor) {
    Log::i("floor: " + std::to_string(floor));
    m_bossStageIdx = floor;
    m_playState = false;
    StageMonsterInfo::SetTargetUnit(nullptr);
    UpdateStageBuff();
    // The boss battle comes through its own mode; the cover only lets a running stage change finish.
    LoadingManager::startLoading(
        LoadingType::Stage,
        [] {
            // The callback captures nothing and finds the root when the cover is up; if the battle
            // was taken down meanwhile, nothing is started.
            if (auto* root = instance()) root->startRoutine(AfterBossStageCover());
        },
        1.0f);
    needPartyUpdate = false;
}

engine::Routine CombatMain::AfterBossStageCover() {
    co_await engine::whileTrue([] { return stageCoroutineLock; });
    co_await engine::endOfFrame();
}

// ---- familiar and pet ----

void CombatMain::UpdateFamiliar(const Familiar* familiar) {
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    if (field) field->PlayFamiliarCellAlarm(true);
    if (familiar && familiar->isLive() && IsIndoorMode()) {
        if (!m_familiar) m_familiar = std::make_shared<CombatFamiliar>();
        m_familiar->UpdateFamiliarInfo(*familiar, m_playerGroup, m_enemyGroup);
        m_familiar->CheckUpdate(*familiar);
        return;
    }
    // The view is reset by hand before the pointer is let go: the object is shared, so dropping
    // this share need not destroy it or take its view away.
    if (m_familiar) m_familiar->ResetView();
    m_familiar = nullptr;
}

// Works as UpdateFamiliar does, with two differences in the test: a pet has no live check, and the
// abyss is allowed besides the indoor modes.
void CombatMain::UpdatePet(const PlayerPet* pet) {
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    if (field) field->PlayPetCellAlarm(true);
    // The pet stands in the pet cell beside the ship, and in the abyss: dropping it in exactly those battles would
    // leave it on no field the player fights on.
    if (pet && (IsIndoorMode() || IsAbyssMode())) {
        if (!m_pet) m_pet = std::make_shared<CombatPet>();
        m_pet->UpdatePetInfo(*pet, m_playerGroup, m_enemyGroup);
        m_pet->CheckUpdate(*pet);
        return;
    }
    if (m_pet) m_pet->ResetView();
    m_pet = nullptr;
}

// ---- the field's light and the abyss's shifts ----

void CombatMain::SetStageLight(const StageData&) { engine::Lighting::globalIntensity = 1.0f; }

// Type 0 stands for no weather. Asking for it outside the stage mode gives 0 as well, which
// switches the object off just as passing false does. The object is made active before the effect
// is played on it.
void CombatMain::PlayWeatherEffect(bool on) {
    auto* weather = weatherController.tryGet();
    if (!weather) return;
    int type = on && m_gameMode == GameMode::Stage ? CombatValue::WEATHER_EFFECT_TYPE() : 0;
    weather->gameObject().setActive(type != 0);
    if (type != 0) weather->PlayWeatherEffect(type);
}

namespace {

/// Moves an object to where it first stood plus an offset, remembering that place on the first move.
void shiftFrom(std::optional<engine::Vec3>& saved, engine::Vec3 now, float x, float y,
               const std::function<void(engine::Vec3)>& set) {
    // The first place is saved once, so offsets do not add up. From x = 2, an offset of 3 gives 5,
    // and a following offset of 1 gives 3, not 6. The depth is taken from the present position, so
    // a change of z in between is kept.
    if (!saved) saved = now;
    set({saved->x + x, saved->y + y, now.z});
}

}  // namespace

// Moves the ship's figure and the crew's layer by the same offset, each from its own saved place.
// Either may be missing; the result is true when at least one was moved. An offset of 0, 0 puts
// them back but keeps the saved places, unlike RestoreCorvanePositionAndVisibility.
bool CombatMain::SetCorvaneOffset(float x, float y) {
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    bool moved = false;
    if (auto* ship = dynamic_cast<CombatShipObject*>(field); ship && ship->tcorvane_spine) {
        auto* figure = ship->tcorvane_spine.tryGet();
        shiftFrom(originalShipPosition, figure->localPosition(), x, y,
                  [figure](engine::Vec3 p) { figure->setLocalPosition(p); });
        moved = true;
    }
    if (auto* layer = field ? field->playerUnitLayer.tryGet() : nullptr) {
        shiftFrom(originalPlayerUnitLayerPosition, layer->localPosition(), x, y,
                  [layer](engine::Vec3 p) { layer->setLocalPosition(p); });
        moved = true;
    }
    return moved;
}

// The cells are moved by their world position, while the ship and the crew's layer use the local
// one. The familiar and the pet are told the new position after each move, as moving the cell
// alone does not tell them.
bool CombatMain::SetFamiliarAndPetCellOffset(float x, float y) {
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    if (!field) return false;
    bool moved = false;
    if (auto* cell = field->familiarCell.tryGet()) {
        shiftFrom(originalFamiliarCellPosition, cell->position(), x, y,
                  [cell](engine::Vec3 p) { cell->setPosition(p); });
        if (m_familiar) m_familiar->UpdatePosition(cell->position().x, cell->position().y, cell->position().z);
        moved = true;
    }
    if (auto* cell = field->petCell.tryGet()) {
        shiftFrom(originalPetCellPosition, cell->position(), x, y, [cell](engine::Vec3 p) { cell->setPosition(p); });
        if (m_pet) m_pet->UpdatePosition(cell->position().x, cell->position().y, cell->position().z);
        moved = true;
    }
    return moved;
}

// True means that a ship object stands on the field, not that its figure and animator were both
// found. The animator is switched along with the figure.
bool CombatMain::SetCorvaneVisibility(bool visible) {
    auto* ship = dynamic_cast<CombatShipObject*>(m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr);
    if (!ship) return false;
    if (auto* figure = ship->tcorvane_spine.tryGet()) figure->setActive(visible);
    if (auto* animator = ship->shipAnimator.tryGet()) animator->setEnabled(visible);
    return true;
}

// Puts back what SetCorvaneOffset moved and forgets the saved places, so the next offset starts
// from wherever the parts stand then. The cells are restored too, but their result is not part of
// the answer.
bool CombatMain::RestoreCorvanePositionAndVisibility() {
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    bool restored = false;
    if (auto* ship = dynamic_cast<CombatShipObject*>(field)) {
        if (auto* figure = ship->tcorvane_spine.tryGet(); figure && originalShipPosition) {
            figure->setLocalPosition(*originalShipPosition);
            figure->setActive(true);
            originalShipPosition.reset();
            restored = true;
        }
        if (auto* animator = ship->shipAnimator.tryGet()) animator->setEnabled(true);
    }
    if (auto* layer = field ? field->playerUnitLayer.tryGet() : nullptr; layer && originalPlayerUnitLayerPosition) {
        layer->setLocalPosition(*originalPlayerUnitLayerPosition);
        originalPlayerUnitLayerPosition.reset();
        restored = true;
    }
    RestoreFamiliarAndPetCellPosition();
    return restored;
}

// Returns each cell to its saved place and tells its companion. The saved place is cleared
// afterwards, so a second call in a row moves nothing and returns false.
bool CombatMain::RestoreFamiliarAndPetCellPosition() {
    auto* field = m_combatField ? m_combatField->combatFieldObj.tryGet() : nullptr;
    if (!field) return false;
    bool restored = false;
    if (auto* cell = field->familiarCell.tryGet(); cell && originalFamiliarCellPosition) {
        cell->setPosition(*originalFamiliarCellPosition);
        if (m_familiar) m_familiar->UpdatePosition(cell->position().x, cell->position().y, cell->position().z);
        originalFamiliarCellPosition.reset();
        restored = true;
    }
    if (auto* cell = field->petCell.tryGet(); cell && originalPetCellPosition) {
        cell->setPosition(*originalPetCellPosition);
        if (m_pet) m_pet->UpdatePosition(cell->position().x, cell->position().y, cell->position().z);
        originalPetCellPosition.reset();
        restored = true;
    }
    return restored;
}

}  // namespace features
