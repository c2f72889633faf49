#pragma once
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/KeyCurve.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AnimationState;
class Camera;
class GameObject;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace features {

/// Something that flies from one point to another in the battle's time, its shot part turned along its path.
class MovingObject : public engine::Component {
    COMPONENT(MovingObject)
public:
    engine::Handle<engine::GameObject> obj_transform, shot_transform;
    /// World units a second.
    float move_spd = 3;
    engine::Vec3 start_pos{}, end_pos{};

protected:
    /// The flight: x spends its way along the x curve, y adds the y curve's hover over the straight line; `arrive`
    /// runs once the flight has taken its distance over the speed.
    engine::Routine fly(engine::KeyCurve x, engine::KeyCurve y, float hover, std::function<void()> arrive);
    void place(engine::Vec2 at);
};

/// A pooled shot of a skill or an attack, by resource key.
class ProjectileObject : public MovingObject {
    COMPONENT(ProjectileObject)
public:
    static constexpr int MAKE_COUNT = 3;
    engine::KeyCurve x_curve = engine::KeyCurve::linear(0, 0, 1, 1), y_curve;
    float MAX_HOVER_HEIGHT = 1;
    std::function<void()> endCallback;
    std::string res_key;

    /// An idle shot of the key (inactive), making a few when none is idle; null, with a line, without a template.
    static ProjectileObject* GetProjectileFromPool(const std::string& resKey);
    static void ClearPools();
    static size_t IdleCount(const std::string& resKey);
    static size_t FlyingCount(const std::string& resKey);
    void init(engine::Vec3 start, engine::Vec3 end, std::function<void()> callback);
    void uninit();

private:
    engine::RoutineHandle _flight;
};

/// A pooled reward that flies off a fallen foe along one of its template's curves.
class DropItemObject : public engine::Component {
    COMPONENT(DropItemObject)
public:
    static constexpr int MAKE_COUNT = 3;
    static constexpr const char* RES_KEY = "Combat/DropItemObject";
    std::vector<engine::KeyCurve> x_curve_list, y_curve_list;
    int xCurveIdx = 0, yCurveIdx = 0;
    engine::Handle<engine::GameObject> obj_transform, shot_transform;
    float MAX_HOVER_HEIGHT = 1;
    std::function<void()> endCallback;
    std::string res_key = RES_KEY;
    engine::Vec3 start_pos{}, end_pos{};
    float move_spd = 3;

    static DropItemObject* GetDropObjectFromPool();
    static void ClearPools();
    void init(engine::Vec3 start, engine::Vec3 end, std::function<void()> callback);
    void uninit();

protected:
    void awake() override;

private:
    engine::Routine flight();
    engine::RoutineHandle _flight;
};

/// A pooled skeletal effect that plays one animation once and goes back to its pool when it has played.
class SpineEffectObject : public engine::Component {
    COMPONENT(SpineEffectObject)
public:
    static constexpr int MAKE_COUNT = 5;
    static constexpr const char* TEMPLATE = "Combat/Prefab/spineEffect";
    /// Where effect skeletons come from; the presentation sets it.
    static inline std::function<std::shared_ptr<const engine::SkeletonData>(const std::string& key)> skeletonSource;
    double end_time = 0;
    float duration = 0;
    engine::Handle<engine::SkeletonAnimation> m_skelAnim;
    engine::AnimationState* m_animState = nullptr;

    static SpineEffectObject* GetSpineEffectFromPool();
    static void ReturnToPool(SpineEffectObject& effect);
    static void ClearPools();
    static size_t PlayingCount();
    void PlayEffect(const std::string& resKey, const std::string& animation, engine::Vec3 pos, float scale);
    /// Mirrors the effect for a direction of -1 without changing its size; the flip type is not used.
    void SetScale(float scale, int direction, int flipType);

protected:
    void update() override;
};

/// Keeps an object where another object is, by a share of its movement, and as large as the camera's zoom asks.
class RelativeAdjuster : public engine::Component {
    COMPONENT(RelativeAdjuster)
public:
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    bool use_relative_pos = false;
    engine::Handle<engine::GameObject> target_object;
    float pos_adjust_ratio = 1;
    bool org_pos_based = false, fixed_x = false, fixed_y = false;
    float max_x = kUnbounded, min_x = -kUnbounded, max_y = kUnbounded, min_y = -kUnbounded;
    engine::Vec3 target_org_pos{}, org_pos{};
    bool use_relative_scale = false;
    engine::Handle<engine::Camera> cam_object;
    float org_cam_size = std::numeric_limits<float>::quiet_NaN();
    float scale_adjust_ratio = 1;
    engine::Vec3 org_scale{1, 1, 1};

protected:
    void start() override;
    void lateUpdate() override;
};

/// A snapshot of an adjuster's settings and of where it and its target stood.
struct PositionAdjuster {
    engine::Handle<engine::GameObject> target_object;
    float pos_adjust_ratio = 1;
    bool org_pos_based = false, fixed_x = false, fixed_y = false;
    float max_x = RelativeAdjuster::kUnbounded, min_x = -RelativeAdjuster::kUnbounded,
          max_y = RelativeAdjuster::kUnbounded, min_y = -RelativeAdjuster::kUnbounded;
    engine::Vec3 target_org_pos{}, org_pos{};
    explicit PositionAdjuster(const RelativeAdjuster& adjuster);
};

/// Marks a scaled part of a battle template; it does nothing of its own.
class ScaleAdjuster : public engine::Component {
    COMPONENT(ScaleAdjuster)
};

/// Marks the skill holder of a battle template; it does nothing of its own.
class SkillManager : public engine::Component {
    COMPONENT(SkillManager)
};

}  // namespace features
