#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One step of a step-up chain: its rewards, time and purchases left, price, and a buy button that explains on a
/// tap why the step cannot be bought yet. A row that leaves out the title, the time or the purchases left still
/// checks them before a purchase.
class SlotChainPackage : public CustomSlotInterface {
    COMPONENT(SlotChainPackage)
public:
    VIEW_OPTIONAL(engine::Label, _nameText);
    VIEW_LIST(SlotResultRewardBtn, _rewardSlotList);
    VIEW_OPTIONAL(engine::GameObject, _remainTimeObj);
    VIEW_OPTIONAL(engine::Label, _remainTimeText);
    VIEW_OPTIONAL(engine::Label, _buyCountText);
    VIEW(engine::Label, _priceText);
    VIEW(engine::CostButton, _buyBtn);

    using CustomSlotInterface::OnActivate;
    void OnCreate() override;
    void OnActivate(const Ref<ShopInAppModel>& entry);
    void Refresh() override;
    void ClearRewardSlot();
    void BuildBuyBtn();
    void OnClickBuyBtn();
    /// Buys the step once every check has passed: with purchase tokens, after the player confirms the price.
    virtual void Purchase();
    bool buyable() const { return _isRemainCount && _isRemainDay && _isBuyStepUp && _isCondition; }
    /// The time by which a limited step must be bought: its own end (0, a time long past, when it has none), or the
    /// end of the player's window for a step sold in a window of the player's own. None for a step that is not
    /// limited, and for a personal one the player has no window for yet, which has no deadline to run out.
    static std::optional<int64_t> DeadlineOf(const ShopInAppModel& entry);
    /// "INAPP.TIME_LIMIT" with the days, hours and minutes left until `deadline`.
    static std::string DeadlineText(int64_t deadline);
    Ref<ShopInAppModel> entry() const { return _shopInAppModel; }

private:
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<InAppProviderModel> _providerModel;
    bool _isRemainCount = false, _isRemainDay = false, _isBuyStepUp = false, _isCondition = false;
};

/// The steps of a step-up chain as rows, each bought once the step before it is bought out; given several chains,
/// it pages between them.
class PopupChainPackage : public UIBase {
    COMPONENT(PopupChainPackage)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _pageText);
    VIEW(SlotChainPackage, _tempSlot);
    VIEW(engine::GameObject, _slotPrent);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, tBtn_Left);
    VIEW(engine::Button, tBtn_Right);

    static ParamRef MakeParam(const std::vector<int>& chainIds, bool isOpenLRButton);
    static ParamRef MakeParam(int chainId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void OnClickLeftBtn();
    void OnClickRightBtn();
    void SwitchChain(int chainId);
    void UpdatePageText();
    void ClearSlot();
    SlotChainPackage* GetSlot();
    void AfterBuy();
    const std::vector<SlotChainPackage*>& rows() const { return _slotList; }
    int currentChainId() const { return _currentChainId; }

private:
    std::unique_ptr<SlotPool<SlotChainPackage>> _slotPool;
    std::vector<SlotChainPackage*> _slotList;
    bool _isOpenLRButton = false;
    std::optional<std::vector<int>> _chainIds;
    int _currentIndex = 0;
    int _currentChainId = 0;
    Ref<ShopInAppChainModel> _chainModel;
};

}  // namespace features
