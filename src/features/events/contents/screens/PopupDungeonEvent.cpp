/*
 * Fills the dungeon event's screen from the player's state in EventDataSet and keeps it current
 * while it is open. Creation wires the buttons, counters and countdown callbacks once. Each
 * opening draws everything through Build and then subscribes the single Build methods to the
 * messages that make their part stale; closing undoes the subscriptions. The methods read the
 * shared state afresh on each call, so a message only has to say that something changed. The way
 * to the pass runs through CanLeave and a PassLogic request to a static callback.
 */
#include "features/events/contents/screens/PopupDungeonEvent.h"

#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using Target = foundation::ResultItemTarget;

ParamRef PopupDungeonEvent::MakeParam() { return makeParam(); }

void PopupDungeonEvent::onCreate() {
    EventTabPopupOf::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    auto row = EventDataSet::getNowDungeonModel();
    int eventId = row ? row->id : 0;
    // The ticket counter is set up with the event's mini-game type, the two token counters with
    // the event's id; without a current dungeon event all three get 0. Later updates pass amounts
    // only, through BuildValue.
    _miniGameTicketUIObjEnum->OnCreate(Target::DungeonEventMiniGameTicket,
                                       row ? static_cast<int>(row->miniGameType) : 0, false);
    _tokenBUIObjEnum->OnCreate(Target::DungeonEventTokenB, eventId, false);
    _tokenAUIObjEnum->OnCreate(Target::DungeonEventTokenA, eventId, false);
    _remainTimer.setTickCallback([this] { OnTickRemainTimer(); });
    _remainTimer.setCompleteCallback([this] { EndRemainTimer(*_remainTimeText, _remainTimer); });
}

void PopupDungeonEvent::onActivate(const ParamRef& param) {
    EventTabPopupOf::onActivate(param);
    Build();
    Subscribe(true);
}

void PopupDungeonEvent::onDeactivate() {
    // The shown panel stays live until its tab is left (each opening selects its tab again). The countdown stops: it
    // writes into this screen only, the next opening starts it again from the event's end, and left on the tick it
    // would outlive a sign-out into the next account's session.
    Subscribe(false);
    _remainTimer.tickOff();
    EventTabPopupOf::onDeactivate();
}

void PopupDungeonEvent::Subscribe(bool on) {
    // A repeated call with the same value does nothing, so a handler is neither added twice nor
    // removed twice.
    if (on == _subscribed) return;
    _subscribed = on;
    // One list serves both directions: a message added below is also unsubscribed, with the same
    // key and method.
    auto each = [this, on](MMKey key, void (PopupDungeonEvent::*method)()) {
        if (on)
            MM::sub(key, this, method);
        else
            MM::unsub(key, this, method);
    };
    each(MMKey::ChangeDungeonMiniGameTicket, &PopupDungeonEvent::BuildMiniGameTicketEnum);
    // Tokens, tickets and shop purchases all lead to the same redraw, which refreshes both token
    // counters together.
    each(MMKey::ChangeDungeonToken, &PopupDungeonEvent::BuildTokenEnum);
    each(MMKey::ChangeDungeonTicket, &PopupDungeonEvent::BuildTokenEnum);
    each(MMKey::EventDungeonShopBuy, &PopupDungeonEvent::BuildTokenEnum);
    each(MMKey::PassSeasonUpdate, &PopupDungeonEvent::BuildPassReddot);
    each(MMKey::PassContentsUpdate, &PopupDungeonEvent::BuildPassReddot);
}

void PopupDungeonEvent::Build() {
    auto state = EventDataSet::_playerEventDungeon;
    auto event = HostEvent();
    // The player's own state decides first, then the hosted event, then 0. With contents_id 3 the
    // title key is EVENT.DUNGEON_TITLE_3.
    int id = state ? state->contents_id : event ? event->content_id : 0;
    // A dungeon without a title of its own is named by its kind.
    _titleText->setText(Locale::get("EVENT.DUNGEON_TITLE_" + std::to_string(id), Locale::get("STAGE.DUNGEON_EVENT")));
    BuildPassReddot();
    BuildMiniGameTicketEnum();
    BuildTokenEnum();
    BuildRemainTimer();
}

void PopupDungeonEvent::BuildPassReddot() { _passReddot->setActive(PassDataSet::CanGetRewardPass()); }

void PopupDungeonEvent::BuildMiniGameTicketEnum() {
    auto state = EventDataSet::_playerEventDungeon;
    // Before any player state exists the counter shows 0.
    _miniGameTicketUIObjEnum->BuildValue(BBNumber(state ? state->mini_game_ticket : 0));
}

void PopupDungeonEvent::BuildTokenEnum() {
    auto state = EventDataSet::_playerEventDungeon;
    _tokenAUIObjEnum->BuildValue(BBNumber(state ? state->token1 : 0));
    _tokenBUIObjEnum->BuildValue(BBNumber(state ? state->token2 : 0));
}

void PopupDungeonEvent::BuildRemainTimer() {
    // The first text is drawn at once, and only if the timer started; otherwise the label would
    // wait for the first tick.
    if (StartRemainTimer(*_remainTimeText, _remainTimer, HostEvent())) OnTickRemainTimer();
}

void PopupDungeonEvent::OnTickRemainTimer() { DrawRemainTime(*_remainTimeText, _remainTimer); }

void PopupDungeonEvent::OnClickInfoBtn() {
    UIManager::show(UI::Type::CommonPopupTitle,
                    PopupCommonTitle::makeParam(Locale::get("EVENT.DUNGEON_INFO_TITLE"),
                                                Locale::get("EVENT.DUNGEON_INFO_DESC"), false));
}

void PopupDungeonEvent::OnClickPassBtn() {
    // When CanLeave refuses, no request is sent and the popup stays as it is.
    if (!CanLeave(true)) return;
    // The callback is static and uses nothing of this popup, so it does not depend on the popup
    // still being open when it runs.
    PassLogic::SeasonPage(&PopupDungeonEvent::AfterOnClickPassBtn);
}

void PopupDungeonEvent::AfterOnClickPassBtn() {
    UIManager::HideAllPopup();
    UIManager::show(UI::Type::Pass, PagePass::MakeParam(true, static_cast<int>(SeasonPassType::DungeonEventPass)),
                    true);
}

}  // namespace features
