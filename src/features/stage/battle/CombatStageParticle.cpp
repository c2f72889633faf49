/*
 * Plays and pools the bursts of resource particles that fly over the battle. PlayStageParticle
 * takes an idle burst from the queue, or has RefillEntry make one, and PlayParticle dresses,
 * places and starts it. For metal the animator's clip drives the rest: onMessage turns its events
 * into ChangePosition, which prepares the flight that update carries out frame by frame, and
 * EndParticle, which hides the object and gives it back through ReturnToEntry. The queue and the
 * list of playing bursts are static, so every instance shares one pool of handles.
 */
#include "features/stage/battle/CombatStageParticle.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/json/Json.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/stage/screens/StageResourceToast.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"

namespace features {

namespace {

/// The burst's clip: the particles gather for a moment, fly to the counter, then the burst ends.
constexpr const char* kController = R"({
  "parameters": {"play_metal": "Trigger"},
  "clips": {"idle": {"length": 1},
            "play_metal": {"length": 1.1, "events": [{"time": 0.35, "function": "ChangePosition"},
                                                      {"time": 1.05, "function": "EndParticle"}]}},
  "layers": [{"name": "burst", "weight": 1, "default": "idle",
    "states": [{"name": "idle", "clip": "idle", "loop": true}, {"name": "play_metal", "clip": "play_metal"}],
    "transitions": [{"from": "any", "to": "play_metal", "conditions": [["play_metal", "If"]]},
                    {"from": "play_metal", "to": "idle", "exitTime": 1}]}]})";

// Has to fit between the clip's two events: a flight begun at 0.35 s lands at 0.90 s, 0.15 s
// before EndParticle at 1.05 s. A longer flight than 0.70 s would be cut off in the air.
constexpr float kFlightSeconds = 0.55f;

/// The picture of a resource's particles: its own small icon.
engine::SpriteRef resourceSprite(foundation::ResultItemTarget target) {
    auto key = foundation::ResultItemUtil::getResultItemSmallSprite(target, 0);
    return key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
}

}  // namespace

void CombatStageParticle::ResetPool() {
    m_entryQueue.clear();
    m_usingList.clear();
}

// The amount only decides whether a burst plays at all; it does not change the number of
// particles. Handles are dropped from the front only until a live one turns up. If the queue is
// still empty after the refill, the burst is left out without an error.
void CombatStageParticle::PlayStageParticle(int kind, engine::Vec3 start, engine::Vec3 end, const BBNumber& amount,
                                            bool isBuff) {
    if (!startup::GameOptionManager::IsCombatFxOn() || amount <= BBNumber::Zero) return;
    // Handles of particles whose scene went away are dropped on the way.
    while (!m_entryQueue.empty() && !m_entryQueue.front()) m_entryQueue.pop_front();
    if (m_entryQueue.empty()) RefillEntry();
    if (m_entryQueue.empty()) return;
    auto particle = m_entryQueue.front();
    m_entryQueue.pop_front();
    m_usingList.push_back(particle);
    particle->PlayParticle(kind, start, end, isBuff);
}

// Adds at most one idle burst and may add none, so a caller has to look at the queue again
// afterwards. The component is added when the template does not carry it, and the object waits
// inactive until PlayParticle turns it on.
void CombatStageParticle::RefillEntry() {
    auto* toast = StageResourceToast::instance;
    auto* layer = toast ? toast->gameObject().parent() : nullptr;
    if (!layer) return;  // no stage display to fly over
    auto obj = ResourceManager::instantiate(TEMPLATE_KEY);
    if (!obj) return;
    obj->setParent(layer, false);
    // Under the display's toasts, so the amount stays readable while the burst is there.
    obj->setAsFirstSibling();
    auto* particle = obj->getComponent<CombatStageParticle>();
    if (!particle) particle = &obj->addComponent<CombatStageParticle>();
    obj->setActive(false);
    m_entryQueue.push_back(particle->handle<CombatStageParticle>());
}

// Also clears playing handles whose objects are gone. The search before the push keeps a burst
// that ends twice from being queued twice; otherwise two later bursts could be given the same
// object.
void CombatStageParticle::ReturnToEntry(CombatStageParticle& particle) {
    auto self = particle.handle<CombatStageParticle>();
    std::erase_if(m_usingList, [&](const auto& h) { return !h || h == self; });
    if (std::find(m_entryQueue.begin(), m_entryQueue.end(), self) == m_entryQueue.end()) m_entryQueue.push_back(self);
}

// Takes the particle system and animator the template brings, inactive children included, and
// builds only what is absent. The values below therefore apply to a system created here, not to
// one that was already there.
void CombatStageParticle::awake() {
    auto& obj = gameObject();
    auto* system = obj.getComponentInChildren<engine::ParticleSystem>(true);
    if (!system) {
        auto child = engine::GameObject::create("particleObj", &obj);
        child->addComponent<engine::RectTransform>();
        system = &child->addComponent<engine::ParticleSystem>();
        system->loop = false;
        system->playOnAwake = false;
        system->duration = 0.3f;
        system->rateOverTime = 0;
        system->startLifetime = {0.9f, 1.2f};
        system->startSpeed = {60, 160};
        system->startSize = {10, 18};
        system->coneAngle = 180;
        system->drag = 2.2f;
        system->colorFrom = {1, 1, 1, 1};
        system->colorTo = {1, 1, 1, 0};
        system->angularVelocity = {-180, 180};
    }
    particleObj = system->handle<engine::ParticleSystem>();
    m_renderer = particleObj;
    m_metalMat = resourceSprite(foundation::ResultItemTarget::Metal);
    m_magiciteMat = resourceSprite(foundation::ResultItemTarget::Magicite);
    m_holidayCookieMat = resourceSprite(foundation::ResultItemTarget::HolidayEventToken);
    auto* anim = obj.getComponent<engine::Animator>();
    if (!anim) anim = &obj.addComponent<engine::Animator>();
    // Parsed once and shared by the bursts; an animator that already has a controller keeps its
    // own.
    static auto controller = engine::AnimatorController::fromJson(engine::Json::parse(kController));
    if (!anim->controller()) anim->setController(controller);
    animator = anim->handle<engine::Animator>();
    destPos = {};
}

void CombatStageParticle::onEnable() { m_velocity = engine::Random::stream("stage_fx").range(0.5f, 2.0f); }

int CombatStageParticle::maxParticles() const { return particleObj ? particleObj->maxParticles : 0; }

void CombatStageParticle::PlayParticle(int kind, engine::Vec3 start, engine::Vec3 end, bool isBuff) {
    _kind = kind;
    // Another kind keeps the look it has.
    if (m_renderer) {
        if (kind == KIND_METAL) m_renderer->sprite = m_metalMat;
        if (kind == KIND_MAGICITE) m_renderer->sprite = m_magiciteMat;
        if (kind == KIND_HOLIDAY_COOKIE) m_renderer->sprite = m_holidayCookieMat;
    }
    if (particleObj) {
        // The whole allowance leaves in a single burst at time 0: 30 particles with the buff, 15
        // without.
        particleObj->maxParticles = isBuff ? 30 : 15;
        m_emission = static_cast<float>(particleObj->maxParticles);
        particleObj->bursts = {{0, particleObj->maxParticles}};
    }
    placeAt(start);
    destPos = end;
    // Below zero means no flight, so update leaves the object at the start until ChangePosition
    // sets this to 0.
    _flight = -1;
    gameObject().setActive(true);
    if (particleObj) {
        // Set after the object is turned on, because onEnable draws a new factor between 0.5 and
        // 2. A factor of 1.5 gives speeds from 90 to 240.
        particleObj->startSpeed = {60 * m_velocity, 160 * m_velocity};
        particleObj->play();
    }
    if (kind == KIND_METAL && animator) {
        // Returning to idle first lets a reused burst run its clip from the beginning.
        animator->play("idle");
        animator->setTrigger("play_metal");
    }
}

void CombatStageParticle::placeAt(engine::Vec3 world) { StageResourceToast::PlaceOverBattle(gameObject(), world); }

// Finds the target in the layout's own coordinates by putting the object there for a moment,
// reading its position and moving it back. Both ends are then in the same space, so update can
// blend them directly.
void CombatStageParticle::ChangePosition() {
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    _from = rect->anchoredPosition();
    placeAt(destPos);
    _to = rect->anchoredPosition();
    rect->setAnchoredPosition(_from);
    _flight = 0;
}

void CombatStageParticle::update() {
    if (_flight < 0) return;
    _flight += engine::Time::deltaTime;
    float t = std::min(1.f, _flight / kFlightSeconds);
    // Slow at both ends and fastest in the middle: a quarter of the time covers about 0.16 of the
    // way, half the time exactly half. At t = 1 it gives 1, so the object lands on the target.
    float ease = t * t * (3 - 2 * t);
    if (auto* rect = gameObject().getComponent<engine::RectTransform>())
        rect->setAnchoredPosition({_from.x + (_to.x - _from.x) * ease, _from.y + (_to.y - _from.y) * ease});
    if (t >= 1) _flight = -1;
}

// The object is emptied and hidden before it goes back to the queue, so a burst taken from there
// starts with no particles left over.
void CombatStageParticle::EndParticle() {
    m_velocity = 0.5f;
    _flight = -1;
    if (particleObj) {
        particleObj->clear();
        if (auto* rect = particleObj->gameObject().getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({0, 0});
    }
    gameObject().setActive(false);
    ReturnToEntry(*this);
}

bool CombatStageParticle::onMessage(std::string_view message, const std::string&) {
    if (message == "ChangePosition") {
        ChangePosition();
        return true;
    }
    if (message == "EndParticle") {
        EndParticle();
        return true;
    }
    return false;
}

}  // namespace features
