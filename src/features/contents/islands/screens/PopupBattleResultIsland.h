#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The end of a reported islands attack: won or lost, the rewards the report brought, and the way back to the map
/// or straight on to the next island with the same party; with auto-continue on it takes that way by itself after
/// a countdown.
class PopupBattleResultIsland : public UIBattleResultBase {
    COMPONENT(PopupBattleResultIsland)
public:
    using Lines = std::vector<foundation::ResultItemRef>;
    static constexpr const char* ISLANDS_AUTO_CONTINUE = "CSave_ISLANDS_AUTO_CONTINUE";

    VIEW(engine::Button, _confirm);
    VIEW(engine::Button, _continueButton);
    VIEW_OPTIONAL(SlotResultRewardAnim, _awakenStoneRewardSlot);
    engine::ViewList<engine::GameObject> _pureStarTypeList{this, "_pureStarTypeList", false};
    VIEW_OPTIONAL(engine::Label, _tryCountText);
    VIEW(engine::GameObject, tRewardCount);
    VIEW(SlotResultRewardBtn, tSlotResultRewardBtn);
    VIEW_OPTIONAL(UITypeSetting, _resultLook);
    VIEW_OPTIONAL(engine::GameObject, _noRewardText);

    static ParamRef MakeParam(bool won, const Lines* rewards);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void BuildRewardItems();
    void HideAbyssOnlyNodes();
    void OnClickConfirmBtn() override;
    void OnClickContinueBtn();
    std::string GetAutoContinueSaveKey() const override { return ISLANDS_AUTO_CONTINUE; }
    float GetAutoContinueCountdownSec() const override { return 5; }
    void OnAutoContinueCountdownFinished() override { TryAutoContinue(); }
    engine::Routine PlayAnimEnumerator() override;
    void TryAutoContinue();
    /// The island after the selected one in layer order; 0 after the last or for an island not in the list.
    static int GetNextIslandId();
    void AfterContinueStart();
    void AfterContinueStartFail();
    /// How many reward buttons show now.
    int shownRewardCount() const;

private:
    SlotResultRewardBtn* GetOrCreateRewardBtn(size_t position);
    std::vector<SlotResultRewardBtn*> _rewardBtnList;
    Lines _rewardList;
    /// Set once a way out is taken: a second tap, or the countdown ending beside a tap, must not start a second
    /// attack or a second return to the map.
    bool _leaving = false;
};

}  // namespace features
