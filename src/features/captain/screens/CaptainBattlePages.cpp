/*
 * Runs two ladders of captain battles, from the page that picks a fight to the popup that shows
 * its result: the promotion trials, where only the next one can be started, and the awaken
 * battles, where earlier stages stay open. Each page works out its place from the player's record
 * and the CaptainDataSet tables, confirms the party, asks CaptainLogic for the start and then
 * switches CombatMain's state. The result popups read what the data sets hold after the fight and
 * return through the page's static EnterLobby, leaving cutscenes and unlocks until the lobby
 * stands. Both pages subscribe to MM messages on activation and drop them on deactivation.
 */
#include "features/captain/screens/CaptainBattlePages.h"

#include <algorithm>

#include "engine/layout/RectTransform.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/battle/CaptainBattleStates.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {

// Both pages draw their captain here; without a captain record the loader is given a null view.
void portrait(engine::SkeletonGraphic& figure) {
    auto c = PlayerDataSet::GetPlayerCaptain();
    SDManager::loadCaptainAssetUI(&figure, c ? c->captainView : nullptr, SDManager::ANIM_IDLE);
}

}  // namespace

// ---- the promotion trials ----

void PageCaptainPromoteBattle::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    // The layout may lack a close button, hence the test. It runs onBack, so closing this way
    // refreshes the world map as well.
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _captainBtn->onClick.add(*this, [this] { OnClickCaptainBtn(); });
    _prevEnemyInfoBtn->onClick.add(*this, [this] { OnClickPrevEnemyInfoBtn(); });
    _nextEnemyInfoBtn->onClick.add(*this, [this] { OnClickNextEnemyInfoBtn(); });
    _battleBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _formationBtn->onClick.add(*this, [this] { OnClickFormationBtn(); });
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _rewardSlot->OnCreate();
    // The shown reward is one PureSoul whatever the trial, so it is built once here.
    // PopupBattleResultCaptainPromote builds the same amount on its own, and the two have to stay
    // equal.
    _rewardSlot->BuildInfo(foundation::ResultItemTarget::PureSoul, 0, BBNumber(1));
    CreateScroll();
}

void PageCaptainPromoteBattle::CreateScroll() {
    // One page a trial, in table order: page i shows trial i + 1. The enemies of the shown page are built on it, in
    // one slot: a page dragged by hand would show one trial's enemies under another's title and start button.
    _currentScrollPage = 0;
}

void PageCaptainPromoteBattle::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    BuildCaptainSD();
    BuildCaptainInfo();
    auto c = PlayerDataSet::GetPlayerCaptain();
    // Opens on the next trial to win. With 4 cleared, n is 5 and the page index 4; if the table
    // ends at 4, n falls back to 4 and the index to 3. The lower bound of 1 keeps the index at 0
    // for an empty table.
    int n = (c ? c->clear_promote_battle : 0) + 1;
    if (!CaptainDataSet::GetPromoteBattleModel(n)) n = std::max(1, n - 1);
    _currentScrollPage = n - 1;
    // The enemy info goes first because it clamps _currentScrollPage, which the arrows then read.
    BuildEnemyInfo();
    BuildMoveEnemyInfoBtns();
    MM::sub(MMKey::CaptainChange, this, &PageCaptainPromoteBattle::BuildCaptainInfo);
}

void PageCaptainPromoteBattle::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    auto contents = ContentsDataSet::PlayerContents();
    // The cutscene is asked for at each opening until the player's record has is_promote_cutscene
    // set; without a record nothing plays.
    if (contents && !contents->is_promote_cutscene) ContentsLogic::ShowPromoteCutscene();
}

void PageCaptainPromoteBattle::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    // Pairs with the subscription in onActivate, with the same key and method, so a captain change
    // does not redraw a closed page.
    MM::unsub(MMKey::CaptainChange, this, &PageCaptainPromoteBattle::BuildCaptainInfo);
}

void PageCaptainPromoteBattle::onBack() {
    if (isBlockBack()) return;
    // The world map is brought up to date before it shows again.
    engine::Handle<PageCaptainPromoteBattle> self = handle<PageCaptainPromoteBattle>();
    ContentsLogic::worldmapPage(
        [self] {
            // The reply may come after the page is gone, which the handle shows. The base's onBack
            // is named outright because this class's own would ask for the world map again and
            // never close.
            if (self) self->PageWorldmapContents::onBack();
        },
        true);
}

void PageCaptainPromoteBattle::BuildCaptainSD() { portrait(*_captainSD); }

void PageCaptainPromoteBattle::BuildCaptainInfo() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    // Without a captain the grid shows grade 0 and the red dot stays off. This also runs on each
    // CaptainChange message, so it must cope with either case at any time.
    if (c)
        _captainGradeGrid->Build(*c);
    else
        _captainGradeGrid->BuildGrade(0, 0);
    _captainReddotObj->setActive(c && c->CanPromote());
}

void PageCaptainPromoteBattle::BuildEnemyInfo() {
    auto rows = CaptainDataSet::GetPromoteBattleModelList();
    if (rows.empty()) {
        _titleText->setText("-");
        _battlePowerText->setText("");
        _battleBtn->setUsableLook(false);
        return;
    }
    // std::clamp needs a low bound no higher than the high one, so the empty table has to be
    // turned away before this. With 10 rows an index of 12 becomes 9.
    _currentScrollPage = std::clamp(_currentScrollPage, 0, static_cast<int>(rows.size()) - 1);
    auto& row = rows[_currentScrollPage];
    _enemySlot->BuildPromote(row->boss_id, row->monsterList, row->id);
    // The id is read back from the slot once BuildPromote has been given the row. The start
    // button's check and BattleStart both use this value, so it has to follow the shown trial.
    _currentId = _enemySlot->PromoteBattleId;
    auto c = PlayerDataSet::GetPlayerCaptain();
    // With 4 trials cleared only id 5 is active; a beaten trial 4 is as grey as trial 6.
    bool active = _currentId == (c ? c->clear_promote_battle : 0) + 1;
    // Only the next trial to win can be fought: the others are shown grey.
    _enemySlot->OnActivate(active);
    _titleText->setText(CaptainDataSet::PromoteBattleTitle(row->id));
    _battlePowerText->setText(
        Locale::getValue("TEMPLE.RECOMENDED_POWER", PartyDataSet::GetBattlePowerStr(BBNumber(row->battle_power))));
    _battleBtn->setUsableLook(active);
}

void PageCaptainPromoteBattle::BuildMoveEnemyInfoBtns() {
    // An arrow shows only when there is a page on its side: of 3 trials, page index 0 has just the
    // next arrow and index 2 just the previous one. An empty table hides both.
    int count = static_cast<int>(CaptainDataSet::GetPromoteBattleModelList().size());
    _prevEnemyInfoBtn->gameObject().setActive(_currentScrollPage > 0);
    _nextEnemyInfoBtn->gameObject().setActive(_currentScrollPage + 1 < count);
}

void PageCaptainPromoteBattle::OnClickPrevEnemyInfoBtn() {
    _currentScrollPage = std::max(0, _currentScrollPage - 1);
    // The enemies, the start button's look and the arrows all follow from the page number, so both
    // builders run after each move.
    BuildEnemyInfo();
    BuildMoveEnemyInfoBtns();
}

void PageCaptainPromoteBattle::OnClickNextEnemyInfoBtn() {
    int count = static_cast<int>(CaptainDataSet::GetPromoteBattleModelList().size());
    _currentScrollPage = std::min(count - 1, _currentScrollPage + 1);
    BuildEnemyInfo();
    BuildMoveEnemyInfoBtns();
}

void PageCaptainPromoteBattle::OnClickCaptainBtn() {
    UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(nullptr, 1), true);
}

void PageCaptainPromoteBattle::OnClickFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::CaptainPromote), true);
}

// Static, so that the result popup can come back to this page without holding one; after is handed
// on to ContentLobby.
void PageCaptainPromoteBattle::EnterLobby(std::function<void()> after) {
    ContentLobby::Enter(GameMode::CaptainPromoteReady, PartyType::CaptainPromote, UI::Type::CaptainPromoteBattle,
                        nullptr, std::move(after));
}

void PageCaptainPromoteBattle::OnClickStartBtn() {
    PageWorldmapContents::OnClickStartBtn();
    auto c = PlayerDataSet::GetPlayerCaptain();
    // The button's grey look is not relied on: the turn is checked again against the captain's
    // current record, and a trial out of turn gets a message instead of a start.
    if (_currentId != (c ? c->clear_promote_battle : 0) + 1)
        return ContentLobby::RefuseStart(*this, "SERVER_invalid_promote_grade");
    ContentLobby::ConfirmPartyThenStart(*this, PartyType::CaptainPromote, [this] { BattleStart(); });
}

void PageCaptainPromoteBattle::BattleStart() {
    // The base's OnClickStartBtn has already run by now, and a refused start goes to
    // AfterStartFail. The awaken page makes no such base call and passes only a success callback.
    CaptainLogic::PromoteBattleStart(_currentId, [this] { AfterPromoteBattleStart(); }, [this] { AfterStartFail(); });
}

void PageCaptainPromoteBattle::AfterPromoteBattleStart() {
    platform::PluginManager::LogEvent("log_mode_Temple_of_Thelma_combat", false);
    // Without a running CombatMain the state change is skipped. The parameter block is a local
    // passed by address, so it lives only until changeFSMState returns.
    if (auto* root = CombatMain::instance()) {
        foundation::FSMParam p;
        p.set("grade", std::any(_currentId));
        root->changeFSMState(GameMode::CaptainPromoteReady, &p);
    }
}

// ---- the awaken battles ----

int PageCaptainAwakenBattle::FirstCell(int currentStage, int count, int fitting) {
    // The list starts at the current stage unless that would leave empty room at its end. Of 20
    // stages with 5 fitting, stage 7 starts at index 6, while stage 19 would start at 18 and is
    // held at 16. When all stages fit, as 3 do in 5 cells, the start is 0.
    int start = std::max(0, currentStage - 1);
    int last = std::max(0, count - (fitting - 1));
    return start > last ? last : start;
}

int PageCaptainAwakenBattle::FittingCells() {
    auto* rect = _stageScroll->gameObject().getComponent<engine::RectTransform>();
    float height = rect ? rect->rect().h : 0;
    auto* cell = _stageScroll->rowTemplate();
    auto* cellRect = cell ? cell->getComponent<engine::RectTransform>() : nullptr;
    float cellHeight = cellRect ? cellRect->preferredSize().y : 0;
    // Before the page is laid out there is no height yet: the list starts at the current stage until it is.
    if (height <= 0 || cellHeight <= 0) return 1;
    // Only whole cells count: a height of 500 with cells of 120 gives 4. At least 1 is returned,
    // so that FirstCell's last index stays inside the list.
    return std::max(1, static_cast<int>(height / cellHeight));
}

void PageCaptainAwakenBattle::Progress::Build(int stage) {
    auto row = CaptainDataSet::GetAwakenBattleStageModel(stage);
    auto record = CaptainDataSet::GetPlayerAwakenBattleStage(stage);
    // Slots count from 0 and grades from 1. A stage missing from the table gives its slots id 0,
    // and one without a player record shows each grade as not cleared.
    for (size_t i = 0; i < _progressSlotList.size(); ++i) {
        int g = static_cast<int>(i) + 1;
        _progressSlotList[i]->Build(row ? row->GetGradeModelId(g) : 0, record && record->IsClearGrade(g));
    }
}

void PageCaptainAwakenBattle::Info::Build(int stage) {
    auto row = CaptainDataSet::GetAwakenBattleStageModel(stage);
    // A stage without a table row leaves the enemies drawn before as they are.
    if (!row || !_enemySlot) return;
    _enemySlot->BuildSlotList(row->boss_id, row->monsterList, row->boss_awaken > 0, row->monster_awaken > 0);
    // A stage's enemies are never shown grey: only the trials grey the ones not to fight yet.
    _enemySlot->OnActivate(true);
}

void PageCaptainAwakenBattle::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _captainBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(nullptr, 1), true); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::CaptainAwaken), true); });
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _battleStartBtn->onClick.add(*this, [this] { OnClickBattleStartBtn(); });
    // Both handlers look up their panel only when they fire, so it is enough that the panel
    // pointers are set further down, before a toggle changes.
    _progressToggle->onValueChanged.add(*this, [this](bool on) { _progress._gameObject->setActive(on); });
    _infoToggle->onValueChanged.add(*this, [this](bool on) { _info._gameObject->setActive(on); });
    // The two panel helpers hold plain pointers to the page's own nodes and own none of them.
    _progress._gameObject = &*_progressObj;
    _progress._progressSlotList = _progressSlotList.all();
    _info._gameObject = &*_infoObj;
    _info._enemySlot = &*_enemySlot;
    // The button component sits on a node somewhere below the one the page is bound to. Looking it
    // up at creation means that a layout without it fails here, by name, and not later when a
    // stage is drawn.
    auto rewardBtn = [](UIButtonUtil& util, const char* name) {
        auto* node = util.gameObject().findDeep(name);
        auto* btn = node ? node->getComponent<SlotResultRewardBtn>() : nullptr;
        if (!btn) engine::fail(std::string("the awaken battles' page has no reward button ") + name);
        btn->OnCreate();
        return btn;
    };
    _pureSoulRewardBtn = rewardBtn(*_pureSoulRewardBtnUtil, "_pureSoulRewardBtn");
    _awakenStoneRewardBtn = rewardBtn(*_awakenStoneRewardBtnUtil, "_awakenStoneRewardBtn");
    _stageScrollInterface.Init(*_stageScroll, *_tempSlot, 10);
    _stageScroll->onFill = [this](engine::GameObject& row, int i) {
        // Rows are drawn from _stageParams by index, so an index the list does not hold leaves the
        // row untouched.
        if (i < 0 || i >= static_cast<int>(_stageParams.size())) return;
        if (auto* cell = row.getComponent<SlotCaptainAwakenBattleStage>()) cell->OnActivate(i, *_stageParams[i]);
    };
}

void PageCaptainAwakenBattle::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    int best = state ? state->best_stage : 0;
    // The stage after the best one is chosen if the table has it: best 7 of 20 opens 8, best 20
    // stays on 20. With an empty table and no record this is 0, which BuildCurrentStageInfo treats
    // as no stage.
    _currentStage = CaptainDataSet::GetAwakenBattleStageModel(best + 1) ? best + 1 : best;
    BuildCaptainSD();
    BuildCaptainInfo();
    // Both this and the list read _currentStage, so it has to be set before them.
    BuildCurrentStageInfo();
    BuildStageScroll();
    MM::sub(MMKey::CaptainAwakenBattleStageSelect, this, &PageCaptainAwakenBattle::AfterStageSelect);
    MM::sub(MMKey::CaptainChangeSkin, this, &PageCaptainAwakenBattle::BuildCaptainSD);
}

void PageCaptainAwakenBattle::AfterActivate() {
    auto contents = ContentsDataSet::PlayerContents();
    if (contents && !contents->IsShowCutscene(CaptainDataSet::AWAKEN_BATTLE_START_CUTSCENE))
        CutsceneLogic::CutscenePlay(CaptainDataSet::AWAKEN_BATTLE_START_CUTSCENE, false);
    PageWorldmapContents::AfterActivate();
    // Switching the toggle on shows the panel through its handler. A toggle that is already on has
    // no change to report, so the panel is then shown directly.
    if (_progressToggle->isOn())
        _progress._gameObject->setActive(true);
    else
        _progressToggle->setOn(true);
    // The list knows its height once the page is laid out.
    BuildStageScroll();
}

void PageCaptainAwakenBattle::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    MM::unsub(MMKey::CaptainAwakenBattleStageSelect, this, &PageCaptainAwakenBattle::AfterStageSelect);
    MM::unsub(MMKey::CaptainChangeSkin, this, &PageCaptainAwakenBattle::BuildCaptainSD);
}

void PageCaptainAwakenBattle::onBack() {
    if (isBlockBack()) return;
    engine::Handle<PageCaptainAwakenBattle> self = handle<PageCaptainAwakenBattle>();
    ContentsLogic::worldmapPage(
        [self] {
            if (self) self->PageWorldmapContents::onBack();
        },
        true);
}

void PageCaptainAwakenBattle::BuildCaptainSD() { portrait(*_captainSD); }

void PageCaptainAwakenBattle::BuildCaptainInfo() {
    auto c = PlayerDataSet::GetPlayerCaptain();
    if (c)
        _captainGradeGrid->Build(*c);
    else
        _captainGradeGrid->BuildGrade(0, 0);
    _captainReddotObj->setActive(c && c->CanPromote());
}

void PageCaptainAwakenBattle::BuildStageScroll() {
    auto rows = CaptainDataSet::GetAwakenBattleStageModelList();
    int earned = 0;
    // The list is built twice at each opening, here before and after the layout, so the old rows
    // must go first or each stage would appear twice.
    _stageParams.clear();
    for (auto& row : rows) {
        _stageParams.push_back(SlotCaptainAwakenBattleStage::MakeParam(row->stage, row->stage == _currentStage));
        // The count left of the slash sums the cleared grades over the stages; a stage without a
        // record adds nothing.
        if (auto record = CaptainDataSet::GetPlayerAwakenBattleStage(row->stage))
            earned += record->GetClearGradeCount();
    }
    _pureStarText->setText(ZUtil::commaNotation(earned) + "/" +
                           ZUtil::commaNotation(CaptainDataSet::GetTotalPureStar()));
    int count = static_cast<int>(rows.size());
    // Building the list comes after _stageParams is filled, since the fill handler reads the rows
    // from there.
    _stageScroll->build(count, FirstCell(_currentStage, count, FittingCells()));
    // Takes row i to be stage i + 1, so the table must list its stages from 1 without gaps. Stage
    // 0, meaning none, selects nothing.
    if (_currentStage >= 1 && _currentStage <= count) _stageScroll->select(_currentStage - 1);
}

void PageCaptainAwakenBattle::BuildCurrentStageInfo() {
    _currentStageText->setText(Locale::getValue("WORLDMAP.SANCTUARY_STAGE", ZUtil::commaNotation(_currentStage)));
    auto row = CaptainDataSet::GetAwakenBattleStageModel(_currentStage);
    _pureStarObj->Build(CaptainDataSet::GetPlayerAwakenBattleStage(_currentStage));
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    int best = state ? state->best_stage : 0;
    // Without a table row there is no reward and no fight to offer, so the buttons are hidden or
    // greyed and the code below, which reads the row, is not reached.
    if (!row) {
        _pureSoulRewardBtnUtil->gameObject().setActive(false);
        _awakenStoneRewardBtnUtil->gameObject().setActive(false);
        _battleStartBtn->setUsableLook(false);
        return;
    }
    // The first-clear rewards look usable only while the first clear is still to come.
    bool firstOpen = best < row->stage;
    // An amount below 1 hides the button altogether. Otherwise it is shown with its amount, and
    // firstOpen sets its look: with best 7 the rewards of stage 8 look usable and those of stage 7
    // do not.
    auto reward = [firstOpen](SlotResultRewardBtn& btn, UIButtonUtil& util, foundation::ResultItemTarget target,
                              int amount) {
        if (amount < 1) {
            util.gameObject().setActive(false);
            return;
        }
        btn.BuildInfo(target, 0, BBNumber(amount));
        util.EnableSettingActive(firstOpen);
        util.gameObject().setActive(true);
    };
    reward(*_pureSoulRewardBtn, *_pureSoulRewardBtnUtil, foundation::ResultItemTarget::PureSoul, row->clear_pure_soul);
    reward(*_awakenStoneRewardBtn, *_awakenStoneRewardBtnUtil, foundation::ResultItemTarget::AwakenStone,
           row->clear_awaken_stone);
    _progress.Build(_currentStage);
    _info.Build(_currentStage);
    // Cleared stages can be fought again: with best 7, stages 1 to 8 look startable and 9 is grey.
    // OnClickBattleStartBtn tests the same limit and has to agree with this.
    _battleStartBtn->setUsableLook(best + 1 >= _currentStage);
}

void PageCaptainAwakenBattle::AfterStageSelect(const MM::Args& args) {
    // The message carries the row index, not the stage number, and it must be an int, as
    // std::any_cast throws on another type. No argument means row 0.
    int index = args.empty() ? 0 : std::any_cast<int>(args[0]);
    bool known = index >= 0 && index < static_cast<int>(_stageParams.size());
    // An index outside the list gives stage 0, for which BuildCurrentStageInfo hides the rewards
    // and greys the start.
    _currentStage = known ? _stageParams[index]->getOr<int>("stage", 0) : 0;
    // The selection is written into each row's parameters before refresh, because redrawn rows
    // take it from there.
    for (size_t i = 0; i < _stageParams.size(); ++i) _stageParams[i]->set("isSelected", static_cast<int>(i) == index);
    _stageScroll->select(index);
    _stageScroll->refresh();
    BuildCurrentStageInfo();
}

void PageCaptainAwakenBattle::EnterLobby(std::function<void()> after) {
    ContentLobby::Enter(GameMode::CaptainAwakeReady, PartyType::CaptainAwaken, UI::Type::CaptainAwakenBattle, nullptr,
                        std::move(after));
}

void PageCaptainAwakenBattle::OnClickBattleStartBtn() {
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    int best = state ? state->best_stage : 0;
    // With best 7, stage 9 is refused with a toast, since 8 is below 9, while stage 8 goes
    // through.
    if (best + 1 < _currentStage) {
        UIManager::playToast(Locale::get("SERVER_invalid_sanctuary_stage"));
        return;
    }
    // Back stays free while the start is asked: a refused start leaves the page as it was, back key included.
    ContentLobby::ConfirmPartyThenStart(*this, PartyType::CaptainAwaken, [this] {
        // The lambda holds the page and not the number, so the stage sent is the one selected when
        // the party is confirmed. AfterBattleStart reads _currentStage again for the fight itself.
        CaptainLogic::AwakenBattleStart(_currentStage, [this] { AfterBattleStart(); });
    });
}

void PageCaptainAwakenBattle::AfterBattleStart() {
    if (auto* root = CombatMain::instance()) {
        auto p = CombatCaptainAwakeReadyState::MakeParam(_currentStage);
        root->changeFSMState(GameMode::CaptainAwakeReady, &p);
    }
}

// ---- the results ----

void PopupBattleResultCaptainAwaken::onCreate() {
    // Set before the base's onCreate runs, so that the base finds the button in place.
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    _awakenStoneRewardSlot->OnCreate();
}

void PopupBattleResultCaptainAwaken::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    _resultText->setText(Locale::get(_isWin ? "CAPTAIN.BATTLE_WIN" : "CAPTAIN.BATTLE_LOSE"));
    // Before any fight of the session it reads the first stage's conditions.
    int stage = std::max(CaptainDataSet::AwakenBattleStage(), 1);
    // Either lookup may come back empty, which BuildProgressSlot allows for. Both must be done
    // before it is called.
    _stageModel = CaptainDataSet::GetAwakenBattleStageModel(stage);
    _playerStage = CaptainDataSet::GetPlayerAwakenBattleStage(stage);
    BuildResultItem();
    BuildProgressSlot();
}

void PopupBattleResultCaptainAwaken::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    // Both slots start hidden, so a loss or a win without lines shows no reward, nor one left from
    // an earlier result.
    _rewardSlot->gameObject().setActive(false);
    _awakenStoneRewardSlot->gameObject().setActive(false);
    auto& lines = CaptainDataSet::AwakenBattleRewardList();
    if (!_isWin || !lines) return;
    // A later line of the same target replaces an earlier one; other targets are passed over.
    for (auto& line : *lines) {
        // Awaken stones go to their own slot and PureSoul to the one inherited from the base
        // result.
        SlotResultRewardAnim* slot = line->target == foundation::ResultItemTarget::AwakenStone
                                         ? &*_awakenStoneRewardSlot
                                     : line->target == foundation::ResultItemTarget::PureSoul ? &*_rewardSlot
                                                                                              : nullptr;
        if (!slot) continue;
        slot->BuildInfo(*line);
        slot->gameObject().setActive(true);
    }
}

void PopupBattleResultCaptainAwaken::BuildProgressSlot() {
    auto& fresh = CaptainDataSet::AwakenBattleNewGrade();
    auto rows = _progressSlotList.all();
    auto stars = _pureStarTypeList.all();
    for (size_t i = 0; i < rows.size(); ++i) {
        int g = static_cast<int>(i) + 1;
        bool cleared = _playerStage && _playerStage->IsClearGrade(g);
        rows[i]->Build(_stageModel ? _stageModel->GetGradeModelId(g) : 0, cleared);
        // A grade marked new still shows as unmet unless the player's record has it cleared. For a
        // cleared grade 2 the star is 1 when 2 is among the new grades and 2 otherwise.
        bool isNew = std::find(fresh.begin(), fresh.end(), g) != fresh.end();
        // Not yet met, met in this battle, or met before.
        if (i < stars.size()) stars[i]->active(!cleared ? 0 : isNew ? 1 : 2);
    }
}

void PopupBattleResultCaptainAwaken::OnClickConfirmBtn() {
    UIBattleResultBase::OnClickConfirmBtn();
    UIManager::hide(*this);
    // Back to the lobby with the awakening page over it; the closing cutscene plays once it stands.
    engine::Handle<PopupBattleResultCaptainAwaken> self = handle<PopupBattleResultCaptainAwaken>();
    // The popup is already hidden when the lobby calls back and may be gone, so it is reached
    // through a handle; if it is gone, the cutscene is skipped.
    PageCaptainAwakenBattle::EnterLobby([self] {
        if (self) self->ShowCutscene();
    });
}

void PopupBattleResultCaptainAwaken::ShowCutscene() {
    auto contents = ContentsDataSet::PlayerContents();
    // The closing cutscene needs a win on the last stage, with both player records present, and
    // plays only while the contents record does not yet list it as shown.
    if (_isWin && _playerStage && _playerStage->stage == CaptainDataSet::AwakenBattleLastStage() && contents &&
        !contents->IsShowCutscene(CaptainDataSet::AWAKEN_BATTLE_END_CUTSCENE))
        CutsceneLogic::CutscenePlay(CaptainDataSet::AWAKEN_BATTLE_END_CUTSCENE, false);
}

void PopupBattleResultCaptainPromote::onCreate() {
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
}

void PopupBattleResultCaptainPromote::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    _resultText->setText(Locale::get(_isWin ? "CAPTAIN.BATTLE_WIN" : "CAPTAIN.BATTLE_LOSE"));
    BuildResultItem();
}

void PopupBattleResultCaptainPromote::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    // The slot is filled only for a win and hidden for a loss, so a lost trial shows no reward.
    if (_isWin) _rewardSlot->BuildInfo(foundation::ResultItemTarget::PureSoul, 0, BBNumber(1));
    _rewardSlot->gameObject().setActive(_isWin);
}

void PopupBattleResultCaptainPromote::OnClickConfirmBtn() {
    UIBattleResultBase::OnClickConfirmBtn();
    // Hidden at once: left up until the trial's state hides it, a second tap would enter the lobby again.
    UIManager::hide(*this);
    // The result is copied so that the lobby callback does not need the popup, which is hidden by
    // then and may be gone.
    bool win = _isWin;
    // Back to the lobby with the trials' page over it; a won trial may open contents once it stands.
    PageCaptainPromoteBattle::EnterLobby([win] {
        // The captain is fetched when the lobby stands, so the unlocks are judged by the number of
        // cleared trials on record at that moment.
        auto c = PlayerDataSet::GetPlayerCaptain();
        if (win && c) ContentsLogic::AfterPromoteStageClear(c->clear_promote_battle);
    });
}

}  // namespace features
