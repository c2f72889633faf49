#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/heroes/screens/ObjHeroCircle.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace engine {
class SkeletonGraphic;
}

namespace features {

struct EventDungeonFloorModel;

/// The dungeon event's button on the world map: shown while the event is in view, locked until the content opens,
/// with the dungeon tickets held.
class ObjWorldmapEventDungeon : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapEventDungeon)
public:
    VIEW(engine::Image, _ticketIcon);
    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    bool IsUnlock() override;
    void OnClickBtn() override;
    void AfterPage();
};

/// One floor of the dungeon's list: its name, and a look for selected, open and locked.
class SlotEventDungeonBattleStage : public CustomSlotInterface {
    COMPONENT(SlotEventDungeonBattleStage)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _typeSetting);

    static ParamRef MakeParam(int id, int floor, bool isSelected, std::function<void(int)> clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void onClickThisBtn();
    int floor() const { return _floor; }
    bool isSelected() const { return _isSelected; }

private:
    bool _isSelected = false;
    std::function<void(int)> _clickCb;
    int _id = 0, _floor = 0;
};

/// The floors of the dungeon event: the list, the chosen floor's boss, rewards and bonus heroes, and the fight, the
/// sweep, the party, the event's popup and its season pass.
class PageEventDungeon : public PageWorldmapContents, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(PageEventDungeon)
public:
    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _eventBtn);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::Button, _bonusInfoBtn);
    VIEW(engine::Button, _backBtn);
    VIEW(UIButtonUtil, _battleBtn);
    VIEW(UIButtonUtil, _sweepBtn);
    VIEW(SlotResultRewardBtn, _maxRewardSlot);
    VIEW(SlotResultRewardBtn, _clearRewardSlot);
    VIEW(engine::GameObject, _clearObj);
    VIEW(engine::Image, _eventIcon);
    VIEW(engine::Label, _titleText);
    VIEW(UIObjEnum, _ticketUIObjEnum);
    VIEW(engine::SkeletonGraphic, _bossSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventDungeonBattleStage, _tempSlot);
    VIEW_LIST(ObjHeroCircle, _objHeroCircleList);
    VIEW(engine::Label, _bonusText);
    VIEW(engine::Label, _sweepBonusText);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }

    void BuildInfo();
    void Build();
    void BuildTicket();
    void BuildScroll(bool isRefresh);
    void BuildCurrentFloor();
    void BuildBoss();
    void BuildReward();
    void BuildBonus();
    void BuildButton();
    void OnClickFloorSlot(int floor);
    void OnClickBattleBtn();
    void OnClickSweepBtn();
    /// The sweep's reply: its rewards, and the buttons for the tickets left.
    void AfterSweep();
    void OnClickFormationBtn();
    void OnClickEventBtn();
    void OnClickPassBtn();
    void OnClickBonusInfoBtn();
    void OnCompleteEventTime();

    /// The first row the list shows for the chosen floor when `visible` rows fit, and whether the list then sits at
    /// its far end.
    static std::pair<int, bool> StartRow(int currentFloor, int floors, int visible);
    int currentFloor() const { return _currentFloor; }
    const std::vector<ParamRef>& slotParams() const { return _slotParams; }

private:
    PooledSlots<SlotEventDungeonBattleStage> _scrollInterface;
    Ref<EventDungeonFloorModel> CurrentFloorModel() const;
    bool FloorOpen() const;
    bool HasTicket() const;
    void subscribe(bool on);

    int _currentFloor = 1;
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    std::vector<ParamRef> _slotParams;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    bool _subscribed = false;
};

/// One hero of an event's growth bonus: portrait, and the bonus its grade and its awakening give, with the way to
/// the hero's page.
class SlotEventGrowthDiary : public engine::Component, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(SlotEventGrowthDiary)
public:
    VIEW(UITypeSetting, _attributeTypeSetting);
    VIEW(engine::Image, _thumbImage);
    VIEW(ObjHeroGradeGrid, _normalGrade);
    VIEW(engine::Label, _normalText);
    VIEW(ObjHeroGradeGrid, _awakenGrade);
    VIEW(engine::Label, _awakenText);
    VIEW(engine::Button, _shortcutBtn);

    void OnCreate();
    void Build(bool isSeasonal, int heroId);
    void OnClickShortcut();
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _heroModelList; }
    int heroId() const { return _heroId; }
    /// Lets go of the heroes a shortcut's hero page walked through; a new start begins without them.
    static void ForgetKeptHeroes();

private:
    std::vector<Ref<HeroModel>> _heroModelList;
    int _heroId = 0;
    bool _isSeasonal = false;
};

/// The heroes that raise a floor's token reward, each with its dungeon bonus.
class PopupEventDungeonHeroBonus : public UIBase {
    COMPONENT(PopupEventDungeonHeroBonus)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW_LIST(SlotEventGrowthDiary, _slotList);

    static ParamRef MakeParam(const std::vector<int>& heroList);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    std::vector<int> _heroList;
};

/// How many sweeps of a cleared floor to run, a dungeon ticket each. The confirm closes the count and hands it to
/// the page that opened it, which sends the sweep.
class PopupMultiPayEventDungeon : public PopupCountSweep {
    COMPONENT(PopupMultiPayEventDungeon)
public:
    /// The dungeon's ticket beside the count.
    VIEW(engine::Image, _sliderIcon);
    /// The tickets the chosen runs take, on the confirm button.
    VIEW(engine::Label, _confirmBtnText);

    using ConfirmCb = std::function<void(int)>;
    /// {"confirm_cb"}: what the confirm runs with the chosen count.
    static ParamRef MakeParam(ConfirmCb confirmCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    foundation::ResultItem::Target TicketTarget() const override {
        return foundation::ResultItem::Target::DungeonEventTicket;
    }
    int HeldTickets() const override;
    /// The running dungeon's own ticket.
    int TicketId() const override;
    void SendSweep(int count, std::function<void(Rewards)> done) override;
    engine::Label* CostLabel() const override { return _confirmBtnText.get(); }
    const char* CountSeparator() const override { return " / "; }

private:
    ConfirmCb _confirmCb;
};

}  // namespace features
