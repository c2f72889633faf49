/*
 * Hosts one period-mission panel, created along with the page and handed its event on activation;
 * with no event or no panel the page shows an invalid-state toast instead.
 */
#include "features/events/contents/screens/PageEvent.h"

#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

ParamRef PageEvent::MakeParam(const engine::Ref<GameEvent>& event) {
    auto p = makeParam();
    p->set("periodMissionEvent", event);
    return p;
}

void PageEvent::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    if (_panelPeriodMission) _panelPeriodMission->OnCreate();
}

void PageEvent::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    engine::Ref<GameEvent> event;
    if (param) event = param->getOr<engine::Ref<GameEvent>>("periodMissionEvent", nullptr);
    // Covers a page opened without a parameter as well as one whose parameter holds a null event.
    if (!event) event = EventDataSet::GetEventByType(GameEventType::PeriodMission);
    if (event && _panelPeriodMission) {
        _panelPeriodMission->OnActivate(event);
        return;
    }
    // Hidden so that an earlier event's missions don't stay on screen under the toast.
    if (_panelPeriodMission) _panelPeriodMission->gameObject().setActive(false);
    UIManager::playToast(foundation::Locale::get("SERVER_invalid_state"));
}

}  // namespace features
