#include "features/events/daily/data/VersionHotNewsDataSet.h"

namespace features {

using foundation::Bean;
using foundation::ResultItem;

void CommunityFollowModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    rewardType = json.contains("reward_type") ? ResultItem::parseTarget(json["reward_type"].asNullableText())
                                              : ResultItem::Target::None;
    rewardValue = BBNumber();
    if (json.contains("reward_value")) {
        auto value = json["reward_value"];
        if (value.isNumber())
            rewardValue = BBNumber(value.asDouble());
        else if (auto text = value.asNullableText())
            rewardValue = BBNumber(*text);
    }
}

void VersionHotNewsDataSet::InitModel(const engine::Json& tables) {
    if (!tables.isObject() || !tables["version_hot_news_data_set"].isObject()) return;
    auto set = tables["version_hot_news_data_set"];
    // TODO(daily): the news rows ("version_hot_news_model") and their page.
    _communityFollowModelDic.clear();
    if (set["community_follow_model"].isArray())
        for (auto row : set["community_follow_model"].elements())
            if (row.isObject()) {
                auto model = Bean::makeBean<CommunityFollowModel>(row);
                _communityFollowModelDic[model->id] = model;
            }
    _playerCommunityFollowDic.clear();
}

void VersionHotNewsDataSet::SetPlayerCommunityFollow(const engine::Json& list) {
    if (!list.isArray()) return;
    _playerCommunityFollowDic.clear();
    for (auto row : list.elements())
        if (row.isObject()) {
            auto record = Bean::makeBean<PlayerCommunityFollow>(row);
            _playerCommunityFollowDic[record->community_id] = record;
        }
}

engine::Ref<CommunityFollowModel> VersionHotNewsDataSet::GetCommunityFollowModel(int id) {
    auto it = _communityFollowModelDic.find(id);
    return it == _communityFollowModelDic.end() ? nullptr : it->second;
}

engine::Ref<PlayerCommunityFollow> VersionHotNewsDataSet::GetPlayerCommunityFollow(int communityId) {
    auto it = _playerCommunityFollowDic.find(communityId);
    return it == _playerCommunityFollowDic.end() ? nullptr : it->second;
}

bool VersionHotNewsDataSet::IsCommunityRewarded(int communityId) {
    auto record = GetPlayerCommunityFollow(communityId);
    return record && record->is_rewarded;
}

}  // namespace features
