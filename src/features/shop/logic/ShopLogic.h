#pragma once
#include <functional>
#include <vector>

#include "features/shop/data/ShopDataSet.h"
#include "foundation/session/Comm.h"

namespace features {

/// The requests of the in-game shops: the token shop states, token purchases, the skin shop and its purchases, and
/// the mileage roulette. Each reply is stored in `ShopDataSet` before its caller hears of it.
class ShopLogic {
public:
    using Action = std::function<void()>;
    using LinesCallback = std::function<void(const std::vector<foundation::ResultItemRef>&)>;
    using RouletteCallback = std::function<void(const std::vector<foundation::ResultItemRef>&, int slotIndex)>;

    static void Page(Action cb);
    static void BuyToken(ShopTokenType shopType, int id, int pickId, int count, LinesCallback cb);
    static void PageSkinShop(Action cb);
    static void ViewPopup(int id, Action cb);
    static void BuySkinShop(int id, LinesCallback cb);
    static void MileageRoulette(RouletteCallback cb, bool useMulti);

    static void AfterPage(foundation::Response& res);
    static void AfterBuyToken(foundation::Response& res);
    static void AfterPageSkinShop(foundation::Response& res);
    static void AfterViewPopup(foundation::Response& res);
    static void AfterBuySkinShop(foundation::Response& res, int id);
    static void AfterMileageRoulette(foundation::Response& res);

private:
    static inline Action _pageCb, _pageSkinCb, _viewSkinCb;
    static inline LinesCallback _buyTokenCb, _buySkinCb;
    static inline RouletteCallback _mileageRouletteCb;
};

/// The lines of the last premium-currency purchase for purchase tokens.
class StoreDataSet {
public:
    static inline std::vector<foundation::ResultItemRef> storeResultList;
};

/// Premium currency bought with purchase tokens. Nothing in the game calls it; it stays for the server's action.
class StoreLogic {
public:
    static void BuyCash(int value, std::function<void()> cb);

private:
    static inline std::function<void()> _buyCashCb;
};

}  // namespace features
