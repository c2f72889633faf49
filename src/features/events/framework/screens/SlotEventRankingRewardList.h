#pragma once
#include <array>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SlotPool.h"

namespace features {

struct AbyssRankingDailyRewardModel;
struct AbyssRankingRewardBase;
struct AbyssRankingRewardModel;
struct EventSeasonalAllRewardModel;
struct EventSeasonalDailyRewardModel;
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

    /// {"seasonDailyModel"}: a daily band of the seasonal ranking.
    static ParamRef MakeParam(const engine::Ref<EventSeasonalDailyRewardModel>& row);
    /// {"seasonAllModel"}: a band of the whole seasonal ranking.
    static ParamRef MakeParam(const engine::Ref<EventSeasonalAllRewardModel>& row);
    /// {"abyssRankingDailyModel"}: a daily band of the abyss ranking.
    static ParamRef MakeParam(const engine::Ref<AbyssRankingDailyRewardModel>& row);
    /// {"abyssRankingModel"}: a season band of the abyss ranking.
    static ParamRef MakeParam(const engine::Ref<AbyssRankingRewardModel>& row);
    /// {"islandsRewardModel"}: a band of the islands' ranking.
    static ParamRef MakeParam(const engine::Ref<IslandsRankingRewardModel>& row);
    /// {"rookieModel"}: a band of the newcomer contest.
    static ParamRef MakeParam(const engine::Ref<RookieKingRewardListModel>& row);
    /// The text of the ranks a row covers: one rank, or the first and the last.
    static std::string RangeText(int minRank, int maxRank);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void buildSeasonalDaily(const EventSeasonalDailyRewardModel& row);
    void buildSeasonalAll(const EventSeasonalAllRewardModel& row);
    void buildAbyss(const AbyssRankingRewardModel& row);
    void buildAbyss(const AbyssRankingDailyRewardModel& row);
    void buildIslands(const IslandsRankingRewardModel& row);
    void buildRookie(const RookieKingRewardListModel& row);
    /// The reward slots in their order.
    std::array<SlotResultRewardBtn*, 4> rewardSlots();

private:
    static std::array<Reward, 4> RewardsOf(const AbyssRankingRewardBase& row);
    /// A row of a rank range: the range, then each reward with an amount.
    void buildRange(int minRank, int maxRank, const std::array<Reward, 4>& rewards);
};

}  // namespace features
