/*
 * Drives the health bars of a unit, a group and the ship. Each has a main bar that shows the ratio
 * at once, a second bar that drifts down after it, and a shield bar. InitHpRatio empties the bar
 * and normally starts a routine that fills it while isActive is false; once isActive is set,
 * update takes over, stops what is left of the routine and follows the ratio every frame. The
 * unit's and the ship's bars get new ratios through SetHpRatio, while the group's bar reads its
 * own in update.
 */
#include "features/battle/view/HpSliders.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Image.h"
#include "features/battle/view/BattleViewClock.h"

namespace features {

// Each step covers a share of the remaining gap, so the trail slows as it closes in. With trail 1,
// ratio 0.5, spd 2 and dt 0.1 it goes to 0.9, and the next step to 0.82. A ratio at or above the
// trail is taken at once.
float TrailStep(float trail, float ratio, float spd, float dt) {
    if (ratio >= trail) return ratio;
    float next = trail - (trail - ratio) * spd * dt;
    // A long frame can step past the ratio: with spd 2 and dt 0.6 the same start gives 0.4, which
    // is held at 0.5.
    return next < ratio ? ratio : next;
}

void HpBarBase::awake() {
    // A handle that is already set is kept; otherwise the image is looked for by name among the
    // children, and a missing one leaves that bar undrawn.
    auto bind = [this](engine::Handle<engine::Image>& h, const char* name) {
        if (h) return;
        if (auto* o = gameObject().findDeep(name))
            if (auto* img = o->getComponent<engine::Image>()) h = img->handle<engine::Image>();
    };
    bind(m_mainSlider, "Main");
    bind(m_subSlider, "Trail");
    bind(m_shieldSlider, "Shield");
    // Values set before the images were found exist only in the fields, so they are drawn now.
    setBars(_main, _sub, _shield);
}

void HpBarBase::setBars(float main, float sub, float shield) {
    _main = main;
    _sub = sub;
    _shield = shield;
    // Each bar looked up once: this runs for every bar every frame.
    if (auto* bar = m_mainSlider.tryGet()) bar->setFillAmount(main);
    if (auto* bar = m_subSlider.tryGet()) bar->setFillAmount(sub);
    if (auto* bar = m_shieldSlider.tryGet()) bar->setFillAmount(shield);
}

void HpBarBase::trail(float dt) { setBars(_main, TrailStep(_sub, m_ratio, m_spd, dt), _shield); }

void HpBarBase::stopInit() {
    initCoroutine.stop();
    initCoroutine = {};
}

// A unit's bar.

void HpSlider::InitHpRatio(std::shared_ptr<HpBarUnit> unit, float initTime, float delay) {
    m_targetUnit = std::move(unit);
    setBars(0, 0, 0);
    isActive = false;
    stopInit();
    if (!m_targetUnit) return;
    // A unit that offers no ratio opens as full.
    float target = m_targetUnit->hpRatio ? m_targetUnit->hpRatio() : 1;
    // With no time to fill, or on an inactive object, the bar goes straight to its target and is
    // followed from the next update.
    if ((initTime <= 0 && delay <= 0) || !gameObject().activeInHierarchy()) {
        setBars(target, target, 0);
        m_ratio = target;
        isActive = true;
        return;
    }
    initCoroutine = startRoutine(fill(target, initTime, delay));
}

engine::Routine HpSlider::fill(float target, float initTime, float delay) {
    setMain(0);
    if (delay > 0) co_await engine::seconds(delay);
    // The ship's speed as the fill begins, after the wait.
    float playTime = initTime / BattleViewClock::corvaneSpeed();
    // A frame's step and its count toward the play time use that same frame's time.
    for (float elapsed = 0; elapsed < playTime;) {
        float dt = engine::Time::deltaTime;
        // With target 0.6, an initTime of 1 and a ship speed of 2, playTime is 0.5, and a frame of
        // 0.1 adds 0.12.
        setMain(mainValue() + dt / playTime * target);
        elapsed += dt;
        co_await engine::nextFrame();
    }
    // The last frame usually overshoots a little, so the exact target is set at the end.
    setBars(target, target, shieldValue());
    m_ratio = target;
    isActive = true;
}

// Setting the ratio starts the following, which stops a running opening fill on its first frame; the bar stays
// bound to the unit it was started for.
void HpSlider::SetHpRatio(const std::shared_ptr<HpBarUnit>& unit) {
    if (!unit) return;
    m_ratio = unit->hpBarRatio ? unit->hpBarRatio() : 0;
    // The larger value keeps the trail from lying below the main bar. From a trail of 0.8, a drop
    // to 0.5 leaves it at 0.8 to drift down, and a rise to 0.9 lifts it to 0.9.
    setBars(m_ratio, std::max(subValue(), m_ratio), unit->shieldRatio ? unit->shieldRatio() : 0);
    isActive = true;
}

// Needs no unit and clears the shield, but update follows the ratio only if InitHpRatio has bound
// one.
void HpSlider::SetHpRatio(float ratio) {
    m_ratio = ratio;
    setBars(ratio, subValue(), 0);
    isActive = true;
}

void HpSlider::update() {
    if (!isActive || !m_targetUnit) return;
    stopInit();
    // A dead unit's bars are emptied at once, without the trail running out.
    if (m_targetUnit->alive && !m_targetUnit->alive()) return setBars(0, 0, 0);
    if (m_ratio >= 1) return setBars(1, 1, 1);
    // The shield is read anew every frame, while the health ratio changes only through SetHpRatio
    // or the opening fill.
    setBars(m_ratio, subValue(), m_targetUnit->shieldRatio ? m_targetUnit->shieldRatio() : 0);
    trail(engine::Time::deltaTime);
}

// A group's bar: its opening fill ignores the ship's speed.

void GroupHpSlider::InitHpRatio(std::shared_ptr<HpBarGroup> group, float playTime, float delay) {
    m_targetGroup = std::move(group);
    setBars(0, 0, 0);
    isActive = false;
    stopInit();
    // On an inactive object no fill is started, and the bar stays empty with isActive false.
    if (!m_targetGroup || !gameObject().activeInHierarchy()) return;
    initCoroutine = startRoutine(fill(playTime, delay));
}

// Fills up to 1 whatever the group's real ratio is; the first update then reads that ratio, and
// the trail drifts down to it from 1. A playTime of 0 skips the loop and with it the division.
engine::Routine GroupHpSlider::fill(float playTime, float delay) {
    setMain(0);
    if (delay > 0) co_await engine::seconds(delay);
    for (float elapsed = 0; elapsed < playTime;) {
        float dt = engine::Time::deltaTime;
        setMain(mainValue() + dt / playTime);
        elapsed += dt;
        co_await engine::nextFrame();
    }
    setBars(1, 1, 0);
    isActive = true;
}

void GroupHpSlider::update() {
    if (!isActive || !m_targetGroup) return;
    stopInit();
    // Read every frame, so this bar needs no call when the group's health changes.
    m_ratio = m_targetGroup->unitTotalHpRatio ? m_targetGroup->unitTotalHpRatio() : 0;
    if (m_ratio >= 1) return setBars(1, 1, 0);
    setBars(m_ratio, subValue(), 0);
    trail(engine::Time::deltaTime);
}

// The ship's bar.

void PlayerGroupHpSlider::InitHpRatio(std::shared_ptr<HpBarGroup> group, float initTime, float delay) {
    m_targetGroup = std::move(group);
    setBars(0, 0, 0);
    isActive = false;
    stopInit();
    if (!m_targetGroup || !gameObject().activeInHierarchy()) return;
    initCoroutine = startRoutine(fill(initTime, delay));
}

engine::Routine PlayerGroupHpSlider::fill(float initTime, float delay) {
    setMain(0);
    if (delay > 0) co_await engine::seconds(delay);
    // As the unit's bar: the ship's speed as the fill begins, after the wait.
    float playTime = initTime / BattleViewClock::corvaneSpeed();
    float elapsed = 0;
    while (elapsed < playTime) {
        elapsed += engine::Time::deltaTime;
        // Computed from the whole elapsed time, not added up by frame. The last frame may run
        // over, as 0.55 of 0.5 seconds would give 1.1, hence the limit.
        setMain(std::min(1.f, elapsed / playTime));
        co_await engine::nextFrame();
    }
    setBars(1, 1, 0);
    // The bar stays full after the opening until SetHpRatio brings a lower ratio, since update
    // does not read one from the group.
    m_ratio = 1;
    isActive = true;
}

void PlayerGroupHpSlider::SetHpRatio(const std::shared_ptr<HpBarGroup>& group) {
    if (!group) return;
    m_ratio = group->groupHpRatio ? group->groupHpRatio() : 0;
    // The trail is left where it was: the next update drifts it down to a lower ratio or lifts it
    // to a higher one.
    setBars(m_ratio, subValue(), 0);
    isActive = true;
}

void PlayerGroupHpSlider::update() {
    if (!isActive || !m_targetGroup) return;
    stopInit();
    // Checked ahead of the ratio, so a ship that is down shows empty bars even if its last ratio
    // was 1.
    if (m_targetGroup->isAlive && !m_targetGroup->isAlive()) return setBars(0, 0, 0);
    if (m_ratio >= 1) return setBars(1, 1, 1);
    setBars(m_ratio, subValue(), 0);
    trail(engine::Time::deltaTime);
}

}  // namespace features
