#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class LayoutGroup;
}

namespace features {

/// The income of the held islands: how long the stationed parties have earned since the last claim against the cap,
/// today's earning allowance, what the held islands yield, and what waits to be claimed; the claim.
class PopupIslandRevenueReward : public UIBase {
    COMPONENT(PopupIslandRevenueReward)
public:
    using Target = foundation::ResultItem::Target;
    using RewardKey = std::pair<Target, int>;
    using Sums = std::map<RewardKey, BBNumber>;

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _countText);
    VIEW_OPTIONAL(engine::Label, _durationText);
    VIEW(engine::GameObject, _perHourSlotParent);
    VIEW(engine::GameObject, _pendingSlotParent);
    VIEW(SlotResultRewardBtn, _tempSlot);
    VIEW_OPTIONAL(SlotResultRewardBtn, _diffTempSlot);
    VIEW(engine::Button, _getBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _ruleBtn);
    VIEW_VALUE(float, _perHourRewardScale, 1);
    VIEW_VALUE(float, _pendingRewardScale, 1);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    static RewardKey MakeRewardKey(Target target, int rewardId) {
        return {target, target == Target::IslMeteorStone ? rewardId : 0};
    }
    /// Adds the members of a pending income text to the sums; what cannot be read is skipped.
    static void AppendPendingEntries(const std::string& text, Sums& sums);
    /// The earning seconds the label shows: never below 0 and never past the cap; a season without a cap (below
    /// one second) has nothing to earn, so it shows as reached at once.
    static int64_t EarnedSeconds(int64_t now, int64_t last, int64_t cap, bool stationed);
    void BuildTimer();
    void RefreshPendingIncome();
    void BuildPerHourRewards();
    void BuildPendingRewards();
    int shownPendingCount() const { return _shownPending; }

private:
    void OnClickGet();
    /// A party stationed or withdrawn changes both the earning time and what the held islands yield.
    void OnStationChanged();
    void ReturnCells(std::vector<SlotResultRewardBtn*>& shown, SlotPool<SlotResultRewardBtn>& pool);
    std::vector<SlotResultRewardBtn*> _perHourShown, _pendingShown, _diffShown;
    std::unique_ptr<SlotPool<SlotResultRewardBtn>> _perHourSlotPool, _pendingSlotPool, _diffSlotPool;
    engine::LayoutGroup *_perHourLayout = nullptr, *_pendingLayout = nullptr;
    engine::Vec2 _perHourBaseCellSize{}, _pendingBaseCellSize{};
    foundation::RemainTimer _timer;
    bool _refreshing = false;
    int _lastRefreshedMinute = -1;
    int _shownPending = 0;
};

}  // namespace features
