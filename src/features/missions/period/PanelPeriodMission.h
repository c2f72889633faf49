#pragma once
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/PanelPageEvent.h"
#include "features/missions/period/PeriodMissionTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One day tab of a period mission: locked until the run reaches it, with a dot while one of its details waits.
class SlotPeriodMissionDay : public engine::Component {
    COMPONENT(SlotPeriodMissionDay)
public:
    VIEW(engine::GameObject, _lockObj);
    VIEW(engine::Toggle, _thisToggle);
    VIEW(engine::GameObject, _reddotObj);
    VIEW(engine::Label, _dayText);
    int _day = 0;
    std::function<void(int)> _selectedCb;
};

/// One detail mission of a day: its objective and progress, reward, score and claim.
class SlotPeriodMissionDetail : public CustomSlotInterface {
    COMPONENT(SlotPeriodMissionDetail)
public:
    VIEW(UITypeSetting, _stateTypeSetting);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Gauge, _countSlider);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Button, _getRewardBtn);

    static ParamRef MakeParam(const Ref<PeriodMissionDetailModel>& row);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickGetReward();
    /// The progress text of a count: a condition reads 0/1 or 1/1; a counter is not capped.
    static std::string CountText(ObjectiveType type, int64_t count, int64_t target, MissionState state);
    static float CountFraction(ObjectiveType type, int64_t count, int64_t target, MissionState state);

private:
    void Build();
    Ref<PeriodMissionDetailModel> _detailModel;
    Ref<PlayerPeriodMission> _playerMission;
    Ref<PlayerPeriodMissionCount> _playerCount;
    Ref<PlayerPeriodMissionDetail> _playerDetail;
};

/// One step of the score track: its threshold and reward, claimable once the score reaches it, in order.
class SlotPeriodMissionScore : public engine::Component {
    COMPONENT(SlotPeriodMissionScore)
public:
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Button, _getRewardBtn);
    VIEW(engine::GameObject, _alreadyGetObj);
    /// The point under the step's score on the gauge.
    VIEW(engine::GameObject, _markObj);

    void OnCreate();
    void OnActivate(const Ref<PeriodMissionScoreModel>& step);
    void Build();
    void OnClickGetReward();
    bool canReward() const { return _canReward; }
    /// Stands the slot where its share of the gauge ends: its mark at that share of the gauge's width, the slot
    /// itself shifted by the same share of its own width, so that one at either end stays inside the track.
    void PlaceOnGauge(float share);
    /// How far along the gauge (0 to 1) a step's threshold sits, the gauge running from 0 to the total score.
    static float GaugeShare(int64_t threshold, int64_t totalScore);

private:
    Ref<PeriodMissionScoreModel> _scoreModel;
    Ref<PlayerPeriodMission> _playerPeriodMission;
    bool _canReward = false;
};

/// The content of a seven-day period mission event: title and time left, the score track, seven day tabs and the
/// chosen day's details with their claims.
class PanelPeriodMission : public PanelPageEvent {
    COMPONENT(PanelPeriodMission)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Label, _totalScoreText);
    VIEW(engine::Gauge, _scoreSlider);
    /// The score steps by step id and the seven day tabs by day, as the layout lists them.
    using SlotScoreDic = engine::ViewMap<int, SlotPeriodMissionScore>;
    using SlotDayDic = engine::ViewMap<int, SlotPeriodMissionDay>;
    SlotScoreDic _slotScoreDic{this, "_slotScoreDic"};
    SlotDayDic _slotDayDic{this, "_slotDayDic"};
    VIEW(engine::RecyclingList, _detailScroll);
    /// The row the list copies.
    VIEW_OPTIONAL(SlotPeriodMissionDetail, _tempDetailSlot);
    VIEW(engine::GameObject, _endObj);
    VIEW(engine::Button, _clearAllBtn);

    void OnCreate() override;
    void OnActivate(const Ref<GameEvent>& event) override;
    using PanelPageEvent::OnActivate;
    void OnDeactivate() override;
    void AfterActivate() override;
    void BuildDetail();
    int currentDay() const { return _currentDay; }
    const std::vector<Ref<PeriodMissionDetailModel>>& detailRows() const { return _rows; }
    /// How many of the two message handlers are subscribed now, for the tests of the panel's life cycle.
    int subscriptions() const { return _subscribed ? 2 : 0; }

private:
    /// Ten mission rows are kept ready from the panel's set-up.
    PooledSlots<SlotPeriodMissionDetail> _detailInterface;
    void BuildInfo();
    void BuildScore();
    void BuildDayTabs();
    void RecomputeDay(int day);
    void SelectDay(int day);
    void RefreshAfterClear();
    void OnScoreReward();
    void OnClickClearAll();
    bool CanClearDay(int day) const;

    Ref<PeriodMissionModel> _model;
    Ref<PlayerPeriodMission> _playerPeriodMission;
    int _currentDay = 1;
    foundation::RemainTimer _remainTimer;
    engine::Dict<int, bool> _canClearDayDic;
    std::vector<Ref<PeriodMissionDetailModel>> _rows;
    bool _subscribed = false;
};

}  // namespace features
