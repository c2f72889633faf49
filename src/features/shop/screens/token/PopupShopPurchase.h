#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/events/framework/data/EventTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/ui/UIBase.h"

namespace features {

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
    static ParamRef MakeParam(const Ref<EventSeasonalShopModel>& row, Action buyCb);
    static ParamRef MakeParam(const Ref<EventDungeonShopModel>& row, Action buyCb);
    static ParamRef MakeParam(const Ref<EventShortShopModel>& row, Action buyCb);
    static ParamRef MakeParam(const Ref<EventShortMiniGameTradingModel>& row, Action buyCb);
    static ParamRef MakeParam(const Ref<TowerInfiniteShopModel>& row, Action buyCb);
    static ParamRef MakeParam(const Ref<IslandsShopModel>& row, Action buyCb);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickBuyBtn();

private:
    void face(const std::string& title, foundation::ResultItemTarget rewardType, int rewardId, const BBNumber& amount,
              const std::string& price, const std::string& costName, const std::string& costAmount);
    Action _buyCb;
};

}  // namespace features
