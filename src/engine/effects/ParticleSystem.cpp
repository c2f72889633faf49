/*
 * Runs a particle effect: update hands the frame's time to simulate, which ages and moves the
 * living particles, removes the expired ones and then emits new ones, and draw turns the rest into
 * rotated quads. The play, stop, pause and clear calls only change flags, the clock or the
 * particle list, on child systems too if asked, and the next simulate carries on from there.
 * Positions are kept in world units or in the object's own, so emit and draw must both test
 * worldSpace.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr float kDegreeInRadians = 3.14159265358979f / 180.f;

template <class F>
void eachSystem(GameObject& o, bool withChildren, F f) {
    if (!withChildren) {
        // Without children, only the one system that getComponent returns is reached, even if the
        // object has several.
        if (auto* p = o.getComponent<ParticleSystem>()) f(*p);
        return;
    }
    o.visit([&](GameObject& x) {
        for (auto* p : x.getComponents<ParticleSystem>()) f(*p);
        return true;
    });
}
}  // namespace

float ParticleSystem::pick(Range r) {
    // An empty or reversed range gives min and uses up no random number; the distribution itself
    // requires min <= max.
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(_random);
}

void ParticleSystem::play(bool withChildren) {
    eachSystem(gameObject(), withChildren, [](ParticleSystem& p) {
        if (p._paused) {
            p._paused = false;
            return;
        }
        // Reseeding makes every start repeat the same random sequence. The clock starts below zero
        // to count off the delay: with startDelay 0.5 it begins at -0.5.
        p._random.seed(p.randomSeed);
        p._time = -p.startDelay;
        p._emitCarry = 0;
        p._nextBurst = 0;
        p._emitting = true;
        p._notified = false;
    });
}

void ParticleSystem::stop(bool withChildren, bool clearToo) {
    eachSystem(gameObject(), withChildren, [clearToo](ParticleSystem& p) {
        p._emitting = false;
        p._paused = false;
        if (clearToo) p._particles.clear();
    });
}

void ParticleSystem::pause(bool withChildren) {
    eachSystem(gameObject(), withChildren, [](ParticleSystem& p) { p._paused = true; });
}

void ParticleSystem::clear(bool withChildren) {
    eachSystem(gameObject(), withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::onEnable() {
    _particles.clear();
    // play only resumes a paused system, so the flag is dropped first to get a full restart.
    _paused = false;
    if (playOnAwake) play(false);
}

void ParticleSystem::update() { simulate(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::emit(int count) {
    Vec3 origin = worldSpace ? gameObject().position() : Vec3{};
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        float a = (direction + pick({-coneAngle, coneAngle})) * kDegreeInRadians;
        // The square root spreads births evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float r = shapeRadius > 0 ? shapeRadius * std::sqrt(pick({0, 1})) : 0;
        float around = pick({0, 360}) * kDegreeInRadians;
        p.position = Vec2{origin.x, origin.y} + Vec2{std::cos(around) * r, std::sin(around) * r};
        p.velocity = Vec2{std::cos(a), std::sin(a)} * pick(startSpeed);
        // The floor keeps the division by lifetime in draw away from zero.
        p.lifetime = std::max(1e-3f, pick(startLifetime));
        p.size = pick(startSize);
        p.rotation = pick(startRotation);
        p.spin = pick(angularVelocity);
        p.color = startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0 || _paused) return;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        // Without the floor at 0, a drag of 5 over a step of 0.3 would give -0.5 and reverse the
        // motion.
        if (drag > 0) p.velocity = p.velocity * std::max(0.f, 1 - drag * dt);
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_emitting) {
        float before = _time;
        _time += dt;
        if (_time >= 0) {
            // Time spent in the start delay earns no particles: a step from -0.1 to 0.2 counts as
            // 0.2 seconds.
            float from = std::max(0.f, before);
            // Bursts of this pass, then the steady rate.
            while (_nextBurst < bursts.size() && bursts[_nextBurst].time < _time) {
                if (bursts[_nextBurst].time >= from || before < 0) emit(bursts[_nextBurst].count);
                ++_nextBurst;
            }
            // The fraction of a particle left over is carried on: at rate 10 and steps of 0.016
            // each pass adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            _emitCarry += rateOverTime * (_time - from);
            int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            emit(n);
            if (_time >= duration) {
                // A zero duration ends even when looping, since fmod by 0 gives no number.
                if (loop && duration > 0) {
                    _time = std::fmod(_time, duration);
                    _nextBurst = 0;
                } else {
                    _emitting = false;
                }
            }
        }
    }
    if (!_emitting && _particles.empty() && !_notified) {
        // Set before the event, so that a handler calling play can arm it again.
        _notified = true;
        onStopped(*this);
    }
}

void ParticleSystem::draw(DrawList& list) {
    if (_particles.empty()) return;
    const Mat4& m = world();
    TextureRef texture = sprite ? sprite->texture : Texture::white();
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    // The drawing values tint the particles ("_Color") and, with "_PowerInput" on, add a glow of that tint: "_Power"
    // is its strength and "_Ins" how much of the particle's own colour gives way to it.
    const auto& block = propertyBlock();
    Color tint = block.GetColor("_Color");
    bool glow = block.GetFloat("_PowerInput", 0) >= 0.5f;
    float power = block.GetFloat("_Power", 0), ins = std::clamp(block.GetFloat("_Ins", 0), 0.0f, 1.0f);
    for (auto& p : _particles) {
        float life = p.age / p.lifetime;
        float size = p.size * (sizeOverLifetime.empty() ? 1 : sizeOverLifetime.evaluate(life));
        Color c = color * p.color * Color::lerp(colorFrom, colorTo, life) * tint;
        if (glow) {
            // With own 0.8, t 0.6, ins 0.5 and power 0.2 this gives 0.4 + 0.42 = 0.82.
            auto lift = [&](float own, float t) { return std::min(1.0f, own * (1 - ins) + t * (ins + power)); };
            c = Color{lift(c.r, tint.r), lift(c.g, tint.g), lift(c.b, tint.b), c.a};
        }
        if (c.a <= 0 || size <= 0) continue;
        float cs = std::cos(p.rotation * kDegreeInRadians) * size / 2,
              sn = std::sin(p.rotation * kDegreeInRadians) * size / 2;
        // cs and sn already hold half the size, so at 0 degrees a size of 10 gives (-5,-5),
        // (5,-5), (5,5), (-5,5).
        Vec2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
        Vec2 q[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 local = p.position + corners[i];
            q[i] = worldSpace ? local : m.transformPoint(Vec3(local)).xy();
        }
        list.quad(texture, q, uv, c);
    }
}

}  // namespace engine
