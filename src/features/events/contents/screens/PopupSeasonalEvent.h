#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/screens/EventTabPopup.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The seasonal event's home: its title and time left, tokens and tickets, the pass and ranking buttons, and four
/// tabs hosting the event's missions, mini-game, package shop and token shop. A mini-game in play keeps the player
/// on its tab.
class PopupSeasonalEvent : public EventTabPopupOf<PopupSeasonalEvent> {
    COMPONENT(PopupSeasonalEvent)
public:
    ENUM_NESTED(PanelType, int, Mission = 0, MiniGame = 1, ShopPackage = 2, ShopToken = 3)
    static constexpr GameEventType kEventType = GameEventType::SeasonalEvent;
    VIEW_MAP(PanelType, engine::Toggle, _toggleDic);
    VIEW_MAP(PanelType, UIPanel, _panelDic);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _remainTimeText);
    VIEW(UIObjEnum, _miniGameTicketUIObjEnum);
    VIEW(UIObjEnum, _tokenUIObjEnum);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _passReddot);
    VIEW(engine::GameObject, _rankingReddot);

    static ParamRef MakeParam();
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void OnClickInfoBtn();
    void OnClickPassBtn();
    void onClickRanking();
    void Build();
    void BuildPassReddot();
    void BuildRankingReddot();
    void BuildTicketEnum();
    void BuildTokenEnum();
    void BuildRemainTimer();
    void OnTickRemainTimer();

    /// The current seasonal event, none when no seasonal event is in the calendar.
    static engine::Ref<GameEvent> seasonalEvent() { return EventOf(kEventType); }
    bool countdownRunning() const { return _remainTimer.is_tick(); }

protected:
    bool ReleasesPanelOnClose() const override { return false; }

private:
    static void AfterOnClickPassBtn();
    static void AfterRanking();
    void Subscribe(bool on);

    bool _subscribed = false;
    foundation::RemainTimer _remainTimer;
};

}  // namespace features
