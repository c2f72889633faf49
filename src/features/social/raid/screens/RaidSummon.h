#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The summon tab: the stones with the time to the next, and either the player's current raid with its battles
/// left, fight and sweep, or the summon button; the ways to the player's raids and to the raids to assist, each
/// with its red dot; and a refresh of the raid state.
class PanelRaidSummon : public PanelRaid {
    COMPONENT(PanelRaidSummon)
public:
    VIEW(engine::Label, _summonStoneText);
    VIEW(engine::Label, _summonStoneTimeText);
    VIEW(engine::Button, _refreshBtn);
    VIEW(engine::GameObject, _raidBattleInfoObj);
    VIEW(engine::Button, _battleBtn);
    VIEW(engine::Button, _sweepBtn);
    VIEW(engine::Label, _battleCountText);
    VIEW(engine::Button, _summonBtn);
    VIEW(engine::GameObject, _battleObj);
    VIEW(engine::GameObject, _summonObj);
    VIEW(UITypeSetting, _goldBossType);
    VIEW(engine::Button, _myListBtn);
    VIEW(engine::GameObject, _myListReddot);
    VIEW(engine::Button, _assistBtn);
    VIEW(engine::GameObject, _assistReddot);
    UIRaidBattleInfo _raidBattleInfo;
    Ref<RaidBattleInfo> _myBattleInfo;

    void OnCreate(PageRaid& page) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void BuildSummonStone();
    void BuildRaidInfo();
    void BuildAssistReddot();
    void BuildMyListReddot();
    void BuildAssistGuide(int64_t battleId);
    void AfterPage();
    void AfterSummon() {
        BuildSummonStone();
        BuildRaidInfo();
    }
    void AfterCalculate() {
        BuildRaidInfo();
        BuildMyListReddot();
    }
    void AfterAssist() {
        BuildSummonStone();
        BuildAssistReddot();
    }
    void OnClickRefreshBtn();
    void OnClickBattleBtn();
    void AfterBattle();
    void AfterBattleFail();
    void OnClickSweepBtn();
    void AfterSweep(const std::vector<foundation::ResultItemRef>& lines);
    void OnClickSummonBtn();
    void OnClickMyListBtn();
    void OnClickAssistBtn();
    void OnCompleteSummonStoneTimer();

private:
    void OnTickSummonStoneTimer();
    foundation::RemainTimer _summonStoneTimer;
    bool _subscribed = false;
};

/// A summon stone marker: held or not, and glowing while a summon is possible.
class SlotRaidSummonStone : public engine::Component {
    COMPONENT(SlotRaidSummonStone)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::GameObject, _activeParticle);
    void Build(bool haveSummonStone, bool canSummon);
};

/// Chooses the tier and level of a new raid boss and summons it with a stone or after an advert; the choice is
/// remembered for the season.
class PopupRaidLevel : public UIBase {
    COMPONENT(PopupRaidLevel)
public:
    static constexpr const char* CSAVE_SEASON_KEY = "raid_season";
    static constexpr const char* CSAVE_TIER_KEY = "raid_tier";
    static constexpr const char* CSAVE_LEVEL_KEY = "raid_level";
    VIEW(engine::Label, _summonStoneText);
    VIEW(engine::Label, _tierText);
    VIEW(engine::Button, _prevTierBtn);
    VIEW(engine::Button, _nextTierBtn);
    VIEW(UITypeSetting, _sweepType);
    VIEW(engine::Button, _sweepInfoBtn);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Slider, _levelSlider);
    VIEW(engine::Button, _prevLevelBtn);
    VIEW(engine::Button, _nextLevelBtn);
    VIEW(engine::Button, _prevLevelMinBtn);
    VIEW(engine::Button, _nextLevelMaxBtn);
    VIEW(SlotResultRewardBtn, _rewardBtn);
    VIEW(engine::Label, _advSummonCountText);
    VIEW(engine::Button, _advSummonBtn);
    VIEW(engine::Button, _summonBtn);
    VIEW(engine::Button, _closeBtn);
    int CurrentLevel = 1;

    static void SaveSummonInfo(int seasonId, int tier, int level);
    static Ref<features::PlayerRaid> PlayerRaid() { return RaidDataSet::PlayerRaid; }
    int CurrentTier() const;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildDifficulty(int tier, int level);
    void BuildSummonStone();
    void BuildTier();
    void BuildLevel();
    void BuildAdvSummon();
    void BuildSummonBtn();
    void OnChangeLevelSlider(float value);
    void OnClickPrevLevelBtn();
    void OnClickNextLevelBtn();
    void OnClickPrevLevelMinBtn();
    void OnClickNextLevelMaxBtn();
    void TierMoveCb(bool isRight);
    void OnClickSweepInfoBtn();
    void OnClickSummonBtn();
    void OnClickAdvSummonBtn();
    void AdvSummon();
    void AfterAds();
    void AfterSummon();
    void AfterAdvSummon();
    /// After a summon whose reply was lost or broken.
    void AfterFailedSummon();

private:
    std::unique_ptr<LinkedListMove<int>> _tierMove;
    std::vector<int> _tiers;
};

}  // namespace features
