#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// What the confirmation of a row of another content's shop shows: the goods and the price, and the content's id
/// where its token or title needs one. The contents fill it from their own rows.
struct ShopPurchaseGoods {
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int rewardId = 0;
    BBNumber rewardAmount;
    foundation::ResultItemTarget costType = foundation::ResultItemTarget::None;
    int64_t cost = 0;
    /// The seasonal, dungeon or short event, or the infinite tower season.
    int contentId = 0;
};

/// Confirms one purchase of an in-game shop: the goods, the price and a sentence naming both; the buy button runs
/// the shop's own purchase and closes. Each shop kind opens it with its own form.
class PopupShopPurchase : public UIBase {
    COMPONENT(PopupShopPurchase)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _nameText);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Label, _priceText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _buyBtn);

    using Action = std::function<void()>;
    static ParamRef MakeParam(const Ref<ShopTokenModel>& row, Action buyCb);
    static ParamRef MakeParam(const Ref<ShopSkinModel>& row, Action buyCb);
    /// The forms of the event shops, the event trading, the infinite tower shop and the islands shop.
    static ParamRef MakeParamEventSeasonal(const ShopPurchaseGoods& row, Action buyCb);
    static ParamRef MakeParamEventDungeon(const ShopPurchaseGoods& row, Action buyCb);
    static ParamRef MakeParamEventShort(const ShopPurchaseGoods& row, Action buyCb);
    static ParamRef MakeParamEventShortTrading(const ShopPurchaseGoods& row, Action buyCb);
    static ParamRef MakeParamTowerInfinite(const ShopPurchaseGoods& row, Action buyCb);
    static ParamRef MakeParamIslands(const ShopPurchaseGoods& row, Action buyCb);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickBuyBtn();

private:
    void face(const std::string& title, foundation::ResultItemTarget rewardType, int rewardId, const BBNumber& amount,
              const std::string& price, const std::string& costName, const std::string& costAmount);
    Action _buyCb;
};

}  // namespace features
