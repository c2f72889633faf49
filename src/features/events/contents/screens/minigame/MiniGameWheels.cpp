/*
 * Runs the two prize wheels' panels from ticket click to shown reward. A play goes out through the
 * virtual request, and the reply's cell index returns to the member handler that was passed to
 * send. A manual play shows its rewards straight away. An automatic play restarts the kept spin
 * tween, whose end starts a second tween that lands on the drawn cell, and the end of that one
 * shows the rewards. _rewardId carries the drawn cell from the reply to the landing, and
 * _isPlaying covers the time between.
 */
#include "features/events/contents/screens/minigame/MiniGameWheels.h"

#include "engine/animation/Tween.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

SlotMiniGameWheel::SlotMiniGameWheel() {
    // Keys are cell indexes from 0, the same numbering the reply uses, so _rewardId can be looked
    // up here directly.
    for (int i = 0; i < PrizeWheel::kCells; ++i) _angleDataDic.set(i, PrizeWheel::AngleOf(i));
}

void SlotMiniGameWheel::OnCreate() {
    _onceBtn->onClick().add(*this, [this] { OnClickOnceBtn(); });
    _multiBtn->onClick().add(*this, [this] { OnClickMultiBtn(); });
    _rateBtn->onClick.add(*this, [this] { OnClickRateBtn(); });
    // Two full turns at an even pace, kept and played again for every spin.
    _wheelSequence = PrizeWheel::MakeSpin(*_wheelTransform, kFastTurns, kTurnSeconds);
    // Subscribed once, because the same tween is restarted for each spin; adding the handler in
    // WheelDirection would run the landing several times over.
    _wheelSequence->onComplete.add(*this, [this] { WheelDirectionFinish(); });
}

void SlotMiniGameWheel::OnActivate(bool isSeasonal, int contentId) {
    SlotMiniGame::OnActivate(isSeasonal, contentId);
    showTicketIcon(*_onceImg, gameType());
    showTicketIcon(*_multiImg, gameType());
    BuildSlot();
    BuildButton();
}

void SlotMiniGameWheel::BuildSlot() {
    auto list = cells();
    for (size_t i = 0; i < list.size(); ++i) {
        // Cells count from 0 and slot ids from 1, so the cell at index 0 takes row 1. A cell
        // without a row is hidden, and the loop goes on with the next.
        auto row = rowOf(static_cast<int>(i) + 1);
        if (!row) {
            list[i]->gameObject().setActive(false);
            continue;
        }
        list[i]->OnActivate(row->rewardType, row->reward_id, BBNumber(row->reward_value));
    }
}

void SlotMiniGameWheel::BuildButton() {
    int t = GetMiniGameTicketValue();
    _onceBtn->EnableSettingActive(t > 0);
    _multiBtn->EnableSettingActive(t > 9);
    if (tintsLack()) {
        // The tint thresholds mirror the enabling above: with 9 tickets x1 is enabled and
        // untinted, while x10 is disabled and tinted.
        _onceBtn->SetLackResourceColor(t < 1);
        _multiBtn->SetLackResourceColor(t < 10);
    }
    _autoText->setText(Locale::get(_isAuto ? "EVENT.MINIGAME_AUTO_OFF" : "EVENT.MINIGAME_AUTO"));
}

void SlotMiniGameWheel::send(bool useMulti, void (SlotMiniGameWheel::*after)(int)) {
    // The reply may arrive after the panel is gone, so the callback holds a handle and drops the
    // result when it no longer resolves.
    auto self = handle<SlotMiniGameWheel>();
    request(
        useMulti,
        [self, after](int cellIndex) {
            if (auto* wheel = self.tryGet()) (wheel->*after)(cellIndex);
        },
        failedPlay());
}

void SlotMiniGameWheel::OnClickOnceBtn() {
    if (refuseWhilePlaying() || refuseLackOfTickets(1)) return;
    send(false, &SlotMiniGameWheel::AfterResult);
}

void SlotMiniGameWheel::OnClickMultiBtn() {
    if (refuseWhilePlaying() || refuseLackOfTickets(10)) return;
    send(true, &SlotMiniGameWheel::AfterResult);
}

void SlotMiniGameWheel::AfterPlay(int cellIndex) {
    _rewardId = cellIndex;
    ShowRewardList();
    BuildButton();
    MM::pub(MMKey::EventMiniGameUpdate);
}

void SlotMiniGameWheel::RequestAuto() { send(false, &SlotMiniGameWheel::AfterAuto); }

void SlotMiniGameWheel::AfterAuto(int cellIndex) {
    _rewardId = cellIndex;
    // The spin starts first, so _isPlaying is already true when the update is published and
    // ContinueAuto runs. Neither of them waits for the landing.
    WheelDirection();
    MM::pub(MMKey::EventMiniGameUpdate);
    ContinueAuto();
}

void SlotMiniGameWheel::WheelDirection() {
    _isPlaying = true;
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_fortunewheel");
    _wheelSequence->restart();
}

void SlotMiniGameWheel::WheelDirectionFinish() {
    // An index outside the prepared cells has no entry, so its range is worked out on the spot.
    const auto* range = _angleDataDic.find(_rewardId);
    AngleData stop = range ? *range : PrizeWheel::AngleOf(_rewardId);
    float share = engine::Random::stream("minigame_wheel").value();
    // Picks a random point within the cell's range and adds a full turn, which leaves the stopping
    // place unchanged. With a range of 10 to 50 and a share of 0.25 the angle is 10 + 40 * 0.25 +
    // 360 = 380.
    float angle = stop.minValue + (stop.maxValue - stop.minValue) * share + 360.f;
    auto landing = PrizeWheel::Land(*_wheelTransform, angle, kLandSeconds);
    landing->onComplete.add(*this, [this] {
        ShowRewardList();
        // During automatic play the buttons are left as they are at a landing.
        if (!_isAuto) BuildButton();
        _isPlaying = false;
    });
}

void SlotMiniGameWheel::OnClickRateBtn() { ShowRate(gameType()); }

// ---- the two wheels ----

Ref<EventMiniGameSlotRow> SlotMiniGameRoulette::rowOf(int slotId) const {
    return EventDataSet::getMiniGameRoulette(_contentId, slotId);
}

void SlotMiniGameRoulette::request(bool useMulti, std::function<void(int)> cb, std::function<void()> failed) {
    EventLogic::roulette(_isSeasonal, _contentId, std::move(cb), useMulti, std::move(failed));
}

std::vector<SlotMiniGameRouletteReward*> SlotMiniGameMooncake::cells() const {
    // A vector of derived pointers does not convert to a vector of base pointers, so the list is
    // copied element by element.
    auto list = _rewardSlotList.all();
    return {list.begin(), list.end()};
}

Ref<EventMiniGameSlotRow> SlotMiniGameMooncake::rowOf(int slotId) const {
    return EventDataSet::getMiniGameMooncake(_contentId, slotId);
}

void SlotMiniGameMooncake::request(bool useMulti, std::function<void(int)> cb, std::function<void()> failed) {
    EventLogic::Mooncake(_isSeasonal, _contentId, std::move(cb), useMulti, std::move(failed));
}

}  // namespace features
