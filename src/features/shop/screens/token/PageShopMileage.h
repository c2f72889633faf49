#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "features/events/contents/screens/PrizeWheel.h"
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One group of the mileage shop: its title and a token slot per item.
class SlotShopTokenGroupVer3 : public CustomSlotInterface {
    COMPONENT(SlotShopTokenGroupVer3)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::GameObject, _gridTr);
    VIEW(SlotShopToken, _tempSlot);

    static ParamRef MakeParam(const std::vector<Ref<ShopTokenModel>>& tokens);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Refresh() override;

private:
    void Build();
    std::unique_ptr<SlotPool<SlotShopToken>> _slotPool;
    std::vector<SlotShopToken*> _slotList;
    std::vector<Ref<ShopTokenModel>> _tokenList;
    Ref<ShopTokenModel> _firstToken;
};

/// The mileage shop: the items bought with mileage points, in groups, and the way to the roulette.
class PageShopMileage : public UIBase {
    COMPONENT(PageShopMileage)
public:
    VIEW(UIObjEnum, _mileageEnum);
    VIEW(engine::ScrollView, _scroll);
    VIEW(SlotShopTokenGroupVer3, _tempSlot);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, _rouletteBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Refresh();
    void BuildMileage();
    void BuildScroll();
    const std::vector<SlotShopTokenGroupVer3*>& groups() const { return _slotList; }

private:
    std::unique_ptr<SlotPool<SlotShopTokenGroupVer3>> _slotPool;
    std::vector<SlotShopTokenGroupVer3*> _slotList;
};

/// The mileage roulette: one spin or ten for mileage points, a limited number a period. The server draws; the wheel
/// turns to the slot it names, then the rewards show.
class PopupMileageRoulette : public UIBase {
    COMPONENT(PopupMileageRoulette)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _rateBtn);
    VIEW(engine::CostButton, _confirmBtn);
    VIEW(engine::CostButton, _multiBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _multiCostText);
    VIEW(engine::Label, _countText);
    VIEW(engine::GameObject, _wheelTransform);
    VIEW_LIST(SlotMiniGameRouletteReward, _rewardSlotList);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void BuildRewardList();
    void BuildConfirmBtn();
    void OnClickConfirmBtn();
    void OnClickMultiBtn();
    void AfterMileageRoulette(const std::vector<foundation::ResultItemRef>& lines, int slotIndex);
    bool isDirection() const { return _isDirection; }
    int rewardId() const { return _rewardId; }
    /// The range of the wheel's final rotation for a slot index; the last slot's for an index out of range.
    static AngleData AngleOf(int slotIndex) { return PrizeWheel::AngleOf(slotIndex); }

private:
    void Land();
    void Landed();
    int _rouletteCount() const;
    int balance() const;
    void BuildCount();
    std::vector<foundation::ResultItemRef> _rewardList;
    int _rewardId = 0;
    bool _isDirection = false;
    std::shared_ptr<engine::Tween> _wheelSequence;
};

/// One slot of the odds list: its reward and its chance.
class SlotMileageRouletteRate : public CustomSlotInterface {
    COMPONENT(SlotMileageRouletteRate)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _rateText);
    static ParamRef MakeParam(const std::string& name, float rate);
    void OnActivate(const UIParam& param) override;
};

/// The roulette's odds: each slot's reward with its weight over the total weight.
class PopupMileageRouletteRate : public UIBase {
    COMPONENT(PopupMileageRouletteRate)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// "33.33%" for a third: two decimals at most, trailing zeros dropped.
    static std::string RateText(float rate);

private:
    std::vector<Ref<MileageRouletteModel>> _modelList;
    float _totalWeight = 0;
};

}  // namespace features
