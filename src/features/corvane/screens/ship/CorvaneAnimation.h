#pragma once
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"

namespace features {

/// The flying ship in battle: its screws turn, its flag flutters or hangs, its two lamps glow or stay dark, and its
/// portal opens and closes when the ship's own animation asks.
class CorvaneAnimation : public engine::Component {
    COMPONENT(CorvaneAnimation)
public:
    VIEW_VALUE(float, portal_delay, 1.0f);
    VIEW_VALUE(float, screw_speed, 1.0f);
    VIEW_VALUE(float, flag_flutter, 1.0f);
    VIEW_VALUE(float, flag_speed, 1.0f);
    VIEW_VALUE(bool, L_ON, false);
    VIEW_VALUE(bool, S_ON, false);
    engine::Handle<engine::SkeletonAnimation> skeleton;
    engine::Handle<engine::Animator> portal;
    /// The length of the portal's opening clip "portal_open", read from the portal's animator when the ship
    /// starts; the asset's value stands while the animator has no such clip.
    VIEW_VALUE(float, clipLength, 1.0f);
    static constexpr const char* PORTAL_OPEN_CLIP = "portal_open";

    void openPortal();
    void closePortal();
    engine::Routine PortalDealy();
    void shipSetupPose();

protected:
    void start() override;
    void update() override;

private:
    void setOn(int track, const char* name, bool loop);
    void lamp(int track, const char* on, const char* off, bool lit);
};

}  // namespace features
