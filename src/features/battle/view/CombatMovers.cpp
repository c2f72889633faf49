/*
 * Moves short-lived battle visuals and recycles them through pools shared by the whole process. A
 * shot or drop is taken inactive from its pool, started with init, stepped once a frame on the
 * battle clock by a routine, and given back once its end callback has run. Skeletal effects follow
 * the same cycle, but update ends them by time instead of a routine. Separately, adjusters tie an
 * object's position to a target and its scale to a camera. Taking an object only reserves it: init
 * or PlayEffect must follow before it shows.
 */
#include "features/battle/view/CombatMovers.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleViewClock.h"
#include "features/battle/view/BattleWorld.h"
#include "foundation/assets/ResourceManager.h"

namespace features {

namespace {

/// Idle and flying objects of one pool, by resource key.
template <class T>
struct Pool {
    // Idle objects, oldest first. Handles do not own their object, so one destroyed elsewhere
    // stays here as an empty handle until the next take for its key.
    std::unordered_map<std::string, std::deque<engine::Handle<T>>> entryDict;
    // Objects handed out and not yet given back, whether or not their flight has started.
    std::unordered_map<std::string, std::vector<engine::Handle<T>>> usingDict;
    // One inactive instance per key, kept as proof that the key loads and carries the component.
    // It is not queued for use, and the copies are instantiated from the key, not from it.
    std::unordered_map<std::string, std::shared_ptr<engine::GameObject>> templates;
    /// Holds the copies, so they live as long as the pool.
    std::vector<std::shared_ptr<engine::GameObject>> made;

    // Hands out the longest idle object and makes makeCount more only when none is left. With a
    // count of 3, the first call makes three and leaves two idle; a fourth object wanted while
    // three are out makes three more. The result is still inactive.
    T* take(const std::string& key, int makeCount, const char* who) {
        auto& queue = entryDict[key];
        usingDict[key];
        std::erase_if(queue, [](auto& h) { return !h; });
        if (queue.empty()) {
            auto& tmpl = templates[key];
            if (!tmpl) tmpl = ResourceManager::instantiate(key);
            // A template that fails is reset to null, so the next call for the key tries to load
            // it again.
            if (!tmpl || !tmpl->template getComponent<T>()) {
                engine::Log::w("{} :: {} is NULL", who, key);
                tmpl = nullptr;
                return nullptr;
            }
            tmpl->setActive(false);
            for (int i = 0; i < makeCount; ++i) {
                auto copy = ResourceManager::instantiate(key);
                auto* c = copy ? copy->template getComponent<T>() : nullptr;
                if (!c) continue;
                copy->setActive(false);
                // give finds the right lists by this key, so it has to be set before the object is
                // handed out.
                c->res_key = key;
                queue.push_back(c->template handle<T>());
                made.push_back(std::move(copy));
            }
            if (queue.empty()) return nullptr;
        }
        auto h = queue.front();
        queue.pop_front();
        usingDict[key].push_back(h);
        return h.get();
    }
    // Expects one call per take: it appends without looking whether the object is already idle,
    // and a second entry would let two users hold the same object.
    void give(T& obj) {
        auto& list = usingDict[obj.res_key];
        std::erase_if(list, [&obj](auto& h) { return !h || h.get() == &obj; });
        obj.gameObject().setActive(false);
        entryDict[obj.res_key].push_back(obj.template handle<T>());
    }
    // Destroys objects in flight as well as idle ones, since made holds both. Templates need the
    // null check because a key that failed to load leaves an empty entry.
    void clear() {
        for (auto& o : made)
            if (o) o->destroy();
        for (auto& [k, t] : templates)
            if (t) t->destroy();
        *this = {};
    }
};

Pool<ProjectileObject>& projectiles() {
    static Pool<ProjectileObject> p;
    return p;
}
Pool<DropItemObject>& drops() {
    static Pool<DropItemObject> p;
    return p;
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

/// One step of a flight: where the object is at progress t, the shot turned towards it.
engine::Vec2 flightPoint(engine::Vec3 start, engine::Vec3 end, const engine::KeyCurve& x, const engine::KeyCurve& y,
                         float hover, float t) {
    // Without an x curve the object moves evenly; without a y curve it flies straight. The last
    // step usually overshoots t = 1, so the shares are clamped to land on the end. From (0, 0) to
    // (10, 0) with hover 1, t = 0.5 and curve values 0.5 and 1, the point is x = 5, y =
    // kBattleUnit.
    float fx = x.empty() ? t : x.evaluate(t);
    float fy = y.empty() ? 0 : y.evaluate(t);
    return {start.x + clamp01(fx) * (end.x - start.x),
            start.y + clamp01(t) * (end.y - start.y) + clamp01(fy) * hover * kBattleUnit};
}

void aim(engine::GameObject* shot, engine::Vec2 from, engine::Vec2 to) {
    if (!shot) return;
    float dx = to.x - from.x, dy = to.y - from.y, len = std::sqrt(dx * dx + dy * dy);
    // No way to go (a hover in place) leaves the shot pointing along the world's right.
    if (len <= 1e-5f) return shot->setLocalEulerAngles({0, 0, 0});
    // atan2 gives radians and the object takes degrees: a step of (1, 1) turns it to 45, a step of
    // (-1, 0) to 180.
    shot->setLocalEulerAngles({0, 0, std::atan2(dy, dx) * 180.f / 3.14159265f});
}

float distance(engine::Vec3 a, engine::Vec3 b) {
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The flight.

void MovingObject::place(engine::Vec2 at) {
    // Moves obj_transform when one is set, so that a part can fly while its owner stays; otherwise
    // the component's own object moves.
    auto* obj = obj_transform ? obj_transform.get() : &gameObject();
    obj->setPosition({at.x, at.y, 0});
}

// Curves and callback are taken by value because the routine outlives the call that starts it. A
// speed or distance of zero gives duration 0: the loop is skipped and arrive runs without a
// placement.
engine::Routine MovingObject::fly(engine::KeyCurve x, engine::KeyCurve y, float hover, std::function<void()> arrive) {
    float speed = move_spd * kBattleUnit;
    // At move_spd 3 a path of 6 * kBattleUnit takes 2 seconds.
    float duration = speed > 0 ? distance(start_pos, end_pos) / speed : 0;
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += BattleViewClock::gameDeltaTime();
        auto at = flightPoint(start_pos, end_pos, x, y, hover, duration > 0 ? elapsed / duration : 1);
        auto* obj = obj_transform ? obj_transform.get() : &gameObject();
        // Read before place moves the object, since the direction of flight is the step from the
        // old point to the new one.
        auto now = obj->position();
        aim(shot_transform ? shot_transform.get() : nullptr, {now.x, now.y}, at);
        place(at);
        // Also waits after the last placement, so the end position gets its frame before arrive
        // runs.
        co_await engine::nextFrame();
    }
    if (arrive) arrive();
}

// Shots.

ProjectileObject* ProjectileObject::GetProjectileFromPool(const std::string& resKey) {
    return projectiles().take(resKey, MAKE_COUNT, "ProjectileObject");
}

void ProjectileObject::ClearPools() { projectiles().clear(); }

size_t ProjectileObject::IdleCount(const std::string& resKey) {
    auto& q = projectiles().entryDict[resKey];
    // Counts live handles only, as destroyed objects are not removed from the queue until the next
    // take.
    return static_cast<size_t>(std::count_if(q.begin(), q.end(), [](auto& h) { return static_cast<bool>(h); }));
}

size_t ProjectileObject::FlyingCount(const std::string& resKey) { return projectiles().usingDict[resKey].size(); }

// The end points must be stored before the flight starts, because fly reads them from the members.
void ProjectileObject::init(engine::Vec3 start, engine::Vec3 end, std::function<void()> callback) {
    start_pos = start;
    end_pos = end;
    gameObject().setActive(true);
    gameObject().setLocalEulerAngles({0, 0, 0});
    endCallback = std::move(callback);
    // A shot from the pool still stands where its last flight ended: it starts from its own start, so that its
    // first frame neither shows it there nor aims it from there.
    place({start.x, start.y});
    // Ends a flight still running on this object, so that two routines do not move it at once.
    _flight.stop();
    _flight = startRoutine(fly(x_curve, y_curve, MAX_HOVER_HEIGHT, [this] {
        // The callback is moved out first, so the member is already empty while it runs. The shot
        // goes back to the pool only afterwards, so a callback that takes a new shot cannot be
        // given this one.
        auto done = std::move(endCallback);
        endCallback = nullptr;
        if (done) done();
        uninit();
    }));
}

// Does not call endCallback; only a flight that reaches its end does.
void ProjectileObject::uninit() {
    _flight = {};
    projectiles().give(*this);
}

// Drops.

void DropItemObject::awake() {
    obj_transform = gameObject().handle();
    // Without a part of this name the handle stays empty and the drop flies without being turned.
    if (auto* shot = gameObject().find("shot_obj")) shot_transform = shot->handle();
}

// The drops' pool speaks of a missing template in the same words as the shots' pool.
DropItemObject* DropItemObject::GetDropObjectFromPool() {
    return drops().take(RES_KEY, MAKE_COUNT, "ProjectileObject");
}

void DropItemObject::ClearPools() { drops().clear(); }

void DropItemObject::init(engine::Vec3 start, engine::Vec3 end, std::function<void()> callback) {
    start_pos = start;
    end_pos = end;
    gameObject().setActive(true);
    gameObject().setLocalEulerAngles({0, 0, 0});
    endCallback = std::move(callback);
    auto& r = engine::Random::current();
    // The x and y curves are drawn independently, so drops of one template take different paths.
    // An empty list leaves index 0, which flight does not use to look up a curve.
    xCurveIdx = x_curve_list.empty() ? 0 : r.range(0, static_cast<int>(x_curve_list.size()));
    yCurveIdx = y_curve_list.empty() ? 0 : r.range(0, static_cast<int>(y_curve_list.size()));
    // From its own start, as a shot does, not from where its last flight ended.
    gameObject().setPosition({start.x, start.y, 0});
    _flight.stop();
    _flight = startRoutine(flight());
}

// Same stepping as MovingObject::fly, but it moves the drop's own object. The chosen curves are
// copied into the routine, and an empty list becomes an empty curve, which means even, straight
// movement.
engine::Routine DropItemObject::flight() {
    engine::KeyCurve x = x_curve_list.empty() ? engine::KeyCurve{} : x_curve_list[xCurveIdx];
    engine::KeyCurve y = y_curve_list.empty() ? engine::KeyCurve{} : y_curve_list[yCurveIdx];
    float speed = move_spd * kBattleUnit;
    float duration = speed > 0 ? distance(start_pos, end_pos) / speed : 0;
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += BattleViewClock::gameDeltaTime();
        auto at = flightPoint(start_pos, end_pos, x, y, MAX_HOVER_HEIGHT, duration > 0 ? elapsed / duration : 1);
        auto now = gameObject().position();
        aim(shot_transform ? shot_transform.get() : nullptr, {now.x, now.y}, at);
        gameObject().setPosition({at.x, at.y, 0});
        co_await engine::nextFrame();
    }
    auto done = std::move(endCallback);
    endCallback = nullptr;
    if (done) done();
    uninit();
}

void DropItemObject::uninit() {
    _flight = {};
    drops().give(*this);
}

// Skeletal effects.

namespace {
// One queue serves all effect keys, unlike the shots' pool, because PlayEffect puts the wanted
// skeleton on whichever object is idle.
struct EffectPool {
    std::deque<engine::Handle<SpineEffectObject>> entryQueue;
    std::vector<engine::Handle<SpineEffectObject>> usingList;
    std::unordered_map<std::string, std::shared_ptr<const engine::SkeletonData>> resSpineDict;
    std::vector<std::shared_ptr<engine::GameObject>> made;
};
EffectPool& effects() {
    static EffectPool p;
    return p;
}

/// A copy of the effect template: the game's own when it ships one, else a bare skeleton.
std::shared_ptr<engine::GameObject> makeEffect() {
    auto obj = ResourceManager::instantiate(SpineEffectObject::TEMPLATE);
    if (!obj) obj = engine::GameObject::create("spineEffect");
    // Adds only what the template lacks, so callers can rely on both components being there.
    if (!obj->getComponent<engine::SkeletonAnimation>()) obj->addComponent<engine::SkeletonAnimation>();
    if (!obj->getComponent<SpineEffectObject>()) obj->addComponent<SpineEffectObject>();
    return obj;
}
}  // namespace

SpineEffectObject* SpineEffectObject::GetSpineEffectFromPool() {
    auto& p = effects();
    std::erase_if(p.entryQueue, [](auto& h) { return !h; });
    if (p.entryQueue.empty())
        for (int i = 0; i < MAKE_COUNT; ++i) {
            auto obj = makeEffect();
            obj->setActive(false);
            auto* fx = obj->getComponent<SpineEffectObject>();
            fx->m_skelAnim = obj->getComponent<engine::SkeletonAnimation>()->handle<engine::SkeletonAnimation>();
            p.entryQueue.push_back(fx->handle<SpineEffectObject>());
            p.made.push_back(std::move(obj));
        }
    auto h = p.entryQueue.front();
    p.entryQueue.pop_front();
    p.usingList.push_back(h);
    return h.get();
}

// Leaves the object's active state alone; PlayEffect and update switch it off before they call
// this.
void SpineEffectObject::ReturnToPool(SpineEffectObject& effect) {
    auto& p = effects();
    std::erase_if(p.usingList, [&effect](auto& h) { return !h || h.get() == &effect; });
    p.entryQueue.push_back(effect.handle<SpineEffectObject>());
}

void SpineEffectObject::ClearPools() {
    for (auto& o : effects().made)
        if (o) o->destroy();
    effects() = {};
}

size_t SpineEffectObject::PlayingCount() { return effects().usingList.size(); }

void SpineEffectObject::PlayEffect(const std::string& resKey, const std::string& animation, engine::Vec3 pos,
                                   float scale) {
    auto& dict = effects().resSpineDict;
    auto it = dict.find(resKey);
    // The answer is kept even when it is null, so a key is asked for once until ClearPools empties
    // the dictionary.
    if (it == dict.end()) it = dict.emplace(resKey, skeletonSource ? skeletonSource(resKey) : nullptr).first;
    gameObject().setActive(true);
    gameObject().setPosition(pos);
    auto* skel = m_skelAnim.tryGet();
    // The order matters: the animation can only be looked up once the new skeleton is set. On
    // failure the effect goes straight back to the pool, so the caller must not go on using it.
    if (!skel || !it->second || !skel->setSkeletonData(it->second) || !skel->hasAnimation(animation)) {
        engine::Log::w("[SpineEffectObject] {} has no animation {}", resKey, animation);
        end_time = 0;
        gameObject().setActive(false);
        ReturnToPool(*this);
        return;
    }
    m_animState = &skel->state();
    SetScale(scale, 1, 0);
    skel->sortingLayer = engine::SortingLayers::index("field_unit");
    // Track 0, not looped. An effect of 0.5 seconds started at game time 10 ends in the first
    // update at 10.5 or later.
    auto& entry = m_animState->setAnimation(0, animation, false);
    duration = entry.animation ? entry.animation->duration : 0;
    end_time = BattleViewClock::gameTime() + duration;
}

void SpineEffectObject::SetScale(float scale, int direction, int) {
    gameObject().setLocalScale({scale, scale, scale});
    // The object's scale sizes the effect; the skeleton's own horizontal scale is the direction alone.
    if (auto* skel = m_skelAnim.tryGet()) skel->skeletonScale = {static_cast<float>(direction), skel->skeletonScale.y};
}

void SpineEffectObject::update() {
    // An effect of no length played at the battle's first moment ends too.
    if (end_time > BattleViewClock::gameTime()) return;
    end_time = 0;
    gameObject().setActive(false);
    ReturnToPool(*this);
}

// Followers.

void RelativeAdjuster::start() {
    // Where both stood before anything moved in the adjuster's first frame: a target that moves in that frame is
    // followed by that move already.
    org_pos = gameObject().position();
    // lateUpdate scales from this stored value instead of the current one, so the factor does not
    // build up from frame to frame.
    org_scale = gameObject().localScale();
    if (target_object) target_org_pos = target_object->position();
}

void RelativeAdjuster::lateUpdate() {
    if (use_relative_pos && target_object) {
        auto t = target_object->position();
        float x, y;
        if (org_pos_based) {
            // A fixed axis stays at the object's own start. Otherwise it moves by a share of the
            // target's movement: start 2, target gone from 10 to 14, ratio 0.5 gives 2 + 4 * 0.5 =
            // 4.
            x = fixed_x ? org_pos.x : org_pos.x + (t.x - target_org_pos.x) * pos_adjust_ratio;
            y = fixed_y ? org_pos.y : org_pos.y + (t.y - target_org_pos.y) * pos_adjust_ratio;
        } else {
            // Here a fixed axis means the reverse: it takes the target's coordinate in full, while
            // a free one takes a share of it, 14 * 0.5 = 7.
            x = fixed_x ? t.x : t.x * pos_adjust_ratio;
            y = fixed_y ? t.y : t.y * pos_adjust_ratio;
        }
        // Each minimum must not exceed its maximum, as std::clamp requires. The infinite defaults
        // leave the position unbounded.
        gameObject().setPosition({std::clamp(x, min_x, max_x), std::clamp(y, min_y, max_y), 0});
    }
    // A camera size never set on the object (or zero) would turn the scale into not-a-number and lose the object
    // from view; it keeps its scale until the size is set.
    if (use_relative_scale && cam_object && !std::isnan(org_cam_size) && org_cam_size != 0) {
        // An orthographic size of 6 against an original 4 gives 1.5 at ratio 1, so the object
        // grows with the visible area and keeps its size on screen.
        float f = cam_object->orthographicSize / org_cam_size * scale_adjust_ratio;
        gameObject().setLocalScale({org_scale.x * f, org_scale.y * f, org_scale.z * f});
    }
}

// Both positions are read at the moment of the snapshot, not copied from the adjuster's stored
// start values. Without a target, its position is taken as zero.
PositionAdjuster::PositionAdjuster(const RelativeAdjuster& a)
    : target_object(a.target_object),
      pos_adjust_ratio(a.pos_adjust_ratio),
      org_pos_based(a.org_pos_based),
      fixed_x(a.fixed_x),
      fixed_y(a.fixed_y),
      max_x(a.max_x),
      min_x(a.min_x),
      max_y(a.max_y),
      min_y(a.min_y),
      target_org_pos(a.target_object ? a.target_object->position() : engine::Vec3{}),
      org_pos(a.gameObject().position()) {}

}  // namespace features
