/*
 * Draws the friends page with its four tabs, the popups beside it and the editor for the player's
 * frame. `PageFriend` turns the stored friend data into `_rows`, one parameter set per row; the
 * recycling list then takes slots from the tab's pool and has `fillSlot` hand each its parameters,
 * from which `SlotFriend` draws itself. Taps on a row go to `FriendLogic`, whose change messages
 * the page hears while active, and it then builds the rows again. Replies can come after a row or
 * screen is gone, so callbacks that touch one hold a handle and test it first. The frame editor
 * stands apart: it saves the chosen name and has the user info popup redraw.
 */
#include "features/social/friends/screens/FriendScreens.h"

#include <algorithm>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Markup.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/friends/logic/FriendLogic.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {
// Subscribing and unsubscribing both loop over this array, so a key added here is handled on both
// sides. FriendSendGift is left out because it goes to `OnGiftChange` instead.
constexpr MMKey kRebuildKeys[] = {MMKey::FriendChange, MMKey::FriendChangeInfo};

int otherBattleCount() {
    auto c = RaidDataSet::GetConst();
    // Without the raid constants the allowance is 0, and a raid not yet joined then counts as
    // having no fights left.
    return c ? c->other_battle_count : 0;
}

/// The player's fights left in a friend's raid: the player's own part, or the whole allowance before joining.
int raidLeft(const RaidBattleInfo& raid) {
    // With an allowance of 3, a raid not yet joined gives 3; one joined with a single fight
    // remaining gives 1.
    auto mine = FriendDataSet::getMyJoinPlayerRaidBattle(raid.battle_id);
    return mine ? mine->remain_battle_count : otherBattleCount();
}
}  // namespace

// ---- one row

ParamRef SlotFriend::makeParam(FriendState state, int id, const FriendViewRef& view, bool edit) {
    // The leading `::` is needed: inside this class the plain name would find this method and not
    // the global one. The keys and value types must match those `OnActivate` reads. `id` is the
    // other player's id in every state; a request's own id stays inside `view`.
    auto p = ::makeParam();
    p->set("friend_state", state);
    p->set("friend_id", id);
    p->set("friend_view", view);
    p->set("is_friend_edit", edit);
    return p;
}

void SlotFriend::OnCreate() {
    CustomSlotInterface::OnCreate();
    _infoBtn->onClick.add(*this, [this] { OnClickInfo(); });
    _rewardSendBtn->onClick.add(*this, [this] { OnClickSendGift(); });
    Btn_Seep->onClick.add(*this, [this] { OnClickSeed(); });
    _sendRequestBtn->onClick.add(*this, [this] { OnClickSendRequest(); });
    _friendDeleteBtn->onClick.add(*this, [this] { OnClickDelete(); });
    _cancelRequestBtn->onClick.add(*this, [this] { OnClickCancel(); });
    _acceptRequestBtn->onClick.add(*this, [this] { OnClickAccept(); });
    _rejectRequestBtn->onClick.add(*this, [this] { OnClickReject(); });
    _raidBtn->onClick.add(*this, [this] { OnClickRaid(); });
    Btn_visitFarm->onClick.add(*this, [this] { OnClickVisitFarm(); });
}

void SlotFriend::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // The listeners must be added only once, or a reused row would answer a single tap several
    // times; `isInit` guards against that.
    if (!isInit) OnCreate();
    // Anything missing falls back to a friend row with id 0 and no view, and without a view
    // `BuildCommon` stops early.
    curState = param.getOr<FriendState>("friend_state", FriendState::Friend);
    friendId = param.getOr<int>("friend_id", 0);
    curView = param.getOr<FriendViewRef>("friend_view", nullptr);
    isFriendEdit = param.getOr<bool>("is_friend_edit", false);
    if (curState == FriendState::Friend) {
        BuildFriend();
    } else {
        // A search can put a friend's row into the recommendation tab, and the same slot may next
        // show a stranger. The farm buttons must then be switched off here, because `BuildFriend`
        // doesn't run for that row.
        Btn_Seep->gameObject().setActive(false);
        Btn_visitFarm->gameObject().setActive(false);
    }
    Rebuild();
}

void SlotFriend::Rebuild() {
    // Redraws the shared parts only. The gift, seed and raid marks come from `BuildFriend`, which
    // runs in `OnActivate`, so a change to them shows once the page fills the row again.
    BuildCommon();
    BuildLook();
    // The visit goes with the seed gift: both need the friend's farm.
    Btn_visitFarm->gameObject().setActive(Btn_Seep->gameObject().activeSelf());
}

void SlotFriend::BuildLook() {
    switch (curState) {
        case FriendState::Friend:
            // Layout 0 is the ordinary friend row and 1 the edit row. Friends found by a search
            // are made with the edit flag set and so take layout 1 whatever the page's edit toggle
            // says.
            _typeSetting->active(isFriendEdit ? 1 : 0);
            break;
        case FriendState::Recommend:
            _typeSetting->active(2);
            break;
        case FriendState::SendReq:
            _typeSetting->active(3);
            break;
        case FriendState::ReceivedReq:
            _typeSetting->active(4);
            break;
    }
}

void SlotFriend::BuildFriend() {
    // Looks the friend up afresh by id, because the view in the parameters doesn't answer for
    // gifts, farm or raid. For an id not in the friend list nothing below is touched.
    auto f = FriendDataSet::getFriend(friendId);
    if (!f) return;
    bool farm = FriendDataSet::HasFriendFarmPage(friendId);
    Btn_Seep->gameObject().setActive(farm);
    Btn_visitFarm->gameObject().setActive(farm);
    // These two-way settings use 0 for what can be done now and 1 for what can't.
    _rewardSendSetting->active(f->available_send_reward ? 0 : 1);
    Btn_SeepType->active(FriendDataSet::IsFriendFarmseedSendable(friendId) ? 0 : 1);
    _rewardReceiveSetting->active(f->available_receive_reward ? 0 : 1);
    int full = otherBattleCount();
    auto raid = FriendDataSet::getFriendRaidBattleInfo(friendId);
    // With no raid, or one that has ended, the closed look is shown with the whole allowance: for
    // 3 fights both numbers read 3.
    if (!raid || raid->isRaidEnd()) {
        _raidSetting->active(1);
        _raidRemainText->setText(
            Locale::getValue("FRIEND.RAID_REMAIN_COUNT", std::to_string(full), std::to_string(full)));
    } else {
        int left = raidLeft(*raid);
        // A running raid is open only while it is not cleared and the player has a fight left.
        // With 2 left of 3 the setting is 0 and the text gets 2 and 3; with 0 left it is 1.
        _raidSetting->active(raid->is_clear || left < 1 ? 1 : 0);
        _raidRemainText->setText(
            Locale::getValue("FRIEND.RAID_REMAIN_COUNT", std::to_string(left), std::to_string(full)));
    }
    Log::i("[SlotFriend] friend id : " + std::to_string(friendId));
}

void SlotFriend::BuildCommon() {
    if (!curView) {
        Log::e("[SlotFriend] invalid friend!");
        return;
    }
    // The captain's picture arrives later, so the loading mark stands in until the callback swaps
    // the two. The row may be gone by then, hence the handle.
    _captainSD->gameObject().setActive(false);
    _loadingObj->setActive(true);
    auto self = handle<SlotFriend>();
    SDManager::loadCaptainAssetUI(&*_captainSD, curView->captainView, SDManager::ANIM_EMPTY, [self] {
        if (auto* s = self.tryGet()) {
            s->_captainSD->gameObject().setActive(true);
            s->_loadingObj->setActive(false);
        }
    });
    // A player without a name is shown by id. A name is text written by a player, so it is
    // escaped; otherwise markup typed into it would be applied to the label.
    _nameText->setText(curView->player_name.empty() ? std::to_string(curView->info_id)
                                                    : engine::markup::escapeLine(curView->player_name));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(curView->player_level)));
    _tagText->setText(PlayerDataSet::GetTagName(curView->tag));
    _loginAtText->setText(TimeControl::getPassingTimeStr(curView->login_at));
}

// Works in each tab, since `friendId` holds the other player's id whatever the row's state.
void SlotFriend::OnClickInfo() { PopupUserInfo::ShowPlayer(friendId); }

void SlotFriend::OnClickSendGift() {
    // A gift already sent today shows its spent look; a tap on it asks the server nothing.
    auto f = FriendDataSet::getFriend(friendId);
    if (!f || !f->available_send_reward) return;
    auto self = handle<SlotFriend>();
    FriendLogic::sendGift(friendId, [self] {
        if (auto* s = self.tryGet()) s->Rebuild();
    });
}

void SlotFriend::OnClickSeed() {
    // Asks the same question that chose the seed button's look, so a tap on a spent button sends
    // nothing.
    if (!FriendDataSet::IsFriendFarmseedSendable(friendId)) return;
    auto self = handle<SlotFriend>();
    FarmLogic::ExchangeFarmseed(friendId, [self] {
        if (auto* s = self.tryGet()) s->Rebuild();
    });
}

void SlotFriend::OnClickSendRequest() {
    auto self = handle<SlotFriend>();
    // The toast doesn't depend on the row and is shown even if the row has gone. `FriendLogic`
    // publishes FriendChangeInfo after this callback, and a page rebuilt then leaves the player
    // out of the recommendations, the request now being among those sent.
    FriendLogic::sendRequest(friendId, [self] {
        UIManager::playToast(Locale::get("FRIEND.SEND_REQUEST"));
        if (auto* s = self.tryGet()) s->Rebuild();
    });
}

void SlotFriend::OnClickDelete() {
    auto self = handle<SlotFriend>();
    // Nothing is sent until the player says yes. The row may have gone while the question stood
    // open, so it is looked up again through the handle.
    UIManager::showYesnoPopup(Locale::get("FRIEND.DELETE_FRIEND_POPUP"), [self] {
        auto* s = self.tryGet();
        if (!s || !s->curView) return;
        s->deleteFriendName = s->curView->player_name;
        // The reply handler gets its own copy of the name: by then the row may be gone or filled
        // with someone else, and the toast must still name the friend deleted.
        std::string name = s->deleteFriendName;
        FriendLogic::deleteFriend(s->friendId, [self, name] {
            UIManager::playToast(Locale::getValue("FRIEND.DELETE_FRIEND_MSG", engine::markup::escapeLine(name)));
            if (auto* row = self.tryGet()) row->Rebuild();
        });
    });
}

void SlotFriend::OnClickCancel() {
    // The server wants the request's id here, not the player's. Only the two request tabs put a
    // `FriendRequest` in the view; with another kind the cast gives null and the tap does nothing.
    auto request = curView.as<FriendRequest>();
    if (!request) return;
    Log::i("[SlotFriend] req id : " + std::to_string(request->id));
    FriendLogic::cancelSendRequest(request->id, nullptr);
}

// Accepting goes by the player's id, where rejecting goes by the request's. No callback is needed,
// as the FriendChange message has the page rebuild.
void SlotFriend::OnClickAccept() { FriendLogic::applyFriend(friendId, nullptr); }

void SlotFriend::OnClickReject() {
    auto request = curView.as<FriendRequest>();
    if (!request) return;
    Log::i("[SlotFriend] req id : " + std::to_string(request->id));
    FriendLogic::rejectReceivedRequest(request->id, nullptr);
}

void SlotFriend::OnClickRaid() {
    // The lock comes first, so a player without raids is told how things stand with the feature
    // and not with this friend's raid.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Raid)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::Raid));
        return;
    }
    auto raid = FriendDataSet::getFriendRaidBattleInfo(friendId);
    // The same conditions that give the row its closed look, tested again at the tap because a
    // raid can end after the row was drawn.
    if (!raid || raid->isRaidEnd() || raid->is_clear || raidLeft(*raid) < 1) {
        UIManager::playToast(Locale::get("FRIEND.RAID_UNABLE_JOIN"));
        return;
    }
    // Each step waits for the one before: the world map's data, then the raid's, then the lobby.
    ContentsLogic::worldmapPage([] { RaidLogic::Page([] { PageRaid::EnterLobby(false); }); }, true);
}

void SlotFriend::OnClickVisitFarm() {
    // 0 is what `OnActivate` stores when the parameters carry no id, so there is no player to ask
    // about.
    if (friendId <= 0) return;
    // None of these callbacks captures the row, so it may be recycled or destroyed while the
    // player's data is on its way.
    PlayerLogic::GetPlayerInfoEach(friendId, [](const Ref<PlayerInfo>& info) {
        PageWorldmapFarm::OpenVisitedFarm(
            info, nullptr, [] { UIManager::hide(UI::Type::Friend); },
            [] {
                PageWorldmap::EnsureLoadedSilently();
                ContentsLogic::worldmapPage(nullptr, false);
            });
    });
}

// ---- the page

namespace {

/// Runs a screen's start a frame after its activation, on the interface's root: the screen is still hidden when it
/// is activated, and a hidden object runs no routine.
template <class Screen>
engine::Routine friendScreenNextFrame(engine::Handle<Screen> self, void (Screen::*start)()) {
    // The handle is a by-value parameter, so the coroutine keeps its own copy across the wait; a
    // reference could dangle. A screen destroyed during that frame is simply not started.
    co_await engine::nextFrame();
    if (auto* screen = self.tryGet()) (screen->*start)();
}

}  // namespace

std::string PageFriend::SortLabel(SortType type) {
    // The text keys count from 1 and the enum is used as a number, so a type of value 0 reads
    // "FRIEND.SORT_1".
    return Locale::get("FRIEND.SORT_" + std::to_string(static_cast<int>(type) + 1));
}

void PageFriend::onCreate() {
    UIBase::onCreate();
    std::pair<engine::Toggle*, FriendState> tabs[] = {{&*_friendToggle, FriendState::Friend},
                                                      {&*_recommendToggle, FriendState::Recommend},
                                                      {&*_sendReqToggle, FriendState::SendReq},
                                                      {&*_receivedReqToggle, FriendState::ReceivedReq}};
    for (auto [toggle, state] : tabs)
        toggle->onValueChanged.add(*this, [this, state](bool on) {
            // Only the toggle that turns on acts; the one being left has nothing to do, because
            // opening a tab also hides the other three.
            if (!on) return;
            // The recommendations take their own way, since their list may have to be fetched
            // before it can be drawn.
            if (state == FriendState::Recommend)
                OnRecommendTab();
            else
                OpenTab(state);
        });
    _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::FriendInfo); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    // Only the rows' edit flag changes, so the list is refreshed and not built anew.
    _friendEditModeToggle->onValueChanged.add(*this, [this](bool) { buildScroll(false); });
    _sendGiftAllBtn->onClick.add(*this, [this] { OnClickSendGiftAll(); });
    _resetRecommendBtn->onClick.add(*this, [this] {
        isSearch = false;
        OnRecommendTab();
    });
    _searchBtn->onClick.add(*this, [this] { OnClickSearch(); });
    _rejectReceivedRequestAllBtn->onClick.add(*this, [] { FriendLogic::rejectReceivedRequestAll(nullptr); });
    _sortBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::FriendSortingOption, PopupFriendSortingOption::MakeParam(_sortType));
    });
    // The new value isn't needed here: `buildScroll` reads the toggle itself when it sorts.
    _sortToggle->onValueChanged.add(*this, [this](bool) { OnChange(); });
    _friendPointText->OnCreate(foundation::ResultItemTarget::FriendPoint, false);
    _searchInput->characterLimit = 15;
    if (auto* hint = _searchInput->gameObject().findDeep("Placeholder"))
        if (auto* label = hint->getComponent<engine::Label>())
            label->setText(Locale::get("FRIEND.BEFORE_SEARCH", "Search...."));
    // This row is only the pattern that the pools below copy, so it is never shown itself.
    _friendSlot->gameObject().setActive(false);
    // Rows are as tall as the row's layout asks.
    float rowHeight = 100;
    if (auto* rt = _friendSlot->gameObject().getComponent<engine::RectTransform>())
        rowHeight = rt->preferredSize(INFINITY).y;
    // Each tab keeps ten rows ready from the moment the page is made; its list makes more only when it needs more.
    for (auto state : {FriendState::Friend, FriendState::Recommend, FriendState::SendReq, FriendState::ReceivedReq}) {
        auto& list = scrollOf(state);
        // A list without a content object gets no pool, which is why `takeSlot` and `returnSlot`
        // test the pool before using it.
        if (auto* content = list.content())
            poolOf(state) =
                std::make_unique<SlotPool<SlotFriend>>(content->gameObject(), _friendSlot->gameObject(), 10);
        // Makes the page the list's source: the list calls back into `takeSlot`, `fillSlot` and
        // `returnSlot`, which find the right tab by the list or by the row's parent.
        list.setSource(this);
        list.rowSize = [rowHeight](int) { return rowHeight; };
    }
    refreshTimer.setTickCallback([this] { onTickTimer(); });
    refreshTimer.setCompleteCallback([this] { onCompleteTimer(); });
}

void PageFriend::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    platform::PluginManager::LogEvent("log_ui_open_friend");
    // Each subscription made here is undone in `onDeactivate`; the two must change together, or a
    // later opening would subscribe on top of an old one.
    for (auto key : kRebuildKeys) MM::sub(key, this, &PageFriend::OnChange);
    MM::sub(MMKey::FriendSendGift, this, &PageFriend::OnGiftChange);
    MM::sub(MMKey::FriendSortChange, this, &PageFriend::OnSortChange);
    // The sort choice isn't kept between openings: each starts by login time.
    _sortType = SortType::LoginAt;
    _sortText->setText(SortLabel(_sortType));
    uiRoot().startRoutine(friendScreenNextFrame(handle<PageFriend>(), &PageFriend::OpenFirstTab));
}

void PageFriend::OpenFirstTab() {
    // Turning on a toggle that is already on changes nothing and so can't be relied on to open the
    // tab; it is then opened directly. Otherwise the toggle's own listener does it.
    if (_friendToggle->isOn())
        OpenTab(FriendState::Friend);
    else
        _friendToggle->setOn(true);
    // Off means descending, so each opening starts with the friends who logged in last. The
    // listener redraws when this changes.
    if (_sortToggle->isOn()) _sortToggle->setOn(false);
}

void PageFriend::onDeactivate() {
    UIBase::onDeactivate();
    isSearch = false;
    // Done silently because the listener would rebuild the list of a page that is closing.
    _friendEditModeToggle->setOnSilently(false);
    for (auto key : kRebuildKeys) MM::unsub(key, this, &PageFriend::OnChange);
    MM::unsub(MMKey::FriendSendGift, this, &PageFriend::OnGiftChange);
    MM::unsub(MMKey::FriendSortChange, this, &PageFriend::OnSortChange);
    // The countdown is left running: only another tab stops it, and at its end the friends are asked for again.
    stopAllRoutines();
}

void PageFriend::onBack() {
    MM::pub(MMKey::FarmStageInputEnable);
    UIBase::onBack();
}

engine::RecyclingList& PageFriend::scrollOf(FriendState state) {
    switch (state) {
        case FriendState::Recommend:
            return *_recommendScroll;
        case FriendState::SendReq:
            return *_sendReqScroll;
        case FriendState::ReceivedReq:
            return *_receivedReqScroll;
        // Friend falls under the default, so a list is returned for any value.
        default:
            return *_friendScroll;
    }
}

void PageFriend::OpenTab(FriendState state) {
    // Set before anything is drawn: `buildInfo`, `buildScroll` and `scrollOf` all choose by
    // `curState`.
    curState = state;
    _friendObj->setActive(state == FriendState::Friend);
    _recommendObj->setActive(state == FriendState::Recommend);
    _sendReqObj->setActive(state == FriendState::SendReq);
    _receivedReqObj->setActive(state == FriendState::ReceivedReq);
    // Edit mode doesn't outlast a change of tab. It is cleared silently, since the `buildScroll`
    // below draws the rows anyway and the listener would draw them twice.
    if (state == FriendState::Friend) _friendEditModeToggle->setOnSilently(false);
    buildInfo();
    buildScroll(true);
}

void PageFriend::OnRecommendTab() {
    curState = FriendState::Recommend;
    // Entering the tab always leaves the search results, so a search lasts only until the tab is
    // opened again or the list reset.
    isSearch = false;
    _friendObj->setActive(false);
    _recommendObj->setActive(true);
    _sendReqObj->setActive(false);
    _receivedReqObj->setActive(false);
    buildInfo();
    // The server is asked only when the stored recommendations are due for renewal. The counters
    // above are drawn at once; the rows wait for the reply.
    if (FriendDataSet::isRefreshRecommendList()) {
        auto self = handle<PageFriend>();
        FriendLogic::recommendFriend([self] {
            auto* page = self.tryGet();
            if (!page) return;
            page->curRecommendList = FriendDataSet::getRecommendList();
            // Draws whichever tab is open when the reply comes, since `buildScroll` goes by
            // `curState`.
            page->buildScroll(true);
        });
        return;
    }
    curRecommendList = FriendDataSet::getRecommendList();
    buildScroll(true);
}

void PageFriend::buildInfo() {
    // Either model may be missing before the first friend page has arrived; each count then reads
    // 0.
    auto player = FriendDataSet::getPlayerFriend();
    auto limits = FriendDataSet::getFriendConstModel();
    // The counts and limits are written as plain numbers.
    auto count = [](int a, int b) { return std::vector<std::string>{std::to_string(a), std::to_string(b)}; };
    switch (curState) {
        case FriendState::Friend: {
            auto resource = PlayerDataSet::playerResource();
            _friendPointText->BuildValue(BBNumber(static_cast<double>(resource ? resource->friend_point : 0)));
            _friendCountText->setText(Locale::getValue(
                "FRIEND.FRIEND_COUNT", count(player ? player->friend_count : 0, limits ? limits->max_friend : 0)));
            _sendRewardCountText->setText(
                Locale::getValue("FRIEND.SEND_REWARD_COUNT",
                                 count(player ? player->today_send_gift : 0, limits ? limits->max_send_gift : 0)));
            // The countdown aims at the day's refresh time and runs for the friend tab only; the
            // other three cases switch it off.
            refreshTimer.setTime(player ? player->refresh_at : 0);
            // Writes the time now, so the label doesn't show an old value until the first tick.
            onTickTimer();
            break;
        }
        case FriendState::Recommend:
            _sendReqText->setText(Locale::getValue(
                "FRIEND.SENT_COUNT",
                count(FriendDataSet::getSendReqCount(), limits ? limits->max_friend_request_send : 0)));
            refreshTimer.tickOff();
            break;
        case FriendState::SendReq:
            _sendRequestCountText->setText(Locale::getValue(
                "FRIEND.SENT_COUNT",
                count(FriendDataSet::getSendReqCount(), limits ? limits->max_friend_request_send : 0)));
            refreshTimer.tickOff();
            break;
        case FriendState::ReceivedReq:
            _receivedRequestCountText->setText(Locale::getValue(
                "FRIEND.RECEIVED_COUNT",
                count(FriendDataSet::getReceivedReqCount(), limits ? limits->max_friend_request_receive : 0)));
            refreshTimer.tickOff();
            break;
    }
    // Outside the switch because the mark for waiting requests must be right in whichever tab is
    // open.
    _redDotObj->setActive(FriendDataSet::getReceivedReqCount() > 0);
}

void PageFriend::onTickTimer() {
    auto player = FriendDataSet::getPlayerFriend();
    // Read again on each tick, so a new refresh time stored by a reply shows without the timer
    // being told.
    int64_t end = player ? player->refresh_at : 0;
    _refreshTimeText->setText(
        Locale::getValue("FRIEND.REFRESH_TIME", TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, end)));
}

void PageFriend::onCompleteTimer() {
    // When the refresh time is reached, the friend page is asked for again, which brings the new
    // day's gifts and the next refresh time. Another tab doesn't show them, so nothing is sent
    // from there.
    if (curState != FriendState::Friend) return;
    auto self = handle<PageFriend>();
    FriendLogic::page([self] {
        if (auto* page = self.tryGet()) page->OnGiftChange();
    });
}

void PageFriend::buildScroll(bool anew) {
    // `_rows` holds the open tab only and is rebuilt whole each time. `anew` decides just what the
    // list does with it: build from the start, or refresh the rows it has.
    _rows.clear();
    auto me = PlayerDataSet::getPlayer();
    int myId = me ? me->id : 0;
    switch (curState) {
        case FriendState::Friend: {
            auto friends = FriendDataSet::getFriendList();
            bool ascending = _sortToggle->isOn();
            auto key = [this](const FriendRef& f) {
                // The level is widened so that both sorts compare through one key type.
                return _sortType == SortType::Level ? static_cast<int64_t>(f->player_level) : f->login_at;
            };
            std::sort(friends.begin(), friends.end(), [&](const FriendRef& a, const FriendRef& b) {
                // Equal keys fall back to the lower id in both directions, which keeps the order
                // steady between redraws. Descending by level, friends 5, 8 and 2 with levels 30,
                // 12 and 30 come out as 2, 5, 8.
                if (key(a) != key(b)) return ascending ? key(a) < key(b) : key(a) > key(b);
                return a->friend_id < b->friend_id;
            });
            for (auto& f : friends)
                _rows.push_back(
                    SlotFriend::makeParam(FriendState::Friend, f->friend_id, f, _friendEditModeToggle->isOn()));
            break;
        }
        case FriendState::Recommend:
            if (isSearch) {
                for (auto& v : curSearchList) {
                    // A search can find the player, who is left out. Someone already a friend gets
                    // a friend row with the edit flag set, so it offers deletion and not a
                    // request; anyone else gets a recommendation row.
                    if (v->info_id == myId) continue;
                    if (FriendDataSet::isFriend(v->info_id))
                        _rows.push_back(SlotFriend::makeParam(FriendState::Friend, v->info_id, v, true));
                    else
                        _rows.push_back(SlotFriend::makeParam(FriendState::Recommend, v->info_id, v, false));
                }
            } else {
                // Recommendations also drop players already sent a request, so a row goes away on
                // the rebuild after its request is sent. Search results don't have this filter.
                for (auto& v : curRecommendList)
                    if (v->info_id != myId && !FriendDataSet::isSendRequestPlayer(v->info_id))
                        _rows.push_back(SlotFriend::makeParam(FriendState::Recommend, v->info_id, v, false));
            }
            break;
        case FriendState::SendReq:
            for (auto& r : FriendDataSet::getSendRequestList())
                _rows.push_back(SlotFriend::makeParam(FriendState::SendReq, r->info_id, r, false));
            break;
        case FriendState::ReceivedReq:
            for (auto& r : FriendDataSet::getReceiveRequestList())
                _rows.push_back(SlotFriend::makeParam(FriendState::ReceivedReq, r->info_id, r, false));
            break;
    }
    // `_rows` must be complete before the list is told its count, since the list fills slots by
    // index into it.
    auto& list = scrollOf(curState);
    int n = static_cast<int>(_rows.size());
    if (anew)
        list.build(n);
    else
        list.refresh(n);
    _emptyObj->setActive(n == 0);
}

bool AcceptPlayerSearch(const std::string& text) {
    // The click sounds for a refused search too, so it comes before the checks.
    foundation::SoundManager::playClickSound(foundation::SoundClickType::Confirm);
    // Has to come before the length test: cutting an empty text to one character leaves it
    // unchanged, and the player would get the wrong message.
    if (text.empty()) {
        UIManager::showYesPopup(Locale::get("FRIEND.NO_SEARCH_STR"));
        return false;
    }
    // One character (a code point, whatever its bytes) is too short to search by.
    if (engine::utf8Truncate(text, 1) == text) {
        UIManager::showYesPopup(Locale::get("FRIEND.INVALID_SEARCH_LENGTH"));
        return false;
    }
    return true;
}

void PageFriend::OnClickSearch() {
    const std::string& text = _searchInput->text();
    if (!AcceptPlayerSearch(text)) return;
    auto self = handle<PageFriend>();
    FriendLogic::search(text, [self](std::optional<std::vector<FriendViewRef>> found) {
        auto* page = self.tryGet();
        if (!page) return;
        page->curSearchList.clear();
        // A reply without results lists none.
        page->curSearchList = found.value_or(std::vector<FriendViewRef>{});
        // Makes `buildScroll` read `curSearchList` in place of the recommendations.
        page->isSearch = true;
        // After a change of tab there is nothing to draw, and coming back to the recommendations
        // clears `isSearch` again.
        if (page->curState == FriendState::Recommend) page->buildScroll(true);
    });
}

void PageFriend::OnClickSendGiftAll() {
    auto self = handle<PageFriend>();
    // The farm seeds follow the day's gifts to all friends on every tap; the servers tell which friends took one.
    FriendLogic::exchangeGiftAll([self] {
        FarmLogic::ExchangeFarmseedAll([self] {
            if (auto* page = self.tryGet()) page->OnGiftChange();
        });
    });
}

void PageFriend::OnSortChange(const std::vector<std::any>& args) {
    if (args.empty()) return;
    // The pointer form of `any_cast` gives null for any other type instead of throwing. It needs
    // the exact enum that `PopupFriendSortingOption` puts in the message.
    if (auto* type = std::any_cast<SortType>(&args[0])) {
        _sortType = *type;
        _sortText->setText(SortLabel(_sortType));
        OnChange();
    }
}

PageFriend::FriendSlotPool& PageFriend::poolOf(FriendState state) {
    switch (state) {
        case FriendState::Recommend:
            return _recommendSlotPool;
        case FriendState::SendReq:
            return _sendReqSlotPool;
        case FriendState::ReceivedReq:
            return _receivedReqSlotPool;
        default:
            return _friendSlotPool;
    }
}

engine::GameObject* PageFriend::takeSlot(engine::RecyclingList& list) {
    for (auto state : {FriendState::Friend, FriendState::Recommend, FriendState::SendReq, FriendState::ReceivedReq})
        if (&scrollOf(state) == &list) {
            auto* slot = poolOf(state) ? poolOf(state)->getObj() : nullptr;
            return slot ? &slot->gameObject() : nullptr;
        }
    return nullptr;
}

void PageFriend::returnSlot(engine::GameObject& slot) {
    auto* s = slot.getComponent<SlotFriend>();
    if (!s) return;
    for (auto state : {FriendState::Friend, FriendState::Recommend, FriendState::SendReq, FriendState::ReceivedReq}) {
        auto* content = scrollOf(state).content();
        // A row carries no mark of its pool and is traced by its parent, so rows must stay direct
        // children of their list's content. A reordering that moves them elsewhere would keep them
        // from going back.
        if (content && slot.parent() == &content->gameObject() && poolOf(state)) {
            poolOf(state)->returnObj(*s);
            return;
        }
    }
}

void PageFriend::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotFriend>();
    // The index comes from the list, and `_rows` may have become shorter since the list last
    // counted, so it is checked before use.
    if (!s || index < 0 || index >= static_cast<int>(_rows.size())) return;
    _rows[static_cast<size_t>(index)]->set("idx", index);
    s->OnActivate(*_rows[static_cast<size_t>(index)]);
}

// ---- sort and info popups

ParamRef PopupFriendSortingOption::MakeParam(FriendSortType sortType) {
    auto p = ::makeParam();
    p->set("sortType", sortType);
    return p;
}

void PopupFriendSortingOption::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] {
        // The choice leaves the popup only here; closing it by the other button publishes nothing
        // and the page keeps its order. The value must go in as a `FriendSortType`, which the
        // page's cast expects.
        MM::pub(MMKey::FriendSortChange, {std::any(_sortType)});
        onBack();
    });
    for (auto type : engine::enumValues<FriendSortType>())
        if (auto* toggle = _sortToggleDic.find(type))
            toggle->onValueChanged.add(*this, [this, type](bool on) {
                if (on) _sortType = type;
            });
}

void PopupFriendSortingOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened without parameters, the popup starts on the login sort, as the page does.
    _sortType = param ? param->getOr<FriendSortType>("sortType", FriendSortType::LoginAt) : FriendSortType::LoginAt;
    uiRoot().startRoutine(
        friendScreenNextFrame(handle<PopupFriendSortingOption>(), &PopupFriendSortingOption::MarkSortType));
}

void PopupFriendSortingOption::MarkSortType() {
    // Turning the toggle on may run its listener, which only writes the same type back into
    // `_sortType`.
    if (auto* toggle = _sortToggleDic.find(_sortType)) toggle->setOn(true);
}

void PopupFriendInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// ---- the frame editor

engine::SpriteRef PlayerFrameImg::Sprite(const std::string& name) {
    return ::ResourceManager::getSpriteFromAtlas(AtlasName::BASE_BILINEAR, name);
}

std::string PlayerFrameImg::Stored() { return foundation::CSave::GetString(kPreference, ""); }

void SlotPlayerEmblemList::start() {
    tbtn_select->onClick.add(*this, [this] { OnCallback(); });
}

void SlotPlayerEmblemList::SetData(int i, std::function<void(int)> cb, const std::string& frameName) {
    // `i` must be the cell's place in the editor's cell list, because `OnSelect` uses the number
    // it gets back as an index there.
    index = i;
    callback = std::move(cb);
    imgName = frameName;
    tBg->setSprite(PlayerFrameImg::Sprite(frameName));
}

void PopupPlayerEmblemEdit::onCreate() {
    UIBase::onCreate();
    tBtn_Frame->onValueChanged.add(*this, [this](bool on) {
        if (on) CreateFrameList(State::Frame);
    });
    tBtn_Thum->onValueChanged.add(*this, [this](bool on) {
        if (on) CreateFrameList(State::Thumb);
    });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    tSlotPlayer->gameObject().setActive(false);
    // An empty stored name is replaced by the default before the list is built, since
    // `CreateFrameList` finds the chosen cell by comparing names.
    curFrameName = PlayerFrameImg::Stored();
    if (curFrameName.empty()) curFrameName = PlayerFrameImg::kDefault;
    CreateFrameList(State::Frame);
}

void PopupPlayerEmblemEdit::CreateFrameList(State state) {
    // All cells are hidden first and then shown again as needed. The other tab has no cells of its
    // own, so it stops after this.
    for (auto* cell : tSlotPlayerList) cell->gameObject().setActive(false);
    if (state == State::Thumb) return;
    auto& frames = PlayerFrameImg::frameList;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Cells are copied only where the list is still too short: the first call for 12 frames
        // makes 12, and a second call reuses them.
        if (i >= tSlotPlayerList.size()) {
            auto* made = engine::Layouts::clone(tSlotPlayer->gameObject(), tContent.get());
            auto* cell = made ? made->getComponent<SlotPlayerEmblemList>() : nullptr;
            // Stopping, and not skipping on, keeps the cells without gaps, so that cell `i` always
            // belongs to frame `i`.
            if (!cell) break;
            tSlotPlayerList.push_back(cell);
        }
        auto* cell = tSlotPlayerList[i];
        cell->gameObject().setActive(true);
        int index = static_cast<int>(i);
        cell->SetData(index, [this](int at) { OnSelect(at); }, frames[i]);
        // Locks are listed by a frame's place in `frameList`, so reordering the frames means
        // changing the locked indexes as well.
        auto& locked = PlayerFrameImg::lockedIndexList;
        cell->SetLocked(std::find(locked.begin(), locked.end(), index) != locked.end());
        // The highlights stay as they are: a frame tapped before a change of tab is still the one chosen.
        if (frames[i] == curFrameName) {
            selectPlayerFrame = cell;
            curIndex = index;
        }
    }
}

void PopupPlayerEmblemEdit::showPreview(const std::string& name) {
    tGuildMember_Frame->setSprite(PlayerFrameImg::Sprite(name));
}

void PopupPlayerEmblemEdit::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    showPreview(curFrameName);
    for (auto* cell : tSlotPlayerList) cell->SetSelectActive(false);
    // Null means that nothing has been tapped in this opening, which `OnConfirm` and `onBack` both
    // rely on. `selectPlayerFrame`, by contrast, is the frame already confirmed and lasts between
    // openings.
    _curplayerFrame = nullptr;
    if (selectPlayerFrame) {
        selectPlayerFrame->SetSelectActive(true);
        curIndex = selectPlayerFrame->index;
    }
}

void PopupPlayerEmblemEdit::OnSelect(int index) {
    // Both indexes are checked against the cells: `curIndex` before its highlight is removed, and
    // the new one before it is used.
    if (curIndex >= 0 && curIndex < static_cast<int>(tSlotPlayerList.size()))
        tSlotPlayerList[static_cast<size_t>(curIndex)]->SetSelectActive(false);
    if (index < 0 || index >= static_cast<int>(tSlotPlayerList.size())) return;
    auto* cell = tSlotPlayerList[static_cast<size_t>(index)];
    _curplayerFrame = cell;
    cell->SetSelectActive(true);
    curIndex = index;
    // Shows the frame without saving it; only `OnConfirm` stores the name.
    showPreview(cell->imgName);
}

void PopupPlayerEmblemEdit::OnConfirm() {
    // The frame last tapped; before a tap in this opening, the highlighted one (the frame already chosen).
    auto* chosen = _curplayerFrame;
    if (!chosen && curIndex >= 0 && curIndex < static_cast<int>(tSlotPlayerList.size()))
        chosen = tSlotPlayerList[static_cast<size_t>(curIndex)];
    if (chosen) {
        selectPlayerFrame = chosen;
        curFrameName = selectPlayerFrame->imgName;
        // Saved before the popup is told, so that anything drawing the player's frame from the
        // stored name finds the new one.
        foundation::CSave::SetString(PlayerFrameImg::kPreference, curFrameName);
        // The popup is looked up only when the handle kept from before no longer leads to a live
        // one. If it isn't open at all, the name is saved and nothing is redrawn.
        if (!UI_PopupUserInfo.tryGet())
            if (auto* found = UIManager::get<PopupUserInfo>(UI::Type::UserInfoPopup))
                UI_PopupUserInfo = found->handle<PopupUserInfo>();
        if (auto* profile = UI_PopupUserInfo.tryGet()) profile->UpdatePlayerFrame();
    }
    // Calls the base directly: this class's own `onBack` is the way out without confirming and
    // would take the highlight off the frame just chosen.
    UIBase::onBack();
}

void PopupPlayerEmblemEdit::onBack() {
    // Leaving without confirming drops the tap. With frame 2 confirmed and 5 tapped, `curIndex`
    // goes back to 2 and cell 5 loses its highlight; the next `onActivate` marks cell 2 again.
    if (selectPlayerFrame) curIndex = selectPlayerFrame->index;
    if (_curplayerFrame) _curplayerFrame->SetSelectActive(false);
    UIBase::onBack();
}

}  // namespace features
