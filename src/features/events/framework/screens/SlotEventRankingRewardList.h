#pragma once
#include <array>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SlotPool.h"

namespace features {

struct IslandsRankingRewardModel;
struct RookieKingRewardListModel;

/// One row of a ranking's reward table: the ranks it covers and up to four rewards. Each kind of reward table
/// has its own parameter key and builder.
class SlotEventRankingRewardList : public CustomSlotInterface {
    COMPONENT(SlotEventRankingRewardList)
public:
    VIEW(engine::Label, _infoText);
    VIEW(SlotResultRewardBtn, _slotReward1);
    VIEW(SlotResultRewardBtn, _slotReward2);
    VIEW(SlotResultRewardBtn, _slotReward3);
    VIEW(SlotResultRewardBtn, _slotReward4);

    /// One reward of a range row.
    struct Reward {
        foundation::ResultItemTarget target = foundation::ResultItemTarget::None;
        int id = 0;
        int64_t amount = 0;
    };

    static ParamRef MakeParam(const engine::Ref<IslandsRankingRewardModel>& row);
    /// {"rookieModel"}: a band of the newcomer contest.
    static ParamRef MakeParam(const engine::Ref<RookieKingRewardListModel>& row);
    /// The text of the ranks a row covers: one rank, or the first and the last.
    static std::string RangeText(int minRank, int maxRank);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void buildIslands(const IslandsRankingRewardModel& row);
    void buildRookie(const RookieKingRewardListModel& row);

private:
    /// A row of a rank range: the range, then each reward with an amount.
    void buildRange(int minRank, int maxRank, const std::array<Reward, 4>& rewards);
};

}  // namespace features
