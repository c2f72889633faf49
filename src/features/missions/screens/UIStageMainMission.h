#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

ENUM(StageMissionType, int, NONE = 0, Guide = 1, Daily = 2, Weekly = 3, Repeat = 4, AbyssNormal = 5,
     AbyssAchievement = 6)

/// The mission box on the main stage: the current guide step while the guide runs, or a claimable daily, weekly,
/// repeat or abyss mission, with its reward. A tap claims it; a guide step not yet done leads to where it is met.
/// The stage screen creates, shows and hides it with itself.
class UIStageMainMission : public engine::Component {
    COMPONENT(UIStageMainMission)
public:
    using CurrentType = StageMissionType;
    VIEW(engine::GameObject, _missionObj);
    VIEW(engine::Label, _missionNameText);
    VIEW(engine::Label, _missionDescText);
    VIEW(engine::Image, _rewardImage);
    VIEW(engine::Label, _rewardValueText);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::GameObject, _canRewardObj);
    VIEW(engine::GameObject, _canRewardEff);
    VIEW(engine::GameObject, _getRewardEff);
    VIEW(engine::GameObject, tmailPrompt);
    VIEW(UITypeSetting, _typeSetting);

    /// The guide steps whose completion from the box is reported to tracking.
    static const std::vector<int>& guideList();

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    void Build();
    void OnClickReward();
    CurrentType currentType() const { return _currentType; }

private:
    void BuildGuide();
    void BuildLimit(CurrentType type);
    void BuildAbyss(bool achievement);
    void SetCanClear(bool canClear);
    void SetReward(foundation::ResultItem::Target target, int id, const BBNumber& amount);
    void AfterClaim();
    void OnGuideCount();

    CurrentType _currentType = CurrentType::NONE;
    Ref<PlayerMissionLimit> _playerMissionDaily, _playerMissionWeekly;
    Ref<PlayerMissionRepeat> _playerMissionRepeat;
    Ref<AbyssMissionView> _abyssMissionView;
    foundation::ResultItem::Target _currentRewardType = foundation::ResultItem::Target::None;
    BBNumber _currentRewardValue;
    bool _subscribed = false;
};

}  // namespace features
