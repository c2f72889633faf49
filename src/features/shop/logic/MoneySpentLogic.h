#pragma once
#include <functional>

#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The spending campaign's requests: its page, a single claim and the claim of everything claimable. A reply shows
/// what it granted (or, when it granted nothing, what the claimed missions promise, with the mail notice).
class MoneySpentLogic {
public:
    using Action = std::function<void()>;
    static void Page(Action cb, bool showLoading);
    static void Claim(int missionId, Action cb);
    static void ClaimAll(Action cb);
    static void AfterPage(foundation::Response& res, bool showLoading);
    static void AfterClaim(foundation::Response& res);
    static void AfterClaimAll(foundation::Response& res);

private:
    static void ShowClaimRewardPopup(const engine::Json& payload,
                                     const std::vector<foundation::ResultItemRef>& preview);
    static inline Action _pageCb, _claimCb, _claimAllCb;
};

}  // namespace features
