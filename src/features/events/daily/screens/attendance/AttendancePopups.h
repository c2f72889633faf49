#pragma once
#include <functional>
#include <memory>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One day of an ordinary calendar: its reward, and today's claim mark that plays when the day was just counted.
class SlotAttendanceReward : public CustomSlotInterface {
    COMPONENT(SlotAttendanceReward)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);
    VIEW(engine::Label, _dayText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::GameObject, _claimMark);

    static ParamRef makeParam(const Ref<AttendanceItemModel>& day, bool isReward, std::function<void()> completeCb);
    void OnActivate(const UIParam& param) override;
    /// The look of a day: 0 still to come, 1 reached, 2 and 3 the same on every fifth day.
    static int LookOf(int idx, int curIdx);
    /// The end of today's claim mark: the popup's reward handler runs once.
    void onCompleteAnim();
    bool isCompleteActive() const { return _isCompleteActive; }
    int day() const { return _day ? _day->idx : 0; }

private:
    Ref<AttendanceItemModel> _day;
    bool _isReward = false, _isCompleteActive = false;
    std::function<void()> _completeCb;
};

/// One ordinary calendar: its days, its final reward, the time to the next day and, for a calendar with an end,
/// the time left. Right after the server has counted a day, today's mark plays and the day's rewards follow.
class PopupAttendanceNew : public UIBase {
    COMPONENT(PopupAttendanceNew)
public:
    VIEW(SlotResultReward, _lastRewardSlot);
    VIEW(engine::Button, _lastRewardBtn);
    VIEW(engine::GameObject, _lastRewardCheckObj);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _descSayText);
    VIEW(engine::Label, _refreshTimeText);
    VIEW(engine::Label, _eventTimeText);
    VIEW(UITypeSetting, attendanceTypeSetting);
    VIEW(engine::GameObject, _normalImgObj);
    VIEW(engine::GameObject, _eventImgObj);
    VIEW(engine::GameObject, _eventTimeTextObj);
    VIEW(engine::GameObject, _eventTextObj);
    VIEW(engine::GameObject, tbg_picture);
    VIEW(engine::Button, _closeBtn);
    VIEW_LIST(SlotAttendanceReward, _slotList);

    static ParamRef MakeParam(const Ref<AttendanceModel>& model, bool isReward);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    /// A newer table taken while the calendar shows (a new turn of an event's calendar) is shown at once.
    void update() override;
    void OnClickLastReward();
    /// The screen the final reward's button opens.
    static std::pair<UI::Type, ParamRef> LastRewardScreenOf(foundation::ResultItemTarget target, int id);
    /// Today's claim mark has ended: the day's reward (and the final one once reached) in the reward list.
    void OnReward();
    /// The reward lines of the counted day.
    static std::vector<foundation::ResultItemRef> RewardLines(const AttendanceModel& model,
                                                              const PlayerAttendance& row);
    const Ref<AttendanceModel>& model() const { return _model; }
    bool isReward() const { return _isReward; }

private:
    /// `play`: today's claim marks land (the first build of a calendar the servers have just counted).
    void BuildInfo(bool play);
    void BuildType();
    void BuildDays(bool play);
    Ref<AttendanceModel> _model;
    bool _isReward = false;
    /// The table the calendar was built from.
    int _tableVersion = 0;
    foundation::RemainTimer _refreshTimer, _eventTimer;
};

/// One day of a calendar of the first days: claimed, to claim, or still ahead.
class SlotAttendanceNewbie : public CustomSlotInterface {
    COMPONENT(SlotAttendanceNewbie)
public:
    VIEW(engine::Label, _dayText);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);
    VIEW(engine::Button, _getBtn);
    VIEW(UITypeSetting, _getType);

    static ParamRef MakeParam(int attendanceId, int day);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(int attendanceId, int day);
    /// 1 claimed, 2 not reachable yet, 0 to claim.
    static int LookOf(int day, int curIdx, int endDay);
    /// What a claimed day or a day still ahead opens when pressed: its reward's information; none for no day.
    static std::pair<UI::Type, ParamRef> DayInfoScreenOf(int attendanceId, int day);
    void OnClickGet();
    int look() const { return _look; }

private:
    int _attendanceId = 0, _day = 0, _endDay = 0, _look = 0;
};

/// A calendar of the first days, claimed day by day; only its close button closes it.
class PopupAttendanceNewbie : public UIBase, public ParamSlotSource<SlotAttendanceNewbie> {
    COMPONENT(PopupAttendanceNewbie)
public:
    /// Day slots made ahead when the popup is made.
    static constexpr int PooledDays = 20;
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotAttendanceNewbie, _tempSlot);
    VIEW(engine::Label, _getAmountText);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(int attendanceId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Refresh();
    /// The sum of the days claimed so far.
    static int64_t ClaimedTotal(int attendanceId);
    int attendanceId() const { return _attendanceId; }

private:
    void BuildTotal();
    int _attendanceId = 0;
    bool _subscribed = false;
};

/// The old calendar popup: the calendar's days in a grid and its final reward; the day's reward opens at once.
class PopupAttendance : public UIBase {
    COMPONENT(PopupAttendance)
public:
    VIEW(SlotResultRewardBtn, _lastRewardSlot);
    VIEW(engine::Label, _lastRewardName);
    VIEW(engine::GameObject, _lastRewardCheckObj);
    VIEW(engine::GameObject, _grid);
    VIEW(SlotAttendanceReward, _tempSlot);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(const Ref<AttendanceModel>& model, bool isReward);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

protected:
    void BuildCalendar();
    Ref<AttendanceModel> _model;
    bool _isReward = false;
    std::vector<SlotAttendanceReward*> _slots;
    std::unique_ptr<SlotPool<SlotAttendanceReward>> _pool;
};

/// The old themed calendar popup of an event, with the time left.
class PopupAttendanceEvent : public PopupAttendance {
    COMPONENT(PopupAttendanceEvent)
public:
    VIEW(engine::Label, _eventTimeText);
    VIEW(engine::GameObject, gvgObj);
    VIEW(engine::GameObject, _full2001Obj);
    VIEW(engine::GameObject, _full2002Obj);
    VIEW(engine::GameObject, _full2003Obj);
    VIEW(engine::GameObject, _full2004Obj);
    VIEW(engine::GameObject, valentainObj);
    VIEW(engine::GameObject, springObj);

    static ParamRef MakeParam(const Ref<AttendanceModel>& model);
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

private:
    foundation::RemainTimer _eventTimer;
};

}  // namespace features
