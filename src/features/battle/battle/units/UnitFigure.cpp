/*
 * Plays a unit's clips on track 0 of an animation state and turns the events inside them into
 * combat calls on the bound unit. Advance moves the figure's own clock, runs due scheduled calls,
 * then updates the state, whose events come back through onEvent and whose finished clips reach
 * the complete handler. With no unit bound, events do nothing. Whether a swing is running is read
 * from the name of the current clip, so clip names steer IsAttackable, StopAction and SetCcStates.
 */
#include "features/battle/battle/units/UnitFigure.h"

#include <exception>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonData.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/CaptainAnimController.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;

UnitFigure::UnitFigure(std::shared_ptr<engine::AnimationState> s, bool byBattle) : advancedByBattle(byBattle) {
    RebindState(std::move(s));
}

void UnitFigure::RebindState(std::shared_ptr<engine::AnimationState> next) {
    // The handlers capture this, and the state is shared and may outlive the figure, so they must
    // come off the old state before it is let go.
    if (state) {
        state->onEvent.remove(_eventHandler);
        state->onComplete.remove(_completeHandler);
    }
    _eventHandler = _completeHandler = -1;
    state = std::move(next);
    if (!state) return;
    _eventHandler = state->onEvent.add(
        [this](engine::TrackEntry&, const engine::EventKey& key) { onEvent(state->data().events.at(key.event).name); });
    _completeHandler = state->onComplete.add([this](engine::TrackEntry& e) {
        if (e.track == 0 && e.animationName() == "dead" && _deathDone) {
            // Moved out and cleared before the call, so it runs once even if done starts another
            // death. A moved-from std::function has no guaranteed value, hence the explicit
            // nullptr.
            auto done = std::move(_deathDone);
            _deathDone = nullptr;
            done();
        }
    });
    setLoop("idle");
}

UnitFigure::~UnitFigure() {
    if (!state) return;
    state->onEvent.remove(_eventHandler);
    state->onComplete.remove(_completeHandler);
}

std::shared_ptr<UnitFigure> UnitFigure::forKey(const std::string& key) {
    if (!provider || key.empty()) return nullptr;
    CombatUnitInfo info;
    info.m_skeletonKey = key;
    info.m_unitType = CombatUnitType::none;
    return provider(info);
}

std::shared_ptr<UnitFigure> UnitFigure::fromSkeleton(std::shared_ptr<const engine::SkeletonData> data) {
    if (!data) return nullptr;
    // The state gets its reference before data is moved into _skeletonData, from which MakeCopy
    // builds; while that is empty, MakeCopy returns null.
    auto figure = std::make_shared<UnitFigure>(std::make_shared<engine::AnimationState>(data));
    figure->_skeletonData = std::move(data);
    return figure;
}

std::shared_ptr<UnitFigure> UnitFigure::MakeCopy() const {
    auto copy = fromSkeleton(_skeletonData);
    if (copy) copy->m_resKey = m_resKey + "(copy)";
    return copy;
}

void UnitFigure::Bind(CombatUnit* unit) {
    _pending.clear();
    _unit = unit;
}

void UnitFigure::Unbind() {
    _pending.clear();
    _deathDone = nullptr;
    _unit = nullptr;
}

// A true result also means that state is set, so callers use it afterwards without a check of
// their own.
bool UnitFigure::HasAnimation(const std::string& name) const {
    return state && state->data().findAnimation(name) != nullptr;
}

std::string UnitFigure::Current() const {
    auto* e = state ? state->current(0) : nullptr;
    return e ? e->animationName() : std::string();
}

void UnitFigure::setLoop(const std::string& name) {
    if (!HasAnimation(name)) return;
    state->setAnimation(0, name, true);
    onAnimation(*this, name);
}

void UnitFigure::Advance(float dt) {
    if (!state) return;
    if (auto* e = state->current(0); e && _unit) {
        const auto& n = e->animationName();
        // Set again on each Advance, so a change of attack speed takes hold in the middle of a
        // swing.
        if (n == "attack" || n == "skill" || n.rfind("skill_", 0) == 0) e->timeScale = _unit->GetCurAtkSpdRatio();
    }
    _clock += dt;
    // Scheduled calls run in order of their time; a call may schedule more or stop the figure.
    for (size_t i = 0; i < _pending.size();) {
        if (_pending[i].at > _clock) {
            ++i;
            continue;
        }
        // The entry leaves the list before it runs, because fn may grow or clear _pending; the
        // scan restarts at 0 for the same reason. A call scheduled from inside fn with 0 seconds
        // still runs in this Advance.
        auto fn = std::move(_pending[i].fn);
        _pending.erase(_pending.begin() + static_cast<long>(i));
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::e(std::string("figure: a scheduled call failed: ") + ex.what());
        }
        i = 0;
    }
    if (advancedByBattle) state->update(dt);
}

void UnitFigure::PlayAnim(const std::string& key) {
    if (!state) return;
    std::string name = key;
    if (key == "attackOn")
        name = "attack";
    else if (key == "skillOn") {
        // The captain plays the skill of its role, and no other: a skeleton without that clip keeps playing what
        // it plays.
        name = _unit && _unit->info().isCaptain() ? CaptainAnimController::SkillAnimation(_unit->info().m_unitRole)
                                                  : "skill";
    }
    if (!HasAnimation(name)) return;
    auto& e = state->setAnimation(0, name, false);
    if (_unit && (name == "attack" || name.rfind("skill", 0) == 0)) e.timeScale = _unit->GetCurAtkSpdRatio();
    if (HasAnimation("idle")) state->addAnimation(0, "idle", true);
    onAnimation(*this, name);
}

bool UnitFigure::IsAttackable() const {
    auto n = Current();
    return !(n == "attack" || n == "skill" || n.rfind("skill_", 0) == 0);
}

void UnitFigure::StopAction() {
    _pending.clear();
    if (!IsAttackable()) setLoop(_ccLoop.empty() ? "idle" : _ccLoop);
}

void UnitFigure::PlayEntrance() {
    if (HasAnimation("init")) {
        state->setAnimation(0, "init", false);
        if (HasAnimation("idle")) state->addAnimation(0, "idle", true);
        onAnimation(*this, "init");
    } else {
        // A figure without an entrance is ready at once.
        onEvent("entrance_end");
    }
}

void UnitFigure::SetCcStates(bool petrification, bool stun, bool sleep) {
    // The first flag that holds wins: stun and sleep together give "stun".
    std::string loop = petrification ? "petrification" : stun ? "stun" : sleep ? "sleep" : "";
    if (loop == _ccLoop) return;
    _ccLoop = loop;
    // A running swing is not interrupted; the new loop is only remembered in _ccLoop, where
    // StopAction picks it up.
    if (IsAttackable() && Current() != "dead") setLoop(loop.empty() ? "idle" : loop);
}

void UnitFigure::PlayWinningPose() {
    // As the drawn figure's animator plays it: three promotions, and the last one stays.
    if (!state || !HasAnimation("promote")) return;
    state->setAnimation(0, "promote", false);
    state->addAnimation(0, "promote", false);
    state->addAnimation(0, "promote", false);
    onAnimation(*this, "promote");
}

void UnitFigure::PlayHitAnimation(bool useHitAnim) {
    onHit(*this);
    if (!useHitAnim || !IsAttackable() || !_ccLoop.empty()) return;
    if (HasAnimation("damage")) {
        state->setAnimation(0, "damage", false);
        if (HasAnimation("idle")) state->addAnimation(0, "idle", true);
        onAnimation(*this, "damage");
    }
}

void UnitFigure::PlayDie(std::function<void()> done) {
    _pending.clear();
    // Run by whichever comes first, the end of the "dead" clip or a "boss_dead_end" event; the
    // other then finds it empty. Without the clip it runs at once.
    _deathDone = std::move(done);
    if (!HasAnimation("dead")) {
        auto d = std::move(_deathDone);
        _deathDone = nullptr;
        if (d) d();
        return;
    }
    state->setAnimation(0, "dead", false);
    onAnimation(*this, "dead");
}

void UnitFigure::Schedule(float seconds, std::function<void()> fn) {
    // Stored as a point on the figure's clock: at clock 2.0 a delay of 0.5 is due in the first
    // Advance that brings the clock to 2.5.
    _pending.push_back({_clock + seconds, std::move(fn)});
}

void UnitFigure::onEvent(const std::string& name) {
    if (isDummy || !_unit) return;
    // Keeps the unit alive until the handler returns, even if its owners release it during the
    // call. The unit must already be owned by a shared_ptr.
    auto keep = _unit->shared_from_this();
    try {
        if (name == "atk_eff")
            _unit->DoNormalAttack();
        else if (name == "skill_eff")
            _unit->DoSkill();
        else if (name == "entrance_end") {
            auto t = _unit->info().m_unitType;
            // Only a unit still in state none is moved, so a late event cannot pull a fighting one
            // back to idle; heroes and both captain kinds are left as they are.
            if (t != CombatUnitType::hero && t != CombatUnitType::player_captain &&
                t != CombatUnitType::enemy_captain && _unit->unit_state == CombatUnitState::none)
                _unit->ChangeState(CombatUnitState::idle);
        } else if (name == "boss_dead_end" && _deathDone) {
            auto done = std::move(_deathDone);
            _deathDone = nullptr;
            done();
        }
    } catch (const std::exception& ex) {
        Log::e(std::string("figure event ") + name + " failed: " + ex.what());
    }
}

}  // namespace features
