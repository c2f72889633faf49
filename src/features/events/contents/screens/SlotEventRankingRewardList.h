#pragma once
#include <array>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SlotPool.h"

namespace features {

struct RookieKingRewardListModel;

/// One row of a ranking's reward table: the ranks it covers and up to four rewards. The contents' reward popups
/// fill their lists with it, each handing its own kind of row.
class SlotEventRankingRewardList : public CustomSlotInterface {
    COMPONENT(SlotEventRankingRewardList)
public:
    static constexpr int RewardCount = 4;
    VIEW(engine::Label, _infoText);
    VIEW(SlotResultRewardBtn, _slotReward1);
    VIEW(SlotResultRewardBtn, _slotReward2);
    VIEW(SlotResultRewardBtn, _slotReward3);
    VIEW(SlotResultRewardBtn, _slotReward4);

    /// {"rookieModel"}: a band of the newcomer contest.
    static ParamRef MakeParam(const engine::Ref<RookieKingRewardListModel>& row);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void buildRookie(const RookieKingRewardListModel& row);

    /// A band of ranks: "rank n" for a band of one, "ranks n to m" otherwise.
    static std::string RangeText(int minRank, int maxRank);

private:
    struct Reward {
        foundation::ResultItemTarget target = foundation::ResultItemTarget::None;
        int id = 0;
        int64_t amount = 0;
    };
    /// The range text, then each reward with an amount above 0 in its place; the others hidden.
    void buildRange(int minRank, int maxRank, const std::array<Reward, RewardCount>& rewards);
    std::array<SlotResultRewardBtn*, RewardCount> rewardSlots();
};

}  // namespace features
