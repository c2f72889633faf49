#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
struct AnimatorController;
}

namespace features {

/// Sits on the ship that carries the stage animator and answers its clips' events. Three numbered events run
/// whatever other code has bound to them (the ship's destruction binds all three); the return clip's events fly
/// the ship home: a blocking cover, a slower sky, a white fade, the stage mode again, the result and a new run.
class AnimatorEventCallback : public engine::Component {
    COMPONENT(AnimatorEventCallback)
public:
    /// Gain per second of the sky's flow in `BgFlowCoroutine`.
    static constexpr float END_SPD = 20.0f;

    /// A new binding replaces the previous one; an event with nothing bound does nothing.
    std::function<void()> animEventCallback_01, animEventCallback_02, animEventCallback_03;

    void AnimEventAction_01();
    void AnimEventAction_02();
    void AnimEventAction_03();
    void StageReturnCallback_01();
    void StageReturn_EnterPortal() {}
    void StageReturnCallback_02();
    void StageReturnCallback_03() {}
    /// The white is up: the stage mode again and the change messages, then the top frame's animation.
    void AfterLoading();
    /// The frame is shown: the result, the new run, and the covers taken away.
    void AfterReturnBase();
    /// The sky speeding up from still over a second; the return does not use it.
    engine::Routine BgFlowCoroutine();

    bool onMessage(std::string_view message, const std::string& argument) override;

    /// The ship's stage animator: it sails, and on "return_base" plays the flight home, whose events reach this
    /// component in the order 01, portal, 02, 03.
    static std::shared_ptr<const engine::AnimatorController> StageAnimator();
    /// The component on a ship object, added when it has none.
    static AnimatorEventCallback& on(engine::GameObject& ship);
};

}  // namespace features
