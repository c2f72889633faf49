/*
 * Lists farm visits in two tabs, those others made to the player's farm and those the player made,
 * and lets a row open the other player's info or farm. A refresh first builds rows from the logs
 * in FarmDataSet with whatever player info is cached, then queues the players' ids and asks for
 * them one at a time. Info that arrives goes into `_playerInfoCache` and the rows are built again,
 * since a row's parameters hold the info known when they were made. Both tabs share the queue and
 * its in-progress flag, which are reset when the popup opens or closes.
 */
#include "features/contents/farm/screens/PopupFarmFriendVistor.h"

#include <fmt/format.h>
#include <algorithm>
#include <set>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Markup.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

/// Names come from other players: shown as they are typed, never read as markup.
std::string plain(const std::string& text) { return engine::markup::escapeLine(text); }

/// A visit that did nothing; the waterings and fertilisings are the game's own words too, whatever texts the servers
/// lay over the packaged ones.
constexpr const char* kNoVisitOperation = "无";

}  // namespace

// ---- one record ----

UIParam SlotFarmVistorTrack::MakeIncomingParam(const Ref<PlayerFarmVisitLog>& visitLog,
                                               const Ref<PlayerInfo>& visitorInfo) {
    UIParam p;
    p.set("visit_log", visitLog);
    p.set("player_info", visitorInfo);
    return p;
}

UIParam SlotFarmVistorTrack::MakeGuestParam(const Ref<PlayerFarmMyVisitLog>& myVisitLog,
                                            const Ref<PlayerInfo>& ownerInfo) {
    UIParam p;
    p.set("my_visit_log", myVisitLog);
    p.set("player_info", ownerInfo);
    return p;
}

// Counts of 0 or less give no line. Two waterings, one fertilising and no seeds give "浇水x2" and
// "施肥x1" on two lines, and nothing at all gives the fixed word. `isGuest` changes only the wording
// of the seed line, between seeds taken and seeds lost.
std::string SlotFarmVistorTrack::BuildOperatingText(int waterCount, int fertilizeCount, int seeds, bool isGuest) {
    std::vector<std::string> lines;
    if (waterCount > 0) lines.push_back("浇水x" + std::to_string(waterCount));
    if (fertilizeCount > 0) lines.push_back("施肥x" + std::to_string(fertilizeCount));
    if (seeds > 0)
        lines.push_back(Locale::format(FarmStealUtil::Text(isGuest ? FarmStealUtil::LocaleVisitMyLogStealSeed
                                                                   : FarmStealUtil::LocaleVisitLogStolenSeed),
                                       {ZUtil::commaNotation(seeds)}));
    if (lines.empty()) return kNoVisitOperation;
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

std::string SlotFarmVistorTrack::FormatVisitTime(int64_t unixSeconds) {
    // The visit's own instant in the device's zone, not moved by the device clock's distance from the servers'.
    auto t = TimeControl::UnixTimestampToDeviceTime(unixSeconds).parts();
    return fmt::format("{:04}.{:02}.{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void SlotFarmVistorTrack::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
    Btn_Following->onClick.add(*this, [this] { OnClickFollowingBtn(); });
}

void SlotFarmVistorTrack::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A slot is filled again for other records, so a value missing from the parameters has to
    // overwrite the former one with null. The log present decides the side: with a my-visit log
    // the target is the farm's owner, otherwise the visitor, and 0 without either log.
    _visitLog = param.getOr<Ref<PlayerFarmVisitLog>>("visit_log", nullptr);
    _myVisitLog = param.getOr<Ref<PlayerFarmMyVisitLog>>("my_visit_log", nullptr);
    _playerInfo = param.getOr<Ref<PlayerInfo>>("player_info", nullptr);
    _isGuestTab = static_cast<bool>(_myVisitLog);
    _targetPlayerId = _myVisitLog ? _myVisitLog->owner_player_id : _visitLog ? _visitLog->visitor_player_id : 0;
    Build();
}

void SlotFarmVistorTrack::Build() {
    // Both are hidden first because a reused slot may still show the captain of another record;
    // the branch with player info turns the loading sign on again.
    _loadingObj->setActive(false);
    _captainSD->gameObject().setActive(false);
    // Past this test the target id is at least 1, so the log that `_isGuestTab` points to is not
    // null, and the code below dereferences it on that ground. The empty row also turns its
    // buttons off.
    if (_targetPlayerId < 1) {
        _levelText->setText(Locale::getValue("COMMON.LEVEL", "0"));
        for (auto* t : {&*_tagText, &*_nameText, &*_guildTextText, &*Text_Time, &*Txt_VistorTime}) t->setText("-");
        Text_Operating->setText(kNoVisitOperation);
        _thisBtn->interactable = false;
        Btn_Following->interactable = false;
        return;
    }
    if (_playerInfo) {
        _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_playerInfo->player_level)));
        _tagText->setText(PlayerDataSet::GetTagName(_playerInfo->tag_id));
        _nameText->setText(plain(_playerInfo->player_name));
        _guildTextText->setText(plain(GuildDataSet::GetGuildNameStr(_playerInfo->guild_name)));
        _loadingObj->setActive(true);
        // The load may finish after the slot is gone, so the callback tests the handle before it
        // touches a view. Until then the loading sign stands in for the captain.
        auto handle = gameObject().handle();
        SDManager::loadCaptainAssetUI(&*_captainSD, _playerInfo->captainView, std::string(), [this, handle] {
            if (!handle.tryGet()) return;
            _loadingObj->setActive(false);
            _captainSD->gameObject().setActive(true);
        });
    } else {
        _levelText->setText(Locale::getValue("COMMON.LEVEL", "0"));
        _tagText->setText("-");
        _guildTextText->setText("-");
        _nameText->setText(plain(_isGuestTab ? _myVisitLog->owner_name : _visitLog->visitor_name));
    }
    // An incoming visit shows its update time and falls back to its creation time: update 0 and
    // creation 500 give 500, and a negative result becomes 0. `GetVisitSortTime` makes the same
    // choice, so the times shown follow the order of the list.
    int64_t at = _isGuestTab                ? std::max<int64_t>(0, _myVisitLog->update_at)
                 : _visitLog->update_at > 0 ? _visitLog->update_at
                                            : std::max<int64_t>(0, _visitLog->create_at);
    Text_Time->setText(FormatVisitTime(at));
    Txt_VistorTime->setText(TimeControl::getPassingTimeStr(at));
    Text_Operating->setText(_isGuestTab ? BuildOperatingText(_myVisitLog->water_count, _myVisitLog->fertilize_count,
                                                             _myVisitLog->GetStealSeedTotal(), true)
                                        : BuildOperatingText(_visitLog->water_count, _visitLog->fertilize_count,
                                                             _visitLog->GetStolenSeedTotal(), false));
    _thisBtn->interactable = true;
    Btn_Following->interactable = true;
}

void SlotFarmVistorTrack::OnClickBtn() {
    if (_targetPlayerId < 1) return;
    // The id is passed by value and the callback captures nothing of the slot, so the slot may be
    // reused for another record before the answer comes. Without info no popup opens.
    PlayerLogic::GetPlayerInfoEach(_targetPlayerId, [](const Ref<PlayerInfo>& info) {
        if (info) UIManager::show(UI::Type::UserInfoPopup, PopupUserInfo::MakeParam(info, false));
    });
}

void SlotFarmVistorTrack::OnClickFollowingBtn() {
    if (_targetPlayerId < 1) return;
    PlayerLogic::GetPlayerInfoEach(_targetPlayerId, [](const Ref<PlayerInfo>& info) {
        // The popup is hidden by the callback handed to `OpenVisitedFarm`, not by the click
        // itself. That callback first publishes the message that gives the farm its touches back,
        // as `onBack` does.
        PageWorldmapFarm::OpenVisitedFarm(info, [] {
            foundation::MM::pub(foundation::MMKey::FarmStageInputEnable);
            UIManager::hide(UI::Type::PopupFarmFriendVistor);
        });
    });
}

// ---- the records ----

int64_t PopupFarmFriendVistor::GetVisitSortTime(const PlayerFarmVisitLog* visitLog) {
    if (!visitLog) return 0;
    return visitLog->update_at > 0 ? visitLog->update_at : visitLog->create_at;
}

int64_t PopupFarmFriendVistor::GetMyVisitSortTime(const PlayerFarmMyVisitLog* myVisitLog) {
    return myVisitLog ? myVisitLog->update_at : 0;
}

std::vector<Ref<PlayerFarmVisitLog>> PopupFarmFriendVistor::ShownVisitLogs() {
    std::vector<Ref<PlayerFarmVisitLog>> out;
    for (auto& log : FarmDataSet::VisitLogList())
        if (log && log->visitor_player_id > 0) out.push_back(log);
    // Newest come first, and records of equal time keep the order of the data, so rows do not swap
    // places when the list is rebuilt after each fetched player. The cut has to follow the sort;
    // cutting first could drop newer records.
    stableSort(out, [](const Ref<PlayerFarmVisitLog>& a, const Ref<PlayerFarmVisitLog>& b) {
        return GetVisitSortTime(a.get()) > GetVisitSortTime(b.get());
    });
    if (out.size() > kShownRecords) out.resize(kShownRecords);
    return out;
}

std::vector<Ref<PlayerFarmMyVisitLog>> PopupFarmFriendVistor::ShownMyVisitLogs() {
    std::vector<Ref<PlayerFarmMyVisitLog>> out;
    for (auto& log : FarmDataSet::MyVisitLogList())
        if (log && log->owner_player_id > 0) out.push_back(log);
    stableSort(out, [](const Ref<PlayerFarmMyVisitLog>& a, const Ref<PlayerFarmMyVisitLog>& b) {
        return GetMyVisitSortTime(a.get()) > GetMyVisitSortTime(b.get());
    });
    if (out.size() > kShownRecords) out.resize(kShownRecords);
    return out;
}

Ref<PlayerInfo> PopupFarmFriendVistor::Cached(int playerId) const {
    auto it = _playerInfoCache.find(playerId);
    return it == _playerInfoCache.end() ? nullptr : it->second;
}

void PopupFarmFriendVistor::onCreate() {
    UIBase::onCreate();
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    Tab_1->onValueChanged.add(*this, [this](bool on) { OnTabValueChanged(on); });
    Tab_2->onValueChanged.add(*this, [this](bool on) { OnTabValueChanged(on); });
    _friendSlot->gameObject().setActive(false);
    _slotPool.Init(*_slotScroll, *_friendSlot, 10);
    _slotScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotFarmVistorTrack>();
        if (!slot || i < 0 || i >= static_cast<int>(_rows.size())) return;
        // `OnCreate` adds the click listeners, so it runs once for a slot however often the slot
        // is filled.
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(_rows[static_cast<size_t>(i)]);
    };
}

void PopupFarmFriendVistor::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _playerInfoCache.clear();
    _playerInfoFetchQueue.clear();
    _isFetchingPlayerInfo = false;
    // When the first tab is already the only one on, setting it on changes nothing and cannot be
    // relied on to raise an event, so the list is refreshed directly. Otherwise the refresh is
    // left to the tab's listener.
    if (Tab_1->isOn() && !Tab_2->isOn())
        RefreshVisitLogList();
    else
        Tab_1->setOn(true);
}

void PopupFarmFriendVistor::onDeactivate() {
    _playerInfoFetchQueue.clear();
    _isFetchingPlayerInfo = false;
    UIBase::onDeactivate();
}

void PopupFarmFriendVistor::onBack() {
    // The farm under the popup takes the player's touches again.
    foundation::MM::pub(foundation::MMKey::FarmStageInputEnable);
    UIBase::onBack();
}

void PopupFarmFriendVistor::OnTabValueChanged(bool isOn) {
    // Switching turns one tab off and the other on; only the one turned on reacts, so the list is
    // refreshed once.
    if (isOn) RefreshVisitLogList();
}

void PopupFarmFriendVistor::RefreshVisitLogList() {
    BuildScroll();
    FetchPlayerInfoSequentially();
}

void PopupFarmFriendVistor::BuildScroll() {
    _rows.clear();
    if (isGuestTab()) {
        _displayVisitLogList.clear();
        _displayMyVisitLogList = ShownMyVisitLogs();
        for (auto& log : _displayMyVisitLogList)
            _rows.push_back(SlotFarmVistorTrack::MakeGuestParam(log, Cached(log->owner_player_id)));
    } else {
        _displayMyVisitLogList.clear();
        _displayVisitLogList = ShownVisitLogs();
        for (auto& log : _displayVisitLogList)
            _rows.push_back(SlotFarmVistorTrack::MakeIncomingParam(log, Cached(log->visitor_player_id)));
    }
    not_record->setActive(_rows.empty());
    _slotScroll->build(static_cast<int>(_rows.size()));
}

void PopupFarmFriendVistor::FetchPlayerInfoSequentially() {
    std::vector<int> ids;
    if (isGuestTab())
        for (auto& log : _displayMyVisitLogList) ids.push_back(log->owner_player_id);
    else
        for (auto& log : _displayVisitLogList) ids.push_back(log->visitor_player_id);
    std::set<int> seen;
    for (int id : ids)
        if (seen.insert(id).second) _playerInfoFetchQueue.push_back(id);
    TryFetchNextPlayerInfo();
}

void PopupFarmFriendVistor::TryFetchNextPlayerInfo() {
    // One request runs at a time. A refresh while one is pending only lengthens the queue, and the
    // pending answer carries on with it.
    while (!_isFetchingPlayerInfo && !_playerInfoFetchQueue.empty()) {
        int id = _playerInfoFetchQueue.front();
        _playerInfoFetchQueue.pop_front();
        if (_playerInfoCache.contains(id)) continue;
        _isFetchingPlayerInfo = true;
        auto life = lifetimeToken();
        PlayerLogic::GetPlayerInfoEach(id, [this, life](const Ref<PlayerInfo>& info) {
            if (life.expired()) return;
            if (info) _playerInfoCache[info->player_id] = info;
            // The flag is cleared even when no info came, and before the next fetch is tried, or
            // the loop would not run. One player without an answer thus does not hold up the rest,
            // and that row keeps the name from its log.
            _isFetchingPlayerInfo = false;
            BuildScroll();
            TryFetchNextPlayerInfo();
        });
        return;
    }
}

}  // namespace features
