/*
 * Picks one enabled virtual camera for each brain and drives the brain's own object and lens
 * toward it. Enabled cameras stand in one shared list, each with a stamp. A brain's late update
 * chooses the live one, asks for its state, mixes that with the state the blend started from, and
 * writes the result out. A timeline mixer can bypass the choice through setOverride until
 * clearOverride hands the camera back with a blend.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Starts at 1, so a stamp of 0 means the camera was never enabled.
uint64_t nextStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}

/// The virtual cameras that are enabled now, so that choosing the live one walks no scene.
std::vector<VirtualCamera*>& enabledVirtualCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

/// A smooth wobble in -1..1 from two waves, different per axis; the same time gives the same shake.
float wobble(double t, float phase) {
    // The weights 0.6 and 0.4 sum to 1, which keeps the result in range; the 1.73 ratio makes the
    // combined pattern repeat only after 100 units of `t`.
    constexpr double twoPi = 6.283185307179586;
    return static_cast<float>(0.6 * std::sin(twoPi * t + phase) + 0.4 * std::sin(twoPi * 1.73 * t + 2.1 * phase));
}

VirtualCamera::State mix(const VirtualCamera::State& a, const VirtualCamera::State& b, float k) {
    return {a.position + (b.position - a.position) * k, lerp(a.orthographicSize, b.orthographicSize, k),
            lerp(a.fieldOfView, b.fieldOfView, k)};
}
}  // namespace

// The list holds raw pointers, so a camera must leave it before it dies, even when it was not
// disabled first; erasing an absent one does nothing.
VirtualCamera::~VirtualCamera() { std::erase(enabledVirtualCameras(), this); }

void VirtualCamera::onDisable() { std::erase(enabledVirtualCameras(), this); }

void VirtualCamera::onEnable() {
    // Keeps one entry per camera however often it is enabled; the stamp below is renewed each time
    // all the same.
    if (std::find(enabledVirtualCameras().begin(), enabledVirtualCameras().end(), this) ==
        enabledVirtualCameras().end())
        enabledVirtualCameras().push_back(this);
    _shownAt = nextStamp();
    // Makes a camera shown again start on its target instead of gliding from where it stood when
    // hidden.
    _hasFollowed = false;
}

void VirtualCamera::lateUpdate() {
    auto* target = follow.tryGet();
    if (!target) return;
    Vec3 want = target->position() + followOffset;
    if (!_hasFollowed || followDamping <= 0) {
        _followed = want;
        _hasFollowed = true;
        return;
    }
    // Closes about 95 % of the gap in `followDamping` seconds, whatever the frame rate.
    float k = 1 - std::exp(-3 * Time::deltaTime / followDamping);
    _followed = _followed + (want - _followed) * k;
}

VirtualCamera::State VirtualCamera::state(const Camera* lens, double noiseTime) const {
    State s;
    s.orthographicSize = orthographicSize;
    s.fieldOfView = fieldOfView;
    // Until the first late update after enabling, `_followed` may be stale, so the undamped place
    // is used.
    s.position =
        follow.tryGet() ? (_hasFollowed ? _followed : follow->position() + followOffset) : gameObject().position();
    if (confiner) {
        // The orthographic size is half the view's height: 640 gives half extents of 360 by 640.
        Vec2 half{orthographicSize * 720.f / 1280.f, orthographicSize};
        if (lens && !lens->orthographic) {
            constexpr float rad = 3.14159265358979f / 180.f;
            // Perspective extents are measured at the plane z = 0: from z = -10 with a field of
            // view of 60, about 3.25 by 5.77. The floor keeps the distance positive for a camera
            // on or past that plane.
            float dz = std::max(1e-3f, -s.position.z);
            half = {dz * std::tan(fieldOfView * rad / 2) * 720.f / 1280.f, dz * std::tan(fieldOfView * rad / 2)};
        }
        const Rect& r = *confiner;
        auto clampAxis = [](float v, float lo, float hi, float halfSize) {
            // A box narrower than the view has no valid range to clamp to, so the view is centred.
            // With a half size of 360, a box 0..1000 allows 360..640, while 0..700 gives 350.
            if (hi - lo <= 2 * halfSize) return (lo + hi) / 2;
            return std::clamp(v, lo + halfSize, hi - halfSize);
        };
        s.position.x = clampAxis(s.position.x, r.x, r.xMax(), half.x);
        s.position.y = clampAxis(s.position.y, r.y, r.yMax(), half.y);
    }
    if (amplitudeGain != 0 && frequencyGain != 0) {
        double t = noiseTime * noiseFrequency * frequencyGain;
        float a = noiseAmplitude * amplitudeGain;
        s.position.x += a * wobble(t, 0.3f);
        s.position.y += a * wobble(t, 1.9f);
    }
    return s;
}

VirtualCamera* CameraBrain::liveCamera() const {
    // Each enabling stamps a camera afresh, so among equal priorities the one shown last wins whatever the order.
    VirtualCamera* best = nullptr;
    for (auto* v : enabledVirtualCameras()) {
        if (!v->isActiveAndEnabled() || v->channel != channel) continue;
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->shownAt() > best->shownAt()))
            best = v;
    }
    return best;
}

Camera* CameraBrain::outputCamera() const { return gameObject().getComponent<Camera>(); }

void CameraBrain::setOverride(VirtualCamera* from, VirtualCamera* to, float weight) {
    // Handles rather than pointers, as a shot's camera may be destroyed before the next refresh
    // reads them.
    _overrideFrom = from ? from->handle<VirtualCamera>() : Handle<VirtualCamera>{};
    _overrideTo = to ? to->handle<VirtualCamera>() : Handle<VirtualCamera>{};
    _overrideWeight = clamp01(weight);
    _override = true;
}

void CameraBrain::clearOverride() {
    // The shot mixer calls this on every frame without a shot; going on would restart the blend
    // each time.
    if (!_override) return;
    _override = false;
    // Back to the live camera with a blend from wherever the shot left the camera.
    _from = _current;
    _blendTime = 0;
    _blendDuration = defaultBlend;
    _live = liveCamera() ? liveCamera()->handle<VirtualCamera>() : Handle<VirtualCamera>{};
}

VirtualCamera::State CameraBrain::target(VirtualCamera* cam) const {
    if (!cam) return _current;
    return cam->state(outputCamera(), _noiseTime);
}

void CameraBrain::lateUpdate() { refresh(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime); }

void CameraBrain::refresh(float delta) {
    _noiseTime += delta;
    Camera* out = outputCamera();
    // The first blend needs a starting state, so it is taken from where the object and its lens
    // are now.
    if (!_hasCurrent) {
        _current = {gameObject().position(), out ? out->orthographicSize : 640.f, out ? out->fieldOfView : 60.f};
        _hasCurrent = true;
    }
    if (_override) {
        auto* a = _overrideFrom.tryGet();
        auto* b = _overrideTo.tryGet();
        // With one camera left, it stands in for both ends; with neither, the picture holds at
        // `_current`.
        if (a || b) {
            VirtualCamera::State sa = target(a ? a : b), sb = target(b ? b : a);
            _current = mix(sa, sb, b ? _overrideWeight : 0);
        }
    } else {
        VirtualCamera* live = liveCamera();
        if (live != _live.tryGet()) {
            // With no live camera before and no blend set up yet, the opening camera is taken at
            // once.
            bool first = !_live.tryGet() && _blendDuration == 0 && _blendTime == 0;
            _live = live ? live->handle<VirtualCamera>() : Handle<VirtualCamera>{};
            // Starting from the current picture, not the old camera's state, lets a change in
            // mid-blend go on without a jump.
            _from = _current;
            _blendTime = 0;
            _blendDuration = first ? 0 : defaultBlend;
        }
        if (live) {
            VirtualCamera::State want = target(live);
            // This test also keeps a zero duration out of the division. The target state is
            // computed anew each frame, so the blend tracks a moving camera.
            if (_blendTime < _blendDuration) {
                _blendTime += delta;
                float k = ease(blendEase, clamp01(_blendTime / _blendDuration));
                _current = mix(_from, want, k);
            } else {
                _current = want;
            }
        }
    }
    // Written even when no camera is live, so moves made to this object by other code are
    // overwritten at the next refresh.
    gameObject().setPosition(_current.position);
    if (out) {
        out->orthographicSize = _current.orthographicSize;
        out->fieldOfView = _current.fieldOfView;
    }
}

namespace {
class CameraShotMixer : public TrackMixer {
public:
    void processFrame(TimelineDirector& director, GameObject* binding, std::span<const MixerInput> inputs) override {
        auto* brain = binding ? binding->getComponent<CameraBrain>() : nullptr;
        if (!brain) return;
        // The two heaviest shots: the later one blends in over the earlier.
        const MixerInput* first = nullptr;
        const MixerInput* second = nullptr;
        for (auto& in : inputs) {
            if (in.weight <= 0) continue;
            if (!first)
                first = &in;
            else if (!second)
                second = &in;
        }
        if (!first) {
            brain->clearOverride();
            return;
        }
        VirtualCamera* a = shot(director, *first->clip);
        if (!second) {
            // A lone shot takes the camera fully, whatever its own weight.
            brain->setOverride(a, a, 1);
            return;
        }
        // The second weight alone sets the mix: 0.3 gives 70 % of the first shot and 30 % of the
        // second.
        brain->setOverride(a, shot(director, *second->clip), second->weight);
    }
    void onStop(TimelineDirector&, GameObject* binding) override {
        if (auto* brain = binding ? binding->getComponent<CameraBrain>() : nullptr) brain->clearOverride();
    }

private:
    VirtualCamera* shot(TimelineDirector& director, const TimelineClip& clip) {
        std::string name = clip.settings.at("shot").asText();
        // Shots are often hidden until a timeline takes them, so hidden objects count.
        GameObject* o = director.gameObject().find(name);
        // Searched only when the director's own lookup found nothing; the first match in scene and
        // root order wins.
        for (Scene* s : World::scenes())
            for (auto& r : s->roots())
                if (!o) o = r->findDeep(name, true);
        auto* v = o ? o->getComponent<VirtualCamera>() : nullptr;
        if (!v) Log::w("[Timeline] {}: no virtual camera {} for a shot", director.gameObject().path(), name);
        return v;
    }
};

class CameraShotKind : public TrackKind {
    std::unique_ptr<TrackMixer> createMixer(const TimelineTrack& t) override {
        return std::make_unique<CameraShotMixer>();
    }
};
}  // namespace

std::unique_ptr<TrackKind> makeCameraShotTrackKind() { return std::make_unique<CameraShotKind>(); }

}  // namespace engine
