#pragma once
#include <functional>
#include <vector>

#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The gift shop's requests. Each keeps the last callback given to it, and its reply feeds the gift shop's data,
/// grants and shows what it gave, and tells the open screens.
class GiftShopLogic {
public:
    using Action = std::function<void()>;
    using LinesAction = std::function<void(const std::vector<foundation::ResultItemRef>&)>;

    static void Page(int contentId, Action cb);
    /// Without the overlay: it also runs behind the login and the home screen.
    static void Entry(Action cb);
    /// The entry, after which the home screen's gift button is told to follow it.
    static void EntryRefreshMain(Action cb);
    /// Claims every threshold of the content that the points reach; the rewards come as mail.
    static void AchieveAllClear(int contentId, Action cb);
    static void FreeClaim(int contentId, int idx, Action cb);
    static void ExchangePage(int contentId, Action cb);
    /// Paid for: after a failure the holdings and the exchange's page (its goods bought and the gift tokens) are
    /// asked again, and then `failed` redraws the shop.
    static void ExchangeBuy(int contentId, int shopId, int count, LinesAction cb, Action failed = nullptr);

    static void AfterPage(foundation::Response& res);
    static void AfterEntry(foundation::Response& res);
    static void AfterAchieveAllClear(foundation::Response& res);
    static void AfterFreeClaim(foundation::Response& res);
    static void AfterExchangePage(foundation::Response& res);
    static void AfterExchangeBuy(foundation::Response& res);

    /// The threshold rewards that went to the mailbox, merged.
    static std::vector<foundation::ResultItemRef> BuildRewardMailList(const engine::Json& reply);
    /// What a free package holds, from its store entry: shown when the claim's reply granted nothing itself.
    static std::vector<foundation::ResultItemRef> BuildFreeClaimRewardList(int contentId, int idx);

private:
    static inline Action _pageCb, _entryCb, _achieveAllClearCb, _freeClaimCb, _exchangePageCb;
    static inline LinesAction _exchangeBuyCb;
    static inline int _requestContentId = 0, _requestIdx = 0;
};

}  // namespace features
