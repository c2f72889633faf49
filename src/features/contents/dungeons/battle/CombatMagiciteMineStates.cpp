/*
 * Turns damage dealt to crystals into levels of a boss that never stands on the field, and ends
 * the fight when that boss reaches the stage's clear level. Each blow on a crystal is passed
 * through a static entry to the shared boss counter, which raises its level and calls back into
 * the running fight state through the static instance pointer. A clear and a time-out both report
 * the level reached, once per fight. The result screen needs two flags, the applied reply and the
 * finished fall of the crystals, and whichever comes second opens it.
 */
#include "features/contents/dungeons/battle/CombatMagiciteMineStates.h"

#include <fmt/format.h>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/contents/dungeons/logic/MagiciteMineLogic.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/StageResourceToast.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;

namespace {

// Null when the unit has no view yet or the provider knows none for it, so callers must check.
CombatUnitView* viewOf(CombatUnit& unit) {
    return unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
}

// Prefers the centre of the combat view, then that of the plain unit view, and falls back to the
// origin for a unit with neither.
engine::Vec3 centreOf(CombatUnit& unit) {
    if (auto* view = viewOf(unit)) return view->GetCenterPos();
    return unit.unitView ? unit.unitView->CenterPos() : engine::Vec3{};
}

void enterMineLobby() { ContentLobby::Enter(GameMode::MagiciteReady, PartyType::MagiciteMine, UI::Type::MagiciteMine); }

}  // namespace

// ---- the crystals and the boss that counts their damage ----

bool MagiciteCrystal::TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool) {
    // The blow is counted on the boss and false is returned whatever its size, so damage alone
    // never brings a crystal down.
    CombatMagiciteMineState::AddDmg(attacker, damage);
    auto p = centreOf(*this);
    CombatEffectManager::PlayFx("fx_prefab/fx_magicitecrystal_hit.prefab", p.x, p.y, p.z, 1);
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "effect_coast_dig1_3");
    return false;
}

void MagiciteCrystal::DoDie() {
    CombatUnit::DoDie();
    DieProc_02();
}

void MagiciteCrystal::DieProc_02() {
    if (auto* view = viewOf(*this)) {
        // Only the flagged cat with a "dead" animation takes this branch: it plays once on track 0
        // and "promote" is queued behind it as a loop. Every other unit plays the view's ordinary
        // death.
        if (auto* skel = view->skeleton(); isBoss && skel && skel->hasAnimation("dead")) {
            skel->state().setAnimation(0, "dead", false);
            if (skel->hasAnimation("promote")) skel->state().addAnimation(0, "promote", true);
        } else {
            view->PlayDie(false);
        }
    }
    // The gain toast rises from the unit's centre, where its death effect plays.
    auto p = centreOf(*this);
    StageResourceToast::SetPosition(p);
    CombatEffectManager::PlayFx("fx_prefab/fx_magicitecrystal_death.prefab", p.x, p.y, p.z, 1);
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_magicite_crystal_hit.wav");
}

MagiciteMineBossUnit::MagiciteMineBossUnit(const MagiciteMineStageModel& row) {
    // Never placed in a group, so no record binds it a stat: the boss bar still reads its shield from one.
    stat = std::make_unique<CombatStat>();
    curLevel = 1;
    prevTotalDmg = totalDmg = maximumDmg = bossBaseAtk = BBNumber::Zero;
    bossBaseHp = row.base_hp;
    clearLevel = row.level;
    // CalcMineHp gives `base_hp` for any level, so each level costs the same amount of damage.
    nextLevelDmg = CalcMineHp(2);
}

float MagiciteMineBossUnit::GetCurHpRatio() {
    // Guards the division below against a stage whose `base_hp` is zero.
    if (nextLevelDmg <= BBNumber::Zero) return 0;
    // The share of the current level still to be dealt: with a `base_hp` of 100 and 130 damage in
    // total, one level is paid off, so the ratio is 1 - (130 - 100) / 100 = 0.7.
    return 1 - static_cast<float>((totalDmg - prevTotalDmg) / nextLevelDmg);
}

bool MagiciteMineBossUnit::TakeDmgAndCheckDie(CombatUnit*, const BBNumber& damage, bool) {
    // Blows outside play, or after the clear level is reached, are not counted; this also keeps
    // later hits from asking for a second clear.
    if (!CombatMain::isPlaying() || curLevel >= clearLevel) return false;
    if (damage > maximumDmg) maximumDmg = damage;
    totalDmg += damage;
    UpdateLevel();
    return false;
}

void MagiciteMineBossUnit::UpdateLevel() {
    // One heavy blow can pass several levels, hence the loop. With a `base_hp` of 100 and a clear
    // level of 3, a total of 250 goes from level 1 to 2 to 3 and clears. A total of exactly 200
    // stops at level 2 with an empty bar, because a level is passed only by more than its cost.
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        prevTotalDmg += nextLevelDmg;
        curLevel += 1;
        // Stops at the clear level exactly, so surplus damage never pushes the reported level
        // beyond it.
        if (curLevel >= clearLevel) break;
        nextLevelDmg = CalcMineHp(curLevel);
        // With a cost of zero the threshold would never move, and a single blow would run straight
        // up to the clear level.
        if (nextLevelDmg <= BBNumber::Zero) break;
    }
    if (curLevel >= clearLevel) ClearProc();
}

void MagiciteMineBossUnit::ClearProc() { CombatMagiciteMineState::DoClear(); }

// ---- the fight ----

CombatMagiciteMineState::~CombatMagiciteMineState() {
    // The pointer is dropped only if it is still this state's, since a newer fight may already
    // have put itself there.
    if (instance == this) instance = nullptr;
}

void CombatMagiciteMineState::AddDmg(CombatUnit* attacker, const BBNumber& damage) {
    // Blows that land before SetupRoutine has built the first boss are dropped.
    if (bossUnit) bossUnit->TakeDmgAndCheckDie(attacker, damage, true);
}

void CombatMagiciteMineState::DoClear() {
    if (instance) instance->clear(false);
}

void CombatMagiciteMineState::OnBegin(const foundation::FSMParam* param) {
    // Set before anything else so that DoClear and the check in ClearRoutine find the fight now
    // running.
    instance = this;
    platform::PluginManager::LogEvent("log_game_mode_magicite_combat", false);
    CombatState::OnBegin(param);
    foundation::logBegin("CombatMagiciteDungeonState", param);
    _reported = _replied = _fallen = false;
    playerMine = MagiciteMineDataSet::GetPlayerMagiciteMine();
    int stage = 1;
    if (playerMine)
        stage = playerMine->battle_stage;
    else
        Log::e("MagiciteMineDataSet.GetPlayerMagiciteMine() is null. Mine stage is force to level 1. check this out");
    // Kept in a static because SetupRoutine builds the boss from it; the null check below must
    // therefore come before the routine starts.
    mineStageModel = MagiciteMineDataSet::GetStageModel(stage);
    if (!mineStageModel) {
        // A stage the tables lack cannot be fought: back to the mine's page, which the player left.
        Log::e(fmt::format("[CombatMagiciteMineState] the mine tables have no stage {}", stage));
        LoadingManager::endLoading(LoadingType::Common);
        enterMineLobby();
        return;
    }
    combatMain->startRoutine(SetupRoutine(this, mineStageModel->MakeMineUnitInfoList()));
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_magicitemine_battle");
}

engine::Routine CombatMagiciteMineState::SetupRoutine(CombatMagiciteMineState* self, std::vector<UnitInfoRef> units) {
    auto* main = self->combatMain;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    co_await engine::seconds(1);
    UIManager::hide(UI::Type::MagiciteMine);
    co_await main->loadBgObject("");
    co_await main->loadFieldObject(MAGICITE_MINE_BG_KEY);
    main->UpdateHeroGroup(PartyType::MagiciteMine, true);
    main->UpdateEnemyGroup(units, GroupType::enemy_monster);
    // Must exist before the boss bar opens, which is handed this very object. A new one is made
    // for each fight, so level and damage start afresh.
    bossUnit = std::make_shared<MagiciteMineBossUnit>(*mineStageModel);
    const auto& enemies = main->m_enemyGroup.GetAllUnitList();
    // The miner cat is expected as the first enemy; the flag changes only how it falls, not how it
    // takes damage.
    if (!enemies.empty())
        if (auto* cat = dynamic_cast<MagiciteCrystal*>(enemies.front().tryGet())) cat->SetBossCat();
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Stage, 1);
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::MagiciteMine, PlayerDataSet::getPlayer(), &main->m_playerGroup, 1, 1));
    UIManager::show(UI::Type::BossMain_Wasteland,
                    UIBossMain_Wasteland::MakeParam(
                        engine::Ref<LevelingBossUnit>(bossUnit),
                        foundation::Locale::get("MAGICITEMINE.MONSTER", "마석광산 보스 - 디폴트"), 2, 1, false));
    LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(1);
    // Combat begins a second after the cover lifts, and stage play is set two seconds after that,
    // followed by the stored speed and the running info screen.
    main->CombatBegin();
    co_await engine::seconds(2);
    main->SetStagePlay(StageType::MagiciteMine);
    self->SetFastMode(useFastMode);
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) hud->SetBattleInfoUpdate(true);
}

void CombatMagiciteMineState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatMagiciteMineState::report(bool waitForFall) {
    if (_reported) return;
    _reported = true;
    // Without a fall to wait for, as on a time-out, this half counts as done at once and the reply
    // alone opens the result.
    _fallen = !waitForFall;
    int battleId = playerMine ? playerMine->battle_id : 0;
    int level = bossUnit ? bossUnit->curLevel : 1;
    // The result waits for both the applied reply and the crystals' fall; a refused end goes back to the page.
    MagiciteMineLogic::BattleEnd(
        battleId, level,
        [this] {
            // On leaving for the page _replied stays false, so a fall that finishes later cannot
            // open the result over it.
            if (leavesInsteadOfResult(&enterMineLobby)) return;
            _replied = true;
            afterBattleEnd();
        },
        [] { enterMineLobby(); });
}

// The result waits for the end reply as well as the fall: it reads the rewards that reply brings, and opened first
// it would show none.
void CombatMagiciteMineState::afterBattleEnd() {
    if (_replied && _fallen) UIManager::show(UI::Type::MagiciteMineBattleResult, UIBattleResultBase::makeParam(true));
}

void CombatMagiciteMineState::clear(bool isTestCombatMode) {
    // Checked before the base runs, so a clear that comes after a report has no effect at all.
    if (_reported) return;
    CombatState::clear(isTestCombatMode);
    // Play stops before the report, so TakeDmgAndCheckDie should count no further blows while the
    // crystals fall.
    CombatMain::ChangePlayState(false);
    report(true);
    combatMain->startRoutine(ClearRoutine(this));
}

engine::Routine CombatMagiciteMineState::ClearRoutine(CombatMagiciteMineState* self) {
    // A copy of the list, so that changes to the group while units die cannot disturb the loop.
    std::vector<UnitRef> units = self->combatMain->m_enemyGroup.GetAllUnitList();
    for (auto& u : units)
        if (auto* unit = u.tryGet()) unit->DoDie();
    co_await engine::seconds(2);
    // During the two seconds the fight may have ended and this state may be gone, so only the
    // pointer is compared before self is touched again.
    if (instance != self) co_return;
    self->_fallen = true;
    self->afterBattleEnd();
}

void CombatMagiciteMineState::defeat(bool isTestCombatMode) {
    if (_reported) return;
    CombatState::defeat(isTestCombatMode);
    if (isTestCombatMode) return;
    // A time-out is no loss: the level reached is reported as a clear's would be.
    report(false);
}

void CombatMagiciteMineState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BattleInfo);
    UIManager::hide(UI::Type::BossMain_Wasteland);
    UIManager::hide(UI::Type::MagiciteMineBattleResult);
    // From here a ClearRoutine still waiting finds another instance, or none, and stops without
    // opening a result.
    if (instance == this) instance = nullptr;
}

// Pairs each mode with a factory for its state; the ready state names MagiciteCombat as the mode
// that follows it.
void installMagiciteMineBattle() {
    CombatMain::RegisterState(GameMode::MagiciteReady, [](CombatMain& root) {
        return std::make_shared<CombatMagiciteMineReadyState>(root, CombatStateType::Ready, CombatType::GroundBattle);
    });
    CombatMain::RegisterState(GameMode::MagiciteCombat, [](CombatMain& root) {
        return std::make_shared<CombatMagiciteMineState>(root, CombatStateType::Combat, CombatType::GroundBattle);
    });
}

}  // namespace features
