/*
 * Runs a small hero figure in a room through a state machine: it idles for a while, walks to a
 * random spot, idles again, and plays a one-off reaction when tapped. OnCreate must come first,
 * since it makes the machine; Build then loads the hero, and its callback starts the idle state
 * and shows the figure. After that, update drives the current state each frame, and the states
 * themselves ask for the next one through ChangeState.
 */
#include "features/corvane/screens/hub/FacilityHeroObj.h"

#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "features/heroes/screens/HeroManager.h"
#include "foundation/core/Log.h"

namespace features {

using HeroSDState = FacilityHeroObj::HeroSDState;
using MovePosition = FacilityHeroObj::MovePosition;

namespace {

// Keeps the figure hidden for as long as this state lasts: entering switches the object off and
// leaving switches it on.
class HeroInitState : public FacilityHeroObj::HeroState {
public:
    explicit HeroInitState(FacilityHeroObj& o) : HeroState(o, HeroSDState::Init) {}
    void OnBegin(const foundation::FSMParam*) override { heroObj.gameObject().setActive(false); }
    void OnEnd() override { heroObj.gameObject().setActive(true); }
};

class HeroIdleState : public FacilityHeroObj::HeroState {
public:
    explicit HeroIdleState(FacilityHeroObj& o) : HeroState(o, HeroSDState::Idle) {}
    void OnBegin(const foundation::FSMParam*) override {
        HeroManager::playHeroSkeletonGraphicAnim(HeroSD(), "idle_general", true);
        // A new wait of up to five seconds is drawn at each entry, so figures in the same room do
        // not set off together.
        _waitTime = engine::Random::current().range(0.0f, 5.0f);
    }
    void OnUpdate() override {
        _waitTime -= engine::Time::deltaTime;
        if (_waitTime <= 0) heroObj.ChangeState(HeroSDState::Move);
    }
    float _waitTime = 0;
};

class HeroMoveState : public FacilityHeroObj::HeroState {
public:
    static constexpr float MOVE_SPEED = 1.0f;
    explicit HeroMoveState(FacilityHeroObj& o) : HeroState(o, HeroSDState::Move) {}
    void OnBegin(const foundation::FSMParam*) override {
        HeroManager::playHeroSkeletonGraphicAnim(HeroSD(), "move_general", true);
        float d = heroObj.moveDistance();
        // The side keeps a figure in its own part of the room. With a distance of 100, Left walks
        // to somewhere from -100 to -25, Right from 25 to 100, and Center anywhere from -100 to
        // 100.
        switch (heroObj.movePosition()) {
            case MovePosition::Left:
                _destination = engine::Random::current().range(-d, -0.25f * d);
                break;
            case MovePosition::Right:
                _destination = engine::Random::current().range(0.25f * d, d);
                break;
            default:
                _destination = engine::Random::current().range(-d, d);
                break;
        }
    }
    void OnUpdate() override {
        auto& obj = HeroSD().gameObject();
        auto p = obj.localPosition();
        // One local unit a frame, whatever the frame's length.
        float step = _destination < p.x ? -MOVE_SPEED : MOVE_SPEED;
        // The step is the figure's horizontal scale: -1 faces it left, 1 right.
        auto s = obj.localScale();
        obj.setLocalScale({step, s.y, s.z});
        // Arrived: it idles from here, and still takes this last step.
        if (p.x + step >= _destination - 1 && p.x + step <= _destination + 1) heroObj.ChangeState(HeroSDState::Idle);
        obj.setLocalPosition({p.x + step, p.y, 0});
    }
    float _destination = 0;
};

class HeroActionState : public FacilityHeroObj::HeroState {
public:
    explicit HeroActionState(FacilityHeroObj& o) : HeroState(o, HeroSDState::Action) {}
    void OnBegin(const foundation::FSMParam*) override {
        if (!HeroSD().valid()) {
            heroObj.ChangeState(HeroSDState::Idle);
            return;
        }
        // The handler sits on the skeleton's shared animation state, where the looping idle and
        // move animations run too. Tying it to a lifetime of this state's own keeps their
        // completions from sending the figure back to idle.
        _owner = std::make_unique<engine::Lifetime>();
        HeroSD().state().onComplete.add(*_owner,
                                        [this](engine::TrackEntry&) { heroObj.ChangeState(HeroSDState::Idle); });
        const auto& anim =
            _actionAnim[static_cast<size_t>(engine::Random::current().range(0, static_cast<int>(_actionAnim.size())))];
        // Played without looping, so its completion marks the end of the reaction.
        HeroManager::playHeroSkeletonGraphicAnim(HeroSD(), anim, false);
    }
    // The completion handler drops out with its owner.
    void OnEnd() override { _owner.reset(); }
    const std::vector<std::string> _actionAnim{"laugh", "angry", "stun"};
    std::unique_ptr<engine::Lifetime> _owner;
};

}  // namespace

// Call this before Build: ChangeState does nothing without the machine, so a loaded figure would
// be shown but would neither idle nor walk.
void FacilityHeroObj::OnCreate(float moveDistance) {
    _moveDistance = moveDistance;
    _fsmSystem = std::make_unique<foundation::FSMSystem<HeroSDState, HeroState>>();
    _fsmSystem->AddState(std::make_shared<HeroInitState>(*this));
    _fsmSystem->AddState(std::make_shared<HeroIdleState>(*this));
    _fsmSystem->AddState(std::make_shared<HeroMoveState>(*this));
    _fsmSystem->AddState(std::make_shared<HeroActionState>(*this));
}

engine::Routine FacilityHeroObj::Build(int heroId, MovePosition position) {
    gameObject().setActive(false);
    _heroId = heroId;
    if (heroId == 0) {
        co_await engine::nextFrame();
        co_return;
    }
    // Cleared before the load is requested, so a callback that runs at once is not overwritten and
    // the wait below ends.
    _isLoadFinish = false;
    _movePosition = position;
    auto handle = gameObject().handle();
    HeroManager::setHeroSkeletonGraphic(*_heroSD, heroId, "idle_general", 1, false, [this, handle] {
        // The load can outlast this object, so the handle is checked before the callback touches
        // it.
        if (handle.alive()) AftereBuild();
    });
    // A missing skeleton never calls back: the wait ends after a bounded time and the figure stays hidden.
    float waited = 0;
    while (!_isLoadFinish && waited < LOAD_WAIT_MAX) {
        co_await engine::nextFrame();
        // Unscaled time keeps the limit in real seconds even when the game's time is slowed or
        // stopped.
        waited += engine::Time::unscaledDeltaTime;
    }
    if (!_isLoadFinish)
        foundation::Log::w("[FacilityHeroObj] the figure of hero", heroId, "did not load; it stays hidden");
}

void FacilityHeroObj::AftereBuild() {
    ChangeState(HeroSDState::Idle);
    gameObject().setActive(true);
    // The figure's rectangle is its skeleton's box, not the room's place for it.
    _heroSD->MatchRectTransformWithBounds();
    // Set last, so that Build stops waiting once the figure is idling, visible and sized.
    _isLoadFinish = true;
}

void FacilityHeroObj::ChangeState(HeroSDState state) {
    if (_fsmSystem) _fsmSystem->ChangeState(state);
}

// Reports Init while there is no machine or no state has been entered.
FacilityHeroObj::HeroSDState FacilityHeroObj::currentState() const {
    return _fsmSystem && _fsmSystem->currentState ? static_cast<HeroSDState>(_fsmSystem->currentState->state)
                                                  : HeroSDState::Init;
}

void FacilityHeroObj::onPointerClick(const engine::PointerData&) { ChangeState(HeroSDState::Action); }

void FacilityHeroObj::update() {
    if (_fsmSystem && _fsmSystem->currentState) _fsmSystem->currentState->OnUpdate();
}

}  // namespace features
