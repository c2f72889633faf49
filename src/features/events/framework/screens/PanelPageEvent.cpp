#include "features/events/framework/screens/PanelPageEvent.h"

#include "engine/scene/GameObject.h"
#include "features/startup/UIMain.h"

namespace features {

void PanelPageEvent::OnActivate(const engine::Ref<GameEvent>& event) {
    gameEvent = event;
    gameObject().setActive(true);
    if (_afterActivateCoroutine.valid() && !_afterActivateCoroutine.done()) _afterActivateCoroutine.stop();
    engine::Component* host = startup::UIMain::instance;
    if (!host) host = this;
    _afterActivateCoroutine = host->startRoutine(afterActivateAtEndOfFrame());
}

void PanelPageEvent::OnDeactivate() { gameObject().setActive(false); }

engine::Routine PanelPageEvent::afterActivateAtEndOfFrame() {
    // The routine may outlive the panel on the root: check the panel is still there before calling it.
    auto self = handle<PanelPageEvent>();
    co_await engine::endOfFrame();
    if (auto* panel = self.tryGet()) panel->AfterActivate();
}

}  // namespace features
