/*
 * Runs the popups that list raids: the player's own, where ended ones are collected, and other
 * players', which can be fought or swept, with the result, sort and question popups they lead to.
 * Lists are built from RaidDataSet as parameter rows whose callback reports the tapped slot and
 * its raid. The popup keeps that choice in _currentRaidBattleInfo, which the ranking, collect,
 * battle and sweep actions read. Requests go through RaidLogic, and replies that touch the popup
 * reach it through a handle, since it may be gone by then. The list is then rebuilt from the data
 * set, and the sort choice comes back as an MM message.
 */
#include <algorithm>

#include <cstdio>
#include "engine/text/Markup.h"

#include "engine/input/Input.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::DateTime;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using Lines = std::vector<ResultItemRef>;

namespace {

// A key that is absent and a key stored as null both give an empty Ref, so callers have one case
// to test.
template <class T>
Ref<T> paramRef(const UIParam& p, const char* key) {
    return p.has(key) && !p.isNull(key) ? p.getOr<Ref<T>>(key, {}) : nullptr;
}

}  // namespace

// ---- the player's raids ----

ParamRef SlotRaidSummonList::MakeParam(int64_t battleId, std::function<void(int, int64_t)> cb) {
    // The row carries the id and not the raid, so the slot looks the raid up again whenever it is
    // activated.
    auto p = ::makeParam();
    p->set("battleId", battleId);
    p->set("cb", std::move(cb));
    return p;
}

void SlotRaidSummonList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _uiRaidBattleInfo.Bind(gameObject());
    // When the countdown ends with the list open, this callback turns the row to its ended look
    // without a rebuild.
    _uiRaidBattleInfo.Init([this] { BuildBattleStatType(); });
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotRaidSummonList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _cb = param.getOr<std::function<void(int, int64_t)>>("cb", {});
    // Taken from the data set on each activation, so a rebuilt row shows what is held there now.
    // The methods below all accept a null raid.
    _raidBattleInfo = RaidDataSet::GetMyRaidBattleInfo(param.getOr<int64_t>("battleId", 0));
    Build();
}

void SlotRaidSummonList::Build() {
    _uiRaidBattleInfo.OnActivate(_raidBattleInfo);
    // Needed besides the summary's callback, which runs when the time is up: a running or cleared
    // raid sets its look here, and a reused slot drops the former one.
    BuildBattleStatType();
}

void SlotRaidSummonList::BuildBattleStatType() {
    // Look 1 is a raid that has ended, 0 one still running or no raid at all.
    _battleStateType->active(_raidBattleInfo && _raidBattleInfo->isRaidEnd() ? 1 : 0);
}

void SlotRaidSummonList::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    // Selection wins over gold: 2 is selected, 1 a gold raid, 0 a plain one. A selected gold raid
    // therefore shows 2.
    _bossStateType->active(isSelect ? 2 : _raidBattleInfo && _raidBattleInfo->is_gold ? 1 : 0);
}

void SlotRaidSummonList::OnClickThisBtn() {
    if (_cb && _raidBattleInfo) _cb(idx, _raidBattleInfo->battle_id);
}

// A raid that has ended stays listed so that it can be collected. One still running with
// can_assist false is left out.
bool PopupRaidSummonList::Listed(const RaidBattleInfo& raid) { return raid.can_assist || raid.isRaidEnd(); }

void PopupRaidSummonList::onCreate() {
    UIBase::onCreate();
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _rankingBtn->onClick.add(*this, [this] { OnClickRankingBtn(); });
    _calculateBtn->onClick.add(*this, [this] { OnClickCalculateBtn(); });
    _calculateAllBtn->onClick.add(*this, [this] { OnClickCalculateAllBtn(); });
    _refreshBtn->onClick.add(*this, [this] { OnClickRefreshBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _uiRaidBattleInfo.Bind(*_uiRaidBattleInfoObj);
    _uiRaidBattleInfo.Init(nullptr);
    _list.Create(*_scroll, *_tempSlot, 10);
}

void PopupRaidSummonList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildScroll();
}

void PopupRaidSummonList::onDeactivate() {
    UIBase::onDeactivate();
    // Dropping the choice makes the next opening start on the empty view, because BuildScroll then
    // finds no row to select.
    _currentRaidBattleInfo = nullptr;
    _uiRaidBattleInfo.OnDeactivate();
    _uiRaidBattleInfoObj->setActive(false);
    _emptyObj->setActive(true);
    _calculateBtn->gameObject().setActive(false);
}

// Rebuilds the rows and carries the selection over by battle id, since a raid's position can
// change between builds. If the chosen raid is no longer listed, the detail gives way to the empty
// view.
void PopupRaidSummonList::BuildScroll() {
    std::vector<ParamRef> rows;
    int selected = -1;
    for (auto& raid : RaidDataSet::GetMyRaidBattleInfoList()) {
        if (!Listed(*raid)) continue;
        // The index counts listed rows, not raids: if the first of three raids is skipped and the
        // third is chosen, it is 1.
        if (_currentRaidBattleInfo && raid->battle_id == _currentRaidBattleInfo->battle_id)
            selected = static_cast<int>(rows.size());
        // The row's callback may outlive the popup, so it holds a handle and checks it on each
        // tap.
        auto self = handle<PopupRaidSummonList>();
        rows.push_back(SlotRaidSummonList::MakeParam(raid->battle_id, [self](int idx, int64_t id) {
            if (auto* p = self.tryGet()) p->SelectRaidBattleInfo(idx, id);
        }));
    }
    _list.Build(std::move(rows));
    bool shown = selected >= 0;
    _uiRaidBattleInfoObj->setActive(shown);
    _emptyObj->setActive(!shown);
    // Selecting waits until the list is built, because the index belongs to the new rows.
    if (shown) {
        BuildRaidBattleInfo();
        _list.Select(selected);
    } else {
        // With nothing selected the collect button would do nothing: it goes with the detail.
        _calculateBtn->gameObject().setActive(false);
    }
}

void PopupRaidSummonList::BuildRaidBattleInfo() {
    _uiRaidBattleInfo.OnActivate(_currentRaidBattleInfo);
    // Collecting is offered for a raid that has ended; whether somebody still fights it is checked
    // on the click.
    _calculateBtn->gameObject().setActive(_currentRaidBattleInfo && _currentRaidBattleInfo->isRaidEnd());
}

// Called for a tapped row and again after a refresh. It fetches the raid by id, so the detail
// shows the data set's present object and not the one chosen earlier.
void PopupRaidSummonList::SelectRaidBattleInfo(int idx, int64_t battleId) {
    _currentRaidBattleInfo = RaidDataSet::GetMyRaidBattleInfo(battleId);
    BuildRaidBattleInfo();
    _list.Select(idx);
    _uiRaidBattleInfoObj->setActive(true);
    _emptyObj->setActive(false);
}

void PopupRaidSummonList::OnClickInfoBtn() { UIManager::showYesPopup(Locale::get("RAID.SUMMON_INFO_DESC")); }

void PopupRaidSummonList::OnClickRankingBtn() {
    if (!_currentRaidBattleInfo) return;
    // Held in a local because the selection can change before the reply comes. The reply needs the
    // raid alone, so it captures no handle to the popup.
    auto raid = _currentRaidBattleInfo;
    RaidLogic::BattleMember(raid->battle_id, [raid](const std::vector<Ref<PlayerRaidBattle>>& entries) {
        UIManager::show(UI::Type::RaidRank, PopupRaidRank::MakeParam(raid, entries));
    });
}

void PopupRaidSummonList::OnClickCalculateBtn() {
    if (!_currentRaidBattleInfo) return;
    // Both refusals are told to the player before any request goes out: first a raid that has not
    // ended, then one that somebody is still fighting.
    if (!_currentRaidBattleInfo->isRaidEnd()) return UIManager::playToast(Locale::get("SERVER_raid_cannot_get_reward"));
    if (_currentRaidBattleInfo->is_battle) return UIManager::playToast(Locale::get("SERVER_raid_already_battle"));
    auto self = handle<PopupRaidSummonList>();
    RaidLogic::Calculate(_currentRaidBattleInfo->battle_id,
                         [self](const Ref<RaidBattleInfo>& raid, const Lines& lines) {
                             if (auto* p = self.tryGet()) p->AfterCalculate(raid, lines);
                         });
}

void PopupRaidSummonList::AfterCalculate(const Ref<RaidBattleInfo>& raid, const Lines& lines) {
    // Cleared before BuildScroll so that the rebuilt list opens with nothing selected. The result
    // popup gets the raid from the reply and does not depend on the selection.
    _currentRaidBattleInfo = nullptr;
    BuildScroll();
    UIManager::show(UI::Type::RaidCalculateResult, PopupRaidCalculateResult::MakeParam(raid, lines));
    MM::pub(MMKey::RaidCalculate);
}

void PopupRaidSummonList::OnClickCalculateAllBtn() {
    bool any = false;
    // The same two conditions as for a single raid. If no raid meets both, a toast is shown and no
    // request is sent.
    for (auto& raid : RaidDataSet::GetMyRaidBattleInfoList())
        if (!raid->is_battle && raid->isRaidEnd()) any = true;
    if (!any) return UIManager::playToast(Locale::get("COMMON.NO_REWARD"));
    auto self = handle<PopupRaidSummonList>();
    RaidLogic::CalculateAll([self](int win, int lose, const Lines& lines) {
        if (auto* p = self.tryGet()) p->AfterCalculateAll(win, lose, lines);
    });
}

void PopupRaidSummonList::AfterCalculateAll(int win, int lose, const Lines& lines) {
    _currentRaidBattleInfo = nullptr;
    BuildScroll();
    UIManager::show(UI::Type::RaidCalculateAllResult, PopupRaidCalculateAllResult::MakeParam(win, lose, lines));
    MM::pub(MMKey::RaidCalculate);
}

void PopupRaidSummonList::OnClickRefreshBtn() {
    // When TryRefresh refuses, nothing is requested and the list stays as it is.
    if (!RaidDataSet::TryRefresh()) return;
    auto self = handle<PopupRaidSummonList>();
    RaidLogic::Page([self] {
        if (auto* p = self.tryGet()) p->AfterPage();
    });
    RaidDataSet::Refresh();
}

// BuildScroll keeps the selection but shows the raid object chosen before the refresh. Finding its
// row and selecting it again swaps in the object the data set now holds; if the row is gone, the
// empty view stays.
void PopupRaidSummonList::AfterPage() {
    BuildScroll();
    if (!_currentRaidBattleInfo) return;
    for (auto& row : _list.rows())
        if (row->getOr<int64_t>("battleId", 0) == _currentRaidBattleInfo->battle_id) {
            SelectRaidBattleInfo(row->getOr<int>("idx", 0), _currentRaidBattleInfo->battle_id);
            return;
        }
}

// ---- the collect results ----

void BuildRaidRewardSlots(const std::vector<SlotResultRewardBtn*>& slots,
                          const std::vector<ResultItem::Target>& targets, const Lines& lines) {
    // slots[i] belongs to targets[i]. All slots start hidden, so a kind that paid nothing shows no
    // slot, and results from an earlier opening are gone.
    for (auto* slot : slots) slot->gameObject().setActive(false);
    for (auto& line : lines) {
        if (!line) continue;
        // Stops at the shorter of the two lists. A second line of the same kind overwrites the
        // first, as amounts are not added up here.
        for (size_t i = 0; i < targets.size() && i < slots.size(); ++i)
            if (targets[i] == line->target) {
                slots[i]->BuildInfo(*line);
                slots[i]->gameObject().setActive(true);
            }
    }
}

namespace {
// Fills both lists in one pass over the map, which keeps each slot at the index of its own target.
template <class Map>
void rewardSlots(Map& map, const Lines& lines) {
    std::vector<SlotResultRewardBtn*> slots;
    std::vector<ResultItem::Target> targets;
    for (auto& [target, slot] : map.items()) {
        slots.push_back(&*slot);
        targets.push_back(target);
    }
    BuildRaidRewardSlots(slots, targets, lines);
}
// Run from onCreate of both result popups, so that the slots are set up before rewardSlots fills
// them.
template <class Map>
void createSlots(Map& map) {
    for (auto& [target, slot] : map.items()) slot->OnCreate();
}
}  // namespace

ParamRef PopupRaidCalculateResult::MakeParam(const Ref<RaidBattleInfo>& raid, const Lines& lines) {
    auto p = ::makeParam();
    p->set("raidBattleInfo", raid);
    p->set("rewardList", lines);
    return p;
}

void PopupRaidCalculateResult::onCreate() {
    UIBase::onCreate();
    createSlots(_rewardSlotDic);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _uiRaidBattleInfo.Bind(*_uiRaidBattleInfoObj);
    // With its root set, the summary hides itself when no raid was passed. The two list popups
    // leave it unset and switch the node themselves.
    _uiRaidBattleInfo.root = _uiRaidBattleInfoObj->handle();
}

void PopupRaidCalculateResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A missing parameter ends as a null raid and an empty reward list, both of which Build can
    // draw.
    _raidBattleInfo = param ? paramRef<RaidBattleInfo>(*param, "raidBattleInfo") : nullptr;
    _result = param ? param->getOr<Lines>("rewardList", {}) : Lines{};
    Build();
}

void PopupRaidCalculateResult::Build() {
    _uiRaidBattleInfo.OnActivate(_raidBattleInfo);
    rewardSlots(_rewardSlotDic, _result);
    // Just a cleared raid gets the clear title: one whose time ran out, or no raid at all, gets
    // the defeat title.
    _titleText->setText(Locale::get(_raidBattleInfo && _raidBattleInfo->is_clear ? "RAID.CLEAR" : "RAID.DEFEAT"));
}

void PopupRaidCalculateResult::onDeactivate() {
    UIBase::onDeactivate();
    // Stops the countdown that Build may have started, so it does not tick on behind a closed
    // popup.
    _uiRaidBattleInfo.OnDeactivate();
}

ParamRef PopupRaidCalculateAllResult::MakeParam(int winCount, int loseCount, const Lines& lines) {
    auto p = ::makeParam();
    p->set("winCount", winCount);
    p->set("loseCount", loseCount);
    p->set("rewardList", lines);
    return p;
}

void PopupRaidCalculateAllResult::onCreate() {
    UIBase::onCreate();
    createSlots(_rewardSlotDic);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupRaidCalculateAllResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Without a parameter the popup shows zero wins, zero losses and no reward slots.
    _winCountText->setText(ZUtil::commaNotation(param ? param->getOr<int>("winCount", 0) : 0));
    _loseCountText->setText(ZUtil::commaNotation(param ? param->getOr<int>("loseCount", 0) : 0));
    rewardSlots(_rewardSlotDic, param ? param->getOr<Lines>("rewardList", {}) : Lines{});
}

// ---- the assist list ----

ParamRef SlotRaidAssist::MakeParam(const Ref<RaidBattleInfo>& raid,
                                   std::function<void(int, const Ref<RaidBattleInfo>&)> cb) {
    // Unlike the player's own list, the row carries the raid itself, and the callback hands the
    // same object back.
    auto p = ::makeParam();
    p->set("raidBattleInfo", raid);
    p->set("cb", std::move(cb));
    return p;
}

void SlotRaidAssist::OnCreate() {
    CustomSlotInterface::OnCreate();
    _uiRaidBattleInfo.Bind(gameObject());
    _uiRaidBattleInfo.Init(nullptr);
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotRaidAssist::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _raidBattleInfo = paramRef<RaidBattleInfo>(param, "raidBattleInfo");
    _cb = param.getOr<std::function<void(int, const Ref<RaidBattleInfo>&)>>("cb", {});
    // Null without a raid, and BuildCaptainInfo handles that. It has to be set before that call.
    _summonerView = _raidBattleInfo ? RaidDataSet::GetRaidMemberView(_raidBattleInfo->summon_player_id) : nullptr;
    // The slot comes from a pool and may still carry the selection mark of the row it showed
    // before.
    _selectObj->setActive(false);
    BuildCaptainInfo();
    BuildRaidInfo();
    BuildPlayerInfo();
}

void SlotRaidAssist::BuildCaptainInfo() {
    // Hidden before the check, so that a summoner without a view does not leave the previous row's
    // figure standing.
    _captainSD->gameObject().setActive(false);
    if (!_summonerView) {
        foundation::Log::e("[SlotRaidAssist] BuildCaptainInfo: no view of the summoner");
        return;
    }
    LoadRaidCaptain(*_captainSD, &*_captainLoadingObj, _summonerView);
    // The name is a player's own text: escaping makes markup characters in it show as plain
    // characters.
    _captainNameText->setText(engine::markup::escapeLine(_summonerView->player_name));
    _captainLevelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_summonerView->player_level)));
    _guildMemberObj->setActive(GuildDataSet::IsGuildMember(_summonerView->player_id, false));
}

void SlotRaidAssist::BuildRaidInfo() {
    _uiRaidBattleInfo.OnActivate(_raidBattleInfo);
    // Looks 0 and 2 are the unselected pair, idle and in battle. BuildIsSelect uses 1 and 3 for
    // the same two when selected.
    _slotType->active(_raidBattleInfo && _raidBattleInfo->is_battle ? 2 : 0);
}

void SlotRaidAssist::BuildPlayerInfo() {
    if (!_raidBattleInfo) return;
    // The pair comes as limit, then left, while the text puts what is left first: limit 3 with 2
    // left reads "2/3".
    auto [limit, left] = RaidDataSet::GetBattleCount(*_raidBattleInfo);
    _battleCountText->setText(fmt::format("{}/{}", left, limit));
}

void SlotRaidAssist::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    _selectObj->setActive(isSelect);
    bool battle = _raidBattleInfo && _raidBattleInfo->is_battle;
    // Selected gives 3 in battle and 1 idle; unselected gives 2 and 0.
    _slotType->active(isSelect ? (battle ? 3 : 1) : (battle ? 2 : 0));
}

void SlotRaidAssist::OnClickThisBtn() {
    if (_cb) _cb(idx, _raidBattleInfo);
}

// Leaves out the player's own raids and those that have ended, then puts raids with battles left
// before those without. The sort and the reverse flag apply to the first group; the second follows
// in the order it came, so reversing does not bring it to the top.
std::vector<Ref<RaidBattleInfo>> PopupRaidAssist::GetSortingRaidList(const std::vector<Ref<RaidBattleInfo>>& raids,
                                                                     SortType sort, bool reverse) {
    auto me = PlayerDataSet::getPlayer();
    // With no player loaded the id is 0, and raids are compared against that.
    int myId = me ? me->id : 0;
    std::vector<Ref<RaidBattleInfo>> open, spent;
    for (auto& raid : raids) {
        if (raid->summon_player_id == myId || raid->isRaidEnd()) continue;
        (RaidDataSet::GetBattleCount(*raid).second != 0 ? open : spent).push_back(raid);
    }
    features::stableSort(open, [sort, reverse](const Ref<RaidBattleInfo>& a, const Ref<RaidBattleInfo>& b) {
        if (sort == SortType::RemainTime) {
            // The raid that ends soonest comes first. Equal end times fall back to the battle id,
            // so the order stays the same from one build to the next; reverse flips both
            // comparisons.
            if (a->end_at != b->end_at) return reverse ? a->end_at > b->end_at : a->end_at < b->end_at;
            return reverse ? a->battle_id > b->battle_id : a->battle_id < b->battle_id;
        }
        // Tier decides before level, highest first: tier 3 level 1 comes before tier 2 level 50.
        // Raids equal in both keep their incoming order because the sort is stable.
        if (a->tier != b->tier) return reverse ? a->tier < b->tier : a->tier > b->tier;
        return reverse ? a->level < b->level : a->level > b->level;
    });
    open.insert(open.end(), spent.begin(), spent.end());
    return open;
}

void PopupRaidAssist::onCreate() {
    UIBase::onCreate();
    _uiRaidBattleInfo.Bind(*_uiRaidBattleInfoObj);
    _uiRaidBattleInfo.Init(nullptr);
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _rankingBtn->onClick.add(*this, [this] { OnClickRankingBtn(); });
    _refreshBtn->onClick.add(*this, [this] { OnClickRefreshBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _battleBtn->onClick.add(*this, [this] { OnClickBattleBtn(); });
    _sweepBtn->onClick.add(*this, [this] { OnClickSweepBtn(); });
    _sortBtn->onClick.add(*this, [this] { OnClickSortBtn(); });
    _sortToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSortToggle(on); });
    _list.Create(*_scroll, *_tempSlot, 10);
    _enterTimer.setTickCallback([this] { OnTickEnterTimer(); });
    // The game may have been away past the reset: the time left comes down to nothing rather than staying at the
    // last second drawn.
    _enterTimer.setCompleteCallback([this] { OnTickEnterTimer(); });
}

void PopupRaidAssist::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Each opening starts with no raid chosen and sorted by time left, whatever was picked last
    // time.
    ClearSelection();
    _sortType = SortType::RemainTime;
    BuildEnter();
    BuildSweep();
    BuildSortText();
    // Hidden until AfterActivate has built the rows, so those of the last opening do not show.
    _scroll->gameObject().setActive(false);
    // Paired with the unsub in onDeactivate: the popup listens for a new sort while it is open.
    MM::sub(MMKey::RaidSortChange, this, &PopupRaidAssist::AfterSortChange);
}

void PopupRaidAssist::AfterActivate() {
    UIBase::AfterActivate();
    // Set silently because a normal change would call OnChangeSortToggle and build the list one
    // time too many.
    if (_sortToggle->isOn()) _sortToggle->setOnSilently(false);
    BuildScroll(false);
    BuildSortText();
}

void PopupRaidAssist::onDeactivate() {
    UIBase::onDeactivate();
    _uiRaidBattleInfo.OnDeactivate();
    _uiRaidBattleInfoObj->setActive(false);
    _emptyObj->setActive(true);
    // This timer belongs to the popup and not to the summary, so it needs its own stop.
    _enterTimer.tickOff();
    MM::unsub(MMKey::RaidSortChange, this, &PopupRaidAssist::AfterSortChange);
}

void PopupRaidAssist::ClearSelection() {
    _currentRaidBattleInfo = nullptr;
    _uiRaidBattleInfoObj->setActive(false);
    _emptyObj->setActive(true);
}

// Shows assists left against the limit: a limit of 10 with 3 used reads "7 / 10". Missing player
// or constant data counts as 0.
void PopupRaidAssist::BuildEnter() {
    auto p = RaidDataSet::PlayerRaid;
    auto c = RaidDataSet::GetConst();
    int limit = c ? c->other_battle_limit_count : 0, used = p ? p->other_battle_count : 0;
    _enterCountText->setText(ZUtil::commaNotation(limit - used) + " / " + ZUtil::commaNotation(limit));
    _enterTimer.setTime(p ? p->refresh_at : 0);
    // Draws the time at once. It reads the end from the timer, so it must follow setTime.
    OnTickEnterTimer();
}

void PopupRaidAssist::OnTickEnterTimer() {
    _enterTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _enterTimer.end_time()));
}

void PopupRaidAssist::BuildSweep() {
    auto p = RaidDataSet::PlayerRaid;
    _sweepText->setText(RaidDataSet::GetTierLevelStr(p ? p->sweep_tier : 0, p ? p->sweep_level : 0));
}

void PopupRaidAssist::BuildSortText() {
    // Text keys count from 1 while the enum value is used as it stands, so the sort of value 0
    // reads RAID.SORT_1.
    _sortBtnText->setText(
        Locale::get(Locale::format("RAID.SORT_{0}", {std::to_string(static_cast<int>(_sortType) + 1)})));
}

// The argument is not used: the order comes from _sortType and the state of the sort toggle. A
// chosen raid is found again by battle id in the new order; if it was filtered out, the selection
// is cleared.
void PopupRaidAssist::BuildScroll(bool) {
    std::vector<ParamRef> rows;
    int selected = -1;
    auto self = handle<PopupRaidAssist>();
    for (auto& raid : GetSortingRaidList(RaidDataSet::GetOtherRaidBattleInfoList(), _sortType, _sortToggle->isOn())) {
        // rows.size() before the push is the index this raid is about to get.
        if (_currentRaidBattleInfo && raid->battle_id == _currentRaidBattleInfo->battle_id)
            selected = static_cast<int>(rows.size());
        // Each row holds the popup by handle, because the callback is stored in the row's
        // parameters and can outlive it.
        rows.push_back(SlotRaidAssist::MakeParam(raid, [self](int idx, const Ref<RaidBattleInfo>& r) {
            if (auto* p = self.tryGet()) p->SelectRaidBattleInfo(idx, r);
        }));
    }
    _scroll->gameObject().setActive(true);
    _list.Build(std::move(rows));
    if (selected >= 0) {
        // The detail is filled before its node is shown, so it does not appear with the former
        // raid's text.
        _uiRaidBattleInfo.OnActivate(_currentRaidBattleInfo);
        _uiRaidBattleInfoObj->setActive(true);
        _emptyObj->setActive(false);
        _list.Select(selected);
    } else {
        ClearSelection();
    }
}

void PopupRaidAssist::SelectRaidBattleInfo(int idx, const Ref<RaidBattleInfo>& raid) {
    if (!raid) return;
    _currentRaidBattleInfo = raid;
    _uiRaidBattleInfo.OnActivate(raid);
    _list.Select(idx);
    _uiRaidBattleInfoObj->setActive(true);
    _emptyObj->setActive(false);
    // This changes the look of the button alone. OnClickSweepBtn asks CanSweep again, so a tap on
    // the greyed button is still answered there.
    _sweepBtn->setUsableLook(RaidDataSet::CheckCanSweep(*raid));
    auto [limit, left] = RaidDataSet::GetBattleCount(*raid);
    _remainBattleCountText->setText(
        Locale::getValue("RAID.BATTLE_COUNT", ZUtil::commaNotation(left), ZUtil::commaNotation(limit)));
}

void PopupRaidAssist::OnClickInfoBtn() {
    UIManager::showYesPopup(Locale::get("RAID.INFO_DESC1") + "\n" + Locale::get("RAID.INFO_DESC2"));
}

void PopupRaidAssist::OnClickRankingBtn() {
    if (!_currentRaidBattleInfo) return;
    // A local copy, so the ranking opens for the raid that was asked about even if another is
    // chosen before the reply.
    auto raid = _currentRaidBattleInfo;
    RaidLogic::BattleMember(raid->battle_id, [raid](const std::vector<Ref<PlayerRaidBattle>>& entries) {
        UIManager::show(UI::Type::RaidRank, PopupRaidRank::MakeParam(raid, entries));
    });
}

void PopupRaidAssist::OnClickRefreshBtn() {
    if (!RaidDataSet::TryRefresh()) return;
    auto self = handle<PopupRaidAssist>();
    RaidLogic::Page([self] {
        if (auto* p = self.tryGet()) p->AfterPage();
    });
    RaidDataSet::Refresh();
}

// A refresh drops the selection here, unlike in the player's own list, and then publishes
// RaidRefresh for the listeners.
void PopupRaidAssist::AfterPage() {
    ClearSelection();
    BuildScroll(false);
    MM::pub(MMKey::RaidRefresh);
}

namespace {
/// Whether today's rewarded assists are used up, so that an assist pays nothing.
bool assistsUsedUp() {
    auto p = RaidDataSet::PlayerRaid;
    auto c = RaidDataSet::GetConst();
    // Missing player or constant data counts as used up, so the player is asked first. Reaching
    // the limit is enough: 10 of 10 used gives true.
    return !p || !c || p->other_battle_count >= c->other_battle_limit_count;
}
}  // namespace

void PopupRaidAssist::OnClickBattleBtn() {
    if (!RaidDataSet::CanBattle(_currentRaidBattleInfo, true)) return;
    auto self = handle<PopupRaidAssist>();
    // Wrapped in a callback so that it can run at once or be handed to the question and run on
    // confirm. It goes through the handle because the popup may close while the question is open.
    auto start = [self] {
        if (auto* p = self.tryGet()) p->BattleStart();
    };
    if (assistsUsedUp())
        AssistCannotReward(start);
    else
        start();
}

void PopupRaidAssist::BattleStart() {
    // Checked again because the question may have been open since the click, and the selection can
    // be cleared in between.
    if (!_currentRaidBattleInfo) return;
    auto self = handle<PopupRaidAssist>();
    RaidLogic::BattleStart(
        _currentRaidBattleInfo->battle_id,
        [self] {
            if (auto* p = self.tryGet()) p->AfterBattleStart();
        },
        nullptr);
}

void PopupRaidAssist::AfterBattleStart() {
    // The popup and the raid page are both closed before the fight's state changes to RaidReady.
    UIManager::hide(*this);
    UIManager::hide(UI::Type::Raid);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::RaidReady);
}

void PopupRaidAssist::OnClickSweepBtn() {
    if (!RaidDataSet::CanSweep(_currentRaidBattleInfo, true)) return;
    auto self = handle<PopupRaidAssist>();
    // The same path as for a battle: at once while rewarded assists are left, otherwise after the
    // question.
    auto sweep = [self] {
        if (auto* p = self.tryGet()) p->Sweep();
    };
    if (assistsUsedUp())
        AssistCannotReward(sweep);
    else
        sweep();
}

void PopupRaidAssist::Sweep() {
    // The selection is checked again for the same reason as in BattleStart.
    if (!_currentRaidBattleInfo) return;
    auto self = handle<PopupRaidAssist>();
    RaidLogic::Sweep(_currentRaidBattleInfo->battle_id, [self](const Lines& lines) {
        if (auto* p = self.tryGet()) p->AfterSweep(lines);
    });
}

void PopupRaidAssist::AfterSweep(const Lines& lines) {
    // An empty list means that the sweep paid nothing, so a toast takes the place of the reward
    // popup.
    if (!lines.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
    else
        UIManager::playToast(Locale::get("RAID.NO_REWARD_TODAY"));
    if (_currentRaidBattleInfo) {
        auto entry = RaidDataSet::GetMyJoinPlayerRaidBattle(_currentRaidBattleInfo->battle_id);
        // With no battles left on this raid the selection goes; with 1 or more, or no entry of the
        // player's, it stays for another try.
        if (entry && entry->remain_battle_count < 1)
            ClearSelection();
        else
            _currentRaidBattleInfo = RaidDataSet::GetOtherRaidBattleInfo(_currentRaidBattleInfo->battle_id);
    }
    // The sweep may have used up a rewarded assist, so the count is drawn again.
    BuildEnter();
    BuildScroll(false);
    MM::pub(MMKey::RaidAssist);
}

void PopupRaidAssist::OnClickSortBtn() {
    UIManager::show(UI::Type::RaidSortingOption, PopupRaidSortingOption::MakeParam(_sortType));
}

void PopupRaidAssist::OnChangeSortToggle(bool) {
    // The list starts from the top choice-free in its new direction. BuildScroll reads the toggle
    // itself, so the new value is not passed on.
    _currentRaidBattleInfo = nullptr;
    BuildScroll(false);
}

void PopupRaidAssist::AfterSortChange(const MM::Args& args) {
    if (!args.empty())
        if (auto* sort = std::any_cast<SortType>(&args.front())) _sortType = *sort;
    _currentRaidBattleInfo = nullptr;
    BuildScroll(false);
    BuildSortText();
}

void PopupRaidAssist::update() {
    UIBase::update();
    // A developer's key: the assist question shows again.
    if (engine::Input::keyPressed(engine::Key::M)) {
        CSave::DelData(PopupRaidAssistCheck::CSAVE_DATE);
        CSave::DelData(PopupRaidAssistCheck::CSAVE_SHOW);
    }
}

// Runs the callback straight away if the player chose not to be asked and less than a day has
// passed since that answer; otherwise it opens the question, which takes the callback over. An
// empty or unreadable date also leads to the question.
void PopupRaidAssist::AssistCannotReward(std::function<void()> cb) {
    std::string date = CSave::GetString(PopupRaidAssistCheck::CSAVE_DATE, "");
    bool suppress = CSave::GetBool(PopupRaidAssistCheck::CSAVE_SHOW, false);
    if (!date.empty() && suppress)
        if (auto when = TimeControl::ParseLocalDateText(date)) {
            double days = (TimeControl::deviceNow() - *when).totalSeconds / 86400.0;
            // The cast drops the fraction: 20 hours give 0.83, so 0, and the question is skipped;
            // 30 hours give 1.25, so 1, and it is asked again.
            if (static_cast<int64_t>(days) < 1) {
                if (cb) cb();
                return;
            }
        }
    UIManager::show(UI::Type::RaidAssistCheck, PopupRaidAssistCheck::MakeParam(std::move(cb)));
}

// ---- the sort choice ----

ParamRef PopupRaidSortingOption::MakeParam(PopupRaidAssist::SortType sortType) {
    auto p = ::makeParam();
    p->set("sortType", sortType);
    return p;
}

void PopupRaidSortingOption::onCreate() {
    UIBase::onCreate();
    for (auto& [type, toggle] : _sortToggleDic.items()) {
        // Copied so that the handler keeps its own value after the loop has moved on.
        auto t = type;
        toggle->onValueChanged.add(*this, [this, t](bool on) {
            // A toggle going off reports too. Reacting to the one going on leaves the new choice
            // in place whichever of the two reports last.
            if (on) _sortType = t;
        });
    }
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupRaidSortingOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _sortType = param ? param->getOr<PopupRaidAssist::SortType>("sortType", PopupRaidAssist::SortType::RemainTime)
                      : PopupRaidAssist::SortType::RemainTime;
}

void PopupRaidSortingOption::AfterActivate() {
    UIBase::AfterActivate();
    // Marks the current sort. If this fires the handler, it stores the value that _sortType
    // already has.
    if (auto* toggle = _sortToggleDic.find(_sortType)) toggle->setOn(true);
}

void PopupRaidSortingOption::OnClickConfirmBtn() {
    // The payload must be exactly a SortType, as AfterSortChange casts to that type. Leaving by
    // the close button publishes nothing, so the list keeps its order.
    MM::pub(MMKey::RaidSortChange, MM::Args{_sortType});
    onBack();
}

// ---- the assist question and the guide ----

ParamRef PopupRaidAssistCheck::MakeParam(std::function<void()> cb) {
    auto p = ::makeParam();
    p->set("cb", std::move(cb));
    return p;
}

void PopupRaidAssistCheck::onCreate() {
    UIBase::onCreate();
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    // Closing neither saves an answer nor runs the callback, so the assist is dropped.
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupRaidAssistCheck::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Taken anew on each opening, so a callback left from an earlier question is replaced.
    _cb = param ? param->getOr<std::function<void()>>("cb", {}) : nullptr;
}

void PopupRaidAssistCheck::OnClickConfirmBtn() {
    // The date and the toggle are saved together because AssistCannotReward needs both. With the
    // toggle off, false is stored and the question comes again next time.
    CSave::SetString(CSAVE_DATE, TimeControl::LocalDateText(TimeControl::deviceNow()));
    CSave::SetBool(CSAVE_SHOW, _notShowTodayToggle->isOn());
    // A local copy keeps the callback alive while it runs, even if what it starts changes _cb.
    auto cb = _cb;
    if (cb) cb();
    UIManager::hide(*this);
}

void PopupRaidAssistGuide::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

// The close button ends here as well, so the date and the toggle are saved on either way out.
// There is no confirm button that would save them.
void PopupRaidAssistGuide::onBack() {
    UIBase::onBack();
    CSave::SetString(CSAVE_DATE, TimeControl::LocalDateText(TimeControl::deviceNow()));
    CSave::SetBool(CSAVE_SHOW, _notShowTodayToggle->isOn());
}

}  // namespace features
