/*
 * Shows a timed mission event and lets the player claim its rewards. The panel resolves the
 * event's model and the player's state from PeriodMissionDataSet, then fills the score track, the
 * day tabs and a recycled list of detail rows; a slot looks up its own player state when it is
 * activated. Claims go through PeriodMissionLogic, and a single claim's callback publishes a
 * message that the panel, subscribed between OnActivate and OnDeactivate, answers by reading the
 * store again and redrawing. Claiming a whole day skips the message and refreshes the panel
 * directly.
 */
#include "features/missions/period/PanelPeriodMission.h"

#include <algorithm>

#include "engine/layout/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/data/BattleParse.h"
#include "features/missions/MissionRewards.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using PeriodMissions = PeriodMissionDataSet;

// ----- Detail slot ----------------------------------------------------------------------------------------------

ParamRef SlotPeriodMissionDetail::MakeParam(const Ref<PeriodMissionDetailModel>& row) {
    auto p = makeParam();
    // OnActivate reads the row back under this same key and type; if the two drift apart it gets
    // null and hides the slot.
    p->set("detailModel", row);
    return p;
}

void SlotPeriodMissionDetail::OnCreate() {
    CustomSlotInterface::OnCreate();
    _slotReward->OnCreate();
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetReward(); });
}

void SlotPeriodMissionDetail::OnActivate(const UIParam& param) {
    // A row can be filled before its set-up has run, so the set-up runs here first; otherwise the
    // claim button would have no handler.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _detailModel = param.getOr<Ref<PeriodMissionDetailModel>>("detailModel", nullptr);
    if (_detailModel) {
        _playerMission = PeriodMissions::GetPlayerMission(_detailModel->period_mission_id);
        _playerCount = PeriodMissions::GetPlayerCount(_detailModel->period_mission_id, _detailModel->objective);
        _playerDetail =
            PeriodMissions::GetPlayerDetail(_detailModel->period_mission_id, _detailModel->day, _detailModel->id);
    }
    // The player's mission is not part of this check: a row without it is still drawn, and a tap
    // on its claim answers that the time is over.
    if (!_detailModel || !_playerCount || !_playerDetail) {
        Log::w("[SlotPeriodMission] OnActivate - detailModel or playerCount or playerDetail is null");
        gameObject().setActive(false);
        return;
    }
    Build();
}

// For a Check objective both numbers come from the state alone, so the stored count is ignored. A
// counter at 12 of 10 reads 12/10 while its bar stops at full.
std::string SlotPeriodMissionDetail::CountText(ObjectiveType type, int64_t count, int64_t target, MissionState state) {
    if (type == ObjectiveType::Check) return state == MissionState::Ready ? "0/1" : "1/1";
    return ZUtil::commaNotation(count) + "/" + ZUtil::commaNotation(target);
}

float SlotPeriodMissionDetail::CountFraction(ObjectiveType type, int64_t count, int64_t target, MissionState state) {
    if (type == ObjectiveType::Check) return state == MissionState::Ready ? 0.f : 1.f;
    // A target of 0 is met at once; the bar never divides by it.
    if (target <= 0) return 1.f;
    // The division runs in double because both values are 64-bit, and narrows to float afterwards.
    // A count of 30 for a target of 40 gives 0.75; 50 for 40 gives 1.25 and is clamped to 1.
    return std::clamp(static_cast<float>(static_cast<double>(count) / static_cast<double>(target)), 0.f, 1.f);
}

// Dereferences the model, count and detail state without checks, so it may run only after
// OnActivate has found all three.
void SlotPeriodMissionDetail::Build() {
    auto& row = *_detailModel;
    _slotReward->BuildInfo(row.reward_type, row.reward_id, BBNumber(row.reward_value));
    _descText->setText(MissionDataSet::GetObjectiveDesc(row.objective, row.objective_value));
    _scoreText->setText(ZUtil::commaNotation(row.reward_score));
    auto type = MissionDataSet::GetObjectiveType(row.objective);
    auto state = _playerDetail->state;
    _countText->setText(CountText(type, _playerCount->count, row.objective_value, state));
    _countSlider->setValue(CountFraction(type, _playerCount->count, row.objective_value, state));
    _stateTypeSetting->active(state);
}

void SlotPeriodMissionDetail::OnClickGetReward() {
    if (!_detailModel || !_playerDetail) return;
    // The end of the event is tested before the state, so after it even a claimed or unfinished
    // row answers that the time is over.
    if (!_playerMission || !_playerMission->IsActive()) {
        UIManager::playToast(Locale::get("SERVER_period_mission_time_over"));
        return;
    }
    switch (_playerDetail->state) {
        case MissionState::Ready:
            UIManager::playToast(Locale::get("SERVER_mission_cannot_clear"));
            return;
        case MissionState::Clear:
            UIManager::playToast(Locale::get("SERVER_mission_already_clear"));
            return;
        case MissionState::CanClear:
            // The callback captures nothing from the slot, because the list may have given this
            // row to another mission by the time the answer arrives. The redraw comes from the
            // panel, which listens for the published message.
            PeriodMissionLogic::ClearDetail(_detailModel->period_mission_id, _detailModel->day, _detailModel->id,
                                            [](const auto& lines) {
                                                showMissionRewards(lines, false);
                                                MM::pub(MMKey::PeriodMissionDetailClear);
                                            });
            return;
    }
}

// ----- Score slot -----------------------------------------------------------------------------------------------

void SlotPeriodMissionScore::OnCreate() {
    _slotReward->OnCreate();
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetReward(); });
}

// A step with no model or no player state hides its slot. Showing it again at the end is needed
// because the panel hides every score slot before it activates the ones in use.
void SlotPeriodMissionScore::OnActivate(const Ref<PeriodMissionScoreModel>& step) {
    _scoreModel = step;
    _playerPeriodMission = step ? PeriodMissions::GetPlayerMission(step->period_mission_id) : nullptr;
    if (!_scoreModel || !_playerPeriodMission) {
        Log::w("[SlotPeriodScore] OnActivate() - _scoreModel or _playerPeriodMission is null");
        gameObject().setActive(false);
        return;
    }
    Build();
    gameObject().setActive(true);
}

void SlotPeriodMissionScore::Build() {
    auto& step = *_scoreModel;
    auto& p = *_playerPeriodMission;
    _scoreText->setText(ZUtil::commaNotation(step.score));
    // Claimed steps are tracked by the highest claimed id, so ids must rise along the track. With
    // get_score_id 2 and a score of 50, step 3 at 40 can be claimed, while steps 1 and 2 show as
    // already taken.
    _canReward = p.get_score_id < step.id && p.score >= step.score;
    _getRewardBtn->gameObject().setActive(_canReward);
    _alreadyGetObj->setActive(p.get_score_id >= step.id);
    _slotReward->BuildInfo(step.reward_type, step.reward_id, BBNumber(step.reward_value));
}

float SlotPeriodMissionScore::GaugeShare(int64_t threshold, int64_t totalScore) {
    // A total below 1 is raised to 1, so an event without scores does not divide by zero. A
    // threshold of 30 in a total of 120 sits at 0.25.
    return std::clamp(static_cast<float>(threshold) / static_cast<float>(std::max<int64_t>(1, totalScore)), 0.f, 1.f);
}

void SlotPeriodMissionScore::PlaceOnGauge(float share) {
    // Anchor and pivot take the same share, and the x offset is zeroed so that the two points
    // coincide. On a parent 400 wide, a slot 80 wide with share 0.25 has its pivot at 100 and
    // spans 80 to 160; with share 1 it spans 320 to 400. The y values stay as the layout set them.
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
        rect->setAnchors({share, rect->anchorMin().y}, {share, rect->anchorMax().y});
        rect->setPivot({share, rect->pivot().y});
        rect->setAnchoredPosition({0, rect->anchoredPosition().y});
    }
    // For a mark parented to the slot, the same share of the slot's width leads back to the pivot:
    // 80 + 0.25 * 80 = 100, the step's exact point on the gauge.
    if (auto* mark = _markObj->getComponent<engine::RectTransform>()) {
        mark->setAnchors({share, mark->anchorMin().y}, {share, mark->anchorMax().y});
        mark->setAnchoredPosition({0, mark->anchoredPosition().y});
    }
}

void SlotPeriodMissionScore::OnClickGetReward() {
    if (!_scoreModel || !_canReward) return;
    // The step is copied and the slot held by handle, since the slot may show another step or be
    // gone when the answer arrives.
    auto step = _scoreModel;
    engine::Handle<SlotPeriodMissionScore> self = handle<SlotPeriodMissionScore>();
    PeriodMissionLogic::ScoreReward(step->period_mission_id, step->id, [self, step] {
        if (auto* s = self.tryGet()) {
            // The state is fetched again because the data set stores a new object for each update,
            // which leaves the slot's old reference with the old score and claimed id.
            s->_playerPeriodMission = PeriodMissions::GetPlayerMission(step->period_mission_id);
            if (s->_playerPeriodMission) {
                platform::PluginManager::LogEvent(
                    "7Dmission_reward_" + std::to_string(s->_playerPeriodMission->get_score_id), false);
                s->Build();
            }
        }
        // This stands outside the handle check, so the reward is shown and the message sent even
        // if the slot no longer exists.
        showMissionRewards(
            {foundation::ResultItemUtil::MakeResultItem(step->reward_type, step->reward_id, step->reward_value)}, true);
        MM::pub(MMKey::PeriodMissionScoreReward);
    });
}

// ----- Panel ----------------------------------------------------------------------------------------------------

void PanelPeriodMission::OnCreate() {
    PanelPageEvent::OnCreate();
    _clearAllBtn->onClick.add(*this, [this] { OnClickClearAll(); });
    if (_tempDetailSlot) _detailInterface.Init(*_detailScroll, *_tempDetailSlot, 10);
    _detailScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotPeriodMissionDetail>();
        // The index is checked against _rows, which BuildDetail replaces before it tells the list
        // its new size.
        if (!slot || i < 0 || i >= static_cast<int>(_rows.size())) return;
        row.setActive(true);
        slot->OnActivate(*SlotPeriodMissionDetail::MakeParam(_rows[static_cast<size_t>(i)]));
    };
    for (auto& [id, slot] : _slotScoreDic.items())
        if (auto* s = slot.tryGet()) s->OnCreate();
    // The day tabs are one row of tabs: choosing a day leaves it the only one chosen, and a tap on the chosen day
    // keeps it chosen.
    engine::ToggleGroup* dayTabs = nullptr;
    for (auto& [day, slot] : _slotDayDic.items()) {
        auto* s = slot.tryGet();
        if (!s) continue;
        // The first live tab supplies the group, placed on its parent, and the later tabs join
        // that same group.
        if (!dayTabs)
            if (auto* row = s->gameObject().parent()) dayTabs = &row->getOrAddComponent<engine::ToggleGroup>();
        if (dayTabs) s->_thisToggle->setGroup(dayTabs);
        s->_day = day;
        s->_selectedCb = [this](int d) { SelectDay(d); };
        engine::Handle<SlotPeriodMissionDay> tab = s->handle<SlotPeriodMissionDay>();
        // A change of day can report both the tab going off and the one coming on; only the latter
        // is passed on, so the details are built for the new day and not for the old one.
        s->_thisToggle->onValueChanged.add(*this, [tab](bool on) {
            if (auto* t = tab.tryGet(); on && t && t->_selectedCb) t->_selectedCb(t->_day);
        });
        s->_dayText->setText(Locale::getValue("PERIOD_MISSION.DAY", ZUtil::commaNotation(day)));
    }
    _remainTimer.setTickCallback([this] {
        _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _remainTimer.end_time()));
    });
    _remainTimer.setCompleteCallback([this] {
        // The copy keeps the event alive while OnActivate, which takes it by reference, runs.
        // Activating again once the time is up redraws the panel in its ended form.
        if (auto event = gameEvent) OnActivate(event);
    });
    for (int d = 1; d <= PeriodMissions::MAX_DAY; ++d) _canClearDayDic.set(d, false);
}

void PanelPeriodMission::OnActivate(const Ref<GameEvent>& event) {
    _model = event ? PeriodMissions::GetModel(event->content_id) : nullptr;
    _playerPeriodMission = _model ? PeriodMissions::GetPlayerMission(_model->id) : nullptr;
    // The claimable marks must be computed before BuildDayTabs, which draws the dots from them.
    // Without a model every day becomes false, which clears the marks of an event shown earlier.
    for (int d = 1; d <= PeriodMissions::MAX_DAY; ++d) RecomputeDay(d);
    _currentDay = _playerPeriodMission ? _playerPeriodMission->GetCurrentDay() : 1;
    BuildInfo();
    BuildScore();
    BuildDayTabs();
    // The countdown's end runs this again; the handlers are subscribed once however often it runs.
    if (!_subscribed) {
        MM::sub(MMKey::PeriodMissionDetailClear, this, &PanelPeriodMission::RefreshAfterClear);
        MM::sub(MMKey::PeriodMissionScoreReward, this, &PanelPeriodMission::OnScoreReward);
        _subscribed = true;
    }
    PanelPageEvent::OnActivate(event);
}

void PanelPeriodMission::AfterActivate() {
    try {
        // A tab that is already on is left alone and so would not trigger SelectDay; the direct
        // BuildDetail call fills the list in that case too.
        if (auto* tab = _slotDayDic.find(_currentDay); tab && !tab->_thisToggle->isOn()) tab->_thisToggle->setOn(true);
        BuildDetail();
    } catch (const std::exception& e) {
        Log::w(fmt::format("PanelPeriodMission.AfterActivate BuildDetail exception: {}", e.what()));
    }
}

void PanelPeriodMission::OnDeactivate() {
    PanelPageEvent::OnDeactivate();
    // A timer left running could complete while the panel is hidden, and its callback would
    // activate the panel again.
    _remainTimer.tickOff();
    if (_subscribed) {
        MM::unsub(MMKey::PeriodMissionDetailClear, this, &PanelPeriodMission::RefreshAfterClear);
        MM::unsub(MMKey::PeriodMissionScoreReward, this, &PanelPeriodMission::OnScoreReward);
        _subscribed = false;
    }
}

// Caches whether the day has a reward waiting. A missing model or a day without player states
// counts as none.
void PanelPeriodMission::RecomputeDay(int day) {
    bool any = false;
    if (_model)
        if (auto states = PeriodMissions::GetPlayerDetailList(_model->id, day))
            for (auto& s : *states) any = any || s->state == MissionState::CanClear;
    _canClearDayDic.set(day, any);
}

bool PanelPeriodMission::CanClearDay(int day) const { return _canClearDayDic.get(day, false); }

void PanelPeriodMission::BuildInfo() {
    if (!_model) return;
    _titleText->setText(PeriodMissions::GetTitle(_model->id));
    int64_t end = _playerPeriodMission ? _playerPeriodMission->end_at : 0;
    // With less than 1 left the timer is stopped rather than set: its completion calls OnActivate,
    // which leads back here, so starting it on a passed end could repeat without stopping.
    if (TimeControl::getRemainTime(end) < 1) {
        _remainTimer.tickOff();
        _remainTimeText->setText("-");
        _endObj->setActive(true);
        return;
    }
    _remainTimer.setTime(end);
    _endObj->setActive(false);
    // The text is written at once so that it does not wait for the first tick.
    _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, end));
}

void PanelPeriodMission::BuildScore() {
    if (!_model || !_playerPeriodMission) return;
    _totalScoreText->setText(ZUtil::commaNotation(_playerPeriodMission->score));
    int total = PeriodMissions::GetTotalScore(_model->id);
    // The range is at least 1 wide, the same floor GaugeShare uses, so the fill and the step
    // positions share one scale.
    _scoreSlider->setRange(0, static_cast<float>(std::max(1, total)));
    _scoreSlider->setValue(static_cast<float>(_playerPeriodMission->score));
    auto steps = PeriodMissions::GetScoreModelList(_model->id);
    if (!steps) {
        Log::w("[PopupPeriodMission] scoreModelList is null");
        return;
    }
    // Slots are hidden first because the layout may list more of them than this event has steps;
    // OnActivate shows those that are used.
    for (auto& [id, slot] : _slotScoreDic.items())
        if (auto* s = slot.tryGet()) s->gameObject().setActive(false);
    // Each step stands under the point of the gauge that its score fills to.
    for (auto& step : *steps)
        if (auto* s = _slotScoreDic.find(step->id)) {
            s->OnActivate(step);
            s->PlaceOnGauge(SlotPeriodMissionScore::GaugeShare(step->score, total));
        }
}

void PanelPeriodMission::BuildDayTabs() {
    // Locks follow the day the event has reached, not the tab the player chose. On day 3 tabs 4
    // and up are locked, and their dots stay off even if something there is claimable.
    int current = _playerPeriodMission ? _playerPeriodMission->GetCurrentDay() : 1;
    for (auto& [day, slot] : _slotDayDic.items()) {
        auto* s = slot.tryGet();
        if (!s) continue;
        s->_lockObj->setActive(current < day);
        s->_reddotObj->setActive(current >= day && CanClearDay(day));
    }
}

void PanelPeriodMission::SelectDay(int day) {
    _currentDay = day;
    BuildDetail();
}

void PanelPeriodMission::BuildDetail() {
    if (!_tempDetailSlot) {
        Log::w("PanelPeriodMission.BuildDetail: _tempDetailSlot is null");
        return;
    }
    if (!_model) return;
    auto rows = PeriodMissions::GetDetailModelList(_model->id, _currentDay);
    if (!rows) {
        Log::w("[PopupPeriodMission] detailModelList is null");
        return;
    }
    Log::d(fmt::format("PanelPeriodMission.BuildDetail: modelId={} currentDay={} detailCount={}", _model->id,
                       _currentDay, rows->size()));
    auto stateOf = [this](const Ref<PeriodMissionDetailModel>& r) {
        auto s = PeriodMissions::GetPlayerDetail(_model->id, r->day, r->id);
        // A detail without player state sorts as Ready.
        return static_cast<int>(s ? s->state : MissionState::Ready);
    };
    _rows = *rows;
    // Rows are ordered by the numeric value of their state, and the stable sort keeps the table's
    // order among equals. It works on a copy, so the data set's order is untouched.
    stableSort(_rows, [&](auto& a, auto& b) { return stateOf(a) < stateOf(b); });
    _detailScroll->build(static_cast<int>(_rows.size()));
}

// Runs after a detail claim. The mark of the chosen day is recomputed before the tabs are drawn
// from it, and the mission is fetched again because the score track reads its score.
void PanelPeriodMission::RefreshAfterClear() {
    if (!_model) return;
    _playerPeriodMission = PeriodMissions::GetPlayerMission(_model->id);
    RecomputeDay(_currentDay);
    BuildDetail();
    BuildScore();
    BuildDayTabs();
}

// Claiming a step changes no detail state, so the list and the day marks are left as they are.
void PanelPeriodMission::OnScoreReward() {
    if (!_model) return;
    _playerPeriodMission = PeriodMissions::GetPlayerMission(_model->id);
    BuildScore();
}

void PanelPeriodMission::OnClickClearAll() {
    if (!_model) return;
    if (!_playerPeriodMission || !_playerPeriodMission->IsActive()) {
        UIManager::playToast(Locale::get("SERVER_period_mission_time_over"));
        return;
    }
    // Asks the store rather than the cached day marks, which are recomputed only on activation and
    // after a claim.
    bool any = false;
    if (auto states = PeriodMissions::GetPlayerDetailList(_model->id, _currentDay))
        for (auto& s : *states) any = any || s->state == MissionState::CanClear;
    if (!any) {
        UIManager::playToast(Locale::get("MISSION.CANNOT_ALL_RECEIVE"));
        return;
    }
    // The refresh is a detail claim's: the shown day's claimable mark follows the store, the other days' marks wait
    // for the panel's next showing.
    PeriodMissionLogic::ClearDetailAll(_model->id, _currentDay, [this](const auto& lines) {
        // No message is published on this path, so the panel has to refresh itself here.
        RefreshAfterClear();
        showMissionRewards(lines, false);
    });
}

}  // namespace features
