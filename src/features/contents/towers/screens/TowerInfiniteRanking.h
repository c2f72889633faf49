#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/ranking/data/RankingItems.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One row of the endless tower's ranking (also the player's own row): rank and medal, captain, level, name, best
/// floor, stars and clear time. A tap opens that player's profile.
class SlotTowerInfiniteRanking : public CustomSlotInterface {
    COMPONENT(SlotTowerInfiniteRanking)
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
    VIEW(engine::Label, _bestFloorText);
    VIEW(engine::Label, _totalStarText);
    VIEW(engine::Label, _clearTimeText);
    VIEW(engine::Button, _thisBtn);

    static ParamRef makeParam(const Ref<RankingItemTowerInfinite>& rankingItem, bool isLeague);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildMyRanking(const Ref<RankingItemTowerInfinite>& rankingItem, bool isLeague);
    void OnClickBtn();
    /// The rank a row shows: the league place on the league tab, the overall one otherwise.
    static int RankOf(const RankingItemTowerInfinite& item, bool isLeague);
    /// The clear time with digit grouping and at most two decimals.
    static std::string ClearTimeText(float seconds);
    const Ref<RankingItemTowerInfinite>& rankingItem() const { return _rankingItem; }

private:
    void Build();
    Ref<RankingItemTowerInfinite> _rankingItem;
    bool _isLeague = true;
};

/// The endless tower's ranking: the player's league or all players, each with its podium, its first hundred rows
/// and the player's own row, the player's league and a way to its rewards. It shows what the last tower reply
/// ranked and asks the servers nothing.
class PageTowerInfiniteRanking : public UIBase, public ParamSlotSource<SlotTowerInfiniteRanking> {
    COMPONENT(PageTowerInfiniteRanking)
public:
    static constexpr int MAX_ROWS = 100;

    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotTowerInfiniteRanking, _tempSlot);
    VIEW(SlotTowerInfiniteRanking, _mySlotRanking);
    VIEW(engine::Toggle, leagueToggle);
    VIEW(engine::Toggle, allToggle);
    VIEW(engine::Image, _leagueImage);
    VIEW(engine::Label, _leagueText);
    VIEW(engine::Button, _closeBtn);
    VIEW_LIST(SlotRankingTopTier, _slotTopTierList);
    VIEW(engine::Button, _rewardBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnValueChangedLeagueToggle(bool isOn);
    void OnValueChangedAllToggle(bool isOn);
    void OnClickRewardBtn();
    /// The league the player's own row names, 1 without a row.
    static int MyLeagueId();
    /// The rows of a tab, at most the first hundred.
    static std::vector<Ref<RankingItemTowerInfinite>> RowsOf(bool isLeague);
    bool isLeague() const { return _isLeague; }
    const std::vector<Ref<RankingItemTowerInfinite>>& rows() const { return _rankingItemList; }

private:
    void Build();
    void BuildChampionRanking();
    void BuildAllRanking();
    void BuildLeague();
    std::vector<Ref<RankingItemTowerInfinite>> _rankingItemList;
    bool _isLeague = true;
};

/// One rank band of a league: its text and up to three rewards.
class SlotTowerInfiniteRankingReward : public CustomSlotInterface {
    COMPONENT(SlotTowerInfiniteRankingReward)
public:
    VIEW(engine::Label, _infoText);
    VIEW(SlotResultRewardBtn, _slotReward1);
    VIEW(SlotResultRewardBtn, _slotReward2);
    VIEW(SlotResultRewardBtn, _slotReward3);

    static ParamRef MakeParam(const std::vector<Ref<TowerInfiniteRewardModel>>& rewardModelList, int idx);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    void Build();
    std::vector<Ref<TowerInfiniteRewardModel>> _rewardList;
    int _idx = 0;
};

/// A league's rewards by rank band, the band listed last in the table first.
class PopupTowerInfiniteRankingReward : public UIBase, public ParamSlotSource<SlotTowerInfiniteRankingReward> {
    COMPONENT(PopupTowerInfiniteRankingReward)
public:
    static constexpr int PooledRows = 10;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotTowerInfiniteRankingReward, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int leagueId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The bands of a league in the order shown, each with its reward rows.
    static std::vector<std::vector<Ref<TowerInfiniteRewardModel>>> BandsOf(int leagueId);
    int bandCount() const { return static_cast<int>(_params.size()); }

private:
    void BuildScroll();
    int _leagueId = 0;
};

}  // namespace features
