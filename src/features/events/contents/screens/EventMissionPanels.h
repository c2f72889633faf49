#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One reward point of an event's achievement track: its reward, the points it needs, and its claim.
class SlotEventAchieveRewardPoint : public engine::Component {
    COMPONENT(SlotEventAchieveRewardPoint)
public:
    VIEW(SlotResultRewardBtn, _rewardBtn);
    VIEW(engine::Label, _countText);
    VIEW(engine::Button, _claimBtn);
    VIEW(engine::GameObject, _claimedObj);

    void OnCreate();
    void Build(int trackId, int slotId, bool isSeasonal);
    void OnClickClaim();
    EventAchieveSlotState slotState() const { return _state; }
    int slotId() const { return _slotId; }

private:
    int _trackId = 0, _slotId = 0;
    bool _isSeasonal = true, _created = false;
    EventAchieveSlotState _state = EventAchieveSlotState::Locked;
    engine::Ref<EventAchieveReward> _row;
};

/// The achievement bar of the seasonal or dungeon event: the player's points against the last point, and each point.
class SlotEventAchieveReward : public engine::Component {
    COMPONENT(SlotEventAchieveReward)
public:
    VIEW(engine::Gauge, _slider);
    VIEW(engine::Label, _achieveText);
    VIEW_LIST(SlotEventAchieveRewardPoint, _pointList);
    VIEW(SlotEventAchieveRewardPoint, _lastPoint);

    void OnCreate();
    void Build(int contentId, bool isSeasonal);
    /// The list points shown, in order.
    std::vector<SlotEventAchieveRewardPoint*> shownPoints() const;

private:
    int _trackId = 0;
    bool _isSeasonal = true;
    std::vector<engine::Ref<EventAchieveReward>> _rows;
};

/// One mission of the seasonal or dungeon event: its name, its progress, its reward and its claim.
class SlotEventMission : public CustomSlotInterface {
    COMPONENT(SlotEventMission)
public:
    VIEW(SlotResultRewardBtn, _rewardBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Gauge, _countSlider);
    VIEW(UITypeSetting, _stateSetting);
    VIEW(engine::Button, _getRewardBtn);
    VIEW(engine::Button, _moveBtn);

    /// {"mission_type", "mission_id", "is_seasonal"}.
    static ParamRef MakeParam(MissionType missionType, int missionId, bool isSeasonal);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    /// The progress the slot shows: the current value and the target.
    int64_t current() const { return _current; }
    int64_t target() const { return _target; }
    MissionState state() const { return _state; }

private:
    void Build();
    void OnClickGetReward();
    MissionType _missionType = MissionType::Daily;
    int _missionId = 0;
    bool _isSeasonal = true;
    int64_t _current = 0, _target = 0;
    MissionState _state = MissionState::Ready;
};

/// The mission tab shared by the seasonal and the dungeon event: the achievement bar, the daily reset, the missions
/// in claim order and the clear-all.
class PanelEventMissionBase : public UIPanel, public ParamSlotSource<SlotEventMission> {
public:
    VIEW(SlotEventAchieveReward, _achieveReward);
    VIEW(engine::Label, _dailyResetText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotEventMission, _tempSlot);
    VIEW(UIButtonUtil, _allClearBtn);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    void BuildAchieve();
    void BuildScroll();
    void BuildAllClear();
    int rowCount() const { return static_cast<int>(_params.size()); }
    /// The missions of a set in the order the panel lists them: claimable, in progress, claimed; table order within.
    static std::vector<engine::Ref<MissionEventModel>> SortedMissions(bool isSeasonal, int missionSetId);

protected:
    explicit PanelEventMissionBase(bool isSeasonal) : _isSeasonal(isSeasonal) {}

private:
    void WriteDailyReset();
    void OnClickAllClear();
    void OnDailyEnd();
    bool _isSeasonal;
    int _contentId = 0;
    bool _subscribed = false;
    foundation::RemainTimer _dailyTimer;
};

/// The seasonal event's mission tab.
class PanelSeasonalEventMission : public PanelEventMissionBase {
    COMPONENT(PanelSeasonalEventMission)
public:
    PanelSeasonalEventMission() : PanelEventMissionBase(true) {}
};

/// The dungeon event's mission tab.
class PanelDungeonEventMission : public PanelEventMissionBase {
    COMPONENT(PanelDungeonEventMission)
public:
    PanelDungeonEventMission() : PanelEventMissionBase(false) {}
};

/// One mission of a short event's day: its objective, the points it gives, its progress, its reward and its claim.
class SlotShortEventMission : public CustomSlotInterface {
    COMPONENT(SlotShortEventMission)
public:
    VIEW(SlotResultRewardBtn, _rewardBtn);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Gauge, _countSlider);
    VIEW(UITypeSetting, _stateSetting);
    VIEW(engine::Button, _getRewardBtn);

    /// {"shortModel"}.
    static ParamRef MakeParam(const engine::Ref<MissionEventShortModel>& row);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickGetReward();

private:
    engine::Ref<MissionEventShortModel> _shortModel;
    engine::Ref<PlayerMissionEventShort> _playerMission;
    engine::Ref<PlayerMissionEventShortCount> _playerCount;
};

/// The short event's mission tab: five day tabs, the next score reward with its claim, the day's missions and the
/// clear-all.
class PanelShortEventMission : public UIPanel, public ParamSlotSource<SlotShortEventMission> {
    COMPONENT(PanelShortEventMission)
public:
    VIEW_LIST(engine::Toggle, _dayToggleList);
    VIEW(SlotResultRewardBtn, _scoreReward1);
    VIEW(SlotResultRewardBtn, _scoreReward2);
    VIEW(SlotResultRewardBtn, _scoreReward3);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _goalText);
    VIEW(engine::Label, _goalCountText);
    VIEW(engine::Button, _scoreClaimBtn);
    VIEW(UITypeSetting, _scoreClaimSetting);
    VIEW(engine::GameObject, _scoreReddot);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotShortEventMission, _tempSlot);
    VIEW(UIButtonUtil, _allClearBtn);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();
    int day() const { return _day; }
    int rowCount() const { return static_cast<int>(_params.size()); }
    /// The missions of a short event's day in the order the panel lists them: by state, then by their order.
    static std::vector<engine::Ref<MissionEventShortModel>> SortedMissions(int shortEventId, int day);

private:
    void OnDayToggle(int day, bool isOn);
    void BuildScore();
    void BuildScroll();
    void OnClickScoreClaim();
    void OnClickAllClear();
    /// The first score row of the next unclaimed day, none when every day is claimed.
    engine::Ref<EventShortScoreModel> NextScoreRow() const;
    int _contentId = 0, _day = 1;
    bool _subscribed = false;
};

}  // namespace features
