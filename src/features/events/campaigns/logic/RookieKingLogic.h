#pragma once
#include <functional>

#include "engine/json/Json.h"
#include "foundation/session/Comm.h"

namespace features {

/// The newcomer contest's requests. Each keeps the last callback given to it; a reply feeds the contest's data and
/// then runs it. A claim shows what it granted, then asks for the entry again so that the red dots follow, and only
/// then answers its caller.
class RookieKingLogic {
public:
    using Action = std::function<void()>;
    static void Entry(Action cb);
    static void RankingPage(Action cb);
    static void RankingReward(Action cb);
    static void VanguardPage(Action cb);
    static void VanguardReward(Action cb);
    static void SpendPage(int idx, Action cb);
    static void SpendClaim(int idx, Action cb);
    static void PackPage(Action cb);
    static void PackClaim(int order, Action cb);

    /// The entry under "rookie_king_entry", or the reply itself; the refresh message when asked.
    static void ApplyEntryResponse(const engine::Json& reply, bool publishRefresh);
    static void RefreshEntryAfterClaim(Action cb);

    static void AfterEntry(foundation::Response& res);
    static void AfterRankingPage(foundation::Response& res);
    static void AfterRankingReward(foundation::Response& res);
    static void AfterVanguardPage(foundation::Response& res);
    static void AfterVanguardReward(foundation::Response& res);
    static void AfterSpendPage(foundation::Response& res);
    static void AfterSpendClaim(foundation::Response& res);
    static void AfterPackPage(foundation::Response& res);
    static void AfterPackClaim(foundation::Response& res);

private:
    static void AfterClaim(foundation::Response& res, const char* name, Action& slot);
    static inline Action _pageEnterCb, _rankingPageCb, _rankingRewardCb, _vanguardPageCb, _vanguardrewardCb,
        _spendPageCb, _spendClaimCb, _packPageCb, _packClaimCb;
};

}  // namespace features
