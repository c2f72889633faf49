/*
 * Shows the endless tower's ranking and, in a separate popup, the rewards of one league. The
 * ranking page takes its rows from RankingDataSet, and a tab change sets _isLeague and rebuilds
 * podium, list, own row and league together. List rows get their data as parameter objects
 * collected in _params, while the player's own row is filled directly. The reward button turns the
 * player's league id into a league number, which the popup uses to gather its bands from
 * TowerDataSet.
 */
#include "features/contents/towers/screens/TowerInfiniteRanking.h"

#include <algorithm>

#include "engine/text/Markup.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using D = TowerDataSet;

namespace {
/// Every list of these screens is built anew from its first row.
void buildFromTop(engine::RecyclingList& list, int count) { list.build(count, 0); }
}  // namespace

// ---- one ranking row ----

ParamRef SlotTowerInfiniteRanking::makeParam(const Ref<RankingItemTowerInfinite>& rankingItem, bool isLeague) {
    auto p = ::makeParam();
    // A null item is left out, so OnActivate reads null and the row is drawn as empty.
    if (rankingItem) p->set("ranking_item", rankingItem);
    p->set("is_league", isLeague);
    return p;
}

void SlotTowerInfiniteRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
}

void SlotTowerInfiniteRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _rankingItem = param.getOr<Ref<RankingItemTowerInfinite>>("ranking_item", nullptr);
    _isLeague = param.getOr<bool>("is_league", true);
    Build();
}

// The player's own row sits outside the recycled list, so it gets its data here instead of through
// OnActivate. Both ways end in the same Build, and a null item shows the empty state.
void SlotTowerInfiniteRanking::BuildMyRanking(const Ref<RankingItemTowerInfinite>& rankingItem, bool isLeague) {
    _rankingItem = rankingItem;
    _isLeague = isLeague;
    Build();
}

int SlotTowerInfiniteRanking::RankOf(const RankingItemTowerInfinite& item, bool isLeague) {
    return isLeague ? item.league_rank : item.rank;
}

std::string SlotTowerInfiniteRanking::ClearTimeText(float seconds) { return ZUtil::commaNotation(seconds, 2); }

void SlotTowerInfiniteRanking::Build() {
    if (!_rankingItem) {
        // Returns before any text is set, since there is no item to read.
        ranking_rows::ShowFilled(*this, false);
        return;
    }
    const auto& item = *_rankingItem;
    _bestFloorText->setText(Locale::getValue("TOWER_INFINITE_BEST_FLOOR", ZUtil::commaNotation(item.best_floor)));
    _totalStarText->setText(ZUtil::commaNotation(item.total_star));
    _clearTimeText->setText(Locale::getValue("TOWER_INFINITE_CLEAR_TIME", ClearTimeText(item.clear_time)));
    ranking_rows::ShowFilled(*this, true);
    int rank = RankOf(item, _isLeague);
    // Rank 0 means no place and shows a dash.
    _rankingText->setText(rank == 0 ? std::string("-") : BBNumber(rank).toSimpleString(0, 0));
    // Only places 1 to 3 have a setting of their own: rank 3 activates 3, while ranks 0 and 4 both
    // activate 0.
    _rankingTypeSetting->active(rank >= 1 && rank <= 3 ? rank : 0);
    ranking_rows::LoadCaptain(*this, item.captainView, item.player_id);
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(item.level)));
    // The name is optional and goes through escaping, so markup characters in it appear as text
    // instead of formatting the label. A missing name shows as blank.
    _nameText->setText(engine::markup::escapeLine(item.name.value_or("")));
}

void SlotTowerInfiniteRanking::OnClickBtn() {
    // An empty row has no player whose profile could open.
    if (!_rankingItem) return;
    PopupUserInfo::ShowPlayer(_rankingItem->player_id);
}

// ---- the ranking screen ----

void PageTowerInfiniteRanking::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scroll, *_tempSlot, 10);
    // This slot is placed in the page itself and is not handed to InitSlots, so it is created
    // here, once.
    if (!_mySlotRanking->isInit) _mySlotRanking->OnCreate();
    _isLeague = true;
    // Set before the listeners below are attached, so it starts no Build; the first one comes from
    // onActivate.
    leagueToggle->setOnSilently(true);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    leagueToggle->onValueChanged.add(*this, [this](bool on) { OnValueChangedLeagueToggle(on); });
    allToggle->onValueChanged.add(*this, [this](bool on) { OnValueChangedAllToggle(on); });
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
}

void PageTowerInfiniteRanking::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The tab stays as it was when the screen last closed.
    Build();
}

void PageTowerInfiniteRanking::OnValueChangedLeagueToggle(bool isOn) {
    // Switching tabs can report the toggle going off as well as the one going on. Reacting only to
    // the latter keeps one switch from building twice.
    if (!isOn) return;
    _isLeague = true;
    Build();
}

void PageTowerInfiniteRanking::OnValueChangedAllToggle(bool isOn) {
    if (!isOn) return;
    _isLeague = false;
    Build();
}

int PageTowerInfiniteRanking::MyLeagueId() {
    auto mine = RankingDataSet::myRankingTowerInfinite;
    // This is a league_id, the key for GetLeagueModel, and not the league number that texts, icons
    // and the reward popup use.
    return mine ? mine->league_id : 1;
}

void PageTowerInfiniteRanking::OnClickRewardBtn() {
    // Converts the id to the league number, because BandsOf compares against the league field. An
    // id without a table row falls back to league 1.
    auto league = D::GetLeagueModel(MyLeagueId());
    UIManager::show(UI::Type::TowerInfiniteRankingReward,
                    PopupTowerInfiniteRankingReward::MakeParam(league ? league->league : 1));
}

std::vector<Ref<RankingItemTowerInfinite>> PageTowerInfiniteRanking::RowsOf(bool isLeague) {
    auto rows =
        isLeague ? RankingDataSet::getRankingTowerInfiniteLeagueList() : RankingDataSet::getRankingTowerInfiniteList();
    // Only the local copy is cut, so the data set keeps its full list: 250 rows become 100 here.
    // The size check matters because resize would pad a list of 40 with null rows up to 100.
    if (rows.size() > static_cast<size_t>(MAX_ROWS)) rows.resize(MAX_ROWS);
    return rows;
}

void PageTowerInfiniteRanking::Build() {
    // Must run first, as the podium and the list below both read _rankingItemList.
    _rankingItemList = RowsOf(_isLeague);
    BuildChampionRanking();
    BuildAllRanking();
    BuildLeague();
}

void PageTowerInfiniteRanking::BuildChampionRanking() {
    // Places beyond the last row are cleared, so a tab with two rows does not keep the third place
    // of the previous tab.
    for (size_t k = 0; k < _slotTopTierList.size(); ++k) {
        auto& place = _slotTopTierList[static_cast<long long>(k)];
        if (k < _rankingItemList.size())
            place.Build(_rankingItemList[k]);
        else
            place.Clear();
    }
}

void PageTowerInfiniteRanking::BuildAllRanking() {
    // Filled from the player's own record, so it shows even when the player is not among the
    // listed rows.
    _mySlotRanking->BuildMyRanking(RankingDataSet::myRankingTowerInfinite, _isLeague);
    _params.clear();
    for (auto& row : _rankingItemList) _params.push_back(SlotTowerInfiniteRanking::makeParam(row, _isLeague));
    buildFromTop(*_scroll, static_cast<int>(_params.size()));
}

void PageTowerInfiniteRanking::BuildLeague() {
    auto league = D::GetLeagueModel(MyLeagueId());
    // The number picks both the icon and the text key, so league 3 reads
    // "TOWER.INFINITE_LEAGUE_3". Without a league row both use 1.
    int number = league ? league->league : 1;
    showSprite(*_leagueImage, D::GetLeagueIcon(number).name);
    _leagueText->setText(Locale::getValue("TOWER.INFINITE_LEAGUE_" + ZUtil::commaNotation(number), {}));
}

// ---- one rank band ----

ParamRef SlotTowerInfiniteRankingReward::MakeParam(const std::vector<Ref<TowerInfiniteRewardModel>>& rewardModelList,
                                                   int idx) {
    auto p = ::makeParam();
    p->set("reward_model_list", rewardModelList);
    p->set("idx", idx);
    return p;
}

void SlotTowerInfiniteRankingReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    for (auto* slot : {&*_slotReward1, &*_slotReward2, &*_slotReward3})
        if (!slot->isInit) slot->OnCreate();
}

void SlotTowerInfiniteRankingReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _rewardList = param.getOr<std::vector<Ref<TowerInfiniteRewardModel>>>("reward_model_list", {});
    _idx = param.getOr<int>("idx", 0);
    Build();
}

void SlotTowerInfiniteRankingReward::Build() {
    // The inner call builds the key and the outer one looks it up: band 2 gives
    // "TOWER.INFINITE_RANKING_REWARD_2".
    _infoText->setText(Locale::get(Locale::format("TOWER.INFINITE_RANKING_REWARD_{0}", {std::to_string(_idx)})));
    SlotResultRewardBtn* slots[] = {&*_slotReward1, &*_slotReward2, &*_slotReward3};
    for (size_t k = 0; k < 3; ++k) {
        // A band shows at most three rewards; a missing row leaves its place empty.
        const auto* row = k < _rewardList.size() ? _rewardList[k].get() : nullptr;
        slots[k]->gameObject().setActive(row != nullptr);
        if (row) slots[k]->BuildInfo(row->reward_type, row->reward_id, BBNumber(row->reward_amount));
    }
}

// ---- the reward popup ----

ParamRef PopupTowerInfiniteRankingReward::MakeParam(int leagueId) {
    auto p = ::makeParam();
    p->set("leagueId", leagueId);
    return p;
}

void PopupTowerInfiniteRankingReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, PooledRows);
}

void PopupTowerInfiniteRankingReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The key must match the one written by MakeParam; without it the popup shows league 1.
    _leagueId = param ? param->getOr<int>("leagueId", 1) : 1;
    BuildScroll();
}

std::vector<std::vector<Ref<TowerInfiniteRewardModel>>> PopupTowerInfiniteRankingReward::BandsOf(int leagueId) {
    std::vector<std::vector<Ref<TowerInfiniteRewardModel>>> bands;
    auto leagues = D::GetLeagueModelList();
    // Several table rows can carry the same league number, and each is one band. Walking backwards
    // over rows A (league 2), B (league 3), C (league 2) for league 2 gives C, then A.
    for (auto it = leagues.rbegin(); it != leagues.rend(); ++it) {
        if ((*it)->league != leagueId) continue;
        std::vector<Ref<TowerInfiniteRewardModel>> rewards;
        for (int id : (*it)->rewardList)
            if (auto reward = D::GetInfiniteRewardModel(id)) rewards.push_back(reward);
        // Reward ids without a table row were skipped above, but the band is added even if that
        // leaves it empty, so the numbering of later bands does not shift.
        bands.push_back(std::move(rewards));
    }
    return bands;
}

void PopupTowerInfiniteRankingReward::BuildScroll() {
    _params.clear();
    int n = 0;
    // Bands are numbered from 1 in the order shown, so the table's last row for the league gets
    // text 1.
    for (auto& band : BandsOf(_leagueId)) _params.push_back(SlotTowerInfiniteRankingReward::MakeParam(band, ++n));
    // bandCount reads the size of _params, so this has to follow the loop.
    buildFromTop(*_scroll, bandCount());
}

}  // namespace features
