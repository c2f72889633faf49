#include "features/events/daily/logic/VersionHotNewsLogic.h"

#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

void VersionHotNewsLogic::CheckCommunityFollowReward(int communityId) {
    if (VersionHotNewsDataSet::IsCommunityRewarded(communityId)) return;
    ServerOverlay::send(
        "version_hot_news/check_community_follow_reward",
        [](foundation::Response& res) {
            if (res.json.isObject())
                VersionHotNewsDataSet::SetPlayerCommunityFollow(res.json[PlayerCommunityFollow::KEY]);
            auto gained =
                ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
            auto merged = ResultItemUtil::MergeResultItemList(gained);
            if (!merged.empty())
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(merged, std::nullopt, nullptr, false, false, false));
            ServerOverlay::hide();
        },
        {{"community_id", communityId}});
}

}  // namespace features
