/*
 * Runs the mission tabs of the seasonal, dungeon and short events, with their achievement bar and
 * score rewards. A panel looks up its event on activation, sorts the missions by the player's
 * state and hands one param per mission to a scroll list, whose slots look up the details again.
 * Claims go to the logic classes; their replies show the rewards and then either publish a message
 * or rebuild the panel directly. Panels listen for those messages only while active, so each
 * showing starts with a full Build. The seasonal and dungeon events share their code and are told
 * apart by a flag.
 */
#include "features/events/contents/screens/EventMissionPanels.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "features/battle/data/BattleParse.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {

/// The player's achievement points and claimed points in the seasonal or dungeon event.
struct AchieveProgress {
    // Both stay 0 when the player has no record of the event.
    int points = 0, claimed = 0;
};

// A missing record reads as no progress, so the bar can be drawn before the player has taken part.
AchieveProgress achieveProgress(bool isSeasonal) {
    if (isSeasonal) {
        auto s = EventDataSet::_playerEventSeasonal;
        return s ? AchieveProgress{s->mission_achieve_count, s->achieve_reward_count} : AchieveProgress{};
    }
    auto d = EventDataSet::_playerEventDungeon;
    return d ? AchieveProgress{d->mission_achieve_count, d->achieve_reward_count} : AchieveProgress{};
}

// Gives the id of the achievement rewards tied to the event's content, or 0 if the content has no
// row.
int trackOf(int contentId, bool isSeasonal) {
    if (isSeasonal) {
        auto row = EventDataSet::getSeasonalModel(contentId);
        return row ? row->achieve_reward_id : 0;
    }
    auto row = EventDataSet::getDungeonModel(contentId);
    return row ? row->achieve_reward_id : 0;
}

// Reads the same row as trackOf but another field: the id of the event's mission set, again 0
// without a row.
int missionSetOf(int contentId, bool isSeasonal) {
    if (isSeasonal) {
        auto row = EventDataSet::getSeasonalModel(contentId);
        return row ? row->mission_id : 0;
    }
    auto row = EventDataSet::getDungeonModel(contentId);
    return row ? row->mission_id : 0;
}

/// The player's state of an event mission; none when the player has no record of it.
engine::Ref<PlayerMissionEventBase> eventMissionState(bool isSeasonal, int missionId) {
    if (isSeasonal) return MissionDataSet::GetSeasonalEvent(missionId);
    return MissionDataSet::GetDungeonEvent(missionId);
}

// A mission without a record counts as Ready, both in the sort and in the slot's look.
MissionState stateOrReady(const PlayerMissionEventBase* state) { return state ? state->state : MissionState::Ready; }

void showRewardList(const std::vector<ResultItemRef>& lines, bool isMail) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, isMail, false, false));
}

std::string progressText(int64_t current, int64_t target) {
    return "(" + ZUtil::commaNotation(current) + "/" + ZUtil::commaNotation(target) + ")";
}

// A target of 0 or less gives an empty bar instead of a division by zero. The result is not
// capped: 15 of 10 gives 1.5. The division is done in double, so large counts lose precision only
// in the final float.
float share(int64_t current, int64_t target) {
    return target > 0 ? static_cast<float>(static_cast<double>(current) / static_cast<double>(target)) : 0.f;
}

}  // namespace

// ---- the achievement bar ----

void SlotEventAchieveRewardPoint::OnCreate() {
    // The bar calls this at creation and each Build calls it again. Without the flag the claim
    // handler would be added every time, and one tap would send several claims.
    if (_created) return;
    _created = true;
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
    _claimBtn->onClick.add(*this, [this] { OnClickClaim(); });
}

void SlotEventAchieveRewardPoint::Build(int trackId, int slotId, bool isSeasonal) {
    OnCreate();
    _trackId = trackId, _slotId = slotId, _isSeasonal = isSeasonal;
    _row = EventDataSet::getAchieveReward(trackId, slotId);
    // Without a table row the slot is Locked, which also makes OnClickClaim ignore taps. The
    // reward and count views are not rewritten.
    if (!_row) {
        _state = EventAchieveSlotState::Locked;
        _claimBtn->gameObject().setActive(false);
        _claimedObj->setActive(false);
        return;
    }
    _rewardBtn->BuildInfo(_row->rewardType, _row->reward_id, BBNumber(_row->reward_value));
    _countText->setText(ZUtil::commaNotation(_row->achieve_count));
    auto progress = achieveProgress(isSeasonal);
    // The state comes from the row together with the player's points and claimed count. Due shows
    // the claim button, Claimed shows the mark, and any other state shows neither.
    _state = EventDataSet::GetAchieveSlotState(*_row, progress.points, progress.claimed);
    _claimBtn->gameObject().setActive(_state == EventAchieveSlotState::Due);
    _claimedObj->setActive(_state == EventAchieveSlotState::Claimed);
}

void SlotEventAchieveRewardPoint::OnClickClaim() {
    if (_state != EventAchieveSlotState::Due) return;
    // The ids are copied because the reply comes later: by then the slot may have been built for
    // another reward or be gone, so the callback does not capture it.
    int trackId = _trackId, slotId = _slotId;
    // One claim can pay several slots at once. The logic passes the slot where the payment starts,
    // and the rows listed run from there up to the tapped one.
    auto paid = [trackId, slotId](int startSlot) {
        std::vector<ResultItemRef> lines;
        for (auto& row : EventDataSet::GetAchieveClaimRows(trackId, startSlot, slotId))
            lines.push_back(ResultItemUtil::MakeResultItem(row->rewardType, row->reward_id, row->reward_value));
        // The claim's reply carries no reward lines, only the new-mail flag: its rewards wait in the mailbox, and the
        // list says so.
        showRewardList(lines, true);
        // An active seasonal or dungeon panel answers this with BuildAchieve, which redraws the
        // bar and so every shown point's state.
        MM::pub(MMKey::EventAchieveRewardUpdate);
    };
    if (_isSeasonal)
        EventLogic::getSeasonalAchieveReward(slotId, paid);
    else
        EventLogic::getDungeonAchieveReward(slotId, paid);
}

void SlotEventAchieveReward::OnCreate() {
    for (auto* point : _pointList.all()) point->OnCreate();
    _lastPoint->OnCreate();
}

void SlotEventAchieveReward::Build(int contentId, bool isSeasonal) {
    _isSeasonal = isSeasonal;
    _trackId = trackOf(contentId, isSeasonal);
    // The last reward has a view of its own and the list holds those before it. With 5 rewards,
    // list indexes 0 to 3 show slots 1 to 4 and _lastPoint shows slot 5. With 1 reward only
    // _lastPoint shows, and with none no point does.
    _rows = EventDataSet::getAchieveRewardList(_trackId);
    int k = static_cast<int>(_rows.size());
    int points = achieveProgress(isSeasonal).points;
    // The last reward's threshold is the full length of the bar. It is 0 when there are no rewards
    // or the last row is null.
    int last = k > 0 && _rows.back() ? _rows.back()->achieve_count : 0;
    _achieveText->setText(ZUtil::commaNotation(points) + "/" + std::to_string(last));
    auto list = _pointList.all();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        bool shown = i <= k - 2;
        // Slot ids count from 1 and list indexes from 0, hence the i + 1 below. Points left over
        // are hidden and not built.
        list[static_cast<size_t>(i)]->gameObject().setActive(shown);
        if (shown) list[static_cast<size_t>(i)]->Build(_trackId, i + 1, isSeasonal);
    }
    _lastPoint->gameObject().setActive(k > 0);
    if (k > 0) _lastPoint->Build(_trackId, k, isSeasonal);
    _slider->setProgress(static_cast<float>(points), static_cast<float>(last));
}

std::vector<SlotEventAchieveRewardPoint*> SlotEventAchieveReward::shownPoints() const {
    std::vector<SlotEventAchieveRewardPoint*> out;
    // Reads the active flags set by Build, so the result is meaningful only after it. The last
    // point is not included.
    for (auto* point : _pointList.all())
        if (point->gameObject().activeSelf()) out.push_back(point);
    return out;
}

// ---- a seasonal or dungeon mission ----

ParamRef SlotEventMission::MakeParam(MissionType missionType, int missionId, bool isSeasonal) {
    auto p = ::makeParam();
    // OnActivate reads these same keys and types; a change to one must be made in both places.
    p->set("mission_type", missionType);
    p->set("mission_id", missionId);
    p->set("is_seasonal", isSeasonal);
    return p;
}

void SlotEventMission::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Where the move button leads is not settled: it answers the tap and goes nowhere.
    _moveBtn->onClick.add(*this, [] {});
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetReward(); });
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
}

void SlotEventMission::OnActivate(const UIParam& param) {
    // A slot can be activated before it was created, and its handlers and reward button must exist
    // before it is drawn.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _missionType = param.getOr<MissionType>("mission_type", MissionType::Daily);
    _missionId = param.getOr<int>("mission_id", 0);
    _isSeasonal = param.getOr<bool>("is_seasonal", true);
    // Build treats whatever is not Daily as a repeat mission, so other types must not reach it.
    if (_missionType == MissionType::Daily || _missionType == MissionType::Repeat) Build();
}

void SlotEventMission::Build() {
    auto row = _isSeasonal ? MissionDataSet::GetSeasonalEventModel(_missionId)
                           : MissionDataSet::GetDungeonEventModel(_missionId);
    if (!row) return;
    _titleText->setText(_isSeasonal ? MissionDataSet::GetSeasonalEventMissionName(_missionId)
                                    : MissionDataSet::GetDungeonEventMissionName(_missionId));
    // The record may be null. It is kept as well as the state derived from it, because the repeat
    // target below needs its clear count.
    auto state = eventMissionState(_isSeasonal, _missionId);
    _state = stateOrReady(state.tryGet());
    _rewardBtn->BuildInfo(row->reward_type, row->reward_id, BBNumber(static_cast<double>(row->reward_value)));
    // The counter belongs to the objective, not to the mission, so missions with the same
    // objective share one count.
    auto counter = MissionDataSet::GetMissionCount(row->objective);
    if (_missionType == MissionType::Daily) {
        _current = counter ? counter->daily_count : 0;
        _target = row->objective_value;
    } else {
        _current = counter ? counter->total_count : 0;
        // A repeat mission is measured against a running total, so its target grows with each
        // clear. With an objective value of 10 and 2 clears the target is 30, and a total of 25
        // reads "(25/30)". The value is widened first so that the product does not overflow an
        // int.
        _target = state ? int64_t(row->objective_value) * (state->clear_count + 1) : row->objective_value;
    }
    _countText->setText(progressText(_current, _target));
    _countSlider->setProgress(share(_current, _target), 1.f);
    // The state's number picks the look, so the looks must be in the order of the MissionState
    // values.
    _stateSetting->active(static_cast<int>(_state));
}

void SlotEventMission::OnClickGetReward() {
    // Nothing is captured, so the reply can arrive after the slot has been reused or destroyed.
    // The rewards are read from the shared RewardList at that moment.
    auto claimed = [] {
        showRewardList(MissionDataSet::RewardList, false);
        // The active panel rebuilds fully on this, since a claim can change the order of the
        // missions, the points and the clear-all button.
        MM::pub(MMKey::MissionEventChange);
    };
    if (_isSeasonal)
        MissionLogic::SeasonalEventMissionClear(_missionId, claimed);
    else
        MissionLogic::DungeonEventMissionClear(_missionId, claimed);
}

// ---- the seasonal and dungeon mission tab ----

std::vector<engine::Ref<MissionEventModel>> PanelEventMissionBase::SortedMissions(bool isSeasonal, int missionSetId) {
    auto rows = MissionDataSet::GetEventModelList(missionSetId);
    // The rows are copied, so sorting does not disturb the source list.
    std::vector<engine::Ref<MissionEventModel>> out(rows.begin(), rows.end());
    // The rank is the state's numeric value, so the order of the MissionState values decides which
    // missions come first. Null rows and missions without a record rank as Ready.
    auto rank = [isSeasonal](const engine::Ref<MissionEventModel>& row) {
        return static_cast<int>(stateOrReady(row ? eventMissionState(isSeasonal, row->mission_id).tryGet() : nullptr));
    };
    // Missions in the same state keep their order from the table.
    stableSort(out, [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return out;
}

void PanelEventMissionBase::OnCreate() {
    _achieveReward->OnCreate();
    InitSlots(*_scroll, *_tempSlot, 0);
    _allClearBtn->onClick().add(*this, [this] { OnClickAllClear(); });
    _dailyTimer.setTickCallback([this] { WriteDailyReset(); });
    // When the day's countdown ends, OnDailyEnd fetches the event page again.
    _dailyTimer.setCompleteCallback([this] { OnDailyEnd(); });
}

void PanelEventMissionBase::OnActivate() {
    UIPanel::OnActivate();
    auto event = EventDataSet::GetEventByType(_isSeasonal ? GameEventType::SeasonalEvent : GameEventType::DungeonEvent);
    // The content id is looked up on each showing because the running event may have changed. It
    // must be set before Build, which finds the rewards and the mission set through it; 0 means
    // that no event was found.
    _contentId = event ? event->content_id : 0;
    if (auto manager = MissionDataSet::playerMissionManager()) _dailyTimer.setTime(manager->daily_refresh_at);
    Build();
    // The flag keeps a second activation without a deactivation between from subscribing twice,
    // which would run each redraw twice.
    if (!_subscribed) {
        MM::sub(MMKey::MissionEventChange, static_cast<PanelEventMissionBase*>(this), &PanelEventMissionBase::Build);
        // A claimed achievement reward redraws only the bar, so the list is left as it is.
        MM::sub(MMKey::EventAchieveRewardUpdate, static_cast<PanelEventMissionBase*>(this),
                &PanelEventMissionBase::BuildAchieve);
        _subscribed = true;
    }
}

void PanelEventMissionBase::OnDeactivate() {
    // The key, object and method must match those given in OnActivate. Without this step a hidden
    // panel would keep redrawing on each message.
    if (_subscribed) {
        MM::unsub(MMKey::MissionEventChange, static_cast<PanelEventMissionBase*>(this), &PanelEventMissionBase::Build);
        MM::unsub(MMKey::EventAchieveRewardUpdate, static_cast<PanelEventMissionBase*>(this),
                  &PanelEventMissionBase::BuildAchieve);
        _subscribed = false;
    }
    UIPanel::OnDeactivate();
}

void PanelEventMissionBase::Build() {
    WriteDailyReset();
    BuildAchieve();
    BuildScroll();
    BuildAllClear();
}

void PanelEventMissionBase::BuildAchieve() { _achieveReward->Build(_contentId, _isSeasonal); }

void PanelEventMissionBase::WriteDailyReset() {
    // A countdown that has run out reads as its end until the tab is shown again, not as a blank.
    _dailyResetText->setText(
        foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _dailyTimer.end_time()));
}

void PanelEventMissionBase::BuildScroll() {
    _params.clear();
    // The mission set is found from the content id on each build, and the params follow the sorted
    // order. Null rows are left out.
    for (auto& row : SortedMissions(_isSeasonal, missionSetOf(_contentId, _isSeasonal)))
        if (row) _params.push_back(SlotEventMission::MakeParam(row->mission_type, row->mission_id, _isSeasonal));
    _scroll->build(rowCount(), 0);
}

void PanelEventMissionBase::BuildAllClear() {
    bool on = _isSeasonal ? MissionDataSet::CanClearSeasonalEvent : MissionDataSet::CanClearDungeonEvent;
    // Both are needed: interactable decides whether the button takes taps, and EnableSettingActive
    // sets its look.
    _allClearBtn->button().interactable = on;
    _allClearBtn->EnableSettingActive(on);
}

void PanelEventMissionBase::OnClickAllClear() {
    // The panel may be gone when the reply comes. The rewards are shown in any case; only the
    // redraw needs the panel.
    auto self = handle<PanelEventMissionBase>();
    EventLogic::missionAllClear(_isSeasonal, [self] {
        showRewardList(MissionDataSet::RewardList, false);
        if (auto* panel = self.tryGet()) panel->Build();
    });
}

void PanelEventMissionBase::OnDailyEnd() {
    // The text is written once more, so it shows the end and not the last tick before it.
    WriteDailyReset();
    auto self = handle<PanelEventMissionBase>();
    // The daily counts belong to the day that has ended, so the page is asked for again and the
    // list is redrawn once the reply is in.
    MissionLogic::EventPage([self] {
        if (auto* panel = self.tryGet()) panel->BuildScroll();
    });
}

// ---- a short event mission ----

ParamRef SlotShortEventMission::MakeParam(const engine::Ref<MissionEventShortModel>& row) {
    auto p = ::makeParam();
    // The param carries the row itself, unlike the seasonal slot's, which carries ids to look up.
    p->set("shortModel", row);
    return p;
}

void SlotShortEventMission::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetReward(); });
}

void SlotShortEventMission::OnActivate(const UIParam& param) {
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _shortModel = param.getOr<engine::Ref<MissionEventShortModel>>("shortModel", nullptr);
    // The state is found by event, day and index, but the count by event and objective, so
    // missions of one event with the same objective share a count.
    _playerMission =
        _shortModel ? MissionDataSet::GetPlayerMissionEventShort(_shortModel->id, _shortModel->day, _shortModel->idx)
                    : nullptr;
    _playerCount = _shortModel
                       ? MissionDataSet::GetPlayerMissionEventShortCount(_shortModel->id, _shortModel->objective)
                       : nullptr;
    // The code below uses all three without further checks, so a slot lacking any of them is
    // logged and hidden.
    if (!_shortModel || !_playerMission || !_playerCount) {
        foundation::Log::w("[SlotShortEventMission] OnActivate - shortModel or playerCount or playermission is null");
        gameObject().setActive(false);
        return;
    }
    const auto& row = *_shortModel;
    _rewardBtn->BuildInfo(row.reward_type, row.reward_id, BBNumber(static_cast<double>(row.reward_value)));
    _descText->setText(MissionDataSet::GetObjectiveDesc(row.objective, row.objective_value));
    _scoreText->setText(ZUtil::commaNotation(row.reward_score));
    // A Check objective is simply done or not, so it has no count to show. Any state other than
    // Ready reads "1/1" with a full bar, so a mission already claimed keeps it.
    if (MissionDataSet::GetObjectiveType(row.objective) == ObjectiveType::Check) {
        bool done = _playerMission->state != MissionState::Ready;
        _countText->setText(done ? "1/1" : "0/1");
        _countSlider->setProgress(done ? 1.f : 0.f, 1.f);
    } else {
        _countText->setText(ZUtil::commaNotation(_playerCount->count) + "/" +
                            ZUtil::commaNotation(row.objective_value));
        _countSlider->setProgress(share(_playerCount->count, row.objective_value), 1.f);
    }
    _stateSetting->active(static_cast<int>(_playerMission->state));
}

void SlotShortEventMission::OnClickGetReward() {
    if (!_shortModel || !_playerMission) return;
    // The checks go from the event to the mission, and the first that fails gives the toast. Only
    // a mission that is neither Ready nor Clear is sent to the server.
    if (!EventDataSet::GetEventByType(GameEventType::ShortEvent))
        return UIManager::playToast(Locale::get("SERVER_event_end"));
    if (_playerMission->state == MissionState::Ready)
        return UIManager::playToast(Locale::get("SERVER_mission_cannot_clear"));
    if (_playerMission->state == MissionState::Clear)
        return UIManager::playToast(Locale::get("SERVER_mission_already_clear"));
    // The reply holds a single reward, which may be null. The list is then skipped, but the
    // message still goes out so that the panel redraws.
    MissionLogic::ShortEventMissionClear(_shortModel->id, _shortModel->day, _shortModel->idx, [](ResultItemRef line) {
        if (line)
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
        MM::pub(MMKey::EventShortMissionClear);
    });
}

// ---- the short event's mission tab ----

std::vector<engine::Ref<MissionEventShortModel>> PanelShortEventMission::SortedMissions(int shortEventId, int day) {
    auto rows = MissionDataSet::GetEventShortModelList(shortEventId, day);
    std::vector<engine::Ref<MissionEventShortModel>> out(rows.begin(), rows.end());
    // A null row or a missing record ranks as Ready, as in the other tab.
    auto rank = [](const engine::Ref<MissionEventShortModel>& row) {
        auto state = row ? MissionDataSet::GetPlayerMissionEventShort(row->id, row->day, row->idx) : nullptr;
        return static_cast<int>(state ? state->state : MissionState::Ready);
    };
    stableSort(out, [&](const auto& a, const auto& b) {
        // State comes first and the row's own order breaks ties. Rows with (state, order) of (1,
        // 1), (0, 5) and (0, 2) come out as (0, 2), (0, 5), (1, 1).
        int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        return (a ? a->order : 0) < (b ? b->order : 0);
    });
    return out;
}

void PanelShortEventMission::OnCreate() {
    for (auto* slot : {&*_scoreReward1, &*_scoreReward2, &*_scoreReward3})
        if (!slot->isInit) slot->OnCreate();
    InitSlots(*_scroll, *_tempSlot, 0);
    // The day is set only here and by the toggles, so the chosen day is kept when the tab is
    // hidden and shown again.
    _day = 1;
    auto toggles = _dayToggleList.all();
    for (size_t i = 0; i < toggles.size(); ++i) {
        // The first toggle is day 1. The day is captured by value, so each handler keeps its own
        // number after the loop has moved on.
        int day = static_cast<int>(i) + 1;
        toggles[i]->onValueChanged.add(*this, [this, day](bool on) { OnDayToggle(day, on); });
        // A toggle without a "Text" child, or whose child has no label, still works; it only gets
        // no caption.
        auto* text = toggles[i]->gameObject().find("Text");
        if (auto* label = text ? text->getComponent<engine::Label>() : nullptr)
            label->setText(Locale::getValue("EVENT.SHORT_MISSION_DAY", std::to_string(day)));
    }
    _scoreClaimBtn->onClick.add(*this, [this] { OnClickScoreClaim(); });
    _allClearBtn->onClick().add(*this, [this] { OnClickAllClear(); });
}

void PanelShortEventMission::OnDayToggle(int day, bool isOn) {
    // Changing days can report twice, for the toggle going off and for the one going on. Only the
    // latter sets the day and redraws.
    if (!isOn) return;
    _day = day;
    Build();
}

void PanelShortEventMission::OnActivate() {
    UIPanel::OnActivate();
    auto event = EventDataSet::GetEventByType(GameEventType::ShortEvent);
    _contentId = event ? event->content_id : 0;
    auto toggles = _dayToggleList.all();
    // The day is checked against the toggles because it is used as an index. The toggle is set
    // silently, as its listener would call Build and the tab would be drawn twice.
    if (_day >= 1 && _day <= static_cast<int>(toggles.size()))
        toggles[static_cast<size_t>(_day - 1)]->setOnSilently(true);
    Build();
    if (!_subscribed) {
        MM::sub(MMKey::EventShortMissionClear, this, &PanelShortEventMission::Build);
        _subscribed = true;
    }
}

void PanelShortEventMission::OnDeactivate() {
    // Undoes the subscription of OnActivate and clears the flag, so that the next activation
    // subscribes again.
    if (_subscribed) {
        MM::unsub(MMKey::EventShortMissionClear, this, &PanelShortEventMission::Build);
        _subscribed = false;
    }
    UIPanel::OnDeactivate();
}

void PanelShortEventMission::Build() {
    // Runs on activation, on a day change, after claims and on the clear message, so it reads
    // everything afresh from the shared data.
    BuildScore();
    BuildScroll();
    bool on = MissionDataSet::CanClearShortEvent;
    _allClearBtn->button().interactable = on;
    _allClearBtn->EnableSettingActive(on);
}

engine::Ref<EventShortScoreModel> PanelShortEventMission::NextScoreRow() const {
    auto state = EventDataSet::_playerEventShort;
    // score_reward is the last step claimed. With 2 claimed, or 0 without a record, the row asked
    // for is that of step 3 or step 1. The final 1 asks for the step's first reward, whose score
    // is the goal; a null result means that there is no next step.
    int next = (state ? state->score_reward : 0) + 1;
    return EventDataSet::GetEventShortScoreModel(_contentId, next, 1);
}

void PanelShortEventMission::BuildScore() {
    auto state = EventDataSet::_playerEventShort;
    int score = state ? state->score : 0;
    _scoreText->setText(ZUtil::commaNotation(score));
    auto first = NextScoreRow();
    if (!first) {
        // Look 2 stands for no step left to claim.
        _scoreClaimSetting->active(2);
        _scoreReddot->setActive(false);
        return;
    }
    SlotResultRewardBtn* slots[] = {&*_scoreReward1, &*_scoreReward2, &*_scoreReward3};
    // One step has up to three rewards, numbered from 1, and the views of those it lacks are
    // hidden.
    for (int idx = 1; idx <= 3; ++idx) {
        auto row = EventDataSet::GetEventShortScoreModel(_contentId, first->day, idx);
        slots[idx - 1]->gameObject().setActive(row != nullptr);
        if (row) slots[idx - 1]->BuildInfo(row->reward_type, row->reward_id, BBNumber(row->reward_value));
    }
    _goalText->setText(Locale::get("EVENT.SHORT_MISSION_POINT"));
    _goalCountText->setText(progressText(score, first->score));
    // Reaching the goal exactly is enough. With a goal of 100, a score of 80 gives look 0 and no
    // red dot, while 100 gives look 1 with the dot.
    bool reached = score >= first->score;
    _scoreClaimSetting->active(reached ? 1 : 0);
    _scoreReddot->setActive(reached);
}

void PanelShortEventMission::OnClickScoreClaim() {
    auto first = NextScoreRow();
    auto state = EventDataSet::_playerEventShort;
    int score = state ? state->score : 0;
    // BuildScore changes only the claim button's look, so a tap can arrive before the goal is met
    // or after the last step; it ends here without a request.
    if (!first || score < first->score) return;
    auto self = handle<PanelShortEventMission>();
    EventLogic::GetShortScoreReward(_day, [self](std::vector<ResultItemRef> lines) {
        showRewardList(lines, true);
        MM::pub(MMKey::EventShortScoreReward);
        // After the claim the next step is another one, so the rewards, goal and red dot are drawn
        // again if the panel still exists.
        if (auto* panel = self.tryGet()) panel->Build();
    });
}

void PanelShortEventMission::BuildScroll() {
    _params.clear();
    // Without a current short event the params stay empty and the list is built with no missions,
    // which clears the old rows.
    auto row = EventDataSet::getNowShortModel();
    if (row)
        for (auto& mission : SortedMissions(row->id, _day))
            if (mission) _params.push_back(SlotShortEventMission::MakeParam(mission));
    _scroll->build(rowCount(), 0);
}

void PanelShortEventMission::OnClickAllClear() {
    // As with the other claims, the handle lets the rewards show even if the panel has gone by the
    // time of the reply.
    auto self = handle<PanelShortEventMission>();
    EventLogic::shortMissionAllClear([self] {
        showRewardList(MissionDataSet::RewardList, false);
        if (auto* panel = self.tryGet()) panel->Build();
    });
}

}  // namespace features
