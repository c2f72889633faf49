#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The pass requests: load the season pass states, claim one level or every claimable level of a contents or a
/// season pass. Season rewards the server sent to the mailbox are shown with the claimed ones but never applied.
class PassLogic {
public:
    using Rewards = std::function<void(const std::vector<foundation::ResultItemRef>&)>;

    static void ContentsClear(int passId, int level, bool isGold, Rewards cb);
    static void ContentsAllClear(int passId, Rewards cb);
    static void AfterContentsClear(foundation::Response& res);
    static void AfterContentsAllClear(foundation::Response& res);
    static void SeasonPage(std::function<void()> cb);
    static void AfterSeasonPage(foundation::Response& res);
    static void SeasonClear(int passId, int level, bool isGold, Rewards cb);
    static void SeasonAllClear(int passId, Rewards cb);
    static void AfterSeasonClear(foundation::Response& res);
    static void AfterSeasonAllClear(foundation::Response& res);
    /// Whether the last season claim sent some rewards to the mailbox.
    static bool HasMailReward() { return _hasMailReward; }

private:
    static void applyContents(foundation::Response& res, const Rewards& cb);
    static void applySeason(foundation::Response& res, const Rewards& cb);
    static inline Rewards _contentsClearCb, _contentsAllClearCb, _seasonClearCb, _seasonAllClearCb;
    static inline std::function<void()> _seasonPageCb;
    static inline bool _hasMailReward = false;
    static inline std::vector<foundation::ResultItemRef> _tempMailRewardList, _tempAllRewardList;
};

}  // namespace features
