#include "features/shop/screens/token/PopupShopPurchase.h"

#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

namespace {
template <class Row>
ParamRef form(const char* key, Row row, PopupShopPurchase::Action buyCb) {
    auto p = makeParam();
    p->set(key, std::move(row));
    if (buyCb)
        p->set("buyCb", std::move(buyCb));
    else
        p->setNull("buyCb");
    return p;
}
std::string idKey(const char* pattern, int id) { return Locale::get(Locale::format(pattern, {std::to_string(id)})); }
// The keys of the forms in the order they are tried; a dictionary without any of them is the token form.
constexpr const char* kForms[] = {"shopSkinModel",       "eventSeasonalShopModel",         "eventDungeonShopModel",
                                  "eventShortShopModel", "eventShortMiniGameTradingModel", "towerInfiniteShopModel",
                                  "islandsShopModel"};
}  // namespace

ParamRef PopupShopPurchase::MakeParam(const Ref<ShopTokenModel>& row, Action buyCb) {
    return form("shopTokenModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParam(const Ref<ShopSkinModel>& row, Action buyCb) {
    return form("shopSkinModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParamEventSeasonal(const ShopPurchaseGoods& row, Action buyCb) {
    return form("eventSeasonalShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParamEventDungeon(const ShopPurchaseGoods& row, Action buyCb) {
    return form("eventDungeonShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParamEventShort(const ShopPurchaseGoods& row, Action buyCb) {
    return form("eventShortShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParamEventShortTrading(const ShopPurchaseGoods& row, Action buyCb) {
    return form("eventShortMiniGameTradingModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParamTowerInfinite(const ShopPurchaseGoods& row, Action buyCb) {
    return form("towerInfiniteShopModel", row, std::move(buyCb));
}
ParamRef PopupShopPurchase::MakeParamIslands(const ShopPurchaseGoods& row, Action buyCb) {
    return form("islandsShopModel", row, std::move(buyCb));
}

void PopupShopPurchase::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    if (!_slotReward->isInit) _slotReward->OnCreate();
}

void PopupShopPurchase::face(const std::string& title, T rewardType, int rewardId, const BBNumber& amount,
                             const std::string& price, const std::string& costName, const std::string& costAmount) {
    _titleText->setText(title);
    _nameText->setText(ResultItemUtil::GetName(rewardType, rewardId));
    _slotReward->BuildInfo(rewardType, rewardId, amount);
    _priceText->setText(price);
    _descText->setText(
        Locale::getValue("STORE.PURCHASE_DESC", {costName, costAmount, ResultItemUtil::GetName(rewardType, rewardId)}));
}

void PopupShopPurchase::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _buyCb = nullptr;
    if (!param) return;
    std::string key = "shopTokenModel";
    for (auto* k : kForms)
        if (param->has(k)) {
            key = k;
            break;
        }
    auto build = [&]() -> bool {
        std::string plainTitle = Locale::get("STORE.ITEM_PURCHASE");
        if (key == "shopTokenModel") {
            auto row = param->getOr<Ref<ShopTokenModel>>(key, nullptr);
            if (!row) return false;
            face(plainTitle, row->rewardType, row->reward_id, BBNumber(static_cast<double>(row->reward_value)),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, true),
                 ResultItemUtil::GetName(row->costType, row->reward_id),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, false));
            return true;
        }
        if (key == "shopSkinModel") {
            auto row = param->getOr<Ref<ShopSkinModel>>(key, nullptr);
            auto skin = row ? row->getSkinItemModel() : nullptr;
            if (!skin) return false;
            face(plainTitle, skin->rewardType, skin->reward_id, BBNumber(static_cast<double>(skin->reward_value)),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, true),
                 ResultItemUtil::GetName(row->costType, skin->reward_id),
                 ResultItemUtil::getAmountStr(row->costType, row->cost, false));
            return true;
        }
        if (!param->has(key)) return false;
        auto* goods = std::any_cast<ShopPurchaseGoods>(param->values().find(key));
        if (!goods) return false;
        auto& g = *goods;
        if (key == "eventSeasonalShopModel")
            face(idKey("EVENT.SEASONAL_TITLE_{0}", g.contentId), g.rewardType, g.rewardId, g.rewardAmount,
                 ResultItemUtil::getAmountStr(T::SeasonalEventToken, g.contentId, g.cost, true),
                 ResultItemUtil::GetName(T::SeasonalEventToken, g.contentId),
                 ResultItemUtil::getAmountStr(T::SeasonalEventToken, g.cost, false));
        else if (key == "eventDungeonShopModel")
            face(idKey("EVENT.DUNGEON_TITLE_{0}", g.contentId), g.rewardType, g.rewardId, g.rewardAmount,
                 ResultItemUtil::getAmountStr(g.costType, g.contentId, g.cost, true),
                 ResultItemUtil::GetName(g.costType, g.contentId), foundation::ZUtil::commaNotation(g.cost));
        else if (key == "eventShortShopModel") {
            bool cash = g.costType == T::Cash;
            face(idKey("EVENT.SHORT_TITLE_{0}", g.contentId), g.rewardType, g.rewardId, g.rewardAmount,
                 cash ? ResultItemUtil::getAmountStr(T::Cash, g.cost, true)
                      : ResultItemUtil::getAmountStr(T::ShortEventToken, g.contentId, g.cost, true),
                 ResultItemUtil::GetName(g.costType, g.contentId),
                 ResultItemUtil::getAmountStr(g.costType, g.cost, false));
        } else if (key == "eventShortMiniGameTradingModel")
            face(idKey("EVENT.SHORT_TITLE_{0}", g.contentId), g.rewardType, g.rewardId, g.rewardAmount,
                 ResultItemUtil::getAmountStr(T::ShortEventToken, g.contentId, g.cost, true),
                 ResultItemUtil::GetName(T::ShortEventToken, g.contentId),
                 ResultItemUtil::getAmountStr(T::ShortEventToken, g.cost, false));
        else if (key == "towerInfiniteShopModel")
            face(idKey("TOWER.INFINITE_TITLE_{0}", g.contentId), g.rewardType, g.rewardId, g.rewardAmount,
                 ResultItemUtil::getAmountStr(T::TowerInfiniteStar, g.contentId, g.cost, true),
                 ResultItemUtil::GetName(T::TowerInfiniteStar, g.contentId),
                 ResultItemUtil::getAmountStr(T::TowerInfiniteStar, g.cost, false));
        else
            face(plainTitle, g.rewardType, g.rewardId, g.rewardAmount,
                 ResultItemUtil::getAmountStr(g.costType, g.cost, true),
                 ResultItemUtil::GetName(g.costType, g.rewardId),
                 ResultItemUtil::getAmountStr(g.costType, g.cost, false));
        return true;
    };
    if (!build()) return;
    _buyCb = param->getOr<Action>("buyCb", nullptr);
}

void PopupShopPurchase::OnClickBuyBtn() {
    auto cb = _buyCb;
    if (cb) cb();
    onBack();
}

}  // namespace features
