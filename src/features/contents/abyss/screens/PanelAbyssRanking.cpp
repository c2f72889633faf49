#include "features/contents/abyss/screens/PanelAbyssRanking.h"

#include <optional>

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

std::optional<int64_t> dailyEnd() {
    auto day = D::GetAbyssDailySeason();
    return day ? std::optional<int64_t>(day->end_at) : std::nullopt;
}
std::optional<int64_t> seasonEnd() {
    auto season = D::GetAbyssSeason();
    return season ? std::optional<int64_t>(season->close_at) : std::nullopt;
}

/// One of the two rankings: its reply sets the panel's countdown when it brings the period, and leaves it as it
/// was when it does not.
class UIAbyssRankingState : public RankingListState<PanelAbyssRanking, RankingItemAbyss> {
public:
    using PeriodEnd = std::optional<int64_t> (*)();
    UIAbyssRankingState(RankingState state, PanelAbyssRanking& p, const char* title, Fetcher fetch, PeriodEnd end)
        : RankingListState(state, p, title, fetch, RankingDataSet::getRankingAbyssList,
                           &RankingDataSet::myRankingAbyss),
          _end(end) {}
    void AfterServer() override {
        RankingListState::AfterServer();
        auto end = _end();
        if (!end) return;
        if (auto* p = _outer.tryGet()) static_cast<PanelAbyssRanking*>(p)->StartSeasonTimer(*end);
    }

private:
    PeriodEnd _end;
};
}  // namespace

void PanelAbyssRanking::onCreate(PageNewRanking& page) {
    BindToggle(*_dailyToggle, RankingState::AbyssDaily);
    BindToggle(*_seasonToggle, RankingState::AbyssSeason);
    tBtn_Reward->onClick.add(*this, [this] { OnClickReward(); });
    auto& self = *this;
    _fsmSystem.AddState(std::make_shared<UIRankingInitState<PlayerRankingPanel>>(self));
    _fsmSystem.AddState(std::make_shared<UIAbyssRankingState>(RankingState::AbyssDaily, self, "每日排行",
                                                              RankingLogic::rankingAbyssDaily, dailyEnd));
    _fsmSystem.AddState(std::make_shared<UIAbyssRankingState>(RankingState::AbyssSeason, self, "赛季排行",
                                                              RankingLogic::rankingAbyss, seasonEnd));
    _seasonTimer.setTickCallback([this] { OnTickSeasonTimer(); });
    _fsmSystem.ChangeState(RankingState::None);
    CreateBase(page.handle<PageNewRanking>());
}

void PanelAbyssRanking::onActivate() {
    if (_dailyToggle->isOn()) _titleText->setText(foundation::Locale::get("每日排行"));
    tBtn_RewardText->setText(foundation::Locale::get("排行榜奖励"));
    _remainSeasonText->setText("");
    _listObj->setActive(true);
    _emptyObj->setActive(false);
    // Showing the panel leaves its toggles and the page as they are: it asks for the mode last chosen, again each
    // time (another tab of the hub only hides the panel, which keeps its ranking).
    RequestRankingForState(_currentAbyssMode);
}

void PanelAbyssRanking::onDeactivate() {
    _fsmSystem.ChangeState(RankingState::None);
    _seasonTimer.tickOff();
}

void PanelAbyssRanking::StartSeasonTimer(int64_t endAt) {
    _seasonTimer.setTime(endAt);
    OnTickSeasonTimer();
}

void PanelAbyssRanking::OnTickSeasonTimer() {
    _remainSeasonText->setText(
        foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _seasonTimer.end_time()));
}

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
    // A mode chosen with a toggle is also the page's player ranking; the Player page, which has no abyss ranking,
    // then shows its default one.
    _currentAbyssMode = state;
    if (auto* page = pageRanking.tryGet()) page->changePlayerState(state);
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
