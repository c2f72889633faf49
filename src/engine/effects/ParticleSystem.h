#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/animation/KeyCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Sparks, dust, rays and flowing bits, in the world or on a screen. It emits for `duration` seconds (for ever when
/// looping), by a rate and by bursts, from a point or a circle into a cone; each particle lives its lifetime while
/// its speed, gravity, size and colour change. It simulates whether drawn or not, and starts again whenever its
/// object is shown again when `playOnAwake` is set. `onStopped` is raised once the emission has ended and the last
/// particle has died.
class ParticleSystem : public Graphic {
    COMPONENT(ParticleSystem)
public:
    struct Range {
        float min = 0, max = 0;
    };
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    Range startLifetime{1, 1};
    Range startSpeed{100, 100};
    Range startSize{10, 10};
    Range startRotation{0, 0};
    Range angularVelocity{0, 0};
    Color startColor{1, 1, 1, 1};
    /// Multiplies the start colour from the particle's birth (0) to its death (1).
    Color colorFrom{1, 1, 1, 1}, colorTo{1, 1, 1, 1};
    /// Size factor over the particle's life 0..1; empty keeps the start size.
    KeyCurve sizeOverLifetime;
    Vec2 gravity;
    /// Speed lost per second, as a share (0 keeps it).
    float drag = 0;
    /// Particles a second, and bursts of a count at a time into each pass.
    float rateOverTime = 10;
    struct Burst {
        float time = 0;
        int count = 1;
    };
    std::vector<Burst> bursts;
    /// Emission: from a circle of this radius (0: a point), in a cone of this half angle (degrees) around
    /// `direction` degrees (90 is up); 180 sends them every way.
    float shapeRadius = 0;
    float coneAngle = 25;
    float direction = 90;
    int maxParticles = 200;
    /// Particles stay where they were born when the object moves; off, they move with it.
    bool worldSpace = false;
    bool unscaledTime = false;
    uint32_t randomSeed = 1;
    /// The picture of one particle; a soft square of colour without one.
    SpriteRef sprite;

    /// Starts (again) from the beginning, with the systems of the children; a paused system goes on from where it
    /// was paused instead.
    void play(bool withChildren = true);
    /// Holds the particles and the clock where they are, with the systems of the children.
    void pause(bool withChildren = true);
    bool isPaused() const { return _paused; }
    /// Ends the emission; the particles live out their lives, unless `clear`.
    void stop(bool withChildren = true, bool clear = false);
    /// Removes every particle at once.
    void clear(bool withChildren = true);
    bool isPlaying() const { return _emitting; }
    /// Emitting, or particles still alive.
    bool isAlive() const { return _emitting || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Emits `count` particles now.
    void emit(int count);
    /// Moves the simulation on; the update does this every frame.
    void simulate(float delta);

    Event<ParticleSystem&> onStopped;

    void draw(DrawList& list) override;

protected:
    void onEnable() override;
    void update() override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
        Color color;
    };
    float pick(Range r);
    std::vector<Particle> _particles;
    std::mt19937 _random{1};
    float _time = 0, _emitCarry = 0;
    bool _emitting = false, _notified = true, _paused = false;
    size_t _nextBurst = 0;
};

}  // namespace engine
