#include "features/shop/logic/ShopLogic.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Comm;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;

namespace {
void overlayOn() { LoadingManager::startLoading(LoadingType::Server); }
void overlayOff() { LoadingManager::endLoading(LoadingType::Server); }
std::vector<ResultItemRef> acquired(Response& res) {
    return ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
}
}  // namespace

void ShopLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    overlayOn();
    Comm::request("shop/page", &ShopLogic::AfterPage);
}

void ShopLogic::AfterPage(Response& res) {
    ShopDataSet::SetPlayerShopToken(res.json["player_shop_token"]);
    if (auto cb = _pageCb) cb();
    overlayOff();
}

void ShopLogic::BuyToken(ShopTokenType shopType, int id, int pickId, int count, LinesCallback cb) {
    _buyTokenCb = std::move(cb);
    overlayOn();
    Comm::request("shop/buy_token", &ShopLogic::AfterBuyToken,
                  {{"shop_type", shopType}, {"id", id}, {"pick_id", pickId}, {"count", count}});
}

void ShopLogic::AfterBuyToken(Response& res) {
    ShopDataSet::SetPlayerShopToken(res.json["player_shop_token"]);
    auto lines = acquired(res);
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (auto cb = _buyTokenCb) cb(lines);
    overlayOff();
}

void ShopLogic::PageSkinShop(Action cb) {
    _pageSkinCb = std::move(cb);
    overlayOn();
    Comm::request("shop/page_skin_shop", &ShopLogic::AfterPageSkinShop);
}

void ShopLogic::AfterPageSkinShop(Response& res) {
    ShopDataSet::SetPlayerShopSkin(res.json["player_shop_skin"]);
    if (auto cb = _pageSkinCb) cb();
    overlayOff();
}

void ShopLogic::ViewPopup(int id, Action cb) {
    _viewSkinCb = std::move(cb);
    overlayOn();
    Comm::request("shop/view_skin_shop_popup", &ShopLogic::AfterViewPopup, {{"shop_id", id}});
}

void ShopLogic::AfterViewPopup(Response& res) {
    ShopDataSet::SetPlayerShopSkin(res.json["player_shop_skin"]);
    overlayOff();
    if (auto cb = _viewSkinCb) cb();
}

void ShopLogic::BuySkinShop(int id, LinesCallback cb) {
    _buySkinCb = std::move(cb);
    overlayOn();
    Comm::request("shop/buy_skin", [id](Response& res) { AfterBuySkinShop(res, id); }, {{"shop_id", id}});
}

void ShopLogic::AfterBuySkinShop(Response& res, int id) {
    ShopDataSet::SetPlayerShopSkin(res.json["player_shop_skin"]);
    std::vector<ResultItemRef> lines;
    if (auto entry = ShopDataSet::GetSkinModel(id)) lines = entry->getRewardItemList();
    ResultItemUtil::setResultItemList(res.json);
    overlayOff();
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(lines, std::nullopt, nullptr, true, false, false));
    if (auto cb = _buySkinCb) cb(lines);
}

void ShopLogic::MileageRoulette(RouletteCallback cb, bool useMulti) {
    _mileageRouletteCb = std::move(cb);
    overlayOn();
    Comm::request("shop/mileage_roulette", &ShopLogic::AfterMileageRoulette, {{"use_multi", useMulti}});
}

void ShopLogic::AfterMileageRoulette(Response& res) {
    auto lines = acquired(res);
    ShopDataSet::SetPlayerShopMileageRoulette(res.json["player_shop_mileage_roulette"]);
    int slot = foundation::Bean::GetJsonInt(res.json, "roulette_slot_id", 1) - 1;
    if (auto cb = _mileageRouletteCb) cb(lines, slot);
    overlayOff();
}

void StoreLogic::BuyCash(int value, std::function<void()> cb) {
    _buyCashCb = std::move(cb);
    overlayOn();
    Comm::request("store/buy_cash",
                  [](Response& res) {
                      StoreDataSet::storeResultList =
                          ResultItemUtil::setResultItemList(res.json).value_or(std::vector<ResultItemRef>{});
                      if (auto cb = _buyCashCb) cb();
                      overlayOff();
                  },
                  {{"value", value}});
}

}  // namespace features
