#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The period mission requests: the player's runs with their counts, one detail's claim, a day's claim-all, and a
/// score step's claim (whose reward is mailed).
class PeriodMissionLogic {
public:
    using Lines = std::function<void(const std::vector<foundation::ResultItemRef>&)>;

    static void Page(std::function<void()> cb);
    static void AfterPage(foundation::Response& res);
    static void ScoreReward(int periodMissionId, int scoreId, std::function<void()> cb);
    static void AfterScoreReward(foundation::Response& res);
    static void ClearDetail(int periodMissionId, int day, int detailId, Lines cb);
    static void AfterClearDetail(foundation::Response& res);
    static void ClearDetailAll(int periodMissionId, int day, Lines cb);
    static void AfterClearDetailAll(foundation::Response& res);

private:
    static inline std::function<void()> _pageCb, _scoreRewardCb;
    static inline Lines _clearDetailCb, _clearDetailAllCb;
};

}  // namespace features
