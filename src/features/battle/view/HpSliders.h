#pragma once
#include <functional>
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
}

namespace features {

/// What a unit bar reads of its unit each frame.
struct HpBarUnit {
    std::function<bool()> alive;
    std::function<float()> hpRatio;     // health over maximum health
    std::function<float()> hpBarRatio;  // health over the larger of maximum and health plus shield
    std::function<float()> shieldRatio;
};

/// What a group bar reads of its group each frame.
struct HpBarGroup {
    std::function<float()> unitTotalHpRatio;  // summed health of the units over their summed maximum
    std::function<float()> groupHpRatio;      // the ship's shared health over its maximum
    std::function<bool()> isAlive;            // the group is in its alive state
};

/// The bar behind the main bar, which slides down after a loss and jumps up on a gain; with speed 1 the gap shrinks
/// by about 63 % a second and never overshoots.
float TrailStep(float trail, float ratio, float spd, float dt);

/// The fills every health bar shows, and the trailing and following they share.
class HpBarBase : public engine::Component {
public:
    float m_ratio = 0, m_spd = 1;
    engine::Handle<engine::Image> m_mainSlider, m_subSlider, m_shieldSlider;
    bool isActive = false;
    float curRatio() const { return m_ratio; }
    float mainValue() const { return _main; }
    float subValue() const { return _sub; }
    float shieldValue() const { return _shield; }

protected:
    /// A bar made from a layout finds its fills by name: "Trail", "Main" and "Shield".
    void awake() override;
    void setBars(float main, float sub, float shield);
    void setMain(float v) { setBars(v, _sub, _shield); }
    void trail(float dt);
    void stopInit();
    engine::RoutineHandle initCoroutine;

private:
    float _main = 0, _sub = 0, _shield = 0;
};

/// One unit's health with its shield: the boss bars, the unit slots, the stage's monster.
class HpSlider : public HpBarBase {
    COMPONENT(HpSlider)
public:
    void InitHpRatio(std::shared_ptr<HpBarUnit> unit, float initTime, float delay);
    void SetHpRatio(const std::shared_ptr<HpBarUnit>& unit);
    void SetHpRatio(float ratio);

protected:
    void update() override;

private:
    engine::Routine fill(float target, float initTime, float delay);
    std::shared_ptr<HpBarUnit> m_targetUnit;
};

/// A whole group's summed health.
class GroupHpSlider : public HpBarBase {
    COMPONENT(GroupHpSlider)
public:
    void InitHpRatio(std::shared_ptr<HpBarGroup> group, float playTime, float delay);

protected:
    void update() override;

private:
    engine::Routine fill(float playTime, float delay);
    std::shared_ptr<HpBarGroup> m_targetGroup;
};

/// The crew's shared health, the ship's.
class PlayerGroupHpSlider : public HpBarBase {
    COMPONENT(PlayerGroupHpSlider)
public:
    void InitHpRatio(std::shared_ptr<HpBarGroup> group, float initTime, float delay);
    void SetHpRatio(const std::shared_ptr<HpBarGroup>& group);

protected:
    void update() override;

private:
    engine::Routine fill(float initTime, float delay);
    std::shared_ptr<HpBarGroup> m_targetGroup;
};

}  // namespace features
