#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The bingo board's requests: open a cell, claim the achievement steps reached, move on to the next board.
class BingoLogic {
public:
    using RewardCb = std::function<void(const std::vector<foundation::ResultItemRef>&)>;
    static void BingoOpen(int objId, RewardCb cb);
    static void GetAchieveReward(RewardCb cb);
    static void NextStage();

    static void AfterBingoOpen(foundation::Response& res);
    static void AfterGetAchieveReward(foundation::Response& res);
    static void AfterNextStage(foundation::Response& res);

private:
    static inline RewardCb _openCb, _achieveCb;
};

}  // namespace features
