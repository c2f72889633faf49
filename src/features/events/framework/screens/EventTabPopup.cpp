#include "features/events/framework/screens/EventTabPopup.h"

#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::TimeStrType;

void EventTabPopup::onCreate() {
    UIBase::onCreate();
    for (int type : Tabs()) {
        if (auto* panel = PanelOf(type)) panel->OnCreate();
        auto* toggle = ToggleOf(type);
        if (!toggle) continue;
        // A tab without its panel has nothing to show.
        toggle->gameObject().setActive(PanelOf(type) != nullptr);
        toggle->onValueChanged.add(*this, [this, type](bool on) { OnChangeToggle(on, type); });
    }
}

void EventTabPopup::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _isTransition = false;
    _shown = true;
}

void EventTabPopup::onDeactivate() {
    // Closing lets the shown panel go as leaving its tab would (the others were let go then): a closed popup may
    // itself be let go before its next show, and a panel left listening would redraw unseen on every purchase and
    // balance change. Each opening selects its tab again, which shows the panel afresh.
    _shown = false;
    if (ReleasesPanelOnClose())
        if (auto* panel = currentPanel()) panel->OnDeactivate();
    UIBase::onDeactivate();
}

void EventTabPopup::AfterActivate() {
    UIBase::AfterActivate();
    int first = FirstTab();
    auto* toggle = ToggleOf(first);
    if (!toggle || !PanelOf(first)) {
        // The layout lacks that tab: the first one it has opens instead.
        for (int type : Tabs())
            if (PanelOf(type) && ToggleOf(type) && !(IsEnded() && type == MissionTab())) {
                first = type;
                toggle = ToggleOf(type);
                break;
            }
        if (!toggle) return;
    }
    SelectTab(first);
}

void EventTabPopup::SelectTab(int type) {
    auto* toggle = ToggleOf(type);
    if (!toggle) return;
    if (toggle->isOn())
        OnChangeToggle(true, type);
    else
        toggle->setOn(true);
}

bool EventTabPopup::CanLeave(bool toast) {
    auto* panel = currentPanel();
    if (!panel || panel->CanOnBack()) return true;
    if (toast && _currentType == MiniGameTab()) UIManager::playToast(Locale::get("SERVER_minigame_playing"));
    return false;
}

void EventTabPopup::onBack() {
    if (CanLeave(true)) UIBase::onBack();
}

void EventTabPopup::OnChangeToggle(bool isOn, int panelType) {
    // The echo of an undone switch.
    if (_isTransition && panelType == _currentType) {
        _isTransition = false;
        return;
    }
    if (!CanLeave(false)) {
        if (isOn) {
            _isTransition = true;
            if (auto* current = ToggleOf(_currentType)) current->setOn(true);
        }
        return;
    }
    auto* panel = PanelOf(panelType);
    if (!isOn) {
        if (panel) panel->OnDeactivate();
        return;
    }
    if (IsEnded() && panelType == MissionTab()) {
        UIManager::playToast(Locale::get("EVENT.ALERT_END_1"));
        if (auto* current = ToggleOf(_currentType); current && _currentType != panelType) current->setOn(true);
        return;
    }
    _currentType = panelType;
    if (!panel) return;
    if (panelType == MissionTab() && !IsEnded()) {
        auto life = lifetimeToken();
        OpenMission([this, life, panelType] {
            // The reply may come after the player moved on to another tab or closed the popup.
            if (life.expired() || !_shown || _currentType != panelType) return;
            if (auto* p = PanelOf(panelType)) p->OnActivate();
        });
        return;
    }
    panel->OnActivate();
}

void EventTabPopup::OpenMission(std::function<void()> then) {
    // Before sign-in, or without the event in the calendar, there is no page to ask for: the panel shows what it has.
    if (!foundation::Comm::site(foundation::CommType::main) || !HostEvent()) return then();
    MissionLogic::EventPage(std::move(then));
}

Ref<GameEvent> EventTabPopup::EventOf(GameEventType type) { return EventDataSet::GetEventByType(type); }

bool EventTabPopup::IsEnded() const {
    auto event = HostEvent();
    return event && TimeControl::nowIsAfter(event->end_at);
}

bool EventTabPopup::StartRemainTimer(engine::Label& label, foundation::RemainTimer& timer,
                                     const Ref<GameEvent>& event) {
    if (!event) return false;
    if (TimeControl::nowIsAfter(event->end_at)) {
        timer.tickOff();
        label.setText(Locale::get("EVENT.ALERT_END_2"));
        return false;
    }
    timer.setTime(event->end_at);
    return true;
}

void EventTabPopup::EndRemainTimer(engine::Label& label, foundation::RemainTimer& timer) {
    // The countdown stops on its last text; the end's text waits for the screen's next build, as does a turn the
    // calendar has begun since.
    DrawRemainTime(label, timer);
}

void EventTabPopup::DrawRemainTime(engine::Label& label, const foundation::RemainTimer& timer) {
    label.setText(
        Locale::getValue("EVENT.TIMER", TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, timer.end_time())));
}

}  // namespace features
