/*
 * Runs the fight against a stage boss, from loading it to the way back to the endless stages.
 * OnBegin reads the boss id and starts StartProc as a routine on combatMain; it loads the place,
 * fills both groups, opens the displays and only then begins the combat. clear and defeat hand the
 * result to StageLogic::BossEnd with one callback for a taken report and one for a failed one.
 * Those callbacks lead back through backToStages, a win normally after its level-up popup.
 * bossModel is set by StartProc and read again once the win is settled. A test combat ends with
 * the base class's part and reports nothing.
 */
#include "features/stage/battle/CombatStageBossState.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"

#include "engine/camera/CameraRig.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/MonsterRecords.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/logic/StageLogic.h"
#include "features/stage/screens/PopupReturnLevelUp.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;

namespace {
constexpr int FIRST_CHAIN_ID = 1;
}  // namespace

// The id has to go in as an int: OnBegin compares the stored type exactly, so the same number held
// as another integer type would be read back as 0.
foundation::FSMParam CombatStageBossState::MakeParam(int bossId) {
    foundation::FSMParam p;
    p.set("bossId", std::any(bossId));
    return p;
}

std::shared_ptr<CombatUnitInfo> CombatStageBossState::BossRecord(const StageBossModel& boss, MonsterModel& monster) {
    return MonsterRecords::LevelledMonsterBoss(monster, boss.level, 0);
}

Ref<StageData> CombatStageBossState::BattlePlace(const StageBossModel& boss) {
    return StageDataSet::GetStageData(boss.unlock_stage);
}

bool CombatStageBossState::UseFastMode() { return foundation::CSave::GetBool(FAST_MODE_KEY, false); }

// A missing parameter, or one of another type, leaves the id at 0. That is not refused here:
// StartProc looks row 0 up like any other and turns back if it finds none.
void CombatStageBossState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    int bossId = 0;
    if (param)
        if (auto* v = param->find("bossId"); v && v->type() == typeid(int)) bossId = std::any_cast<int>(*v);
    combatMain->startRoutine(StartProc(bossId));
}

engine::Routine CombatStageBossState::StartProc(int bossId) {
    auto* root = combatMain;
    bossModel = StageDataSet::GetStageBossModel(bossId);
    // The monster is found by the row's boss_id, not by the id of the row itself.
    auto monster = bossModel ? StageDataSet::getMonsterModel(bossModel->boss_id) : nullptr;
    auto place = bossModel ? BattlePlace(*bossModel) : nullptr;
    // All three are checked before anything is loaded or hidden, so turning back here leaves no
    // half-built fight behind. After this point the routine uses them without further checks.
    if (!bossModel || !monster || !place) {
        Log::e("[CombatStageBossState] stage boss {} has no row, monster or stage; back to the stages", bossId);
        backToStages(nullptr);
        co_return;
    }
    co_await root->loadBgObject(place->bgResKey());
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, foundation::SoundName::BGM_BATTLE_BOSS);
    foundation::SoundManager::playEffectSound(foundation::SoundName::EFFECT_BOSS_ENTER);
    co_await root->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    root->UpdateHeroGroup(PartyDataSet::MakeInfoList(PartyType::StageBoss), true);
    UIManager::hide(UI::Type::EnumInfo);
    UIManager::hide(UI::Type::BottomMenu);
    auto record = BossRecord(*bossModel, *monster);
    // The enemy group gets this one record, and the boss bar below is tied to the first unit of
    // the list.
    root->UpdateEnemyGroup({record}, GroupType::enemy_monster);
    // Effects of interval zero act once, now; those of a positive interval come back on their period, each on its
    // own side.
    ApplyCombatGroupEffects(root->m_playerGroup, root->m_enemyGroup, bossModel->EffectList());
    root->m_playerGroup.RefreshGroup();
    root->m_playerGroup.RestoreHeroGradeEffectCalcs();
    co_await engine::nextFrame();
    root->m_curStageType = StageType::BossStage;
    if (root->m_combatBg) root->m_combatBg->SetBgFlow(0.1f);
    if (root->stageCameraManager) root->stageCameraManager->SetCamMode(CamMode::Boss, 2);
    UIManager::show(UI::Type::BattleInfo, UIBattleInfo::MakeParam(BattleInfoType::StoryBoss, PlayerDataSet::getPlayer(),
                                                                  &root->m_playerGroup, 2, 1));
    // The bar needs a unit to follow, so with an empty enemy group it is not opened and the rest
    // of the start goes on.
    if (!root->m_enemyGroup.m_unitList.empty())
        UIManager::show(UI::Type::BossMain,
                        UIBossMain::MakeParam(root->m_enemyGroup.m_unitList.front(), monster->getName(), 2, 1));
    co_await engine::nextFrame();
    // The cover is taken away a frame after the displays were asked for, so they are not seen
    // opening. The check leaves things alone when no common cover is up. Three seconds then pass
    // before the combat begins.
    if (LoadingManager::GetNowLoading(LoadingType::Common)) LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(3.f);
    // Set before CombatBegin, so the immunity already holds when the fighting starts; 0 or less
    // leaves the group as it is.
    if (int immune = FacilityDataSet::GetKitchenStageImmune(); immune > 0)
        root->m_playerGroup.SetGroupImmuneCount(immune);
    root->CombatBegin();
    root->SetStagePlay(StageType::BossStage);
    // The choice as it stands now: the heads-up opened above switched double speed off, and that is what holds.
    SetFastMode(UseFastMode());
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) hud->SetBattleInfoUpdate(true);
}

// Each call also stores the choice under this mode's own key. UseFastMode reads that key, and
// takes a missing value as off.
void CombatStageBossState::SetFastMode(bool on) {
    CombatState::SetFastMode(on);
    StoreSpeed(FAST_MODE_KEY, on);
}

// Looks at the enemy group's log, while the counts reported beside it come from the player
// group's. Only a count of exactly 1 gives true; 0, 2 or a missing log give false.
bool CombatStageBossState::firstHitKill() const {
    auto* log = CombatLogManager::getCurLog(&combatMain->m_enemyGroup);
    return log && log->hitCount() == 1;
}

void CombatStageBossState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    if (isTestCombatMode) return;
    PlayerDataSet::SaveData(true, false);
    PlayerDataSet::setBeforeReturnPlayerLevel();
    // A missing log does not hold the report back: the three counts go out as 0. The callbacks
    // capture this state, so it has to be there still when the answer comes.
    auto* log = CombatLogManager::getCurLog(&combatMain->m_playerGroup);
    StageLogic::BossEnd(
        true, log ? log->skillCount() : 0, log ? log->critCount() : 0, log ? log->hitCount() : 0, false, firstHitKill(),
        [this](const std::vector<foundation::ResultItemRef>& lines) { AfterClear(lines); },
        [this] { AfterReportFailed(); });
}

void CombatStageBossState::AfterClear(const std::vector<foundation::ResultItemRef>& lines) {
    // A late reply may open no level-up popup, whose close is the way back to the stages: the fight goes back
    // without it.
    if (!leavesInsteadOfResult([this] { AfterLevelUpFinished(); }))
        UIManager::show(UI::Type::ReturnLevelUp,
                        PopupReturnLevelUp::MakeParam([this] { AfterLevelUpFinished(); }, lines));
    // Published on both paths, whether the popup was opened or the fight is being left without it.
    MM::pub(MMKey::StageBossFinish);
}

// The id is copied out first, because the work below runs only once the loading cover is up and
// the mode has changed. The level is read after AfterStageClear and picks one offer: at 6 the
// chain if its row exists, at 4 the first purchase, otherwise the general check. The calendars are
// looked at in addition, whichever offer was picked; without a player the level counts as 0.
void CombatStageBossState::AfterLevelUpFinished() {
    int bossId = bossModel ? bossModel->id : 0;
    backToStages([bossId] {
        ContentsLogic::AfterStageClear(bossId, true);
        auto player = PlayerDataSet::getPlayer();
        int level = player ? player->level : 0;
        if (level == 6) {
            // The first step-up chain is offered as soon as the catalogue is fresh.
            InAppLogic::Page([] {
                if (InAppDataSet::GetChainModel(FIRST_CHAIN_ID))
                    UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(FIRST_CHAIN_ID));
            });
        } else if (level == 4) {
            UIManager::show(UI::Type::PopupFirstPurchase);
        } else {
            InAppLogic::checkViewPopup(nullptr);
        }
        // A calendar of the first days that this level opens shows itself.
        for (auto& row : AttendanceDataSet::GetNewbieModelList())
            if (row->unlockType == MissionObjective::PlayerLevelTotal && row->unlock_value == level &&
                AttendanceDataSet::IsNewbiePassUnlock(row->id)) {
                // Only the first matching calendar is shown, even if several rows open at this
                // level.
                UIManager::show(UI::Type::AttendanceNewbie, PopupAttendanceNewbie::MakeParam(row->id));
                break;
            }
    });
}

void CombatStageBossState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (isTestCombatMode) return;
    // An expiry of 0 means no time limit, so such a defeat is never a time-out. With an expiry of
    // 60, a game time of 60 already counts as one and 59 does not.
    bool timeOut = combatMain->m_stageExpireAt > 0 && combatMain->m_gameTime >= combatMain->m_stageExpireAt;
    auto* log = CombatLogManager::getCurLog(&combatMain->m_playerGroup);
    StageLogic::BossEnd(
        false, log ? log->skillCount() : 0, log ? log->critCount() : 0, log ? log->hitCount() : 0, timeOut,
        firstHitKill(), [this](const std::vector<foundation::ResultItemRef>& lines) { AfterDefeat(lines); },
        [this] { AfterReportFailed(); });
}

// The result lines are not shown after a defeat. The tip waits until the mode has changed, so it
// belongs to the stages and not to the lost fight.
void CombatStageBossState::AfterDefeat(const std::vector<foundation::ResultItemRef>&) {
    MM::pub(MMKey::StageBossFinish);
    backToStages([] {
        DefeatTipManager::SetDefeatFlag();
        DefeatTipManager::ShowDefeatTip();
    });
}

void CombatStageBossState::AfterReportFailed() {
    Log::w("[CombatStageBossState] the boss's result was not taken; back to the stages");
    MM::pub(MMKey::StageBossFinish);
    backToStages(nullptr);
}

// The mode changes before `then` runs, so whatever `then` opens comes up over the stages.
// CombatMain is looked up again once the cover is up instead of being captured, since the battle
// may be gone by then; `then` runs even so. An empty `then` is allowed and simply skipped.
void CombatStageBossState::backToStages(std::function<void()> then) {
    auto back = [then = std::move(then)] {
        LoadingManager::startLoading(LoadingType::Common, [then] {
            if (auto* root = CombatMain::instance()) root->changeFSMState(GameMode::Stage);
            if (then) then();
        });
    };
    // Inside a late reply the stages' own screens (the bottom menu, the holdings) could not open over the stage
    // coming back: the way back is taken a frame later, outside the reply, by the fights' shared step.
    if (!leavesInsteadOfResult(back)) back();
}

void CombatStageBossState::OnEnd() {
    CombatState::OnEnd();
    // The boss bar and the heads-up display stay under the loading cover: the stage that starts next puts them away.
    UIManager::show(UI::Type::EnumInfo);
    // The menu comes back with the tab screen it showed before the fight.
    UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
}

}  // namespace features
