#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// Whether a reward is one the player owns once or not at all: the kinds `ContentShop::OwnsReward` tells.
bool ShopSellsOnce(foundation::ResultItemTarget target);

/// One token item: its reward, renewal label, purchases left and cost, with a cover when it cannot be bought.
class SlotShopToken : public CustomSlotInterface {
    COMPONENT(SlotShopToken)
public:
    VIEW(UITypeSetting, _refreshTypeSetting);
    VIEW(UITypeSetting, _cantBuyTypeSetting);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Button, _slotCaptainEqipmentBtn);
    VIEW(engine::Image, _imageCapatainEquipment);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _buyCountText);
    VIEW(engine::Label, _costText);
    VIEW(engine::CostButton, _buyBtn);

    static ParamRef MakeParam(const Ref<ShopTokenModel>& item);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickBuyBtn();
    void AfterBuyOneItem(const std::vector<foundation::ResultItemRef>& lines);
    bool skinSoldOut = false;
    Ref<ShopTokenModel> model() const { return _shopTokenModel; }

private:
    void buyOne(int pickId);
    void openMultiPay();
    BBNumber balance() const;
    Ref<ShopTokenModel> _shopTokenModel;
    Ref<PlayerShopToken> _playerShopToken;
    foundation::ResultItemRef _firstItem;
};

/// One catalogue entry in token shop style: its reward, name, price and purchases.
class SlotShopTokenDia : public CustomSlotInterface {
    COMPONENT(SlotShopTokenDia)
public:
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _countText);

    static ParamRef MakeParam(int shopInAppModelId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickBuyBtn();

private:
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopInAppProductModel;
};

/// A token shop per tab (arena, friends, guild, cash, starry coast): the items the player may buy with that tab's
/// currency, the balance, and the time to the daily renewal.
class PageShopToken : public UIBase {
    COMPONENT(PageShopToken)
public:
    VIEW(engine::Label, _dailyTimeText);
    VIEW(UIObjEnum, _objEnum);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotShopToken, _tempSlot);
    VIEW_MAP(ShopTokenType, engine::Toggle, _toggleDic);
    VIEW(engine::Button, _backBtn);

    static ParamRef MakeParam(ShopTokenType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void AfterRefresh();
    void BuildShop(bool refresh);
    void BuildEnum();
    void BuildDailyTimer();
    ShopTokenType shopType() const { return _shopType; }
    const std::vector<Ref<ShopTokenModel>>& items() const { return _items; }
    /// The currency of a tab; None for a type without one.
    static foundation::ResultItemTarget CurrencyOf(ShopTokenType type);

private:
    /// Ten item slots are kept ready from the page's creation.
    PooledSlots<SlotShopToken> _slotPool;
    void OnTab(bool on, ShopTokenType type);
    ShopTokenType _shopType = ShopTokenType::Arena;
    std::vector<Ref<ShopTokenModel>> _items;
    foundation::RemainTimer _dailyRemainTimer;
};

}  // namespace features
