#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/social/ranking/screens/RankingPanels.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/core/TickGenerator.h"

namespace features {

/// The Abyss page of the ranking hub: the day's ranking or the season's, switched with two toggles, the player's
/// own row, the time left in the ranked period and the reward table of the ranking shown.
class PanelAbyssRanking : public PlayerRankingPanel {
    COMPONENT(PanelAbyssRanking)
public:
    VIEW(engine::Toggle, _dailyToggle);
    VIEW(engine::Toggle, _seasonToggle);
    VIEW(SlotRanking, _mySlotRanking);
    VIEW(engine::Button, tBtn_Reward);
    VIEW(engine::Label, tBtn_RewardText);

    void onCreate(PageNewRanking& page);
    /// Shows the ranking last chosen, the day's after the page was made; it logs nothing of its own.
    void onActivate();
    void onDeactivate();
    void RefreshMyCaptainSD() { _mySlotRanking->RefreshCaptainSDIfLocal(); }
    void RequestRankingForState(Enum state);
    /// A change of the toggle of `mode`: the title follows it, and the toggle turned on asks for its ranking.
    void OnChangeRankingStateToggle(Enum mode, bool on);
    void OnClickReward();
    Enum currentAbyssMode() const { return _currentAbyssMode; }

    SlotRanking& MySlot() override { return *_mySlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItem> row) override;
    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;
    /// The two rankings share one countdown: a switch leaves the one shown running until a reply brings the
    /// period of the other, so a refused request or a reply without a period keeps it.
    bool CountdownFollowsRanking() const override { return false; }
    /// Counts down to the end of a period that a reply brought.
    void StartSeasonTimer(int64_t endAt);
    void OnTickSeasonTimer();

private:
    Enum _currentAbyssMode = Enum::AbyssDaily;
    foundation::RemainTimer _seasonTimer;
};

}  // namespace features
