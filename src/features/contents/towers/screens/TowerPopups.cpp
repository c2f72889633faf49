/*
 * Fills the tower popups: the floor reward list, the season change, and the question before the
 * infinite tower's next floor. Each popup wires its buttons in onCreate and reads TowerDataSet in
 * onActivate, so a reopened popup shows current numbers. The player's record may be null, and then
 * 0 or an empty result stands in. The reward list passes its table rows to the slots as
 * parameters, while the next-floor question answers through callbacks taken from its own.
 */
#include "features/contents/towers/screens/TowerPopups.h"

#include "features/contents/towers/data/TowerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

std::string TowerInfiniteName() {
    // The name is the season tower's own text. Without a season, or for a tower the texts do not name yet, the
    // tower's general name stands in, so the title never shows a bare text key.
    int id = TowerDataSet::infiniteTowerId();
    std::string fallback = Locale::get("WORLDMAP.TOWER_INFINITE");
    return id > 0 ? Locale::get("WORLDMAP.INFINITETOWER_" + std::to_string(id), fallback) : fallback;
}

// try_count holds the tries already used, so it is taken off the allowance: 5 allowed with 2 used
// gives "3/5". Without a player record nothing counts as used, which gives "5/5".
std::string TowerInfiniteTryText() {
    auto c = TowerDataSet::getTowerConstModel();
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    int allowance = c ? c->try_count_infinite : 0;
    return std::to_string(allowance - (tower ? tower->try_count : 0)) + "/" + std::to_string(allowance);
}

// ---- the floor reward list ----

ParamRef SlotTowerRewardList::MakeParam(const Ref<TowerModel>& towerModel) {
    auto p = ::makeParam();
    if (towerModel) p->set("towerModel", towerModel);
    return p;
}

void SlotTowerRewardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (!_slotReward->isInit) _slotReward->OnCreate();
}

void SlotTowerRewardList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // MakeParam leaves the key out for a null row, so getOr falls back to nullptr and the slot
    // returns before reading it.
    auto row = param.getOr<Ref<TowerModel>>("towerModel", nullptr);
    if (!row) return;
    _floorText->setText(Locale::getValue("TOWER.FLOOR", ZUtil::commaNotation(row->id)));
    _slotReward->BuildInfo(row->rewardType, row->reward_id, row->rewardValue);
}

void PopupTowerRewardList::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, PooledRows);
}

void PopupTowerRewardList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildScroll();
}

void PopupTowerRewardList::BuildScroll() {
    // This runs at every activation, so without the clear a reopened popup would list each floor
    // twice.
    _params.clear();
    for (auto& row : TowerDataSet::getTowerModelList()) _params.push_back(SlotTowerRewardList::MakeParam(row));
    auto tower = TowerDataSet::getPlayerTower();
    // Floors count from 1 and rows from 0, so floor 7 opens row 6. With 100 rows, floor 130 gives
    // 129, clamped to 99. For an empty table the inner max keeps the upper bound at 0, as
    // std::clamp needs it not below the lower one.
    int first = tower ? tower->floor - 1 : 0;
    // The list opens on the player's floor; a floor past the table's end opens on its last row.
    _scroll->build(static_cast<int>(_params.size()),
                   std::clamp(first, 0, std::max(0, static_cast<int>(_params.size()) - 1)));
}

// ---- the season change ----

void PopupTowerSeasonReward::onCreate() {
    UIBase::onCreate();
    _confimBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupTowerSeasonReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto tower = TowerDataSet::getPlayerTower();
    _beforeFloorText->setText(ZUtil::commaNotation(TowerDataSet::beforeFloor));
    _currentFloorText->setText(ZUtil::commaNotation(tower ? tower->floor : 0));
}

void PopupTowerSeasonReward::OnClickConfirmBtn() {
    UIManager::hide(*this);
    TowerDataSet::SetIsFirstPage(false);
    auto tower = TowerDataSet::getPlayerTower();
    std::vector<foundation::ResultItemRef> lines;
    // The floor the player stands on is left out: floor 4 lists floors 1, 2 and 3, and floor 1
    // lists nothing. A null tower ends the loop before its first pass.
    for (int floor = 1; tower && floor < tower->floor; ++floor) {
        auto row = TowerDataSet::getTowerModel(floor);
        if (!row) continue;
        auto line = foundation::ResultItemRef(std::make_shared<foundation::ResultItem>());
        line->type = foundation::ResultItemType::Acquire;
        line->target = row->rewardType;
        line->reward_id = row->reward_id;
        line->amount = row->rewardValue.toLong();
        // The big amount beside it: a floor reward past the whole number's range shows its own value, not the cap.
        line->big_amount = row->rewardValue;
        lines.push_back(line);
    }
    if (lines.empty()) return;
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(foundation::ResultItemUtil::MergeResultItemList(lines), std::nullopt,
                                               nullptr, false, false, false));
}

// ---- the next-floor question ----

ParamRef PopupTowerInfiniteNextLv::makeParam(Action yesCb, Action noCb) {
    auto p = ::makeParam();
    if (yesCb) p->set("yes_cb", std::move(yesCb));
    if (noCb) p->set("no_cb", std::move(noCb));
    return p;
}

void PopupTowerInfiniteNextLv::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _yesBtn->onClick.add(*this, [this] { onClickYesBtn(); });
    _noBtn->onClick.add(*this, [this] { onBack(); });
    _ticketEnum->OnCreate(foundation::ResultItemTarget::TowerInfiniteTicket, false);
}

void PopupTowerInfiniteNextLv::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _yesCb = param ? param->getOr<Action>("yes_cb", nullptr) : nullptr;
    _noCb = param ? param->getOr<Action>("no_cb", nullptr) : nullptr;
    Build();
}

void PopupTowerInfiniteNextLv::Build() {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    _ticketEnum->BuildValue(BBNumber(tower ? tower->ticket_count : 0));
    _tryCountText->setText(TowerInfiniteTryText());
}

void PopupTowerInfiniteNextLv::onClickYesBtn() {
    // Both members are cleared before closing, so one opening gives one answer at most.
    // UIBase::onBack is called by its full name because this class's own onBack would run the no
    // callback. The yes callback runs last, so if it opens this popup again, its new callbacks are
    // not wiped.
    auto yes = std::move(_yesCb);
    _yesCb = _noCb = nullptr;
    UIBase::onBack();
    if (yes) yes();
}

void PopupTowerInfiniteNextLv::onBack() {
    // The no button and a tap on the dim area both end here, so either one counts as a no.
    auto no = std::move(_noCb);
    _yesCb = _noCb = nullptr;
    UIBase::onBack();
    if (no) no();
}

}  // namespace features
