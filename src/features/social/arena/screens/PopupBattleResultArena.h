#pragma once
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"

namespace features {

/// The end of an arena battle: tickets left, the new score with the points gained, the league and the way to the
/// next, the win streak with its bonus and the battle's reward. It opens the statistics, and it can start the next
/// battle against a random opponent at once, by its button or by itself after a short countdown.
class PopupBattleResultArena : public UIBattleResultBase {
    COMPONENT(PopupBattleResultArena)
public:
    static constexpr const char* ARENA_AUTO_CONTINUE = "CSave_ARENA_AUTO_CONTINUE";
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _addScoreText);
    VIEW(engine::Label, tText_Count);
    VIEW(engine::Image, _leagueImage);
    VIEW(engine::Gauge, _scoreSlider);
    VIEW(engine::Button, _statisticBtn);
    VIEW(engine::GameObject, _streakCountObj);
    VIEW(engine::Label, _streakCountText);
    VIEW(engine::GameObject, _streakBonusObj);
    VIEW(engine::Label, _streakBonusScoreText);
    VIEW(engine::Button, _continueButton);
    VIEW_OPTIONAL(engine::GameObject, _winTitle);
    VIEW_OPTIONAL(engine::GameObject, _loseTitle);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    std::string GetAutoContinueSaveKey() const override { return ARENA_AUTO_CONTINUE; }
    float GetAutoContinueCountdownSec() const override { return 2; }
    void OnAutoContinueCountdownFinished() override { TryAutoContinueRandomBattle(); }
    void OnClickContinueBtn() { TryAutoContinueRandomBattle(); }
    void OnClickStatisticBtn();
    void TryAutoContinueRandomBattle();
    void AfterAutoStart();
    void AfterAutoStartFail();
    bool isContinueStarting() const { return _isContinueStarting; }

    /// The bonus a streak shows: the streak capped, less one.
    static int StreakBonus(int streak, int cap);

private:
    bool _isContinueStarting = false;
};

}  // namespace features
