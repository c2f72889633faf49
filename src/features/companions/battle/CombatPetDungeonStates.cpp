/*
 * Runs the pet dungeon, a fight against one boss that climbs levels as the damage dealt to it adds
 * up; the score is the number of levels finished. The ready state places the boss and gives it its
 * base health and attack, and the fight state finds it again as the first unit of the enemy group.
 * At the end the score goes out through PetLogic, whose reply leads either to the result popup or
 * back to the dungeon's page. The popup takes its crystals from PetDataSet::RewardList.
 */
#include "features/companions/battle/CombatPetDungeonStates.h"

#include <memory>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FSMSystem.h"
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

// Starts the climb afresh at level 1. The level's health stays zero until SetBossBaseStat fills it
// in; an UpdateLevel before that stops at its growth check and leaves the level at 1.
void PetDungeonBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    LevelingBossUnit::SetUnitInfo(group, std::move(info));
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
    nextLevelDmg = BBNumber::Zero;
    usingRangeAttack = true;
}

void PetDungeonBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    // The health is worked out from bossBaseHp, not from the argument, so the base call has to
    // come first.
    nextLevelDmg = PetDataSet::GetPetDungeonBossHp(bossBaseHp, 1);
    // The bar took its health when the record was set, before the base health was known; without this it would
    // stand empty until the first hit.
    SetBossHp(nextLevelDmg);
}

// prevTotalDmg is the health of all finished levels together, nextLevelDmg that of the current
// one. With healths of 100, 150 and 200 and 260 damage in total, 260 passes 100 and then 250 but
// not 450, so the boss ends at level 3. One heavy hit can climb several levels, and damage that
// exactly equals a level's health does not finish it yet.
void PetDungeonBossUnit::UpdateLevel() {
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        BBNumber before = prevTotalDmg;
        prevTotalDmg += nextLevelDmg;
        // A health of zero, or one too small to change a huge sum, would keep the loop condition
        // true forever. The level is not raised in that case.
        if (!(prevTotalDmg > before)) break;  // no longer grows: the climb is over
        curLevel += 1;
        nextLevelDmg = PetDataSet::GetPetDungeonBossHp(bossBaseHp, curLevel);
        // The level just reached still counts. If its health is zero, later calls end at the
        // growth check above, so the boss stays on this level.
        if (nextLevelDmg <= BBNumber::Zero) break;
    }
}

void PetDungeonBossUnit::DoDie() {
    // CombatUnit's version is named directly, so a DoDie of LevelingBossUnit would be passed over.
    CombatUnit::DoDie();
    DieInImmediateBlast(*this);
}

// Reads curLevel at the time of the call, so the blow grows as soon as UpdateLevel has raised the
// level.
BBNumber PetDungeonBossUnit::LevelBlow() const { return PetDataSet::GetPetDungeonBossAtk(bossBaseAtk, curLevel); }

void CombatPetDungeonReadyState::BeforeGroups(CombatMain& main) {
    if (auto* cameras = main.stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Stage, 1);
}

bool CombatPetDungeonReadyState::PlaceBoss(CombatMain& main) {
    auto row = PetDataSet::GetPetDungeonBossModel();
    if (!row) {
        Log::e("[CombatPetDungeonReadyState] the pet tables name no dungeon boss");
        return false;
    }
    // The group must be filled before the base stats are given: the boss unit is taken from it,
    // and SetUnitInfo zeroes the level's health that SetBossBaseStat then sets.
    main.UpdateEnemyGroup({LevelBossUnitInfo(*row, CombatUnitType::pet_dungeon_boss)}, GroupType::enemy_monster);
    const auto& units = main.m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (auto* boss = dynamic_cast<PetDungeonBossUnit*>(units.front().tryGet()))
            boss->SetBossBaseStat(row->base_life, row->base_atk);
    if (auto* bg = main.m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    return true;
}

void CombatPetDungeonReadyState::LeaveWithoutBoss() { combatMain->changeFSMState(GameMode::Stage); }

// Looked up anew on each call instead of being kept, so no pointer outlives a change of the group.
// Null when the group is empty or its first unit is of another kind; callers check for it.
PetDungeonBossUnit* CombatPetDungeonState::curBossUnit() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<PetDungeonBossUnit*>(units.front().tryGet());
}

// curLevel is the level still being fought, so a boss standing on level 3 means 2 finished levels.
// A boss still on level 1, or no boss, gives 0.
int CombatPetDungeonState::CompletedLevels() const {
    auto* boss = curBossUnit();
    return boss ? boss->curLevel - 1 : 0;
}

// Also sets useFastMode, so the member and the returned value agree. Without a saved choice the
// fight runs at normal speed.
bool CombatPetDungeonState::SavedFastMode() const {
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    return useFastMode;
}

void CombatPetDungeonState::LogBegin(const foundation::FSMParam* param) const {
    // After the start's tracking event and the base state's start, before the music.
    foundation::logBegin("CombatPetDungeonState", param, true);
}

void CombatPetDungeonState::ShowFightScreens() {
    if (auto* cameras = combatMain->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 0);
    if (auto* bg = combatMain->m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    // The heads-up of this fight: its own look and speed button, the player's name, the party's cards.
    UIManager::show(UI::Type::BattleInfo,
                    UIBattleInfo::MakeParam(BattleInfoType::PetDungeon, PlayerDataSet::getPlayer(),
                                            &combatMain->m_playerGroup, 2, 1),
                    true);
    ShowBossBar(foundation::Locale::get("PET.DUNGEON_BOSS"));
}

void CombatPetDungeonState::BeforeCombatBegin() {
    if (auto* boss = curBossUnit()) boss->ChangeState(CombatUnitState::idle);
}

void CombatPetDungeonState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    // Stored under the key SavedFastMode reads, so the choice carries over to the next fight.
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

namespace {
/// Back to the lobby with the pet dungeon's page.
void backToPetDungeon() { ContentLobby::Enter(GameMode::PetDungeonReady, PartyType::PetDungeon, UI::Type::PetDungeon); }
}  // namespace

// The score and the battle id are read before the request goes out, and neither callback captures
// this state, so the reply may arrive after the state is gone.
void CombatPetDungeonState::Report() {
    // A result the servers did not take shows no result: the fight goes back to the dungeon's page.
    PetLogic::DungeonBattleEnd(
        CompletedLevels(), PetDataSet::BattleId,
        [] {
            // When this answers true the popup is skipped; the way back to the dungeon's page is
            // handed over for that case.
            if (leavesInsteadOfResult(backToPetDungeon)) return;
            UIManager::show(UI::Type::BattleResultPetDungeon, UIBattleResultBase::makeParam(true));
        },
        backToPetDungeon);
}

void PopupBattleResultPetDungeon::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupBattleResultPetDungeon::onActivate(const ParamRef& param) {
    // The base call comes first because _isWin is read below.
    UIBattleResultBase::onActivate(param);
    // Without a fight's crystals there is nothing to show in the slot.
    _rewardSlot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

// There is a single slot, so each crystal line is built into it in turn and amounts are not added
// up. Hiding it first keeps an old reward from showing when the list holds no crystals.
void PopupBattleResultPetDungeon::BuildResultItem() {
    _rewardSlot->gameObject().setActive(false);
    for (auto& line : PetDataSet::RewardList)
        if (line->target == foundation::ResultItem::Target::PetCrystal) {
            _rewardSlot->BuildInfo(*line);
            _rewardSlot->gameObject().setActive(true);
        }
}

void PopupBattleResultPetDungeon::OnClickConfirmBtn() {
    UIManager::hide(*this);
    // Back to the lobby, with the pet dungeon page over it; the endless stages go on behind.
    backToPetDungeon();
}

// Only factories are stored here; each builds its state around the battle root it is given.
// PetDungeonReady is also the mode backToPetDungeon names on the way to the lobby.
void installPetDungeonBattle() {
    CombatMain::RegisterState(GameMode::PetDungeonReady, [](CombatMain& root) {
        return std::make_shared<CombatPetDungeonReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::PetDungeon, [](CombatMain& root) {
        return std::make_shared<CombatPetDungeonState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
