/*
 * Runs the endless stages, one after another, without leaving this state between them. On a win,
 * clear pays the metal, reports the stages that need it and lets AfterWin choose and start the
 * next one; defeat reports, records and starts an earlier stage, or the same one after a boss.
 * Both hand over to StartStage on combatMain. A party change arrives as a message at the static
 * onPartyChange, which finds the running state through `current`; OnBegin sets that pointer, and
 * OnEnd or the destructor clears it.
 */
#include "features/stage/battle/CombatStageState.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/battle/CombatStageParticle.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/DefeatTipManager.h"
#include "features/stage/logic/StageLogic.h"
#include "features/stage/screens/StageResourceToast.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Log;
using foundation::MM;
using foundation::MMKey;

namespace {
// Null whenever no endless stage state is running; a party change that arrives then is ignored.
CombatStageState* current = nullptr;
}

void CombatStageState::onPartyChange() {
    if (current) current->PartyChangeAndRestartStage();
}

void CombatStageState::OnBegin(const foundation::FSMParam* param) {
    startup::GameSafeModeLogic::SetSafeLock(false);
    platform::PluginManager::LogEvent("log_game_mode_stage_combat", false);
    CombatState::OnBegin(param);
    // Set before the subscription, so a message finds its state from the start.
    current = this;
    MM::sub(MMKey::PartyChange, &CombatStageState::onPartyChange);
    // On the first entry the stage mode is not started from here.
    if (!combatMain->isFirst) combatMain->StartStageMode();
    playWeather(true);
}

void CombatStageState::playWeather(bool on) {
    // The stage's weather of its combat value; a background's own weather systems play as their background says.
    if (auto* root = CombatMain::instance()) root->PlayWeatherEffect(on);
}

// After a normal OnEnd the pointer no longer names this state and nothing is left to undo. The
// check also protects a newer state: the handler is shared, so unsubscribing here would cut that
// one off as well.
CombatStageState::~CombatStageState() {
    // A battle scene unloaded in the middle of the stage (a logout) never ends its state.
    if (current != this) return;
    MM::unsub(MMKey::PartyChange, &CombatStageState::onPartyChange);
    current = nullptr;
}

void CombatStageState::OnEnd() {
    startup::GameSafeModeLogic::SetSafeLock(true);
    CombatState::OnEnd();
    CombatEffectManager::ResetCombatEffect();
    MM::unsub(MMKey::PartyChange, &CombatStageState::onPartyChange);
    if (current == this) current = nullptr;
    playWeather(false);
}

void CombatStageState::PartyChangeAndRestartStage() {
    // The lobby's own figures follow the change; the hidden stage goes on with the crew it has.
    if (CombatLobbyMain::isLobbyState()) return;
    // While a stage is changing or play is off, the change is only marked and the player is told
    // that it waits for the next stage. Otherwise the current stage is started again at once,
    // under the same index.
    if (CombatMain::isStageChangeProc() || !CombatMain::isPlaying()) {
        combatMain->SetPartyUpdated(true);
        UIManager::playToast(
            foundation::Locale::get("FORMATION.PARTY_CHANGE_NEXT_STAGE", "Changes will applied in the next stage."));
        return;
    }
    combatMain->StartStage(CombatMain::m_curStageIdx(), true);
}

void CombatStageState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    // A test combat repeats the same stage: no metal, no report, no save and no record.
    if (isTestCombatMode) {
        combatMain->StartStage(CombatMain::m_curStageIdx(), false);
        MM::pub(MMKey::StageClear);
        return;
    }
    // Stage and type are copied now because AfterWin starts the next stage, while the report and
    // the record have to name the one just won.
    int stage = CombatMain::m_curStageIdx();
    StageType type = combatMain->m_curStageType;
    BBNumber metal = StageDataSet::GetStageClearMetal(stage);
    // Added before the branches below, so each of their saves comes after the metal has been paid.
    if (auto resource = PlayerDataSet::playerResource()) resource->AddMetal(metal);
    Log::d("curStageType: " + std::string(engine::enumName(type)));
    auto player = PlayerDataSet::getPlayer();
    int level = player ? player->level : 1;
    // The reports go out first; the save comes after the progress has moved on, so the stage saved (and synced) is
    // the one about to be played.
    if (type == StageType::EliteStage) {
        StageLogic::EliteProgression(stage, true, nullptr);
        AfterWin(metal, stage);
        // Three cases follow from the type, the stage and the level. An elite stage is always
        // reported. A normal one is reported only if it is a multiple of 5 within the early limit
        // and the player is at level 1 or below: stage 5 at level 1 is, if the limit reaches it,
        // but stage 5 at level 2 and stage 6 are not. The rest move on without a report.
        PlayerDataSet::SaveData(true, false);
    } else if (stage <= EARLY_STAGE_LIMIT && stage % 5 == 0 && level <= 1) {
        StageLogic::stageProgression(stage, true, nullptr);
        AfterWin(metal, stage);
        PlayerDataSet::SaveData(false, false);
    } else {
        AfterWin(metal, stage);
        if (stage % 100 == 99) {
            bool firstTime = player && player->max_stage < stage;
            PlayerDataSet::SaveData(firstTime, firstTime);
        } else {
            PlayerDataSet::SaveData(false, false);
        }
    }
    recordBattle(true, stage);
    MM::pub(MMKey::StageClear);
}

// Pays nothing itself: the metal has been added by clear, and the amount is used here for the
// toast and the burst.
void CombatStageState::AfterWin(const BBNumber& metal, int stageIdx) {
    if (stageIdx % 100 == 0) platform::PluginManager::LogEvent(fmt::format("stage_clear_{}", stageIdx), false);
    StageResourceToast::PlayMetalToast(metal);
    // The metal flies from where the foes stood to the top of the menu below.
    auto* field = combatMain->m_combatField ? combatMain->m_combatField->combatFieldObj.tryGet() : nullptr;
    // The burst is decoration: without a field, a first cell or the main screen it is left out and
    // the stage moves on all the same.
    auto cells = field ? field->enemyCells() : std::vector<StageCell*>{};
    if (!cells.empty() && cells.front() && startup::UIMain::instance) {
        auto top = startup::UIMain::instance->GetBelowTransformTopPos();
        CombatStageParticle::PlayStageParticle(CombatStageParticle::KIND_METAL, cells.front()->position(),
                                               {top.x, top.y, 0}, metal, false);
    }
    // After stage 12 comes 13, or 14 if the skip roll hits. If 13 is an elite stage no roll is
    // made, and if 14 is one the skip still lands there.
    int next = stageIdx + 1;
    // An elite stage is never skipped over; a skip may land on one. Without any skip chance nothing is rolled: a
    // draw of exactly 0 would otherwise skip a stage the player had no chance to skip.
    if (StageModel::GetStageType(next) != StageType::EliteStage) {
        float p = static_cast<float>(
            foundation::FeatureTypeManager::getValue(foundation::FeatureType::IncStageSkipProb).toDouble());
        if (p > 0 && foundation::ZUtil::isHit(p)) {
            MM::pub(MMKey::StageSkip);
            next = stageIdx + 2;
        }
    }
    // The record is raised to the stage won, not to one that was skipped or is about to start.
    StageDataSet::UpdateMaxStage(stageIdx);
    combatMain->SetBossStageAvailable(false);
    combatMain->StartStage(next, false);
}

// Starts exactly the stage it is given, with no metal, no skip roll and no change to the highest
// stage.
void CombatStageState::AfterWinBoss(int stageIdx) {
    Log::i("curStageIdx: " + std::to_string(stageIdx));
    combatMain->StartStage(stageIdx, false);
}

void CombatStageState::defeat(bool isTestCombatMode) {
    // Marked before the test check, so it holds for a test combat too.
    combatMain->SetPartyUpdated(true);
    CombatState::defeat(isTestCombatMode);
    if (isTestCombatMode) return;
    PlayerDataSet::SaveData(false, false);
    int stage = CombatMain::m_curStageIdx();
    // Recorded before any StartStage below, while the log and the enemy group are still those of
    // the lost fight.
    recordBattle(false, stage);
    int back = CombatValue::BACK_STAGE_COUNT();
    combatMain->SetBossStageAvailable(false);
    // An elite defeat is reported and then steps back like a normal one. A boss defeat is reported
    // the same way, but returns early and starts the same stage again under a transparent cover,
    // with the tip flagged.
    switch (combatMain->m_curStageType) {
        case StageType::EliteStage:
            StageLogic::EliteProgression(stage, false, nullptr);
            break;
        case StageType::BossStage:
            StageLogic::EliteProgression(stage, false, nullptr);
            DefeatTipManager::SetDefeatFlag();
            foundation::LoadingManager::startLoading(foundation::LoadingType::Transparent);
            combatMain->StartStage(stage, true);
            return;
        default:
            break;
    }
    // Never goes below stage 1: with a step of 3, stage 20 goes back to 17 and stage 2 to 1.
    combatMain->StartStage(std::max(1, stage - back), true);
}

// Takes the first unit marked as a boss. A group without one answers with its first unit's health,
// and an empty group with zero; units without a record are passed over in the search.
BBNumber CombatStageState::GetCurrentBossMaxHp() const {
    auto& units = combatMain->m_enemyGroup.m_unitList;
    if (units.empty()) return BBNumber::Zero;
    for (auto& u : units)
        if (u->unit_info && u->info().isBossMonster()) return u->GetStat(foundation::StatType::MaxHp);
    return units.front()->GetStat(foundation::StatType::MaxHp);
}

// Without a log for the player group nothing is recorded. The battle power is that of the Basic
// party.
void CombatStageState::recordBattle(bool isWin, int stage) const {
    auto* log = CombatLogManager::getCurLog(&combatMain->m_playerGroup);
    if (!log) return;
    StageBattleRecordLogic::TryRecordMainStageBattle(
        isWin, stage, log->GetBattleSeconds(), log->getTotalDmg(), GetCurrentBossMaxHp(),
        PartyDataSet::GetBattlePower(PartyType::Basic), log->getTotalWoundExtra(), log->getTotalFrostbiteExtra());
}

}  // namespace features
