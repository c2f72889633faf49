/*
 * Shows the soul dungeon and takes the player from the world-map button through the lobby page to
 * a fight or a sweep and its result. The screens read the player's state through player(), and
 * requests to SoulDungeonLogic take callbacks, with AfterPage as the common redraw. The page keeps
 * the picked floor in _currentModelId, where 0 means none, and the slots, the sweep button and
 * both ways to play depend on it. Sweep rewards travel through SoulDungeonDataSet, so they are
 * stored there before the result popup opens.
 */
#include "features/contents/dungeons/screens/PageSoulDungeon.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/logic/SoulDungeonLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// Asked for at each use instead of being kept, because a reply may bring a new state. It can be
// null before the first one, so callers test it.
engine::Ref<PlayerSoulDungeon> player() { return SoulDungeonDataSet::playerSoulDungeon(); }

int cubes() {
    auto r = PlayerDataSet::playerResource();
    return r ? r->cube : 0;
}

}  // namespace

// ---- a floor ----

void SlotWorldContentsSoul::OnCreate(std::function<void(int)> clickCb) {
    _clickCb = std::move(clickCb);
    _battleBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
    _detailBtn->onClick.add(*this, [this] { OnClickDetailBtn(); });
    _unlockEff->setActive(false);
}

// Model comes first because the builders read it. BuildUnlock comes last: it calls
// InitNewFloorUnlock, and BuildState has to read IsNewFloorUnlock before that.
void SlotWorldContentsSoul::OnActivate(int floor, bool selected) {
    _floor = floor;
    Model = SoulDungeonDataSet::getModel(floor);
    BuildState(selected);
    BuildInfo();
    BuildDifficulty();
    BuildUnlock();
}

// Picks one state by priority: a floor already played is Clear even when it is also the selected
// one, then comes Lock, then Select, and Open is what remains.
void SlotWorldContentsSoul::BuildState(bool selected) {
    if (!Model) {
        _baseTypeSetting->active(static_cast<int>(State::Lock));
        return;
    }
    // While IsNewFloorUnlock is set, the floor just past the best one is still drawn locked, under
    // the unlock effect. With max_floor_id 12, floor 13 gets Lock here even if isUnlock(13) holds,
    // and BuildUnlock then turns on its effect.
    auto p = player();
    int max = p ? p->max_floor_id : 0;
    if (p && p->isAlreadyPlay(_floor))
        _currentState = State::Clear;
    else if (!p || !p->isUnlock(_floor) || (SoulDungeonDataSet::IsNewFloorUnlock && _floor == max + 1))
        _currentState = State::Lock;
    else if (selected)
        _currentState = State::Select;
    else
        _currentState = State::Open;
    _baseTypeSetting->active(static_cast<int>(_currentState));
}

void SlotWorldContentsSoul::BuildInfo() {
    _nameText->setText(Model ? ZUtil::commaNotation(Model->GetIdx()) : std::string());
    // The page lays its floors out once before its state comes (and a page opened straight, not from the world
    // map, has none yet): the enemy shows when the state arrives, and only a floor of a loaded state that names no
    // known hero is a fault.
    auto p = player();
    if (!p) return;
    // The enemy comes from the player's state, not from the floor's row, so the same floor can
    // show another hero once the state changes.
    int heroId = p->currentHeroId(_floor);
    if (!HeroDataSet::getHeroModel(heroId)) {
        foundation::Log::e("SoulDungeonSlot error. HeroModel is null");
        return;
    }
    if (auto sprite = ResourceManager::getHeroThumbnail(heroId, 1)) _bossImage->setSprite(sprite);
}

void SlotWorldContentsSoul::BuildDifficulty() {
    // The enum's value is the index of the look, so the order of the view's entries has to follow
    // SoulDungeonDifficulty.
    if (Model) _difficultyTypeSetting->active(static_cast<int>(Model->difficulty));
}

void SlotWorldContentsSoul::BuildUnlock() {
    auto p = player();
    if (SoulDungeonDataSet::IsNewFloorUnlock && p && _floor == p->max_floor_id + 1) {
        _unlockEff->setActive(true);
        SoulDungeonDataSet::InitNewFloorUnlock();
    }
}

// Selecting changes only the look; _currentState keeps what BuildState last set, so a tap on the
// highlighted floor is still passed on. Deselecting works the state out again, which puts back the
// look the highlight covered.
void SlotWorldContentsSoul::RefreshSelect(bool selected) {
    if (selected)
        _baseTypeSetting->active(static_cast<int>(State::Select));
    else
        BuildState(false);
}

void SlotWorldContentsSoul::OnClickThisBtn() {
    if (_currentState == State::Lock) {
        UIManager::playToast(Locale::get("SOULDUNGEON.LOCKED"));
        return;
    }
    if (_currentState == State::Clear) {
        UIManager::playToast(Locale::get("SOULDUNGEON.CLEARED"));
        return;
    }
    if (_clickCb) _clickCb(_floor);
}

void SlotWorldContentsSoul::OnClickDetailBtn() {
    UIManager::show(UI::Type::SoulDungeonEnemyInfo, PopupSoulDungeonEnemyInfo::MakeParam(_floor));
}

// ---- the page ----

void PageSoulDungeon::EnterLobby() {
    ContentLobby::Enter(GameMode::SoulDungeonReady, PartyType::SoulDungeon, UI::Type::SoulDungeon);
}

void PageSoulDungeon::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::SoulDungeon), true); });
    _eventBoostBtn->onClick.add(*this, [this] { OnClickEventBoostBtn(); });
    _refreshBtn->onClick().add(*this, [this] { OnClickRefreshBtn(); });
    // The label is searched for by name inside the refresh button. If it is not found, the handle
    // stays empty and BuildRefresh draws nothing.
    if (auto* node = _refreshBtn->gameObject().findDeep("_refreshCountText"))
        if (auto* label = node->getComponent<engine::Label>()) _refreshCountText = label->handle<engine::Label>();
    _battleBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _sweepBtn->onClick().add(*this, [this] { OnClickSweepBtn(); });
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _ticketTimer.setCompleteCallback([this] { CompleteTicketTimer(); });
    for (auto* slot : _slotList.all()) slot->OnCreate([this](int floor) { OnClickSlot(floor); });
    // The move below is given the address of this list, so the list is filled first and has to
    // stay a member that lives as long as the move.
    _difficulties = {SoulDungeonDifficulty::Normal, SoulDungeonDifficulty::Hard, SoulDungeonDifficulty::VeryHard,
                     SoulDungeonDifficulty::Hell};
    _difficultyMove = std::make_unique<LinkedListMove<SoulDungeonDifficulty>>(
        false, [this](bool) { MoveDifficultyCb(); }, _prevDifficultyBtn.get(), _nextDifficultyBtn.get(), &_difficulties,
        SoulDungeonDifficulty::Normal);
}

void PageSoulDungeon::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    // A floor picked on an earlier visit is dropped, so nothing can be started or swept until a
    // slot is tapped.
    _currentModelId = 0;
    auto p = player();
    auto best = p ? SoulDungeonDataSet::getModel(p->max_floor_id) : nullptr;
    _difficulty = best ? best->difficulty : SoulDungeonDifficulty::Normal;
    BuildEvent();
    BuildTicket();
    BuildRefresh();
    BuildSweep();
    _difficultyMove->SetFirst(_difficulty);
    // The floors as the server has them now; a page drawn without a session shows what the player holds.
    if (foundation::Comm::site(foundation::CommType::main))
        SoulDungeonLogic::Page([this] { AfterPage(); });
    else
        AfterPage();
}

void PageSoulDungeon::CompleteTicketTimer() {
    SoulDungeonLogic::Page([this] { AfterPage(); });
}

// The common redraw after a reply. It keeps the picked floor and the difficulty, so a refresh
// leaves the player on the same floors.
void PageSoulDungeon::AfterPage() {
    BuildTicket();
    BuildSlots();
    BuildRefresh();
    BuildSweep();
}

void PageSoulDungeon::BuildEvent() {
    _eventBoostBtn->gameObject().setActive(EventDataSet::IsEventBoostActive(EventBoostType::SoulDungeonBonus));
}

void PageSoulDungeon::BuildTicket() {
    auto p = player();
    _ticketCountText->setText(DungeonsUtil::CountOf(p ? p->ticket_count : 0, p ? p->getMaxTicket() : 0));
    if (p)
        _ticketTimer.Start(*_ticketTimeText, p->refresh_at);
    else
        _ticketTimer.Stop();
}

// Shows the free refreshes while any are left, and the cube price after that. The split is the one
// OnClickRefreshBtn makes, so the label tells what a tap will spend. With refresh_cost 50 and 30
// cubes, the price gets the lacking colour; with exactly 50 it does not.
void PageSoulDungeon::BuildRefresh() {
    auto p = player();
    auto& c = *SoulDungeonDataSet::constModel();
    auto* count = _refreshCountText.tryGet();
    if (!count) return;
    if (!p || p->refresh_count < 1) {
        count->setText(foundation::ResultItemUtil::getAmountStr(Target::Cube, int64_t(c.refresh_cost), true));
        _refreshBtn->SetLackResourceColor(cubes() < c.refresh_cost);
    } else {
        count->setText(DungeonsUtil::CountOf(p->refresh_count, c.max_refresh_count));
        _refreshBtn->SetLackResourceColor(false);
    }
}

// Enabled for a picked floor up to max_floor_id: with 12 as the best, floor 12 can be swept and 13
// cannot. It reads _currentModelId, so it has to be called after each change of the pick.
void PageSoulDungeon::BuildSweep() {
    auto p = player();
    _sweepBtn->EnableSettingActive(_currentModelId > 0 && p && p->max_floor_id >= _currentModelId);
}

// Pairs slots and rows by position. With three rows and four slots the fourth slot is hidden; rows
// past the last slot are not drawn.
void PageSoulDungeon::BuildSlots() {
    _difficultyText->setText(SoulDungeonDataSet::GetDifficultyName(_difficulty));
    auto rows = SoulDungeonDataSet::GetModelList(_difficulty);
    auto slots = _slotList.all();
    for (size_t i = 0; i < slots.size(); ++i) {
        bool has = i < rows.size();
        slots[i]->gameObject().setActive(has);
        if (has) slots[i]->OnActivate(rows[i]->id, rows[i]->id == _currentModelId);
    }
}

void PageSoulDungeon::MoveDifficultyCb() {
    if (_difficultyMove->hasCurrent()) _difficulty = _difficultyMove->CurrentValue();
    // The picked floor belongs to the difficulty being left. Keeping it would let the start and
    // sweep buttons act on a floor that is no longer shown.
    _currentModelId = 0;
    BuildSweep();
    BuildSlots();
}

void PageSoulDungeon::OnClickSlot(int floor) {
    auto p = player();
    auto row = SoulDungeonDataSet::getModel(floor);
    // One floor past the best may be picked: with max_floor_id 12, floor 13 passes and 14 is
    // ignored.
    if (!p || !row || p->max_floor_id + 1 < floor) return;
    _difficulty = row->difficulty;
    _currentModelId = floor;
    for (auto* slot : _slotList.all()) slot->RefreshSelect(slot->floor() == floor);
    BuildSweep();
}

void PageSoulDungeon::OnClickRefreshBtn() {
    auto p = player();
    if (p && p->refresh_count > 0) {
        SoulDungeonLogic::Refresh([this] { AfterPage(); });
        return;
    }
    if (cubes() < SoulDungeonDataSet::constModel()->refresh_cost) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    SoulDungeonLogic::RefreshCube([this] { AfterPage(); });
}

// The checks go from the pick to the floor, then the ticket, then the party, and the first that
// fails ends the tap. StartBattle runs only as the callback of the party check.
void PageSoulDungeon::OnClickStartBtn() {
    PageWorldmapContents::OnClickStartBtn();
    auto p = player();
    if (_currentModelId == 0) return ContentLobby::RefuseStart(*this, "SOULDUNGEON.SELECT_STAGE");
    if (!p || p->isAlreadyPlay(_currentModelId) || !p->isUnlock(_currentModelId))
        return ContentLobby::RefuseStart(*this, "");
    if (p->ticket_count < 1) return ContentLobby::RefuseStart(*this, "SOULDUNGEON.LACK_TICKET");
    ContentLobby::ConfirmPartyThenStart(*this, PartyType::SoulDungeon, [this] { StartBattle(); });
}

void PageSoulDungeon::StartBattle() {
    SoulDungeonLogic::Start(
        _currentModelId,
        [] {
            platform::PluginManager::LogEvent("log_mode_Soul_Dungeon_combat", false);
            // The page stays under the cover, its back key held, until the fight has been set up and puts it away.
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::SoulDungeonReady);
        },
        [this] { AfterStartFail(); }, [this] { AfterPage(); });
}

// Unlike a start, a sweep needs a floor within max_floor_id: a best of 12 lets floor 12 through
// and refuses 13. A floor that isAlreadyPlay reports is refused as well.
void PageSoulDungeon::OnClickSweepBtn() {
    auto p = player();
    if (_currentModelId == 0) return ContentLobby::RefuseStart(*this, "SOULDUNGEON.SELECT_STAGE");
    if (!p || p->ticket_count < 1) return ContentLobby::RefuseStart(*this, "SOULDUNGEON.LACK_TICKET");
    if (p->isAlreadyPlay(_currentModelId)) return ContentLobby::RefuseStart(*this, "");
    if (p->max_floor_id < _currentModelId) return ContentLobby::RefuseStart(*this, "SOULDUNGEON.MUST_CLEAR_CURRENT");
    // Copied because the answer to the popup comes later, when _currentModelId may have changed.
    // The sweep then takes the floor the player was asked about.
    int floor = _currentModelId;
    UIManager::show(
        UI::Type::CommonPopup,
        PopupCommon::makeParam(CommonPopupType::YesOrNo, Locale::get("SOULDUNGEON.SWEEP_DESC"), [this, floor] {
            SoulDungeonLogic::Sweep(
                floor,
                [this](SoulDungeonLogic::Rewards rewards) {
                    // Stored before the popup is shown, because PopupBattleResultSoul reads the
                    // rewards from the data set when it opens.
                    SoulDungeonDataSet::setRewardItem(std::move(rewards));
                    UIManager::show(UI::Type::BattleResultSoul, PopupBattleResultSoul::MakeParam(true, true));
                    _currentModelId = 0;
                    BuildSweep();
                    BuildTicket();
                    BuildSlots();
                },
                [this] { AfterPage(); });
        }));
}

// ---- the enemy ----

ParamRef PopupSoulDungeonEnemyInfo::MakeParam(int modelId) {
    auto p = makeParam();
    p->set("modelId", modelId);
    return p;
}

void PopupSoulDungeonEnemyInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _slotReward->OnCreate();
    _slotEquipmentOrbReward->OnCreate();
    _slotSkin->OnCreate();
}

void PopupSoulDungeonEnemyInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _model = SoulDungeonDataSet::getModel(param ? param->getOr<int>("modelId", 0) : 0);
    BuildEnemyInfo();
    BuildReward();
}

void PopupSoulDungeonEnemyInfo::BuildEnemyInfo() {
    int floor = _model ? _model->id : 0;
    auto p = player();
    int heroId = p ? p->currentHeroId(floor) : 0;
    _titleText->setText(SoulDungeonDataSet::GetName(floor));
    // The floor's enemy is known once the floors' state has come; before, neither its picture nor its name shows.
    bool known = HeroDataSet::getHeroModel(heroId) != nullptr;
    if (known)
        if (auto sprite = ResourceManager::getHeroThumbnail(heroId, SoulDungeonDataSet::constModel()->ghost_skin_id))
            _enemyImage->setSprite(sprite);
    _enemyNameText->setText(known ? Locale::getValue("SOULDUNGEON.ENEMY_NAME", HeroDataSet::GetName(heroId)) : "");
    _enemyLevelText->setText(Locale::getValue("SOULDUNGEON.ENEMY_LEVEL", std::to_string(_model ? _model->level : 0)));
}

void PopupSoulDungeonEnemyInfo::BuildReward() {
    if (!_model) return;
    auto p = player();
    int heroId = p ? p->currentHeroId(_model->id) : 0;
    // The row's souls go through the IncSoulEarn feature first, so the amount shown can differ
    // from the row's reward.
    int souls = foundation::FeatureTypeManager::getResultValue(foundation::FeatureType::IncSoulEarn, _model->reward);
    _slotReward->BuildInfo(Target::HeroSoul, heroId, BBNumber(souls));
    _slotEquipmentOrbReward->BuildInfo(Target::EquipmentOrb, 0, BBNumber(_model->equipment_orb));
    int ghost = SoulDungeonDataSet::constModel()->ghost_skin_id;
    // A drop rate of 0 counts as no skin, and so does a hero without a ghost skin; both leave the
    // skin's slot hidden.
    auto skin = _model->ghost_drop_rate > 0 ? HeroDataSet::getHeroSkin(heroId, ghost) : nullptr;
    _slotSkin->gameObject().setActive(skin != nullptr);
    _haveSkinObj->setActive(false);
    if (!skin) return;
    _slotSkin->BuildInfo(Target::HeroSkin, skin->idx, BBNumber(1));
    // Set after BuildInfo, so the chance is written last, over the amount of 1. The rate is a
    // fraction: 0.05 is passed on as 5.
    _slotSkin->BuildAmountStr(ZUtil::commaNotationPercent(_model->ghost_drop_rate * 100, 2));
    auto hero = HeroDataSet::getHero(heroId);
    _haveSkinObj->setActive(hero && hero->IsHaveSkin(ghost));
}

// ---- the result ----

ParamRef PopupBattleResultSoul::MakeParam(bool isWin, bool isSweep) {
    auto p = UIBattleResultBase::makeParam(isWin);
    p->set("is_sweep", isSweep);
    return p;
}

void PopupBattleResultSoul::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    for (auto* slot : {&*_equipmentOrbSlot, &*_skinSlot})
        if (!slot->isInit) slot->OnCreate();
}

void PopupBattleResultSoul::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    // Without the key the result counts as a fight's, so confirming leads back to the lobby.
    _isSweep = param ? param->getOr<bool>("is_sweep", false) : false;
    // Every slot starts hidden, not only the skin's: a defeat would otherwise show the last win's souls and orbs.
    _skinSlot->gameObject().setActive(false);
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _equipmentOrbSlot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

void PopupBattleResultSoul::BuildResultItem() {
    // There is one slot for each kind, so of two lines with the same target the later one stays.
    // Null lines and other targets are passed over.
    for (auto& line : SoulDungeonDataSet::rewardItemList) {
        if (!line) continue;
        if (line->target == Target::HeroSoul && _rewardSlot) {
            _rewardSlot->BuildInfo(*line);
            _rewardSlot->gameObject().setActive(true);
        } else if (line->target == Target::EquipmentOrb) {
            _equipmentOrbSlot->BuildInfo(*line);
            _equipmentOrbSlot->gameObject().setActive(true);
        } else if (line->target == Target::HeroSkin) {
            _skinSlot->BuildInfo(*line);
            _skinSlot->gameObject().setActive(true);
        }
    }
}

void PopupBattleResultSoul::OnClickConfirmBtn() {
    // A sweep's result closes over the page; a fight's leads back into the lobby. The fight's end would put this
    // away too, but it goes at once, so that a second tap cannot enter the lobby again.
    UIManager::hide(*this);
    if (!_isSweep) PageSoulDungeon::EnterLobby();
}

// ---- the world-map button ----

void ObjWorldmapSoulDungeon::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::SoulDungeon);
}

void ObjWorldmapSoulDungeon::BuildInfo() {
    _typeSetting->active(1);
    BuildTicket();
}

void ObjWorldmapSoulDungeon::BuildTicket() {
    if (!_ticketText) return;
    auto p = player();
    _ticketText->setText(DungeonsUtil::CountOf(p ? p->ticket_count : 0, p ? p->getMaxTicket() : 0));
}

void ObjWorldmapSoulDungeon::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    PageSoulDungeon::EnterLobby();
}

}  // namespace features
