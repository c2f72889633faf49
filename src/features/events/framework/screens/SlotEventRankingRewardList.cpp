#include "features/events/framework/screens/SlotEventRankingRewardList.h"

#include "features/contents/islands/data/IslandsBeans.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "foundation/core/Locale.h"

namespace features {

using foundation::Locale;

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<IslandsRankingRewardModel>& row) {
    auto p = makeParam();
    if (row) p->set("islandsRewardModel", row);
    return p;
}

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<RookieKingRewardListModel>& row) {
    auto p = makeParam();
    if (row) p->set("rookieModel", row);
    return p;
}

std::string SlotEventRankingRewardList::RangeText(int minRank, int maxRank) {
    if (minRank == maxRank) return Locale::getValue("RANKING_REWARD_A", std::to_string(minRank));
    return Locale::getValue("RANKING_REWARD_B", std::to_string(minRank), std::to_string(maxRank));
}

void SlotEventRankingRewardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    for (auto* slot : {&*_slotReward1, &*_slotReward2, &*_slotReward3, &*_slotReward4})
        if (!slot->isInit) slot->OnCreate();
}

void SlotEventRankingRewardList::OnActivate(const UIParam& param) {
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    if (auto row = param.getOr<engine::Ref<RookieKingRewardListModel>>("rookieModel", nullptr))
        buildRookie(*row);
    else if (auto row = param.getOr<engine::Ref<IslandsRankingRewardModel>>("islandsRewardModel", nullptr))
        buildIslands(*row);
}

void SlotEventRankingRewardList::buildRookie(const RookieKingRewardListModel& row) {
    std::array<Reward, 4> rewards;
    for (int k = 0; k < RookieKingRewardListModel::RewardCount && k < 4; ++k)
        rewards[static_cast<size_t>(k)] = {row.reward_target[k], row.reward_id[k], row.reward_amount[k]};
    buildRange(row.min_rank, row.max_rank, rewards);
}

void SlotEventRankingRewardList::buildIslands(const IslandsRankingRewardModel& row) {
    buildRange(row.min_rank, row.max_rank,
               {Reward{row.reward_target1, row.reward_id1, row.reward_amount1},
                Reward{row.reward_target2, row.reward_id2, row.reward_amount2},
                Reward{row.reward_target3, row.reward_id3, row.reward_amount3},
                Reward{row.reward_target4, row.reward_id4, row.reward_amount4}});
}

void SlotEventRankingRewardList::buildRange(int minRank, int maxRank, const std::array<Reward, 4>& rewards) {
    _infoText->setText(RangeText(minRank, maxRank));
    SlotResultRewardBtn* slots[] = {&*_slotReward1, &*_slotReward2, &*_slotReward3, &*_slotReward4};
    for (size_t k = 0; k < rewards.size(); ++k) {
        bool shown = rewards[k].amount > 0;
        slots[k]->gameObject().setActive(shown);
        if (shown)
            slots[k]->BuildInfo(rewards[k].target, rewards[k].id, BBNumber(static_cast<double>(rewards[k].amount)));
    }
}

}  // namespace features
