/*
 * Runs the seasonal event's screen: it draws title, counters, red dots and time left from the
 * player's state in EventDataSet and redraws single parts when a message reports a change. Build
 * draws the whole screen at each opening, before Subscribe starts the messages, so changes made
 * while it was closed are picked up without them. The pass and ranking buttons first ask CanLeave,
 * then start a request whose static callback opens the next screen.
 */
#include "features/events/contents/screens/PopupSeasonalEvent.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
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

ParamRef PopupSeasonalEvent::MakeParam() { return ::makeParam(); }

void PopupSeasonalEvent::onCreate() {
    EventTabPopupOf::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    _rankingBtn->onClick.add(*this, [this] { onClickRanking(); });
    auto row = EventDataSet::getNowSeasonalModel();
    // The counters are bound once, at creation: the ticket to the mini-game type, the token to the
    // event's id, each 0 when no seasonal event is current. BuildValue later supplies just the
    // amount.
    _miniGameTicketUIObjEnum->OnCreate(foundation::ResultItemTarget::SeasonalEventMiniGameTicket,
                                       row ? static_cast<int>(row->miniGameType) : 0, false);
    _tokenUIObjEnum->OnCreate(foundation::ResultItemTarget::SeasonalEventToken, row ? row->id : 0, false);
    // Both callbacks are in place before Build can start the timer. Each tick redraws the label,
    // and the end of the countdown goes to EndRemainTimer.
    _remainTimer.setTickCallback([this] { OnTickRemainTimer(); });
    _remainTimer.setCompleteCallback([this] { EndRemainTimer(*_remainTimeText, _remainTimer); });
}

void PopupSeasonalEvent::onActivate(const ParamRef& param) {
    EventTabPopupOf::onActivate(param);
    Build();
    Subscribe(true);
}

void PopupSeasonalEvent::onDeactivate() {
    // The countdown runs on while the popup is closed (to its end, where it stops on its last text), and the shown
    // panel stays live until its tab is left: each opening selects its tab again.
    Subscribe(false);
    EventTabPopupOf::onDeactivate();
}

void PopupSeasonalEvent::Subscribe(bool on) {
    // The flag keeps calls paired: a second Subscribe(true) adds no duplicate handlers, and a
    // Subscribe(false) without a subscription removes nothing.
    if (on == _subscribed) return;
    _subscribed = on;
    // Capturing by reference is enough here, since the lambda is used only inside this call and is
    // not stored.
    auto each = [&](MMKey key, void (PopupSeasonalEvent::*method)()) {
        if (on)
            MM::sub(key, this, method);
        else
            MM::unsub(key, this, method);
    };
    each(MMKey::ChangeSeasonalMiniGameTicket, &PopupSeasonalEvent::BuildTicketEnum);
    each(MMKey::ChangeSeasonalToken, &PopupSeasonalEvent::BuildTokenEnum);
    // A purchase in the event shop redraws the token count as a token change does.
    each(MMKey::EventSeasonalShopBuy, &PopupSeasonalEvent::BuildTokenEnum);
    each(MMKey::PassSeasonUpdate, &PopupSeasonalEvent::BuildPassReddot);
    each(MMKey::PassContentsUpdate, &PopupSeasonalEvent::BuildPassReddot);
    each(MMKey::EventRankingRefresh, &PopupSeasonalEvent::BuildRankingReddot);
}

void PopupSeasonalEvent::Build() {
    auto state = EventDataSet::_playerEventSeasonal;
    // Before the page's reply (the screen opened for a look) the running event names itself.
    auto event = seasonalEvent();
    int contentId = state ? state->contents_id : (event ? event->content_id : 0);
    // Unlike a positive id, 0 has no title to look up, so the label is cleared. Content id 2 reads
    // EVENT.SEASONAL_TITLE_2.
    _titleText->setText(contentId > 0 ? Locale::get(fmt::format("EVENT.SEASONAL_TITLE_{}", contentId)) : std::string());
    BuildPassReddot();
    BuildRankingReddot();
    BuildTicketEnum();
    BuildTokenEnum();
    BuildRemainTimer();
}

void PopupSeasonalEvent::BuildPassReddot() { _passReddot->setActive(PassDataSet::CanGetRewardPass()); }

void PopupSeasonalEvent::BuildRankingReddot() {
    auto state = EventDataSet::_playerEventSeasonal;
    // Without player state the dot is off; otherwise the state's own flag decides, and
    // EventRankingRefresh brings the method back here to read it again.
    _rankingReddot->setActive(state && state->available_receive_reward);
}

void PopupSeasonalEvent::BuildTicketEnum() {
    auto state = EventDataSet::_playerEventSeasonal;
    _miniGameTicketUIObjEnum->BuildValue(BBNumber(state ? state->mini_game_ticket : 0));
}

void PopupSeasonalEvent::BuildTokenEnum() {
    auto state = EventDataSet::_playerEventSeasonal;
    _tokenUIObjEnum->BuildValue(BBNumber(state ? state->token : 0));
}

void PopupSeasonalEvent::BuildRemainTimer() {
    // Drawing right after a successful start fills the label without waiting for a tick. If the
    // timer did not start, no tick text is drawn over what StartRemainTimer left.
    if (StartRemainTimer(*_remainTimeText, _remainTimer, HostEvent())) OnTickRemainTimer();
}

void PopupSeasonalEvent::OnTickRemainTimer() { DrawRemainTime(*_remainTimeText, _remainTimer); }

void PopupSeasonalEvent::OnClickInfoBtn() {
    UIManager::show(UI::Type::CommonPopupTitle,
                    PopupCommonTitle::makeParam(Locale::get("EVENT.SEASONAL_INFO_TITLE"),
                                                Locale::get("EVENT.SEASONAL_INFO_DESC"), false));
}

void PopupSeasonalEvent::OnClickPassBtn() {
    // A refusal ends the click here, before any request. The ranking button follows the same rule.
    if (!CanLeave(true)) return;
    PassLogic::SeasonPage(&PopupSeasonalEvent::AfterOnClickPassBtn);
}

void PopupSeasonalEvent::AfterOnClickPassBtn() {
    // All popups, this one included, are hidden before the pass page is shown.
    UIManager::HideAllPopup();
    UIManager::show(UI::Type::Pass, PagePass::MakeParam(true, static_cast<int>(SeasonPassType::SeasonalEventPass)));
}

void PopupSeasonalEvent::onClickRanking() {
    if (!CanLeave(true)) return;
    EventLogic::rankingEventSeasonal(&PopupSeasonalEvent::AfterRanking);
}

// Opened from the callback of the ranking request, on top of this popup, which is not hidden as it
// is for the pass.
void PopupSeasonalEvent::AfterRanking() { UIManager::show(UI::Type::PopupSesonalEventRanking); }

}  // namespace features
