// The farm boss fight: its ready state builds the field, the party and the boss; its fight state runs the timed
// fight and reports how far the damage got.
#include "features/contents/farm/battle/CombatFarmStates.h"

#include <fmt/format.h>
#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/contents/dungeons/battle/CombatWastelandStates.h"
#include "features/contents/farm/battle/FarmBossUnit.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Log;
using foundation::StatType;

// Turns a farm boss table row into a unit record. The look is derived from the row first, then its
// attribute and skill are set from the farm's own columns, and the base stats are handed over
// unscaled.
UnitInfoRef FarmBossUnitInfo(FarmBossMonsterModel& row) {
    auto look = BossLook::Of(row, CombatUnitType::farm_boss);
    look.attribute = foundation::ZUtil::stringToEnum(row.attribute, foundation::Attribute::Fire);
    look.skillId = row.combat_skill_id;
    return MakeBossRecord(row, look, row.base_atk, row.base_def, row.base_hp, row.base_penetration);
}

// ---- ready ----

void CombatFarmReadyState::OnBegin(const foundation::FSMParam* param) {
    // The mode is switched on before the base state begins, so whatever that runs already sees a
    // farm boss battle. ReturnToLobby and the fight's OnEnd switch it off again.
    FarmDataSet::SetFarmBossBattleMode(true);
    LevelBossReadyState::OnBegin(param);
}

void CombatFarmReadyState::BeforeGroups(CombatMain& main) {
    if (auto* cameras = main.stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Stage, 1);
}

// Without a chosen stage it falls back to boss 1 and a level limit of 0. It returns false when the
// tables lack the boss, before the enemy group has been changed.
bool CombatFarmReadyState::PlaceBoss(CombatMain& main) {
    auto stage = FarmDataSet::BattleStage();
    int bossId = stage ? stage->monster_id : 1;
    auto row = FarmDataSet::GetBossMonsterModel(bossId);
    if (!row) {
        Log::e(fmt::format("[CombatFarmReadyState] the farm tables have no boss {}", bossId));
        return false;
    }
    main.UpdateEnemyGroup({FarmBossUnitInfo(*row)}, GroupType::enemy_monster);
    // The unit can be fetched only after UpdateEnemyGroup has built it from the record. The cast
    // guards against an empty reference or a first unit of another class, which then goes without
    // these farm settings.
    const auto& units = main.m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (auto* boss = dynamic_cast<FarmBossUnit*>(units.front().tryGet())) {
            boss->SetBossBaseStat(row->base_hp, row->base_atk);
            boss->SetMonsterLevelMax(stage ? stage->monster_level_max : 0);
            // The animation is set up before its controller is tested and told to play the ready
            // pose.
            boss->InitBossAnim();
            if (boss->bossAnimController) boss->bossAnimController->PlayReadyState();
        }
    if (main.m_combatBg) main.m_combatBg->SetBgFlow(0.1f);
    return true;
}

// Uses the same exit as a finished fight, so the battle mode set in OnBegin does not stay on.
void CombatFarmReadyState::LeaveWithoutBoss() { CombatFarmState::ReturnToLobby(); }

// ---- the fight ----

FarmBossUnit* CombatFarmState::boss() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<FarmBossUnit*>(units.front().tryGet());
}

void CombatFarmState::OnBegin(const foundation::FSMParam* param) {
    // Cleared before the base begins, so that anything it sets up through ShowFightScreens is not
    // wiped afterwards.
    curBossUnit = nullptr;
    playerBattleInfo = nullptr;
    _won = true;
    LevelBossFightState::OnBegin(param);
}

bool CombatFarmState::SavedFastMode() const {
    // A player with no saved choice starts at normal speed. SetFastMode stores under this same
    // key, so the two must change together.
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    return useFastMode;
}

void CombatFarmState::ShowFightScreens() {
    auto* main = combatMain;
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 0);
    if (main->m_combatBg) main->m_combatBg->SetBgFlow(0.1f);
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::FarmBoss, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1),
        true);
    // The screen has to be shown before it can be fetched. The boss follows, and without one the
    // method stops here with the battle info up but no boss bar.
    playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    curBossUnit = boss();
    if (!curBossUnit) return;
    if (curBossUnit->bossAnimController) curBossUnit->bossAnimController->PlayInit();
    ShowBossBar(curBossUnit->unit_info ? curBossUnit->unit_info->m_unitName : std::string());
}

ParamRef CombatFarmState::BossBarParam(engine::Ref<LevelingBossUnit> bossUnit, const std::string& title) const {
    return UIBossMainFame::MakeParam(std::move(bossUnit), title, 2, 1);
}

// The boss sleeps through the count-in and wakes as the fight starts.
void CombatFarmState::BeforeCombatBegin() {
    if (auto* b = boss()) b->ChangeState(CombatUnitState::idle);
}

void CombatFarmState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatFarmState::clear(bool isTestCombatMode) {
    _won = true;
    LevelBossFightState::clear(isTestCombatMode);
}

void CombatFarmState::defeat(bool isTestCombatMode) {
    // The outcome is recorded before the base handler runs, so code reached from there sees the
    // loss; clear does the same for a win.
    _won = false;
    LevelBossFightState::defeat(isTestCombatMode);
}

int CombatFarmState::ReportedAttackLevel() const {
    auto* b = boss();
    // The reported level is never below 1: a boss at level 0 or no boss at all gives 1, while
    // level 37 is reported as 37.
    return std::max(1, b ? b->curLevel : 1);
}

float CombatFarmState::ReportedClearTime() const {
    float limit = CombatMain::GetStageExpireTime(StageType::FarmBoss);
    // The time used is the limit minus what remains: with a limit of 180 seconds and 45.5 left,
    // the report says 134.5.
    return limit - static_cast<float>(combatMain->GetRemainStageTime());
}

// Plays the boss's switch-off animation, reports the result and shows the popup once the reply is
// in. Level and time are worked out as the call is made, so the reply does not depend on the boss
// still standing in the group.
void CombatFarmState::BattleEnd(bool isWin) {
    if (auto* b = boss(); b && b->bossAnimController) b->bossAnimController->PlayOff();
    auto stage = FarmDataSet::BattleStage();
    int stageId = stage ? stage->id : 1;
    auto back = [] { ReturnToLobby(); };
    FarmLogic::BattleEnd(
        FarmDataSet::BossBattleId(), ReportedClearTime(), ReportedAttackLevel(), stageId, isWin,
        [isWin, back](const FarmLogic::Lines& lines) {
            if (leavesInsteadOfResult(back)) return;
            UIManager::show(UI::Type::BattleResultFarm, PopupBattleResultFarm::makeParam(isWin, lines));
        },
        back);
}

void CombatFarmState::ReturnToLobby() {
    UIManager::hide(UI::Type::UIBossMainFame);
    UIManager::hide(UI::Type::BattleInfo);
    // Switched off before the lobby is entered again, so the page does not open in battle mode.
    FarmDataSet::SetFarmBossBattleMode(false);
    PageWorldmapFarmBattle::ReenterLobby();
}

void CombatFarmState::OnEnd() {
    LevelBossFightState::OnEnd();
    // Repeated here for a fight that ends without passing through ReturnToLobby. The pointers are
    // dropped too, since the unit and the screen are not owned by this state.
    FarmDataSet::SetFarmBossBattleMode(false);
    curBossUnit = nullptr;
    playerBattleInfo = nullptr;
}

void installFarmBattle() {
    // The farm boss is drawn with the golem's controller: asleep, waking and switched off.
    CombatUnitView::ControllerMakers[CombatUnitType::farm_boss] =
        [](engine::GameObject& spine) -> TarrantAnimController& {
        return spine.addComponent<WastelandBossController>();
    };
    // Each mode gets a maker that builds a new state for the CombatMain passed in, so the fields
    // of one state object are not shared with another. Ready and fight differ in their state type
    // but use the same combat type.
    CombatMain::RegisterState(GameMode::FarmReady, [](CombatMain& root) {
        return std::make_shared<CombatFarmReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::Farm, [](CombatMain& root) {
        return std::make_shared<CombatFarmState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
