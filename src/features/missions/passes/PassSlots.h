#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/missions/passes/PassTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The looks of one reward of a pass level: 0 not reached (or no state), 1 claimable, 2 claimed, 3 gold track not
/// owned.
int PassRewardLook(bool hasState, bool gold, bool isGold, int claimedLevel, int level, bool reached);

/// One level of a contents pass: its base and gold rewards, their state, and a tap that claims one of them.
class SlotPassContents : public CustomSlotInterface {
    COMPONENT(SlotPassContents)
public:
    VIEW(engine::Label, _levelText);
    VIEW(SlotResultRewardBtn, _baseRewardSlot);
    VIEW(SlotResultRewardBtn, _goldRewardSlot);
    VIEW(engine::Button, _baseRewardBtn);
    VIEW(engine::Button, _goldRewardBtn);
    VIEW(UITypeSetting, _baseRewardType);
    VIEW(UITypeSetting, _goldRewardType);
    VIEW_OPTIONAL(UITypeSetting, _getRewardType);

    static ParamRef MakeParam(int passId, int level);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickBaseRewardBtn();
    void OnClickGoldRewardBtn();

private:
    Ref<PassContentsModel> _model;
    Ref<PassContentsLevelModel> _levelModel;
};

/// One level of a season pass, as the contents slot but reached by score.
class SlotPassSeason : public CustomSlotInterface {
    COMPONENT(SlotPassSeason)
public:
    VIEW(engine::Label, _levelText);
    VIEW(SlotResultRewardBtn, _baseRewardSlot);
    VIEW(SlotResultRewardBtn, _goldRewardSlot);
    VIEW(engine::Button, _baseRewardBtn);
    VIEW(engine::Button, _goldRewardBtn);
    VIEW(UITypeSetting, _baseRewardType);
    VIEW(UITypeSetting, _goldRewardType);
    VIEW_OPTIONAL(UITypeSetting, _getRewardType);

    static ParamRef MakeParam(int passId, int contentId, int level);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickBaseRewardBtn();
    void OnClickGoldRewardBtn();

private:
    static bool SeasonEnded(int passId);

    Ref<PassSeasonModel> _model;
    Ref<PassSeasonLevelModel> _levelModel;
};

}  // namespace features
