#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// Raising an item by one star: its name, the points it costs and the points held. The server decides whether the
/// points suffice; a refusal leaves this popup open.
class PopupCollectLevelUp : public UIBase {
    COMPONENT(PopupCollectLevelUp)
public:
    using Target = foundation::ResultItem::Target;
    VIEW(UIObjEnum, EnumSlot);
    VIEW(engine::Label, _currentCollectText);
    VIEW(engine::Label, _levelUpNeedText);
    VIEW(UITypeSetting, show_starNode);
    VIEW(engine::Button, _cancleBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int moduleId, Target rewardType, int rewardId, std::function<void()> onSuccess);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildView();
    void OnClickConfirmBtn();
    void AfterStarUp();

    int targetStar() const { return _targetStar; }
    int cost() const { return _cost; }

private:
    int _moduleId = 0, _rewardId = 0, _targetStar = 0, _cost = 0;
    Target _rewardType = Target::None;
    std::function<void()> _onSuccess;
};

/// The item after its star-up: the row climbs from the old star to the new one, then the experience gained and, at
/// the third star, the attack bonus it now lends.
class PopupCollectLevelUpResult : public UIBase, public PromoteStarAnimationReceiver::Owner {
    COMPONENT(PopupCollectLevelUpResult)
public:
    using Target = foundation::ResultItem::Target;
    VIEW(SlotCollectBookReward, tSlotCollectBookReward);
    VIEW(engine::GameObject, PromoteStar);
    VIEW(engine::Label, Text_Desc_1);
    VIEW(engine::Label, Text_Desc_2);
    VIEW(engine::GameObject, lgbf_Node);
    VIEW(engine::Button, Btn_OK);

    static ParamRef MakeParam(int moduleId, Target rewardType, int rewardId, std::function<void()> onClose);
    void onCreate() override;
    void EnsurePromoteStarAnimationReceiver();
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildView(const engine::Ref<UniversalCollectionStarUpResultModel>& result);
    void BuildSlotReward();
    engine::Ref<UniversalCollectionItemSummaryModel> ResolveSummaryItem() const;
    int GetPreviousStar() const { return std::max(0, _newStar - 1); }
    engine::Routine PlayStarPromoteSequence();
    /// Puts the swelling star on the star the row gains, clear of the name above it and the value beside it.
    void PlaceStarOnNewStar();
    void OnClickOk();
    void PlayGradeGridSequential(const std::string& clip) override;
    void PlaySoundEffect(const std::string& clip) override;

    int newStar() const { return _newStar; }
    bool sequenceRunning() const { return _starPromoteCoroutine.valid() && !_starPromoteCoroutine.done(); }

private:
    engine::ClipAnimation* promoteClip();
    int _moduleId = 0, _rewardId = 0, _newStar = 0;
    Target _rewardType = Target::None;
    std::function<void()> _onClose;
    engine::RoutineHandle _starPromoteCoroutine;
    PromoteStarAnimationReceiver* _promoteStarAnimationReceiver = nullptr;
};

}  // namespace features
