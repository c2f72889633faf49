#include "features/contents/farm/screens/FarmShopPayState.h"

#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/missions/data/MissionDataSet.h"

namespace features {

using T = foundation::ResultItemTarget;

ContentShopGood FarmShopGood(const FarmShopModel& row) {
    ContentShopGood good;
    good.shopId = row.shop_id;
    good.rewardType = foundation::ResultItem::parseTarget(row.reward_type);
    good.rewardId = row.reward_id;
    good.rewardAmount = BBNumber(row.reward_value);
    // The shop's type names its currency as a reward's name; a type that names none pays in nothing the player holds.
    good.costType = row.shop_type.empty() ? T::None : foundation::ResultItem::parseTarget(row.shop_type);
    good.cost = row.cost;
    good.maxBuyCount = row.buy_count;
    auto bought = FarmDataSet::GetPlayerFarmShop(row.shop_type, row.shop_id);
    good.buyCount = bought ? bought->buy_count : 0;
    if (row.objective != MissionObjective::NONE) {
        good.objectiveValue = row.objective_value;
        good.progress = MissionDataSet::getMissionTotalCount(row.objective);
    }
    return good;
}

ParamRef PopupMultiPayItemFarmState::MakeParam(const std::string& shopType, int shopId) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::Farm);
    p->set("shopType", shopType);
    p->set("shopId", shopId);
    return p;
}

bool PopupMultiPayItemFarmState::ReadGood(const ParamRef& param, ContentShopGood& good) {
    _shopType = param->getOr<std::string>("shopType", "");
    auto row = FarmDataSet::GetActiveFarmShopItem(_shopType, param->getOr<int>("shopId", 0));
    if (!row) return false;
    good = FarmShopGood(*row);
    return true;
}

BBNumber PopupMultiPayItemFarmState::Owned() const {
    // The farm shop is paid in farm tokens or in cash; a row of another kind pays with nothing the player holds.
    if (_good.costType == T::Cash) return ContentShopPayState::Owned();
    if (_good.costType != T::FarmToken) return BBNumber(0);
    auto farm = FarmDataSet::PlayerFarm();
    return BBNumber(farm ? farm->token_count : 0);
}

void PopupMultiPayItemFarmState::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    FarmLogic::ShopBuy(_shopType, _good.shopId, count, std::move(done), pickId, std::move(failed));
}

}  // namespace features
