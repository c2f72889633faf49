#pragma once

namespace features {

/// The version news' requests. What is built so far is the community follow reward.
class VersionHotNewsLogic {
public:
    /// Asks for the follow reward of a community unless it was granted: on success the player's follow records are
    /// replaced and the gained rewards, merged by kind and id, show in the reward list.
    static void CheckCommunityFollowReward(int communityId);
};

}  // namespace features
