#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/screens/EventTabPopup.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The dungeon event's own popup: its title and time left, its two tokens and its mini-game ticket, the way to its
/// pass, and the tabs of its missions, mini-game, package shop and token shop.
class PopupDungeonEvent : public EventTabPopupOf<PopupDungeonEvent> {
    COMPONENT(PopupDungeonEvent)
public:
    ENUM_NESTED(PanelType, int, Mission = 0, MiniGame = 1, ShopPackage = 2, ShopToken = 3)
    static constexpr GameEventType kEventType = GameEventType::DungeonEvent;
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::GameObject, _passReddot);
    VIEW(UIObjEnum, _miniGameTicketUIObjEnum);
    VIEW(UIObjEnum, _tokenAUIObjEnum);
    VIEW(UIObjEnum, _tokenBUIObjEnum);
    VIEW_MAP(PanelType, engine::Toggle, _toggleDic);
    VIEW_MAP(PanelType, UIPanel, _panelDic);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam();
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickInfoBtn();
    void OnClickPassBtn();
    void Build();
    void BuildPassReddot();
    void BuildMiniGameTicketEnum();
    void BuildTokenEnum();
    void BuildRemainTimer();
    void OnTickRemainTimer();
    /// The pass's page, once the server has sent it: the popups close and the page opens over what was shown.
    static void AfterOnClickPassBtn();
    bool countdownRunning() const { return _remainTimer.is_tick(); }

protected:
    bool ReleasesPanelOnClose() const override { return false; }

private:
    void Subscribe(bool on);
    foundation::RemainTimer _remainTimer;
    bool _subscribed = false;
};

}  // namespace features
