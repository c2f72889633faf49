/*
 * Requests the player's news records and the rewards tied to them, stores what each reply brings
 * and shows the gains. The page and banner requests park their callback in a static slot that the
 * After method reads; the community request handles its reply in a lambda and takes no callback.
 * Records are stored before anything is shown or called, so later code reads the new state.
 */
#include "features/events/daily/logic/VersionHotNewsLogic.h"

#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {
void showGained(const foundation::Response& res) {
    // A reply without a readable result list counts as no gains. Merging comes before the empty
    // test, so the test judges what the popup would list.
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
    auto merged = ResultItemUtil::MergeResultItemList(gained);
    // A reply that grants nothing (a reward claimed before, on another device) opens no empty reward list.
    if (!merged.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(merged, std::nullopt, nullptr, false, false, false));
}
}  // namespace

void VersionHotNewsLogic::VersionHotNewsPage(std::function<void()> cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("version_hot_news/page", &VersionHotNewsLogic::AfterVersionHotNewsPage);
}

void VersionHotNewsLogic::AfterVersionHotNewsPage(foundation::Response& res) {
    VersionHotNewsDataSet::SetPlayerVersionHotNews(res.json[PlayerVersionHotNews::KEY]);
    // A copy is called: a callback that requests the page again overwrites _pageCb, which must not
    // destroy the function still running.
    if (auto cb = _pageCb) cb();
    ServerOverlay::hide();
}

void VersionHotNewsLogic::CheckReward(std::function<void()> cb, int newsId) {
    _checkRewardCb = std::move(cb);
    ServerOverlay::send("version_hot_news/check_reward", &VersionHotNewsLogic::AfterCheckReward,
                        {{"hot_news_id", newsId}});
}

void VersionHotNewsLogic::AfterCheckReward(foundation::Response& res) {
    VersionHotNewsDataSet::SetPlayerVersionHotNews(res.json[PlayerVersionHotNews::KEY]);
    showGained(res);
    ServerOverlay::hide();
    if (auto cb = _checkRewardCb) cb();
}

void VersionHotNewsLogic::CheckCommunityFollowReward(int communityId) {
    // A community already rewarded in the stored records sends no request and shows nothing.
    if (VersionHotNewsDataSet::IsCommunityRewarded(communityId)) return;
    ServerOverlay::send("version_hot_news/check_community_follow_reward",
                        [](foundation::Response& res) {
                            if (res.json.isObject())
                                VersionHotNewsDataSet::SetPlayerCommunityFollow(res.json[PlayerCommunityFollow::KEY]);
                            showGained(res);
                            ServerOverlay::hide();
                        },
                        {{"community_id", communityId}});
}

}  // namespace features
