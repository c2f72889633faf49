#include "features/companions/battle/CombatPetDungeonStates.h"

#include <memory>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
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

/// The boss as the battle takes it in: level 1 of its row, on the first enemy cell.
UnitInfoRef bossInfo(PetDungeonBossModel& row) {
    auto info = std::make_shared<CombatUnitInfo>();
    info->cellIdx = 0;
    info->m_unitName = row.getName();
    info->m_level = 1;
    info->m_unitGrade = 1;
    info->m_unitRole = foundation::Role::MeleeDealer;
    info->m_unitType = CombatUnitType::pet_dungeon_boss;
    info->m_unitAttribute = row.attribute;
    info->m_unitModelId = row.id;
    if (auto resource = row.GetResourceModel()) {
        info->m_prefabKey = resource->prefab_key;
        info->m_skeletonKey = resource->skeleton_key;
    }
    info->m_scale = 1;
    info->m_atkCooltime = row.atk_cooltime;
    auto& s = info->m_baseStat;
    s[StatType::Atk] = row.base_atk;
    s[StatType::Def] = BBNumber(row.base_def);
    s[StatType::MaxHp] = row.base_life;
    s[StatType::Penetration] = BBNumber(row.base_penetration);
    s[StatType::AtkSpd] = BBNumber(row.base_atkspd);
    s[StatType::CritProb] = BBNumber(row.base_crit_prob);
    s[StatType::CritMag] = BBNumber(row.base_crit_mag);
    s[StatType::CritRes] = BBNumber(row.base_crit_res);
    s[StatType::SkillProb] = BBNumber::Zero;
    s[StatType::Threat] = BBNumber::One;
    s[StatType::ResistAll] = BBNumber(row.base_resist_all);
    s[StatType::ResistFire] = BBNumber(row.base_resist_fire);
    s[StatType::ResistWater] = BBNumber(row.base_resist_water);
    s[StatType::ResistEarth] = BBNumber(row.base_resist_earth);
    s[StatType::ResistWind] = BBNumber(row.base_resist_wind);
    s[StatType::ResistDebuff] = BBNumber(row.base_resist_debuff);
    s[StatType::ResistCC] = BBNumber(row.base_resist_cc);
    return info;
}

void applySpeed(bool fast) {
    if (CombatMain::isPlaying()) engine::Time::timeScale = fast ? 2.0f : 1.0f;
}

}  // namespace

void PetDungeonBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    LevelingBossUnit::SetUnitInfo(group, std::move(info));
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
    nextLevelDmg = BBNumber::Zero;
    usingRangeAttack = true;
}

void PetDungeonBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    nextLevelDmg = PetDataSet::GetPetDungeonBossHp(bossBaseHp, 1);
    SetBossHp(nextLevelDmg);
}

bool PetDungeonBossUnit::TakeDmgAndCheckDie(CombatUnit*, const BBNumber& damage, bool addHitCount) {
    if (!CombatMain::isPlaying() || !IsAlive()) return false;
    if (addHitCount) AddHitCount(1);
    if (damage > maximumDmg) maximumDmg = damage;
    totalDmg += damage;
    UpdateLevel();
    SetBossHp(GetCurLeftHp());
    return false;
}

void PetDungeonBossUnit::UpdateLevel() {
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        BBNumber before = prevTotalDmg;
        prevTotalDmg += nextLevelDmg;
        if (!(prevTotalDmg > before)) break;  // no longer grows: the climb is over
        curLevel += 1;
        nextLevelDmg = PetDataSet::GetPetDungeonBossHp(bossBaseHp, curLevel);
        if (nextLevelDmg <= BBNumber::Zero) break;
    }
}

void PetDungeonBossUnit::DoNormalAttack() {
    CombatUnit* t = target_unit.tryGet();
    if (!CheckAttackAvailable(t)) return;
    auto keep = shared_from_this();
    SetDir(t);
    AddAtkCount(1);
    LevelAttackInfo(*this, *t, PetDataSet::GetPetDungeonBossAtk(bossBaseAtk, curLevel)).ExecAction();
}

void CombatPetDungeonReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    LoadingManager::startLoading(LoadingType::Common, [this] { AfterLoading(); });
}

void CombatPetDungeonReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

engine::Routine CombatPetDungeonReadyState::ReadyRoutine(CombatPetDungeonReadyState* self) {
    co_await engine::seconds(0);
    auto* main = self->combatMain;
    main->m_enemyGroup.ResetCombatGroup();
    co_await main->loadBgObject(PET_DUNGEON_BG_KEY);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(PartyType::PetDungeon, true);
    auto row = PetDataSet::GetPetDungeonBossModel();
    if (!row) {
        Log::e("[CombatPetDungeonReadyState] the pet tables name no dungeon boss");
        LoadingManager::endLoading(LoadingType::Common);
        main->changeFSMState(GameMode::Stage);
        co_return;
    }
    main->UpdateEnemyGroup({bossInfo(*row)}, GroupType::enemy_monster);
    const auto& units = main->m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (auto* boss = dynamic_cast<PetDungeonBossUnit*>(units.front().tryGet()))
            boss->SetBossBaseStat(row->base_life, row->base_atk);
    main->changeFSMState(GameMode::PetDungeon);
}

void CombatPetDungeonReadyState::OnEnd() {
    CombatState::OnEnd();
    CombatLobbyMain::LeaveLobby();
}

PetDungeonBossUnit* CombatPetDungeonState::curBossUnit() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<PetDungeonBossUnit*>(units.front().tryGet());
}

int CombatPetDungeonState::CompletedLevels() const {
    auto* boss = curBossUnit();
    return boss ? boss->curLevel - 1 : 0;
}

void CombatPetDungeonState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_wasteland_combat", false);
    CombatState::OnBegin(param);
    _reported = false;
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_battle");
    combatMain->startRoutine(FightRoutine(this));
}

engine::Routine CombatPetDungeonState::FightRoutine(CombatPetDungeonState* self) {
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    UIManager::show(UI::Type::BattleInfo);
    const auto& enemies = self->combatMain->m_enemyGroup.GetAllUnitList();
    if (!enemies.empty())
        if (auto boss = std::dynamic_pointer_cast<LevelingBossUnit>(enemies.front().shared()))
            UIManager::show(UI::Type::BossMain_Wasteland,
                            UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(boss),
                                                            foundation::Locale::get("PET.DUNGEON_BOSS"), 2, 1, true));
    LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(3);
    self->combatMain->CombatBegin();
    self->combatMain->SetStagePlay(StageType::Wasteland);
    self->SetFastMode(useFastMode);
}

void CombatPetDungeonState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    CSave::SetBool(USE_FASTMODE_STATE, isFastMode);
    applySpeed(isFastMode);
}

void CombatPetDungeonState::report() {
    if (_reported) return;
    _reported = true;
    // A result the servers did not take shows no result: the fight goes back to the dungeon's page.
    PetLogic::DungeonBattleEnd(
        CompletedLevels(), PetDataSet::BattleId,
        [] { UIManager::show(UI::Type::BattleResultPetDungeon, UIBattleResultBase::makeParam(true)); },
        [] { ContentLobby::Enter(GameMode::PetDungeonReady, PartyType::PetDungeon, UI::Type::PetDungeon); });
}

void CombatPetDungeonState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    if (!isTestCombatMode) report();
}

void CombatPetDungeonState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report();
}

void CombatPetDungeonState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BossMain_Wasteland);
    UIManager::hide(UI::Type::BattleInfo);
}

void PopupBattleResultPetDungeon::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupBattleResultPetDungeon::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    auto d = PetDataSet::GetPlayerPetDungeon();
    _levelText->setText(
        foundation::Locale::getValue("PET.BEST_RECORD", foundation::ZUtil::commaNotation(d ? d->level : 0)));
    // Without a fight's crystals there is nothing to show in the slot.
    _rewardSlot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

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
    ContentLobby::Enter(GameMode::PetDungeonReady, PartyType::PetDungeon, UI::Type::PetDungeon);
}

void installPetDungeonBattle() {
    CombatMain::RegisterState(GameMode::PetDungeonReady, [](CombatMain& root) {
        return std::make_shared<CombatPetDungeonReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::PetDungeon, [](CombatMain& root) {
        return std::make_shared<CombatPetDungeonState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
