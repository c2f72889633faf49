/*
 * Fills the arena's end-of-battle popup from the player's state in ArenaDataSet, then leads to the
 * next fight or back out. The points gained and the promotion come from comparing that state with
 * the score and league kept from before the battle, so those must be stored before the new state
 * replaces them. The continue button and the countdown share one path: it falls back to the
 * confirm path when no battle can start, and otherwise waits for ArenaLogic::Start to answer
 * through one of two callbacks.
 */
#include "features/social/arena/screens/PopupBattleResultArena.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// With a cap of 10, a streak of 5 gives 4 and a streak of 12 gives 9.
int PopupBattleResultArena::StreakBonus(int streak, int cap) { return std::min(streak, cap) - 1; }

void PopupBattleResultArena::onCreate() {
    // Set before the base onCreate runs, so that the base already has this layout's confirm button
    // during its own set-up.
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    _statisticBtn->onClick.add(*this, [this] { OnClickStatisticBtn(); });
    _continueButton->onClick.add(*this, [this] { OnClickContinueBtn(); });
}

void PopupBattleResultArena::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    // A successful auto start leaves the flag set, so it has to be cleared here or a popup shown
    // again would refuse to continue.
    _isContinueStarting = false;
    if (_winTitle) _winTitle->setActive(_isWin);
    if (_loseTitle) _loseTitle->setActive(!_isWin);
    MM::pub(MMKey::ArenaBattleSkipComplete);
    auto p = ArenaDataSet::getPlayerArena();
    auto c = ArenaDataSet::GetArenaConstModel();
    tText_Count->setText("<sprite name=icon_resultitem_600_s> " + std::to_string(p ? p->ticket_count : 0));
    _scoreText->setText(ArenaDataSet::GetScoreStr(p ? p->score : 0));
    ArenaDataSet::ShowLeagueIcon(*_leagueImage, p ? p->league_id : 0);
    bool streak = false;
    if (_isWin && p) {
        _addScoreText->setText("+" + ZUtil::commaNotation(p->score - ArenaDataSet::prevArenaScore));
        // A first win is no streak yet: both streak objects stay hidden until the second win in a
        // row.
        streak = p->cur_streak_win > 1;
        if (streak) {
            _streakCountText->setText(Locale::getValue("ARENA.STREAK_COUNT", ZUtil::commaNotation(p->cur_streak_win)));
            _streakBonusScoreText->setText(
                "+" + ZUtil::commaNotation(StreakBonus(p->cur_streak_win, c ? c->max_attack_victory_streak : 0)));
        }
    } else {
        _addScoreText->setText("");
    }
    _streakCountObj->setActive(streak);
    _streakBonusObj->setActive(streak);
    BuildResultItem();
    // In a top or the highest league there is no next threshold: the bar stands full.
    int from = p && p->CurrentLeagueModel ? p->CurrentLeagueModel->required_point : 0;
    int to = p ? p->NextLeagueRequiredPoint() : -1;
    // With thresholds 1000 and 1500, a score of 1200 stands two fifths of the way along the bar.
    if (to > from) {
        _scoreSlider->setRange(static_cast<float>(from), static_cast<float>(to));
        _scoreSlider->setValue(static_cast<float>(p->score));
    } else {
        _scoreSlider->setRange(0, 1);
        _scoreSlider->setValue(1);
    }
    // A reply that leaves out the league held before the fight gives no league to compare with: announcing a
    // promotion from none would be plainly wrong, so only a known earlier league below the new one opens it.
    if (p && ArenaDataSet::prevArenaLeagueId > 0 && ArenaDataSet::prevArenaLeagueId < p->league_id)
        UIManager::show(UI::Type::ArenaTierChange);
}

void PopupBattleResultArena::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    if (!_rewardSlot) return;
    auto& reward = ArenaDataSet::battleReward;
    _rewardSlot->gameObject().setActive(static_cast<bool>(reward));
    if (reward) _rewardSlot->BuildInfo(*reward);
}

void PopupBattleResultArena::OnClickStatisticBtn() {
    UIManager::show(UI::Type::ArenaBattleStatistic, PopupArenaBattleStatistic::MakeParam(_isWin));
}

void PopupBattleResultArena::TryAutoContinueRandomBattle() {
    // The button and the countdown can both arrive here; while one start is awaiting its answer,
    // the second call does nothing.
    if (_isContinueStarting) return;
    auto p = ArenaDataSet::getPlayerArena();
    if (!p || p->ticket_count <= 0) {
        UIManager::playToast(Locale::get("SERVER_not_enough_ticket"));
        return OnClickConfirmBtn();
    }
    // Empty slots are left out, so the random pick is made among the opponents that exist: with
    // slots 1 and 3 filled, between two.
    std::vector<int> ids;
    for (int slot = 1; slot <= 3; ++slot)
        if (ArenaDataSet::TargetInfoDic.contains(slot)) ids.push_back(ArenaDataSet::TargetInfoDic.get(slot).playerId);
    if (ids.empty()) return OnClickConfirmBtn();
    auto party = PartyDataSet::GetParty(PartyType::Arena);
    if (party && party->IsEmptyHero()) {
        UIManager::playToast(Locale::get("FORMATION.EMPTY_NOTICE"));
        return OnClickConfirmBtn();
    }
    UIManager::hide(UI::Type::ArenaTierChange);
    int target = ids[static_cast<size_t>(engine::Random::current().range(0, static_cast<int>(ids.size())))];
    MM::pub(MMKey::ArenaBattleDirection, MM::Args{true});
    // Set before Start, so that a failure reported at once can still clear it afterwards.
    _isContinueStarting = true;
    // The answer may come after the popup is gone; the handle then yields null and the callback
    // does nothing.
    auto self = handle<PopupBattleResultArena>();
    ArenaLogic::Start(
        target,
        [self] {
            if (auto* s = self.tryGet()) s->AfterAutoStart();
        },
        [self] {
            if (auto* s = self.tryGet()) s->AfterAutoStartFail();
        });
}

void PopupBattleResultArena::AfterAutoStart() {
    UIManager::hide(*this);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::ArenaReady);
}

// Undoes what the attempt changed, the flag and the battle direction message, so that the player
// can try again from the same popup.
void PopupBattleResultArena::AfterAutoStartFail() {
    _isContinueStarting = false;
    MM::pub(MMKey::ArenaBattleDirection, MM::Args{false});
}

void PopupBattleResultArena::OnClickConfirmBtn() {
    UIBattleResultBase::OnClickConfirmBtn();
    UIManager::hide(UI::Type::ArenaTierChange);
    UIManager::hide(*this);
    // After a battle that was not skipped the arena lobby has to be entered again. A skipped one
    // only needs the combat state returned to the stage and the stage camera's zoom-in turned off.
    if (!CombatArenaState::useCombatSkip) {
        ArenaLogic::EnterLobby();
        return;
    }
    if (auto* main = CombatMain::instance()) {
        main->changeFSMState(GameMode::Stage);
        if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetStageZoomInCamera(false, 0, 0, 0);
    }
}

}  // namespace features
