#pragma once
#include <string>
#include <vector>

#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/shop/screens/content/ContentShop.h"

namespace features {

/// A good of a gift content's exchange shop, as the shared content shop draws and buys it.
ContentShopGood GiftExchangeGood(int contentId, const GiftExchangeModel& row);

/// A good of the exchange shop: refused for an owned skin, an unmet requirement, a reached limit or too few gift
/// tokens, in that order; other currencies are the server's to check.
class SlotCommonTokenShop : public SlotContentShop {
    COMPONENT(SlotCommonTokenShop)
public:
    static ParamRef MakeParam(int contentId, const Ref<GiftExchangeModel>& row);
    /// The cost icon's id: the content's own gift token, else the row's currency.
    static int GetCostIconId(int contentId, const GiftExchangeModel& row);
    /// The player's count of the row's objective is below what the row asks.
    static bool IsObjectiveLocked(const GiftExchangeModel& row);
    int contentId() const { return _contentId; }

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    std::vector<Check> Checks() const override {
        return {Check::Skin, Check::Objective, Check::Count, Check::Resource};
    }
    const char* ObjectiveRefusal() const override { return "SERVER_event_shop_lack_objective_count"; }
    ContentShop::Look StockLookOf() const override;
    Route RouteOf() const override;
    BBNumber owned() const override;
    /// Only gift tokens are checked here; any other currency always passes.
    bool ChecksCost(foundation::ResultItemTarget cost) const override {
        return cost == foundation::ResultItemTarget::GiftToken;
    }
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::GiftShopExchangeBuy; }

private:
    int _contentId = 0;
    Ref<GiftExchangeModel> _exchangeModel;
};

/// The exchange shop of one gift content: its goods and the content's gift tokens, fetched fresh on every opening.
class PopupGiftShopTokenShop : public PopupContentShop {
    COMPONENT(PopupGiftShopTokenShop)
public:
    VIEW(engine::Label, Text_Title);
    VIEW(UIObjEnum, _tokenUIObjEnum);

    static ParamRef MakeParam(int contentId);
    void onActivate(const ParamRef& param) override;
    /// The content's own title when the texts have one, else one made from its name.
    static std::string BuildTitle(int contentId);
    int contentId() const { return _contentId; }

protected:
    void Load() override;
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override;
    int64_t SeasonEnd() const override { return 0; }
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::GiftShopExchangeBuy; }

private:
    int _contentId = 0;
};

/// The buy-several popup for a good of the exchange shop. Without a pick box it closes as soon as the purchase is
/// sent; the reply shows what came and tells the shop.
class PopupMultiPayItemGiftShopState : public ContentShopPayState {
public:
    explicit PopupMultiPayItemGiftShopState(PopupMultiPayItem& o)
        : ContentShopPayState(o, static_cast<int>(PopupMultiPayItem::PayType::GiftShop)) {}
    static ParamRef MakeParam(int contentId, int shopId);

protected:
    bool ReadGood(const ParamRef& param, ContentShopGood& good) override;
    bool Read(const ParamRef& param) override;
    std::string Title() const override;
    BBNumber Owned() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::GiftShopExchangeBuy; }

private:
    int _contentId = 0;
};

}  // namespace features
