/*
 * Shows the fruit warehouse as a grid of cells and sells from it, either one slot through a second
 * popup or a ticked batch. MakeScrollParamList turns the slots into cells with a mode, ParamOf
 * packs each cell with the popup's callbacks, and the cell picks its face and its tap by that
 * mode. The ticks live in one set shared by the popup and its cells, so a change shows once the
 * grid is refreshed. Sales, expansions and ended cooldowns lead back to AfterWarehouseDataChanged,
 * which rebuilds the grid from FarmDataSet and restores the selected slot if it still holds fruit.
 */
#include "features/contents/farm/screens/PopupSellFarmReinforce.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Checked.h"
#include "engine/scene/GameObject.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;
using WarehouseSlotMode = SlotFarmFruitRewardSeepBtn::Mode;
using Slot = Ref<PlayerFarmFruitWarehouseSlot>;

namespace {

/// The farm token's inline icon, before a token amount.
const std::string kTokenIcon = "<sprite name=icon_resultitem_2801_s> ";

// The test used throughout for a slot that can be shown, chosen or sold; an absent slot and one
// with a count of 0 both fail it.
bool holdsFruit(const Slot& slot) { return slot && slot->fruit_id > 0 && slot->count > 0; }

const PlayerFarmFruitWarehouseSlot* rawOf(const Slot& slot) { return slot ? slot.get() : nullptr; }

// Falls back to 100 slots when the constants are absent or name a capacity below 1.
int capacity() {
    auto c = FarmDataSet::GetConstModel();
    return c && c->max_warehouse_capacity >= 1 ? c->max_warehouse_capacity : 100;
}

int vipSlots() {
    auto c = FarmDataSet::GetConstModel();
    return c ? std::max(0, c->vip_add_slots) : 0;
}

int unlockedSlots() {
    auto meta = FarmDataSet::WarehouseMeta();
    return meta ? std::max(0, meta->unlocked_normal_slots) : 0;
}

int expandCost() {
    auto c = FarmDataSet::GetConstModel();
    return c ? c->max_warehouse_expand_cost : 0;
}

std::string fruitName(int fruitId) {
    auto fruit = FarmDataSet::GetFruitModel(fruitId);
    return fruit ? fruit->seed_name : std::string();
}

}  // namespace

// ---- the face of a cell without fruit ----

void SlotFarmFruitRewardExpand::onCreate() {
    // Reached from the cell's OnCreate and again from ShowLook and BeginCooldown, so the flag lets
    // the cost be written once, whichever comes first.
    if (_created) return;
    _created = true;
    _costText->setText(PopupSellFarmReinforce::TokenAmount(expandCost()));
}

void SlotFarmFruitRewardExpand::StopCooldown() {
    if (_timer) _timer->tickOff();
}

// Turns on the one look passed in and the other three off. A running cooldown is stopped first,
// because a reused cell would otherwise go on counting behind its new look.
void SlotFarmFruitRewardExpand::ShowLook(engine::GameObject* look) {
    onCreate();
    StopCooldown();
    for (auto* l : {&*_emptyLook, &*_expandLook, &*_lockLook, &*_vipLockLook}) l->setActive(l == look);
    _timeText->gameObject().setActive(false);
}

void SlotFarmFruitRewardExpand::BeginCooldown(std::function<void()> done) {
    onCreate();
    StopCooldown();
    for (auto* l : {&*_emptyLook, &*_expandLook, &*_lockLook, &*_vipLockLook}) l->setActive(false);
    _timeText->gameObject().setActive(true);
    _done = std::move(done);
    // Both callbacks are set on the new timer before it is given a time, so they are in place for
    // its first tick.
    _timer = std::make_unique<foundation::RemainTimer>();
    auto write = [this] {
        _timeText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _timer->end_time()));
    };
    _timer->setTickCallback(write);
    _timer->setCompleteCallback([this] {
        StopCooldown();
        // The callback is copied before it runs, because it can lead to a rebuild that begins
        // another cooldown and replaces _done during the call.
        if (auto done = _done) done();
    });
    auto meta = FarmDataSet::WarehouseMeta();
    // The finish time of the warehouse data comes first, then the remaining seconds if at least
    // one is left. With neither, the cell shows "-" and no timer is started.
    if (meta && meta->expand_finish_at > 0)
        _timer->setTime(meta->expand_finish_at);
    else if (FarmDataSet::ExpandRemainSeconds() >= 1)
        _timer->setCount(static_cast<int>(FarmDataSet::ExpandRemainSeconds()));
    else {
        _timeText->setText("-");
        return;
    }
    // An end already passed starts no countdown: the cell waits for the next fetch or rebuild, and asks for none.
    write();
}

// ---- one cell ----

void SlotFarmFruitRewardSeepBtn::OnCreate() {
    CustomSlotInterface::OnCreate();
    _btn->onClick.add(*this, [this] { OnClick(); });
    if (!_fruitFace->isInit) _fruitFace->OnCreate();
    _expandFace->onCreate();
}

void SlotFarmFruitRewardSeepBtn::Clear() {
    _tick->setActive(false);
    _expandFace->StopCooldown();
    _expandFace->_vipBadge->setActive(false);
}

void SlotFarmFruitRewardSeepBtn::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    if (!isInit) OnCreate();
    // Cells are reused while scrolling, so the countdown of the last content ends before the new
    // one is read. The reads below have defaults for the same reason: nothing of the previous cell
    // stays behind.
    _expandFace->StopCooldown();
    _mode = param.getOr<WarehouseSlotMode>("display_mode", WarehouseSlotMode::Empty);
    _slot = param.getOr<Slot>("warehouse_slot", nullptr);
    // The index given wins over the slot's own; with neither it is 0, which ToggleBatchSlot
    // ignores.
    _slotIndex = param.getOr<int>("slot_index", _slot ? _slot->slot_index : 0);
    _refreshWarehouse = param.getOr<std::function<void()>>("refresh_warehouse", nullptr);
    _redrawWarehouse = param.getOr<std::function<void()>>("redraw_warehouse", nullptr);
    _selectSlot = param.getOr<std::function<void(const Slot&)>>("select_warehouse_slot", nullptr);
    _toggleBatchSlot = param.getOr<std::function<void(int)>>("on_toggle_batch_slot", nullptr);
    _batchMode = param.getOr<bool>("batch_mode", false);
    _ticked = param.getOr<std::shared_ptr<std::set<int>>>("batch_selected_slot_indexes", nullptr);
    // The two VIP modes settle it at once. Otherwise an index passed in decides, so 1001 is a VIP
    // cell and 1000 is not, and the slot itself is asked when no index came.
    if (_mode == WarehouseSlotMode::VipLock || _mode == WarehouseSlotMode::VipExpiredWithFruit)
        _isVip = true;
    else if (param.has("slot_index"))
        _isVip = _slotIndex > 1000;
    else
        _isVip = _slot && _slot->isVip();
    _tick->setActive(false);
    bool fruitMode = _mode == WarehouseSlotMode::Fruit || _mode == WarehouseSlotMode::VipExpiredWithFruit;
    // The mode alone is not enough: a slot that holds no fruit falls through to the faces below,
    // whatever mode was asked for.
    if (fruitMode && holdsFruit(_slot)) {
        _expandFace->gameObject().setActive(false);
        _fruitFace->gameObject().setActive(true);
        _fruitFace->BuildFarmWarehouseFruit(_slot->fruit_id, _slot->quality, _slot->count);
        _tick->setActive(_batchMode && _ticked && _ticked->contains(_slot->slot_index));
        return;
    }
    // The mode is changed and not just the face, because OnClick reads it too. An expired VIP slot
    // without fruit then answers a tap with the VIP notice, and an empty normal slot does not
    // react.
    if (_mode == WarehouseSlotMode::VipExpiredWithFruit) _mode = WarehouseSlotMode::VipLock;
    if (_mode == WarehouseSlotMode::Fruit) _mode = WarehouseSlotMode::Empty;
    _fruitFace->gameObject().setActive(false);
    _expandFace->gameObject().setActive(true);
    _expandFace->_vipBadge->setActive(_isVip);
    switch (_mode) {
        case WarehouseSlotMode::Expand:
            _expandFace->ShowLook(&*_expandFace->_expandLook);
            break;
        case WarehouseSlotMode::Lock:
            _expandFace->ShowLook(&*_expandFace->_lockLook);
            break;
        case WarehouseSlotMode::VipLock:
            _expandFace->ShowLook(&*_expandFace->_vipLockLook);
            break;
        case WarehouseSlotMode::Cooldown:
            // The refresh callback runs when the countdown completes, so the warehouse is asked
            // from the server again and the cell can take its new mode.
            _expandFace->BeginCooldown(_refreshWarehouse);
            break;
        default:
            _expandFace->ShowLook(&*_expandFace->_emptyLook);
            break;
    }
}

void SlotFarmFruitRewardSeepBtn::OnClick() {
    switch (_mode) {
        case WarehouseSlotMode::Fruit:
        case WarehouseSlotMode::VipExpiredWithFruit:
            // A batch tap flips the tick of the slot index, while a normal tap shows the slot in
            // the detail panel. Fruit left in an expired VIP slot can be chosen both ways.
            if (_batchMode) {
                if (_toggleBatchSlot) _toggleBatchSlot(_slotIndex);
            } else if (_selectSlot) {
                _selectSlot(_slot);
            }
            return;
        case WarehouseSlotMode::Expand:
            return OnClickExpand();
        case WarehouseSlotMode::Lock:
            // While an expansion is running the notice says so; otherwise the slot is locked
            // because the ones before it have not been opened yet.
            return UIManager::playToast(Locale::get(FarmDataSet::IsWarehouseExpandCooldown()
                                                        ? "FARM.WAREHOUSE_EXPANDING"
                                                        : "FARM.WAREHOUSE_INVALID_STATE"));
        case WarehouseSlotMode::VipLock:
            return UIManager::playToast(FarmScreenUtil::WarehouseVipLock());
        default:
            return;
    }
}

void SlotFarmFruitRewardSeepBtn::OnClickExpand() {
    auto meta = FarmDataSet::WarehouseMeta();
    if (meta && meta->expand_status == 1) return;
    // Copied out of the cell because it may be filled with another slot, or be gone, before the
    // player answers or the reply comes. Both callbacks check the popup's lifetime themselves.
    auto refresh = _refreshWarehouse, redraw = _redrawWarehouse;
    UIManager::show(
        UI::Type::CommonPopup,
        PopupCommon::makeParam(
            CommonPopupType::YesOrNo, FarmScreenUtil::WarehouseExpandConfirm({ZUtil::commaNotation(expandCost())}),
            [refresh, redraw] {
                FarmLogic::WarehouseExpand(
                    [refresh](const FarmLogic::Lines&) {
                        if (refresh) refresh();
                    },
                    redraw);
            },
            nullptr));
}

// ---- the warehouse ----

std::string PopupSellFarmReinforce::TokenAmount(int64_t amount) { return kTokenIcon + ZUtil::commaNotation(amount); }

// The order is unlocked slots, the expand or cooldown cell, VIP slots, then locked ones. With
// capacity 10, 6 unlocked, 2 VIP slots and data for slots 2 and 5, the cells are 2, 5, 1, 3, 4, 6,
// then 7 to expand, the two VIP cells, and 8, 9, 10 locked: 12 in all.
std::vector<PopupSellFarmReinforce::Cell> PopupSellFarmReinforce::MakeScrollParamList() {
    int cap = capacity(), vip = vipSlots(), unlocked = unlockedSlots();
    bool privilege = FarmDataSet::HasVipPrivilege();
    std::vector<Cell> cells;
    std::set<int> added;
    for (auto& slot : FarmDataSet::WarehouseSlotList()) {
        // VIP slots are added further down by their own indexes. A repeated index is skipped so
        // that one slot does not get two cells, and an index past the unlocked count is left to
        // the expand and lock cells.
        if (!slot || slot->slot_index <= 0 || slot->isVip() || slot->slot_index > unlocked ||
            added.contains(slot->slot_index))
            continue;
        added.insert(slot->slot_index);
        cells.push_back(
            {holdsFruit(slot) ? WarehouseSlotMode::Fruit : WarehouseSlotMode::Empty, slot->slot_index, slot});
    }
    for (int i = 1; i <= unlocked; ++i)
        if (!added.contains(i)) cells.push_back({WarehouseSlotMode::Empty, i, nullptr});
    // One cell at most offers the next slot. When all are unlocked there is neither this cell nor
    // a locked one.
    if (unlocked < cap)
        cells.push_back(
            {FarmDataSet::IsWarehouseExpandCooldown() ? WarehouseSlotMode::Cooldown : WarehouseSlotMode::Expand,
             unlocked + 1, nullptr});
    for (int i = 0; i < vip; ++i) {
        int index = FarmDataSet::VipWarehouseSlotIndexBase + i;
        auto slot = FarmDataSet::GetWarehouseSlotByIndex(index);
        bool fruit = holdsFruit(slot);
        // When the privilege has ended, VIP slots with fruit still show it, and the others show
        // the VIP lock.
        WarehouseSlotMode mode = privilege
                                     ? (fruit ? WarehouseSlotMode::Fruit : WarehouseSlotMode::Empty)
                                     : (fruit ? WarehouseSlotMode::VipExpiredWithFruit : WarehouseSlotMode::VipLock);
        cells.push_back({mode, index, slot});
    }
    // Starts at unlocked + 2 because unlocked + 1 is the expand or cooldown cell above.
    for (int i = unlocked + 2; i <= cap; ++i) cells.push_back({WarehouseSlotMode::Lock, i, nullptr});
    return cells;
}

void PopupSellFarmReinforce::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    if (_cancelBtn) _cancelBtn->onClick.add(*this, [this] { onBack(); });
    Btn_Sale->onClick.add(*this, [this] { OnClickSell(); });
    Btn_Batch->onClick.add(*this, [this] { OnClickBatch(); });
    Btn_cancel->onClick.add(*this, [this] { OnClickBatchCancel(); });
    Btn_confirm->onClick.add(*this, [this] { OnClickBatchConfirm(); });
    if (_ruleText)
        _ruleText->setText(Locale::get(FarmScreenUtil::InventoryRuleKey, FarmScreenUtil::InventoryRuleDefault));
    _tempSlot->gameObject().setActive(false);
    _slotPool.Init(*_grid, *_tempSlot, 10);
    _grid->onFill = [this](engine::GameObject& row, int i) {
        auto* cell = row.getComponent<SlotFarmFruitRewardSeepBtn>();
        // Rows outside the current list are left alone, which also keeps the index into _cells
        // valid.
        if (!cell || i < 0 || i >= static_cast<int>(_cells.size())) return;
        cell->OnActivate(ParamOf(_cells[static_cast<size_t>(i)]));
    };
}

UIParam PopupSellFarmReinforce::ParamOf(const Cell& cell) {
    UIParam p;
    p.set("display_mode", cell.mode);
    // The slot goes along just for the modes that draw fruit; the other cells are told apart by
    // their index.
    if (cell.mode == WarehouseSlotMode::Fruit || cell.mode == WarehouseSlotMode::VipExpiredWithFruit)
        p.set("warehouse_slot", cell.slot);
    p.set("slot_index", cell.slotIndex);
    // Cells, questions and server replies can hold these callbacks longer than the popup exists,
    // so each checks the token before it uses the popup.
    auto life = lifetimeToken();
    p.set("refresh_warehouse", std::function<void()>([this, life] {
              if (!life.expired()) RefreshWarehouseFromServer();
          }));
    p.set("redraw_warehouse", std::function<void()>([this, life] {
              if (!life.expired()) AfterWarehouseDataChanged();
          }));
    p.set("select_warehouse_slot", std::function<void(const Slot&)>([this, life](const Slot& slot) {
              if (!life.expired()) SelectSlot(slot);
          }));
    p.set("batch_mode", _batchMode);
    // The set itself is shared, not a copy of it, so a cell drawn again later sees the ticks as
    // they are then.
    p.set("batch_selected_slot_indexes", _ticked);
    p.set("on_toggle_batch_slot", std::function<void(int)>([this, life](int index) {
              if (!life.expired()) ToggleBatchSlot(index);
          }));
    return p;
}

void PopupSellFarmReinforce::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Cleared before BuildGrid, which would otherwise choose the slot of the last opening again.
    _selectedSlotIndex = -1;
    _ticked->clear();
    SetBatchMode(false);
    ClearDetail();
    BuildGrid();
}

void PopupSellFarmReinforce::onDeactivate() {
    // The farm under the warehouse takes the player's touches again.
    foundation::MM::pub(foundation::MMKey::FarmStageInputEnable);
    UIBase::onDeactivate();
}

void PopupSellFarmReinforce::SetBatchMode(bool on) {
    _batchMode = on;
    // Leaving batch mode drops the ticks, so the next batch starts from an empty set.
    if (!on) _ticked->clear();
    _defaultPanel->setActive(!on);
    _batchPanel->setActive(on);
    RefreshBatchSummary();
}

void PopupSellFarmReinforce::BuildGrid() {
    _cells = MakeScrollParamList();
    _grid->build(static_cast<int>(_cells.size()));
    if (_batchMode) return RefreshBatchSummary();
    auto slot = FarmDataSet::GetWarehouseSlotByIndex(_selectedSlotIndex);
    // A rebuild keeps the selected slot as long as it still holds fruit; otherwise the selection
    // and the detail panel are cleared.
    if (_selectedSlotIndex > 0 && holdsFruit(slot)) return SelectSlot(slot);
    _selectedSlotIndex = -1;
    ClearDetail();
}

void PopupSellFarmReinforce::ClearDetail() {
    _detailPrice->setText("");
    _detailName->setText("");
    _detailIcon->gameObject().setActive(false);
    _detailFrame->gameObject().setActive(false);
}

void PopupSellFarmReinforce::SelectSlot(const Slot& slot, int overridePrice) {
    // In batch mode the detail panel gives way to the batch panel, so nothing is selected there.
    if (_batchMode || !holdsFruit(slot)) return;
    _selectedSlotIndex = slot->slot_index;
    _detailIcon->gameObject().setActive(true);
    _detailFrame->gameObject().setActive(true);
    FarmDataSet::ApplyWarehouseFruitIcon(&*_detailIcon, &*_detailFrame, slot->fruit_id, slot->quality);
    _detailName->setText(fruitName(slot->fruit_id));
    // A price of at least 1 passed in is used as it stands; otherwise the slot's unit price is
    // looked up. If that is below 1 too, the price line stays blank.
    int price = overridePrice >= 1 ? overridePrice : FarmDataSet::GetWarehouseFruitUnitSellPrice(rawOf(slot));
    _detailPrice->setText(price < 1 ? std::string() : FarmScreenUtil::WarehouseUnitPrice({TokenAmount(price)}));
}

void PopupSellFarmReinforce::OnClickSell() {
    if (FarmDataSet::FuturesSellPaused()) return UIManager::playToast(FarmDataSet::SellPausedToast());
    auto slot = FarmDataSet::GetWarehouseSlotByIndex(_selectedSlotIndex);
    if (_selectedSlotIndex <= 0 || !holdsFruit(slot))
        return UIManager::playToast(FarmScreenUtil::WarehouseSellNoSelect());
    auto life = lifetimeToken();
    UIManager::show(UI::Type::PopupFarmSellOpt, PopupFarmSellOpt::MakeParam(_selectedSlotIndex, [this, life] {
                        if (!life.expired()) AfterWarehouseDataChanged();
                    }));
}

void PopupSellFarmReinforce::OnClickBatch() {
    if (FarmDataSet::FuturesSellPaused()) return UIManager::playToast(FarmDataSet::SellPausedToast());
    // Comes before the ticks are set. The summary it writes counts none yet, and BuildGrid below
    // writes it again with the ticks in place.
    SetBatchMode(true);
    // Every slot with fruit starts ticked, VIP slots among them, and the player takes off what
    // should stay.
    for (auto& slot : FarmDataSet::WarehouseSlotList())
        if (slot && slot->slot_index > 0 && holdsFruit(slot)) _ticked->insert(slot->slot_index);
    BuildGrid();
}

void PopupSellFarmReinforce::ToggleBatchSlot(int slotIndex) {
    if (slotIndex <= 0) return;
    // The erase tells whether the index was ticked: a second tap on slot 5 removes it, and a third
    // adds it again.
    if (!_ticked->erase(slotIndex)) _ticked->insert(slotIndex);
    RefreshBatchSummary();
    _grid->refresh();
}

void PopupSellFarmReinforce::RefreshBatchSummary() {
    if (!_batchMode) {
        _batchCountText->setText("");
        _batchIncomeText->setText("");
        return;
    }
    // The set hands over each index once and in ascending order.
    std::vector<int> indexes(_ticked->begin(), _ticked->end());
    _batchCountText->setText(
        FarmScreenUtil::WarehouseSellBatchCount({ZUtil::commaNotation(static_cast<int>(indexes.size()))}));
    _batchIncomeText->setText(
        FarmScreenUtil::WarehouseSellBatchIncome({TokenAmount(FarmDataSet::GetBatchSellTotalIncomeEstimate(indexes))}));
}

void PopupSellFarmReinforce::OnClickBatchCancel() {
    SetBatchMode(false);
    BuildGrid();
}

void PopupSellFarmReinforce::OnClickBatchConfirm() {
    if (FarmDataSet::FuturesSellPaused()) {
        // If selling is paused while the player is ticking, batch mode ends and the grid is drawn
        // again without ticks.
        UIManager::playToast(FarmDataSet::SellPausedToast());
        SetBatchMode(false);
        return BuildGrid();
    }
    if (_ticked->empty()) return UIManager::playToast(FarmScreenUtil::WarehouseSellNoSelect());
    std::vector<int> indexes(_ticked->begin(), _ticked->end());
    auto life = lifetimeToken();
    // After a lost or broken reply the warehouse asked again may hold less than was ticked; a refusal changed
    // nothing, and the ticks stay for another try.
    auto redraw = [this, life] {
        if (life.expired()) return;
        // Batch mode ends first, so the redraw takes the path that restores the selected slot and
        // not the one that refreshes the batch summary.
        SetBatchMode(false);
        AfterWarehouseDataChanged();
    };
    // The whole of each ticked slot is sold, so no count is given. The empty last callback leaves
    // the ticks as they are after a refusal.
    FarmLogic::FruitSell(indexes, true, 0, redraw, redraw, [] {});
}

// Does what BuildGrid does, but shows the unit price of the last sale for the selected slot when
// that price is at least 1. Single sales, batch sales, expansions and server refreshes end here.
void PopupSellFarmReinforce::AfterWarehouseDataChanged() {
    int price = FarmDataSet::LastFruitSellUnitPriceDew();
    _cells = MakeScrollParamList();
    _grid->build(static_cast<int>(_cells.size()));
    if (_batchMode) return RefreshBatchSummary();
    auto slot = FarmDataSet::GetWarehouseSlotByIndex(_selectedSlotIndex);
    if (_selectedSlotIndex > 0 && holdsFruit(slot)) return SelectSlot(slot, price);
    _selectedSlotIndex = -1;
    ClearDetail();
}

// Asks for the warehouse anew and redraws once the answer is in; a cell whose cooldown has ended
// comes this way.
void PopupSellFarmReinforce::RefreshWarehouseFromServer() {
    auto life = lifetimeToken();
    FarmLogic::WarehousePage(
        [this, life] {
            if (!life.expired()) AfterWarehouseDataChanged();
        },
        true);
}

// ---- the sale of one slot ----

ParamRef PopupFarmSellOpt::MakeParam(int slotIndex, std::function<void()> onSellComplete) {
    auto p = makeParam();
    p->set("slot_index", slotIndex);
    p->set("on_sell_complete", std::move(onSellComplete));
    return p;
}

int PopupFarmSellOpt::RoundSliderValue(float value) { return engine::checkedRound<int>(value); }

std::string PopupFarmSellOpt::UseMaxStoreKey() {
    auto player = PlayerDataSet::getPlayer();
    // The choice to start at the maximum is kept per player, so accounts on one device do not
    // share it.
    return CSave::GetKeyByAccount(UseMaxKey, player && player->id > 0 ? std::to_string(player->id) : "");
}

void PopupFarmSellOpt::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _sellBtn->onClick.add(*this, [this] { OnClickSellBtn(); });
    _minusBtn->onClick.add(*this, [this] { ApplySellCount(_sellCount - 1); });
    _plusBtn->onClick.add(*this, [this] { ApplySellCount(_sellCount + 1); });
    _slider->onValueChanged.add(*this, [this](float v) {
        // ApplySellCount moves the slider itself, and the guard keeps that move from calling it
        // again. A drag by the player arrives with the guard off.
        if (!_sliderGuard) ApplySellCount(RoundSliderValue(v));
    });
    tusedToggle->onValueChanged.add(*this, [this](bool on) {
        // Saved at once, so the choice holds for the next slot even if this popup is closed
        // without a sale.
        CSave::SetBool(UseMaxStoreKey(), on);
        CSave::save();
        ApplySellCount(on ? _maxCount : 1);
    });
}

void PopupFarmSellOpt::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _onSellComplete = nullptr;
    _slotIndex = -1;
    if (param) {
        _slotIndex = param->getOr<int>("slot_index", -1);
        _onSellComplete = param->getOr<std::function<void()>>("on_sell_complete", nullptr);
    }
    auto slot = FarmDataSet::GetWarehouseSlotByIndex(_slotIndex);
    _icon->gameObject().setActive(holdsFruit(slot));
    _frame->gameObject().setActive(holdsFruit(slot));
    // The slot is looked up again by its index on opening, since its fruit may have been sold
    // after it was selected.
    if (!holdsFruit(slot)) {
        // No such slot, or it emptied meanwhile: nothing to sell.
        onBack();
        return;
    }
    _fruitId = slot->fruit_id;
    _maxCount = slot->count;
    _unitPrice = FarmDataSet::GetWarehouseFruitUnitSellPrice(rawOf(slot));
    FarmDataSet::ApplyWarehouseFruitIcon(&*_icon, &*_frame, slot->fruit_id, slot->quality);
    auto fruit = FarmDataSet::GetFruitModel(_fruitId);
    auto seed = fruit && fruit->seed_id >= 1 ? FarmDataSet::GetSeedModel(fruit->seed_id) : nullptr;
    _nameText->setText(seed ? seed->name : std::string());
    if (_unitPrice >= 1)
        _priceText->setText(FarmScreenUtil::WarehouseUnitPrice({PopupSellFarmReinforce::TokenAmount(_unitPrice)}));
    // A new range can move the slider's value, which would set a count before the opening one is
    // chosen below; the guard holds that back.
    _sliderGuard = true;
    _slider->setWholeNumbers(true);
    _slider->setRange(1, static_cast<float>(std::max(1, _maxCount)));
    _sliderGuard = false;
    bool useMax = CSave::GetBool(UseMaxStoreKey(), false);
    tusedToggle->setOnSilently(useMax);
    // The opening count follows the saved choice: for a slot of 12 fruits it is 12 with the toggle
    // on and 1 with it off.
    ApplySellCount(useMax ? _maxCount : 1);
}

void PopupFarmSellOpt::ApplySellCount(int count) {
    // With 12 fruits, minus at 1 asks for 0 and gets 1, and plus at 12 asks for 13 and gets 12.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    _sellCount = std::clamp(count, 1, std::max(1, _maxCount));
    _sliderGuard = true;
    _slider->setValue(static_cast<float>(_sellCount));
    _sliderGuard = false;
    _amountText->setText(
        FarmScreenUtil::WarehouseSellAmount({ZUtil::commaNotation(_sellCount), ZUtil::commaNotation(_maxCount)}));
    // The slot is read again for each count, so the income follows the current data, while the
    // upper limit stays as it was on opening.
    auto slot = FarmDataSet::GetWarehouseSlotByIndex(_slotIndex);
    // The count and the unit price group their digits; the income is written as the figure stands.
    _incomeText->setText(FarmScreenUtil::WarehouseSellIncome(
        {kTokenIcon + std::to_string(FarmDataSet::GetWarehouseFruitTotalSellPrice(rawOf(slot), _sellCount))}));
}

void PopupFarmSellOpt::OnClickSellBtn() {
    if (FarmDataSet::FuturesSellPaused()) return UIManager::playToast(FarmDataSet::SellPausedToast());
    if (_fruitId <= 0 || _sellCount <= 0) return;
    auto life = lifetimeToken();
    // Copied so that the warehouse is redrawn even when this popup is gone by the time the reply
    // comes. The callback checks the warehouse's own lifetime.
    auto done = _onSellComplete;
    // After a lost or broken reply the count chosen here may be past: the warehouse redraws from what was asked
    // again and this closes, as after a sale. A refusal changed nothing: this stays with its count, for a smaller one.
    auto close = [this, life, done] {
        if (done) done();
        if (!life.expired()) onBack();
    };
    // Sells the chosen count from this one slot, unlike the batch sale, which passes a list of
    // slots and no count.
    FarmLogic::FruitSell(std::vector<int>{_slotIndex}, false, _sellCount, close, close, [] {});
}

}  // namespace features
