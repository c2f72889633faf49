#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/core/BBNumber.h"

namespace engine {
class Animator;
struct Sprite;
class ParticleSystem;
}  // namespace engine

namespace features {

/// The burst of metal (or magicite, or holiday cookies) that flies from a defeated monster to the counter after a
/// stage win. The bursts are pooled: a burst reuses an idle one and the pool grows by one only while all are busy.
/// Its animator's "play_metal" clip moves the particles on with `ChangePosition` and ends them with `EndParticle`.
class CombatStageParticle : public engine::Component {
    COMPONENT(CombatStageParticle)
public:
    static constexpr const char* TEMPLATE_KEY = "Combat/fx_metal_burst";
    static constexpr int KIND_METAL = 1, KIND_MAGICITE = 2, KIND_HOLIDAY_COOKIE = 1001;

    /// Plays one burst from `start` to `end` (world positions); nothing for an amount of 0 or less or with the
    /// battle effects switched off.
    static void PlayStageParticle(int kind, engine::Vec3 start, engine::Vec3 end, const BBNumber& amount, bool isBuff);
    static void RefillEntry();
    static void ReturnToEntry(CombatStageParticle& particle);
    static size_t idleCount() { return m_entryQueue.size(); }
    static size_t playingCount() { return m_usingList.size(); }
    /// Forgets the pool (its objects go with their scene); for a test's clean start.
    static void ResetPool();

    void PlayParticle(int kind, engine::Vec3 start, engine::Vec3 end, bool isBuff);
    void ChangePosition();
    void EndParticle();
    bool onMessage(std::string_view message, const std::string& argument) override;

    engine::Vec3 destPos{};
    int kind() const { return _kind; }
    int maxParticles() const;
    float radialVelocity() const { return m_velocity; }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    /// Moves the object to a world position, as the screen over the battle shows it.
    void placeAt(engine::Vec3 world);
    static inline std::deque<engine::Handle<CombatStageParticle>> m_entryQueue;
    static inline std::vector<engine::Handle<CombatStageParticle>> m_usingList;
    engine::Handle<engine::ParticleSystem> particleObj;
    /// The particles' look per kind, and the part of the particles that draws it.
    std::shared_ptr<const engine::Sprite> m_metalMat, m_magiciteMat, m_holidayCookieMat;
    engine::Handle<engine::ParticleSystem> m_renderer;
    engine::Handle<engine::Animator> animator;
    float m_velocity = 1, m_emission = 15;
    int _kind = KIND_METAL;
    engine::Vec2 _from{}, _to{};
    float _flight = -1;
};

}  // namespace features
