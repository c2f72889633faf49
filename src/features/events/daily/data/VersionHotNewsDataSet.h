#pragma once
#include <map>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// The follow reward of one outside community page.
class CommunityFollowModel : public foundation::Bean {
public:
    int id = 0;
    foundation::ResultItem::Target rewardType = foundation::ResultItem::Target::None;
    int reward_id = 0;
    BBNumber rewardValue;
    BEAN_FIELDS(id, reward_id)
    /// The listed keys, then the kind by name (None when absent or unknown) and the amount as text (0 when absent).
    void setdata(const engine::Json& json) override;
};

/// Whether the player was rewarded for following one community.
class PlayerCommunityFollow : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_community_follow";
    int player_id = 0;
    int community_id = 0;
    bool is_rewarded = false;
    BEAN_FIELDS(player_id, community_id, is_rewarded)
};

/// The version news' tables and the player's state in them. What is built so far are the community follow rows and
/// the player's follow records.
class VersionHotNewsDataSet {
public:
    /// The table set "version_hot_news": the community rows of "version_hot_news_data_set" by id.
    static void InitModel(const engine::Json& tables);
    /// Replaces every follow record from a "player_community_follow" array; anything else changes nothing.
    static void SetPlayerCommunityFollow(const engine::Json& list);
    static engine::Ref<CommunityFollowModel> GetCommunityFollowModel(int id);
    static engine::Ref<PlayerCommunityFollow> GetPlayerCommunityFollow(int communityId);
    /// The follow reward of that community has been granted.
    static bool IsCommunityRewarded(int communityId);
    static void clear() {
        _communityFollowModelDic.clear();
        _playerCommunityFollowDic.clear();
    }

private:
    static inline std::map<int, engine::Ref<CommunityFollowModel>> _communityFollowModelDic;
    static inline std::map<int, engine::Ref<PlayerCommunityFollow>> _playerCommunityFollowDic;
};

}  // namespace features
