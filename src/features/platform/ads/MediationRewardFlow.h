#pragma once
#include "engine/core/Enum.h"

namespace platform {

ENUM(FlowState, int, Idle = 0, Loading = 1, Ready = 2, Showing = 3)

/// The state of the one rewarded video of the mediation manager: loading, ready, showing, and whether the show
/// has finished and its reward was verified. No other change of state exists than the operations below.
class MediationRewardFlow {
public:
    bool TryBeginLoad();
    void MarkLoaded();
    void MarkLoadFailed();
    void DiscardReadyAd();
    bool TryBeginShow();
    bool AcceptReward(bool isVerified);
    void CompleteShow();
    void TimeoutShow() { CompleteShow(); }

    FlowState state() const { return _state; }
    bool IsLoading() const { return _state == FlowState::Loading; }
    bool IsReady() const { return _state == FlowState::Ready; }
    bool IsShowing() const { return _state == FlowState::Showing; }
    bool IsShowFinished = false;
    bool WasRewardVerified = false;

private:
    FlowState _state = FlowState::Idle;
};

}  // namespace platform
