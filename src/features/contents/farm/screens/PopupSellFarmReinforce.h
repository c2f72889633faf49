#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The face of a warehouse cell without fruit: empty, to expand (with its price), locked, locked to VIP, or the
/// time left of an expansion under way.
class SlotFarmFruitRewardExpand : public engine::Component {
    COMPONENT(SlotFarmFruitRewardExpand)
public:
    VIEW(engine::GameObject, _emptyLook);
    VIEW(engine::GameObject, _expandLook);
    VIEW(engine::Label, _costText);
    VIEW(engine::GameObject, _lockLook);
    VIEW(engine::GameObject, _vipLockLook);
    VIEW(engine::GameObject, _vipBadge);
    VIEW(engine::Label, _timeText);

    void onCreate();
    void ShowLook(engine::GameObject* look);
    /// Counts down to the end of the expansion; at the end `done` runs (the warehouse is fetched again).
    void BeginCooldown(std::function<void()> done);
    void StopCooldown();
    void onDisable() override { StopCooldown(); }

private:
    std::unique_ptr<foundation::RemainTimer> _timer;
    std::function<void()> _done;
    bool _created = false;
};

/// One cell of the fruit warehouse: a slot with fruit (ticked in batch mode), or a slot without: empty, to expand,
/// locked, waiting for its expansion, or a VIP slot.
class SlotFarmFruitRewardSeepBtn : public CustomSlotInterface {
    COMPONENT(SlotFarmFruitRewardSeepBtn)
public:
    enum class WarehouseSlotDisplayMode {
        Fruit = 0,
        Empty = 1,
        Expand = 2,
        Lock = 3,
        Cooldown = 4,
        VipLock = 5,
        VipExpiredWithFruit = 6
    };
    using Mode = WarehouseSlotDisplayMode;

    VIEW(engine::Button, _btn);
    VIEW(SlotResultReward, _fruitFace);
    VIEW(SlotFarmFruitRewardExpand, _expandFace);
    VIEW(engine::GameObject, _tick);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Clear() override;
    void OnClick();
    void OnClickExpand();
    Mode mode() const { return _mode; }
    int slotIndex() const { return _slotIndex; }

private:
    Mode _mode = Mode::Empty;
    int _slotIndex = 0;
    bool _isVip = false, _batchMode = false;
    Ref<PlayerFarmFruitWarehouseSlot> _slot;
    std::function<void()> _refreshWarehouse;
    /// Draws the warehouse anew from the state held, once it has been asked again after a failed expansion.
    std::function<void()> _redrawWarehouse;
    std::function<void(const Ref<PlayerFarmFruitWarehouseSlot>&)> _selectSlot;
    std::function<void(int)> _toggleBatchSlot;
    std::shared_ptr<std::set<int>> _ticked;
};

/// The fruit warehouse: its slots as a grid, the fruit of the chosen slot with its price and the sale of it, or, in
/// batch mode, every slot with fruit ticked and sold at once; the next slot can be expanded, VIP slots need the
/// privilege to be filled.
class PopupSellFarmReinforce : public UIBase {
    COMPONENT(PopupSellFarmReinforce)
public:
    using Mode = SlotFarmFruitRewardSeepBtn::Mode;
    struct Cell {
        Mode mode;
        int slotIndex;
        Ref<PlayerFarmFruitWarehouseSlot> slot;
    };

    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Button, _cancelBtn);
    VIEW(engine::GameObject, _defaultPanel);
    VIEW(engine::Button, Btn_Sale);
    VIEW(engine::Button, Btn_Batch);
    VIEW(engine::Image, _detailIcon);
    VIEW(engine::Image, _detailFrame);
    VIEW(engine::Label, _detailName);
    VIEW(engine::Label, _detailPrice);
    VIEW(engine::GameObject, _batchPanel);
    VIEW(engine::Button, Btn_cancel);
    VIEW(engine::Button, Btn_confirm);
    VIEW(engine::Label, _batchCountText);
    VIEW(engine::Label, _batchIncomeText);
    VIEW_OPTIONAL(engine::Label, _ruleText);
    VIEW(engine::RecyclingList, _grid);
    VIEW(SlotFarmFruitRewardSeepBtn, _tempSlot);

    /// The cells of the grid in their order: server slots, missing unlocked ones, the next slot, VIP slots, locks.
    static std::vector<Cell> MakeScrollParamList();
    /// "<sprite> n" of farm tokens.
    static std::string TokenAmount(int64_t amount);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void SelectSlot(const Ref<PlayerFarmFruitWarehouseSlot>& slot, int overridePrice = 0);
    void OnClickSell();
    void OnClickBatch();
    void ToggleBatchSlot(int slotIndex);
    void OnClickBatchCancel();
    void OnClickBatchConfirm();
    void AfterWarehouseDataChanged();
    void RefreshWarehouseFromServer();
    bool batchMode() const { return _batchMode; }
    int selectedSlotIndex() const { return _selectedSlotIndex; }
    const std::set<int>& ticked() const { return *_ticked; }
    const std::vector<Cell>& cells() const { return _cells; }
    /// Where the grid takes its cells from and gives them back.
    engine::SlotSource& cellSource() { return _slotPool; }

private:
    /// A cell given back is cleared before it goes into the pool: no tick, no countdown, no VIP badge.
    class WarehouseCells : public PooledSlots<SlotFarmFruitRewardSeepBtn> {
    public:
        void returnSlot(engine::GameObject& slot) override {
            if (auto* cell = slot.getComponent<SlotFarmFruitRewardSeepBtn>()) cell->Clear();
            PooledSlots::returnSlot(slot);
        }
    };
    /// Ten warehouse cells are kept ready from the popup's creation.
    WarehouseCells _slotPool;
    void SetBatchMode(bool on);
    void BuildGrid();
    void RefreshBatchSummary();
    void ClearDetail();
    UIParam ParamOf(const Cell& cell);
    bool _batchMode = false;
    int _selectedSlotIndex = -1;
    std::shared_ptr<std::set<int>> _ticked = std::make_shared<std::set<int>>();
    std::vector<Cell> _cells;
};

/// Sells part or all of one warehouse slot's fruit: the count by slider, minus and plus, or the whole slot with the
/// remembered toggle; the price and the income follow the count.
class PopupFarmSellOpt : public UIBase {
    COMPONENT(PopupFarmSellOpt)
public:
    static constexpr const char* UseMaxKey = "farm_warehouse_batch_sell_use_max";
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, _sellBtn);
    VIEW(engine::Button, _minusBtn);
    VIEW(engine::Button, _plusBtn);
    VIEW(engine::Image, _icon);
    VIEW(engine::Image, _frame);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _priceText);
    VIEW(engine::Label, _amountText);
    VIEW(engine::Label, _incomeText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Toggle, tusedToggle);

    static ParamRef MakeParam(int slotIndex, std::function<void()> onSellComplete);
    /// The count a slider value stands for: the nearest whole number, halves to the even one.
    static int RoundSliderValue(float value);
    /// The account's key of the use-the-maximum choice.
    static std::string UseMaxStoreKey();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void ApplySellCount(int count);
    void OnClickSellBtn();
    int sellCount() const { return _sellCount; }
    int maxCount() const { return _maxCount; }

private:
    int _slotIndex = -1, _fruitId = 0, _maxCount = 0, _sellCount = 1, _unitPrice = 0;
    std::function<void()> _onSellComplete;
    bool _sliderGuard = false;
};

}  // namespace features
