/*
 * Fills the arena's season and league popups from ArenaDataSet. The season's end is a chain of two
 * popups: closing the podium opens the rewards, and closing the rewards clears the summary both
 * have read, prevSeasonData, so it has to last until then. The league list turns each league model
 * into a param and lets its rows draw themselves from it. The tier change popup compares a
 * remembered league id with the player's present league. A tap on the dimmed background goes
 * through onBack, so the overrides that carry the chain run for it too.
 */
#include "features/social/arena/screens/ArenaSeasonPopups.h"

#include "features/social/arena/data/ArenaDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItem::Target;

namespace {
// Callers pass league 0 when they have no data to show. A null name draws the icon alone.
void league(engine::Image& icon, engine::Label* name, int leagueId) {
    ArenaDataSet::ShowLeagueIcon(icon, leagueId);
    if (name) name->setText(ArenaDataSet::GetLeagueName(leagueId));
}
}  // namespace

void PopupArenaSeasonChampion::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

// The layout decides how many places there are and the history how many are filled. With three
// slots and two rows, the third slot (i = 2) fails the size test and is cleared, so no earlier
// content stays in it. Without a summary every place is cleared.
void PopupArenaSeasonChampion::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto& data = ArenaDataSet::prevSeasonData;
    for (size_t i = 0; i < _slotTopTierList.size(); ++i) {
        if (data && i < data->seasonHistoryList.size()) {
            auto& row = data->seasonHistoryList[i];
            _slotTopTierList[static_cast<long long>(i)].BuildPlace(
                row->captainView, SlotRankingTopTier::GuildLine(row->guild_name), row->name);
        } else {
            _slotTopTierList[static_cast<long long>(i)].Clear();
        }
    }
}

// The summary must not be cleared here, since the reward popup opened next reads its snapshot and
// amounts.
void PopupArenaSeasonChampion::onBack() {
    UIBase::onBack();
    UIManager::show(UI::Type::ArenaSeasonReward);
}

void PopupArenaSeasonReward::onCreate() {
    UIBase::onCreate();
    // The two reward slots are created by hand, before onActivate fills them through BuildReward.
    _cashRewardSlot->OnCreate();
    _honorCoinRewardSlot->OnCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupArenaSeasonReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildPrev();
    BuildCurrent();
    BuildReward();
}

// Either the summary or its snapshot can be null; both cases fall back to league 0 and a score of
// 0.
void PopupArenaSeasonReward::BuildPrev() {
    auto& data = ArenaDataSet::prevSeasonData;
    auto snap = data ? data->prevSnapshot : nullptr;
    league(*_prevLeagueImage, &*_prevLeagueNameText, snap ? snap->league_id : 0);
    _prevScoreText->setText(ArenaDataSet::GetScoreStr(snap ? snap->score : 0));
}

// Reads the live player data, not the summary, so this half shows the standing at the moment the
// popup opens.
void PopupArenaSeasonReward::BuildCurrent() {
    auto p = ArenaDataSet::getPlayerArena();
    league(*_currentLeagueImage, &*_currentLeagueNameText, p ? p->league_id : 0);
    _currentScoreText->setText(ArenaDataSet::GetScoreStr(p ? p->score : 0));
}

void PopupArenaSeasonReward::BuildReward() {
    auto& data = ArenaDataSet::prevSeasonData;
    _cashRewardSlot->BuildInfo(T::Cash, 0, BBNumber(data ? data->prevSeasonCash : 0));
    _honorCoinRewardSlot->BuildInfo(T::HonorCoin, 0, BBNumber(data ? data->prevSeasonHonorCoin : 0));
}

void PopupArenaSeasonReward::onBack() {
    UIBase::onBack();
    // PageArena opens the podium whenever a summary is present, so dropping it here keeps the
    // chain from starting again at the page's next activation.
    ArenaDataSet::ClearPrevSeasonData();
}

// The key has to match the one OnActivate reads; under another name the row would get no model and
// return before drawing.
ParamRef SlotLeagueRewardInfo::MakeParam(Ref<ArenaLeagueModel> league) {
    auto p = ::makeParam();
    p->set("league_model", std::move(league));
    return p;
}

void SlotLeagueRewardInfo::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto m = param.getOr<Ref<ArenaLeagueModel>>("league_model", nullptr);
    if (!m) return;
    league(*_tierIcon, &*_tierNameText, m->id);
    _scoreText->setText(ArenaDataSet::GetScoreStr(m->required_point));
    // The type says how min_rank is read: 1 as a place, 2 as a percentage, so a min_rank of 10 is
    // place 10 or 10 percent. Type 0 has no rank condition and writes an empty text, because a
    // reused row may still hold another league's.
    switch (m->type) {
        case 0:
            _rankText->setText("");
            break;
        case 1:
            _rankText->setText(Locale::getValue("ARENA.LEAGUE_PLACE_NUMBER", ZUtil::commaNotation(m->min_rank)));
            break;
        case 2:
            _rankText->setText(Locale::getValue("ARENA.LEAGUE_PLACE_PERCENT", ZUtil::commaNotation(m->min_rank)));
            break;
        default:
            break;
    }
    _firstRewardText->setText(ResultItemUtil::getAmountStr(T::Cash, static_cast<int64_t>(m->season_dia_reward), true));
    _secondRewardText->setText(
        ResultItemUtil::getAmountStr(T::HonorCoin, static_cast<int64_t>(m->season_coin_reward), true));
}

void PopupArenaSeasonRewardInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The slots are set up before the list is built. The list is built once, at creation, as its
    // rows show league models and nothing of the player's own state.
    InitSlots(*_scroll, *_tempSlot, 10);
    BuildScroll();
}

// Clearing first keeps a second call from listing the leagues twice. The count handed to the list
// is that of the params just made, one a league.
void PopupArenaSeasonRewardInfo::BuildScroll() {
    _params.clear();
    for (auto& row : ArenaDataSet::getArenaLeagueModelList()) _params.push_back(SlotLeagueRewardInfo::MakeParam(row));
    _scroll->build(static_cast<int>(_params.size()));
}

void PopupArenaTierChange::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

// The former league comes from prevArenaLeagueId, as the player data already holds the new one. It
// is shown by icon only, the new league by icon and name.
void PopupArenaTierChange::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    ArenaDataSet::ShowLeagueIcon(*_prevLeagueIcon, ArenaDataSet::prevArenaLeagueId);
    auto p = ArenaDataSet::getPlayerArena();
    league(*_currentLeagueIcon, &*_currentLeagueName, p ? p->league_id : 0);
}

void PopupToastInfoArenaAbility::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features
