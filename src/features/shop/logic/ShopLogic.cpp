/*
 * Sends the shops' requests and turns their replies into stored shop state, reward lines and a
 * callback. Each request parks its callback in a static slot, which stays filled until the next
 * request of that kind replaces it. The handlers store the new state before they call back, so a
 * screen that redraws in its callback reads current data. They differ in whether the overlay is
 * hidden before or after the callback.
 */
#include "features/shop/logic/ShopLogic.h"

#include "engine/core/Error.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;

namespace {
// A reply without a list becomes an empty vector, so callers cannot tell the two apart here.
std::vector<ResultItemRef> acquired(Response& res) {
    return ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
}
}  // namespace

void ShopLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("shop/page", &ShopLogic::AfterPage);
}

void ShopLogic::AfterPage(Response& res) {
    ShopDataSet::SetPlayerShopToken(res.json["player_shop_token"]);
    // Calls a copy, so a callback that requests the page again may overwrite the slot while it is
    // still running.
    if (auto cb = _pageCb) cb();
    ServerOverlay::hide();
}

void ShopLogic::BuyToken(ShopTokenType shopType, int id, int pickId, int count, LinesCallback cb) {
    _buyTokenCb = std::move(cb);
    ServerOverlay::send("shop/buy_token", &ShopLogic::AfterBuyToken,
                        {{"shop_type", shopType}, {"id", id}, {"pick_id", pickId}, {"count", count}});
}

void ShopLogic::AfterBuyToken(Response& res) {
    // Without the item's new allowance the reply cannot be used: the page would offer again what is sold out; nor
    // without its reward lines, which the purchase shows and pays into the holdings.
    ShopDataSet::SetPlayerShopToken(res.json.at("player_shop_token"));
    // Has to precede `acquired`, which would turn missing lines into an empty list and let the
    // purchase pass as one that granted nothing.
    if (!res.json.contains("result")) engine::fail("the token purchase's reply holds no reward lines");
    auto lines = acquired(res);
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (auto cb = _buyTokenCb) cb(lines);
    ServerOverlay::hide();
}

void ShopLogic::PageSkinShop(Action cb) {
    _pageSkinCb = std::move(cb);
    ServerOverlay::send("shop/page_skin_shop", &ShopLogic::AfterPageSkinShop);
}

void ShopLogic::AfterPageSkinShop(Response& res) {
    ShopDataSet::SetPlayerShopSkin(res.json["player_shop_skin"]);
    if (auto cb = _pageSkinCb) cb();
    ServerOverlay::hide();
}

void ShopLogic::ViewPopup(int id, Action cb) {
    _viewSkinCb = std::move(cb);
    ServerOverlay::send("shop/view_skin_shop_popup", &ShopLogic::AfterViewPopup, {{"shop_id", id}});
}

void ShopLogic::AfterViewPopup(Response& res) {
    ShopDataSet::SetPlayerShopSkin(res.json["player_shop_skin"]);
    // Hidden before the callback here, so whatever the callback opens does not start under the
    // overlay.
    ServerOverlay::hide();
    if (auto cb = _viewSkinCb) cb();
}

void ShopLogic::BuySkinShop(int id, LinesCallback cb) {
    _buySkinCb = std::move(cb);
    // The id is captured because the handler looks up the purchased skin's rewards by it.
    ServerOverlay::send("shop/buy_skin", [id](Response& res) { AfterBuySkinShop(res, id); }, {{"shop_id", id}});
}

void ShopLogic::AfterBuySkinShop(Response& res, int id) {
    ShopDataSet::SetPlayerShopSkin(res.json["player_shop_skin"]);
    std::vector<ResultItemRef> lines;
    // The lines shown and handed to the callback come from the shop's own entry for this id; the
    // reply's items are applied separately below and their result is not used. An id without an
    // entry leaves the list empty.
    if (auto entry = ShopDataSet::GetSkinModel(id)) lines = entry->getRewardItemList();
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(lines, std::nullopt, nullptr, true, false, false));
    if (auto cb = _buySkinCb) cb(lines);
}

void ShopLogic::MileageRoulette(RouletteCallback cb, bool useMulti) {
    _mileageRouletteCb = std::move(cb);
    ServerOverlay::send("shop/mileage_roulette", &ShopLogic::AfterMileageRoulette, {{"use_multi", useMulti}});
}

void ShopLogic::AfterMileageRoulette(Response& res) {
    auto lines = acquired(res);
    ShopDataSet::SetPlayerShopMileageRoulette(res.json["player_shop_mileage_roulette"]);
    // The server counts slots from 1 and the callback from 0: slot id 3 becomes index 2, and a
    // missing id falls back to 1, hence index 0.
    int slot = foundation::Bean::GetJsonInt(res.json, "roulette_slot_id", 1) - 1;
    if (auto cb = _mileageRouletteCb) cb(lines, slot);
    ServerOverlay::hide();
}

void StoreLogic::BuyCash(int value, std::function<void()> cb) {
    _buyCashCb = std::move(cb);
    ServerOverlay::send("store/buy_cash",
                        [](Response& res) {
                            // Stored before the callback, which takes no arguments and can find
                            // the lines only here. A reply without lines clears those of the
                            // previous purchase.
                            StoreDataSet::storeResultList =
                                ResultItemUtil::setResultItemList(res.json).value_or(std::vector<ResultItemRef>{});
                            if (auto cb = _buyCashCb) cb();
                            ServerOverlay::hide();
                        },
                        {{"value", value}});
}

}  // namespace features
