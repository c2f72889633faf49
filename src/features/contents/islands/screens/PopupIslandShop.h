#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "features/shop/screens/content/ContentShop.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// What the player holds of an islands shop price: the islands wallet's currencies, cash and the account's
/// resources; anything else counts as none.
int64_t GetPlayerResourceAmount(foundation::ResultItemTarget cost, int costId);
/// The most the buy-several popup offers: what is left of a limit; without one, what the balance pays (one for a
/// free good), never below 1.
int IslandsShopMaxCount(const IslandsShopModel& row, int64_t holding);
/// A row of the islands shop as the shared shop sees it.
ContentShopGood IslandsShopGood(const IslandsShopModel& row);

/// One good of the islands exchange: its stock, its lock behind a cleared island and the purchase.
class SlotIslandShop : public SlotContentShop {
    COMPONENT(SlotIslandShop)
public:
    VIEW_OPTIONAL(UITypeSetting, _refreshTypeSetting);

    static ParamRef MakeParam(const Ref<IslandsShopModel>& row, int buyCount);
    void OnActivate(const UIParam& param) override;
    Ref<IslandsShopModel> model() const { return _shopModel; }
    bool objectiveLocked() const { return _objectiveLocked; }
    int ResolveMaxBuyCount() const;

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    std::vector<Check> Checks() const override {
        return {Check::Objective, Check::Count, Check::Skin, Check::Resource};
    }
    const char* ObjectiveRefusal() const override { return "SERVER_event_shop_lack_objective_count"; }
    const char* OwnedRefusal() const override { return kOwnedRefusal; }
    /// A good already owned is refused in the game's own word, not a text the servers lay over.
    std::string RefusalText(const std::string& key) const override {
        return key == kOwnedRefusal ? std::string("已拥有") : SlotContentShop::RefusalText(key);
    }
    bool IsAlreadyOwned() const override;
    ContentShopGood GoodAtTap() const override;
    ContentShop::Look StockLookOf() const override;
    Route RouteOf() const override { return Route::Several; }
    BBNumber owned() const override;
    std::string ObjectiveText() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::IslandsShopBuy; }

private:
    static constexpr const char* kOwnedRefusal = "owned";
    /// A pick box asks for its entry first; the buy-several popup then closes before the rewards show.
    void ShowPickItemThenBuy(int count, RewardLinesCallback done);
    Ref<IslandsShopModel> _shopModel;
    int _buyCount = 0;
    bool _objectiveLocked = false;
};

/// The islands exchange: every good of the season's shop, the exchange coins held and the season's time left. Its
/// openers load the shop page first.
class PopupIslandShop : public PopupContentShop {
    COMPONENT(PopupIslandShop)
public:
    VIEW(engine::Label, _titleText);
    VIEW(UIObjEnum, _tokenUIObjEnum);
    void onCreate() override;

protected:
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override;
    int64_t SeasonEnd() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::IslandsShopBuy; }
};

}  // namespace features
