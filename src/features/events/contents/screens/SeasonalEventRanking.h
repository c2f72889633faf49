#pragma once
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/screens/SlotEventRankingRewardList.h"
#include "features/social/ranking/data/RankingItems.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One player of the seasonal event's ranking: rank and medal, captain, level, title, name and score. Also the
/// player's own row under the list.
class SlotEventRanking : public CustomSlotInterface {
    COMPONENT(SlotEventRanking)
public:
    VIEW(engine::GameObject, _rankContentObj);
    VIEW(engine::GameObject, _coverObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _rankingText);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _scoreText);
    VIEW(UITypeSetting, _rankingTypeSetting);
    VIEW(engine::Button, _thisBtn);

    /// {"ranking_item"}: a listed row.
    static ParamRef makeParam(const engine::Ref<RankingItemEvent>& row);
    /// Wires the tap that opens the player's profile: only rows of the list get it.
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    /// The player's own row; none shows the empty look.
    void BuildMyRanking(const engine::Ref<RankingItemEvent>& row);
    const engine::Ref<RankingItemEvent>& rankingItem() const { return _rankingItem; }
    /// Whether the ranked look shows (a row with a score).
    bool isRanked() const;

private:
    void Build();
    void OnClickThis();
    engine::Ref<RankingItemEvent> _rankingItem;
};

/// The seasonal event's daily and total rankings, as the last ranking reply left them, with the player's own row.
class PopupSeasonalEventRanking : public UIBase, public ParamSlotSource<SlotEventRanking> {
    COMPONENT(PopupSeasonalEventRanking)
public:
    ENUM_NESTED(EventRankingState, int, All = 0, Daily = 1)
    VIEW(engine::Toggle, _allToggle);
    VIEW(engine::Toggle, _dailyToggle);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventRanking, _tempSlot);
    VIEW(SlotEventRanking, _mySlotRanking);
    VIEW(engine::Button, _InfoBtn);
    VIEW(engine::Button, _rewardInfoBtn);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void AfterActivate() override;
    void OnChangeDailyToggle(bool isOn);
    void OnChangeAllToggle(bool isOn);
    void BuildDailyRanking();
    void BuildAllRanking();
    void onClickInfo();
    void onClickReward();
    EventRankingState state() const { return _state; }
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    void BuildRanking(const engine::Ref<RankingItemEvent>& mine,
                      const std::vector<engine::Ref<RankingItemEvent>>& rows);
    /// The daily reward the servers granted since the last look, shown once.
    void ShowGrantedReward();
    EventRankingState _state = EventRankingState::Daily;
};

/// How the ranking's score is earned: tokens, the mini-game, repeat and daily missions. A tap anywhere closes it.
class PopupToastInfoEventRankingInfo : public UIBase {
    COMPONENT(PopupToastInfoEventRankingInfo)
public:
    VIEW_LIST(engine::Label, _descTextList);
    VIEW(engine::Button, _dimBtn);

    /// {"isSeasonal"}: the seasonal event's scores, else the dungeon event's.
    static ParamRef MakeParam(bool isSeasonal);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    bool _isSeasonal = true;
};

/// The reward table of a ranking on two tabs: the seasonal event's daily and total rewards, or the abyss's daily and
/// season rewards.
class PopupSeasonalEventReward : public UIBase, public ParamSlotSource<SlotEventRankingRewardList> {
    COMPONENT(PopupSeasonalEventReward)
public:
    VIEW(engine::Toggle, _allToggle);
    VIEW(engine::Toggle, _dailyToggle);
    VIEW(engine::Label, tTab_1);
    VIEW(engine::Label, tTab_2);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _desc1Text);
    VIEW(engine::Label, _desc2Text);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventRankingRewardList, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);

    /// The abyss's tab to open on: true the daily, false the season; its caller sets it before opening.
    static inline bool currentDailyState = true;

    /// {"isDaily"}: the seasonal event's rows, on the daily tab or the total one.
    static ParamRef MakeParam(bool isDaily);
    /// {"isAbyss": true, "isDaily": true}.
    static ParamRef MakeParamAbyssDaily();
    /// {"isAbyss": true, "isDaily": false}.
    static ParamRef MakeParamAbyssSeason();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnChangeDailyToggle(bool isOn);
    void OnChangeAllToggle(bool isOn);
    void BuildInfo();
    void BuildScroll();
    bool isDaily() const { return _isDaily; }
    bool isAbyss() const { return _isAbyss; }
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    bool _isDaily = false, _isAbyss = false;
};

}  // namespace features
