#pragma once
#include "engine/routines/Routine.h"
#include "features/events/framework/data/GameEvent.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The base of a panel that shows one calendar event inside a host screen. Activating it keeps the event, shows the
/// panel and, at the end of that frame, runs `AfterActivate` once however often it was activated in between. The
/// wait runs on the UI root, so hiding the panel again in the same frame does not lose it.
class PanelPageEvent : public UIPanel {
public:
    void OnCreate() override {}
    virtual void OnActivate(const engine::Ref<GameEvent>& event);
    using UIPanel::OnActivate;
    void OnDeactivate() override;
    virtual void AfterActivate() {}

    engine::Ref<GameEvent> gameEvent;

private:
    engine::Routine afterActivateAtEndOfFrame();
    engine::RoutineHandle _afterActivateCoroutine;
};

}  // namespace features
