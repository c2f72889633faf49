#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UISequentialPlay.h"

namespace features {

class SlotFamiliarResult;

/// A participant's captain on a raid row: the figure loads behind its placeholder.
void LoadRaidCaptain(engine::SkeletonGraphic& figure, engine::GameObject* loading, const Ref<RaidMemberView>& view);

// ---- the record tab and the reward information ----

/// One raid the player took part in: the summoner, the raid's summary and whether it has ended; a tap opens its
/// damage ranking.
class SlotRaidRecord : public CustomSlotInterface {
    COMPONENT(SlotRaidRecord)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _captainLoadingObj);
    VIEW(engine::Label, _captainLevelText);
    VIEW(engine::Label, _captainNameText);
    VIEW(engine::GameObject, _guildMemberObj);
    VIEW(UITypeSetting, _raidStateType);
    VIEW(engine::Button, _thisBtn);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<PlayerRaidBattle> _playerRaidBattle;
    Ref<RaidBattleInfo> _raidBattleInfo;
    Ref<RaidMemberView> _raidMemberView;
    static ParamRef MakeParam(const Ref<PlayerRaidBattle>& entry);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildCaptain();
    void BuildInfo();
    void OnClickThisBtn();

protected:
    void onDisable() override { _uiRaidBattleInfo.OnDeactivate(); }
};

/// The record tab: every raid the player took part in, newest first.
class PanelRaidRecord : public PanelRaid {
    COMPONENT(PanelRaidRecord)
public:
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRaidRecord, _tempSlot);
    void OnCreate(PageRaid& page) override;
    void OnActivate() override;
    void BuildScroll();
    /// The entries ordered by raid, newest first.
    static std::vector<Ref<PlayerRaidBattle>> Ordered(std::vector<Ref<PlayerRaidBattle>> entries);

private:
    RaidSlotList<SlotRaidRecord> _list;
};

/// What raids give, and the chance of a summon stone.
class PopupRaidRewardInfo : public UIBase {
    COMPONENT(PopupRaidRewardInfo)
public:
    VIEW(SlotResultRewardBtn, _magiciteBtn);
    VIEW(SlotResultRewardBtn, _summonStoneBtn);
    VIEW(SlotResultRewardBtn, _raidPointBtn);
    VIEW(SlotResultRewardBtn, _friendPointBtn);
    VIEW(SlotResultRewardBtn, _equipmentOrbBtn);
    VIEW(engine::Label, _descText3);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

// ---- the damage ranking and the log ----

/// One participant's place in a raid's damage ranking.
class SlotRaidRank : public CustomSlotInterface {
    COMPONENT(SlotRaidRank)
public:
    VIEW(engine::Label, _rankText);
    VIEW(UITypeSetting, _rankType);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _captainLoadingObj);
    VIEW(engine::Label, _captainLevelText);
    VIEW(engine::Label, _captainNameText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::GameObject, _guildMemberObj);
    VIEW(engine::GameObject, _myObj);
    VIEW(engine::Label, _damageText);
    VIEW(engine::Label, _battleCountText);
    VIEW(engine::GameObject, _heartBreakObj);
    VIEW(engine::GameObject, _finishAttackObj);
    Ref<PlayerRaidBattle> _playerRaidBattle;
    bool _isMy = false;
    static ParamRef MakeParam(const Ref<PlayerRaidBattle>& entry, int rank);
    void OnActivate(const UIParam& param) override;
    void BuildRank(int rank);
    void BuildCaptain();
    void BuildRaidInfo();
};

/// A raid's participants by the damage they dealt, the summoner on their own at the top.
class PopupRaidRank : public UIBase {
    COMPONENT(PopupRaidRank)
public:
    VIEW(SlotRaidRank, _summonerRank);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRaidRank, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    static ParamRef MakeParam(const Ref<RaidBattleInfo>& raid, const std::vector<Ref<PlayerRaidBattle>>& entries);
    /// The entries by damage, highest first, equal damage in the order received; ranks from 1.
    static std::vector<Ref<PlayerRaidBattle>> Ranked(const std::vector<Ref<PlayerRaidBattle>>& entries);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build(const Ref<RaidBattleInfo>& raid, const std::vector<Ref<PlayerRaidBattle>>& entries);

private:
    RaidSlotList<SlotRaidRank> _list;
};

/// One entry of a raid's log.
class SlotRaidLog : public CustomSlotInterface {
    COMPONENT(SlotRaidLog)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _damageText);
    VIEW(engine::Label, _timeText);
    VIEW(engine::GameObject, _heartBreakObj);
    VIEW(engine::GameObject, _finishObj);
    Ref<PlayerRaidBattle> _playerRaidBattle;
    Ref<RaidMemberView> _raidMemberView;
    static ParamRef MakeParam(const Ref<PlayerRaidBattle>& entry);
    void OnActivate(const UIParam& param) override;
    void Build();
};

/// One raid with its summoner and every entry in the order received.
class PopupRaidLog : public UIBase {
    COMPONENT(PopupRaidLog)
public:
    VIEW(UITypeSetting, _bossStateType);
    VIEW(engine::GameObject, _uiRaidBattleInfoObj);
    VIEW(engine::Label, _summonPlayerNameText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRaidLog, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<RaidBattleInfo> _raidBattleInfo;
    std::vector<Ref<PlayerRaidBattle>> _playerRaidBattleList;
    Ref<RaidMemberView> _summonMemberView;
    static ParamRef MakeParam(const Ref<RaidBattleInfo>& raid, const std::vector<Ref<PlayerRaidBattle>>& entries);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildRaidInfo();
    void BuildLog();

private:
    RaidSlotList<SlotRaidLog> _list;
};

// ---- the player's raids and their collection ----

/// One of the player's raids in the list: its summary, and whether it is selected, golden, running or ended.
class SlotRaidSummonList : public CustomSlotInterface {
    COMPONENT(SlotRaidSummonList)
public:
    VIEW(UITypeSetting, _bossStateType);
    VIEW(UITypeSetting, _battleStateType);
    VIEW(engine::Button, _thisBtn);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<RaidBattleInfo> _raidBattleInfo;
    std::function<void(int, int64_t)> _cb;
    static ParamRef MakeParam(int64_t battleId, std::function<void(int, int64_t)> cb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void BuildIsSelect(bool isSelect) override;
    void BuildBattleStatType();
    void OnClickThisBtn();

protected:
    void onDisable() override { _uiRaidBattleInfo.OnDeactivate(); }
};

/// The player's raids once open to assists or ended: the selected one in detail, its ranking, and the collection
/// of ended raids one by one or all at once.
class PopupRaidSummonList : public UIBase {
    COMPONENT(PopupRaidSummonList)
public:
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::GameObject, _uiRaidBattleInfoObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _calculateBtn);
    VIEW(engine::Button, _calculateAllBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRaidSummonList, _tempSlot);
    VIEW(engine::Button, _refreshBtn);
    VIEW(engine::Button, _closeBtn);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<RaidBattleInfo> _currentRaidBattleInfo;
    /// Whether a raid of the player's belongs in the list: open to assists, or ended.
    static bool Listed(const RaidBattleInfo& raid);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildScroll();
    void BuildRaidBattleInfo();
    void SelectRaidBattleInfo(int idx, int64_t battleId);
    void OnClickInfoBtn();
    void OnClickRankingBtn();
    void OnClickCalculateBtn();
    void AfterCalculate(const Ref<RaidBattleInfo>& raid, const std::vector<foundation::ResultItemRef>& lines);
    void OnClickCalculateAllBtn();
    void AfterCalculateAll(int win, int lose, const std::vector<foundation::ResultItemRef>& lines);
    void OnClickRefreshBtn();
    void AfterPage();

private:
    RaidSlotList<SlotRaidSummonList> _list;
};

/// Shows the lines of a collect on the reward slots of their targets; the later line of a target wins.
void BuildRaidRewardSlots(const std::vector<SlotResultRewardBtn*>& slots,
                          const std::vector<foundation::ResultItem::Target>& targets,
                          const std::vector<foundation::ResultItemRef>& lines);

/// The outcome of one collected raid: cleared or not, its summary and its rewards.
class PopupRaidCalculateResult : public UIBase {
    COMPONENT(PopupRaidCalculateResult)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::GameObject, _uiRaidBattleInfoObj);
    VIEW_MAP(foundation::ResultItem::Target, SlotResultRewardBtn, _rewardSlotDic);
    VIEW(engine::Button, _closeBtn);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<RaidBattleInfo> _raidBattleInfo;
    std::vector<foundation::ResultItemRef> _result;
    static ParamRef MakeParam(const Ref<RaidBattleInfo>& raid, const std::vector<foundation::ResultItemRef>& lines);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
};

/// The outcome of collecting every ended raid: wins, losses and the rewards.
class PopupRaidCalculateAllResult : public UIBase {
    COMPONENT(PopupRaidCalculateAllResult)
public:
    VIEW(engine::Label, _winCountText);
    VIEW(engine::Label, _loseCountText);
    VIEW_MAP(foundation::ResultItem::Target, SlotResultRewardBtn, _rewardSlotDic);
    VIEW(engine::Button, _closeBtn);
    static ParamRef MakeParam(int winCount, int loseCount, const std::vector<foundation::ResultItemRef>& lines);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

// ---- assisting other players' raids ----

/// One raid of another player to assist: its summoner, summary and the player's fights left.
class SlotRaidAssist : public CustomSlotInterface {
    COMPONENT(SlotRaidAssist)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _captainLoadingObj);
    VIEW(engine::Label, _captainLevelText);
    VIEW(engine::Label, _captainNameText);
    VIEW(engine::GameObject, _guildMemberObj);
    VIEW(engine::Label, _battleCountText);
    VIEW(UITypeSetting, _slotType);
    VIEW(engine::GameObject, _selectObj);
    VIEW(engine::Button, _thisBtn);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<RaidBattleInfo> _raidBattleInfo;
    Ref<RaidMemberView> _summonerView;
    std::function<void(int, const Ref<RaidBattleInfo>&)> _cb;
    static ParamRef MakeParam(const Ref<RaidBattleInfo>& raid, std::function<void(int, const Ref<RaidBattleInfo>&)> cb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildCaptainInfo();
    void BuildRaidInfo();
    void BuildPlayerInfo();
    void BuildIsSelect(bool isSelect) override;
    void OnClickThisBtn();

protected:
    void onDisable() override { _uiRaidBattleInfo.OnDeactivate(); }
};

/// Other players' running raids to help with, by time left or by tier, those without fights left at the end; the
/// rewarded assists left today, the sweep record, and fight, sweep and ranking for the selected raid.
class PopupRaidAssist : public UIBase {
    COMPONENT(PopupRaidAssist)
public:
    ENUM_NESTED(SortType, int, RemainTime = 0, Tier = 1)
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _refreshBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _battleBtn);
    VIEW(engine::Button, _sortBtn);
    VIEW(engine::Button, _sweepBtn);
    VIEW(engine::Label, _enterCountText);
    VIEW(engine::Label, _enterTimeText);
    VIEW(engine::Label, _sweepText);
    VIEW(engine::GameObject, _uiRaidBattleInfoObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _remainBattleCountText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRaidAssist, _tempSlot);
    VIEW(engine::Toggle, _sortToggle);
    VIEW(engine::Label, _sortBtnText);
    UIRaidBattleInfo _uiRaidBattleInfo;
    Ref<RaidBattleInfo> _currentRaidBattleInfo;
    SortType _sortType = SortType::RemainTime;

    /// Runs `cb` at once while the player confirmed less than a day ago not to be asked; otherwise asks first.
    static void AssistCannotReward(std::function<void()> cb);
    /// The rows: others' raids still running, sorted, then those without fights left in the order received.
    static std::vector<Ref<RaidBattleInfo>> GetSortingRaidList(const std::vector<Ref<RaidBattleInfo>>& raids,
                                                               SortType sort, bool reverse);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildEnter();
    void OnTickEnterTimer();
    void BuildSweep();
    void BuildSortText();
    void BuildScroll(bool isRefresh);
    void SelectRaidBattleInfo(int idx, const Ref<RaidBattleInfo>& raid);
    void ClearSelection();
    void OnClickInfoBtn();
    void OnClickRankingBtn();
    void OnClickRefreshBtn();
    void AfterPage();
    void OnClickBattleBtn();
    void BattleStart();
    void AfterBattleStart();
    void OnClickSweepBtn();
    void Sweep();
    void AfterSweep(const std::vector<foundation::ResultItemRef>& lines);
    void OnClickSortBtn();
    void OnChangeSortToggle(bool on);
    void AfterSortChange(const foundation::MM::Args& args);

protected:
    void update() override;

private:
    RaidSlotList<SlotRaidAssist> _list;
    foundation::RemainTimer _enterTimer;
};

/// The choice of the assist list's order.
class PopupRaidSortingOption : public UIBase {
    COMPONENT(PopupRaidSortingOption)
public:
    VIEW_MAP(PopupRaidAssist::SortType, engine::Toggle, _sortToggleDic);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);
    PopupRaidAssist::SortType _sortType = PopupRaidAssist::SortType::RemainTime;
    static ParamRef MakeParam(PopupRaidAssist::SortType sortType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnClickConfirmBtn();
};

/// Asks before an assist that pays nothing because today's rewarded assists are used up; a tick spares the
/// question for a day on this device.
class PopupRaidAssistCheck : public UIBase {
    COMPONENT(PopupRaidAssistCheck)
public:
    static constexpr const char* CSAVE_DATE = "RaidAssistCheckDate";
    static constexpr const char* CSAVE_SHOW = "RaidAssistCheckShow";
    VIEW(engine::Toggle, _notShowTodayToggle);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    std::function<void()> _cb;
    static ParamRef MakeParam(std::function<void()> cb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirmBtn();
};

/// Tells a player whose raid has opened to others how assists work; a tick keeps it from showing again.
class PopupRaidAssistGuide : public UIBase {
    COMPONENT(PopupRaidAssistGuide)
public:
    static constexpr const char* CSAVE_DATE = "RaidAssistGuideDate";
    static constexpr const char* CSAVE_SHOW = "RaidAssistGuideShow";
    VIEW(engine::Toggle, _notShowTodayToggle);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onBack() override;
};

// ---- the search ----

/// One prize of a search grade with its chance.
class SlotRaidSearchRate : public CustomSlotInterface {
    COMPONENT(SlotRaidSearchRate)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _rateText);
    static ParamRef MakeParam(const Ref<RaidRewardModel>& row, int totalWeight);
    /// weight / total x 100 in single precision, grouped, up to four decimals, with "%".
    static std::string RateText(int weight, int totalWeight);
    void OnActivate(const UIParam& param) override;
};

/// The prizes of each search grade and their chances.
class PopupRaidSearchRate : public UIBase {
    COMPONENT(PopupRaidSearchRate)
public:
    VIEW(engine::Label, _gradeText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRaidSearchRate, _tempSlot);
    VIEW(engine::Button, _leftBtn);
    VIEW(engine::Button, _rightBtn);
    VIEW(engine::Button, _closeBtn);
    static ParamRef MakeParam(int grade);
    int CurrentGrade() const;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildInfo(bool isRight);

private:
    RaidSlotList<SlotRaidSearchRate> _list;
    std::unique_ptr<LinkedListMove<int>> _gradeMove;
    std::vector<int> _grades;
};

/// The search by advert: the stack it reaches and the adverts left.
class PopupRaidSearchAdv : public UIBase {
    COMPONENT(PopupRaidSearchAdv)
public:
    VIEW(engine::Label, _currentStackText);
    VIEW(engine::Label, _nextStackText);
    VIEW(engine::GameObject, _arrowObj);
    VIEW(engine::GameObject, _maxObj);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::Label, _advSearchCountText);
    static Ref<features::PlayerRaid> PlayerRaid() { return RaidDataSet::PlayerRaid; }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildStack();
    void BuildSearchBtn();
    void OnClickSearchBtn();
    void AfterAds();
    void AfterSearchAdv(const std::vector<foundation::ResultItemRef>& lines);
};

/// Reveals the prizes of a search one by one (also the familiars of any reward); skip shows them all.
class PageRaidSearchResult : public UIBase {
    COMPONENT(PageRaidSearchResult)
public:
    static constexpr const char* SEARCH_CLIP = "UI-Raid_Search";
    VIEW(UISequentialPlay, _sequentialPlay);
    /// The searching glass that sweeps in over the prizes.
    VIEW(engine::GameObject, _anim);
    VIEW(engine::Button, _skipBtn);
    VIEW(engine::Button, _closeBtn);
    std::vector<SlotFamiliarResult*> _slotList;
    std::vector<foundation::ResultItemRef> _rewardList;
    std::function<void()> _cb;
    bool _isAdv = false;
    static ParamRef MakeParam(const std::vector<foundation::ResultItemRef>& lines, bool isAdv,
                              std::function<void()> cb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void BuildList();
    void OnClickSkipBtn();
};

/// The search tab: raid points and cash held, the search grade with its experience, the price of a search in each,
/// and the adverts left with their cool-down.
class PanelRaidSearch : public PanelRaid {
    COMPONENT(PanelRaidSearch)
public:
    VIEW(UIObjEnum, _raidPointEnum);
    VIEW(UIObjEnum, _diaEnum);
    VIEW(engine::Button, _rateBtn);
    VIEW(engine::Label, _expText);
    VIEW(engine::Gauge, _expSlider);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _costTextCash);
    VIEW(engine::Button, _advSearchBtn);
    VIEW(engine::Button, _diaSearchBtn);
    VIEW(engine::Label, _advSearchCountText);
    VIEW(engine::Label, _advSearchTimeText);
    /// The most searches the chooser offers: what the points pay for, at most thirty.
    static int MaxSearchCount(int64_t held, int cost);
    void OnCreate(PageRaid& page) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void BuildResources();
    void BuildUserInfo();
    void BuildSearchAdv();
    void OnClickRateBtn();
    void OnClickSearchBtn();
    void OnClickDiaSearchBtn();
    void Search(int count);
    void SearchDia(int count);
    void AfterSearch(const std::vector<foundation::ResultItemRef>& lines);
    /// After a search whose reply was lost or broken: the tab drawn from the raid's state asked again.
    void AfterFailedSearch();
    void OnClickAdvSearchBtn();
    void AfterSearchAdv();
    void OnTickAdvSearchTimer();
    void OnCompleteAdvSearchTimer();

private:
    bool AdvReady() const;
    /// The count chooser of a search paid in `use`, or the toast when one search is not paid for.
    void OpenSearchChooser(foundation::ResultItem::Target use, int64_t held, int cost, const char* useMaxKey,
                           void (PanelRaidSearch::*confirm)(int));
    foundation::RemainTimer _advSearchTimer;
    bool _subscribed = false;
};

}  // namespace features
