/*
 * Shows an islands battle as a chain of duels: both queues, the two current fighters, captains,
 * round marks, clocks, speed and the exit question. Activation takes the groups and queues from
 * the parameter, and AfterActivate binds the fighters found in those groups. BindFighters replaces
 * them when a duel changes, while SetBattleInfoUpdate starts the clocks. The fighter slots are
 * placed at their units' feet every frame before the clocks start and for a short time after a
 * swap. Speed and flight are requested from the combat state, not carried out here.
 */
#include "features/contents/islands/screens/UIBattleIsland.h"

#include <algorithm>
#include <cmath>

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

// The keys must match those read in onActivate. The groups travel as plain pointers, so they have
// to outlive the screen's use of them.
ParamRef UIBattleIsland::MakeParam(CombatGroup* playerGroup, CombatGroup* enemyGroup,
                                   const std::vector<UnitInfoRef>& attackerQueue, int attackerIndex,
                                   const std::vector<UnitInfoRef>& defenderQueue, int defenderIndex, float animTime,
                                   float delayTime) {
    auto p = std::make_shared<UIParam>();
    p->set("player_group", playerGroup);
    p->set("enemy_group", enemyGroup);
    p->set("attacker_queue", attackerQueue);
    p->set("attacker_index", attackerIndex);
    p->set("defender_queue", defenderQueue);
    p->set("defender_index", defenderIndex);
    p->set("anim_time", animTime);
    p->set("delay_time", delayTime);
    return p;
}

void UIBattleIsland::onCreate() {
    UIBase::onCreate();
    // Slots are initialised here and again before each bind, so Init has to bear being repeated.
    for (auto* s : self_slotBattleInfos.all()) s->Init();
    for (auto* s : enemy_slotBattleInfos.all()) s->Init();
    slotBattleUnit_Me->Init();
    slotBattleUnit_Enemy->Init();
    if (slotBattleUnit_Captain) slotBattleUnit_Captain->Init();
    if (slotBattleUnit_EnemyCaptain) slotBattleUnit_EnemyCaptain->Init();
    Btn_Exit->onClick.add(*this, [this] { OnClickExit(); });
    tSpeed->onClick.add(*this, [this] { OnClickSpeed(); });
}

void UIBattleIsland::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    using Queue = std::vector<UnitInfoRef>;
    _playerGroup = param ? param->getOr<CombatGroup*>("player_group", nullptr) : nullptr;
    _enemyGroup = param ? param->getOr<CombatGroup*>("enemy_group", nullptr) : nullptr;
    _attackerQueue = param ? param->getOr<Queue>("attacker_queue", Queue{}) : Queue{};
    _defenderQueue = param ? param->getOr<Queue>("defender_queue", Queue{}) : Queue{};
    _attackerIndex = param ? param->get<int>("attacker_index") : 0;
    _defenderIndex = param ? param->get<int>("defender_index") : 0;
    _animPlayTime = param ? param->getOr<float>("anim_time", DEFAULT_ANIM_TIME) : DEFAULT_ANIM_TIME;
    _animDelayTime = param ? param->getOr<float>("delay_time", DEFAULT_ANIM_DELAY) : DEFAULT_ANIM_DELAY;
    // The speed is taken from the combat state, so a mode chosen earlier carries over to this
    // opening.
    _speedMode = CombatIslandsState::speedMode;
    _isUpdateInfo = false;
    _swapFootFollowUntil = 0;
    _followMeUnit.reset();
    _followEnemyUnit.reset();
    _battleStartGameTime = 0;
    // The counts are cleared before the round text is refreshed below, so the text starts at the
    // first duel.
    _meWinCount = _enemyWinCount = 0;
    auto player = PlayerDataSet::getPlayer();
    _nameAText->setText(player ? player->name : std::string());
    RefreshIslandNameText();
    RefreshSpeedView();
    ResetChecks();
    RefreshRoundText();
    RefreshTimeTexts(0, 0);
    ClearSlots(self_slotBattleInfos);
    ClearSlots(enemy_slotBattleInfos);
    // The fighter slots start empty; AfterActivate fills them.
    BindFighterSlot(*slotBattleUnit_Me, nullptr, _animPlayTime, _animDelayTime);
    BindFighterSlot(*slotBattleUnit_Enemy, nullptr, _animPlayTime, _animDelayTime);
    if (slotBattleUnit_Captain) BindFighterSlot(*slotBattleUnit_Captain, nullptr, _animPlayTime, _animDelayTime);
    if (slotBattleUnit_EnemyCaptain)
        BindFighterSlot(*slotBattleUnit_EnemyCaptain, nullptr, _animPlayTime, _animDelayTime);
    // Paired with the unsub in onDeactivate; each activation subscribes once and each deactivation
    // takes it back.
    MM::sub(MMKey::BattleResultConfirm, this, &UIBattleIsland::OnBattleResultConfirm);
}

void UIBattleIsland::AfterActivate() {
    UIBase::AfterActivate();
    // Null fighters make RefreshHeroSlots look them up in the groups stored by onActivate.
    RefreshHeroSlots(nullptr, nullptr, _animPlayTime, _animDelayTime);
}

// Lets go of the units before the base closes the screen: binding null to each slot drops its
// target, and resetting the followed units stops the foot placement.
void UIBattleIsland::onDeactivate() {
    _isUpdateInfo = false;
    _followMeUnit.reset();
    _followEnemyUnit.reset();
    _swapFootFollowUntil = 0;
    MM::unsub(MMKey::BattleResultConfirm, this, &UIBattleIsland::OnBattleResultConfirm);
    ClearSlots(self_slotBattleInfos);
    ClearSlots(enemy_slotBattleInfos);
    BindFighterSlot(*slotBattleUnit_Me, nullptr, 0, 0);
    BindFighterSlot(*slotBattleUnit_Enemy, nullptr, 0, 0);
    if (slotBattleUnit_Captain) BindFighterSlot(*slotBattleUnit_Captain, nullptr, 0, 0);
    if (slotBattleUnit_EnemyCaptain) BindFighterSlot(*slotBattleUnit_EnemyCaptain, nullptr, 0, 0);
    UIBase::onDeactivate();
}

// Going back asks the same question as the exit button instead of closing the screen under a
// running battle.
void UIBattleIsland::onBack() { OnClickExit(); }

// ---- fighters and queues ----

std::shared_ptr<CombatUnit> UIBattleIsland::FindFighter(const CombatGroup* group) {
    // The combat state names the fighter by plain pointer; the group's list is searched for the
    // same unit to get a shared owner. A fighter no longer in the list gives null, and its slot
    // stays empty.
    auto* unit = CombatIslandsState::FindBindFighter(group);
    if (!unit || !group) return nullptr;
    for (auto& u : group->GetAllUnitList())
        if (u.tryGet() == unit) return u.shared();
    return nullptr;
}

// A fighter passed in wins over the one found in the group. Each is bound twice, in its place in
// the queue and in the slot at its feet.
void UIBattleIsland::RefreshHeroSlots(std::shared_ptr<CombatUnit> playerFighter,
                                      std::shared_ptr<CombatUnit> enemyFighter, float playTime, float delayTime) {
    if (!playerFighter) playerFighter = FindFighter(_playerGroup);
    if (!enemyFighter) enemyFighter = FindFighter(_enemyGroup);
    BindQueueSlots(self_slotBattleInfos, _attackerQueue, _attackerIndex, playerFighter, playTime, delayTime);
    BindQueueSlots(enemy_slotBattleInfos, _defenderQueue, _defenderIndex, enemyFighter, playTime, delayTime);
    BindFighterSlot(*slotBattleUnit_Me, playerFighter, playTime, delayTime);
    BindFighterSlot(*slotBattleUnit_Enemy, enemyFighter, playTime, delayTime);
    // Kept weakly, so following a unit does not keep it alive; lock() gives null once it has gone
    // and the placement is skipped.
    _followMeUnit = playerFighter;
    _followEnemyUnit = enemyFighter;
}

// The current index splits the queue. With index 2, slots 0 and 1 show dead portraits, slot 2 is
// bound to the live fighter, and later ones show portraits that are dead only if their health ran
// out before the battle. Slots past the queue or with no unit are emptied.
void UIBattleIsland::BindQueueSlots(engine::ViewList<SlotBattleInfo>& slots, const std::vector<UnitInfoRef>& queue,
                                    int currentIndex, std::shared_ptr<CombatUnit> fighter, float playTime,
                                    float delayTime) {
    for (size_t i = 0; i < slots.size(); ++i) {
        auto& slot = slots[i];
        slot.Init();
        int index = static_cast<int>(i);
        if (i >= queue.size() || !queue[i]) {
            slot.SetTargetUnit(nullptr, 0, 0);
            continue;
        }
        // Without a fighter the current place falls through to a portrait below.
        if (index == currentIndex && fighter) {
            // The slot is emptied before the bind, so it starts from no target even if the same
            // fighter was there.
            slot.SetTargetUnit(nullptr, 0, 0);
            slot.SetTargetUnit(fighter, playTime, delayTime);
            continue;
        }
        bool dead = index < currentIndex || IslandsBattleHpRules::IsPreBattleDead(queue[i]->m_remainHpRatio);
        slot.SetHeroPortrait(queue[i].get(), dead);
    }
}

void UIBattleIsland::BindFighterSlot(SlotBattleInfo& slot, std::shared_ptr<CombatUnit> fighter, float playTime,
                                     float delayTime) {
    slot.Init();
    slot.SetTargetUnit(std::move(fighter), playTime, delayTime);
}

void UIBattleIsland::ClearSlots(engine::ViewList<SlotBattleInfo>& slots) {
    for (auto* s : slots.all()) s->SetTargetUnit(nullptr, 0, 0);
}

// Called when a duel's fighters change. Queues and indexes are stored before the slots refresh,
// because the refresh reads them.
void UIBattleIsland::BindFighters(const std::vector<UnitInfoRef>& attackerQueue, int attackerIndex,
                                  std::shared_ptr<CombatUnit> playerFighter,
                                  const std::vector<UnitInfoRef>& defenderQueue, int defenderIndex,
                                  std::shared_ptr<CombatUnit> enemyFighter) {
    _attackerQueue = attackerQueue;
    _attackerIndex = attackerIndex;
    _defenderQueue = defenderQueue;
    _defenderIndex = defenderIndex;
    // The groups are taken anew from the running combat, since RefreshHeroSlots searches them when
    // a fighter is null; without a combat the earlier pointers stay.
    if (auto* main = CombatMain::instance()) {
        _playerGroup = &main->m_playerGroup;
        _enemyGroup = &main->m_enemyGroup;
    }
    RefreshHeroSlots(std::move(playerFighter), std::move(enemyFighter), 0, 0);
    RefreshRoundText();
    // Opens the time window in which lateUpdate moves the foot slots again. Unscaled time keeps
    // its length the same at any battle speed.
    _swapFootFollowUntil = engine::Time::unscaledTime + SWAP_FOOT_FOLLOW_SEC;
}

// A layout without a captain slot simply ignores the captain.
void UIBattleIsland::BindCaptain(std::shared_ptr<CombatUnit> captain, float playTime, float delayTime) {
    if (slotBattleUnit_Captain) BindFighterSlot(*slotBattleUnit_Captain, std::move(captain), playTime, delayTime);
}

void UIBattleIsland::BindEnemyCaptain(std::shared_ptr<CombatUnit> captain, float playTime, float delayTime) {
    if (slotBattleUnit_EnemyCaptain)
        BindFighterSlot(*slotBattleUnit_EnemyCaptain, std::move(captain), playTime, delayTime);
}

// ---- marks, texts and timers ----

void UIBattleIsland::SetAllChecksActive(engine::ViewList<engine::GameObject>& marks, bool on) {
    for (auto* m : marks.all()) m->setActive(on);
}

void UIBattleIsland::SetCheckActive(engine::ViewList<engine::GameObject>& marks, int index, bool on) {
    // An index past the marks is ignored, so more wins than marks do no harm.
    if (index >= 0 && index < static_cast<int>(marks.size())) marks[index].setActive(on);
}

void UIBattleIsland::ResetChecks() {
    SetAllChecksActive(Me_Checks, false);
    SetAllChecksActive(Enemy_Checks, false);
}

// The count before the win is the index of the mark: the first win lights mark 0, the second mark
// 1. The round text does not change here but at the next BindFighters.
void UIBattleIsland::OnRoundWin(bool playerWon) {
    auto& marks = playerWon ? Me_Checks : Enemy_Checks;
    int& count = playerWon ? _meWinCount : _enemyWinCount;
    SetCheckActive(marks, count, true);
    ++count;
}

// Wins on both sides plus one give the duel's number: one win each means the third.
void UIBattleIsland::RefreshRoundText() {
    // The duel's number is written in the game's own words, whatever texts the servers lay over.
    _roundText->setText(Locale::format("第{0}场", {std::to_string(std::max(1, _meWinCount + _enemyWinCount + 1))}));
}

// With no island selected or found the id is 0 and the label is hidden.
void UIBattleIsland::RefreshIslandNameText() {
    if (!_islandNameText) return;
    auto island = IslandsDataSet::GetIsland(IslandsDataSet::SelectedIslandId);
    int id = island ? island->smallIslandsId : 0;
    _islandNameText->gameObject().setActive(id >= 1);
    if (id >= 1) _islandNameText->setText(IslandsUtil::IslandName(id));
}

// The picture knows only two states, mode 0 or any other, while the label text tells the modes
// apart.
void UIBattleIsland::RefreshSpeedView() {
    if (spdModeTypeSetting) spdModeTypeSetting->active(_speedMode != 0 ? 1 : 0);
    if (Text_TimeMultiple) Text_TimeMultiple->setText(IslandsBattleSpeedRules::GetLabel(_speedMode));
}

void UIBattleIsland::RefreshTimeTexts(double secondsLeft, double secondsRun) {
    // Times are cut down to whole seconds and never go below zero: 59.9 shows as 59 seconds, -0.5
    // as 0.
    auto mmss = [](double s) { return foundation::TimeControl::getSecondsToMMSS(std::floor(std::max(0.0, s))); };
    if (Text_TimeValue) Text_TimeValue->setText(mmss(secondsLeft));
    if (Text_TotalTimeValue) Text_TotalTimeValue->setText(mmss(secondsRun));
}

void UIBattleIsland::RefreshTimeTextsFromCombat() {
    auto* main = CombatMain::instance();
    if (!main) return;
    // The time run is counted from the last SetBattleInfoUpdate(true): a start at 100 and a game
    // time of 112.5 shows 12 seconds.
    RefreshTimeTexts(main->GetRemainStageTime(), CombatMain::gameTime() - _battleStartGameTime);
}

// Turning the updates on restarts the run clock, which must happen before the texts are refreshed.
// The foot slots are placed once here because lateUpdate stops moving them while updates are on,
// outside the swap window.
void UIBattleIsland::SetBattleInfoUpdate(bool on) {
    _isUpdateInfo = on;
    if (!on) return;
    _battleStartGameTime = CombatMain::gameTime();
    PositionFootSlot(&*slotBattleUnit_Me, _followMeUnit.lock().get(), footScreenOffsetMe);
    PositionFootSlot(&*slotBattleUnit_Enemy, _followEnemyUnit.lock().get(), footScreenOffsetEnemy);
    RefreshTimeTextsFromCombat();
}

void UIBattleIsland::update() {
    // While the combat is not playing the clocks keep their last text.
    if (_isUpdateInfo && CombatMain::isPlaying()) RefreshTimeTextsFromCombat();
}

void UIBattleIsland::lateUpdate() {
    // Before the updates start the slots follow their units every frame; afterwards only until the
    // time set by BindFighters runs out.
    if (_isUpdateInfo && engine::Time::unscaledTime >= _swapFootFollowUntil) return;
    PositionFootSlot(&*slotBattleUnit_Me, _followMeUnit.lock().get(), footScreenOffsetMe);
    PositionFootSlot(&*slotBattleUnit_Enemy, _followEnemyUnit.lock().get(), footScreenOffsetEnemy);
}

// The world offset is added before projection, so its size on screen depends on the camera; the
// screen offset is added after and does not. The result is converted to the parent's local space,
// because the anchored position is measured there. A missing unit, view or camera leaves the slot
// where it was.
void UIBattleIsland::PositionFootSlot(SlotBattleInfo* slot, CombatUnit* unit, engine::Vec2 screenOffset) {
    if (!slot || !slot->gameObject().activeInHierarchy() || !unit || !unit->unitView) return;
    auto* main = CombatMain::instance();
    auto* cameras = main ? main->stageCameraManager.tryGet() : nullptr;
    if (!cameras) return;
    auto anchor = unit->unitView->UiPos();
    engine::Vec3 world{anchor.x + footWorldOffset.x, anchor.y + footWorldOffset.y, anchor.z + footWorldOffset.z};
    auto screen = cameras->GetUIPosFromWorld(world);
    screen = {screen.x + screenOffset.x, screen.y + screenOffset.y};
    auto* parent = slot->gameObject().parent();
    auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    auto* rect = slot->gameObject().getComponent<engine::RectTransform>();
    if (!parentRect || !rect) return;
    rect->setAnchoredPosition(parentRect->toLocal(screen));
}

// ---- buttons ----

void UIBattleIsland::OnClickSpeed() {
    // The view changes at once, and the combat state is asked for the same mode afterwards.
    _speedMode = IslandsBattleSpeedRules::NextMode(_speedMode);
    RefreshSpeedView();
    CombatIslandsState::RequestSpeedMode(_speedMode);
}

void UIBattleIsland::OnClickExit() {
    auto* main = CombatMain::instance();
    if (!main) return;
    // Read before the pause, so it tells whether a duel was running when the question came up;
    // OnClickExitCancel depends on it.
    _playingBeforeExit = CombatMain::isPlaying();
    main->SetCombatPause(true);
    UIManager::showYesnoPopup(
        Locale::get("COMMON.RUN_DESC"), [this] { OnClickExitConfirm(); }, [this] { OnClickExitCancel(); });
}

// In islands mode leaving counts as a flight, handed to the combat state; in other modes the
// combat main runs its contents.
void UIBattleIsland::OnClickExitConfirm() {
    if (CombatMain::IsIslandsMode()) {
        CombatIslandsState::RequestFlee();
        return;
    }
    if (auto* main = CombatMain::instance()) main->runContents();
}

void UIBattleIsland::OnClickExitCancel() {
    auto* main = CombatMain::instance();
    if (!main) return;
    main->SetCombatPause(false);
    // A question asked during the opening or a fighter change gives the time back, not the play: the routine
    // under way turns the play on itself when its duel begins.
    if (!_playingBeforeExit) CombatMain::ChangePlayState(false);
}

// A common popup still open when the result is confirmed is closed; with none open nothing
// happens.
void UIBattleIsland::OnBattleResultConfirm() {
    if (UIManager::isActive(UI::Type::CommonPopup)) UIManager::hide(UI::Type::CommonPopup);
}

}  // namespace features
