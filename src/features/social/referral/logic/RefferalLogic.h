#pragma once
#include <functional>
#include <string>
#include <vector>

#include "features/social/referral/data/RefferalDataSet.h"

namespace foundation {
struct Response;
}

namespace features {

/// The referral requests: the referral page, a search by name, naming a referrer and claiming a tier. Each keeps
/// its caller's callback in its own slot (a new call replaces it), shows the server overlay and runs the callback
/// only when the reply came back well.
class RefferalLogic {
public:
    using Callback = std::function<void()>;
    /// The search's result; none when the reply had no list.
    using SearchCallback = std::function<void(std::optional<std::vector<RefferalViewRef>>)>;

    static void page(Callback cb);
    static void search(const std::string& name, SearchCallback cb);
    /// Names the player `refferalId` as the one who referred this player; on success the reward list shows the
    /// table's referral reward and the referral screens are told.
    static void refferalPlayer(int refferalId, Callback cb);
    /// Claims tier `slot` (1 to 4).
    static void refferalReward(int slot, Callback cb);

private:
    static void afterPage(foundation::Response& res);
    static void afterSearch(foundation::Response& res);
    static void afterRefferalPlayer(foundation::Response& res);
    static void afterRefferalReward(foundation::Response& res);

    static inline Callback pageCb, refferalCb, refferalRewardCb;
    static inline SearchCallback searchCb;
};

}  // namespace features
