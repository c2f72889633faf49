/*
 * Runs the bingo popup: a board tab and a missions tab, whose buttons send requests to BingoLogic
 * and MissionLogic and whose Build methods read the player's data again after the reply. Parts of
 * the screen do not call each other after a claim; they listen to MM messages. BingoChange redraws
 * an active board and its dot, BingoMissionClear the mission list and its dot,
 * BingoAchieveRewardUpdate the bar, and BingoNextStage closes the cells and renews the popup's
 * header and dots. Each listener is added on activation and removed on deactivation.
 */
#include "features/events/daily/screens/bingo/PopupBingo.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/events/daily/logic/BingoLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Bingo = BingoDataSet;

namespace {
// Keeps one subscription however often a view is activated or deactivated: the call acts only when
// `on` differs from the flag. The board needs this, since it can stay active while the popup is
// closed and is then activated a second time. Key, object and method must be the same in both
// calls, or the unsub names a different listener than the sub.
template <class T>
void subscribeOnce(bool& flag, bool on, MMKey key, T* self, void (T::*method)()) {
    if (on == flag) return;
    flag = on;
    if (on)
        MM::sub(key, self, method);
    else
        MM::unsub(key, self, method);
}

// Without a player record the screen falls back to difficulty 0, so the tables can still be looked
// up.
int difficultyNow() {
    auto player = Bingo::GetPlayerBingo();
    return player ? player->difficulty : 0;
}

/// An opened cell's or a claimed step's rewards, in the reward list whatever their kind; a reply that granted nothing
/// opens no empty list.
void showRewards(const std::vector<foundation::ResultItemRef>& lines) {
    if (!lines.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}
}  // namespace

// ---- a cell ----

void ObjBingoGame::OnCreate(int objId) {
    // Ids count from 0 and the printed number from 1: cell 0 shows "1". The id, not the number, is
    // what BingoOpen and IsOpened receive.
    _objId = objId;
    _numberText->setText(ZUtil::commaNotation(objId + 1));
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
    _openEffect->setActive(false);
}

// Runs on every build of the board, not just when the tab opens, so the subscription has its own
// flag. The opened face is set from _isOpened, which is why the board calls SetOpened before this.
void ObjBingoGame::OnActivate(int difficulty) {
    _difficulty = difficulty;
    _closeType->active(difficulty);
    _openType->active(difficulty);
    _openObj->setActive(_isOpened);
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::BingoNextStage, this, &ObjBingoGame::NextStage);
    }
}

void ObjBingoGame::OnDeactivate() {
    if (!_subscribed) return;
    _subscribed = false;
    MM::unsub(MMKey::BingoNextStage, this, &ObjBingoGame::NextStage);
}

void ObjBingoGame::SetOpened(bool opened) {
    _isOpened = opened;
    _openObj->setActive(opened);
}

// An opened cell ignores the tap, and a player with no openings left gets a toast without any
// request being sent. The reply may arrive after the cell is gone, so it goes through a handle;
// the rewards are shown and BingoChange is published either way. The cell is marked opened before
// that message, so the rebuild it causes finds it in its new state.
void ObjBingoGame::OnClickThisBtn() {
    if (_isOpened) return;
    auto player = Bingo::GetPlayerBingo();
    if (!player || player->bingo_count < 1) return UIManager::playToast(Locale::get("SERVER_lack_bingocount"));
    _openEffect->setActive(true);
    auto self = handle<ObjBingoGame>();
    BingoLogic::BingoOpen(_objId, [self](const std::vector<foundation::ResultItemRef>& lines) {
        showRewards(lines);
        if (auto* cell = self.tryGet()) cell->SetOpened(true);
        MM::pub(MMKey::BingoChange);
    });
}

// ---- the achievement bar ----

void SlotBingoAchieveRewardPoint::OnCreate() {
    // The button may have been set up already; isInit keeps its OnCreate from running twice.
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
    _claimBtn->onClick.add(*this, [this] { OnClickClaim(); });
}

// `slotId` is the step's position in the bar, and Build finds the step's table row by it together
// with the current difficulty.
void SlotBingoAchieveRewardPoint::OnActivate(int achieveCount, int slotId) {
    _achieveCount = achieveCount;
    _slotId = slotId;
    Build();
}

void SlotBingoAchieveRewardPoint::Build() {
    _playerBingo = Bingo::GetPlayerBingo();
    _model = Bingo::GetBingoAchieveRewardModelList(difficultyNow(), _slotId);
    // With no row for this position the views keep what they showed before; the bar hides such a
    // point itself.
    if (!_model) return;
    _rewardBtn->BuildInfo(_model->rewardType, _model->reward_id, BBNumber(static_cast<double>(_model->reward_amount)));
    _countText->setText(ZUtil::commaNotation(_model->achieve_count));
    // Without a player record the step counts as Locked, which shows neither the claim nor the
    // claimed mark.
    auto state = _playerBingo ? Bingo::StateOf(*_model, *_playerBingo) : Bingo::AchieveState::Locked;
    _claimObj->setActive(state == Bingo::AchieveState::CanClear);
    _claimedObj->setActive(state == Bingo::AchieveState::Cleared);
}

// The request names no step, so nothing here ties the reply to the slot that was tapped. The first
// message rebuilds the bar, the second the board and the popup's dot.
void SlotBingoAchieveRewardPoint::OnClickClaim() {
    BingoLogic::GetAchieveReward([](const std::vector<foundation::ResultItemRef>& lines) {
        showRewards(lines);
        MM::pub(MMKey::BingoAchieveRewardUpdate);
        MM::pub(MMKey::BingoChange);
    });
}

void SlotBingoAchieveReward::OnCreate() {
    for (auto* point : _points.all()) point->OnCreate();
}

void SlotBingoAchieveReward::OnActivate() {
    // The board has built the bar just before; from now on a claim builds it again.
    subscribeOnce(_subscribed, true, MMKey::BingoAchieveRewardUpdate, this, &SlotBingoAchieveReward::Build);
}

void SlotBingoAchieveReward::OnDeactivate() {
    subscribeOnce(_subscribed, false, MMKey::BingoAchieveRewardUpdate, this, &SlotBingoAchieveReward::Build);
}

// Pairs the points with table rows by position: the point at index 2 shows row 2, and is hidden
// when the difficulty has no such row. The board's Build calls this directly, so the bar is right
// even before it subscribes.
void SlotBingoAchieveReward::Build() {
    _difficulty = difficultyNow();
    auto player = Bingo::GetPlayerBingo();
    int position = 0;
    for (auto* point : _points.all()) {
        auto row = Bingo::GetBingoAchieveRewardModelList(_difficulty, position);
        point->gameObject().setActive(row != nullptr);
        if (row) point->OnActivate(row->achieve_count, position);
        ++position;
    }
    // Ends up as the count of the last row that is not null, in the container's order. With steps
    // at 2, 5 and 8 and three lines completed, the text reads "3/8".
    int last = 0;
    if (auto* rows = Bingo::GetBingoAchieveRewardModelList(_difficulty))
        for (auto& [id, row] : *rows) last = row ? row->achieve_count : last;
    int total = player ? player->total_bingo : 0;
    // The bar names its lines and its last step as they stand; the steps and the counts elsewhere group theirs.
    _achieveText->setText(std::to_string(total) + "/" + std::to_string(last));
    // The upper end is at least 1, so a difficulty without steps does not give the slider an empty
    // range of 0 to 0.
    _slider->setRange(0, static_cast<float>(std::max(last, 1)));
    _slider->setValue(static_cast<float>(total));
}

// ---- the board ----

void PanelBingoGame::OnCreate() {
    // The order of the cells in the view decides their ids: the first gets 0, the next 1, and so
    // on. Rearranging the list would tie cells to other entries of the player's opened state.
    int n = 0;
    for (auto* cell : _cells.all()) cell->OnCreate(n++);
    for (auto* reward : _lineRewards.all())
        if (!reward->isInit) reward->OnCreate();
    _achieveReward->OnCreate();
    _nextStageBtn->onClick.add(*this, [this] { OnClickNextStageBtn(); });
}

// Build comes first because it fills the bar and the cells; the bar's own OnActivate merely
// subscribes.
void PanelBingoGame::OnActivate() {
    UIPanel::OnActivate();
    Build();
    _achieveReward->OnActivate();
    subscribeOnce(_subscribed, true, MMKey::BingoChange, this, &PanelBingoGame::Build);
}

// The cells and the bar hold subscriptions of their own, so each has to be told to stop as well.
void PanelBingoGame::OnDeactivate() {
    subscribeOnce(_subscribed, false, MMKey::BingoChange, this, &PanelBingoGame::Build);
    UIPanel::OnDeactivate();
    _achieveReward->OnDeactivate();
    for (auto* cell : _cells.all()) cell->OnDeactivate();
}

void PanelBingoGame::Build() {
    auto player = Bingo::GetPlayerBingo();
    int difficulty = player ? player->difficulty : 0;
    _bingoCountText->setText(
        Locale::getValue("EVENT.BINGO_BINGOCOUNT", ZUtil::commaNotation(player ? player->bingo_count : 0)));
    _nextStageText->setText(Locale::get("EVENT.BINGO_NEXT"));
    auto rewards = _lineRewards.all();
    // The index of a reward view is also the key of its row; a view without a row is hidden.
    for (size_t k = 0; k < rewards.size(); ++k) {
        auto row = Bingo::GetBingoRewardModelList(difficulty, static_cast<int>(k));
        rewards[k]->gameObject().setActive(row != nullptr);
        if (row)
            rewards[k]->BuildInfo(row->rewardType, row->reward_id, BBNumber(static_cast<double>(row->reward_amount)));
    }
    _nextStageBtn->interactable = true;
    // This loop can open a cell but never closes one. Closing is left to ObjBingoGame::NextStage,
    // which answers BingoNextStage.
    for (auto* cell : _cells.all()) {
        if (player && player->IsOpened(cell->objId())) cell->SetOpened(true);
        cell->OnActivate(difficulty);
    }
    // Recount gives one flag per line, and the look and the mark at the same index follow it. The
    // view lists have their own lengths, so each is checked before it is indexed.
    auto done = Bingo::Recount();
    auto looks = _lineRewardTypes.all();
    auto marks = _lineMarks.all();
    for (size_t k = 0; k < done.size(); ++k) {
        if (k < looks.size()) looks[k]->active(done[k] ? 1 : 0);
        if (k < marks.size()) marks[k]->setActive(done[k]);
    }
    _achieveReward->Build();
}

// The button stays pressable and refusals are explained by a toast. The unfinished board is tested
// first, so a player on the last difficulty who still lacks rewards hears about the board, not the
// difficulty. Only when both tests pass does the question appear, and only a confirmation is given
// the request to run.
void PanelBingoGame::OnClickNextStageBtn() {
    auto player = Bingo::GetPlayerBingo();
    if (!player || player->achieve_reward_count != Bingo::AllLines)
        return UIManager::playToast(Locale::get("SERVER_cannot_bingo_complete"));
    if (player->difficulty == Bingo::LastDifficulty)
        return UIManager::playToast(Locale::get("SERVER_cannot_next_difficulty"));
    UIManager::showYesnoPopup(Locale::get("EVENT.BINGO_NEXT_DESC"), [] { BingoLogic::NextStage(); });
}

// ---- a mission ----

ParamRef SlotBingoMission::MakeParam(int difficulty, int missionId) {
    // The key names must match those read in OnActivate, where a missing key silently becomes 0.
    auto p = ::makeParam();
    p->set("difficulty", difficulty);
    p->set("mission_id", missionId);
    return p;
}

void SlotBingoMission::OnCreate() {
    CustomSlotInterface::OnCreate();
    _claimBtn->onClick.add(*this, [this] { OnClickClaim(); });
}

void SlotBingoMission::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _difficulty = param.getOr<int>("difficulty", 0);
    _missionId = param.getOr<int>("mission_id", 0);
    Build();
}

// A mission without a player state is treated as Ready. A Check objective has no counter and is
// drawn as 0/1 or 1/1 from the state alone; the others use the objective's total count, or 0 when
// there is no counter.
void SlotBingoMission::Build() {
    auto state = MissionDataSet::GetPlayerMissionBingo(_missionId);
    auto model = MissionDataSet::GetBingoModel(_difficulty, _missionId);
    if (!model) return;
    _objective = model->objective;
    _objectiveType = MissionDataSet::GetObjectiveType(model->objective);
    MissionState now = state ? state->state : MissionState::Ready;
    _titleText->setText(MissionDataSet::GetBingoMissionName(_missionId));
    _descText->setText(MissionDataSet::GetObjectiveDesc(model->objective, model->objective_value));
    int64_t current = 0, target = model->objective_value;
    if (_objectiveType == ObjectiveType::Check) {
        current = now != MissionState::Ready ? 1 : 0;
        target = 1;
    } else if (auto count = MissionDataSet::GetMissionCount(model->objective)) {
        current = count->total_count;
    }
    _countText->setText("(" + ZUtil::commaNotation(current) + "/" + ZUtil::commaNotation(target) + ")");
    _countSlider->setRange(0, 1);
    // The slider runs from 0 to 1, so 3 of 10 sets 0.3. The test on the target avoids a division
    // by zero.
    _countSlider->setValue(target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 0.f);
    // The looks are numbered 1 for open, 2 for claimable and 3 for cleared; any state other than
    // CanClear or Clear falls to 1.
    _stateType->active(now == MissionState::CanClear ? 2 : now == MissionState::Clear ? 3 : 1);
}

// The reply captures nothing of the slot, since a pooled row may show another mission by then. The
// messages refresh the list and both dots.
void SlotBingoMission::OnClickClaim() {
    MissionLogic::BingoMissionClear(_missionId, [] {
        MM::pub(MMKey::BingoMissionClear);
        MM::pub(MMKey::BingoChange);
    });
}

// ---- the missions tab ----

void PanelBingoMission::OnCreate() {
    InitSlots(*_scroll, *_tempSlot, 10);
    _allClearBtn->onClick.add(*this, [this] { OnClickAllClear(); });
}

void PanelBingoMission::OnActivate() {
    UIPanel::OnActivate();
    Build();
    subscribeOnce(_subscribed, true, MMKey::BingoMissionClear, this, &PanelBingoMission::Build);
}

void PanelBingoMission::OnDeactivate() {
    UIPanel::OnDeactivate();
    subscribeOnce(_subscribed, false, MMKey::BingoMissionClear, this, &PanelBingoMission::Build);
}

std::vector<int> PanelBingoMission::OrderedMissions(int difficulty) {
    std::vector<std::pair<int, int>> keyed;  // state rank, mission id
    for (auto& model : MissionDataSet::GetBingoModelList(difficulty)) {
        if (!model) continue;
        auto state = MissionDataSet::GetPlayerMissionBingo(model->mission_id);
        MissionState now = state ? state->state : MissionState::Ready;
        int rank = now == MissionState::CanClear ? 0 : now == MissionState::Ready ? 1 : 2;
        keyed.push_back({rank, model->mission_id});
    }
    // Compares the rank alone, so the stable sort keeps table order among equals; comparing whole
    // pairs would order them by id. Missions 1 cleared, 2 open, 3 claimable and 4 open come out as
    // 3, 2, 4, 1.
    stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (auto& [rank, id] : keyed) out.push_back(id);
    return out;
}

// The difficulty and the ids have to be stored before the scroll is built, because fillSlot reads
// both to fill its rows. Missions without a player state count neither as cleared nor as
// claimable, and the button for all claims works only if at least one is claimable.
void PanelBingoMission::Build() {
    _difficulty = difficultyNow();
    _missionIds = OrderedMissions(_difficulty);
    _scroll->build(static_cast<int>(_missionIds.size()), 0);
    int cleared = 0;
    bool claimable = false;
    for (int id : _missionIds) {
        auto state = MissionDataSet::GetPlayerMissionBingo(id);
        if (!state) continue;
        cleared += state->state == MissionState::Clear ? 1 : 0;
        claimable = claimable || state->state == MissionState::CanClear;
    }
    _clearCountText->setText(Locale::getValue("EVENT.BINGO_MISSIONCOUNT", std::to_string(cleared)));
    _descText->setText(Locale::get("EVENT.BINGO_MISSION_DESC"));
    _allClearBtn->interactable = claimable;
}

void PanelBingoMission::OnClickAllClear() {
    auto self = handle<PanelBingoMission>();
    MissionLogic::BingoMissionAllClear([self] {
        MM::pub(MMKey::BingoMissionClear);
        // The claims brought openings: the board's dot and the home screen's follow them, as after a single claim.
        MM::pub(MMKey::BingoChange);
        // A panel deactivated before the reply no longer hears BingoMissionClear, so it is rebuilt
        // directly if it still exists.
        if (auto* panel = self.tryGet()) panel->Build();
    });
}

// An index outside the current list, or a slot without the row component, is left untouched. The
// parameter object is a temporary that lives until OnActivate returns.
void PanelBingoMission::fillSlot(engine::GameObject& slot, int index) {
    auto* row = slot.getComponent<SlotBingoMission>();
    if (!row || index < 0 || index >= static_cast<int>(_missionIds.size())) return;
    row->OnActivate(*SlotBingoMission::MakeParam(_difficulty, _missionIds[static_cast<size_t>(index)]));
}

// ---- the popup ----

void PopupBingo::onCreate() {
    UIBase::onCreate();
    _gamePanel->OnCreate();
    _missionPanel->OnCreate();
    _gameToggle->onValueChanged.add(*this, [this](bool on) { OnChangeToggle(on, PanelType::Game); });
    _missionToggle->onValueChanged.add(*this, [this](bool on) { OnChangeToggle(on, PanelType::Mission); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _titleBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::CommonPopupTitle,
                        PopupCommonTitle::makeParam(Locale::get("EVENT.BINGO_INFO_TITLE"),
                                                    Locale::get("EVENT.BINGO_INFO_DESC"), false));
    });
}

// The two dot listeners have no flag, unlike the first, so each activation must be matched by one
// onDeactivate.
void PopupBingo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
    subscribeOnce(_subscribed, true, MMKey::BingoNextStage, this, &PopupBingo::Build);
    MM::sub(MMKey::BingoMissionClear, this, &PopupBingo::BuildMissionReddot);
    MM::sub(MMKey::BingoChange, this, &PopupBingo::BuildGameReddot);
}

void PopupBingo::onDeactivate() {
    subscribeOnce(_subscribed, false, MMKey::BingoNextStage, this, &PopupBingo::Build);
    MM::unsub(MMKey::BingoMissionClear, this, &PopupBingo::BuildMissionReddot);
    MM::unsub(MMKey::BingoChange, this, &PopupBingo::BuildGameReddot);
    // The panel shown stays active, and listening, while the popup is closed; the next opening activates the board
    // again (a toggle turned off deactivates its panel).
    UIBase::onDeactivate();
}

// If the board's toggle is already on, the panel is activated by hand; otherwise turning it on
// leads there through OnChangeToggle. A board still active from the last opening is rebuilt
// without a second subscription.
void PopupBingo::AfterActivate() {
    UIBase::AfterActivate();
    // The popup always opens on the board.
    if (_gameToggle->isOn())
        _gamePanel->OnActivate();
    else
        _gameToggle->setOn(true);
}

void PopupBingo::Build() {
    _titleText->setText(Locale::get("EVENT.BINGO_TITLE"));
    _difficultyText->setText(Locale::get("EVENT.BINGO_DIFFICULTY_" + std::to_string(difficultyNow())));
    BuildMissionReddot();
    BuildGameReddot();
}

void PopupBingo::BuildMissionReddot() { _missionReddot->setActive(MissionDataSet::CanClearBingo); }

// The dot uses the same condition as a tap on a cell: at least one opening left.
void PopupBingo::BuildGameReddot() {
    auto player = Bingo::GetPlayerBingo();
    _gameReddot->setActive(player && player->bingo_count > 0);
}

UIPanel& PopupBingo::panelOf(PanelType type) {
    if (type == PanelType::Mission) return *_missionPanel;
    return *_gamePanel;
}

// The board is activated at once, but the missions wait for the BingoPage reply. Leaving the
// missions tab before that reply calls OnDeactivate on a panel that was never activated, which its
// subscription flag tolerates.
void PopupBingo::OnChangeToggle(bool isOn, PanelType type) {
    if (!isOn) return panelOf(type).OnDeactivate();
    if (type == PanelType::Mission) {
        auto self = handle<PopupBingo>();
        MissionLogic::BingoPage([self] {
            // A reply that comes after the player went back to the board shows no second panel over it.
            if (auto* popup = self.tryGet(); popup && popup->_missionToggle->isOn()) popup->_missionPanel->OnActivate();
        });
        return;
    }
    panelOf(type).OnActivate();
}

}  // namespace features
