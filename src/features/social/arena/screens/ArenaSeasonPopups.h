#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/arena/data/ArenaTables.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The podium of the season that has just ended. Closing it opens the season reward.
class PopupArenaSeasonChampion : public UIBase {
    COMPONENT(PopupArenaSeasonChampion)
public:
    VIEW_LIST(SlotRankingTopTier, _slotTopTierList);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
};

/// Where the player ended the last season and stands now, and the season rewards of the league reached. Closing it
/// puts the season summary away.
class PopupArenaSeasonReward : public UIBase {
    COMPONENT(PopupArenaSeasonReward)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Image, _prevLeagueImage);
    VIEW(engine::Label, _prevLeagueNameText);
    VIEW(engine::Label, _prevScoreText);
    VIEW(engine::Image, _currentLeagueImage);
    VIEW(engine::Label, _currentLeagueNameText);
    VIEW(engine::Label, _currentScoreText);
    VIEW(SlotResultReward, _cashRewardSlot);
    VIEW(SlotResultReward, _honorCoinRewardSlot);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void BuildPrev();
    void BuildCurrent();
    void BuildReward();
};

/// One league of the league list: name and icon, the score it starts at, its rank condition and season rewards.
class SlotLeagueRewardInfo : public CustomSlotInterface {
    COMPONENT(SlotLeagueRewardInfo)
public:
    VIEW(engine::Label, _tierNameText);
    VIEW(engine::Image, _tierIcon);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _rankText);
    VIEW(engine::Label, _firstRewardText);
    VIEW(engine::Label, _secondRewardText);
    static ParamRef MakeParam(Ref<ArenaLeagueModel> league);
    void OnActivate(const UIParam& param) override;
};

/// Every league with its required score, rank condition and season rewards.
class PopupArenaSeasonRewardInfo : public UIBase, public ParamSlotSource<SlotLeagueRewardInfo> {
    COMPONENT(PopupArenaSeasonRewardInfo)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotLeagueRewardInfo, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void BuildScroll();
};

/// The league before and after a battle that raised it.
class PopupArenaTierChange : public UIBase {
    COMPONENT(PopupArenaTierChange)
public:
    VIEW(engine::Image, _prevLeagueIcon);
    VIEW(engine::Image, _currentLeagueIcon);
    VIEW(engine::Label, _currentLeagueName);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// How the arena works, as a panel of text.
class PopupToastInfoArenaAbility : public UIBase {
    COMPONENT(PopupToastInfoArenaAbility)
public:
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
};

}  // namespace features
