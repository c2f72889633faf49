/*
 * Closes sky-tower and infinite-tower fights: it shows the result and leads to the lobby or, in
 * the infinite tower, into another fight. Both popups let the base onActivate run before they read
 * _isWin, then fill their views from TowerDataSet. The sky tower shows either a reward or the
 * boss's remaining health. The infinite tower works out _continueFloor on activation, and the
 * button and the countdown both use it to decide whether a start is allowed. Its _continuing flag
 * is shared by confirm, continue and countdown, so that they do not act on top of each other.
 */
#include "features/contents/towers/screens/PopupBattleResultTower.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/TowerPopups.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;

namespace {
// Used only for differences: onActivate stores one reading and OnClickContinueBtn subtracts it
// from a later one.
double deviceSeconds() { return foundation::TimeControl::deviceNow().seconds; }
}  // namespace

// The remaining health is a fraction, not a percentage: with maxHp 1000 and remain 0.25 the amount
// is 250 and the share is 25%.
std::string TowerBossHpText(const BBNumber& maxHp, float remain) {
    return (maxHp * BBNumber(static_cast<double>(remain))).toSimpleString(0, 2) + " (" +
           foundation::ZUtil::commaNotation(remain * 100.0f, 2) + "%)";
}

void SlotTowerInfiniteProgress::Build(int gradeModelId, bool isClear) {
    _clearType->active(isClear ? 1 : 0);
    _starType->active(isClear ? 1 : 0);
    _descText->setText(TowerDataSet::GetTowerInfiniteGradeDesc(gradeModelId));
}

// ---- the sky tower ----

void PopupBattleResultTower::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupBattleResultTower::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    if (_isWin) {
        BuildResultItem();
        _bossHpObj->setActive(false);
        return;
    }
    // The boss of the floor now held: the end reply has already written what it has left.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    // Each lookup may come back null. Without a player tower the fraction is 0, and without a
    // floor row or boss the maximum is zero, so the gauge and text still get values.
    auto tower = TowerDataSet::getPlayerTower();
    auto row = tower ? TowerDataSet::getTowerModel(tower->floor) : nullptr;
    auto boss = row ? TowerDataSet::GetBossModel(row->boss_id) : nullptr;
    float remain = tower ? tower->remain_progress : 0;
    _bossHpSlider->setValue(remain);
    _bossHpText->setText(TowerBossHpText(boss ? boss->maxHp : BBNumber::Zero, remain));
    _bossHpObj->setActive(true);
}

void PopupBattleResultTower::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    if (!_rewardSlot) return;
    // The floor the fight started on: the end reply has moved the player on by now.
    auto row = TowerDataSet::getTowerModel(TowerDataSet::battleFloor);
    // A floor with no row hides the slot instead of leaving earlier contents in it.
    _rewardSlot->gameObject().setActive(row != nullptr);
    if (row) _rewardSlot->BuildInfo(row->rewardType, row->reward_id, row->rewardValue);
}

void PopupBattleResultTower::OnClickConfirmBtn() {
    UIManager::hide(*this);
    EnterTowerLobby(false);
    UIBattleResultBase::OnClickConfirmBtn();
}

// ---- the infinite tower ----

ParamRef PopupBattleResultTowerInfinite::makeParam(bool isWin, int floor, const std::string& clearGrade) {
    // The global qualifier is needed: inside this class the plain name finds the three-argument
    // member, which hides the free function.
    auto p = ::makeParam();
    p->set("is_win", isWin);
    p->set("floor", floor);
    p->set("clear_grade", clearGrade);
    return p;
}

void PopupBattleResultTowerInfinite::onCreate() {
    UIBattleResultBase::onCreate();
    if (_awakenStoneRewardSlot && !_awakenStoneRewardSlot->isInit) _awakenStoneRewardSlot->OnCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _continueButton->onClick.add(*this, [this] { OnClickContinueBtn(); });
}

void PopupBattleResultTowerInfinite::onActivate(const ParamRef& param) {
    _continuing = false;
    UIBattleResultBase::onActivate(param);
    _floor = param ? param->getOr<int>("floor", 0) : 0;
    _clearGrade = param ? param->getOr<std::string>("clear_grade", "") : "";
    // Both lookups may yield null. The loop below then uses grade id 0 or treats the star as not
    // met before.
    _floorModel = TowerDataSet::getTowerInfiniteFloorModel(TowerDataSet::infiniteTowerId(), _floor);
    _playerTowerInfiniteFloor = TowerDataSet::getPlayerTowerInfiniteFloor(_floor);
    // A win on floor 7 continues to 8, a loss on 7 repeats 7.
    _continueFloor = _isWin ? _floor + 1 : _floor;
    BuildResultItem();
    for (size_t i = 0; i < _progressSlotList.size(); ++i) {
        // Grade slots count from 1 while the list and the characters of _clearGrade count from 0.
        int slot = static_cast<int>(i) + 1;
        int gradeId = 0;
        if (_floorModel)
            if (auto it = _floorModel->gradeIdMap.find(slot); it != _floorModel->gradeIdMap.end()) gradeId = it->second;
        bool now = i < _clearGrade.size() && _clearGrade[i] == '1';
        bool before = _playerTowerInfiniteFloor && _playerTowerInfiniteFloor->IsClearGrade(slot);
        _progressSlotList[i].Build(gradeId, now || before);
        // A star met in this fight takes precedence over one met earlier: with "100" and only slot
        // 2 met before, the types are 1, 2 and 0. The bound check allows fewer stars than progress
        // lines.
        if (i < _pureStarTypeList.size()) _pureStarTypeList[i].active(now ? 1 : (before ? 2 : 0));
    }
    // Starts the guard period that OnClickContinueBtn checks, anew for each activation.
    _startLock = deviceSeconds();
    auto c = TowerDataSet::getTowerConstModel();
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    int allowance = c ? c->try_count_infinite : 0;
    int remaining = allowance - (tower ? tower->try_count : 0);
    _tryCountText->setText(TowerInfiniteTryText());
    // White while at least one try is left, red at none: 2 of 3 used leaves 1 and stays white, 3
    // of 3 turns red.
    _tryCountText->color = remaining >= 1 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};
}

// The base may touch the reward slots, so both are hidden after it has run; this popup shows stars
// instead.
void PopupBattleResultTowerInfinite::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    if (_awakenStoneRewardSlot) _awakenStoneRewardSlot->gameObject().setActive(false);
}

void PopupBattleResultTowerInfinite::OnClickConfirmBtn() {
    UIBattleResultBase::OnClickConfirmBtn();
    if (_continuing) return;
    _continuing = true;
    UIManager::hide(*this);
    EnterTowerLobby(true);
}

void PopupBattleResultTowerInfinite::OnClickContinueBtn() {
    // Presses up to and including CONTINUE_GUARD_SECONDS after activation are ignored.
    if (deviceSeconds() - _startLock <= CONTINUE_GUARD_SECONDS) return;
    auto c = TowerDataSet::getTowerConstModel();
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    if (!tower) return;
    // A ticket matters only for a floor above best_floor once the tries are used up. With best
    // floor 10 and 3 of 3 tries used, floor 11 needs a ticket and a confirmation, while floor 10
    // starts at once. Absent constants count as no tries.
    if (tower->best_floor < _continueFloor && tower->try_count >= (c ? c->try_count_infinite : 0)) {
        if (tower->ticket_count < 1) {
            UIManager::playToast(Locale::get("SERVER_lack_ticket"));
            return;
        }
        UIManager::show(UI::Type::TowerInfiniteNextLv,
                        PopupTowerInfiniteNextLv::makeParam([this] { ContinueNow(); }, nullptr));
        return;
    }
    ContinueNow();
}

// Sends the start at most once at a time. Success leaves _continuing set until the next
// activation, while failure clears it and removes the loading cover, so the player can try again
// or leave.
void PopupBattleResultTowerInfinite::ContinueNow() {
    if (_continuing) return;
    _continuing = true;
    LoadingManager::startLoading(LoadingType::Transparent);
    TowerLogic::InfiniteStart(
        false, _continueFloor,
        [this] {
            UIManager::hide(*this);
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::TowerInfiniteReady);
        },
        [this] {
            _continuing = false;
            if (LoadingManager::GetNowLoading(LoadingType::Transparent))
                LoadingManager::endLoading(LoadingType::Transparent);
        });
}

// Applies the same start condition as OnClickContinueBtn but without the confirmation popup, so a
// ticket is enough to go on. It calls ContinueNow directly because the 2-second countdown can end
// inside the 4-second guard, which would swallow the press.
void PopupBattleResultTowerInfinite::OnAutoContinueCountdownFinished() {
    if (!_isWin) {
        OnClickConfirmBtn();
        return;
    }
    auto c = TowerDataSet::getTowerConstModel();
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    if (tower && (tower->ticket_count >= 1 || tower->best_floor >= _continueFloor ||
                  tower->try_count < (c ? c->try_count_infinite : 0))) {
        ContinueNow();
        return;
    }
    if (_continuing) return;
    _continuing = true;
    UIManager::hide(*this);
    // The toast is handed to the lobby entry as a callback instead of being played here, as this
    // popup is already hidden.
    EnterTowerLobby(true, [] { UIManager::playToast(Locale::get("SERVER_lack_ticket")); });
}

}  // namespace features
