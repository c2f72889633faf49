#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/captain/data/PlayerCaptain.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// The referral table's one row: the reward for naming a referrer, and the four tiers a referrer claims as more
/// players name them (the count each needs and its reward).
class RefferalConstModel : public foundation::Bean {
public:
    using Target = foundation::ResultItem::Target;
    static constexpr int kTiers = 4;

    Target rewardRefferalType = Target::None;
    int reward_refferal_id = 0;
    BBNumber rewardRefferalCount;
    int reward_refferal_count1 = 0, reward_refferal_count2 = 0, reward_refferal_count3 = 0, reward_refferal_count4 = 0;
    Target rewardType1 = Target::None, rewardType2 = Target::None, rewardType3 = Target::None,
           rewardType4 = Target::None;
    int reward_id1 = 0, reward_id2 = 0, reward_id3 = 0, reward_id4 = 0;
    BBNumber rewardCount1, rewardCount2, rewardCount3, rewardCount4;

    BEAN_FIELDS(reward_refferal_id, reward_refferal_count1, reward_refferal_count2, reward_refferal_count3,
                reward_refferal_count4, reward_id1, reward_id2, reward_id3, reward_id4)
    /// The listed keys, then the kinds by name (None when absent or unknown) and the amounts as text (0 when absent).
    void setdata(const engine::Json& json) override;

    /// Tier 1 to 4: the referrals it needs, and its reward; 0 and None outside that range.
    int NeededCount(int tier) const;
    Target RewardType(int tier) const;
    int RewardId(int tier) const;
    BBNumber RewardCount(int tier) const;
};

/// The player's referral state: who referred them (0 while nobody), how many named them, and the tiers taken.
class PlayerRefferal : public foundation::Bean {
public:
    int refferal_id = 0;
    int total_refferal_count = 0;
    bool reward_recv1 = false, reward_recv2 = false, reward_recv3 = false, reward_recv4 = false;
    BEAN_FIELDS(refferal_id, total_refferal_count, reward_recv1, reward_recv2, reward_recv3, reward_recv4)

    /// Tier 1 to 4 has been taken.
    bool Received(int tier) const;
    /// Some tier not taken yet has its count reached, whether or not the tiers before it were taken.
    bool ableReceiveReward() const;
    /// The highest tier taken, 0 when none.
    int HighestReceived() const;
};

/// Another player as the referral screens show them.
class RefferalView : public foundation::Bean {
public:
    int info_id = 0;
    std::string player_name;
    int player_level = 0;
    int tag = 0;
    int64_t login_at = 0;
    engine::Ref<CaptainView> captainView;

    BEAN_FIELDS(info_id, player_name, player_level, tag, login_at)
    /// The listed keys, then the captain's looks from "captain_view" when it is an object.
    void setdata(const engine::Json& json) override;
};

using RefferalViewRef = engine::Ref<RefferalView>;

/// The referral table row, the player's referral state and the player's referrer, once named.
class RefferalDataSet {
public:
    /// The table set "refferal": a new row from "refferal_const_model" when "refferal_model_set" holds one, and the
    /// player's records forgotten; a set without "refferal_model_set" changes nothing.
    static void InitModel(const engine::Json& tables);
    /// The player data or a reply: the player's state, then the referrer.
    static void initRefferal(const engine::Json& json);
    /// A new state from "player_refferal"; none, and nothing changed, without it.
    static engine::Ref<PlayerRefferal> setPlayerRefferal(const engine::Json& json);
    /// The referrer from "refferal_view"; none, and nothing changed, without it.
    static RefferalViewRef setRefferalView(const engine::Json& json);

    static engine::Ref<RefferalConstModel> getRefferalConstModel() { return refferalConstModel; }
    static engine::Ref<PlayerRefferal> getPlayerRefferal() { return playerRefferal; }
    static RefferalViewRef getMyRefferalView() { return myRefferal; }

    /// A referral tier waits to be claimed: the red dots' rule; nothing waits while the state or the row is none.
    static bool AbleReceiveReward();

    /// A tier's look on the referral screen: 0 taken, 1 its count not reached, 2 claimable, 3 locked (the tier
    /// before it not taken).
    static int TierState(int tier);

    static void clear() {
        refferalConstModel = nullptr;
        playerRefferal = nullptr;
        myRefferal = nullptr;
    }

private:
    static inline engine::Ref<RefferalConstModel> refferalConstModel;
    static inline engine::Ref<PlayerRefferal> playerRefferal;
    static inline RefferalViewRef myRefferal;
};

}  // namespace features
