#pragma once
#include <functional>
#include <vector>

#include "engine/routines/Routine.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/session/Comm.h"

namespace features {

/// The in-app catalogue's requests and their replies, the purchase entry points that every shop slot and popup
/// calls, and the purchase suggestions of the home screen, the main stage and the ad stamps. Payment is the
/// purchase-token balance; the server decides every purchase.
class InAppLogic {
public:
    using Action = std::function<void()>;
    using EntryAction = std::function<void(const Ref<ShopInAppModel>&)>;
    using FirstPurchaseCallback = std::function<void(const std::vector<Ref<ShopFirstPurchaseModel>>&)>;
    using LinesCallback = std::function<void(const std::vector<foundation::ResultItemRef>&)>;

    // Requests. `onFail` runs after the common error popup when the request fails.
    static void Page(Action cb, Action onFail = nullptr);
    static void ViewPopup(int id, Action cb, Action onFail = nullptr);
    static void BuyFreeInapp(int id, Action cb, bool isAdv);
    static void BuyPurchaseToken(const Ref<InAppProviderModel>& providerModel, Action cb);
    static void FirstPaidReward(FirstPurchaseCallback cb);
    static void Review();
    static void ClearRepeatPurchaseMission(int id, int idx, LinesCallback cb);

    static void AfterPage(foundation::Response& res);
    static void AfterViewPopup(foundation::Response& res);
    static void AfterBuyFreeInapp(foundation::Response& res, int id, bool isAdv);
    static void ProcessBuyInApp(foundation::Response& res);
    static void AfterFirstPaidReward(foundation::Response& res);
    static void AfterClearMission(foundation::Response& res);

    // Purchase entry points.
    static void callbackBuy(const Ref<ShopInAppModel>& entry);
    static void ShowPopupShopInAppPurchase(const Ref<ShopInAppModel>& entry);
    /// Asks to pay the entry's price in purchase tokens and pays on Yes; a balance below the price is refused
    /// with a toast, since nothing here can pay money.
    static void CheckInAppAfterPopupShopInAppPurchase(const Ref<ShopInAppModel>& entry);
    static void callbackShop(const Ref<ShopInAppModel>& entry);
    /// A rewarded advertisement of the shop, then `done`.
    static void showRewardedAd(Action done);

    // The purchase suggestions.
    static void checkViewPopup(Action cb);
    static engine::Routine InducePopupEnumerator();
    static void showViewPopupUI(const Ref<ShopInAppModel>& entry, EntryAction buyCb, EntryAction shopCb,
                                bool isSpecialInduce);
    static void showViewPopupOne(const Ref<ShopInAppModel>& entry);
    static void changeIsAbleInduce(bool value) { isAbleInduce = value; }
    static bool IsAbleInduce() { return isAbleInduce; }
    static void ShowInducePopupContentsAll();
    static void ShowInducePopupContents(int inappId);
    static void ShowInducePopupAdRemover();
    static void deleteInduceCheck();
    /// Ends the turn of the suggestion that shows now (its popup closed and reported as seen), which lets the
    /// sequence go on. A turn ended by a reply that came after its overlay gave up finds the player gone on
    /// meanwhile: the sequence's next suggestion waits until the player is back home. A `timed` suggestion (the
    /// main stage's, outside the sequence) that opened no popup lets the next timed ones come.
    static void endSuggestionTurn(bool timed = false);

    static constexpr int INAPP_ID_ADREMOVER = 200;
    static inline const std::vector<int> contentsInappIdList = {500, 501, 502, 503, 504, 505, 507};
    static constexpr const char* INAPP_CONTENTS_IS_VIEW8 = "INAPP_CONTENTS_IS_VIEW8_";
    static constexpr const char* INAPP_CONTENTS_IS_VIEW16 = "INAPP_CONTENTS_IS_VIEW16_";
    static constexpr const char* INAPP_PICKUP_VIEW_TIME_KEY = "INAPP_PICKUP_VIEW_TIME";

    /// For tests and a new session.
    static void reset();

private:
    static inline bool isAbleInduce = false;
    static inline bool isShop = false;
    /// The home sequence is running: its end opens the shop that a suggestion's shop button asked for.
    static inline bool _inSequence = false;
    static inline ShopInAppType _shopType = ShopInAppType::Special;
    static inline Action _checkViewCb;
    /// The suggestion's turn was ended by a late reply; the sequence has not yet waited for the player.
    static inline bool _turnEndedLate = false;
    /// Waits for the turn of the suggestion showing now to end, and after a late end that finds the player away
    /// from home for the player to be back; `wentOn` is then set.
    static engine::Routine waitForTurn(bool& wentOn);
    /// The home tab shows on the main stage with no page and no popup over it: where the sequence shows its
    /// suggestions.
    static bool atHome();
    static inline Action _pageCb, _viewCb, _freeCb, _tokenCb;
    static inline FirstPurchaseCallback _firstCb;
    static inline LinesCallback _repeatCb;
};

}  // namespace features
