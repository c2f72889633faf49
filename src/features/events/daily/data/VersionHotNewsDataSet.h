#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UI.h"

namespace features {

ENUM(VersionHotNewsCallbackType, int, Popup = 0, InternalLink = 1, ExternalLink = 2)

/// One news banner of the version: its window, the level that sees it, the installs it is for, and what a tap
/// opens (a screen of the game, or an address in the publisher's or the device's browser).
class VersionHotNewsModel : public foundation::Bean {
public:
    using CallbackType = VersionHotNewsCallbackType;
    /// A screen row's target: the screen and the id it is opened with.
    struct Target {
        UI::Type type = UI::Type::NONE;
        int id = 0;
    };
    int id = 0, order = 0, level = 0;
    std::string banner_key;
    CallbackType callbackType = CallbackType::Popup;
    std::string data;
    int64_t start_at = 0, end_at = 0;
    foundation::ResultItem::Target rewardType = foundation::ResultItem::Target::None;
    int reward_id = 0;
    BBNumber rewardValue;
    std::vector<std::string> viewAppIdList;
    BEAN_FIELDS(id, order, level, banner_key, data, start_at, end_at, reward_id)
    void setdata(const engine::Json& json) override;
    /// The "UIType:…" and "Id:…" pairs of a screen row's data; other parts are ignored.
    Target ParseData() const;
};

/// Whether the player took the reward of one news banner.
class PlayerVersionHotNews : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_version_hot_news";
    int player_id = 0, hot_news_id = 0;
    bool is_rewarded = false;
    BEAN_FIELDS(player_id, hot_news_id, is_rewarded)
};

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

/// The version news' tables and the player's state in them: the news banners and the community follow rewards.
class VersionHotNewsDataSet {
public:
    /// The table set "version_hot_news": the news and community rows of "version_hot_news_data_set" by id.
    static void InitModel(const engine::Json& tables);
    /// Replaces the player's news records from a "player_version_hot_news" array; none without it.
    static void SetPlayerVersionHotNews(const engine::Json& list);
    static std::vector<engine::Ref<VersionHotNewsModel>> GetModelList();
    static std::vector<engine::Ref<CommunityFollowModel>> GetCommunityFollowModelList();
    static engine::Ref<VersionHotNewsModel> GetModel(int id);
    static engine::Ref<PlayerVersionHotNews> GetPlayerVersionHotNews(int newsId);
    /// Replaces every follow record with those of a "player_community_follow" array; anything else leaves none.
    static void SetPlayerCommunityFollow(const engine::Json& list);
    static engine::Ref<CommunityFollowModel> GetCommunityFollowModel(int id);
    static engine::Ref<PlayerCommunityFollow> GetPlayerCommunityFollow(int communityId);
    /// The follow reward of that community has been granted.
    static bool IsCommunityRewarded(int communityId);
    static void clear() {
        _versionHotNewsModelDic.clear();
        _playerVersionHotNewsDic.clear();
        _communityFollowModelDic.clear();
        _playerCommunityFollowModelDic.clear();
    }

private:
    static inline std::map<int, engine::Ref<VersionHotNewsModel>> _versionHotNewsModelDic;
    static inline std::map<int, engine::Ref<PlayerVersionHotNews>> _playerVersionHotNewsDic;
    static inline std::map<int, engine::Ref<CommunityFollowModel>> _communityFollowModelDic;
    static inline std::map<int, engine::Ref<PlayerCommunityFollow>> _playerCommunityFollowModelDic;
};

}  // namespace features
