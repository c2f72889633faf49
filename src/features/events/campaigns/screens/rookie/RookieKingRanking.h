#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/framework/screens/SlotEventRankingRewardList.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One row of the contest's stage ranking (also the player's own row): rank and medal, captain, level, name,
/// relationship level and best stage. A tap opens that player's profile.
class SlotRookieKingRanking : public CustomSlotInterface {
    COMPONENT(SlotRookieKingRanking)
public:
    VIEW(engine::GameObject, _rankContentObj);
    VIEW(engine::GameObject, _coverObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _rankingText);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _relationText);
    VIEW(engine::Label, _stageText);
    VIEW(UITypeSetting, _rankingTypeSetting);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _loadingObj);

    static ParamRef makeParam(const Ref<RookieKingRankingItem>& row);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildMyRanking(const Ref<RookieKingRankingItem>& row);
    void OnClickThisBtn();
    const Ref<RookieKingRankingItem>& rankingItem() const { return _rankingItem; }

private:
    void Build();
    Ref<RookieKingRankingItem> _rankingItem;
};

/// The contest's stage ranking: the podium, the first hundred rows as the server ranked them, the player's own row,
/// and the ways to the rank rewards, the rules and the vanguard milestones.
class PageRookieKingRanking : public UIBase, public ParamSlotSource<SlotRookieKingRanking> {
    COMPONENT(PageRookieKingRanking)
public:
    static constexpr int MaxRows = 100;
    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _pioneerRewardBtn);
    VIEW(engine::RecyclingList, _scrollRect);
    VIEW(SlotRookieKingRanking, _tempSlot);
    VIEW(SlotRookieKingRanking, _mySlotRanking);
    VIEW_LIST(SlotRankingTopTier, _slotTopTierList);
    VIEW(engine::Label, _titleText);
    VIEW(engine::GameObject, _redDot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void BuildRedDot();
    void OnClickReward();
    void OnClickInfo();
    void OnClickPioneerReward();
    const std::vector<Ref<RookieKingRankingItem>>& rows() const { return _rankingList; }

private:
    std::vector<Ref<RookieKingRankingItem>> _rankingList;
};

/// What each band of ranks receives by mail when the contest's ranking closes.
class PopupRookieKingRankingReward : public UIBase, public LoopScrollSource<SlotEventRankingRewardList> {
    COMPONENT(PopupRookieKingRankingReward)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _infoText1);
    VIEW(engine::Label, _infoText2);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventRankingRewardList, _tempSlot);

    void onCreate() override;
    void AfterActivate() override;
    void BuildScroll();
    int rowCount() const { return static_cast<int>(_params.size()); }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    std::vector<ParamRef> _params;
};

}  // namespace features
