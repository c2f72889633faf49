#include "features/battle/view/StateMachineController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Enum.h"
#include "engine/scene/GameObject.h"

namespace features {

void StateMachineController::Attach() {
    auto* animator = gameObject().getComponent<engine::Animator>();
    if (!animator || _attached) return;
    _attached = true;
    animator->onStateEnter.add(*this, [this](engine::Animator& a, int layer, const engine::AnimatorStateInfo& info) {
        OnStateEnter(a, layer, info);
    });
}

void StateMachineController::OnStateEnter(engine::Animator& animator, int layer,
                                          const engine::AnimatorStateInfo& info) {
    // Only the layer the unit's kind weighs in speaks for the figure; the first layer always weighs fully, so it
    // speaks only when no other does.
    if (animator.getLayerWeight(layer) <= 0) return;
    if (layer == 0)
        for (int i = 1; i < animator.layerCount(); ++i)
            if (animator.getLayerWeight(i) > 0) return;
    if (!initialized) {
        if (auto* c = gameObject().getComponent<TarrantAnimController>()) {
            tarrantAnim = c->handle<TarrantAnimController>();
            c->init();
        }
        initialized = true;
    }
    auto* controller = tarrantAnim.tryGet();
    if (!controller) return;
    animType = engine::enumDefined<AnimType>(info.tag) ? static_cast<AnimType>(info.tag) : AnimType::None;
    controller->SetEnterState(info.nameHash, animType);
}

}  // namespace features
