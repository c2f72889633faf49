#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/missions/data/MissionTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One cell of the board: its number, its closed and opened looks for the difficulty, and the effect of opening.
class ObjBingoGame : public engine::Component {
    COMPONENT(ObjBingoGame)
public:
    VIEW(engine::Label, _numberText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _closeType);
    VIEW(UITypeSetting, _openType);
    /// The opened face, which the opened look colours.
    VIEW(engine::GameObject, _openObj);
    VIEW(engine::GameObject, _openEffect);

    void OnCreate(int objId);
    void OnActivate(int difficulty);
    void OnDeactivate();
    void NextStage() { SetOpened(false); }
    void SetOpened(bool opened);
    void OnClickThisBtn();
    int objId() const { return _objId; }
    bool opened() const { return _isOpened; }

private:
    int _objId = 0, _difficulty = 0;
    bool _isOpened = false, _subscribed = false;
};

/// One step of the achievement bar: its reward, the lines it needs, and its claim.
class SlotBingoAchieveRewardPoint : public engine::Component {
    COMPONENT(SlotBingoAchieveRewardPoint)
public:
    VIEW(SlotResultRewardBtn, _rewardBtn);
    VIEW(engine::Label, _countText);
    VIEW(engine::GameObject, _claimObj);
    VIEW(engine::Button, _claimBtn);
    VIEW(engine::GameObject, _claimedObj);

    void OnCreate();
    void OnActivate(int achieveCount, int slotId);
    void Build();
    void OnClickClaim();

private:
    int _slotId = 0, _achieveCount = 0;
    Ref<BingoAchieveRewardModel> _model;
    Ref<PlayerBingo> _playerBingo;
};

/// The achievement bar: the lines completed against the last step, and the steps.
class SlotBingoAchieveReward : public engine::Component {
    COMPONENT(SlotBingoAchieveReward)
public:
    VIEW(engine::Gauge, _slider);
    VIEW(engine::Label, _achieveText);
    VIEW_LIST(SlotBingoAchieveRewardPoint, _points);

    void OnCreate();
    void OnActivate();
    void OnDeactivate();
    void Build();

private:
    int _difficulty = 0;
    bool _subscribed = false;
};

/// The board tab: sixteen cells, the line rewards and marks, the openings left, the next board and the bar.
class PanelBingoGame : public UIPanel {
    COMPONENT(PanelBingoGame)
public:
    VIEW_LIST(ObjBingoGame, _cells);
    VIEW_LIST(SlotResultRewardBtn, _lineRewards);
    VIEW_LIST(UITypeSetting, _lineRewardTypes);
    VIEW_LIST(engine::GameObject, _lineMarks);
    VIEW(engine::Label, _bingoCountText);
    VIEW(engine::Button, _nextStageBtn);
    VIEW(engine::Label, _nextStageText);
    VIEW(SlotBingoAchieveReward, _achieveReward);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    void OnClickNextStageBtn();

private:
    bool _subscribed = false;
};

/// One bingo mission: its title and task, its count, and its claim.
class SlotBingoMission : public CustomSlotInterface {
    COMPONENT(SlotBingoMission)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Gauge, _countSlider);
    VIEW(engine::Button, _claimBtn);
    VIEW(UITypeSetting, _stateType);

    static ParamRef MakeParam(int difficulty, int missionId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickClaim();
    int missionId() const { return _missionId; }

private:
    int _difficulty = 0, _missionId = 0;
    MissionObjective _objective = MissionObjective::NONE;
    ObjectiveType _objectiveType = ObjectiveType::Count;
};

/// The missions tab: the current difficulty's missions, claimable first, and a claim for all of them.
class PanelBingoMission : public UIPanel, public PooledSlotSource<SlotBingoMission> {
    COMPONENT(PanelBingoMission)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotBingoMission, _tempSlot);
    VIEW(engine::Label, _clearCountText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _allClearBtn);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    void OnClickAllClear();
    /// The difficulty's missions by the player's state (claimable, open, cleared), table order within a state.
    static std::vector<int> OrderedMissions(int difficulty);
    const std::vector<int>& missions() const { return _missionIds; }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    std::vector<int> _missionIds;
    int _difficulty = 0;
    bool _subscribed = false;
};

/// The bingo board popup: the board and the missions that earn its openings, each a tab with its marker.
class PopupBingo : public UIBase {
    COMPONENT(PopupBingo)
public:
    enum class PanelType { Game = 0, Mission = 1 };
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _difficultyText);
    VIEW(engine::Button, _titleBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Toggle, _gameToggle);
    VIEW(engine::Toggle, _missionToggle);
    VIEW(PanelBingoGame, _gamePanel);
    VIEW(PanelBingoMission, _missionPanel);
    VIEW(engine::GameObject, _gameReddot);
    VIEW(engine::GameObject, _missionReddot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void Build();
    void BuildMissionReddot();
    void BuildGameReddot();
    void OnChangeToggle(bool isOn, PanelType type);

private:
    UIPanel& panelOf(PanelType type);
    bool _subscribed = false;
};

}  // namespace features
