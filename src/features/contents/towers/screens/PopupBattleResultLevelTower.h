#pragma once
#include <utility>
#include <vector>

#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/rewards/screens/slots/SlotResultReward.h"

namespace features {

/// The end of a level-tower fight: the outcome, the rewards of the reply, the daily chests a new best floor adds,
/// and the way back to the lobby or straight on to the next floor, by hand or by the countdown.
class PopupBattleResultLevelTower : public UIBattleResultBase {
    COMPONENT(PopupBattleResultLevelTower)
public:
    static constexpr const char* LEVEL_TOWER_AUTO_CONTINUE = "CSave_LEVEL_TOWER_AUTO_CONTINUE";
    static constexpr float DEFAULT_AUTO_CONTINUE_SEC = 3.0f;
    static constexpr const char* PARAM_FLOOR = "floor";

    VIEW(engine::Button, _confirm);
    VIEW_OPTIONAL(engine::Label, _resultText);
    VIEW(engine::GameObject, tRewardCount);
    VIEW(SlotResultRewardBtn, tSlotResultRewardBtn);
    VIEW_OPTIONAL(engine::Button, _continueButton);
    VIEW_OPTIONAL(engine::Label, _curFloorText);
    VIEW_OPTIONAL(engine::Label, _nextFloorText);
    VIEW_OPTIONAL(engine::GameObject, _chestCountBgObj);

    static ParamRef makeParam(bool isWin, int floor);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    engine::Routine PlayAnimEnumerator() override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    std::string GetAutoContinueSaveKey() const override { return LEVEL_TOWER_AUTO_CONTINUE; }
    float GetAutoContinueCountdownSec() const override;
    void OnAutoContinueCountdownFinished() override { TryAutoContinue(); }
    bool GetAutoContinueDefault() const override { return true; }
    void TryAutoContinue() { OnClickContinueBtn(); }
    void OnClickContinueBtn();

    int floor() const { return _floor; }
    int shownRewardCount() const;
    /// The daily chests before and after the fought floor, as the line under the rewards shows them.
    static std::pair<int, int> ChestCounts(int floor);
    /// The floor parameter read as a whole number; 0 when it is absent or reads as none.
    static int FloorOf(const ParamRef& param);

private:
    void BuildChestLine();
    void Leave();
    void SetAutoAlpha();
    static void OpenLobby();
    int _floor = 0;
    bool _continuing = false;
    std::vector<SlotResultRewardBtn*> _rewardBtnList;
};

}  // namespace features
