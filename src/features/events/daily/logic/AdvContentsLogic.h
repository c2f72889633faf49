#pragma once
#include <functional>
#include <vector>

#include "features/events/daily/data/AdvContentsDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The ad-reward contents' requests: a spin of the wheel, the full stamp card's reward, a fresh ad state, and the
/// ad mail's cash.
class AdvContentsLogic {
public:
    using Lines = std::vector<foundation::ResultItemRef>;
    static void FortuneWheel(AdvContentsDataSet::FortuneWheelType type,
                             std::function<void(foundation::ResultItemRef)> cb);
    /// The full card's reward: after a lost or broken reply the holdings and then the card are asked again, and
    /// `failed` runs.
    static void getStampReward(std::function<void(const Lines&)> cb, std::function<void()> failed);
    static void getPlayerAdv(std::function<void()> cb);
    static void AdvMail(std::function<void(const Lines&)> cb);

    static void AfterFortuneWheel(foundation::Response& res);
    static void AfterGetStampReward(foundation::Response& res);
    static void AfterGetPlayerAdv(foundation::Response& res);
    static void AfterAdvMail(foundation::Response& res);

private:
    static inline std::function<void(foundation::ResultItemRef)> _fortuneWheelCb;
    static inline std::function<void(const Lines&)> _stampRewardCb, _advMailCb;
    static inline std::function<void()> _playerAdvCb;
};

}  // namespace features
