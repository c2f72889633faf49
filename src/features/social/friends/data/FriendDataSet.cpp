/*
 * Turns friend replies into beans and keeps them in static containers that all callers share. A
 * full load goes through initFriend, single changes through updateFriend and deleteFriendOne, and
 * the getters read whatever was stored last. Setters differ on a missing key: some keep the old
 * data, others empty it first. Seed gifts sent since the last load are marked locally on top of
 * the farm flags, and recommendations are used up as they are handed out.
 */
#include "features/social/friends/data/FriendDataSet.h"

#include <algorithm>

namespace features {

using engine::Json;
using foundation::Bean;

void FriendView::setdata(const Json& json) {
    Bean::setdata(json);
    // Without a "captain_view" object the looks already held stay as they are.
    if (json.isObject() && json["captain_view"].isObject())
        captainView = Bean::makeBean<CaptainView>(json["captain_view"]);
}

std::vector<std::string> FriendView::getInitBeanData(const std::vector<std::string>& keys) {
    std::vector<std::string> all{"info_id", "player_name", "player_level", "tag", "login_at"};
    for (auto& k : keys)
        if (std::find(all.begin(), all.end(), k) == all.end()) all.push_back(k);
    return all;
}

void PlayerFriend::setdata(const Json& json) {
    Bean::setdata(json);
    // The count comes under "friend", which no member can be named.
    if (json.isObject() && json.contains("friend")) friend_count = Bean::GetJsonInt(json["friend"], friend_count);
}

namespace {
// Gives an empty list for anything but an array and skips elements that are not objects, so one
// odd entry does not lose the rest.
template <class T>
std::vector<engine::Ref<T>> beansOf(const Json& array) {
    std::vector<engine::Ref<T>> out;
    if (!array.isArray()) return out;
    for (auto item : array.elements())
        if (item.isObject()) out.push_back(Bean::makeBean<T>(item));
    return out;
}
}  // namespace

void FriendDataSet::initModel(const Json& table) {
    // Without the friend tables nothing is touched, not even the player's data cleared further
    // down.
    if (!table.isObject() || !table.contains("friend_model_set")) return;
    auto set = table["friend_model_set"];
    if (set.isObject() && set["friend_const_model"].exists()) {
        auto row = set["friend_const_model"];
        // The limits may come as a single row or as an array of rows; of an array the first row
        // counts.
        if (row.isArray() && row.size() > 0) row = row[0];
        if (row.isObject()) friendConstModel = Bean::makeBean<FriendConstModel>(row);
    }
    playerFriend = nullptr;
    friendDict.clear();
    friendFarmStatusDict.clear();
    farmseedSentGraySet.clear();
    recommendList.clear();
    _friendRaidBattleInfoDic.clear();
    _myJoinPlayerRaidBattleDic.clear();
}

// Missing keys act differently here: the counters, friends and farm flags keep their last values,
// while both request lists and the recommendations end up empty. The gift marks go in either case.
void FriendDataSet::initFriend(const Json& json) {
    farmseedSentGraySet.clear();
    setPlayerFriend(json);
    setFriendList(json);
    setFriendFarmStatus(json);
    setSendRequestList(json);
    setReceiveRequestList(json);
    setRecommendList(json);
}

engine::Ref<PlayerFriend> FriendDataSet::setPlayerFriend(const Json& json) {
    if (!json.isObject() || !json["player_friend"].isObject()) return nullptr;
    playerFriend = Bean::makeBean<PlayerFriend>(json["player_friend"]);
    return playerFriend;
}

void FriendDataSet::setFriendList(const Json& json) {
    if (!json.isObject() || !json["friend"].isArray()) return;
    // Cleared only once the key is known to be an array, so a reply without friends does not wipe
    // the list. If an id comes twice, emplace keeps the first record.
    friendDict.clear();
    for (auto& f : beansOf<Friend>(json["friend"])) friendDict.emplace(f->friend_id, f);
}

void FriendDataSet::setFriendFarmStatus(const Json& json) {
    if (!json.isObject() || !json["friend_farm_status"].isArray()) return;
    friendFarmStatusDict.clear();
    for (auto& s : beansOf<FriendFarmStatus>(json["friend_farm_status"])) friendFarmStatusDict.emplace(s->friend_id, s);
}

void FriendDataSet::setSendRequestList(const Json& json) {
    sendRequestList.clear();
    if (json.isObject()) sendRequestList = beansOf<FriendRequest>(json["send_friend_request"]);
}

void FriendDataSet::setReceiveRequestList(const Json& json) {
    receivedRequestList.clear();
    if (json.isObject()) receivedRequestList = beansOf<FriendRequest>(json["receive_friend_request"]);
}

void FriendDataSet::setRecommendList(const Json& json) {
    recommendList.clear();
    _refreshRecommendCount = 0;
    if (!json.isObject() || !json["friend_view_list"].isArray()) return;
    recommendList = beansOf<FriendView>(json["friend_view_list"]);
    // Counts whole pages only: 25 players give 2, and 7 give 0, so a batch below ten asks for a
    // refresh at once.
    _refreshRecommendCount = static_cast<int>(recommendList.size() / 10);
}

void FriendDataSet::updateFriendList(const Json& json) {
    if (!json.isObject()) return;
    // Here "friend" is an array; the single-record updateFriend below expects an object under the
    // same key.
    for (auto& f : beansOf<Friend>(json["friend"])) updateFriend(f);
}

void FriendDataSet::updateFriend(const FriendRef& f) {
    // Swaps in the whole record instead of merging fields, and adds the friend if the id is new.
    if (f) friendDict[f->friend_id] = f;
}

void FriendDataSet::updateFriend(const Json& json) {
    if (json.isObject() && json["friend"].isObject()) updateFriend(Bean::makeBean<Friend>(json["friend"]));
}

// The list comes out in ascending friend id, the order of the map.
std::vector<FriendRef> FriendDataSet::getFriendList() {
    std::vector<FriendRef> out;
    for (auto& [id, f] : friendDict) out.push_back(f);
    return out;
}

FriendRef FriendDataSet::getFriend(int friendId) {
    auto it = friendDict.find(friendId);
    return it == friendDict.end() ? nullptr : it->second;
}

engine::Ref<FriendFarmStatus> FriendDataSet::getFriendFarmStatus(int friendId) {
    auto it = friendFarmStatusDict.find(friendId);
    return it == friendFarmStatusDict.end() ? nullptr : it->second;
}

// Takes entries off the end and removes each one it looks at, returned or not. With 25 entries and
// no friends among them, the first call returns those at 24 down to 15, leaves 15 and lowers the
// page count from 2 to 1. Calling it just to peek uses up a page.
std::vector<FriendViewRef> FriendDataSet::getRecommendList() {
    std::vector<FriendViewRef> page;
    if (recommendList.empty()) {
        _refreshRecommendCount = 0;
        return page;
    }
    for (size_t i = recommendList.size(); i-- > 0;) {
        // Holds its own reference, since the list's one goes with the erase on the next line.
        auto entry = recommendList[i];
        recommendList.erase(recommendList.begin() + static_cast<std::ptrdiff_t>(i));
        // Someone may have become a friend after the batch arrived; the entry is dropped without
        // taking a place on the page.
        if (isFriend(entry->info_id)) continue;
        page.push_back(entry);
        if (page.size() >= 10) break;
    }
    // Also lowered for a short page, and it can fall below zero, which is why the refresh test
    // uses <= 0.
    --_refreshRecommendCount;
    return page;
}

bool FriendDataSet::isRefreshRecommendList() { return _refreshRecommendCount <= 0 || recommendList.empty(); }

bool FriendDataSet::isFriend(int playerId) {
    return std::any_of(friendDict.begin(), friendDict.end(),
                       [playerId](auto& entry) { return entry.second->friend_id == playerId; });
}

bool FriendDataSet::isSendRequestPlayer(int playerId) {
    // Matches player_id, not the info_id of the player shown.
    return std::any_of(sendRequestList.begin(), sendRequestList.end(),
                       [playerId](auto& r) { return r->player_id == playerId; });
}

void FriendDataSet::deleteFriendOne(int friendId) {
    if (friendId > 0) friendDict.erase(friendId);
}

// The farm flags keep saying "available" after a gift until new ones are loaded, so the local mark
// has to veto them.
bool FriendDataSet::IsFriendFarmseedSendable(int friendId) {
    auto status = getFriendFarmStatus(friendId);
    return status && status->hasFarmPage && !farmseedSentGraySet.count(friendId) && status->availableSendFarmSeedReward;
}

bool FriendDataSet::HasFriendFarmPage(int friendId) {
    auto status = getFriendFarmStatus(friendId);
    return status && status->hasFarmPage;
}

void FriendDataSet::MarkFriendFarmseedSent(int friendId) {
    if (friendId > 0) farmseedSentGraySet.insert(friendId);
}

void FriendDataSet::MarkAllFriendFarmseedSent() {
    // Friends without a farm page are left unmarked.
    for (auto& [id, status] : friendFarmStatusDict)
        if (status->hasFarmPage) farmseedSentGraySet.insert(status->friend_id);
}

void FriendDataSet::setFriendRaidBattleInfo(const engine::Json& array) {
    _friendRaidBattleInfoDic.clear();
    if (!array.isArray()) return;
    for (auto& raid : foundation::Bean::makeBeanList<RaidBattleInfo>(array))
        _friendRaidBattleInfoDic.emplace(raid->summon_player_id, raid);
}

void FriendDataSet::setMyJoinPlayerRaidBattle(const engine::Json& array) {
    _myJoinPlayerRaidBattleDic.clear();
    if (!array.isArray()) return;
    // Assignment lets the last entry of a battle win, whereas the raids by summoner above keep the
    // first.
    for (auto& entry : foundation::Bean::makeBeanList<PlayerRaidBattle>(array))
        _myJoinPlayerRaidBattleDic[entry->battle_id] = entry;
}

// Looks the friend up as the raid's summoner; null means no raid by that friend is held.
engine::Ref<RaidBattleInfo> FriendDataSet::getFriendRaidBattleInfo(int64_t friendId) {
    auto it = _friendRaidBattleInfoDic.find(friendId);
    return it == _friendRaidBattleInfoDic.end() ? nullptr : it->second;
}

engine::Ref<PlayerRaidBattle> FriendDataSet::getMyJoinPlayerRaidBattle(int64_t battleId) {
    auto it = _myJoinPlayerRaidBattleDic.find(battleId);
    return it == _myJoinPlayerRaidBattleDic.end() ? nullptr : it->second;
}

void FriendDataSet::clear() {
    clearPlayerState();
    friendConstModel = nullptr;
}

void FriendDataSet::clearPlayerState() {
    playerFriend = nullptr;
    friendDict.clear();
    friendFarmStatusDict.clear();
    farmseedSentGraySet.clear();
    sendRequestList.clear();
    receivedRequestList.clear();
    // Reset together with the buffer, so that isRefreshRecommendList asks for a new batch.
    _refreshRecommendCount = 0;
    recommendList.clear();
}

}  // namespace features
