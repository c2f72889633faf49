#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "features/battle/view/TarrantAnimController.h"

namespace engine {
class Animator;
struct AnimatorStateInfo;
}  // namespace engine

namespace features {

/// The hook on a battle figure's animator: each time the animator enters a state, it hands the state to the
/// figure's controller, which plays the matching clip. Whether a state is a plain one, an attack or a skill is set
/// per state in the animator's asset (its tag).
class StateMachineController : public engine::Component {
    COMPONENT(StateMachineController)
public:
    engine::Handle<TarrantAnimController> tarrantAnim;
    bool initialized = false;
    AnimType animType = AnimType::None;

    /// The animator entered a state of a layer: the first time the controller of the same object is found and set
    /// up, then every time it is told the state.
    void OnStateEnter(engine::Animator& animator, int layer, const engine::AnimatorStateInfo& info);
    /// Starts listening to the animator of its object (once).
    void Attach();

private:
    bool _attached = false;
};

}  // namespace features
