/*
 * Turns the version news tables and the player's reward records into rows kept in maps by id, and
 * answers lookups from them. InitModel refills the two table maps and leaves the player maps
 * alone; the two SetPlayer functions refill the player maps, so tables and records can arrive in
 * either order. Both table row types read their reward kind and amount through the same helpers
 * here. Lookups by id give null for an unknown id, and callers have to check for it.
 */
#include "features/events/daily/data/VersionHotNewsDataSet.h"

#include <sstream>

#include "foundation/core/JsonEnum.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Bean;
using foundation::ResultItem;

namespace {
// Takes the amount as a number or as text. A number passes through a double, so whole values above
// 2^53 may lose their last digits, while text is handed to BBNumber as written. A missing key, a
// null or any other kind gives a default BBNumber.
BBNumber hotNewsAmountOf(const engine::Json& json) {
    if (!json.contains("reward_value")) return BBNumber();
    auto value = json["reward_value"];
    if (value.isNumber()) return BBNumber(value.asDouble());
    if (auto text = value.asNullableText()) return BBNumber(*text);
    return BBNumber();
}

ResultItem::Target hotNewsTargetOf(const engine::Json& json) {
    return json.contains("reward_type") ? ResultItem::parseTarget(json["reward_type"].asNullableText())
                                        : ResultItem::Target::None;
}

// Drops empty parts: "a  b" split at a space gives "a" and "b", and an empty text gives an empty
// list.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, by))
        if (!part.empty()) out.push_back(part);
    return out;
}
}  // namespace

// The base call fills the BEAN_FIELDS members. Kind and amount are not among them and are read
// here; a value that is no object leaves them as they were.
void CommunityFollowModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    rewardType = hotNewsTargetOf(json);
    rewardValue = hotNewsAmountOf(json);
}

void VersionHotNewsModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.isObject()) return;
    callbackType = foundation::looseEnum<CallbackType>(json, "callback_type", CallbackType::Popup);
    rewardType = hotNewsTargetOf(json);
    rewardValue = hotNewsAmountOf(json);
    // Emptied first, so that a row filled a second time without the key does not keep its former
    // list.
    viewAppIdList.clear();
    // Blank parts name no app: a row whose list is empty text is seen on every install, as one without the key, not
    // hidden from all of them.
    if (auto apps = Bean::GetJsonText(json, "view_app_id")) viewAppIdList = split(*apps, ' ');
}

// Each part is cut at its first colon, so a value may hold further colons. "Id:12 note" gives id
// 12 and type NONE, since "note" has no colon. When a key comes twice, the later one wins.
VersionHotNewsModel::Target VersionHotNewsModel::ParseData() const {
    Target target;
    for (auto& part : split(data, ' ')) {
        auto colon = part.find(':');
        if (colon == std::string::npos) continue;
        auto key = part.substr(0, colon), value = part.substr(colon + 1);
        if (key == "UIType") {
            target.type = foundation::ZUtil::stringToEnum<UI::Type>(value, UI::Type::NONE);
        } else if (key == "Id") {
            // stoi throws on text without leading digits and on values beyond int; both end as id
            // 0. "12x" still reads as 12.
            try {
                target.id = std::stoi(value);
            } catch (const std::exception&) {
                target.id = 0;
            }
        }
    }
    return target;
}

// Without the table set it returns before clearing anything, so the earlier tables stay. Once the
// set is there, a missing array leaves its map empty. For two rows with one id the later is kept.
void VersionHotNewsDataSet::InitModel(const engine::Json& tables) {
    if (!tables.isObject() || !tables["version_hot_news_data_set"].isObject()) return;
    auto set = tables["version_hot_news_data_set"];
    _versionHotNewsModelDic.clear();
    if (set["version_hot_news_model"].isArray())
        for (auto row : set["version_hot_news_model"].elements())
            if (row.isObject()) {
                auto model = Bean::makeBean<VersionHotNewsModel>(row);
                _versionHotNewsModelDic[model->id] = model;
            }
    // The player's rows are the sign-in's, kept when the tables are read again: each sign-in sets them afresh.
    _communityFollowModelDic.clear();
    if (set["community_follow_model"].isArray())
        for (auto row : set["community_follow_model"].elements())
            if (row.isObject()) {
                auto model = Bean::makeBean<CommunityFollowModel>(row);
                _communityFollowModelDic[model->id] = model;
            }
}

void VersionHotNewsDataSet::SetPlayerCommunityFollow(const engine::Json& list) {
    _playerCommunityFollowModelDic.clear();
    if (!list.isArray()) return;
    for (auto row : list.elements())
        if (row.isObject()) {
            auto record = Bean::makeBean<PlayerCommunityFollow>(row);
            _playerCommunityFollowModelDic[record->community_id] = record;
        }
}

// A full replacement: a list holding just the changed records would drop the others. Records are
// keyed by news id, and player_id is not looked at.
void VersionHotNewsDataSet::SetPlayerVersionHotNews(const engine::Json& list) {
    _playerVersionHotNewsDic.clear();
    if (!list.isArray()) return;
    for (auto row : list.elements())
        if (row.isObject()) {
            auto record = Bean::makeBean<PlayerVersionHotNews>(row);
            _playerVersionHotNewsDic[record->hot_news_id] = record;
        }
}

// The rows come in ascending id, the map's order; their `order` field is not applied here.
std::vector<engine::Ref<VersionHotNewsModel>> VersionHotNewsDataSet::GetModelList() {
    std::vector<engine::Ref<VersionHotNewsModel>> out;
    for (auto& [id, row] : _versionHotNewsModelDic) out.push_back(row);
    return out;
}

std::vector<engine::Ref<CommunityFollowModel>> VersionHotNewsDataSet::GetCommunityFollowModelList() {
    std::vector<engine::Ref<CommunityFollowModel>> out;
    for (auto& [id, row] : _communityFollowModelDic) out.push_back(row);
    return out;
}

// Uses find, because operator[] would insert an empty entry for an unknown id, and GetModelList
// would then return it.
engine::Ref<VersionHotNewsModel> VersionHotNewsDataSet::GetModel(int id) {
    auto it = _versionHotNewsModelDic.find(id);
    return it == _versionHotNewsModelDic.end() ? nullptr : it->second;
}

engine::Ref<PlayerVersionHotNews> VersionHotNewsDataSet::GetPlayerVersionHotNews(int newsId) {
    auto it = _playerVersionHotNewsDic.find(newsId);
    return it == _playerVersionHotNewsDic.end() ? nullptr : it->second;
}

engine::Ref<CommunityFollowModel> VersionHotNewsDataSet::GetCommunityFollowModel(int id) {
    auto it = _communityFollowModelDic.find(id);
    return it == _communityFollowModelDic.end() ? nullptr : it->second;
}

engine::Ref<PlayerCommunityFollow> VersionHotNewsDataSet::GetPlayerCommunityFollow(int communityId) {
    auto it = _playerCommunityFollowModelDic.find(communityId);
    return it == _playerCommunityFollowModelDic.end() ? nullptr : it->second;
}

// No record counts as not rewarded, so the answer is false too before the records are set.
bool VersionHotNewsDataSet::IsCommunityRewarded(int communityId) {
    auto record = GetPlayerCommunityFollow(communityId);
    return record && record->is_rewarded;
}

}  // namespace features
