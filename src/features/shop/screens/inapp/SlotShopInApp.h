#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One catalogue entry as a tile of the cash tab: icon, name, price or claim text, purchases left, badges, and a buy
/// button that takes the entry's purchase path (purchase popup, free claim, or advert then claim).
class SlotShopInApp : public CustomSlotInterface {
    COMPONENT(SlotShopInApp)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _nameText);
    VIEW(engine::GameObject, _saleObj);
    VIEW(engine::GameObject, _adObj);
    VIEW(engine::GameObject, _dimObj);
    VIEW(UITypeSetting, _periodSetting);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Label, _AdText);

    static ParamRef MakeParam(int shopInAppModelId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void buildInApp();
    void buildFree();
    void buildTypeSetting();
    void OnClickBuyBtn();
    Ref<ShopInAppModel> entry() const { return _shopInAppModel; }

private:
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
    int bought() const;
};

/// One reward line of a product: its icon, its name and amount, and the daily or total label of premium and pass
/// items.
class SlotShopInAppItemInfo : public CustomSlotInterface {
    COMPONENT(SlotShopInAppItemInfo)
public:
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Label, _infoText);
    VIEW(engine::Label, _bonusText);

    static ParamRef MakeParam(const Ref<ShopInAppProductItemModel>& item, int bonusType);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    /// Fills the slot without parameters: a reward and a caller's text, no bonus label.
    void BuildItemInfo(int target, int id, const BBNumber& amount, const std::optional<std::string>& infoText);

private:
    Ref<ShopInAppProductItemModel> _shopInAppItemModel;
    int _bonusType = 0;
};

}  // namespace features
