#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A limited skin offer as a banner with its price, a buy button and a full-figure button.
class SlotShopSkinPackage : public CustomSlotInterface {
    COMPONENT(SlotShopSkinPackage)
public:
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Button, _illustBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::GameObject, _mainImgLoadingObj);

    static ParamRef MakeParam(const Ref<ShopSkinModel>& entry);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickBuyBtn();
    void OnClickIllustBtn();
    void AfterPurchase(const std::vector<foundation::ResultItemRef>& lines);
    Ref<ShopSkinModel> entry() const { return _shopSkinModel; }

private:
    Ref<ShopSkinModel> _shopSkinModel;
    Ref<ShopSkinItemModel> _shopSkinItemModel;
    Ref<PlayerShopSkin> _playerShopSkin;
    int _activation = 0;
};

/// One group of limited skin offers: a title, a sale countdown and a banner per offer.
class SlotSkinGroup : public CustomSlotInterface {
    COMPONENT(SlotSkinGroup)
public:
    VIEW(SlotShopSkinPackage, _tempSlot);
    VIEW(engine::GameObject, _gridTr);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _periodText);

    static ParamRef MakeParam(const std::vector<Ref<ShopSkinModel>>& entries);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Clear() override;

private:
    void BuildPeriod();

    foundation::RemainTimer _periodTimer;
    std::unique_ptr<SlotPool<SlotShopSkinPackage>> _skinSlotPool;
    std::vector<SlotShopSkinPackage*> _slotList;
    std::vector<Ref<ShopSkinModel>> _shopSkinModelList;
    Ref<ShopSkinModel> _shopSkinModel;
};

/// One item of a skin offer: its icon and its name and amount.
class SlotShopSkinItemInfo : public CustomSlotInterface {
    COMPONENT(SlotShopSkinItemInfo)
public:
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Label, _infoText);
    static ParamRef MakeParam(const Ref<ShopSkinItemModel>& item);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
};

/// Every item of a skin offer with its price; the buy button runs the caller's purchase and closes.
class PopupShopSkinPurchasePackage : public UIBase {
    COMPONENT(PopupShopSkinPurchasePackage)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _costText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::RecyclingList, _itemScroll);
    VIEW(SlotShopSkinItemInfo, _tempItemSlot);

    static ParamRef MakeParam(const Ref<ShopSkinModel>& entry, std::function<void()> buyCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    Ref<ShopSkinModel> _shopSkinModel;
    std::function<void()> _buyCb;
    /// Ten item rows are kept ready from the popup's creation.
    PooledSlots<SlotShopSkinItemInfo> _scrollInterface;
};

}  // namespace features
