#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/campaigns/screens/SlotGiftShopResultReward.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One mission of the spending campaign: title, renewal, progress, rewards and its claim (or the way to the shop).
class SlotMoneySpentMission : public CustomSlotInterface {
    COMPONENT(SlotMoneySpentMission)
public:
    static constexpr int MaxRewardCount = 5;
    VIEW(engine::Label, Text_Title);
    VIEW(engine::Label, Text_RefreshType);
    VIEW(engine::Label, Text_Progress);
    VIEW_OPTIONAL(engine::Label, Text_Claim);
    VIEW(engine::Button, Btn_Claim);
    VIEW_OPTIONAL(engine::GameObject, Obj_Reddot);
    VIEW_LIST(SlotGiftShopResultReward, slotResultRewardList);
    VIEW_OPTIONAL(UITypeSetting, Claim_UITypeSetting);

    static ParamRef MakeParam(const Ref<MoneySpentMissionModel>& mission, std::function<void()> onClaimAll);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Clear() override;
    void Build();
    void OnClickClaim();

private:
    Ref<MoneySpentMissionModel> _model;
    std::function<void()> _onClaimAll;
};

/// The spending campaign: accumulated points, a countdown, the daily prize and the list of missions.
class PopupMoneySpent : public UIBase {
    COMPONENT(PopupMoneySpent)
public:
    VIEW(engine::Button, Btn_Back);
    VIEW(engine::Button, Btn_prize);
    VIEW(engine::Label, Text_Title);
    VIEW(engine::Label, Text_TotalSpent);
    VIEW(engine::Label, Text_Countdown);
    VIEW(engine::Label, Text_Progress);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotMoneySpentMission, tSlotMoneySpentMission);
    VIEW(UITypeSetting, tUITypeSetting);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build(bool refresh);
    void OnClickPrize();
    void OnClaimAllMissions();
    int prizeTypeIdx() const { return _prizeTypeIdx; }
    const std::vector<Ref<MoneySpentMissionModel>>& missions() const { return _missions; }

private:
    /// Eight mission rows are kept ready from the popup's creation.
    PooledSlots<SlotMoneySpentMission> _scrollInterface;
    void OnMoneySpentRefresh() { Build(true); }
    void RefreshCountdown();
    void OnCountdownComplete();
    std::vector<Ref<MoneySpentMissionModel>> _missions;
    foundation::RemainTimer _countdownTimer;
    /// The prize's look last applied; "not yet" until a build says otherwise, so that an unbuilt prize never claims.
    int _prizeTypeIdx = 1;
};

}  // namespace features
