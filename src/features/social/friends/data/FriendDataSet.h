#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/social/raid/data/RaidTables.h"
#include "foundation/core/Bean.h"

namespace features {

/// Another player as friend lists show them: id, name, level, title tag, last login and captain looks.
class FriendView : public foundation::Bean {
public:
    int info_id = 0;
    std::string player_name;
    int player_level = 0;
    int tag = 0;
    int64_t login_at = 0;
    engine::Ref<CaptainView> captainView;

    BEAN_FIELDS(info_id, player_name, player_level, tag, login_at)
    /// The listed keys, then the captain's looks from "captain_view".
    void setdata(const engine::Json& json) override;
    /// The five keys of every friend record, then the given ones that are not among them, each once.
    static std::vector<std::string> getInitBeanData(const std::vector<std::string>& keys = {});
};

/// One friend and the state of the day's friend-point gifts both ways.
class Friend : public FriendView {
public:
    int friend_id = 0;
    int64_t send_reward_at = 0;
    int64_t receive_reward_at = 0;
    bool available_send_reward = false;
    bool available_receive_reward = false;
    BEAN_FIELDS_EXTEND(FriendView, friend_id, send_reward_at, receive_reward_at, available_send_reward,
                       available_receive_reward)
};

/// One pending friend request; the shown player (`info_id`) is the other side, whoever sent it.
class FriendRequest : public FriendView {
public:
    int id = 0;
    int player_id = 0;
    int requester_id = 0;
    int64_t send_at = 0;
    BEAN_FIELDS_EXTEND(FriendView, id, player_id, requester_id, send_at)
};

/// The friend limits of the tables. The client checks none: the server refuses what is over.
class FriendConstModel : public foundation::Bean {
public:
    int max_friend = 0, max_friend_request_send = 0, max_friend_request_receive = 0, max_send_gift = 0;
    BEAN_FIELDS(max_friend, max_friend_request_send, max_friend_request_receive, max_send_gift)
};

/// The player's own friend counters and the time of the next daily refresh.
class PlayerFriend : public foundation::Bean {
public:
    int today_send_gift = 0;
    int64_t refresh_at = 0;
    int friend_count = 0;
    BEAN_FIELDS(today_send_gift, refresh_at)
    void setdata(const engine::Json& json) override;
};

/// A friend's farm flags: whether the friend has a farm and where seed gifts stand.
class FriendFarmStatus : public foundation::Bean {
public:
    int friend_id = 0;
    bool hasFarmPage = false;
    bool availableSendFarmSeedReward = false;
    bool availableReceiveFarmSeedReward = false;
    BEAN_FIELDS(friend_id, hasFarmPage, availableSendFarmSeedReward, availableReceiveFarmSeedReward)
};

using FriendViewRef = engine::Ref<FriendView>;
using FriendRef = engine::Ref<Friend>;
using FriendRequestRef = engine::Ref<FriendRequest>;

/// The player's friends as the last replies told them: the limits, the player's counters, the friends and their
/// farm flags, the requests both ways and a buffer of recommended players handed out ten at a time.
class FriendDataSet {
public:
    static void initModel(const engine::Json& table);
    /// Every friend key of a reply or of the sign-in, in order; the seed gifts marked since the last load go.
    static void initFriend(const engine::Json& json);
    static engine::Ref<PlayerFriend> setPlayerFriend(const engine::Json& json);
    static void setFriendList(const engine::Json& json);
    static void setFriendFarmStatus(const engine::Json& json);
    /// Empties the list first, also when the key is missing.
    static void setSendRequestList(const engine::Json& json);
    static void setReceiveRequestList(const engine::Json& json);
    /// A new batch of recommendations, serving one page of ten per whole ten.
    static void setRecommendList(const engine::Json& json);
    /// Merges the reply's friends; friends not in it stay.
    static void updateFriendList(const engine::Json& json);
    static void updateFriend(const FriendRef& f);
    static void updateFriend(const engine::Json& json);

    static engine::Ref<FriendConstModel> getFriendConstModel() { return friendConstModel; }
    static engine::Ref<PlayerFriend> getPlayerFriend() { return playerFriend; }
    static std::vector<FriendRef> getFriendList();
    static FriendRef getFriend(int friendId);
    static engine::Ref<FriendFarmStatus> getFriendFarmStatus(int friendId);
    static const std::vector<FriendRequestRef>& getSendRequestList() { return sendRequestList; }
    static const std::vector<FriendRequestRef>& getReceiveRequestList() { return receivedRequestList; }
    /// One page of up to ten recommendations from the end of the buffer; players who became friends are dropped.
    static std::vector<FriendViewRef> getRecommendList();
    static bool isRefreshRecommendList();
    static bool isFriend(int playerId);
    static bool isSendRequestPlayer(int playerId);
    static int getSendReqCount() { return static_cast<int>(sendRequestList.size()); }
    static int getReceivedReqCount() { return static_cast<int>(receivedRequestList.size()); }
    static int refreshRecommendCount() { return _refreshRecommendCount; }
    static void deleteFriendOne(int friendId);
    static void clearSendRequestList() { sendRequestList.clear(); }
    static void clearReceiveRequestList() { receivedRequestList.clear(); }
    static bool IsFriendFarmseedSendable(int friendId);
    static bool HasFriendFarmPage(int friendId);
    static void MarkFriendFarmseedSent(int friendId);
    static void MarkAllFriendFarmseedSent();
    /// The raids friends summoned, one per summoner (the first of a summoner stays); null empties them.
    static void setFriendRaidBattleInfo(const engine::Json& array);
    /// The player's part in raids, by raid; null empties it.
    static void setMyJoinPlayerRaidBattle(const engine::Json& array);
    static engine::Ref<RaidBattleInfo> getFriendRaidBattleInfo(int64_t friendId);
    static engine::Ref<PlayerRaidBattle> getMyJoinPlayerRaidBattle(int64_t battleId);

    /// Forgets the signed-in player's friends, requests, recommendations and counters; the limits stay.
    static void clearPlayerState();
    /// Forgets everything, tables included (a new process, and tests).
    static void clear();

private:
    static inline engine::Ref<FriendConstModel> friendConstModel;
    static inline engine::Ref<PlayerFriend> playerFriend;
    static inline std::map<int, FriendRef> friendDict;
    static inline std::map<int, engine::Ref<FriendFarmStatus>> friendFarmStatusDict;
    static inline std::set<int> farmseedSentGraySet;
    static inline std::vector<FriendRequestRef> sendRequestList, receivedRequestList;
    static inline int _refreshRecommendCount = 0;
    static inline std::vector<FriendViewRef> recommendList;
    static inline std::map<int64_t, engine::Ref<RaidBattleInfo>> _friendRaidBattleInfoDic;
    static inline std::map<int64_t, engine::Ref<PlayerRaidBattle>> _myJoinPlayerRaidBattleDic;
};

}  // namespace features
