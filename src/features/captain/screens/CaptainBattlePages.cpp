#include "features/captain/screens/CaptainBattlePages.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/captain/battle/CaptainBattleStates.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "features/home/screens/UIBottomMenu.h"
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

Ref<PlayerCaptain> captain() { return PlayerDataSet::GetPlayerCaptain(); }

void portrait(engine::SkeletonGraphic& figure) {
    auto c = captain();
    SDManager::loadCaptainAssetUI(&figure, c ? c->captainView : nullptr, SDManager::ANIM_IDLE);
}

/// Back to the stage loop once a captain battle's page is left.
/// A trial's page stands over its lounge alone: the stage's screens step aside while it is up.
void coverStage() {
    UIManager::hide(UI::Type::StageMain);
    UIManager::hide(UI::Type::BottomMenu);
    UIManager::hide(UI::Type::EnumInfo);
}

/// Back to the world map once a captain battle's page is left: the lobby goes when the stage runs behind it.
void backToStage() {
    UIManager::show(UI::Type::Worldmap);
    UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
    UIManager::show(UI::Type::EnumInfo);
    if (CombatMain::gameMode() == GameMode::Stage)
        CombatLobbyMain::LeaveLobby();
    else if (auto* root = CombatMain::instance())
        root->changeFSMState(GameMode::Stage);
}

}  // namespace

// ---- the promotion trials ----

void PageCaptainPromoteBattle::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _captainBtn->onClick.add(*this,
                             [] { UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(1), true); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::CaptainPromote), true); });
    _prevEnemyInfoBtn->onClick.add(*this, [this] {
        _currentScrollPage = std::max(0, _currentScrollPage - 1);
        BuildEnemyInfo();
    });
    _nextEnemyInfoBtn->onClick.add(*this, [this] {
        int count = static_cast<int>(CaptainDataSet::GetPromoteBattleModelList().size());
        _currentScrollPage = std::min(count - 1, _currentScrollPage + 1);
        BuildEnemyInfo();
    });
    _battleBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
}

void PageCaptainPromoteBattle::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    isBlockBack = false;
    coverStage();
    portrait(*_captainSD);
    BuildCaptainInfo();
    auto c = captain();
    int n = (c ? c->clear_promote_battle : 0) + 1;
    if (!CaptainDataSet::GetPromoteBattleModel(n)) n = std::max(1, n - 1);
    _currentScrollPage = n - 1;
    BuildEnemyInfo();
    MM::sub(MMKey::CaptainChange, this, &PageCaptainPromoteBattle::BuildCaptainInfo);
    auto contents = ContentsDataSet::PlayerContents();
    if (contents && !contents->is_promote_cutscene) ContentsLogic::ShowPromoteCutscene();
}

void PageCaptainPromoteBattle::onDeactivate() {
    MM::unsub(MMKey::CaptainChange, this, &PageCaptainPromoteBattle::BuildCaptainInfo);
    UIBase::onDeactivate();
}

void PageCaptainPromoteBattle::onBack() {
    if (isBlockBack) return;
    UIManager::hide(*this);
    backToStage();
}

void PageCaptainPromoteBattle::BuildCaptainInfo() {
    auto c = captain();
    _captainGradeGrid->setText(c ? CaptainTexts::Stars(c->grade, c->awake) : "");
    _captainReddotObj->setActive(c && c->CanPromote());
}

void PageCaptainPromoteBattle::BuildEnemyInfo() {
    auto rows = CaptainDataSet::GetPromoteBattleModelList();
    _prevEnemyInfoBtn->gameObject().setActive(_currentScrollPage > 0);
    _nextEnemyInfoBtn->gameObject().setActive(_currentScrollPage + 1 < static_cast<int>(rows.size()));
    if (rows.empty()) {
        _titleText->setText("-");
        _battlePowerText->setText("");
        _battleBtn->setUsableLook(false);
        return;
    }
    auto& row = rows[std::clamp(_currentScrollPage, 0, static_cast<int>(rows.size()) - 1)];
    _currentId = row->id;
    _enemySlot->BuildPromote(row->boss_id, row->monsterList, row->id);
    auto c = captain();
    bool active = _currentId == (c ? c->clear_promote_battle : 0) + 1;
    _enemySlot->OnActivate(active);
    _titleText->setText(CaptainDataSet::PromoteBattleTitle(row->id));
    _battlePowerText->setText(
        Locale::getValue("TEMPLE.RECOMENDED_POWER", PartyDataSet::GetBattlePowerStr(BBNumber(row->battle_power))));
    _battleBtn->setUsableLook(active);
    _battleBtn->setCost("🕊️ x1");
}

void PageCaptainPromoteBattle::OnClickStartBtn() {
    isBlockBack = true;
    auto c = captain();
    if (_currentId != (c ? c->clear_promote_battle : 0) + 1) {
        UIManager::playToast(Locale::get("SERVER_invalid_promote_grade"));
        isBlockBack = false;
        return;
    }
    auto party = PartyDataSet::GetParty(PartyType::CaptainPromote);
    if (party && party->IsEmptyHero())
        UIManager::showYesnoPopup(
            Locale::get("FORMATION.EMPTY_NOTICE"), [this] { BattleStart(); }, [this] { isBlockBack = false; });
    else
        BattleStart();
}

void PageCaptainPromoteBattle::BattleStart() {
    int id = _currentId;
    CaptainLogic::PromoteBattleStart(
        id,
        [id] {
            platform::PluginManager::LogEvent("log_mode_Temple_of_Thelma_combat", false);
            if (auto* root = CombatMain::instance()) {
                foundation::FSMParam p;
                p.set("grade", std::any(id));
                root->changeFSMState(GameMode::CaptainPromoteReady, &p);
            }
        },
        [this] { isBlockBack = false; });
}

// ---- the awaken battles ----

int PageCaptainAwakenBattle::FirstCell(int currentStage, int count, int fitting) {
    int start = std::max(0, currentStage - 1);
    int last = std::max(0, count - (fitting - 1));
    return start > last ? last : start;
}

void PageCaptainAwakenBattle::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _captainBtn->onClick.add(*this,
                             [] { UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(1), true); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::CaptainAwaken), true); });
    _battleStartBtn->onClick.add(*this, [this] { OnClickBattleStartBtn(); });
    _stageScroll->onFill = [this](engine::GameObject& row, int i) {
        auto rows = CaptainDataSet::GetAwakenBattleStageModelList();
        if (i < 0 || i >= static_cast<int>(rows.size())) return;
        if (auto* cell = row.getComponent<SlotCaptainAwakenBattleStage>())
            cell->OnActivate(i, rows[i]->stage, rows[i]->stage == _currentStage);
    };
}

void PageCaptainAwakenBattle::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    isBlockBack = false;
    coverStage();
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    int best = state ? state->best_stage : 0;
    _currentStage = CaptainDataSet::GetAwakenBattleStageModel(best + 1) ? best + 1 : std::max(1, best);
    portrait(*_captainSD);
    auto c = captain();
    _captainGradeGrid->setText(c ? CaptainTexts::Stars(c->grade, c->awake) : "");
    _captainReddotObj->setActive(c && c->CanPromote());
    BuildCurrentStageInfo();
    BuildStageScroll();
    MM::sub(MMKey::CaptainAwakenBattleStageSelect, this, &PageCaptainAwakenBattle::AfterStageSelect);
    auto contents = ContentsDataSet::PlayerContents();
    if (contents && !contents->IsShowCutscene(CaptainDataSet::AWAKEN_BATTLE_START_CUTSCENE))
        CutsceneLogic::CutscenePlay(CaptainDataSet::AWAKEN_BATTLE_START_CUTSCENE, false);
}

void PageCaptainAwakenBattle::AfterActivate() {
    UIBase::AfterActivate();
    // The list knows its height once the page is laid out.
    BuildStageScroll();
}

void PageCaptainAwakenBattle::onDeactivate() {
    MM::unsub(MMKey::CaptainAwakenBattleStageSelect, this, &PageCaptainAwakenBattle::AfterStageSelect);
    UIBase::onDeactivate();
}

void PageCaptainAwakenBattle::onBack() {
    if (isBlockBack) return;
    UIManager::hide(*this);
    backToStage();
}

void PageCaptainAwakenBattle::BuildStageScroll() {
    auto rows = CaptainDataSet::GetAwakenBattleStageModelList();
    int earned = 0;
    for (auto& row : rows)
        if (auto record = CaptainDataSet::GetPlayerAwakenBattleStage(row->stage))
            earned += record->GetClearGradeCount();
    _pureStarText->setText("⭐ " + ZUtil::commaNotation(earned) + "/" +
                           ZUtil::commaNotation(CaptainDataSet::GetTotalPureStar()));
    int count = static_cast<int>(rows.size());
    // Five cells fit the list's height.
    _stageScroll->build(count, FirstCell(_currentStage, count, 5));
    if (_currentStage >= 1 && _currentStage <= count) _stageScroll->select(_currentStage - 1);
}

void PageCaptainAwakenBattle::BuildCurrentStageInfo() {
    _currentStageText->setText(Locale::getValue("WORLDMAP.SANCTUARY_STAGE", ZUtil::commaNotation(_currentStage)));
    auto row = CaptainDataSet::GetAwakenBattleStageModel(_currentStage);
    auto record = CaptainDataSet::GetPlayerAwakenBattleStage(_currentStage);
    _pureStarObj->setText(captainPureStars(record.tryGet()));
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    int best = state ? state->best_stage : 0;
    if (!row) {
        _pureSoulRewardText->gameObject().setActive(false);
        _awakenStoneRewardText->gameObject().setActive(false);
        _battleStartBtn->setUsableLook(false);
        return;
    }
    bool firstOpen = best < row->stage;
    auto reward = [firstOpen](engine::Label& label, const char* glyph, int amount) {
        label.gameObject().setActive(amount >= 1);
        label.setText(std::string(glyph) + " x" + ZUtil::commaNotation(amount));
        label.color = firstOpen ? engine::Color{0.95f, 0.96f, 0.98f, 1} : engine::Color{0.65f, 0.69f, 0.81f, 1};
    };
    reward(*_pureSoulRewardText, "🕊️", row->clear_pure_soul);
    reward(*_awakenStoneRewardText, "🌟", row->clear_awaken_stone);
    auto slots = _progressSlotList.all();
    for (size_t g = 1; g <= slots.size(); ++g)
        slots[g - 1]->Build(row->GetGradeModelId(static_cast<int>(g)),
                            record && record->IsClearGrade(static_cast<int>(g)));
    _enemySlot->BuildSlotList(row->boss_id, row->monsterList, row->boss_awaken > 0, row->monster_awaken > 0);
    _enemySlot->OnActivate(true);
    _battleStartBtn->setUsableLook(best + 1 >= _currentStage);
}

void PageCaptainAwakenBattle::AfterStageSelect(const MM::Args& args) {
    int index = args.empty() ? 0 : std::any_cast<int>(args[0]);
    auto rows = CaptainDataSet::GetAwakenBattleStageModelList();
    _currentStage = index >= 0 && index < static_cast<int>(rows.size()) ? rows[index]->stage : 0;
    _stageScroll->select(index);
    _stageScroll->refresh();
    BuildCurrentStageInfo();
}

void PageCaptainAwakenBattle::OnClickBattleStartBtn() {
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    int best = state ? state->best_stage : 0;
    if (best + 1 < _currentStage) {
        UIManager::playToast(Locale::get("SERVER_invalid_sanctuary_stage"));
        return;
    }
    int stage = _currentStage;
    auto start = [this, stage] {
        isBlockBack = true;
        CaptainLogic::AwakenBattleStart(stage, [stage] {
            if (auto* root = CombatMain::instance()) {
                auto p = CombatCaptainAwakeReadyState::MakeParam(stage);
                root->changeFSMState(GameMode::CaptainAwakeReady, &p);
            }
        });
    };
    auto party = PartyDataSet::GetParty(PartyType::CaptainAwaken);
    if (party && party->IsEmptyHero())
        UIManager::showYesnoPopup(Locale::get("FORMATION.EMPTY_NOTICE"), start, [this] { isBlockBack = false; });
    else
        start();
}

// ---- the results ----

void PopupBattleResultCaptainAwaken::onCreate() {
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
}

engine::Routine PopupBattleResultCaptainAwaken::PlayAnimEnumerator() { co_return; }

void PopupBattleResultCaptainAwaken::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    _resultText->setText(Locale::get(_isWin ? "CAPTAIN.BATTLE_WIN" : "CAPTAIN.BATTLE_LOSE"));
    BuildResultItem();
    auto row = CaptainDataSet::GetAwakenBattleStageModel(CaptainDataSet::AwakenBattleStage());
    auto record = CaptainDataSet::GetPlayerAwakenBattleStage(CaptainDataSet::AwakenBattleStage());
    auto& fresh = CaptainDataSet::AwakenBattleNewGrade();
    auto rows = _progressSlotList.all();
    auto stars = _pureStarTypeList.all();
    for (size_t i = 0; i < rows.size(); ++i) {
        int g = static_cast<int>(i) + 1;
        bool cleared = record && record->IsClearGrade(g);
        rows[i]->Build(row ? row->GetGradeModelId(g) : 0, cleared);
        bool isNew = std::find(fresh.begin(), fresh.end(), g) != fresh.end();
        if (i < stars.size()) {
            // Lit now, lit before, or not yet.
            stars[i]->setText(cleared ? "★" : "☆");
            stars[i]->color = cleared && isNew ? engine::Color{1, 0.84f, 0.36f, 1}
                              : cleared        ? engine::Color{0.65f, 0.69f, 0.81f, 1}
                                               : engine::Color{0.23f, 0.27f, 0.41f, 1};
        }
    }
}

void PopupBattleResultCaptainAwaken::BuildResultItem() {
    _rewardText->gameObject().setActive(false);
    auto& lines = CaptainDataSet::AwakenBattleRewardList();
    if (!_isWin || !lines) return;
    std::string text;
    for (auto& line : *lines)
        if (line->target == foundation::ResultItemTarget::PureSoul ||
            line->target == foundation::ResultItemTarget::AwakenStone)
            text += (text.empty() ? "" : "   ") + foundation::ResultItemUtil::getNameAmount(*line);
    _rewardText->setText(text);
    _rewardText->gameObject().setActive(!text.empty());
}

void PopupBattleResultCaptainAwaken::OnClickConfirmBtn() {
    UIManager::hide(*this);
    bool win = _isWin;
    // Back to the lobby with the awakening page over it; the closing cutscene plays once it stands.
    CombatLobbyMain::EnterLobby(
        CombatLobbyMain::MakeBaseParam(GameMode::CaptainAwakeReady, PartyType::CaptainAwaken,
                                       UI::Type::CaptainAwakenBattle, nullptr),
        [win] {
            auto record = CaptainDataSet::GetPlayerAwakenBattleStage(CaptainDataSet::AwakenBattleStage());
            auto contents = ContentsDataSet::PlayerContents();
            if (win && record && record->stage == CaptainDataSet::AwakenBattleLastStage() && contents &&
                !contents->IsShowCutscene(CaptainDataSet::AWAKEN_BATTLE_END_CUTSCENE))
                CutsceneLogic::CutscenePlay(CaptainDataSet::AWAKEN_BATTLE_END_CUTSCENE, false);
        });
}

void PopupBattleResultCaptainPromote::onCreate() {
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
}

engine::Routine PopupBattleResultCaptainPromote::PlayAnimEnumerator() { co_return; }

void PopupBattleResultCaptainPromote::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    _resultText->setText(Locale::get(_isWin ? "CAPTAIN.BATTLE_WIN" : "CAPTAIN.BATTLE_LOSE"));
    BuildResultItem();
}

void PopupBattleResultCaptainPromote::BuildResultItem() {
    _rewardText->gameObject().setActive(_isWin);
    _rewardText->setText(
        "🕊️ " + foundation::ResultItemUtil::getNameAmount(foundation::ResultItemTarget::PureSoul, 0, BBNumber(1)));
}

void PopupBattleResultCaptainPromote::OnClickConfirmBtn() {
    UIManager::hide(*this);
    bool win = _isWin;
    // Back to the lobby with the trials' page over it; a won trial may open contents once it stands.
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeBaseParam(GameMode::CaptainPromoteReady, PartyType::CaptainPromote,
                                                               UI::Type::CaptainPromoteBattle, nullptr),
                                [win] {
                                    auto c = PlayerDataSet::GetPlayerCaptain();
                                    if (win && c) ContentsLogic::AfterPromoteStageClear(c->clear_promote_battle);
                                });
}

}  // namespace features
