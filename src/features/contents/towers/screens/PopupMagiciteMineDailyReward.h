#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/contents/towers/data/LevelTowerTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The daily magicite chests: a preview of the day's chests with their magicite, whose confirmation opens them, or
/// the result of an opening with the chests claimed and what they gave.
class PopupMagiciteMineDailyReward : public UIBase {
    COMPONENT(PopupMagiciteMineDailyReward)
public:
    using Action = std::function<void()>;
    using Lines = std::vector<foundation::ResultItemRef>;

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _countText);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakePreviewParam(const Ref<MagiciteChestInfo>& info, Action onUiRefresh);
    static ParamRef MakeParam(int claimCount, const Lines& rewards);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirmBtn();
    void ClaimChest();
    bool isPreview() const { return _isPreview; }

private:
    void BuildTitle();
    void BuildPreview();
    void BuildClaimableCountText(int count);
    void BuildPreviewReward(int count);
    void BuildCountText(int claimCount);
    void BuildReward(const Lines& rewards);
    void SetButtonsInteractable(bool on);

    bool _isPreview = false, _claiming = false, _confirming = false;
    Ref<MagiciteChestInfo> _chestInfo;
    Action _onUiRefresh;
};

}  // namespace features
