#pragma once
#include <functional>

#include "foundation/session/Comm.h"

namespace features {

/// The version news' requests: the player's news records before the page opens, a banner's reward, and the
/// community follow reward.
class VersionHotNewsLogic {
public:
    static void VersionHotNewsPage(std::function<void()> cb);
    /// Claims the reward of a news banner: the gained rewards show in the reward list, then `cb` runs.
    static void CheckReward(std::function<void()> cb, int newsId);
    static void AfterVersionHotNewsPage(foundation::Response& res);
    static void AfterCheckReward(foundation::Response& res);
    /// Asks for the follow reward of a community unless it was granted: on success the player's follow records are
    /// replaced and the gained rewards, merged by kind and id, show in the reward list.
    static void CheckCommunityFollowReward(int communityId);

private:
    static inline std::function<void()> _pageCb, _checkRewardCb;
};

}  // namespace features
