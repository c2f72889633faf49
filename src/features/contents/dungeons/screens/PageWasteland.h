#pragma once
#include <memory>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The wasteland's button on the world map: a mark while the period has not been fought yet.
class ObjWorldmapWasteland : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapWasteland)
public:
    VIEW(engine::GameObject, _dailyRefreshObj);
    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override { _typeSetting->active(1); }
    void BuildTicket() override {}
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    /// The mark: the content is open and its period has not been fought or has ended.
    static bool ShowsDailyRefresh();
};

/// One entry of the wasteland's choice: the wasteland itself or the pet dungeon.
class ObjWorldmapWastelandBtn : public engine::Component {
    COMPONENT(ObjWorldmapWastelandBtn)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _ticketTypeSetting);
    VIEW_OPTIONAL(UITypeSetting, _onOffUITypeSetting);

    void onCreate();
    void Build(WastelandType type);
    bool IsUnlock() const;
    void onClickThisBtn();
    WastelandType type() const { return _wastelandType; }

private:
    WastelandType _wastelandType = WastelandType::Wasteland;
};

/// The wasteland object's popup: the wasteland and the pet dungeon, each locked until its content opens.
class PopupWorldmapChoiceWasteland : public UIBase {
    COMPONENT(PopupWorldmapChoiceWasteland)
public:
    VIEW_LIST(ObjWorldmapWastelandBtn, _objList);
    VIEW(engine::Button, _dimBtn);
    VIEW(UITypeSetting, _wastelandTypeSetting);
    VIEW(UITypeSetting, _petDungeonTypeSetting);
    VIEW(UIObjEnum, _petDungeonTicketObjEnum);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildWasteland();
    void BuildPetDungeon();
    void onClickBtn();
};

/// The wasteland in its lobby: the period's time left, the best run, the top three of its ranking, and the ways to
/// the rewards, the party, the record, the ranking and the fight.
class PageWasteland : public PageWorldmapContents {
    COMPONENT(PageWasteland)
public:
    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(ObjFamiliarButton, _familiarBtn);
    VIEW(engine::Label, _bestLevelText);
    VIEW(engine::Label, _bestDamageText);
    VIEW_LIST(SlotFormationPos, _bestHeroImageList);
    VIEW(engine::Button, _bestInfoBtn);
    VIEW(engine::Button, _challengeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Label, _rankingFirstText);
    VIEW(engine::Label, _rankingSecondText);
    VIEW(engine::Label, _rankingThirdText);
    VIEW(engine::Button, _rankingBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickStartBtn() override;
    void BuildRemainTimer();
    void BuildBestInfo();
    void BuildRanking();
    void OnCompleteRemainTime();
    void OnClickRewardBtn();
    void OnClickFormationBtn();
    /// The familiars of the wasteland party.
    void onClickFamiliarBtn();
    void OnClickBestInfoBtn();
    void OnClickRankingBtn();

private:
    void BattleStart();
    void AfterStart();
    UITicketTimer _remainTimer{"COMMON.LIMIT_TIME"};
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// One hero of the best run in its record: figure, name, level and grade then.
class SlotWastelandBattleInfo : public engine::Component {
    COMPONENT(SlotWastelandBattleInfo)
public:
    VIEW(SlotFormationPos, _heroImage);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);

    void OnActivate(int index, const WastelandPartyHeroView& hero);
    void BuildEmpty(int index);
};

/// The record of the best run: the six heroes with their damage, the level, the total, the greatest hit and the
/// hero who dealt the most.
class PopupWastelandBattleInfo : public UIBase {
    COMPONENT(PopupWastelandBattleInfo)
public:
    VIEW_LIST(SlotWastelandBattleInfo, _battleInfoSlotList);
    VIEW(engine::Label, _bestLevelText);
    VIEW(engine::Label, _totalDamageText);
    VIEW(SlotFormationPos, _bestDealHero);
    VIEW(ObjHeroGradeGrid, _bestHeroGradeGrid);
    VIEW(engine::Label, _bestDealText);
    VIEW(SlotFormationPos, _mvpHero);
    VIEW(ObjHeroGradeGrid, _mvpHeroGradeGrid);
    VIEW(engine::Label, _mvpDamageText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();
    void BuildEmpty();
};

/// What the wasteland pays: cores, magicite and essence.
class PopupWastelandReward : public UIBase {
    COMPONENT(PopupWastelandReward)
public:
    VIEW(SlotResultRewardBtn, _coreSlot);
    VIEW(SlotResultRewardBtn, _magiciteSlot);
    VIEW(SlotResultRewardBtn, _essenceSlot);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

/// The end of a wasteland fight, always a win: the cores, magicite and essence it paid; back to the page.
class PopupBattleResultWasteland : public UIBattleResultBase {
    COMPONENT(PopupBattleResultWasteland)
public:
    VIEW(engine::Button, _confirm);
    VIEW(SlotResultRewardAnim, _essenceSlot);
    VIEW(SlotResultRewardAnim, _magiciteSlot);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

}  // namespace features
