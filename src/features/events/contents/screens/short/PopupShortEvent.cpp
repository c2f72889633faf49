/*
 * Shows the short event's popup and its game tab. The tab loads the running event's game from a
 * layout named after its type, keeps the node in a dictionary and uses it again on later visits.
 * The popup draws its counters, title, timer and red dots from the event's table row and the
 * player's state, either of which may be null. While it is active it listens on the message bus,
 * and each message redraws the parts it affects.
 */
#include "features/events/contents/screens/short/PopupShortEvent.h"

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using RT = foundation::ResultItem::Target;

// ---- the game tab ----

std::string PanelShortEventMiniGame::LayoutOf(ShortMiniGameType type) {
    // The layout path is built from the enumerator's own name, so Bingo loads
    // Event/Slot-ShortEventMiniGameBingo. Renaming an enumerator requires renaming its layout too.
    return "Event/Slot-ShortEventMiniGame" + engine::enumName(type);
}

// Returns the game's slot, building it on first use. A kept handle whose node has been destroyed
// no longer resolves, so the layout is loaded again and the new node replaces the old entry. The
// result is null for NONE and for a layout that fails to load or lacks the slot component.
SlotShortEventMiniGame* PanelShortEventMiniGame::slotOf(ShortMiniGameType type) {
    if (auto* held = _slotMiniGameDic.find(type))
        if (auto* node = held->tryGet()) return node->getComponent<SlotShortEventMiniGame>();
    if (type == ShortMiniGameType::NONE) return nullptr;
    auto* made = engine::Layouts::load(LayoutOf(type), _slotMiniGameBox.get());
    auto* slot = made ? made->getComponent<SlotShortEventMiniGame>() : nullptr;
    if (!slot) {
        // A layout without the slot component is of no use, and would otherwise stay behind in the
        // box and be joined by another at the next call.
        if (made) made->destroy();
        return nullptr;
    }
    auto& node = slot->gameObject();
    if (auto* rt = node.getComponent<engine::RectTransform>()) {
        // The game fills the whole box, so it opts out of any layout group there before
        // stretching.
        rt->setIgnoreLayout(true);
        rt->stretch();
    }
    node.setActive(false);
    _slotMiniGameDic.set(type, node.handle());
    // Runs once for each loaded node, since later calls return the kept slot at the top.
    // OnActivate follows from Build each time the tab is shown.
    slot->OnCreate();
    return slot;
}

void PanelShortEventMiniGame::OnCreate() {}

void PanelShortEventMiniGame::OnActivate() {
    UIPanel::OnActivate();
    Build();
}

void PanelShortEventMiniGame::Build() {
    auto row = _model();
    if (!row) return;
    if (auto* slot = slotOf(row->shortMiniGameType)) slot->OnActivate();
}

void PanelShortEventMiniGame::OnDeactivate() {
    UIPanel::OnDeactivate();
    // Each game drops what it listens to here, so that showing the tab again does not listen twice.
    for (auto& [type, node] : _slotMiniGameDic)
        if (auto* o = node.tryGet()) {
            if (auto* slot = o->getComponent<SlotShortEventMiniGame>())
                slot->OnDeactivate();
            else
                o->setActive(false);
        }
}

// ---- the popup ----

ParamRef PopupShortEvent::MakeParam() { return makeParam(); }

// Once the event's end_at has passed, the popup opens on the token shop; before that, or with no
// event at all, it opens on the game.
PopupShortEvent::PanelType PopupShortEvent::StartType() {
    auto event = shortEvent();
    return event && TimeControl::nowIsAfter(event->end_at) ? PanelType::ShopToken : PanelType::MiniGame;
}

void PopupShortEvent::onCreate() {
    EventTabPopupOf::onCreate();
    for (auto& [type, toggle] : _toggleDic.items()) {
        // A tab may have both dots, one or none. Those found are stored, and SetReddot skips the
        // rest.
        if (auto* dot = toggle->gameObject().findDeep("_redDot1")) _redDot1Dic.set(type, dot->handle());
        if (auto* dot = toggle->gameObject().findDeep("_redDot2")) _redDot2Dic.set(type, dot->handle());
    }
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    auto row = EventDataSet::getNowShortModel();
    // Without a running event the ticket and token counters are created with id 0.
    int id = row ? row->id : 0;
    _miniGameTicketUIObjEnum->OnCreate(RT::ShortEventMiniGameTicket, id, false);
    _tokenUIObjEnum->OnCreate(RT::ShortEventToken, id, false);
    _cashUIObjEnum->OnCreate(RT::Cash, 0, false);
    _remainTimer.setTickCallback([this] { DrawRemainTime(*_remainTimeText, _remainTimer); });
    // Completion draws once more, so the text does not stay at the last tick's value.
    _remainTimer.setCompleteCallback([this] { DrawRemainTime(*_remainTimeText, _remainTimer); });
    _miniGameRewardRateBtn->onClick.add(*this, [this] { OnClickMiniGameRewardRateBtn(); });
    _floorRewardBtn->onClick.add(*this, [this] { OnClickFloorRewardBtn(); });
}

void PopupShortEvent::onActivate(const ParamRef& param) {
    EventTabPopupOf::onActivate(param);
    // Panels are made on demand, so some handles may be empty; those that exist are hidden.
    for (auto& [type, panel] : _panelDic.items())
        if (auto* p = panel.tryGet()) p->gameObject().setActive(false);
    Build();
    Subscribe(true);
}

void PopupShortEvent::onDeactivate() {
    Subscribe(false);
    // Stops the ticks, so the timer no longer draws into a closed popup.
    _remainTimer.tickOff();
    EventTabPopupOf::onDeactivate();
}

void PopupShortEvent::Subscribe(bool on) {
    // A repeated call with the same value does nothing, so handlers are not registered twice. The
    // two lists below must stay in step: a message added to one needs its counterpart in the
    // other, or the popup keeps hearing it after closing.
    if (on == _subscribed) return;
    _subscribed = on;
    if (on) {
        MM::sub(MMKey::ChangeShortMiniGameTicket, this, &PopupShortEvent::BuildTicket);
        MM::sub(MMKey::ChangeShortToken, this, &PopupShortEvent::BuildToken);
        MM::sub(MMKey::EventShortShopBuy, this, &PopupShortEvent::BuildTokenAndCash);
        MM::sub(MMKey::EventShortMiniGame, this, &PopupShortEvent::Build);
        MM::sub(MMKey::EventShortMiniGame, this, &PopupShortEvent::AfterTrade);
        MM::sub(MMKey::EventShortScoreReward, this, &PopupShortEvent::BuildScoreReward);
        MM::sub(MMKey::EventMissionUpdate, this, &PopupShortEvent::BuildMissionReddot);
        MM::sub(MMKey::ShopInAppRefresh, this, &PopupShortEvent::BuildPackageReddot);
    } else {
        MM::unsub(MMKey::ChangeShortMiniGameTicket, this, &PopupShortEvent::BuildTicket);
        MM::unsub(MMKey::ChangeShortToken, this, &PopupShortEvent::BuildToken);
        MM::unsub(MMKey::EventShortShopBuy, this, &PopupShortEvent::BuildTokenAndCash);
        MM::unsub(MMKey::EventShortMiniGame, this, &PopupShortEvent::Build);
        MM::unsub(MMKey::EventShortMiniGame, this, &PopupShortEvent::AfterTrade);
        MM::unsub(MMKey::EventShortScoreReward, this, &PopupShortEvent::BuildScoreReward);
        MM::unsub(MMKey::EventMissionUpdate, this, &PopupShortEvent::BuildMissionReddot);
        MM::unsub(MMKey::ShopInAppRefresh, this, &PopupShortEvent::BuildPackageReddot);
    }
}

// A trade announces itself with an argument, on the bus's other chain: the popup rebuilds as after any play.
void PopupShortEvent::AfterTrade(const MM::Args&) { Build(); }

void PopupShortEvent::Build() {
    // Right after opening, the player's state may still be null while the table row is known, or
    // the row may be missing; each part below copes with either.
    auto state = PlayerEventShort();
    auto row = EventDataSet::getNowShortModel();
    // Before the first page reply the running event's own row names it.
    int contents = state ? state->contents_id : row ? row->id : 0;
    // Content 3 takes its title from EVENT.SHORT_TITLE_3; with neither state nor row the id is 0
    // and the title is left empty.
    _titleText->setText(contents > 0 ? Locale::get("EVENT.SHORT_TITLE_" + std::to_string(contents)) : std::string());
    // The colour looks count from 0, so a type of value 1 takes look 0. NONE is kept out, and the
    // popup then keeps the look it has.
    if (row && row->shortMiniGameType != ShortMiniGameType::NONE)
        _colorTypeSetting->active(static_cast<int>(row->shortMiniGameType) - 1);
    BuildTicket();
    BuildToken();
    BuildCash();
    BuildRemainTime();
    BuildMissionReddot();
    BuildPackageReddot();
}

void PopupShortEvent::BuildTicket() {
    auto row = EventDataSet::getNowShortModel();
    // Trading has no ticket counter. While the row is unknown the counter is shown, and a missing
    // player state counts as 0 tickets.
    bool shown = !row || row->shortMiniGameType != ShortMiniGameType::Trading;
    _miniGameTicketUIObjEnum->gameObject().setActive(shown);
    auto state = PlayerEventShort();
    if (shown) _miniGameTicketUIObjEnum->BuildValue(BBNumber(state ? state->mini_game_ticket : 0));
}

void PopupShortEvent::BuildToken() {
    auto row = EventDataSet::getNowShortModel();
    // The counterpart of the ticket rule: here Bingo is the game that hides the counter.
    bool shown = !row || row->shortMiniGameType != ShortMiniGameType::Bingo;
    _tokenUIObjEnum->gameObject().setActive(shown);
    auto state = PlayerEventShort();
    if (shown) _tokenUIObjEnum->BuildValue(BBNumber(state ? state->token : 0));
}

void PopupShortEvent::BuildCash() {
    auto cash = PlayerDataSet::playerCash();
    _cashUIObjEnum->BuildValue(BBNumber(cash ? cash->totalCash() : 0));
}

void PopupShortEvent::BuildTokenAndCash() {
    BuildToken();
    BuildCash();
}

void PopupShortEvent::BuildScoreReward() {
    BuildToken();
    BuildCash();
    // The mission dot also depends on an unclaimed score reward, so taking one can put it out.
    BuildMissionReddot();
}

void PopupShortEvent::BuildRemainTime() {
    // Draws at once when the timer has started, instead of leaving the text stale until the first
    // tick.
    if (StartRemainTimer(*_remainTimeText, _remainTimer, shortEvent())) DrawRemainTime(*_remainTimeText, _remainTimer);
}

void PopupShortEvent::SetReddot(PanelType type, bool on) {
    // Sets both dots of a tab alike. Tabs without a dot and dots already destroyed are passed
    // over.
    for (auto* dots : {&_redDot1Dic, &_redDot2Dic})
        if (auto* dot = dots->find(type))
            if (auto* o = dot->tryGet()) o->setActive(on);
}

void PopupShortEvent::BuildMissionReddot() {
    // One dot stands for two things, a mission that can be cleared and a score reward that can be
    // taken, and it goes out when neither is left.
    SetReddot(PanelType::Mission, MissionDataSet::CanClearShortEvent || EventDataSet::CanGetShortScoreReward());
}

void PopupShortEvent::BuildPackageReddot() {
    SetReddot(PanelType::ShopPackage, EventDataSet::CanBuyShortFreePackage());
}

// Picks what the info button opens. Trading and Bingo get a plain text popup; the other games show
// the reward rates of the player's current floor, or a toast when that floor has no row.
void PopupShortEvent::OnClickMiniGameRewardRateBtn() {
    auto row = EventDataSet::getNowShortModel();
    if (!row) return;
    if (row->shortMiniGameType == ShortMiniGameType::Trading)
        return UIManager::show(UI::Type::CommonPopupTitle,
                               PopupCommonTitle::makeParam(Locale::get("EVENT.SHORT_INFO_TITLE_TRADING"),
                                                           Locale::get("EVENT.SHORT_INFO_DESC_TRADING"), true));
    if (row->shortMiniGameType == ShortMiniGameType::Bingo)
        return UIManager::show(UI::Type::CommonPopupTitle,
                               PopupCommonTitle::makeParam(Locale::get("EVENT.SHORT_INFO_TITLE_BINGO"),
                                                           Locale::get("EVENT.SHORT_INFO_DESC_BINGO"), true));
    auto state = PlayerEventShort();
    // Without a player state the floor counts as 0, and the lookup below decides whether such a
    // floor exists.
    int floor = state ? state->floor : 0;
    if (!EventDataSet::GetEventShortFloorModel(row->mini_game_content_id, floor))
        return UIManager::playToast(Locale::get("EVENT.MINIGAME_ALL_CLEAR"));
    UIManager::show(UI::Type::ShortEventMiniGameRewardRate,
                    PopupShortEventMiniGameRewardRate::MakeParam(row->mini_game_content_id, floor));
}

void PopupShortEvent::OnClickFloorRewardBtn() {
    auto row = EventDataSet::getNowShortModel();
    auto state = PlayerEventShort();
    int floor = state ? state->floor : 0;
    // The row is tested first because the lookup reads its content id; a missing row and a floor
    // beyond the table end in the same toast.
    if (!row || !EventDataSet::GetEventShortFloorModel(row->mini_game_content_id, floor))
        return UIManager::playToast(Locale::get("EVENT.MINIGAME_ALL_CLEAR"));
    UIManager::show(UI::Type::ShortEventFloorReward, PopupShortEventFloorReward::MakeParam(floor));
}

}  // namespace features
