#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "features/events/framework/screens/SlotEventRankingRewardList.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One row of the islands ranking (also the player's own row): rank, captain, level, name, title, guild, the
/// season's occupy points and best island. A tap opens that player's profile.
class SlotIslandRanking : public CustomSlotInterface {
    COMPONENT(SlotIslandRanking)
public:
    VIEW(engine::GameObject, _rankContentObj);
    VIEW(engine::GameObject, _coverObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _rankingText);
    VIEW(UITypeSetting, _rankingTypeSetting);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _occupyPointText);
    VIEW(engine::Label, _bestIslandText);
    VIEW(engine::Label, _hubText);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _thisBtn);

    static ParamRef makeParam(const Ref<RankingItemIslands>& rankingItem);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildMyRanking(const Ref<RankingItemIslands>& rankingItem);
    void OnClickBtn();
    /// The name a row shows: the player's, or "玩家 {id}" for a player without one.
    static std::string NameOf(const RankingItemIslands& item);
    const Ref<RankingItemIslands>& rankingItem() const { return _rankingItem; }

private:
    void Build();
    Ref<RankingItemIslands> _rankingItem;
};

/// The islands season's ranking, of the player's group or of everyone: the podium, the first hundred rows, the
/// player's own row, the season's time left and the way to the rewards. It shows the last ranking the servers sent.
class PageIslandRanking : public UIBase, public ParamSlotSource<SlotIslandRanking> {
    COMPONENT(PageIslandRanking)
public:
    static constexpr int MAX_ROWS = 100;

    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotIslandRanking, _tempSlot);
    VIEW(SlotIslandRanking, _mySlotRanking);
    VIEW(engine::Toggle, groupToggle);
    VIEW(engine::Toggle, allToggle);
    VIEW_LIST(SlotRankingTopTier, _slotTopTierList);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::Label, _seasonTimeText);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// The held ranking's rows by rank, at most the first hundred.
    static std::vector<Ref<RankingItemIslands>> RowsOf(const IslandsRankInfo& info);
    /// Whether a ranking kind counts as the group's: anything but "global".
    static bool IsGroupType(const std::string& rankType) { return rankType != "global"; }
    bool isGroup() const { return _isGroup; }
    const std::vector<Ref<RankingItemIslands>>& rows() const { return _rankingItemList; }

private:
    void SyncTogglesToRankType();
    void Build();
    void BuildChampionRanking();
    void BuildAllRanking();
    void BuildSeasonTime();
    void OnToggle(bool group, bool on);
    std::vector<Ref<RankingItemIslands>> _rankingItemList;
    foundation::RemainTimer _seasonTimer;
    bool _isGroup = true, _suppressToggleChanged = false;
};

/// The season's ranking rewards of the group ranking or the global one.
class PopupIslandRankingReward : public UIBase, public ParamSlotSource<SlotEventRankingRewardList> {
    COMPONENT(PopupIslandRankingReward)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _desc1Text);
    VIEW(engine::Label, _desc2Text);
    VIEW(engine::Toggle, _groupToggle);
    VIEW(engine::Toggle, _globalToggle);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventRankingRewardList, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(bool isGroup);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    bool isGroup() const { return _isGroup; }
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    void BuildScroll();
    void OnToggle(bool group, bool on);
    bool _isGroup = true, _defaultIsGroup = true, _suppressToggleChanged = false;
};

}  // namespace features
