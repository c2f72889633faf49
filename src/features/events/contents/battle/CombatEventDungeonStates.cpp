/*
 * Carries a dungeon event floor from the lobby through its fight to the result. The ready state
 * keeps the floor it was given and adds the battle and event ids from the player's dungeon state.
 * The fight state loads the field and the boss by those ids, and at the end reports the boss's
 * level through EventLogic. The answer to that report opens the result popup or leads straight
 * back to the lobby. The popup's confirm enters the lobby too and may then play a cutscene.
 */
#include "features/events/contents/battle/CombatEventDungeonStates.h"

#include <fmt/format.h>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Log;
using RT = foundation::ResultItem::Target;

namespace {

/// The boss bar's title when the floor's monster has no name in the texts.
constexpr const char* kDefaultBossName = "이벤트던전 보스 - 디폴트";

}  // namespace

Ref<EventDungeonModel> EventDungeonLobbyRow() {
    // With neither a running event nor a player state the result is null, and
    // EnterEventDungeonLobby hands it on unchecked to MakeEventDungeonParam.
    if (auto row = EventDataSet::getNowDungeonModel()) return row;
    auto state = EventDataSet::_playerEventDungeon;
    return state ? EventDataSet::getDungeonModel(state->contents_id) : nullptr;
}

void EnterEventDungeonLobby(std::function<void()> after) {
    // The row is looked up at each entry, not remembered from the fight, so it can be another
    // dungeon than the one just fought if the calendar has moved on.
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeEventDungeonParam(EventDungeonLobbyRow()), std::move(after));
}

// ---- the ready state ----

void CombatEventDungeonReadyState::OnBegin(const foundation::FSMParam* param) {
    // The reset keeps the floor of an earlier visit from surviving a param without one. The
    // pointer form of any_cast gives null for a value of another type instead of throwing, so the
    // floor then stays 0.
    _currentFloor = 0;
    if (param)
        if (auto* v = param->find("floor"))
            if (auto* floor = std::any_cast<int>(v)) _currentFloor = *floor;
    LobbyReadyState::OnBegin(param);
}

bool CombatEventDungeonReadyState::MakeFightParam(foundation::FSMParam& param) {
    auto state = EventDataSet::_playerEventDungeon;
    // Without a player state both ids are 0 and the fight is still begun. Whether the floor exists
    // is checked later, in SetUpUnderCover.
    int battleId = state ? state->battle_id : 0, eventId = state ? state->contents_id : 0;
    Log::w(fmt::format("battleId: {} / eventId: {} / floor: {}", battleId, eventId, _currentFloor));
    param = CombatEventDungeonState::makeParam(battleId, eventId, _currentFloor);
    return true;
}

// ---- the fight ----

foundation::FSMParam CombatEventDungeonState::makeParam(int battleId, int eventId, int floor) {
    foundation::FSMParam p;
    // OnBegin reads these three keys by the same names, so a rename has to be made in both places.
    p.set("battle_id", std::any(battleId));
    p.set("event_id", std::any(eventId));
    p.set("floor", std::any(floor));
    return p;
}

void CombatEventDungeonState::OnBegin(const foundation::FSMParam* param) {
    _battleId = foundation::intParamOf(param, "battle_id");
    _eventId = foundation::intParamOf(param, "event_id");
    _floor = foundation::intParamOf(param, "floor");
    Log::d(fmt::format("CombatEventDungeonState :: OnBegin() battle_id {} event_id {} floor {}", _battleId, _eventId,
                       _floor));
    // The pointers of an earlier fight are dropped before the base begins the new one;
    // ShowFightScreens sets them again.
    bossUnit = nullptr;
    playerBattleInfo = nullptr;
    LevelBossFightState::OnBegin(param);
}

EventDungeonBossUnit* CombatEventDungeonState::boss() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    // The boss is the first enemy unit. The cast gives null for any other kind of unit, and an
    // empty group gives null too, so callers must test the result.
    return units.empty() ? nullptr : dynamic_cast<EventDungeonBossUnit*>(units.front().tryGet());
}

bool CombatEventDungeonState::SavedFastMode() const {
    // The field is static, which is why a const method may write it, and all instances share it.
    // Only a stored 1 means fast; a key never saved reads as 0.
    useFastMode = CSave::GetInt(USE_FASTMODE_STATE, 0) == 1;
    return useFastMode;
}

engine::Routine CombatEventDungeonState::SetUpUnderCover() {
    UIManager::hide(UI::Type::EventDungeon);
    auto* main = combatMain;
    auto row = EventDataSet::getDungeonModel(_eventId);
    auto floor = EventDataSet::GetDungeonFloorModel(_eventId, _floor);
    auto enemies = EventDataSet::MakeEventBossInfo(_eventId, _floor);
    // Only the floor and its enemies are required. A missing dungeon row does not stop the set-up;
    // it just passes an empty background key below.
    if (!floor || enemies.empty()) {
        // A floor its tables lack has nothing to fight: back to the floor page.
        Log::e(fmt::format("[CombatEventDungeonState] the dungeon {} has no floor {}", _eventId, _floor));
        // The set-up is marked as failed before the lobby is entered, and co_return keeps the
        // lines below from using the missing floor.
        SetUpFailed();
        foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
        EnterEventDungeonLobby();
        co_return;
    }
    // Both loads are awaited in turn, so the groups are placed only after the background and the
    // field object have been loaded.
    co_await main->loadBgObject(row ? row->dungeon_bg_key : std::string());
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(PartyType::EventDungeon, true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    // The boss takes the floor's figures as soon as it stands: the routine resumes a frame later, and a boss without
    // its clear level would count as fallen.
    if (auto* b = boss()) b->SetEventBossStat(floor->bossAtk, floor->bossHp, floor->level);
}

std::optional<std::string> CombatEventDungeonState::FightMusicOf(int eventId) {
    auto row = EventDataSet::getDungeonModel(eventId);
    return row ? std::optional<std::string>(row->dungeon_bgm_key) : std::nullopt;
}

std::string CombatEventDungeonState::FightMusic() const {
    auto music = FightMusicOf(_eventId);
    // The test is on the optional, not on the text: a row with an empty key returns the empty
    // string, and only a missing row falls back to the base's music.
    return music ? *music : LevelBossFightState::FightMusic();
}

void CombatEventDungeonState::ShowFightScreens() {
    auto* main = combatMain;
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 1);
    if (auto* bg = main->m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::EventBoss, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1),
        true);
    // The screen can be fetched only after show has been called for it, and the boss only after
    // SetUpUnderCover has filled the enemy group.
    playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    bossUnit = boss();
    std::string name;
    auto floor = EventDataSet::GetDungeonFloorModel(_eventId, _floor);
    // The name needs a floor, its monster, that monster's resource row, a key that is not empty
    // and a text for the key. A break anywhere leaves the name empty, and the boss bar takes the
    // default title.
    if (auto monster = floor ? StageDataSet::getMonsterModel(floor->monster_id) : nullptr)
        if (auto res = monster->GetResourceModel();
            res && !res->monster_name.empty() && foundation::Locale::has(res->monster_name))
            name = foundation::Locale::get(res->monster_name);
    ShowBossBar(name.empty() ? kDefaultBossName : name, true);
}

void CombatEventDungeonState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    // Stored as 1 or 0, the form SavedFastMode compares against, so the choice carries over to the
    // next fight.
    CSave::SetInt(USE_FASTMODE_STATE, isFastMode ? 1 : 0);
    ApplySpeed(isFastMode);
}

void CombatEventDungeonState::Report() {
    auto* b = boss();
    // Without a boss the report gives level 1 and counts as a defeat. A boss still alive at level
    // 7 reports 7, also with a defeat shown.
    int level = b ? b->curLevel : 1;
    // The outcome is the boss's, not the hook's: a defeat told while the boss is already falling (the time ran out
    // during its fall) reports its clear level, which the servers pay as a clear, so the popup shows that win
    // rather than a defeat with the rewards hidden.
    bool win = b && !b->IsAlive();
    // The floor is copied to a local so that the callbacks capture plain values and not this: they
    // run on the answer to the report and need nothing from the state by then.
    int floor = _floor;
    // A report the servers refuse shows their popup and leads back to the floor page: the fight is lost, the
    // game goes on.
    auto back = [] { EnterEventDungeonLobby(); };
    auto show = [win, floor, back] {
        // When this returns true the result popup is not shown; it is given the same way back that
        // a refused report takes.
        if (leavesInsteadOfResult(back)) return;
        UIManager::show(UI::Type::BattleResultEventDungeon, PopupBattleResultEventDungeon::makeParam(win, floor));
    };
    EventLogic::DungeonBattleEnd(_battleId, level, show, back);
}

void CombatEventDungeonState::OnEnd() {
    LevelBossFightState::OnEnd();
    // The pointers are cleared after the base has ended, so they stay valid for it and do not
    // outlast the fight.
    bossUnit = nullptr;
    playerBattleInfo = nullptr;
}

// ---- the result ----

ParamRef PopupBattleResultEventDungeon::makeParam(bool isWin, int floor) {
    auto p = ::makeParam();
    p->set("is_win", isWin);
    p->set("floor", floor);
    return p;
}

void PopupBattleResultEventDungeon::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _cashSlot->OnCreate();
}

void PopupBattleResultEventDungeon::onActivate(const ParamRef& param) {
    // The popup can be shown again, and a flag left over from the last confirm would make the
    // button dead.
    _leaving = false;
    // The base has to run first: this class never sets _isWin itself, yet the text and the branch
    // below depend on it.
    UIBattleResultBase::onActivate(param);
    _floor = param ? param->getOr<int>("floor", 0) : 0;
    _resultText->setText(foundation::Locale::get(_isWin ? "EVENTDUNGEON.RESULT_WIN" : "EVENTDUNGEON.RESULT_LOSE"));
    if (_isWin) {
        BuildResultItem();
        return;
    }
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _cashSlot->gameObject().setActive(false);
}

void PopupBattleResultEventDungeon::BuildResultItem() {
    // Both slots start hidden and are shown only when a line reaches them, so a reward from an
    // earlier fight does not reappear.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _cashSlot->gameObject().setActive(false);
    for (auto& line : EventDataSet::RewardList()) {
        if (!line) continue;
        // There is one slot per kind: either dungeon token goes to the reward slot, any other
        // target to the cash slot. Two token lines both reach the reward slot, and the later one
        // is built last.
        bool token = line->target == RT::DungeonEventTokenA || line->target == RT::DungeonEventTokenB;
        SlotResultRewardAnim* slot = token ? _rewardSlot.get() : _cashSlot.get();
        if (!slot) continue;
        slot->BuildInfo(*line);
        slot->gameObject().setActive(true);
    }
}

void PopupBattleResultEventDungeon::OnClickConfirmBtn() {
    // A second tap while the lobby is being entered is ignored, so the lobby is entered once per
    // showing.
    if (_leaving) return;
    _leaving = true;
    UIManager::hide(*this);
    // The callback runs after the lobby has loaded, when the hidden popup may be gone. The handle
    // then gives null and the cutscene is skipped, where a captured this would dangle.
    auto self = handle<PopupBattleResultEventDungeon>();
    EnterEventDungeonLobby([self] {
        if (auto* popup = self.tryGet()) popup->PlayCutscene();
    });
}

void PopupBattleResultEventDungeon::PlayCutscene() {
    if (!_isWin) return;
    auto state = EventDataSet::_playerEventDungeon;
    auto row = EventDataSet::GetDungeonFloorModel(state ? state->contents_id : 0, _floor);
    // A cutscene id of 0 means the floor has none, and one already seen is not played again.
    if (row && row->cutscene_id != 0 && !ContentsDataSet::IsHaveSeenCutscene(row->cutscene_id))
        CutsceneLogic::CutscenePlay(row->cutscene_id, false);
}

void installEventDungeonBattle() {
    // The modes must match those the state classes pass to their base. The ready state names
    // GameMode::EventDungeon as its fight, which is found through the second registration. Each
    // factory call makes a new state bound to the CombatMain it is given.
    CombatMain::RegisterState(GameMode::EventDungeonReady, [](CombatMain& root) {
        return std::make_shared<CombatEventDungeonReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::EventDungeon, [](CombatMain& root) {
        return std::make_shared<CombatEventDungeonState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
