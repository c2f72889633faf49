/*
 * Fills the contest's ranking page, its rows and its rank reward popup from the lists held by
 * RookieKingDataSet. The page takes the ranking list, cuts it to MaxRows, wraps each row in a
 * param and then builds the recycling list with that count. A row reads its item back from the
 * param in OnActivate and draws it in Build, while the player's own row is handed its item
 * directly. The popup follows the same path with the reward bands and passes the params to its
 * slots in fillSlot.
 */
#include "features/events/campaigns/screens/rookie/RookieKingRanking.h"

#include "engine/text/Markup.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "features/events/campaigns/screens/rookie/RookieKingScreens.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// ---- a row ----

ParamRef SlotRookieKingRanking::makeParam(const Ref<RookieKingRankingItem>& row) {
    // The leading :: picks the global makeParam, which this static of the same name would
    // otherwise hide. The key set here must stay the one OnActivate reads.
    auto p = ::makeParam();
    p->set("ranking_item", row);
    return p;
}

void SlotRookieKingRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotRookieKingRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // The item is replaced on every activation, with null when the param has none, so a reused row
    // does not keep the player it showed before.
    _rankingItem = param.getOr<Ref<RookieKingRankingItem>>("ranking_item", nullptr);
    Build();
}

void SlotRookieKingRanking::BuildMyRanking(const Ref<RookieKingRankingItem>& row) {
    // The own row is placed in the screen, not taken from a pool: it is set up once, whatever the number of calls.
    if (!isInit) OnCreate();
    _rankingItem = row;
    Build();
}

void SlotRookieKingRanking::Build() {
    // A null item is an accepted state, for a pooled row as for the own row. The return keeps the
    // code below from dereferencing it.
    if (!_rankingItem) {
        ranking_rows::ShowFilled(*this, false);
        return;
    }
    const auto& item = *_rankingItem;
    ranking_rows::ShowFilled(*this, true);
    // Rank 0 is written as a dash instead of a number.
    _rankingText->setText(item.rank == 0 ? std::string("-") : BBNumber(item.rank).toSimpleString(0, 0));
    // Ranks 1 to 3 select a setting of their own and everything from 4 up shares setting 0 with
    // rank 0: rank 2 gives 2, rank 57 gives 0.
    _rankingTypeSetting->active(item.rank < 4 ? item.rank : 0);
    ranking_rows::LoadCaptain(*this, item.captain_view, item.player_id);
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(item.level)));
    _nameText->setText(engine::markup::escapeLine(item.name));
    _stageText->setText(std::to_string(item.max_stage));
    // The item carries relationship experience, not a level, so the level is worked out anew at
    // each build.
    _relationText->setText(std::to_string(CollectionDataSet::GetRelationshipLevelByExp(item.relationship_exp)));
}

void SlotRookieKingRanking::OnClickThisBtn() {
    // The handler stays bound while the row has no item, and the check makes such a tap do
    // nothing.
    if (_rankingItem) PopupUserInfo::ShowPlayer(_rankingItem->player_id);
}

// ---- the page ----

void PageRookieKingRanking::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scrollRect, *_tempSlot, 10);
    // The buttons are bound here and not in onActivate, where each opening of the page would add
    // one more handler.
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    _rewardBtn->onClick.add(*this, [this] { OnClickReward(); });
    _infoBtn->onClick.add(*this, [this] { OnClickInfo(); });
    _pioneerRewardBtn->onClick.add(*this, [this] { OnClickPioneerReward(); });
}

void PageRookieKingRanking::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The subscription lasts from onActivate to onDeactivate. The message redraws the red dot
    // alone; the ranking list stays as Build left it.
    MM::sub(MMKey::RookieKingRefresh, this, &PageRookieKingRanking::BuildRedDot);
    _titleText->setText(Locale::get("ROOKIEKING_RANKING_TITLE", "新人王排行榜"));
    // The message only tells of later changes, so the dot's present state has to be drawn once by
    // hand.
    BuildRedDot();
    Build();
}

void PageRookieKingRanking::onDeactivate() {
    // Key, object and method must be the same three given to sub in onActivate, or the page would
    // stay subscribed after it closes.
    MM::unsub(MMKey::RookieKingRefresh, this, &PageRookieKingRanking::BuildRedDot);
    UIBase::onDeactivate();
}

void PageRookieKingRanking::BuildRedDot() {
    auto entry = RookieKingDataSet::GetEnterModel();
    _redDot->setActive(entry && entry->has_rookie_king_vanguard_clear);
}

void PageRookieKingRanking::Build() {
    _rankingList = RookieKingDataSet::GetRankingList();
    // The cut is made on the page's own vector, so the data set keeps its full list. With 130 rows
    // 100 remain; a shorter list is left as it is.
    if (_rankingList.size() > static_cast<size_t>(MaxRows)) _rankingList.resize(MaxRows);
    // The loop runs over the podium places, not over the rows: with three places and two rows the
    // third is cleared, so it does not show a player from an earlier build.
    for (size_t k = 0; k < _slotTopTierList.size(); ++k) {
        auto& place = _slotTopTierList[static_cast<long long>(k)];
        if (k < _rankingList.size()) {
            const auto& row = *_rankingList[k];
            place.BuildRookieKingRanking(row.captain_view, row.level, row.name);
        } else {
            place.Clear();
        }
    }
    // The own row comes from a separate entry of the data set, so it does not depend on the player
    // being within the MaxRows cut.
    _mySlotRanking->BuildMyRanking(RookieKingDataSet::GetRankingSelf());
    // Build can run again on a later activation, so the old params go first. The scroll is built
    // last because its count must match the finished _params.
    _params.clear();
    for (auto& row : _rankingList) _params.push_back(SlotRookieKingRanking::makeParam(row));
    _scrollRect->build(static_cast<int>(_params.size()), 0);
}

void PageRookieKingRanking::OnClickReward() {
    // The popup opens from the callback and not at the tap, because it reads the reward list from
    // the data set as soon as it is activated.
    RookieKingLogic::RankingReward([] { UIManager::show(UI::Type::PopupRookieKingRankingReward, nullptr, false); });
}

void PageRookieKingRanking::OnClickInfo() {
    UIManager::show(UI::Type::PopupCommonRule,
                    PopupCommonRule::MakeParam("ROOKIEKING_RANKING_RULE_TITLE", "ROOKIEKING_RANKING_RULE_DES"), true);
}

void PageRookieKingRanking::OnClickPioneerReward() {
    RookieKingLogic::VanguardPage([] { UIManager::show(UI::Type::PageRookieKingVanGuard, nullptr, true); });
}

// ---- the reward bands ----

void PopupRookieKingRankingReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    SetUpLoopScroll(*_scroll, *_tempSlot, 10);
}

void PopupRookieKingRankingReward::AfterActivate() {
    UIBase::AfterActivate();
    _titleText->setText(Locale::get("ROOKIEKING_RANKINGREWARD_TITLE", "新人王排行榜奖励"));
    _infoText1->setText(Locale::get("ROOKIEKING_RANKINGREWARD_INFO1", "描述1"));
    _infoText2->setText(Locale::get("ROOKIEKING_RANKINGREWARD_INFO2", "描述2"));
    Log::i(Locale::format(
        "PopupRookieKingRankingReward.AfterActivate: scrollInterface={0}, tempSlot={1}, rewardCount={2}",
        {_scrollInterface ? "True" : "False", "True", std::to_string(RookieKingDataSet::GetRewardList().size())}));
    BuildScroll();
}

void PopupRookieKingRankingReward::BuildScroll() {
    const auto& bands = RookieKingDataSet::GetRewardList();
    Log::i("PopupRookieKingRankingReward.BuildScroll: reward list count=" + std::to_string(bands.size()));
    _params.clear();
    for (auto& band : bands) {
        // Null bands get no row, so _params can be shorter than the reward list: five bands with
        // one null give four params, and the scroll is built with four.
        if (!band) continue;
        // The log line reads four amounts by index, so each band must hold at least four.
        Log::i(Locale::format("Adding rookie reward param id={0} min={1} max={2} amounts={3},{4},{5},{6}",
                              {std::to_string(band->id), std::to_string(band->min_rank), std::to_string(band->max_rank),
                               std::to_string(band->reward_amount[0]), std::to_string(band->reward_amount[1]),
                               std::to_string(band->reward_amount[2]), std::to_string(band->reward_amount[3])}));
        _params.push_back(SlotEventRankingRewardList::MakeParam(band));
    }
    Log::i("PopupRookieKingRankingReward.BuildScroll: paramList count=" + std::to_string(_params.size()));
    _scroll->build(static_cast<int>(_params.size()), 0);
}

void PopupRookieKingRankingReward::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotEventRankingRewardList>();
    // The index is tested while still signed: -1 cast to size_t would become a huge position. A
    // slot without the component or with an index out of range is left untouched.
    if (!s || index < 0 || index >= static_cast<int>(_params.size())) return;
    s->OnActivate(*_params[static_cast<size_t>(index)]);
}

}  // namespace features
