#pragma once
#include <memory>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/ranking/data/NewbieRankingBeans.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The newcomers' ranking explained. Closing it starts the player's window when it has not started yet.
class PopupNewbieInfoBeginner : public UIBase {
    COMPONENT(PopupNewbieInfoBeginner)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onDeactivate() override;
};

/// The newcomers' window has run out. Closed with its box ticked it ends the window for good; otherwise it comes
/// back at the next showing of the player ranking.
class PopupNewbieRankingEnd : public UIBase {
    COMPONENT(PopupNewbieRankingEnd)
public:
    VIEW(engine::Toggle, _toggle);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    /// Ends the window when the box is ticked. The box keeps its state between showings: put away with the back
    /// key, the notice ends nothing, and the next showing's close ends the window when it was left ticked.
    void OnClickCloseBtn();
};

/// One rank band of a newcomers' ranking and its three rewards.
class SlotNewbieRankingRewardList : public CustomSlotInterface {
    COMPONENT(SlotNewbieRankingRewardList)
public:
    VIEW(engine::Label, _infoText);
    VIEW(SlotResultRewardBtn, _slotReward1);
    VIEW(SlotResultRewardBtn, _slotReward2);
    VIEW(SlotResultRewardBtn, _slotReward3);

    /// {"newbieModel"}: the band.
    static ParamRef MakeParam(engine::Ref<NewbieRankingRewardModel> model);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
};

/// The reward bands of one newcomers' ranking, in table order.
class PopupNewbieRankingRewardInfo : public UIBase, public LoopScrollSource<SlotNewbieRankingRewardList> {
    COMPONENT(PopupNewbieRankingRewardInfo)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotNewbieRankingRewardList, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);

    /// {"rankingType"}: Stage or Hero.
    static ParamRef MakeParam(NewbieRankingType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    NewbieRankingType rankingType() const { return _rankingType; }
    const std::vector<engine::Ref<NewbieRankingRewardModel>>& rows() const { return _rows; }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    NewbieRankingType _rankingType = NewbieRankingType::None;
    std::vector<engine::Ref<NewbieRankingRewardModel>> _rows;
};

/// The player's two newcomer ranks and the rewards they bring; confirming claims them.
class PopupNewbieRankingCheck : public UIBase {
    COMPONENT(PopupNewbieRankingCheck)
public:
    VIEW(engine::Label, _stageRankText);
    VIEW(engine::Label, _heroRankText);
    VIEW(SlotResultReward, _slotRewardStage1);
    VIEW(SlotResultReward, _slotRewardStage2);
    VIEW(SlotResultReward, _slotRewardStage3);
    VIEW(SlotResultReward, _slotRewardHero1);
    VIEW(SlotResultReward, _slotRewardHero2);
    VIEW(SlotResultReward, _slotRewardHero3);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirmBtn();
};

}  // namespace features
