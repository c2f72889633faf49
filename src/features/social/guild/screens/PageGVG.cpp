// The guild war's floor page, its floor rows, the reward overview and the world map's button.
#include "features/social/guild/screens/PageGVG.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/captain/screens/SDManager.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/guild/logic/GVGLogic.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/ListStart.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using Target = foundation::ResultItemTarget;

namespace {
// Integer amounts become BBNumber by way of double, which holds whole numbers exactly up to 2^53,
// about 9.007e15.
BBNumber big(int64_t v) { return BBNumber(static_cast<double>(v)); }
// Takes a whole list of result lines, as a sweep yields; a purchase has a single line and builds
// its own parameter in AfterBuyTicket.
void showLines(const std::vector<foundation::ResultItemRef>& lines) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}
}  // namespace

// Shared by the page and the world map's button so that both read alike. Three tickets with a cap
// of ten read "3 / 10"; a missing record or constant row counts as 0.
std::string GVGTicketText() {
    auto gvg = GVGDataSet::PlayerGVG();
    auto c = GVGDataSet::GetConstModel();
    return ZUtil::commaNotation(gvg ? gvg->ticket : 0) + " / " + ZUtil::commaNotation(c ? c->max_ticket : 0);
}

// ---- one floor ----

ParamRef SlotGVGFloor::MakeParam(int floor, ClickCb clickCb) {
    auto p = makeParam();
    p->set("floor", floor);
    // The callback is left out of the parameter when there is none; OnActivate then reads nullptr
    // and OnClickThisBtn skips the call.
    if (clickCb) p->set("clickCb", std::move(clickCb));
    return p;
}

void SlotGVGFloor::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotGVGFloor::OnActivate(const UIParam& param) {
    // A row may be activated before it was created. The tap handler is added in OnCreate, so that
    // has to run first.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _floor = param.getOr("floor", 0);
    _clickCb = param.getOr<ClickCb>("clickCb", nullptr);
    // Both builds read _floor, so they come after the parameter has been taken over; a recycled
    // row gets its new number and look here.
    BuildFloor();
    BuildType();
}

void SlotGVGFloor::BuildFloor() {
    _floorText->setText(Locale::getValue("FLYISLAND.STAGE", ZUtil::commaNotation(_floor)));
}

void SlotGVGFloor::BuildType() {
    // Without a player record every floor shows as locked.
    auto gvg = GVGDataSet::PlayerGVG();
    _type->active(gvg && gvg->CanPlayFloor(_floor) ? Playable : Locked);
}

void SlotGVGFloor::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    // The selected look replaces the playable or locked one. On deselection the look is worked out
    // again from the player's record, so a floor that opened meanwhile shows as playable.
    if (isSelect)
        _type->active(Selected);
    else
        BuildType();
}

void SlotGVGFloor::OnClickThisBtn() {
    // The lock is tested again at the tap, not taken from the look on screen. The idx passed on is
    // the one the page's fill callback writes after each OnActivate.
    auto gvg = GVGDataSet::PlayerGVG();
    if (!gvg || !gvg->CanPlayFloor(_floor)) return UIManager::playToast(Locale::get("FLYISLAND.MUST_CLEAR_BEFORE"));
    if (_clickCb) _clickCb(idx, _floor);
}

// ---- the page ----

int PageGVG::StartFloor() {
    // The player's floor is held between 1 and the last floor of the table. With 5 floors, a
    // record at 7 gives 5; no record gives 0 and so 1, which keeps the index _currentFloor - 1
    // from going negative.
    auto gvg = GVGDataSet::PlayerGVG();
    int floor = std::min(gvg ? gvg->floor : 0, GVGDataSet::MaxFloor());
    return floor < 1 ? 1 : floor;
}

void PageGVG::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    _formationBtn->onClick.add(*this, [this] { OnClickFormationBtn(); });
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _shopBtn->onClick.add(*this, [this] { OnClickShopBtn(); });
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    _rewardInfoBtn->onClick.add(*this, [this] { OnClickRewardInfoBtn(); });
    _ticketBuyBtn->onClick.add(*this, [this] { OnClickTicketBuyBtn(); });
    _battleBtn->onClick().add(*this, [this] { OnClickStartBtn(); });
    _sweepBtn->onClick().add(*this, [this] { OnClickSweepBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The familiar button is optional in the layout, so it is tested here and in onActivate.
    if (_familiarBtn) {
        _familiarBtn->Build(PartyType::GVG);
        _familiarBtn->_thisBtn->onClick.add(
            *this, [] { UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::GVG)); });
    }
    // The reward slots are created by hand before Build first fills them with BuildInfo.
    _firstClearCashReward->OnCreate();
    _firstClearEssenceReward->OnCreate();
    _tokenReward->OnCreate();
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    // Rows are reused while scrolling, so each fill sets the floor, the index and the mark anew.
    // BuildIsSelect comes last because OnActivate draws the row's unselected look.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (i < 0 || i >= static_cast<int>(_floorParams.size())) return;
        if (auto* slot = row.getComponent<SlotGVGFloor>()) {
            slot->OnActivate(*_floorParams[static_cast<size_t>(i)]);
            slot->idx = i;
            slot->BuildIsSelect(i == _selectedIdx);
        }
    };
    // The countdown's callbacks are set once here; BuildTicket only gives it a new end time.
    _ticketTimer.setTickCallback([this] { OnTickTicketTimer(); });
    _ticketTimer.setCompleteCallback([this] { OnCompleteTicketTimer(); });
}

// The page is built at once from the data in hand, then a second time when LoadPageFor calls back.
void PageGVG::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    if (_familiarBtn) _familiarBtn->onActivate();
    Build();
    // The flag keeps a second activation without a deactivation between from subscribing twice.
    if (!_subscribed) {
        MM::sub(MMKey::GVGPassUpdated, this, &PageGVG::BuildRedDot);
        _subscribed = true;
    }
    auto life = lifetimeToken();
    GVGLogic::LoadPageFor([this, life] {
        // The token covers a page destroyed before the answer arrives, isActive one that is closed
        // but still exists.
        if (life.expired() || !isActive) return;
        Build();
        MarkCurrentFloor();
    });
}

void PageGVG::Build() {
    // The floor is chosen first, since the record, the list's opening position and the boss all
    // follow from it. A full build therefore drops the floor the player had tapped and returns to
    // the starting one.
    _currentFloor = StartFloor();
    // The list opens with no floor marked; the floor shown is marked a frame later, once the page is up.
    _selectedIdx = -1;
    BuildPlayerFloor();
    BuildFloorScroll(false);
    BuildTicket();
    BuildCurrentFloorInfo();
    BuildRedDot();
}

void PageGVG::MarkCurrentFloor() {
    // Rows are counted from 0 and floors from 1: floor 7 is row 6. This relies on the floor list
    // starting at 1 and running in order without gaps.
    _selectedIdx = _currentFloor - 1;
    _scroll->refresh();
}

void PageGVG::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    MarkCurrentFloor();
    // The war's opening scene plays once, the first time the floors are seen; never before the sign-in.
    if (foundation::Comm::site(foundation::CommType::main) && GVGDataSet::GetConstModel() &&
        !ContentsDataSet::IsHaveSeenCutscene(GVGLogic::EntryCutsceneId))
        CutsceneLogic::CutscenePlay(GVGLogic::EntryCutsceneId, false);
}

void PageGVG::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    // The counterpart of onActivate: the countdown stops and the subscription is given back, so a
    // closed page neither ticks nor answers pass updates. BuildTicket sets the countdown again at
    // the next opening.
    _ticketTimer.tickOff();
    if (_subscribed) {
        MM::unsub(MMKey::GVGPassUpdated, this, &PageGVG::BuildRedDot);
        _subscribed = false;
    }
}

void PageGVG::BuildPlayerFloor() {
    // The record belongs to _currentFloor, which must be set before this call. A floor without a
    // record shows level 0 and damage 0.
    auto record = PlayerFloor();
    if (record) {
        _clearLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(record->level)));
        _clearDamageText->setText(record->damage.toSimpleString(0, 2));
    } else {
        _clearLevelText->setText(Locale::getValue("COMMON.LEVEL", "0"));
        _clearDamageText->setText("0");
    }
    // Both marks hang on the same flag, as the cash and the essence belong to one first clear.
    bool first = record && record->is_first_clear;
    _firstClearCashGetObj->setActive(first);
    _firstClearEssenceGetObj->setActive(first);
    // The amounts come from the floor's table row, not from the player's record, so they also show
    // for a floor never played; without a row they read 0.
    auto row = FloorModel();
    _firstClearCashReward->BuildInfo(Target::Cash, 0, big(row ? row->first_cash : 0));
    _firstClearEssenceReward->BuildInfo(Target::Essence, 0, big(row ? row->first_essence : 0));
}

void PageGVG::BuildFloorScroll(bool refresh) {
    // The fill callback reads _floorParams by index, so the parameters are complete before the
    // list is told its count.
    _floorParams.clear();
    auto life = lifetimeToken();
    for (auto& row : GVGDataSet::GetFloorModelList())
        _floorParams.push_back(SlotGVGFloor::MakeParam(row->floor, [this, life](int i, int floor) {
            if (!life.expired()) OnClickFloorSlot(i, floor);
        }));
    int count = static_cast<int>(_floorParams.size());
    // With refresh the list is only redrawn with the new count; otherwise it is opened at the
    // current floor's row.
    if (refresh) return _scroll->refresh(count);
    ListStart::BuildAt(*_scroll, &_tempSlot->gameObject(), count, _currentFloor - 1);
}

void PageGVG::BuildTicket() {
    // The count is written before the early return, so it is also right at the cap or without
    // data.
    _ticketText->setText(GVGTicketText());
    auto gvg = GVGDataSet::PlayerGVG();
    auto c = GVGDataSet::GetConstModel();
    if (!gvg || !c || gvg->ticket >= c->max_ticket) {
        // At the cap the countdown also stops: one left running (after a purchase that fills the tickets) would
        // write a time left over the emptied text at its next tick.
        _ticketTimer.tickOff();
        _ticketTimeText->setText("");
        return;
    }
    // A step already due reads as no time left, once: its countdown stops there without adding a ticket.
    _ticketTimer.setTime(gvg->last_ticket_at + c->ticket_tick);
    // The time left is written at once instead of waiting for the first tick. A last ticket at
    // second 1000 with a step of 600 counts down to 1600.
    OnTickTicketTimer();
}

void PageGVG::OnTickTicketTimer() {
    _ticketTimeText->setText(
        Locale::getValue("ENGINE.METAL_CHARGE_TIME_LEFT",
                         TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _ticketTimer.end_time())));
}

void PageGVG::OnCompleteTicketTimer() {
    // One ticket for each step whose time has come: with the game away for hours (the device asleep) the countdown
    // ends once for all the steps that passed meanwhile, as the servers count them.
    auto gvg = GVGDataSet::PlayerGVG();
    auto c = GVGDataSet::GetConstModel();
    if (gvg) gvg->UpdateTicket();
    // Each step adds one ticket until the cap, so this ends.
    for (int before = -1;
         gvg && c && gvg->ticket != before && !TimeControl::nowIsBefore(gvg->last_ticket_at + c->ticket_tick);) {
        // The count is kept before the update, so the loop ends as soon as a call leaves it
        // unchanged, as at the cap. The starting -1 differs from a real count and lets the first
        // pass through.
        before = gvg->ticket;
        gvg->UpdateTicket();
    }
    // This sets the countdown for the next step, or stops it and empties its text at the cap.
    BuildTicket();
}

void PageGVG::BuildCurrentFloorInfo() {
    auto row = FloorModel();
    // The boss stays hidden until its skeleton is ready, so the previous floor's boss does not
    // stand under the new floor's data. Without a table row it stays hidden.
    _bossSD->gameObject().setActive(false);
    if (row) {
        auto life = lifetimeToken();
        SDManager::SetMonsterSkeletonGraphic(&*_bossSD, row->GetResourceModel(), true, [this, life] {
            if (life.expired()) return;
            _bossSD->gameObject().setActive(true);
            _bossSD->state().setAnimation(0, "idle", true);
        });
    }
    _tokenReward->BuildInfo(Target::GVGEventToken, 0, big(row ? row->level_reward : 0));
    // The two buttons follow different rules: a battle needs a floor the player may play, a sweep
    // one with a recorded first clear.
    auto gvg = GVGDataSet::PlayerGVG();
    _battleBtn->EnableSettingActive(gvg && gvg->CanPlayFloor(_currentFloor));
    auto record = PlayerFloor();
    _sweepBtn->EnableSettingActive(record && record->is_first_clear);
}

void PageGVG::BuildRedDot() {
    // Runs with each full build and on each GVGPassUpdated message while the page is open; without
    // a pass the dot is off.
    auto pass = GVGDataSet::PlayerGVGPass();
    _reddot->setActive(pass && pass->CanGetReward());
}

void PageGVG::OnClickFloorSlot(int i, int floor) {
    // Both fields change before anything is redrawn: the refresh moves the mark by _selectedIdx,
    // the two builds read _currentFloor. Tickets do not depend on the floor and are left alone.
    _selectedIdx = i;
    _currentFloor = floor;
    _scroll->refresh();
    BuildPlayerFloor();
    BuildCurrentFloorInfo();
}

void PageGVG::OnClickFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::GVG), true);
}

void PageGVG::OnClickShopBtn() { UIManager::show(UI::Type::GVGShop, nullptr, true); }
void PageGVG::OnClickPassBtn() { UIManager::show(UI::Type::GVGPass, nullptr, true); }
void PageGVG::OnClickRewardInfoBtn() { UIManager::show(UI::Type::GVGRewardList, nullptr, false); }

void PageGVG::OnClickTicketBuyBtn() {
    auto gvg = GVGDataSet::PlayerGVG();
    auto c = GVGDataSet::GetConstModel();
    if (!gvg || !c) return;
    // A used-up limit ends here, so the popup below gets a maximum of at least 1. With a limit of
    // 5 and 2 bought, it offers up to 3.
    if (gvg->ticket_buy >= c->max_ticket_buy) return UIManager::playToast(Locale::get("GVG.CANNOT_BUY_TICKET"));
    auto cash = PlayerDataSet::playerCash();
    auto life = lifetimeToken();
    auto p = PopupMultiPay::MakeParam(
        Target::Cash, Target::GVGEventEntry, cash ? static_cast<int>(cash->totalCash()) : 0, c->ticket_cost,
        c->max_ticket_buy - gvg->ticket_buy, Locale::get("GVG.BUY_TICKET_TITLE"), Locale::get("GVG.BUY_TICKET_DESC"),
        Locale::get("FLYISLAND.ENUM_AMOUNT"),
        [this, life](int count) {
            if (!life.expired()) BuyTicketLogic(count);
        },
        gvg->refresh_at, true);
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_GVG_BUY_TICKET"));
    UIManager::show(UI::Type::MultiPay, p);
}

void PageGVG::BuyTicketLogic(int count) {
    // A count of zero or less is answered with a toast and sends no request.
    if (count <= 0) return UIManager::playToast(Locale::get("GVG.CANNOT_BUY_TICKET"));
    auto life = lifetimeToken();
    GVGLogic::BuyTicket(
        count,
        [this, life](const foundation::ResultItemRef& line) {
            if (!life.expired()) AfterBuyTicket(line);
        },
        [this, life] {
            if (!life.expired()) AfterFailedPayment();
        });
}

void PageGVG::AfterBuyTicket(const foundation::ResultItemRef& line) {
    // The new count is drawn first, which also stops the countdown if the purchase filled the
    // tickets. The payment popup closes before the reward list opens, and an empty line opens no
    // list.
    BuildTicket();
    UIManager::hide(UI::Type::MultiPay);
    if (line)
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
}

void PageGVG::OnClickStartBtn() {
    // A second tap while the start is asked for sends nothing more.
    if (isBlockBack()) return;
    // A missing record counts as no tickets. The battle request is passed on as a callback, so
    // StartWithTicket decides whether it is made.
    auto gvg = GVGDataSet::PlayerGVG();
    ContentLobby::StartWithTicket(*this, gvg ? gvg->ticket : 0, "SERVER_lack_ticket", PartyType::GVG,
                                  [this] { BattleStart(); });
}

void PageGVG::BattleStart() {
    auto life = lifetimeToken();
    // The floor is read when the request goes out, so the battle is for the floor chosen at that
    // moment. The third callback only redraws the tickets and leaves the page open.
    GVGLogic::BattleStart(
        _currentFloor,
        [this, life] {
            if (!life.expired()) AfterStart();
        },
        [this, life] {
            if (!life.expired()) AfterStartFail();
        },
        [this, life] {
            if (!life.expired()) BuildTicket();
        });
}

void PageGVG::AfterStart() {
    // The page is hidden before the battle's state machine moves to GVGReady; without a CombatMain
    // instance only the hiding takes place.
    UIManager::hide(*this);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::GVGReady);
}

void PageGVG::OnClickSweepBtn() {
    auto gvg = GVGDataSet::PlayerGVG();
    if (!gvg) return;
    // The floor is tested before the tickets, so a player lacking both is told about the floor.
    // With a record at floor 4, floor 5 is refused.
    if (gvg->floor < _currentFloor) return UIManager::playToast(Locale::get("FLYISLAND.MUST_CLEAR_CURRENT"));
    if (gvg->ticket <= 0) return UIManager::playToast(Locale::get("SERVER_lack_ticket"));
    auto life = lifetimeToken();
    // The ticket is both the price and the thing counted, at one per sweep, so the tickets held
    // are also the maximum: 3 tickets allow up to 3 sweeps.
    auto p = PopupMultiPay::MakeParam(
        Target::GVGEventEntry, Target::GVGEventEntry, gvg->ticket, 1, gvg->ticket, Locale::get("FLYISLAND.AUTO_CLEAR"),
        Locale::get("GVG.SWEEP_DESC"), Locale::get("FLYISLAND.AUTO_CLEAR_TICKET"),
        [this, life](int count) {
            if (!life.expired()) Sweep(count);
        },
        0, true);
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_GVG_SWEEP"));
    UIManager::show(UI::Type::MultiPay, p);
}

void PageGVG::Sweep(int count) {
    if (count <= 0) return;
    auto life = lifetimeToken();
    GVGLogic::Sweep(
        _currentFloor, count,
        [this, life](const std::vector<foundation::ResultItemRef>& lines) {
            if (!life.expired()) AfterSweep(lines);
        },
        [this, life] {
            if (!life.expired()) AfterFailedPayment();
        });
}

void PageGVG::AfterFailedPayment() {
    // Shared by a failed purchase and a failed sweep: the popup closes and the tickets are drawn
    // again from the player's record.
    UIManager::hide(UI::Type::MultiPay);
    BuildTicket();
}

void PageGVG::AfterSweep(const std::vector<foundation::ResultItemRef>& lines) {
    // The payment popup is closed before the rewards open, so the two are not stacked.
    UIManager::hide(UI::Type::MultiPay);
    showLines(lines);
    BuildTicket();
}

// ---- the reward overview ----

void PopupGVGRewardList::onCreate() {
    UIBase::onCreate();
    _tokenBtn->OnCreate();
    _cashBtn->OnCreate();
    _essenceBtn->OnCreate();
    // The slots show kinds of reward without amounts, which do not change with the floor, so
    // filling them once at creation is enough.
    _tokenBtn->BuildKind(Target::GVGEventToken, 0);
    _cashBtn->BuildKind(Target::Cash, 0);
    _essenceBtn->BuildKind(Target::Essence, 0);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// ---- the world map's button ----

bool ObjWorldmapGVG::IsInWindow() {
    // Without the constant row there is no term and the answer is false. For a term from 100 to
    // 200, the time 150 is inside and 201 is outside.
    auto c = GVGDataSet::GetConstModel();
    return c && TimeControl::nowIsAfter(c->start_at) && !TimeControl::nowIsAfter(c->end_at);
}

void ObjWorldmapGVG::OnCreate() {
    ObjWorldmapContents::OnCreate();
    // The same contents type is asked for in IsUnlock, so the button and its lock test follow one
    // unlock rule.
    setContents(ContentsType::FlyIsland);
}

void ObjWorldmapGVG::OnActivate() {
    bool shown = IsInWindow();
    gameObject().setActive(shown);
    if (!shown) {
        // The term has ended while the game ran: the next one's tables are taken once they are out.
        GVGLogic::TakeNextTerm([self = handle<ObjWorldmapGVG>()] {
            // The handle finds nothing if the button was destroyed before the answer. The window
            // is tested again because OnActivate outside a term would ask for the next one once
            // more, and so on without end.
            if (auto* entry = self.tryGet(); entry && IsInWindow()) entry->OnActivate();
        });
        return;
    }
    if (IsUnlock()) {
        BuildInfo();
        BuildTicket();
        BuildEvent();
    } else {
        BuildLock();
    }
    // This button shows no red dot, whether unlocked or locked.
    _reddotObj->setActive(false);
}

void ObjWorldmapGVG::BuildInfo() { _typeSetting->active(IsUnlock() ? 1 : 0); }

void ObjWorldmapGVG::BuildTicket() {
    // The ticket text is optional in the layout.
    if (_ticketText) _ticketText->setText(GVGTicketText());
}

bool ObjWorldmapGVG::IsUnlock() { return ContentsDataSet::IsContentsUnlock(ContentsType::FlyIsland); }

void ObjWorldmapGVG::OnClickBtn() {
    // A locked button answers with a toast and asks for nothing. AfterPage uses no member of the
    // button, so the page can open even if the button is gone by then.
    if (!IsUnlock()) return playLockToast();
    GVGLogic::Page(&ObjWorldmapGVG::AfterPage);
}

void ObjWorldmapGVG::AfterPage() { ContentLobby::Enter(GameMode::GVGReady, PartyType::GVG, UI::Type::GVG); }

}  // namespace features
