#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/referral/data/RefferalDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// Another player in the referral screens: captain figure, name, level and last login. A tap on a search result
/// asks to name that player as the referrer.
class SlotRefferal : public CustomSlotInterface {
    COMPONENT(SlotRefferal)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _loginAtText);
    VIEW(engine::Button, _refferalBtn);
    VIEW(engine::GameObject, _loadingObj);

    /// {"refferal_view": view}
    static ParamRef makeParam(const RefferalViewRef& view);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void buildInfo();
    /// The row can be tapped (a search result) or not (the named referrer).
    void SetSelectable(bool selectable);

    RefferalViewRef _curView;
};

/// One referral tier: its reward, the referrals it needs, the claim button while it can be claimed and the taken
/// mark once it was.
class SlotRefferalReward : public CustomSlotInterface {
    COMPONENT(SlotRefferalReward)
public:
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Label, _countText);
    VIEW(engine::Button, _getRewardBtn);
    VIEW(engine::GameObject, _alreadyGetObj);

    void OnCreate() override;
    using CustomSlotInterface::OnActivate;
    /// The tier's state (0 taken, 1 not reached, 2 claimable, 3 locked) and number (1 to 4).
    void OnActivate(int state, int id);
    void build();
    void OnClickGetRewardBtn();

    int curState = 3;
    int curId = 0;
    foundation::ResultItem::Target curRewardType = foundation::ResultItem::Target::None;
    int curRewardId = 0;
    BBNumber rewardCount;
};

/// The referral popup: the four tiers for being named by others, with the progress towards the last, and, until
/// the player names the one who referred them, a search of players by name; afterwards that referrer.
class PopupRefferal : public UIBase, public ParamSlotSource<SlotRefferal> {
    COMPONENT(PopupRefferal)
public:
    VIEW(engine::GameObject, _searchObj);
    VIEW(engine::GameObject, _completeObj);
    VIEW(SlotRefferal, _myRefferalSlot);
    VIEW(engine::RecyclingList, _refferalScroll);
    VIEW(engine::Label, _searchEmptyText);
    VIEW(SlotRefferal, _refferalSlot);
    VIEW_LIST(SlotRefferalReward, _refferalRewardList);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::InputField, _searchInput);
    VIEW(engine::Label, _rewardCountText);
    VIEW(engine::Gauge, _rewardCountSlider);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void build();
    void buildInfo();
    void buildScroll(bool isRefresh = false);
    void changeRefferalInfo() { build(); }
    void onClickSearch();
    const std::vector<RefferalViewRef>& searchList() const { return curSearchList; }

    /// A result row can be chosen, unlike the player's own row above the list.
    engine::GameObject* takeSlot(engine::RecyclingList& list) override;

private:
    std::vector<RefferalViewRef> curSearchList;
    /// A search has answered since the search part was shown.
    bool _searched = false;
};

/// Asks before naming a player as the referrer: that player's figure, name and level.
class PopupRefferalConfirm : public UIBase {
    COMPONENT(PopupRefferalConfirm)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    /// {"refferal_view": view}
    static ParamRef makeParam(const RefferalViewRef& view);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildInfo();
    void OnClickConfirm();

    RefferalViewRef _curView;
};

}  // namespace features
