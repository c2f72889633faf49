#pragma once
#include <functional>
#include <memory>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One floor of the chosen difficulty: cleared since the refresh, open, selected or locked, with its enemy hero.
class SlotWorldContentsSoul : public engine::Component {
    COMPONENT(SlotWorldContentsSoul)
public:
    ENUM_NESTED(State, int, Clear = 0, Open = 1, Select = 2, Lock = 3)
    VIEW(UITypeSetting, _baseTypeSetting);
    VIEW(UITypeSetting, _difficultyTypeSetting);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Image, _bossImage);
    VIEW(engine::Button, _battleBtn);
    VIEW(engine::Button, _detailBtn);
    VIEW(engine::GameObject, _unlockEff);

    void OnCreate(std::function<void(int)> clickCb);
    void OnActivate(int floor, bool selected);
    void RefreshSelect(bool selected);
    void Refresh() { BuildState(false); }
    State state() const { return _currentState; }
    int floor() const { return _floor; }
    engine::Ref<SoulDungeonModel> Model;

private:
    void BuildState(bool selected);
    void BuildInfo();
    void BuildDifficulty();
    void BuildUnlock();
    void OnClickThisBtn();
    void OnClickDetailBtn();
    int _floor = 0;
    State _currentState = State::Lock;
    std::function<void(int)> _clickCb;
};

/// The soul dungeon in its lobby: the difficulty, its four floors with their enemy heroes, the tickets with their
/// refresh, the paid or free refresh of the floors, the party, the start and the sweep of a cleared floor.
class PageSoulDungeon : public PageWorldmapContents {
    COMPONENT(PageSoulDungeon)
public:
    /// Into the soul dungeon's lobby, with this page over it: from the world map, and back from a fight.
    static void EnterLobby();
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _eventBoostBtn);
    VIEW(engine::Label, _ticketCountText);
    VIEW(engine::Label, _ticketTimeText);
    VIEW(engine::Label, _difficultyText);
    /// The refresh's count or price, inside the refresh button.
    engine::Handle<engine::Label> _refreshCountText;
    VIEW(UIButtonUtil, _refreshBtn);
    VIEW(engine::Button, _battleBtn);
    VIEW(UIButtonUtil, _sweepBtn);
    VIEW(engine::Button, _prevDifficultyBtn);
    VIEW(engine::Button, _nextDifficultyBtn);
    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Button, _backBtn);
    VIEW_LIST(SlotWorldContentsSoul, _slotList);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickStartBtn() override;
    void BuildEvent();
    void BuildTicket();
    void BuildRefresh();
    void BuildSweep();
    void BuildSlots();
    void AfterPage();
    /// The ticket countdown ran out: the state after the refill, fetched again.
    void CompleteTicketTimer();
    void MoveDifficultyCb();
    void OnClickSlot(int floor);
    void OnClickRefreshBtn();
    void OnClickSweepBtn();
    int currentModelId() const { return _currentModelId; }
    SoulDungeonDifficulty difficulty() const { return _difficulty; }

private:
    void StartBattle();
    UITicketTimer _ticketTimer{""};
    std::unique_ptr<LinkedListMove<SoulDungeonDifficulty>> _difficultyMove;
    std::vector<SoulDungeonDifficulty> _difficulties;
    SoulDungeonDifficulty _difficulty = SoulDungeonDifficulty::Normal;
    int _currentModelId = 0;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// A floor's enemy hero before the fight: its name and level, and the souls, orbs and ghost skin a win pays.
class PopupSoulDungeonEnemyInfo : public UIBase {
    COMPONENT(PopupSoulDungeonEnemyInfo)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Image, _enemyImage);
    VIEW(engine::Label, _enemyNameText);
    VIEW(engine::Label, _enemyLevelText);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(SlotResultRewardBtn, _slotEquipmentOrbReward);
    VIEW(SlotResultRewardBtn, _slotSkin);
    VIEW(engine::GameObject, _haveSkinObj);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int modelId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildEnemyInfo();
    void BuildReward();

private:
    engine::Ref<SoulDungeonModel> _model;
};

/// The end of a soul-dungeon fight or sweep: the souls, orbs and ghost skin won.
class PopupBattleResultSoul : public UIBattleResultBase {
    COMPONENT(PopupBattleResultSoul)
public:
    VIEW(engine::Button, _confirm);
    VIEW(SlotResultRewardAnim, _equipmentOrbSlot);
    VIEW(SlotResultRewardAnim, _skinSlot);
    static ParamRef MakeParam(bool isWin, bool isSweep);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    bool _isSweep = false;
};

/// The soul dungeon's button on the world map: the tickets held against their cap.
class ObjWorldmapSoulDungeon : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapSoulDungeon)
public:
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

}  // namespace features
