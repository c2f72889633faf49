#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/data/GameEvent.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

namespace features {

using engine::Ref;

/// The host of an event's tab panels (missions, mini-game, package shop, token shop): one toggle and one panel a
/// tab. A panel that must not be left (a mini-game in play) keeps the host on its tab: a tapped tab snaps back, and
/// back, close and the pass refuse. Once the event's active window is over the host opens on the token shop and
/// refuses the missions. A tab whose panel the layout lacks stays hidden.
///
/// A host names its tabs by its own numbers; the base asks it for the toggle and the panel of a number.
class EventTabPopup : public UIBase {
public:
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void AfterActivate() override;
    void onBack() override;
    /// A toggle's change: on or off, and the tab it belongs to.
    void OnChangeToggle(bool isOn, int panelType);
    /// Whether the shown panel lets the player leave it; the toast when a mini-game refuses.
    bool CanLeave(bool toast);
    int currentType() const { return _currentType; }
    UIPanel* currentPanel() const { return PanelOf(_currentType); }

    /// The countdown to the end of an event's active window: false, with "EVENT.ALERT_END_2" in the label and the
    /// countdown stopped, once it is over; false without an event; else the countdown runs to its end.
    static bool StartRemainTimer(engine::Label& label, foundation::RemainTimer& timer, const Ref<GameEvent>& event);
    /// "EVENT.TIMER" with the time left to the countdown's end, in days and clock.
    static void DrawRemainTime(engine::Label& label, const foundation::RemainTimer& timer);
    /// The countdown's end: the time comes down to nothing (the game may have been away past it) and stays so until
    /// the screen's next build, which shows the end's text, or a turn that the calendar has begun since.
    static void EndRemainTimer(engine::Label& label, foundation::RemainTimer& timer);

protected:
    virtual std::vector<int> Tabs() const = 0;
    virtual engine::Toggle* ToggleOf(int type) const = 0;
    virtual UIPanel* PanelOf(int type) const = 0;
    virtual int MissionTab() const = 0;
    virtual int MiniGameTab() const = 0;
    virtual int ShopTokenTab() const = 0;
    /// The tab an opening starts on: the token shop once the event's active window is over, else the missions.
    virtual int FirstTab() const { return IsEnded() ? ShopTokenTab() : MissionTab(); }
    /// The host's event, or null when the calendar has none of its kind.
    virtual Ref<GameEvent> HostEvent() const = 0;
    /// The missions tab asks the server for the event's missions first; the panel shows on the reply.
    virtual void OpenMission(std::function<void()> then);
    /// Whether closing the popup lets the shown panel go; a host whose panel stays live until its tab is left
    /// answers false.
    virtual bool ReleasesPanelOnClose() const { return true; }
    /// The server time is past the host event's `end_at`; false without an event.
    bool IsEnded() const;
    void SelectTab(int type);
    /// The calendar's event of a kind, or null.
    static Ref<GameEvent> EventOf(GameEventType type);

    bool _isTransition = false;
    int _currentType = 0;
    /// Between the activation and the close: a late reply for a closed popup opens no panel.
    bool _shown = false;
};

/// The tab questions answered for a host that names its four tabs in a nested `PanelType` (`Mission`, `MiniGame`,
/// `ShopPackage`, `ShopToken`, by its own numbers), binds them as `_toggleDic` and `_panelDic`, and names its kind of
/// event as `kEventType`.
template <class Host>
class EventTabPopupOf : public EventTabPopup {
public:
    auto currentTab() const { return static_cast<typename Host::PanelType>(_currentType); }

protected:
    std::vector<int> Tabs() const override {
        using T = typename Host::PanelType;
        std::vector<int> tabs{static_cast<int>(T::Mission), static_cast<int>(T::MiniGame),
                              static_cast<int>(T::ShopPackage), static_cast<int>(T::ShopToken)};
        std::sort(tabs.begin(), tabs.end());
        return tabs;
    }
    engine::Toggle* ToggleOf(int type) const override { return host()._toggleDic.find(tab(type)); }
    UIPanel* PanelOf(int type) const override { return host()._panelDic.find(tab(type)); }
    int MissionTab() const override { return static_cast<int>(Host::PanelType::Mission); }
    int MiniGameTab() const override { return static_cast<int>(Host::PanelType::MiniGame); }
    int ShopTokenTab() const override { return static_cast<int>(Host::PanelType::ShopToken); }
    Ref<GameEvent> HostEvent() const override { return EventOf(Host::kEventType); }

private:
    const Host& host() const { return static_cast<const Host&>(*this); }
    static auto tab(int type) { return static_cast<typename Host::PanelType>(type); }
};

}  // namespace features
