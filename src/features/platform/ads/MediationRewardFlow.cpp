/*
 * Each operation first checks the state it is allowed to leave and otherwise changes nothing, so a
 * late or repeated call cannot move the video out of turn. The path runs Idle, Loading, Ready,
 * Showing and back to Idle.
 */
#include "features/platform/ads/MediationRewardFlow.h"

namespace platform {

bool MediationRewardFlow::TryBeginLoad() {
    if (_state != FlowState::Idle) return false;
    _state = FlowState::Loading;
    return true;
}

void MediationRewardFlow::MarkLoaded() {
    if (_state == FlowState::Loading) _state = FlowState::Ready;
}

void MediationRewardFlow::MarkLoadFailed() {
    if (_state == FlowState::Loading) _state = FlowState::Idle;
}

void MediationRewardFlow::DiscardReadyAd() {
    if (_state == FlowState::Ready) _state = FlowState::Idle;
}

bool MediationRewardFlow::TryBeginShow() {
    if (_state != FlowState::Ready) return false;
    // Cleared here and not in CompleteShow, so a show's outcome stays readable until the next one
    // begins.
    IsShowFinished = false;
    WasRewardVerified = false;
    _state = FlowState::Showing;
    return true;
}

bool MediationRewardFlow::AcceptReward(bool isVerified) {
    if (_state != FlowState::Showing || !isVerified || WasRewardVerified) return false;
    WasRewardVerified = true;
    return true;
}

void MediationRewardFlow::CompleteShow() {
    if (_state != FlowState::Showing) return;
    _state = FlowState::Idle;
    IsShowFinished = true;
}

}  // namespace platform
