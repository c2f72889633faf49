#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/EventTabPopup.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The base of the short event's three games: each reads the running event's row and the player's state, and is
/// shown and hidden by the game tab.
class SlotShortEventMiniGame : public engine::Component {
public:
    virtual void OnCreate() {}
    virtual void OnActivate() { gameObject().setActive(true); }
    virtual void OnDeactivate() { gameObject().setActive(false); }

protected:
    static Ref<PlayerEventShort> _playerEventShort() { return EventDataSet::_playerEventShort; }
    static Ref<EventShortModel> _model() { return EventDataSet::getNowShortModel(); }
};

/// The game tab of the short event: it shows the slot of the running event's game and keeps the others hidden.
/// Each game's slot is made from its own layout the first time its game is shown, into `_slotMiniGameBox`: an event
/// runs one game, so the others are never built.
class PanelShortEventMiniGame : public UIPanel {
    COMPONENT(PanelShortEventMiniGame)
public:
    VIEW(engine::GameObject, _slotMiniGameBox);
    /// The slots made so far, by game.
    engine::Dict<ShortMiniGameType, engine::Handle<engine::GameObject>> _slotMiniGameDic;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    /// The slot of a game, made now if it is not yet; null when the game has no layout.
    SlotShortEventMiniGame* slotOf(ShortMiniGameType type);
    /// The layout of a game's slot.
    static std::string LayoutOf(ShortMiniGameType type);

private:
    static Ref<EventShortModel> _model() { return EventDataSet::getNowShortModel(); }
};

/// The short event: its title, time left, token, ticket and premium counters, and four tabs (the game, the
/// missions, the packages and the token shop), with the game's odds and floor rewards.
class PopupShortEvent : public EventTabPopupOf<PopupShortEvent> {
    COMPONENT(PopupShortEvent)
public:
    ENUM_NESTED(PanelType, int, MiniGame = 0, Mission = 1, ShopPackage = 2, ShopToken = 3)
    static constexpr GameEventType kEventType = GameEventType::ShortEvent;

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _remainTimeText);
    VIEW(UIObjEnum, _tokenUIObjEnum);
    VIEW(UIObjEnum, _miniGameTicketUIObjEnum);
    VIEW(UIObjEnum, _cashUIObjEnum);
    VIEW_MAP(PanelType, engine::Toggle, _toggleDic);
    VIEW_MAP(PanelType, UIPanel, _panelDic);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _miniGameRewardRateBtn);
    VIEW(engine::Button, _floorRewardBtn);
    VIEW(UITypeSetting, _colorTypeSetting);

    static ParamRef MakeParam();
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void OnClickMiniGameRewardRateBtn();
    void OnClickFloorRewardBtn();

    /// The tab a new opening starts on: the token shop once the event has ended, else the game.
    static PanelType StartType();

protected:
    int FirstTab() const override { return static_cast<int>(StartType()); }

private:
    static Ref<PlayerEventShort> PlayerEventShort() { return EventDataSet::_playerEventShort; }
    static Ref<GameEvent> shortEvent() { return EventDataSet::GetEventByType(GameEventType::ShortEvent); }
    void BuildTicket();
    void BuildToken();
    void BuildCash();
    void BuildTokenAndCash();
    void BuildRemainTime();
    void BuildMissionReddot();
    void BuildPackageReddot();
    void BuildScoreReward();
    void AfterTrade(const foundation::MM::Args& args);
    void SetReddot(PanelType type, bool on);
    void Subscribe(bool on);

    /// The two red dots of each tab: the nodes "_redDot1" and "_redDot2" inside its toggle.
    engine::Dict<PanelType, engine::Handle<engine::GameObject>> _redDot1Dic, _redDot2Dic;
    bool _subscribed = false;
    /// The countdown to the event's end.
    foundation::RemainTimer _remainTimer;
};

/// Registers the short event's screens and their sample parameters.
void installShortEvents();

}  // namespace features
