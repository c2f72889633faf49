#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

/// The three reward slots of the idle reward popups, metal, magicite and essence, in that order, taken once from
/// the popup's slot template.
class IdleRewardSlots {
public:
    void create(engine::GameObject& parent, engine::GameObject& templateObject);
    void show(const features::IdleRewardDataSet::Amounts& amounts);
    features::SlotResultRewardBtn* slot(foundation::ResultItem::Target target) const;

    /// The time gathered since the last collection, capped at the maximum, written to `timeText` with the max mark
    /// once it is full, and the three amounts it pays. With a timer, the display counts on each second until full.
    static int64_t BuildAccumulated(engine::Label& timeText, IdleRewardSlots& slots, foundation::RemainTimer* timer);
    /// The last collection's reward list; `isAdv` marks one that an advert paid for.
    static void ShowBaseRewardList(bool isAdv = false);
    /// How a collection of the gathered reward ends, from the voyage log, the collect-at-once popup or the login's
    /// own: its reward list, then the news on which the resource bar starts its idle signals again.
    static void ShowCollected();

private:
    std::unique_ptr<SlotPool<features::SlotResultRewardBtn>> _slotPool;
    std::map<foundation::ResultItem::Target, features::SlotResultRewardBtn*> _rewardSlotDic;
};
