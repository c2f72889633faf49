/*
 * Shows the seasonal event's rankings, the explanation of its scores and the reward tables, which
 * the abyss ranking shares. The ranking popup and the reward popup work alike: a toggle's handler
 * notes the chosen tab, rows from the data sets are turned into slot parameters, and the recycling
 * list is built from their count. Nothing here requests data, so the ranking must have been loaded
 * before the popup opens. From the ranking popup the info and reward buttons open the other two,
 * passing what to show as parameters.
 */
#include "features/events/contents/screens/SeasonalEventRanking.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/text/Markup.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {

/// The content id of the seasonal event running now, 0 without one.
int seasonalContentId() {
    auto event = EventDataSet::GetEventByType(GameEventType::SeasonalEvent);
    return event ? event->content_id : 0;
}

}  // namespace

// ---- a ranked player ----

ParamRef SlotEventRanking::makeParam(const engine::Ref<RankingItemEvent>& row) {
    auto p = ::makeParam();
    p->set("ranking_item", row);
    return p;
}

void SlotEventRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThis(); });
}

void SlotEventRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A missing parameter leaves the item null, which Build shows as an empty row.
    _rankingItem = param.getOr<engine::Ref<RankingItemEvent>>("ranking_item", nullptr);
    Build();
}

// The own row is handed its item directly, as it does not come from the list's parameters. Null is
// allowed.
void SlotEventRanking::BuildMyRanking(const engine::Ref<RankingItemEvent>& row) {
    _rankingItem = row;
    Build();
}

// A score of 0 counts as unranked even when the item exists and carries a rank.
bool SlotEventRanking::isRanked() const { return _rankingItem && _rankingItem->score > 0; }

void SlotEventRanking::Build() {
    if (!isRanked()) {
        // The labels are not touched on this path; they keep their former texts until a ranked
        // item is set.
        ranking_rows::ShowFilled(*this, false);
        return;
    }
    const auto& row = *_rankingItem;
    _scoreText->setText(ZUtil::commaNotation(row.score));
    ranking_rows::ShowFilled(*this, true);
    _rankingText->setText(SlotRanking::RankText(row.rank));
    // Ranks 1 to 3 select the setting of the same number, everything else setting 0: rank 2 gives
    // 2, rank 4 gives 0.
    _rankingTypeSetting->active(row.rank >= 1 && row.rank <= 3 ? row.rank : 0);
    ranking_rows::LoadCaptain(*this, row.captainView, row.player_id, false);
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(row.level)));
    _tagText->setText(PlayerDataSet::GetTagName(row.tag));
    // The name is escaped before it reaches the label, so that markup characters in it are not
    // taken as formatting. A missing name becomes an empty text.
    _nameText->setText(engine::markup::escapeLine(row.name.value_or("")));
}

void SlotEventRanking::OnClickThis() {
    // Only a missing item blocks the tap; a row with a score of 0 still has a player to show.
    if (!_rankingItem) return;
    PopupUserInfo::ShowPlayer(_rankingItem->player_id);
}

// ---- the ranking popup ----

void PopupSeasonalEventRanking::onCreate() {
    UIBase::onCreate();
    _dailyToggle->onValueChanged.add(*this, [this](bool on) { OnChangeDailyToggle(on); });
    _allToggle->onValueChanged.add(*this, [this](bool on) { OnChangeAllToggle(on); });
    InitSlots(*_scroll, *_tempSlot, 6);
    // The own row is not a list row: it opens no profile.
    _mySlotRanking->_thisBtn->gameObject().setActive(false);
    _InfoBtn->onClick.add(*this, [this] { onClickInfo(); });
    _rewardInfoBtn->onClick.add(*this, [this] { onClickReward(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupSeasonalEventRanking::AfterActivate() {
    UIBase::AfterActivate();
    // Opens on the daily tab. If its toggle is already on, setting it again would bring no change
    // to react to, so the list is built directly. Otherwise setOn leads to OnChangeDailyToggle,
    // which sets the state and builds.
    if (_dailyToggle->isOn()) {
        _state = EventRankingState::Daily;
        BuildDailyRanking();
    } else {
        _dailyToggle->setOn(true);
    }
    ShowGrantedReward();
}

void PopupSeasonalEventRanking::ShowGrantedReward() {
    int rank = EventDataSet::rewardSeasonalRank;
    // The rank doubles as the pending mark: 0 or less means nothing to show, and the -1 written
    // below clears it.
    if (rank <= 0) return;
    if (auto row = EventDataSet::GetSeasonalDailyRewardModelByRank(seasonalContentId(), rank)) {
        std::vector<foundation::ResultItemRef> lines{
            ResultItemUtil::MakeResultItem(row->reward_target_1, row->reward_id_1, row->reward_amount_1),
            ResultItemUtil::MakeResultItem(row->reward_target_2, row->reward_id_2, row->reward_amount_2),
            ResultItemUtil::MakeResultItem(row->reward_target_3, row->reward_id_3, row->reward_amount_3)};
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, true, false, false));
    }
    // Shown once, found or not.
    EventDataSet::setRewardSeasonalRank(-1);
}

void PopupSeasonalEventRanking::OnChangeDailyToggle(bool isOn) {
    // Switching tabs also reports the toggle that goes off. Ignoring that report leaves the newly
    // chosen tab alone to set the state and rebuild.
    if (!isOn) return;
    _state = EventRankingState::Daily;
    BuildDailyRanking();
}

void PopupSeasonalEventRanking::OnChangeAllToggle(bool isOn) {
    if (!isOn) return;
    _state = EventRankingState::All;
    BuildAllRanking();
}

void PopupSeasonalEventRanking::BuildDailyRanking() {
    // The own row and the list are taken from the same ranking, so both change together when the
    // tab does.
    BuildRanking(RankingDataSet::myRankingEventSeasonalDaily, RankingDataSet::getRankingEventSeasonalDailyList());
}

void PopupSeasonalEventRanking::BuildAllRanking() {
    BuildRanking(RankingDataSet::myRankingEventSeasonal, RankingDataSet::getRankingEventSeasonalList());
}

void PopupSeasonalEventRanking::BuildRanking(const engine::Ref<RankingItemEvent>& mine,
                                             const std::vector<engine::Ref<RankingItemEvent>>& rows) {
    _mySlotRanking->BuildMyRanking(mine);
    // The old parameters go first, and the new ones must be complete before the list is built,
    // because rowCount reads their number.
    _params.clear();
    for (auto& row : rows) _params.push_back(SlotEventRanking::makeParam(row));
    _scroll->build(rowCount(), 0);
}

void PopupSeasonalEventRanking::onClickInfo() {
    UIManager::show(UI::Type::EventRankingToastInfo, PopupToastInfoEventRankingInfo::MakeParam(true));
}

void PopupSeasonalEventRanking::onClickReward() {
    // The reward table opens on the tab that is showing here: daily for the daily ranking, total
    // otherwise.
    UIManager::show(UI::Type::PopupSesonalEventRankingRewardInfo,
                    PopupSeasonalEventReward::MakeParam(_state == EventRankingState::Daily));
}

// ---- how the score is earned ----

ParamRef PopupToastInfoEventRankingInfo::MakeParam(bool isSeasonal) {
    auto p = ::makeParam();
    p->set("isSeasonal", isSeasonal);
    return p;
}

void PopupToastInfoEventRankingInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoEventRankingInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Without parameters the seasonal scores are shown.
    _isSeasonal = param ? param->getOr<bool>("isSeasonal", true) : true;
    // The cast gives both branches one common pointer type. The result may be null, in which case
    // every value below reads 0.
    const EventScoreModel* scores =
        _isSeasonal ? static_cast<const EventScoreModel*>(EventDataSet::_seasonalScoreModel.tryGet())
                    : EventDataSet::_dungeonScoreModel.tryGet();
    auto value = [&](int i) { return ZUtil::commaNotation(scores ? scores->GetValue(i) : 0); };
    // With no seasonal event on, the token is named by its kind alone.
    auto row = EventDataSet::getNowSeasonalModel();
    std::string token = ResultItemUtil::GetName(ResultItemTarget::SeasonalEventToken, row ? row->id : 0, !row);
    auto lines = _descTextList.all();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Text keys count from 1 and score values from 0: the first label uses
        // EVENT.SEASONAL_RANKING_SCORE_DESC_1 with value 0. Only that first line also takes the
        // token's name. The number of lines follows the labels in the view.
        auto key = fmt::format("EVENT.SEASONAL_RANKING_SCORE_DESC_{}", i + 1);
        int idx = static_cast<int>(i);
        lines[i]->setText(i == 0 ? Locale::getValue(key, token, value(idx)) : Locale::getValue(key, value(idx)));
    }
}

// ---- the reward table ----

ParamRef PopupSeasonalEventReward::MakeParam(bool isDaily) {
    auto p = ::makeParam();
    p->set("isDaily", isDaily);
    return p;
}

ParamRef PopupSeasonalEventReward::MakeParamAbyssDaily() {
    auto p = ::makeParam();
    p->set("isAbyss", true);
    p->set("isDaily", true);
    return p;
}

ParamRef PopupSeasonalEventReward::MakeParamAbyssSeason() {
    auto p = ::makeParam();
    p->set("isAbyss", true);
    p->set("isDaily", false);
    return p;
}

void PopupSeasonalEventReward::onCreate() {
    UIBase::onCreate();
    _dailyToggle->onValueChanged.add(*this, [this](bool on) { OnChangeDailyToggle(on); });
    _allToggle->onValueChanged.add(*this, [this](bool on) { OnChangeAllToggle(on); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 10);
}

void PopupSeasonalEventReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Both flags are read afresh on every opening and default to false, so an earlier opening for
    // the abyss does not carry over into a seasonal one.
    _isAbyss = param && param->getOr<bool>("isAbyss", false);
    _isDaily = param && param->getOr<bool>("isDaily", false);
    _allToggle->gameObject().setActive(true);
    _dailyToggle->gameObject().setActive(true);
    if (_isAbyss) {
        // For the abyss the open tab comes from the static currentDailyState. A toggle that goes
        // on here runs its handler, which sets _isDaily to match and already builds the table. The
        // seasonal tab is chosen later, in AfterActivate.
        if (currentDailyState) {
            _allToggle->setOn(false);
            _dailyToggle->setOn(true);
        } else {
            _dailyToggle->setOn(false);
            _allToggle->setOn(true);
        }
        tTab_2->setText("赛季");
    } else {
        tTab_2->setText("总排行");
    }
    // The tabs' labels are written here and stay as they are in every language.
    tTab_1->setText("每日");
}

void PopupSeasonalEventReward::AfterActivate() {
    UIBase::AfterActivate();
    if (!_isAbyss) {
        // If the wanted toggle is off, switching it on runs its handler, which builds texts and
        // rows; returning then avoids building them twice. If it is already on, no handler runs
        // and the build below is needed. The abyss always takes the build below, since its toggles
        // were set in onActivate.
        auto& wanted = _isDaily ? _dailyToggle : _allToggle;
        if (!wanted->isOn()) {
            wanted->setOn(true);
            return;
        }
    }
    BuildInfo();
    BuildScroll();
}

void PopupSeasonalEventReward::OnChangeDailyToggle(bool isOn) {
    // The toggle going off is ignored; the other one's handler does the rebuild. _isDaily must be
    // set first, as both build methods choose by it.
    if (!isOn) return;
    _isDaily = true;
    BuildInfo();
    BuildScroll();
}

void PopupSeasonalEventReward::OnChangeAllToggle(bool isOn) {
    if (!isOn) return;
    _allToggle->setOn(true);
    _isDaily = false;
    BuildInfo();
    BuildScroll();
}

void PopupSeasonalEventReward::BuildInfo() {
    if (_isAbyss) {
        _titleText->setText(Locale::get("RANKING.ABYSS_REWARD_TITLE"));
        _desc1Text->setText(Locale::get("RANKING.ABYSS_REWARD_DESC1"));
        // On the abyss's tabs only this second description differs; title and first description
        // are shared. If the locale lacks the key, the built-in text is used in its place.
        auto key = _isDaily ? "RANKING.ABYSS_REWARD_DESC2" : "RANKING.ABYSS_REWARD_DESC3";
        auto fallback = _isDaily ? "每日奖励按活动结束时的排名进行结算,结算完毕后发放到邮箱."
                                 : "赛季奖励按活动结束时的排名进行结算,结算完毕后发放到邮箱.";
        _desc2Text->setText(Locale::has(key) ? Locale::get(key) : std::string(fallback));
        return;
    }
    if (_isDaily) {
        _titleText->setText(Locale::get("EVENT.SEASONAL_RANKING_REWARD_TITLE_DAILY"));
        _desc1Text->setText(Locale::get("EVENT.SEASONAL_RANKING_REWARD_DESC1_DAILY"));
        _desc2Text->setText(Locale::get("EVENT.SEASONAL_RANKING_REWARD_DESC2_DAILY"));
    } else {
        _titleText->setText(Locale::get("EVENT.SEASONAL_RANKING_REWARD_TITLE_ALL"));
        _desc1Text->setText(Locale::get("EVENT.SEASONAL_RANKING_REWARD_DESC1_ALL"));
        _desc2Text->setText(Locale::get("EVENT.SEASONAL_RANKING_REWARD_DESC2_ALL"));
    }
}

void PopupSeasonalEventReward::BuildScroll() {
    _params.clear();
    // One of four tables is chosen by _isAbyss and _isDaily. The abyss cases come first, so they
    // do not depend on a seasonal event running.
    if (_isAbyss && _isDaily) {
        for (auto& row : AbyssDungeonDataSet::GetRankingDailyRewardList())
            _params.push_back(SlotEventRankingRewardList::MakeParam(row));
    } else if (_isAbyss) {
        for (auto& row : AbyssDungeonDataSet::GetRankingRewardList())
            _params.push_back(SlotEventRankingRewardList::MakeParam(row));
    } else if (int id = seasonalContentId(); id > 0 && _isDaily) {
        for (auto& row : EventDataSet::getSeasonalDailyRankingRewardModelList(id))
            _params.push_back(SlotEventRankingRewardList::MakeParam(row));
    } else if (id > 0) {
        for (auto& row : EventDataSet::getSeasonalAllRankingRewardModelList(id))
            _params.push_back(SlotEventRankingRewardList::MakeParam(row));
    }
    // Built even with no rows, so that a count of 0 replaces the rows of the former tab.
    _scroll->build(rowCount(), 0);
}

}  // namespace features
