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

/// One of the two rankings. Entering it only asks for it: the title is the toggles' and the countdown runs on.
/// Its reply starts a one-step build on the game's root: the countdown when the reply brought the period (left
/// as it was when not), then the rows and the player's own row.
class UIAbyssRankingState : public RankingListState<PanelAbyssRanking, RankingItemAbyss> {
public:
    using PeriodEnd = std::optional<int64_t> (*)();
    UIAbyssRankingState(RankingState state, PanelAbyssRanking& p, const char* title, Fetcher fetch, PeriodEnd end)
        : RankingListState(state, p, title, fetch, RankingDataSet::getRankingAbyssList,
                           &RankingDataSet::myRankingAbyss),
          _end(end) {}
    void OnBegin(const foundation::FSMParam*) override {
        _isServerFinish = false;
        if (auto* p = _outer.tryGet()) p->OnStateBegin(_state);
        // Nobody has signed in (a screen shown at the title): there is no ranking to ask for.
        if (!PlayerDataSet::getPlayer()) return;
        Fetch(Answer(&UIAbyssRankingState::AfterServer));
    }
    void AfterServer() override {
        _isServerFinish = true;
        if (auto* p = _outer.tryGet()) ranking_panel::routineHost(*p).startRoutine(BuildAfterServer(weak_from_this()));
    }

private:
    static engine::Routine BuildAfterServer(std::weak_ptr<State> weak) {
        if (auto self = std::static_pointer_cast<UIAbyssRankingState>(weak.lock())) self->BuildFromReply();
        co_await engine::nextFrame();
    }
    void BuildFromReply() {
        auto* p = static_cast<PanelAbyssRanking*>(_outer.tryGet());
        if (!p) return;
        if (auto end = _end()) p->StartSeasonTimer(*end);
        BuildWorld();
    }
    PeriodEnd _end;
};
}  // namespace

void PanelAbyssRanking::onCreate(PageNewRanking& page) {
    _dailyToggle->onValueChanged.add(*this,
                                     [this](bool on) { OnChangeRankingStateToggle(RankingState::AbyssDaily, on); });
    _seasonToggle->onValueChanged.add(*this,
                                      [this](bool on) { OnChangeRankingStateToggle(RankingState::AbyssSeason, on); });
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

void PanelAbyssRanking::onDeactivate() { _seasonTimer.tickOff(); }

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
    if (rankingState() != mode) return _fsmSystem.ChangeState(mode);
    if (auto current = _fsmSystem.currentState) current->OnBegin(nullptr);
}

void PanelAbyssRanking::OnChangeRankingStateToggle(Enum mode, bool on) {
    // Every change of either toggle names its own ranking; the one turned on comes last.
    _titleText->setText(foundation::Locale::get(mode == RankingState::AbyssSeason ? "赛季排行" : "每日排行"));
    if (!on) return;
    _currentAbyssMode = mode;
    RequestRankingForState(mode);
    if (auto* page = pageRanking.tryGet()) page->changePlayerState(mode);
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
