/*
 * Fills one row of a ranking reward table from a RookieKingRewardListModel. MakeParam wraps the
 * model in a parameter, OnActivate unwraps it, and buildRookie copies its reward columns into
 * plain Reward entries. buildRange then draws the rank text and the four slots from those entries
 * alone, so it does not depend on the model's type.
 */
#include "features/events/contents/screens/SlotEventRankingRewardList.h"

#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Locale;
using foundation::Log;

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<RookieKingRewardListModel>& row) {
    auto p = ::makeParam();
    p->set("rookieModel", row);
    return p;
}

std::array<SlotResultRewardBtn*, SlotEventRankingRewardList::RewardCount> SlotEventRankingRewardList::rewardSlots() {
    // The order is the reward order: entry k of a row's rewards is drawn in slot k.
    return {&*_slotReward1, &*_slotReward2, &*_slotReward3, &*_slotReward4};
}

void SlotEventRankingRewardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    // isInit keeps a slot that has already been set up from being created a second time.
    for (auto* slot : rewardSlots())
        if (!slot->isInit) slot->OnCreate();
}

void SlotEventRankingRewardList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    std::string keys;
    for (const auto& key : param.values().keys()) keys += (keys.empty() ? "" : ",") + key;
    Log::i("SlotEventRankingRewardList.OnActivate keys: " + keys);
    // The key must match the one MakeParam sets; without it the row is left undrawn.
    if (auto rookie = param.getOr<engine::Ref<RookieKingRewardListModel>>("rookieModel", nullptr)) buildRookie(*rookie);
}

std::string SlotEventRankingRewardList::RangeText(int minRank, int maxRank) {
    // Ranks 1 to 1 take the one-number text, ranks 4 to 10 the two-number one.
    if (minRank == maxRank) return Locale::getValue("RANKING_REWARD_A", std::to_string(minRank));
    return Locale::getValue("RANKING_REWARD_B", std::to_string(minRank), std::to_string(maxRank));
}

void SlotEventRankingRewardList::buildRookie(const RookieKingRewardListModel& row) {
    Log::i("SlotEventRankingRewardList.buildRookie id=" + std::to_string(row.id) +
           " min=" + std::to_string(row.min_rank) + " max=" + std::to_string(row.max_rank));
    std::array<Reward, RewardCount> rewards;
    for (int k = 0; k < RewardCount; ++k)
        rewards[static_cast<size_t>(k)] = {row.reward_target[k], row.reward_id[k], row.reward_amount[k]};
    buildRange(row.min_rank, row.max_rank, rewards);
}

void SlotEventRankingRewardList::buildRange(int minRank, int maxRank, const std::array<Reward, RewardCount>& rewards) {
    _infoText->setText(RangeText(minRank, maxRank));
    auto slots = rewardSlots();
    for (size_t k = 0; k < slots.size(); ++k) {
        const auto& reward = rewards[k];
        bool shown = reward.amount > 0;
        // Set both ways, so a reused row shows its slots again. Amounts 5, 0, 3, 0 leave slots 1
        // and 3 visible, with no closing up.
        slots[k]->gameObject().setActive(shown);
        if (shown) slots[k]->BuildInfo(reward.target, reward.id, BBNumber(reward.amount));
    }
}

}  // namespace features
