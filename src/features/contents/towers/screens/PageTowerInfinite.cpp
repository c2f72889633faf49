/*
 * Shows the endless tower as a list of floors beside the details of one selected floor, and starts
 * the fight on that floor. _currentFloor is the state the parts share: LookUpFloor turns it into
 * the floor's table rows, and the boss, reward and star blocks read those rows, so it must run
 * after each change of floor and before they are built. A tap on a list slot comes back through
 * its callback to SelectFloor, and the up and down buttons move the selection by a block. Build
 * starts over from the player's own floor, so it drops an earlier selection. The party panel also
 * follows party messages, which are subscribed to only between activation and deactivation.
 */
#include "features/contents/towers/screens/PageTowerInfinite.h"

#include <algorithm>

#include "engine/text/Markup.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/PopupMoneyInfo.h"
#include "features/contents/towers/screens/TowerPopups.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {

// Accepts a null boss and gives null when the boss or its resource is missing. Both callers hide
// their image on null.
engine::SpriteRef bossThumb(TowerInfiniteBossModel* boss) {
    auto resource = boss ? boss->GetResourceModel() : nullptr;
    return resource ? ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, resource->thumb_key) : nullptr;
}

// Shared by the list slots and the page's own reward. It sets the slot up on first use, and a null
// row hides the slot, so callers need no check of their own.
void buildReward(SlotResultRewardBtn& slot, const TowerInfiniteModel* row) {
    if (!slot.isInit) slot.OnCreate();
    slot.gameObject().setActive(row != nullptr);
    if (row) slot.BuildInfo(row->rewardType, row->reward_id, row->rewardValue);
}

}  // namespace

// ---- a floor row ----

void SlotTowerInfiniteStage::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Registered once per slot. The handler reads _floor at the time of the click, so a slot
    // reused for another row reports the floor it shows now.
    _thisButton->onClick.add(*this, [this] { OnClickThisBtn(); });
}

// The list reuses its slots, so each call has to replace everything the previous row left behind,
// the click callback included.
void SlotTowerInfiniteStage::OnActivate(int floor, int currentFloor, int towerId, std::function<void(int)> clickCb) {
    if (!isInit) OnCreate();
    _floor = floor;
    _currentFloor = currentFloor;
    _towerId = towerId;
    _clickCb = std::move(clickCb);
    _towerInfiniteModel = TowerDataSet::getTowerInfiniteModel(towerId, floor);
    if (!_towerInfiniteModel) {
        // A floor without a table row hides the slot. The setActive(true) further down is what
        // brings the slot back when it is reused for a floor that has one.
        gameObject().setActive(false);
        return;
    }
    gameObject().setActive(true);
    _playerTowerInfiniteFloor = TowerDataSet::getPlayerTowerInfiniteFloor(floor);
    _bossModel = TowerDataSet::GetInfiniteBossModel(_towerInfiniteModel->boss_id);
    Build();
}

void SlotTowerInfiniteStage::Build() {
    buildReward(*_slotResultReward, _towerInfiniteModel.tryGet());
    _floorText->setText(Locale::getValue("TOWER_INFINITE_FLOOR", ZUtil::commaNotation(_floor)));
    // Grades are numbered from 1 to 3, one for each star. A floor the player has no record of
    // lights none of them.
    auto met = [this](int slot) { return _playerTowerInfiniteFloor && _playerTowerInfiniteFloor->IsClearGrade(slot); };
    _star1->active(met(1) ? 1 : 0);
    _star2->active(met(2) ? 1 : 0);
    _star3->active(met(3) ? 1 : 0);
    auto thumb = bossThumb(_bossModel.tryGet());
    _bossImage->setSprite(thumb);
    _bossImage->gameObject().setActive(thumb != nullptr);
    // The selected floor is a copy taken when the slot was filled, so the mark moves only when the
    // list fills its slots again. SelectFloor refreshes the list for this reason.
    _selectImg->setActive(_floor == _currentFloor);
}

void SlotTowerInfiniteStage::OnClickThisBtn() {
    if (_clickCb) _clickCb(_floor);
}

// ---- the page ----

int PageTowerInfinite::MaxFloorOf(int bestFloor, int infiniteMaxFloor) {
    // Integer division drops the part of the block already begun. A best floor of 0 or 29 gives
    // 30, and 45 gives 60. A best floor of exactly 30 also gives 60, so that floor 31, the next
    // one to fight, is listed. With a top of 50, a best floor of 45 gives 50, and a top of 0
    // leaves the list empty.
    return std::min(bestFloor / FLOOR_BLOCK * FLOOR_BLOCK + FLOOR_BLOCK, infiniteMaxFloor);
}

void PageTowerInfinite::onCreate() {
    PageWorldmapContents::onCreate();
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _towerInfiniteSeason = TowerDataSet::getTowerInfiniteSeason();
    _rankingBtn->onClick.add(*this, [] { UIManager::show(UI::Type::TowerInfiniteRanking); });
    _enterBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _shopBtn->onClick.add(*this, [] { UIManager::show(UI::Type::TowerInfiniteShop, nullptr, true); });
    _upBtn->onClick.add(*this, [this] { OnClickMoveBtn(true); });
    _downBtn->onClick.add(*this, [this] { OnClickMoveBtn(false); });
    if (_formationBtn)
        _formationBtn->onClick.add(*this, [] {
            UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::TowerInfinite), true);
        });
    // This button is looked up by its object name rather than bound as a view, so renaming the
    // object in the layout would leave it without a handler. Only the first match is wired.
    for (auto* button : gameObject().getComponentsInChildren<engine::Button>(true))
        if (button->gameObject().name() == "Btn_back") {
            _backBtn = button;
            _backBtn->onClick.add(*this, [this] { OnClickBackBtn(); });
            break;
        }
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    // The end of the season activates the page again, and Build then picks up the season held by
    // that time.
    _seasonTimer.setCompleteCallback([this] { TowerLogic::towerInfinitePage([this] { onActivate(nullptr); }); });
    _stageScroll->onScrolled.add(*this, [this](engine::Vec2) { OnScroll(); });
    _stageScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotTowerInfiniteStage>();
        // The index comes from the list and _rows can shrink between builds, so an index outside
        // the rows is ignored instead of being read.
        if (!slot || i < 0 || i >= static_cast<int>(_rows.size())) return;
        // _currentFloor is read when a row is filled, not when this handler is set, so rows
        // scrolled into view later still get the right selection mark.
        slot->OnActivate(_rows[static_cast<size_t>(i)]->floor, _currentFloor, TowerDataSet::infiniteTowerId(),
                         [this](int floor) { SelectFloor(floor); });
    };
    _tokenUIObjEnum->OnCreate(foundation::ResultItemTarget::TowerInfiniteTicket, 0, false);
    _stageSlotPool.Init(*_stageScroll, *_tempSlot, 10);
    _uiPartyInfo->OnCreate(PartyType::TowerInfinite, nullptr);
}

void PageTowerInfinite::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    // A player without a record stands on floor 1 with a best floor of 0. Floor 1 is then the next
    // floor, which OnClickStartBtn accepts.
    _currentFloor = tower ? tower->floor : 1;
    _bestFloor = tower ? tower->best_floor : 0;
    Build();
    // A party change redraws only the party panel, so the selected floor and the scroll position
    // survive it.
    MM::sub(MMKey::PartyChange, this, &PageTowerInfinite::BuildPartyInfo);
    MM::sub(MMKey::PartyFamiliarChange, this, &PageTowerInfinite::BuildPartyInfo);
    MM::sub(MMKey::PartyEditClose, this, &PageTowerInfinite::BuildPartyInfo);
}

void PageTowerInfinite::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    // Each key subscribed in onActivate is released here with the same method; a key added there
    // needs its counterpart here, or a hidden page would go on redrawing its party.
    MM::unsub(MMKey::PartyChange, this, &PageTowerInfinite::BuildPartyInfo);
    MM::unsub(MMKey::PartyFamiliarChange, this, &PageTowerInfinite::BuildPartyInfo);
    MM::unsub(MMKey::PartyEditClose, this, &PageTowerInfinite::BuildPartyInfo);
}

void PageTowerInfinite::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    PlaceNow(*_bossNameTransform);
}

void PageTowerInfinite::RefreshTowerInfinite() {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    // Reads the same two floors as onActivate but leaves out the subscriptions, which are still in
    // place while the page is open.
    _currentFloor = tower ? tower->floor : 1;
    _bestFloor = tower ? tower->best_floor : 0;
    Build();
}

// Keeps the three rows in step with _currentFloor. Without a floor row the boss is set to null
// too, so the boss of the floor selected before can't linger.
void PageTowerInfinite::LookUpFloor() {
    int towerId = TowerDataSet::infiniteTowerId();
    _infiniteModel = TowerDataSet::getTowerInfiniteModel(towerId, _currentFloor);
    _infiniteFloorModel = TowerDataSet::getTowerInfiniteFloorModel(towerId, _currentFloor);
    _infiniteBossModel = _infiniteModel ? TowerDataSet::GetInfiniteBossModel(_infiniteModel->boss_id) : nullptr;
}

void PageTowerInfinite::Build() {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    auto c = TowerDataSet::getTowerConstModel();
    // The countdown follows the season now held, so a season changed while the game runs counts down its own end.
    _towerInfiniteSeason = TowerDataSet::getTowerInfiniteSeason();
    _titleText->setText(TowerInfiniteName());
    _currentFloor = tower ? tower->floor : 1;
    LookUpFloor();
    // Must be known before BuildSlots, which cuts the list to it, and it also bounds the up
    // button. Without the constants row the top is 0 and no floor is listed.
    _maxFloor = MaxFloorOf(tower ? tower->best_floor : 0, c ? c->infinite_max_floor : 0);
    _bestFloorText->setText(
        Locale::getValue("TOWER_INFINITE_BEST_FLOOR", ZUtil::commaNotation(tower ? tower->best_floor : 0)));
    auto mine = RankingDataSet::myRankingTowerInfinite;
    // A player without a ranking entry is shown in league 1, and so is one whose league has no
    // row.
    auto league = TowerDataSet::GetLeagueModel(mine ? mine->league_id : 1);
    showSprite(*_leagueImage, TowerDataSet::GetLeagueIcon(league ? league->league : 1).name);
    BuildSeasonTimer();
    BuildSlots(false);
    BuildBossInfo();
    BuildRanking();
    BuildProgress();
    BuildPartyInfo();
    BuildTicket();
    if (TowerDataSet::roll_back >= 0 && TowerDataSet::claimed == 0)
        UIManager::show(UI::Type::PopupMoneyInfo, PopupMoneyInfo::MakeTowerBackParam());
}

void PageTowerInfinite::BuildSeasonTimer() {
    if (!_towerInfiniteSeason) {
        _seasonTimer.tickOff();
        _seasonTimeText->setText("");
        return;
    }
    if (_towerInfiniteSeason->isSeasonClosed()) {
        // Stopping the timer first keeps a running countdown from replacing this notice on its
        // next tick.
        _seasonTimer.tickOff();
        _seasonTimeText->setText(Locale::get("WORLDMAP.BATTLE_PAYING"));
        return;
    }
    _seasonTimer.setTime(_towerInfiniteSeason->end_at);
    _seasonTimer.tickOn();
    OnTickSeasonTimer();
}

void PageTowerInfinite::OnTickSeasonTimer() {
    _seasonTimeText->setText(Locale::getValue(
        "ARENA.SEASON_TIME_LIMIT",
        foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _seasonTimer.end_time())));
}

void PageTowerInfinite::BuildSlots(bool isRefresh) {
    auto all = TowerDataSet::getTowerInfiniteModelList(TowerDataSet::infiniteTowerId());
    // Cuts by position, not by floor number, so it relies on the table giving the floors in rising
    // order from 1 without gaps. With _maxFloor at 60, the first 60 entries stay. It must come
    // before the sort below, or the highest floors would be kept instead of the lowest.
    if (static_cast<int>(all.size()) > _maxFloor) all.resize(static_cast<size_t>(std::max(0, _maxFloor)));
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a->floor > b->floor; });
    _rows = std::move(all);
    // A refresh redraws the rows without choosing a new first row, which suits a tap on a floor
    // that is already in view.
    if (isRefresh) {
        _stageScroll->refresh(static_cast<int>(_rows.size()));
        return;
    }
    // The list opens on the current floor, its row just below the top. The rows run from the highest floor down, so
    // the floor number itself taken as a first row would open far from it (floor 295 of 300 for floor 5).
    int at = 0;
    for (size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i]->floor == _currentFloor) at = static_cast<int>(i);
    // With floors 60 down to 1 and floor 5 selected, its index is 55 and the list opens at 54,
    // which is floor 6. The top floor has index 0, and the lower bound keeps the first row from
    // becoming -1. A floor that isn't listed also opens the list at the top.
    _stageScroll->build(static_cast<int>(_rows.size()), std::max(0, at - 1));
}

void PageTowerInfinite::BuildBossInfo() {
    // Scrolling hides this block, so every build of it has to switch it on again.
    _bossInfo->setActive(true);
    auto thumb = bossThumb(_infiniteBossModel.tryGet());
    _bossImage->setSprite(thumb);
    _bossImage->gameObject().setActive(thumb != nullptr);
    showSprite(
        *_bossAttributeImage,
        _infiniteBossModel ? foundation::CommonEnumUtil::getAttributeSprite(_infiniteBossModel->attribute).name : "");
    _bossFloorText->setText(Locale::getValue("TOWER.FLOOR", ZUtil::commaNotation(_currentFloor)));
    _bossNameText->setText(_infiniteBossModel ? _infiniteBossModel->GetName() : "");
    buildReward(*_rewardSlot, _infiniteModel.tryGet());
    size_t count = _infiniteFloorModel ? _infiniteFloorModel->groupIdList.size() : 0;
    // Holders beyond the floor's effects are switched off, since they may still carry the text of
    // the floor selected before. Without a floor row the count is 0 and all of them are hidden.
    for (size_t i = 0; i < _bossEffectObjList.size(); ++i) {
        auto& holder = _bossEffectObjList[static_cast<long long>(i)];
        if (i < count)
            if (auto* text = holder.getComponentInChildren<engine::Label>(true))
                text->setText(SkillDataSet::GetCombatGroupEffectModelName(_infiniteFloorModel->groupIdList[i]));
        holder.setActive(i < count);
    }
}

void PageTowerInfinite::BuildRanking() {
    auto rows = RankingDataSet::getRankingTowerInfiniteLeagueList();
    // Ranks without an entry show a dash. Names are written by players, so they are escaped to
    // keep markup characters in them from being read as formatting.
    for (size_t k = 0; k < _rankTextList.size(); ++k)
        _rankTextList[static_cast<long long>(k)].setText(
            k < rows.size() && rows[k] ? engine::markup::escapeLine(rows[k]->name.value_or("")) : std::string("-"));
}

void PageTowerInfinite::BuildProgress() {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    _starNum->setText(ZUtil::commaNotation(tower ? tower->total_star : 0));
    _progressFloorText->setText(Locale::getValue("TOWER_INFINITE_FLOOR", ZUtil::commaNotation(_currentFloor)));
    auto record = TowerDataSet::getPlayerTowerInfiniteFloor(_currentFloor);
    for (size_t i = 0; i < _progressList.size() && i < 3; ++i) {
        // The list counts from 0 but grades count from 1, so entry 0 shows grade 1. A grade
        // missing from the floor's map keeps the id 0, and without a player record it counts as
        // not met.
        int slot = static_cast<int>(i) + 1;
        int gradeId = 0;
        if (_infiniteFloorModel)
            if (auto it = _infiniteFloorModel->gradeIdMap.find(slot); it != _infiniteFloorModel->gradeIdMap.end())
                gradeId = it->second;
        _progressList[static_cast<long long>(i)].Build(gradeId, record && record->IsClearGrade(slot));
    }
}

void PageTowerInfinite::BuildPartyInfo() { _uiPartyInfo->OnActivate(); }

void PageTowerInfinite::BuildTicket() {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    _tokenUIObjEnum->BuildValue(BBNumber(tower ? tower->ticket_count : 0));
    _tryCountText->setText(TowerInfiniteTryText());
}

// Refreshes the list in place so that the tapped row stays where it is. BuildBossInfo also brings
// back the boss block if scrolling had hidden it.
void PageTowerInfinite::SelectFloor(int floor) {
    _currentFloor = floor;
    LookUpFloor();
    BuildSlots(true);
    BuildBossInfo();
    BuildProgress();
}

void PageTowerInfinite::OnClickMoveBtn(bool up) {
    // Moves by 30 floors and stops at the ends. With 60 floors listed, up goes from 5 to 35 and
    // from 50 to 60, while down goes from 20 to 1.
    _currentFloor = up ? std::min(_currentFloor + FLOOR_BLOCK, _maxFloor) : std::max(_currentFloor - FLOOR_BLOCK, 1);
    LookUpFloor();
    // The new floor can lie far outside the visible rows, so the list is built again around it
    // instead of being refreshed in place.
    BuildSlots(false);
    BuildBossInfo();
    BuildProgress();
}

void PageTowerInfinite::OnScroll() {
    // The list moved under the player's hand (a drag and its glide, the wheel): the boss block steps aside until a
    // floor is chosen. Building or refreshing the list places it without telling.
    _bossInfo->setActive(false);
}

void PageTowerInfinite::OnClickBackBtn() {
    // This check comes first, so a count of 0 gives the message that there is nothing to claim,
    // whatever the claimed flag says.
    if (TowerDataSet::roll_back == 0) {
        UIManager::playToast(Locale::get("TOWER.INFINITE_ROLLBACK_EMPTY", "暂无可领取的退层奖励"));
        return;
    }
    if (TowerDataSet::claimed == 1) {
        // Fixed words: no text table names them.
        UIManager::playToast(std::string("退层奖励已领取"));
        return;
    }
    UIManager::show(UI::Type::PopupMoneyInfo, PopupMoneyInfo::MakeTowerBackParam());
}

void PageTowerInfinite::OnClickStartBtn() {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    auto c = TowerDataSet::getTowerConstModel();
    int tries = c ? c->try_count_infinite : 0;
    // Only the floor right above the best one needs a free try or a ticket. With a best floor of
    // 12, floor 13 is refused once the tries are used up and no ticket is left, while floors 1 to
    // 12 pass this check.
    if (_currentFloor == _bestFloor + 1 && tower && tower->try_count >= tries && tower->ticket_count <= 0)
        return ContentLobby::RefuseStart(*this, "SERVER_lack_ticket");
    // Floors can't be skipped. The list reaches to the end of the block, so with a best floor of
    // 12 the player can select floor 20, but starting it is refused here.
    if (_currentFloor > _bestFloor + 1) return ContentLobby::RefuseStart(*this, "SERVER_invalid_floor");
    PageWorldmapContents::OnClickStartBtn();
    BattleStart();
}

void PageTowerInfinite::BattleStart() {
    LoadingManager::startLoading(LoadingType::Transparent);
    // Sends the selected floor, which need not be the player's own. The last callback redraws the
    // ticket and try counts.
    TowerLogic::InfiniteStart(
        false, _currentFloor,
        [] {
            platform::PluginManager::LogEvent("log_mode_Sky_Tower_combat", false);
            // The back key stays held: the fight hides the page once the white cover is up, and the page's next
            // activation frees it.
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::TowerInfiniteReady);
        },
        [this] { AfterStartFail(); }, [this] { BuildTicket(); });
}

void PageTowerInfinite::AfterStartFail() {
    PageWorldmapContents::AfterStartFail();
    // The failure may come after the cover has already ended, so it is ended here only if it is
    // still up.
    if (LoadingManager::GetNowLoading(LoadingType::Transparent)) LoadingManager::endLoading(LoadingType::Transparent);
}

}  // namespace features
