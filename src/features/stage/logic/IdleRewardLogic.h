#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The idle reward's actions: its page, the collection, and the quick earnings by advert or by item. Each keeps
/// one waiting caller action; a second call before the reply replaces it.
class IdleRewardLogic {
public:
    static void Page(std::function<void()> cb);
    static void BaseReward(std::function<void()> cb);
    static void BaseRewardAdv(std::function<void()> cb);
    static void BaseRewardItem(int count, std::function<void()> cb);

    static void AfterPage(foundation::Response& res);
    static void AfterBaseReward(foundation::Response& res);
    static void AfterBaseRewardAdv(foundation::Response& res);
    static void AfterBaseRewardItem(foundation::Response& res);
    static void reset();

private:
    static inline std::function<void()> _pageCb, _baseRewardCb, _baseRewardAdvCb, _baseRewardItemCb;
};

}  // namespace features
