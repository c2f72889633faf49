/*
 * Carries the timed wasteland fight from the resting golem to its result screen. The ready state
 * places the golem from its table row and poses it; the fight state wakes it, shows its bar and at
 * the end sends a report built from the combat log. In between, damage feeds UpdateLevel, which
 * raises the golem's level, adds time to the stage and finally sets off berserk. Both states take
 * the golem to be the first unit of the enemy group, and it reaches its animations through a
 * controller pointer that InitBossAnim must fill first.
 */
#include "features/contents/dungeons/battle/CombatWastelandStates.h"

#include <fmt/format.h>
#include <algorithm>
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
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
using foundation::StatType;

namespace {

// Null while the unit has no view, so callers have to check the result.
CombatUnitView* viewOf(CombatUnit& unit) {
    return unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
}

void enterWastelandLobby() { ContentLobby::Enter(GameMode::WastelandReady, PartyType::Wasteland, UI::Type::Wasteland); }

}  // namespace

// ---- the golem's controller ----

bool WastelandBossController::HasAnimation(const std::string& name) const {
    // A missing skeleton or missing skeleton data answers false, which sends callers to their
    // plain animation instead of failing.
    auto* skel = skeletonAnimation();
    return skel && skel->skeletonData && skel->skeletonData->findAnimation(name) != nullptr;
}

std::string WastelandBossController::ResolveAnimation(const std::vector<std::string>& candidates) const {
    // The order of the names is the order of preference, so the special animation goes first and
    // the plain one last.
    for (auto& name : candidates)
        if (HasAnimation(name)) return name;
    // This name is returned without a check, so a skeleton for this controller is expected to have
    // "idle".
    return "idle";
}

bool WastelandBossController::IsIdle() const { return std::ranges::find(idleAnimList, curState) != idleAnimList.end(); }

bool WastelandBossController::IsAttack() const {
    return std::ranges::find(attackAnimList, curState) != attackAnimList.end();
}

void WastelandBossController::Idle() {
    // The general's pose is chosen before berserk is looked at, so a general never shows the
    // berserk idle.
    if (isGeneral)
        PlayLoopAnimation(0, "idle_general", 1);
    else
        PlayLoopAnimation(0, isBerserk && HasAnimation("bsk_idle") ? "bsk_idle" : "idle", 1);
}

void WastelandBossController::Attack() {
    PlayOneAnimation(0, isBerserk && HasAnimation("bsk_attack") ? "bsk_attack" : "attack", animatorSpeed(), false);
}

void WastelandBossController::PlayReadyState() {
    // SetBerserkMode does nothing while this flag is set, so it is cleared here to let a
    // controller go berserk again in a later fight.
    isBerserk = false;
    if (auto* skel = skeletonAnimation(); skel && skel->valid())
        skel->state().setAnimation(0, ResolveAnimation({"off_idle", "idle"}), true);
}

void WastelandBossController::PlayInit() {
    if (auto* skel = skeletonAnimation(); skel && skel->valid()) {
        // The waking plays once and the looping idle is queued behind it on the same track.
        // Setting the idle instead of adding it would cut the waking short.
        skel->state().setAnimation(0, ResolveAnimation({"on", "init"}), false);
        skel->state().addAnimation(0, "idle", true, 0);
    }
    // Outside the skeleton check, so the start is heard even when there is nothing to animate.
    foundation::SoundManager::playRealSound(foundation::SoundType::Battle, "sound/fx/boss_scrapgolem_start.wav");
}

void WastelandBossController::PlayOff() {
    if (auto* skel = skeletonAnimation(); skel && skel->valid()) {
        // Same pattern as the waking: one pass of switching off, then the resting loop, with
        // "idle" for whichever of the two is lacking.
        skel->state().setAnimation(0, ResolveAnimation({"off", "idle"}), false);
        skel->state().addAnimation(0, ResolveAnimation({"off_idle", "idle"}), true, 0);
    }
}

void WastelandBossController::SetBerserkMode() {
    if (isBerserk) return;
    // Set before the skeleton is checked, so Idle and Attack pick the berserk animations later
    // even if the change itself could not be played.
    isBerserk = true;
    auto* skel = skeletonAnimation();
    if (!skel || !skel->valid()) return;
    // Without a "bsk" animation the change is skipped, and the idle and the swing below queue up
    // behind whatever is playing.
    if (HasAnimation("bsk")) skel->state().setAnimation(0, "bsk", false);
    skel->state().addAnimation(0, ResolveAnimation({"bsk_idle", "idle"}), true, 0);
    skel->state().addAnimation(0, ResolveAnimation({"bsk_attack", "attack"}), false, 1);
}

// ---- the golem ----

WastelandBossUnit::WastelandBossUnit() {
    // Starting values that keep the bar and the blow usable until SetBossBaseStat brings the
    // numbers of the table row.
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
    bossBaseHp = BBNumber(3000);
    bossBaseAtk = BBNumber(300);
    nextLevelDmg = WastelandDataSet::GetWastelandBossHp(bossBaseHp, 1);
    SetUsingRangeAttack(true);
}

void WastelandBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    // The constructor sized the first bar from its own base health, so it is sized again once the
    // base class has taken the new one.
    nextLevelDmg = WastelandDataSet::GetWastelandBossHp(bossBaseHp, 1);
    // The bar shows the row's health from the start, not the default it was made with.
    SetBossHp(GetCurLeftHp());
}

void WastelandBossUnit::InitBossAnim() {
    auto* view = viewOf(*this);
    // Stays null without a view or with a controller of another type; every use of the pointer
    // checks for that. The view must exist before this is called.
    bossAnimController = view ? dynamic_cast<WastelandBossController*>(view->controller()) : nullptr;
}

void WastelandBossUnit::UpdateLevel() {
    int steps = 0;
    // Each pass empties one bar. With bars of 3000, 3300 and 3630 and a total of 7000, the first
    // two are passed at 3000 and 6300 and the golem stands at level 3 with 700 into its bar.
    // Damage exactly equal to a bar does not climb yet.
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        prevTotalDmg += nextLevelDmg;
        curLevel += 1;
        // Time is added per level, so one hit that empties three bars lengthens the fight three
        // times.
        if (auto* main = CombatMain::instance()) main->AddStageExpireTime(CombatValue::WASTELAND_BONUS_TIME());
        nextLevelDmg = WastelandDataSet::GetWastelandBossHp(bossBaseHp, curLevel);
        // A bar of zero or less would be passed again at once, so it ends the climb, as does the
        // bound per call. Damage beyond the bound is not lost: totalDmg keeps it for the next
        // call.
        if (nextLevelDmg <= BBNumber::Zero || ++steps >= MAX_LEVEL_UP_PER_HIT) break;
    }
    // Checked after the loop and with "greater than", so a hit that leaps from level 95 to 120
    // still counts, and level 100 is the first berserk one.
    if (curLevel > BERSERK_LEVEL) SetBerserk();
}

void WastelandBossUnit::SetBerserk() {
    // UpdateLevel calls this on each update above the threshold, so only the first call may act.
    if (isBerserkMode) return;
    isBerserkMode = true;
    if (bossAnimController) bossAnimController->SetBerserkMode();
    // Worked out from the base stat and not the current one: a base of 2 becomes 3, whatever the
    // speed was at that moment.
    if (stat) stat->SetStatForce(StatType::AtkSpd, GetBaseStat(StatType::AtkSpd) * BBNumber(BERSERK_ATKSPD_FACTOR));
}

BBNumber WastelandBossUnit::LevelBlow() const { return WastelandDataSet::GetWastelandBossAtk(bossBaseAtk, curLevel); }

// Damage never fells the golem; only another way (a forced end) brings it here. It goes in the content bosses'
// instant blast.
void WastelandBossUnit::DoDie() {
    CombatUnit::DoDie();
    DieInImmediateBlast(*this);
}

// ---- the states ----

void CombatWastelandReadyState::BeforeGroups(CombatMain& main) {
    if (auto* cameras = main.stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Stage, 1);
}

bool CombatWastelandReadyState::PlaceBoss(CombatMain& main) {
    auto row = WastelandDataSet::GetWastelandBossModel(WastelandDataSet::BOSS_ID);
    if (!row) {
        Log::e(
            fmt::format("[CombatWastelandReadyState] the wasteland tables have no boss {}", WastelandDataSet::BOSS_ID));
        return false;
    }
    // The unit type decides which animation controller the view gets, see installWastelandBattle.
    main.UpdateEnemyGroup({LevelBossUnitInfo(*row, CombatUnitType::wasteland_boss)}, GroupType::enemy_monster);
    const auto& units = main.m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (auto* boss = dynamic_cast<WastelandBossUnit*>(units.front().tryGet())) {
            // The order matters: the resting pose goes through bossAnimController, which is null
            // until InitBossAnim has run.
            boss->SetBossBaseStat(BBNumber(row->base_life), BBNumber(row->base_atk));
            boss->InitBossAnim();
            if (boss->bossAnimController) boss->bossAnimController->PlayReadyState();
        }
    // The clouds drift slowly behind a boss, as in every boss's fight.
    if (auto* bg = main.m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    return true;
}

// Without the golem's row there is nothing to fight: back to the wasteland's page.
void CombatWastelandReadyState::LeaveWithoutBoss() { enterWastelandLobby(); }

// Looked up afresh on each call; null when the group is empty or its first unit is no golem.
WastelandBossUnit* CombatWastelandState::boss() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<WastelandBossUnit*>(units.front().tryGet());
}

void CombatWastelandState::OnBegin(const foundation::FSMParam* param) {
    // Cleared before the base start so that no golem of an earlier fight is left here if
    // ShowFightScreens finds none.
    curBossUnit = nullptr;
    LevelBossFightState::OnBegin(param);
}

// The start line follows the tracking event and the base state's start.
void CombatWastelandState::LogBegin(const foundation::FSMParam* param) const {
    Log::i(param ? "CombatWastelandState :: OnBegin()" : "CombatWastelandState :: OnBegin() param is null");
}

bool CombatWastelandState::SavedFastMode() const {
    // The saved choice is also copied to the static flag, so both agree from the start; a player
    // who never chose gets normal speed.
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    return useFastMode;
}

void CombatWastelandState::ShowFightScreens() {
    auto* main = combatMain;
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 0);
    if (auto* bg = main->m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::WastelandBoss, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1),
        true);
    curBossUnit = boss();
    // Without a golem the battle screen stays up, but there is no waking and no boss bar.
    if (!curBossUnit) return;
    if (curBossUnit->bossAnimController) curBossUnit->bossAnimController->PlayInit();
    ShowBossBar(foundation::Locale::get("WASTELAND.STEELGOLEM"));
}

// The golem stands idle as the fight begins.
void CombatWastelandState::BeforeCombatBegin() {
    if (auto* b = boss()) b->ChangeState(CombatUnitState::idle);
}

void CombatWastelandState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// A missing golem counts as level 1, which BattleEnd reports as no bar emptied.
void CombatWastelandState::Report() { BattleEnd(boss() ? boss()->curLevel : 1); }

void CombatWastelandState::BattleEnd(int bossLevel) {
    if (auto* b = boss(); b && b->bossAnimController) b->bossAnimController->PlayOff();
    auto* log = CombatLogManager::getCurLog(&combatMain->m_playerGroup);
    // One entry per party slot, in the order of the party. For heroes 12, 0 and 7 the entries 0
    // and 2 are filled; empty slots and heroes absent from the log keep zero.
    BBNumber damages[6] = {BBNumber::Zero, BBNumber::Zero, BBNumber::Zero,
                           BBNumber::Zero, BBNumber::Zero, BBNumber::Zero};
    auto party = PartyDataSet::GetParty(PartyType::Wasteland);
    std::vector<int> heroIds = party ? party->heroIdList() : std::vector<int>{};
    // The bound of 6 keeps a longer hero list from writing past the array.
    for (size_t i = 0; i < 6 && i < heroIds.size(); ++i) {
        if (heroIds[i] == 0 || !log) continue;
        if (auto* unit = log->GetUnit(heroIds[i])) damages[i] = log->GetDealt(*unit);
    }
    BBNumber captain = BBNumber::Zero;
    // The captain is no party hero in this report, so his damage is read and sent separately.
    if (log)
        if (auto* unit = log->GetCaptainUnit()) captain = log->GetDealt(*unit);
    // The pair goes into the report split up, and without a log it is zero in both halves.
    auto best = log ? log->GetBestMaxDeal() : std::pair<int, BBNumber>{0, BBNumber::Zero};
    // The level reported is the bars emptied; a report the servers refuse leads back to the page.
    WastelandLogic::BattleEnd(
        bossLevel - 1, WastelandDataSet::BattleId, best.first,
        [] { UIManager::show(UI::Type::BattleResultWasteland, UIBattleResultBase::makeParam(true)); }, damages,
        best.second, captain, [] { enterWastelandLobby(); });
}

void CombatWastelandState::OnEnd() {
    LevelBossFightState::OnEnd();
    // A bare pointer that does not keep the golem alive, so it must not outlast the fight.
    curBossUnit = nullptr;
}

void installWastelandBattle() {
    // InitBossAnim casts to this very class; with another controller here the golem would fight
    // without its waking, berserk and switch-off animations.
    CombatUnitView::ControllerMakers[CombatUnitType::wasteland_boss] =
        [](engine::GameObject& spine) -> TarrantAnimController& {
        return spine.addComponent<WastelandBossController>();
    };
    // The ready state names GameMode::Wasteland as its fight, so the two modes have to be
    // registered together.
    CombatMain::RegisterState(GameMode::WastelandReady, [](CombatMain& root) {
        return std::make_shared<CombatWastelandReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::Wasteland, [](CombatMain& root) {
        return std::make_shared<CombatWastelandState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
