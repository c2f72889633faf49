#pragma once
#include <functional>
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITutorialData.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One floor of a ladder in the page's list: locked above the playable range, playable, or the one selected.
class SlotWorldContentsFlyIslandStage : public CustomSlotInterface {
    COMPONENT(SlotWorldContentsFlyIslandStage)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _typeSetting);

    static ParamRef makeParam(int flyIslandId, int floor, bool isSelected, std::function<void(int)> clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickThisBtn();
    int floor() const { return _floor; }

private:
    int _flyIslandId = 0, _floor = 0;
    bool _isSelected = false;
    std::function<void(int)> _clickCb;
};

/// A ladder of the fly island in its lobby: its floors, the chosen floor's boss, reward and element bonus, the
/// tickets with their regeneration and purchase, the sweep of a cleared floor, the party and the fight.
class PageFlyIsland : public PageWorldmapContents {
    COMPONENT(PageFlyIsland)
public:
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _eventBoostBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _buyTicketBtn);
    VIEW(engine::Label, _ticketCountText);
    VIEW(engine::Label, _ticketTimeText);
    VIEW(engine::Button, _moveFlyIslandBtn);
    VIEW(engine::SkeletonGraphic, _bossSD);
    VIEW(engine::Button, _infoBtn);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    /// The reward slot's own amount text, which a bonus day writes the day's bonus into.
    engine::Label* _amountText = nullptr;
    VIEW(engine::Label, _bonusText);
    VIEW(engine::GameObject, _dailyBonusObj);
    VIEW(engine::Button, _sweepBtn);
    /// The sweep button's usable and unusable looks.
    UIButtonUtil* _sweepBtnUtil = nullptr;
    VIEW(engine::Label, _sweepBonusText);
    VIEW(engine::Button, _battleBtn);
    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(ObjFamiliarButton, _familiarBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotWorldContentsFlyIslandStage, _tempSlot);

    static ParamRef MakeParam(int flyIslandId);
    /// Into the battle lobby of a ladder, whose screen is this page: from the choice, after a fight's result, or
    /// after a fight that could not end with one.
    static void EnterLobby(int flyIslandId, bool afterBattle);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnClickStartBtn() override;

    void BuildEvent();
    void BuildTitle();
    void BuildTicket();
    void BuildFloorList(bool isRefresh);
    void BuildBoss();
    void BuildReward();
    void BuildBonus();
    void BuildSweepBtn();
    void BuildSweepBonus();
    void SelectFloor(int floor);
    void OnClickBuyTicketBtn();
    /// After a failed purchase or sweep, once the tickets are the servers' again: the popup closes and the page
    /// draws them.
    void AfterFailedPayment();
    void OnClickSweepBtn();
    int flyIslandId() const { return _flyIslandId; }
    int currentFloor() const { return _currentFloor; }

private:
    PooledSlots<SlotWorldContentsFlyIslandStage> _slotPool;
    void StartBattle();
    engine::Ref<FlyIslandModel> Model() const { return FlyIslandDataSet::GetModel(_flyIslandId); }
    int _flyIslandId = 0;
    int _currentFloor = 1;
    int _currentMonsterId = 0;
    UITicketTimer _ticketTimer{"ENGINE.METAL_CHARGE_TIME_LEFT"};
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// One ladder in the choice: its look, its material held, and whether it is open yet.
class ObjWorldmapFlyIslandBtn : public engine::Component {
    COMPONENT(ObjWorldmapFlyIslandBtn)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _imageUITypeSetting);
    VIEW(UITypeSetting, _onOffUiTypeSetting);
    VIEW_OPTIONAL(engine::GameObject, _backGroundGradient);
    VIEW_OPTIONAL(engine::GameObject, _patternGradient);
    VIEW(engine::Label, _name);
    VIEW_OPTIONAL(engine::GameObject, _eventObj);
    VIEW(engine::GameObject, _bonusObj);
    VIEW(UIObjEnum, _uiObjEnum);
    VIEW_OPTIONAL(UIGuideIndicatorAnchor, _guideAnchor);

    /// The earth ladder, the one that opens with the content.
    static constexpr int kEarthLadder = 3;
    void OnCreate();
    /// Keeps or drops the anchor of the guide's arrow: the guide asks for the earth ladder, while every ladder of the
    /// choice shares one layout. Runs before the choice registers its anchors.
    void KeepGuideAnchor(bool keep);
    void Build(int flyIslandId, bool isAlchemy);
    bool IsUnlock() const;
    void OnClickThisBtn();
    engine::Ref<FlyIslandModel> model;

private:
    void Enter();
    int _flyIslandId = 0;
    bool _isAlchemy = false;
};

/// The four ladders to choose from, from the world map or from the alchemy.
class PopupWorldmapChoiceFlyIsland : public UIBase {
    COMPONENT(PopupWorldmapChoiceFlyIsland)
public:
    VIEW_LIST(ObjWorldmapFlyIslandBtn, _objList);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW(UIObjEnum, _uiObjEnum);

    static ParamRef MakeParam(bool isAlchemy);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnSelectFlyIsland();
    bool isAlchemy = false;
};

/// The fly island's button on the world map: the tickets held.
class ObjWorldmapFlyIsland : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapFlyIsland)
public:
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

/// The end of a fly-island fight: the material a win paid; the confirm leads back to the ladder just fought.
class PopupBattleResultFlyIsland : public UIBattleResultBase {
    COMPONENT(PopupBattleResultFlyIsland)
public:
    VIEW(engine::Button, _confirm);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

}  // namespace features
