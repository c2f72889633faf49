#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "features/events/framework/data/GameEvent.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A full screen that hosts the panel of one calendar event: the event it was opened with, or the period mission
/// running now.
class PageEvent : public UIBase {
    COMPONENT(PageEvent)
public:
    VIEW(engine::Button, _backBtn);
    VIEW_OPTIONAL(PanelPeriodMission, _panelPeriodMission);

    /// {"periodMissionEvent"}: the event whose panel the page shows.
    static ParamRef MakeParam(const engine::Ref<GameEvent>& event);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// Marks where the main stage's event banner sits; it has no behaviour of its own.
class UIStageMainEventBanner : public engine::Component {
    COMPONENT(UIStageMainEventBanner)
};

}  // namespace features
