/*
 * Holds the referral table row, the player's referral progress and the view of their referrer, and
 * works out which reward tiers can be claimed. InitModel loads the table row and drops the
 * player's records, so initRefferal has to run after it to fill them again. The tier questions
 * combine both sides: the counts needed come from the table row, the total and the taken flags
 * from the player's state. Tiers are numbered from 1 throughout.
 */
#include "features/social/referral/data/RefferalDataSet.h"

namespace features {

using foundation::Bean;
using foundation::ResultItem;

namespace {

// A missing key gives None without reaching the parser.
ResultItem::Target targetAt(const engine::Json& json, const char* key) {
    return json.contains(key) ? ResultItem::parseTarget(json[key].asNullableText()) : ResultItem::Target::None;
}

/// An amount written as text (or, leniently, as a number); 0 when absent or unreadable.
BBNumber amountAt(const engine::Json& json, const char* key) {
    if (!json.contains(key)) return BBNumber();
    auto value = json[key];
    if (value.isNumber()) return BBNumber(value.asDouble());
    if (auto text = value.asNullableText()) return BBNumber(*text);
    return BBNumber();
}

}  // namespace

void RefferalConstModel::setdata(const engine::Json& json) {
    // The base call reads the fields listed in BEAN_FIELDS. The reward kinds and amounts are not
    // in that list, so they are converted by hand below.
    Bean::setdata(json);
    if (!json.isObject()) return;
    rewardRefferalType = targetAt(json, "reward_refferal_type");
    rewardRefferalCount = amountAt(json, "reward_refferal_count");
    rewardType1 = targetAt(json, "reward_type1");
    rewardType2 = targetAt(json, "reward_type2");
    rewardType3 = targetAt(json, "reward_type3");
    rewardType4 = targetAt(json, "reward_type4");
    rewardCount1 = amountAt(json, "reward_count1");
    rewardCount2 = amountAt(json, "reward_count2");
    rewardCount3 = amountAt(json, "reward_count3");
    rewardCount4 = amountAt(json, "reward_count4");
}

int RefferalConstModel::NeededCount(int tier) const {
    const int counts[] = {reward_refferal_count1, reward_refferal_count2, reward_refferal_count3,
                          reward_refferal_count4};
    // The range is tested before the array is indexed: tier 4 reads counts[3], while 0 or 5 gives
    // 0.
    return tier >= 1 && tier <= kTiers ? counts[tier - 1] : 0;
}

RefferalConstModel::Target RefferalConstModel::RewardType(int tier) const {
    const Target types[] = {rewardType1, rewardType2, rewardType3, rewardType4};
    return tier >= 1 && tier <= kTiers ? types[tier - 1] : Target::None;
}

int RefferalConstModel::RewardId(int tier) const {
    const int ids[] = {reward_id1, reward_id2, reward_id3, reward_id4};
    return tier >= 1 && tier <= kTiers ? ids[tier - 1] : 0;
}

BBNumber RefferalConstModel::RewardCount(int tier) const {
    // Pointers avoid copying four big numbers to return one.
    const BBNumber* counts[] = {&rewardCount1, &rewardCount2, &rewardCount3, &rewardCount4};
    return tier >= 1 && tier <= kTiers ? *counts[tier - 1] : BBNumber();
}

bool PlayerRefferal::Received(int tier) const {
    const bool taken[] = {reward_recv1, reward_recv2, reward_recv3, reward_recv4};
    // The range checks come first in the && chain, so an outside tier gives false without reading
    // the array.
    return tier >= 1 && tier <= RefferalConstModel::kTiers && taken[tier - 1];
}

int PlayerRefferal::HighestReceived() const {
    // Counts down so the first hit is the highest. Gaps do not matter: with tiers 1 and 3 taken
    // the result is 3.
    for (int tier = RefferalConstModel::kTiers; tier >= 1; --tier)
        if (Received(tier)) return tier;
    return 0;
}

bool PlayerRefferal::ableReceiveReward() const {
    auto model = RefferalDataSet::getRefferalConstModel();
    if (!model) return false;
    // With 5 referrals, needs of 1, 3, 5 and 10, and tiers 1 and 2 taken, tier 3 is the first
    // match and the answer is true.
    for (int tier = 1; tier <= RefferalConstModel::kTiers; ++tier)
        if (!Received(tier) && total_refferal_count >= model->NeededCount(tier)) return true;
    return false;
}

void RefferalView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The object test must come before the key lookup. Anything but an object leaves the look
    // null, replacing one set earlier.
    captainView = json.isObject() && json["captain_view"].isObject() ? Bean::makeBean<CaptainView>(json["captain_view"])
                                                                     : nullptr;
}

void RefferalDataSet::InitModel(const engine::Json& tables) {
    if (!tables.isObject() || !tables.contains("refferal_model_set")) return;
    auto set = tables["refferal_model_set"];
    if (set.isObject() && set["refferal_const_model"].isObject())
        refferalConstModel = Bean::makeBean<RefferalConstModel>(set["refferal_const_model"]);
    // Runs even when the set brought no usable row; in that case the earlier row stays and just
    // the player's records go.
    playerRefferal = nullptr;
    myRefferal = nullptr;
}

void RefferalDataSet::initRefferal(const engine::Json& json) {
    // The two steps are independent, so a reply may carry either record alone and the other keeps
    // its value.
    setPlayerRefferal(json);
    setRefferalView(json);
}

engine::Ref<PlayerRefferal> RefferalDataSet::setPlayerRefferal(const engine::Json& json) {
    if (!json.isObject() || !json["player_refferal"].isObject()) return nullptr;
    // A new object replaces the old one, so a reference taken earlier still shows the old state.
    playerRefferal = Bean::makeBean<PlayerRefferal>(json["player_refferal"]);
    return playerRefferal;
}

RefferalViewRef RefferalDataSet::setRefferalView(const engine::Json& json) {
    if (!json.isObject() || !json["refferal_view"].isObject()) return nullptr;
    myRefferal = Bean::makeBean<RefferalView>(json["refferal_view"]);
    return myRefferal;
}

bool RefferalDataSet::AbleReceiveReward() { return playerRefferal && playerRefferal->ableReceiveReward(); }

int RefferalDataSet::TierState(int tier) {
    auto state = playerRefferal;
    auto model = refferalConstModel;
    if (!state || !model) return 3;
    if (state->Received(tier)) return 0;
    // Tier 1 has no tier before it, so it is never locked once the data is there. With needs of 3
    // and 5, tier 1 taken and 4 referrals, tier 2 gives 1 and tier 3 gives 3; a fifth referral
    // turns tier 2 into 2.
    if (tier == 1 || state->Received(tier - 1)) return state->total_refferal_count >= model->NeededCount(tier) ? 2 : 1;
    return 3;
}

}  // namespace features
