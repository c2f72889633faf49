#pragma once
#include <memory>
#include <optional>

#include "engine/animation/Tween.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Camera;
class GameObject;
class TrackKind;

/// A wish for where a brain's camera should be: a lens, a place (its own, or following a target), a noise that
/// shakes it, and a box the view must stay inside. Shown and hidden to choose it: the brain of its channel follows
/// the shown one of highest priority (the one shown last among equals).
class VirtualCamera : public Component {
    COMPONENT(VirtualCamera)
public:
    int channel = 0;
    int priority = 10;
    float orthographicSize = 640;
    float fieldOfView = 60;

    /// When set, the camera stands at the target's position plus the offset.
    Handle<GameObject> follow;
    Vec3 followOffset;
    /// Seconds in which the camera closes most of the way to a moving target; 0 keeps it on the target.
    float followDamping = 0;

    /// The shake: gains of the noise's amplitude (world units at gain 1) and frequency (waves a second at gain 1).
    float amplitudeGain = 0, frequencyGain = 0;
    float noiseAmplitude = 6, noiseFrequency = 10;

    /// The view stays inside this world box when set.
    std::optional<Rect> confiner;

    struct State {
        Vec3 position;
        float orthographicSize = 640;
        float fieldOfView = 60;
    };
    /// Where it wants the camera now, shake and confiner included, for an output camera like `lens`.
    State state(const Camera* lens, double noiseTime) const;
    uint64_t shownAt() const { return _shownAt; }

    VirtualCamera() = default;
    ~VirtualCamera() override;
    VirtualCamera(const VirtualCamera&) = delete;
    VirtualCamera& operator=(const VirtualCamera&) = delete;

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Vec3 _followed;
    bool _hasFollowed = false;
    uint64_t _shownAt = 0;
};

/// Moves the camera on its object to the live virtual camera of its channel, blending over `defaultBlend` seconds
/// whenever another one goes live.
class CameraBrain : public Component {
    COMPONENT(CameraBrain)
public:
    int channel = 0;
    float defaultBlend = 2;
    Ease blendEase = Ease::InOutSine;
    /// Blend and shake in real time, whatever the game's time scale.
    bool ignoreTimeScale = false;

    VirtualCamera* liveCamera() const;
    bool isBlending() const { return _blendTime < _blendDuration; }
    /// A timeline's shot: `to` mixed by `weight` over `from` takes the camera, whatever the priorities say.
    void setOverride(VirtualCamera* from, VirtualCamera* to, float weight);
    void clearOverride();
    /// The camera on this object that the brain drives.
    Camera* outputCamera() const;
    /// Computes and places the camera now (the late update does this every frame).
    void refresh(float delta);

protected:
    void lateUpdate() override;

private:
    VirtualCamera::State target(VirtualCamera* cam) const;
    Handle<VirtualCamera> _live;
    VirtualCamera::State _from, _current;
    bool _hasCurrent = false;
    float _blendTime = 0, _blendDuration = 0;
    double _noiseTime = 0;
    Handle<VirtualCamera> _overrideFrom, _overrideTo;
    float _overrideWeight = 0;
    bool _override = false;
};

/// Timeline tracks of camera shots: each clip names a virtual camera ("shot") that takes the bound brain while it
/// plays; overlapping clips blend by their weights.
std::unique_ptr<TrackKind> makeCameraShotTrackKind();

}  // namespace engine
