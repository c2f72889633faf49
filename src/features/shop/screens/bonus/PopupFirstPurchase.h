#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One day of the first-purchase bonus: its rewards and whether they are received, claimable or not yet open.
class SlotFirstPurchase : public engine::Component {
    COMPONENT(SlotFirstPurchase)
public:
    VIEW(UITypeSetting, _getType);
    VIEW_LIST(SlotResultRewardBtn, _rewardSlotList);
    VIEW_OPTIONAL(engine::Label, _dayText);
    void OnCreate();
    void Build(int day);
};

/// The daily bonus of the first paid purchase: before it the way to the shop, after it the claim of the next day,
/// and the way to the repeat-purchase bonuses.
class PopupFirstPurchase : public UIBase {
    COMPONENT(PopupFirstPurchase)
public:
    VIEW_LIST(SlotFirstPurchase, _rewardSlotList);
    VIEW(engine::Button, _purchaseBtn);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::Button, _shopRepeatPurchaseBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _repeatReddot);
    VIEW(engine::Button, _shopBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void BuildReddot();
    void OnClickPurchaseBtn();
    void OnClickRewardBtn();
    void OnClickRepeatBtn();
    void OnClickShopBtn();

private:
    void AfterClaim(const std::vector<Ref<ShopFirstPurchaseModel>>& rows);
};

/// One tab of the repeat-purchase popup: a bonus set.
class SlotRepeatPurchaseToggle : public CustomSlotInterface {
    COMPONENT(SlotRepeatPurchaseToggle)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _selectTypeSetting);
    static ParamRef MakeParam(int id, std::function<void(int)> clickCb, bool isSelected);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    int _id = 0;
    std::function<void(int)> _clickCb;
    bool _isSelected = false;
};

/// One step of a repeat-purchase set: its goal, reward and claim.
class SlotShopRepeatPurchase : public CustomSlotInterface {
    COMPONENT(SlotShopRepeatPurchase)
public:
    VIEW(engine::Label, _missionText);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Button, _receiveBtn);
    static ParamRef MakeParam(const Ref<ShopRepeatPurchaseModel>& model);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickReceive();

private:
    Ref<ShopRepeatPurchaseModel> _model;
    ShopMissionState _state = ShopMissionState::Ready;
};

/// The repeat-purchase bonuses: the days counted, a tab per set the player has reached, and the set's steps.
class PopupShopRepeatPurchase : public UIBase {
    COMPONENT(PopupShopRepeatPurchase)
public:
    VIEW(engine::Label, _dayText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::RecyclingList, _missionScroll);
    VIEW_OPTIONAL(SlotShopRepeatPurchase, _tempMissionSlot);
    VIEW(engine::RecyclingList, _idScroll);
    VIEW_OPTIONAL(SlotRepeatPurchaseToggle, _tempToggleSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void SelectId(int id);
    /// The number of sets shown: 2 at least, then up to the first whose first step is still in progress.
    static int SetCount();
    /// The steps of a set, claimable first, then in progress, then claimed.
    static std::vector<Ref<ShopRepeatPurchaseModel>> StepsOf(int id);
    int currentId() const { return _currentId; }

private:
    void buildTabs(bool refresh);
    int _currentId = 1;
    int _tabCount = 0;
    std::vector<Ref<ShopRepeatPurchaseModel>> _steps;
};

}  // namespace features
