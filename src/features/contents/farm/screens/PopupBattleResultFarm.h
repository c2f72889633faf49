#pragma once
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// The end of a farm boss fight: one chest, or two when the boss reached the stage's reward level, and the tickets
/// left. Confirm opens the chests and shows what they held, then the player is back in the boss lobby; with
/// auto-continue on, the chests open by themselves and, while a ticket remains, the next fight of the stage starts.
class PopupBattleResultFarm : public UIBattleResultBase {
    COMPONENT(PopupBattleResultFarm)
public:
    using Lines = std::vector<foundation::ResultItemRef>;
    static constexpr const char* FARM_AUTO_CONTINUE = "CSave_FARM_AUTO_CONTINUE";
    static constexpr const char* ChestFigureKey = "ui/skeleton/farm_chest_SkeletonData.asset";
    static constexpr float ChestOpenDelay = 1.2f;
    static constexpr float RewardAutoCloseDelay = 2.0f;

    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _tryCountText);
    VIEW_LIST(engine::SkeletonGraphic, _chestList);
    VIEW_OPTIONAL(engine::Label, _titleText);

    static ParamRef makeParam(bool isWin, const Lines& rewards);
    /// Two chests: the boss reached at least the reward level of the stage fought (a stage with a row).
    static bool IsBossRewardVictory(int attackLevel, int stageId);
    /// The farm tickets left, in plain digits after the ticket's picture.
    static std::string TryCountText(int tickets);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    engine::Routine PlayAnimEnumerator() override;
    void OnClickConfirmBtn() override;
    std::string GetAutoContinueSaveKey() const override { return FARM_AUTO_CONTINUE; }
    float GetAutoContinueCountdownSec() const override { return 2; }
    void OnAutoContinueCountdownFinished() override;
    /// Leaves for the boss lobby.
    void CloseAndReturn();
    /// The next fight of the same stage while a ticket remains; otherwise the lobby with the lack of tickets told.
    void AutoContinueBattle();

    bool isChestOpened() const { return _chestOpened; }
    bool isBossRewardVictory() const { return _bossRewardVictory; }
    int shownChestCount() const;

private:
    void OpenChests(bool autoContinue);
    engine::Routine AfterChestsOpen();
    engine::Routine RewardAutoClose();
    engine::Label* TitleLabel();
    Lines _rewardList;
    bool _chestOpened = false;
    bool _autoContinuing = false;
    bool _bossRewardVictory = false;
    engine::RoutineHandle _openRoutine, _rewardAutoCloseRoutine;
};

}  // namespace features
