/*
 * Gives each moving part of the ship its own animation track, so parts can be started, sped up and
 * faded independently. At start it looks up the skeleton and the portal's animator among the
 * children and sets the looping tracks going; each update then copies the tunable fields into
 * them. Tracks 0 and 1 hold the screws, 2 and 3 the two flag poses, 4 and 5 the lamps, and 6 the
 * portal entry. The children are reached through handles, so calls do nothing once a child is
 * gone.
 */
#include "features/corvane/screens/ship/CorvaneAnimation.h"

#include "engine/scene/GameObject.h"
#include "foundation/core/Log.h"

namespace features {

void CorvaneAnimation::start() {
    if (!skeleton.alive())
        if (auto* s = gameObject().getComponentInChildren<engine::SkeletonAnimation>())
            skeleton = s->handle<engine::SkeletonAnimation>();
    if (!portal.alive())
        if (auto* a = gameObject().getComponentInChildren<engine::Animator>()) portal = a->handle<engine::Animator>();
    if (auto* a = portal.tryGet(); a && a->controller())
        for (auto& layer : a->controller()->layers)
            for (auto& state : layer.states)
                if (state.clip && state.clip->name == PORTAL_OPEN_CLIP) clipLength = state.clip->length;
    setOn(0, "screw_front", true);
    setOn(1, "screw_side", true);
    setOn(2, "flag_flutter", true);
    setOn(3, "flag_down", true);
    // The hanging flag starts invisible, so it cannot show at full weight before the first update
    // blends the two poses.
    if (auto* s = skeleton.tryGet(); s && s->valid())
        if (auto* t = s->state().current(3)) t->alpha = 0;
}

void CorvaneAnimation::setOn(int track, const char* name, bool loop) {
    auto* s = skeleton.tryGet();
    if (!s || !s->valid() || !s->hasAnimation(name)) return;
    if (!s->state().current(track)) foundation::Log::d("empty");
    s->state().setAnimation(track, name, loop);
}

void CorvaneAnimation::lamp(int track, const char* on, const char* off, bool lit) {
    auto* s = skeleton.tryGet();
    if (!s || !s->valid()) return;
    if (lit) {
        auto* t = s->state().current(track);
        // The lit loop is set only when the track is vacant, empty or playing another name; a loop
        // already running plays on undisturbed.
        if (!t || !t->animation || t->animationName() != on || t->isEmpty()) setOn(track, on, true);
    } else {
        setOn(track, off, true);
    }
}

void CorvaneAnimation::update() {
    auto* s = skeleton.tryGet();
    if (!s || !s->valid()) return;
    auto& state = s->state();
    for (int track : {0, 1})
        if (auto* t = state.current(track)) t->timeScale = screw_speed;
    if (auto* t = state.current(2)) {
        t->timeScale = flag_speed;
        t->alpha = flag_flutter;
    }
    // The two flag weights add up to 1: a flag_flutter of 0.25 gives track 2 an alpha of 0.25 and
    // track 3 one of 0.75.
    if (auto* t = state.current(3)) t->alpha = 1 - flag_flutter;
    lamp(4, "bulb_L", "bulb_L_OFF", L_ON);
    lamp(5, "bulb_S", "bulb_S_OFF", S_ON);
}

void CorvaneAnimation::openPortal() {
    if (auto* a = portal.tryGet()) a->setTrigger("open");
}

void CorvaneAnimation::closePortal() {
    if (auto* a = portal.tryGet()) a->setTrigger("end");
}

engine::Routine CorvaneAnimation::PortalDealy() {
    // With clipLength and portal_delay both at their default of 1, the entry animation is set
    // after two seconds.
    co_await engine::seconds(clipLength + portal_delay);
    setOn(6, "portal_in", false);
}

void CorvaneAnimation::shipSetupPose() {
    auto* s = skeleton.tryGet();
    if (!s || !s->valid()) return;
    s->state().setEmptyAnimation(6, 0.25f);
    s->skeleton().setToSetupPose();
}

}  // namespace features
