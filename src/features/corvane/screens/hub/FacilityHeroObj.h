#pragma once
#include <memory>
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/widgets/Pointer.h"
#include "foundation/core/FSMSystem.h"

namespace features {

/// A hero standing in a room: a small figure that idles, wanders left and right inside the room's picture and
/// reacts when tapped.
class FacilityHeroObj : public engine::Component, public engine::ClickHandler {
    COMPONENT(FacilityHeroObj)
public:
    ENUM_NESTED(HeroSDState, int, Init = 0, Idle = 1, Move = 2, Action = 3)
    ENUM_NESTED(MovePosition, int, Center = 0, Left = 1, Right = 2)
    /// How long a load may take before the figure is left hidden and the screen goes on.
    static constexpr float LOAD_WAIT_MAX = 3.0f;

    VIEW(engine::SkeletonGraphic, _heroSD);

    class HeroState : public foundation::FSMState {
    public:
        explicit HeroState(FacilityHeroObj& owner, HeroSDState s) : heroObj(owner) { state = static_cast<int>(s); }
        engine::SkeletonGraphic& HeroSD() { return *heroObj._heroSD; }
        FacilityHeroObj& heroObj;
    };

    void OnCreate(float moveDistance);
    /// Loads the hero into the figure; hero 0 leaves it hidden. Waits at most LOAD_WAIT_MAX for the load.
    engine::Routine Build(int heroId, MovePosition position);
    void ChangeState(HeroSDState state);
    HeroSDState currentState() const;
    MovePosition movePosition() const { return _movePosition; }
    float moveDistance() const { return _moveDistance; }
    bool isLoadFinish() const { return _isLoadFinish; }
    int heroId() const { return _heroId; }
    void onPointerClick(const engine::PointerData&) override;

protected:
    void update() override;

private:
    void AftereBuild();
    std::unique_ptr<foundation::FSMSystem<HeroSDState, HeroState>> _fsmSystem;
    float _moveDistance = 100;
    MovePosition _movePosition = MovePosition::Center;
    bool _isLoadFinish = false;
    int _heroId = 0;
};

}  // namespace features
