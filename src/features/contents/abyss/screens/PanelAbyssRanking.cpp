#include "features/contents/abyss/screens/PanelAbyssRanking.h"

#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/events/contents/screens/SeasonalEventRanking.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/logic/RankingLogic.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
using RankingState = ranking_states::RankingState;
using D = AbyssDungeonDataSet;

int64_t dailyEnd() {
    auto day = D::GetAbyssDailySeason();
    return day ? day->end_at : 0;
}
int64_t seasonEnd() {
    auto season = D::GetAbyssSeason();
    return season ? season->close_at : 0;
}

class UIAbyssRankingDailyState : public RankingSeasonState<PanelAbyssRanking, RankingItemAbyss> {
public:
    explicit UIAbyssRankingDailyState(PanelAbyssRanking& p)
        : RankingSeasonState(RankingState::AbyssDaily, p, "每日排行", RankingLogic::rankingAbyssDaily,
                             RankingDataSet::getRankingAbyssList, &RankingDataSet::myRankingAbyss, dailyEnd, false) {}
};

class UIAbyssRankingSeasonState : public RankingSeasonState<PanelAbyssRanking, RankingItemAbyss> {
public:
    explicit UIAbyssRankingSeasonState(PanelAbyssRanking& p)
        : RankingSeasonState(RankingState::AbyssSeason, p, "赛季排行", RankingLogic::rankingAbyss,
                             RankingDataSet::getRankingAbyssList, &RankingDataSet::myRankingAbyss, seasonEnd, false) {}
};
}  // namespace

void PanelAbyssRanking::onCreate(PageNewRanking& page) {
    BindToggle(*_dailyToggle, RankingState::AbyssDaily);
    BindToggle(*_seasonToggle, RankingState::AbyssSeason);
    tBtn_Reward->onClick.add(*this, [this] { OnClickReward(); });
    auto& self = *this;
    _fsmSystem.AddState(std::make_shared<UIRankingInitState<PlayerRankingPanel>>(self));
    _fsmSystem.AddState(std::make_shared<UIAbyssRankingDailyState>(self));
    _fsmSystem.AddState(std::make_shared<UIAbyssRankingSeasonState>(self));
    _fsmSystem.ChangeState(RankingState::None);
    CreateBase(page.handle<PageNewRanking>());
}

void PanelAbyssRanking::onActivate() {
    tBtn_RewardText->setText(foundation::Locale::get("排行榜奖励"));
    _listObj->setActive(true);
    _emptyObj->setActive(false);
    // Another tab of the hub only hides the panel, which keeps its ranking: coming back asks for it again.
    if (rankingState() != RankingState::None) return RequestRankingForState(_currentAbyssMode);
    ActivateBase(makeParam(_currentAbyssMode), RankingState::AbyssDaily);
}

void PanelAbyssRanking::onDeactivate() { _fsmSystem.ChangeState(RankingState::None); }

void PanelAbyssRanking::RequestRankingForState(Enum state) {
    Enum mode = state == RankingState::AbyssSeason ? RankingState::AbyssSeason : RankingState::AbyssDaily;
    if (rankingState() == mode) return FetchShownAgain();
    _fsmSystem.ChangeState(mode);
    BuildFsmSystem();
}

void PanelAbyssRanking::OnClickReward() {
    bool daily = _currentAbyssMode == RankingState::AbyssDaily;
    PopupSeasonalEventReward::currentDailyState = daily;
    UIManager::show(
        UI::Type::PopupSesonalEventRankingRewardInfo,
        daily ? PopupSeasonalEventReward::MakeParamAbyssDaily() : PopupSeasonalEventReward::MakeParamAbyssSeason());
}

void PanelAbyssRanking::BuildMyRow(Enum state, engine::Ref<RankingItem> row) {
    _mySlotRanking->BuildMyRanking(state, std::move(row));
}

void PanelAbyssRanking::TellPage(Enum state) {
    // The panel keeps its own mode: written into the page's player ranking, it would make the Player page forget
    // the ranking it was left on.
    _currentAbyssMode = state;
}

engine::Toggle* PanelAbyssRanking::ToggleOf(Enum state) {
    if (state == RankingState::AbyssDaily) return &*_dailyToggle;
    if (state == RankingState::AbyssSeason) return &*_seasonToggle;
    return nullptr;
}

void PanelAbyssRanking::OnStateBegin(Enum) {
    tBtn_Reward->gameObject().setActive(ranking_panel::canOpen(UI::Type::PopupSesonalEventRankingRewardInfo));
}

}  // namespace features
