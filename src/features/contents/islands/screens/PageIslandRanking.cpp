/*
 * Shows the island season ranking as a podium, a scrolling list and the player's own row, with a
 * popup listing the rewards. The page draws from the data set's rank info: one sorted and capped
 * row list feeds both the podium and the scroll, while the own row comes from a separate field.
 * Tapping a toggle sends a request, and its answer sets the toggles again from the data before
 * redrawing. The popup switches between two reward lists locally, without a request, and its
 * choice does not reach the page.
 */
#include "features/contents/islands/screens/PageIslandRanking.h"

#include <algorithm>

#include "engine/text/Markup.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using D = IslandsDataSet;

namespace {
void show(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}
}  // namespace

// ---- one ranking row ----

ParamRef SlotIslandRanking::makeParam(const Ref<RankingItemIslands>& rankingItem) {
    // The leading :: is needed, since the member of the same name hides the global function. A
    // null item leaves the key out, which OnActivate reads back as null and Build draws as an
    // empty row.
    auto p = ::makeParam();
    if (rankingItem) p->set("ranking_item", rankingItem);
    return p;
}

std::string SlotIslandRanking::NameOf(const RankingItemIslands& item) {
    if (!item.name.empty()) return item.name;
    // The game's own words for a nameless player, whatever texts the servers lay over.
    return Locale::format("玩家 {0}", {std::to_string(item.player_id)});
}

void SlotIslandRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
}

void SlotIslandRanking::OnActivate(const UIParam& param) {
    // Covers a slot activated before it was created. The isInit test keeps OnCreate from running
    // again on later activations, which would add a second click handler.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _rankingItem = param.getOr<Ref<RankingItemIslands>>("ranking_item", nullptr);
    Build();
}

// Draws the own row without OnCreate or parameters. A null item is allowed and gives the empty
// look, for a player without a rank entry.
void SlotIslandRanking::BuildMyRanking(const Ref<RankingItemIslands>& rankingItem) {
    _rankingItem = rankingItem;
    Build();
}

void SlotIslandRanking::Build() {
    if (!_rankingItem) {
        ranking_rows::ShowFilled(*this, false);
        return;
    }
    const auto& item = *_rankingItem;
    // This comes before the single parts are set, so the lines below have the last word on the
    // loading mark and the captain figure.
    ranking_rows::ShowFilled(*this, true);
    show(&*_loadingObj, false);
    _rankingText->setText(SlotRanking::RankText(item.rank));
    // Ranks 1 to 3 choose the setting of the same number and everything else takes 0: rank 2 gives
    // 2, while 15 and an unranked 0 both give 0.
    _rankingTypeSetting->active(item.rank >= 1 && item.rank <= 3 ? item.rank : 0);
    _occupyPointText->setText(ZUtil::commaNotation(item.occupy_point));
    _bestIslandText->setText(ZUtil::commaNotation(item.max_cleared_small_id));
    _titleText->setText(PlayerDataSet::GetTagName(item.tag));
    // Player and guild names are free text, so they are escaped to keep characters in them from
    // being read as label markup.
    _nameText->setText(engine::markup::escapeLine(NameOf(item)));
    _hubText->setText(engine::markup::escapeLine(item.guild_name));
    _levelText->setText(item.level < 1 ? std::string()
                                       : Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(item.level)));
    // Hidden when no look was sent, so that a reused row does not keep the previous player's
    // figure.
    show(&_captainSD->gameObject(), item.captain_view != nullptr);
    if (item.captain_view)
        SDManager::loadCaptainAssetUI(&*_captainSD, item.captain_view, SDManager::ANIM_EMPTY, nullptr, item.player_id);
}

void SlotIslandRanking::OnClickBtn() {
    if (!_rankingItem) return;
    PopupUserInfo::ShowPlayer(_rankingItem->player_id);
}

// ---- the ranking page ----

void PageIslandRanking::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scroll, *_tempSlot, 10);
    // The own row is not a list row: it is not set up as one, so it opens no profile, and its whole-row button
    // goes rather than stay a button that does nothing.
    _mySlotRanking->_thisBtn->gameObject().setActive(false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _rewardBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::PopupIslandRankingReward, PopupIslandRankingReward::MakeParam(_isGroup), false);
    });
    // Each toggle reports its own change, so one switch can bring an "off" and an "on"; OnToggle
    // acts on the "on" alone and sends a single request.
    groupToggle->onValueChanged.add(*this, [this](bool on) { OnToggle(true, on); });
    allToggle->onValueChanged.add(*this, [this](bool on) { OnToggle(false, on); });
    _seasonTimer.setTickCallback([this] { BuildSeasonTime(); });
    // With the game away past the season's end the countdown ends without a tick: the end draws the text again.
    _seasonTimer.setCompleteCallback([this] { BuildSeasonTime(); });
}

void PageIslandRanking::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    SyncTogglesToRankType();
    Build();
    BuildSeasonTime();
}

void PageIslandRanking::onDeactivate() {
    // Stops the countdown while the page is closed; onActivate starts it again through
    // BuildSeasonTime.
    _seasonTimer.tickOff();
    UIBase::onDeactivate();
}

// Makes the toggles follow the rank type of the data held, with no data counting as the group
// ranking. The flag keeps these setOn calls from reaching OnToggle, which would otherwise send a
// request for a change nobody tapped.
void PageIslandRanking::SyncTogglesToRankType() {
    auto info = D::RankInfo();
    _isGroup = !info || IsGroupType(info->rank_type);
    _suppressToggleChanged = true;
    groupToggle->setOn(_isGroup);
    allToggle->setOn(!_isGroup);
    _suppressToggleChanged = false;
}

void PageIslandRanking::OnToggle(bool group, bool on) {
    if (!on || _suppressToggleChanged) return;
    _isGroup = group;
    // The answer may come after the page is gone or closed, so the callback holds a handle and not
    // the page itself, and does nothing unless the page still exists and is active.
    auto self = handle<PageIslandRanking>();
    IslandsLogic::RankList(
        group ? "group" : "global",
        [self] {
            if (auto* page = self.tryGet(); page && page->isActive) {
                page->SyncTogglesToRankType();
                page->Build();
            }
        },
        nullptr);
}

// Drops null rows, so the callers can dereference each one. The stable sort keeps players of equal
// rank in the order received, and the cut to MAX_ROWS comes after it so that the best ranks are
// the ones kept.
std::vector<Ref<RankingItemIslands>> PageIslandRanking::RowsOf(const IslandsRankInfo& info) {
    std::vector<Ref<RankingItemIslands>> rows;
    for (auto& row : info.rankList)
        if (row) rows.push_back(row);
    stableSort(rows, [](const auto& a, const auto& b) { return a->rank < b->rank; });
    if (rows.size() > static_cast<size_t>(MAX_ROWS)) rows.resize(MAX_ROWS);
    return rows;
}

// The row list must be filled first, since both calls below read it. Without rank info it is
// empty, which clears the podium and the list.
void PageIslandRanking::Build() {
    auto info = D::RankInfo();
    _rankingItemList = info ? RowsOf(*info) : std::vector<Ref<RankingItemIslands>>{};
    BuildChampionRanking();
    BuildAllRanking();
}

void PageIslandRanking::BuildChampionRanking() {
    // Places go by position in the sorted list, not by rank number: two players tied at rank 1
    // take the first two places. Places beyond the end of the list are cleared, so no earlier
    // player stays on them.
    for (size_t k = 0; k < _slotTopTierList.size(); ++k) {
        auto& place = _slotTopTierList[static_cast<long long>(k)];
        if (k >= _rankingItemList.size()) {
            place.Clear();
            continue;
        }
        // A podium place of this ranking shows the guild name and the name as they were sent (no "no guild" words,
        // no words for a nameless player) and no figure for a player whose look was not sent.
        const auto& item = *_rankingItemList[k];
        place.BuildPlace(item.captain_view, item.guild_name, item.name, true);
    }
}

void PageIslandRanking::BuildAllRanking() {
    auto info = D::RankInfo();
    _mySlotRanking->BuildMyRanking(info ? info->playerRank : nullptr);
    _params.clear();
    for (auto& row : _rankingItemList) _params.push_back(SlotIslandRanking::makeParam(row));
    _scroll->build(static_cast<int>(_params.size()), 0);
}

// Runs on opening, on each tick and at the end of the countdown. The timer is therefore set only
// when it is idle or the end time has changed, not on every tick. An end of 0 or less, or no
// season, stops it; the text is drawn in every case.
void PageIslandRanking::BuildSeasonTime() {
    auto season = D::Season();
    int64_t end = season ? season->end_at : 0;
    if (end <= 0)
        _seasonTimer.tickOff();
    else if (!_seasonTimer.is_tick() || _seasonTimer.end_time() != end)
        _seasonTimer.setTime(end);
    _seasonTimeText->setText(IslandsUtil::SeasonLeftText(end));
}

// ---- the reward popup ----

ParamRef PopupIslandRankingReward::MakeParam(bool isGroup) {
    auto p = ::makeParam();
    p->set("is_group", isGroup);
    return p;
}

void PopupIslandRankingReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 10);
    _groupToggle->onValueChanged.add(*this, [this](bool on) { OnToggle(true, on); });
    _globalToggle->onValueChanged.add(*this, [this](bool on) { OnToggle(false, on); });
}

void PopupIslandRankingReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto info = D::RankInfo();
    bool fallback = !info || PageIslandRanking::IsGroupType(info->rank_type);
    // The tab the opener asked for wins; without one, the type of the ranking held decides, and
    // the group tab when there is none. The result is only stored here and is applied in
    // AfterActivate.
    _defaultIsGroup = param && param->has("is_group") ? param->getOr<bool>("is_group", fallback) : fallback;
}

void PopupIslandRankingReward::AfterActivate() {
    UIBase::AfterActivate();
    _suppressToggleChanged = true;
    // Each opening starts from the stored default, so a tab tapped during an earlier opening is
    // not kept. As on the page, the flag silences the toggles while they are set, and the list is
    // built once at the end.
    _isGroup = _defaultIsGroup;
    _groupToggle->setOn(_isGroup);
    _globalToggle->setOn(!_isGroup);
    _suppressToggleChanged = false;
    _titleText->setText(Locale::get("ISLANDS_RANKING_REWARD_TITLE"));
    _desc1Text->setText(Locale::get("ISLANDS_RANKING_REWARD_DESC1"));
    _desc2Text->setText(Locale::get("ISLANDS_RANKING_REWARD_DESC2"));
    BuildScroll();
}

void PopupIslandRankingReward::OnToggle(bool group, bool on) {
    if (!on || _suppressToggleChanged) return;
    _isGroup = group;
    BuildScroll();
}

void PopupIslandRankingReward::BuildScroll() {
    _params.clear();
    const auto& rows = _isGroup ? D::GetRankingGroupRewardList() : D::GetRankingGlobalRewardList();
    // Null rewards are skipped, so each entry of _params has a row behind it. The entries are
    // complete before the list is built from them.
    for (auto& row : rows)
        if (row) _params.push_back(SlotEventRankingRewardList::MakeParam(row));
    _scroll->build(rowCount(), 0);
}

}  // namespace features
