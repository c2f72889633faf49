/*
 * Plays a dice board whose throws are decided by the reply. The thrown face passes from send to
 * PlayDice, then to ChangeDiceEyes, which tumbles the die, and on to MovePiece, which walks the
 * piece and shows the rewards. Both routines run on the game root and hold the board by handle, so
 * they end quietly if it is destroyed. _isPlaying is set when the tumble starts and cleared after
 * the walk. _currentPos keeps the starting cell during the walk and is then read again from the
 * stored game value.
 */
#include "features/events/contents/screens/minigame/SlotMiniGameBlueMarble.h"

#include "engine/animation/Tween.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/events/contents/screens/MiniGameRewardPopups.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {

constexpr int kFaces = 6;

int randomFace() {
    // Scales the random value to a face index from 0 to 5: 0.5 gives 3. The min keeps a value of
    // exactly 1 from giving 6, which is no face.
    return std::min(kFaces - 1, static_cast<int>(engine::Random::stream("minigame_dice").value() * kFaces));
}

}  // namespace

// ---- a cell ----

void SlotMiniGameBlueMarbleSpace::OnActivate(foundation::ResultItemTarget target, int id, const BBNumber& amount) {
    gameObject().setActive(true);
    showRewardCell(*_iconImage, *_amountText, target, id, amount);
}

void SlotMiniGameBlueMarbleSpace::BuildType(int look) {
    _look = look;
    _uiTypeSetting->active(look);
}

// ---- the board ----

void SlotMiniGameBlueMarble::OnCreate() {
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
    _onceBtn->onClick().add(*this, [this] { OnClickOnceBtn(); });
    _autoBtn->onClick.add(*this, [this] { OnClickAutoBtn(); });
    // The die's tumble: two quick turns with a hop, played again at every throw.
    auto target = _dice->handle();
    // The tween lasts 0.05 * 8 = 0.4 seconds, in step with the eight tumbling faces.
    auto tumble = engine::tween::value(_diceTweenManager->gameObject(), 0.f, 1.f, DICE_ANIMATION_TIME * kTumblingFaces,
                                       [target](float t) {
                                           // The tween may outlive the die, so the node is looked
                                           // up again at each update.
                                           auto* o = target.tryGet();
                                           if (!o) return;
                                           o->setLocalEulerAngles({0, 0, 720.f * t});
                                           // The half sine swells the die from 1 to 1.25 at t =
                                           // 0.5 and back to 1 at t = 1, so it ends at its normal
                                           // size. The rotation ends at 720 degrees, which looks
                                           // the same as none.
                                           float hop = 1.f + 0.25f * std::sin(3.14159265f * t);
                                           o->setLocalScale({hop, hop, 1});
                                       });
    tumble->easing = engine::Ease::OutSine;
    // Kept paused so the die rests until ChangeDiceEyes restarts it through _diceTweenManager.
    tumble->pause();
    auto& sparks = _diceParticleSystem->getOrAddComponent<engine::ParticleSystem>();
    // With no play on awake, no loop and no steady rate, the sparks come solely from the burst of
    // 16 when ChangeDiceEyes calls play.
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.2f;
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, 16}};
    sparks.startLifetime = {0.3f, 0.7f};
    sparks.startSpeed = {60, 140};
    sparks.startSize = {5, 10};
    sparks.startColor = engine::Color::hex(0xffe08a);
    sparks.colorTo = {1, 1, 1, 0};
    sparks.coneAngle = 180;
    sparks.maxParticles = 24;
    sparks.raycastTarget = false;
}

void SlotMiniGameBlueMarble::OnActivate(bool isSeasonal, int contentId) {
    SlotMiniGame::OnActivate(isSeasonal, contentId);
    showTicketIcon(*_onceImg, MiniGameType::BlueMarble);
    // The resting face is random and says nothing about the last throw; it also serves as the face
    // the first tumble must differ from.
    _currentEyes = randomFace();
    _currentPos = GetMiniGameValue();
    _diceTweenManager->DORewind();
    _diceTweenManager->DOPause();
    // A tumble broken off midway leaves the die turned and enlarged, so its pose is reset by hand
    // as well.
    _dice->setLocalEulerAngles({0, 0, 0});
    _dice->setLocalScale({1, 1, 1});
    BuildSlot();
    BuildButton();
    ShowFace(_currentEyes);
}

void SlotMiniGameBlueMarble::BuildSlot() {
    auto rows = EventDataSet::getMiniGameBlueMarble(_contentId);
    for (size_t i = 0; i < _spaceList.size(); ++i) {
        auto& cell = _spaceList[static_cast<long long>(i)];
        // The layout may hold more cells than the table has rows; the surplus cells are hidden.
        if (i >= rows.size()) {
            cell.gameObject().setActive(false);
            continue;
        }
        cell.OnActivate(rows[i]->rewardType, rows[i]->reward_id, BBNumber(rows[i]->reward_value));
        cell.BuildType(static_cast<int>(i) == GetPiecePosition(_currentPos) ? SlotMiniGameBlueMarbleSpace::Standing
                                                                            : SlotMiniGameBlueMarbleSpace::Plain);
    }
}

void SlotMiniGameBlueMarble::BuildButton() {
    int t = GetMiniGameTicketValue();
    _onceBtn->EnableSettingActive(t > 0);
    // Look 1 means no tickets and wins even while automatic play is on; otherwise 2 means
    // automatic play is on and 0 that it is off.
    _autoBtnUITypeSetting->active(t < 1 ? 1 : (_isAuto ? 2 : 0));
    _autoText->setText(Locale::get(_isAuto ? "EVENT.MINIGAME_AUTO_OFF" : "EVENT.MINIGAME_AUTO"));
}

void SlotMiniGameBlueMarble::ShowFace(int face) { _diceTypeSetting->active(std::clamp(face, 0, kFaces - 1)); }

int SlotMiniGameBlueMarble::GetPiecePosition(int cell, int cells) {
    // Guards the remainder below against division by zero on an empty board.
    if (cells <= 0) return 0;
    int i = cell % cells;
    // The remainder of a negative number is negative in C++, so it is lifted back into range: with
    // 20 cells, 23 gives 3 and -1 gives 19.
    return i < 0 ? i + cells : i;
}

int SlotMiniGameBlueMarble::GetPiecePosition(int cell) const {
    return GetPiecePosition(cell, static_cast<int>(_spaceList.size()));
}

std::vector<int> SlotMiniGameBlueMarble::TumblingFaces(int shownFace) {
    std::vector<int> faces;
    // Starting from the shown face makes the very first tumble a visible change too.
    int before = shownFace;
    for (int i = 0; i < kTumblingFaces; ++i) {
        int face = randomFace();
        while (face == before) face = randomFace();
        faces.push_back(face);
        before = face;
    }
    return faces;
}

void SlotMiniGameBlueMarble::send(void (SlotMiniGameBlueMarble::*after)(int)) {
    auto self = handle<SlotMiniGameBlueMarble>();
    EventLogic::blueMarble(
        _isSeasonal, _contentId,
        [self, after](int face) {
            if (auto* board = self.tryGet()) (board->*after)(face);
        },
        failedPlay());
}

void SlotMiniGameBlueMarble::Redraw() {
    _currentPos = GetMiniGameValue();
    BuildSlot();
    BuildButton();
}

void SlotMiniGameBlueMarble::OnClickOnceBtn() {
    if (refuseWhilePlaying() || refuseLackOfTickets(1)) return;
    send(&SlotMiniGameBlueMarble::PlayDice);
}

void SlotMiniGameBlueMarble::PlayDice(int face) {
    // Set before the routine starts, so the throw counts as running from here until MovePiece
    // clears it.
    _isPlaying = true;
    runOnGameRoot(ChangeDiceEyes(handle<SlotMiniGameBlueMarble>(), TumblingFaces(_currentEyes), face));
}

engine::Routine SlotMiniGameBlueMarble::ChangeDiceEyes(engine::Handle<SlotMiniGameBlueMarble> self,
                                                       std::vector<int> faces, int face) {
    auto* board = self.tryGet();
    if (!board) co_return;
    board->_diceTweenManager->DORestart();
    for (size_t i = 0; i < faces.size(); ++i) {
        // The board may be destroyed during a wait, so the handle is resolved again after each one
        // before the pointer is used.
        if (!(board = self.tryGet())) co_return;
        board->ShowFace(faces[i]);
        // The last tumbling face has no wait after it, and the thrown face follows at once: eight
        // faces make seven waits, 0.35 seconds in all.
        if (i + 1 < faces.size()) co_await engine::seconds(DICE_ANIMATION_TIME);
    }
    if (!(board = self.tryGet())) co_return;
    if (auto* sparks = board->_diceParticleSystem->getComponent<engine::ParticleSystem>()) sparks->play();
    // The face is an index from 0, so the piece walks one cell more than its value: face 3 moves
    // it 4 cells. Clamping keeps both the picture and the step count within the die.
    int shown = std::clamp(face, 0, kFaces - 1);
    board->ShowFace(shown);
    board->_currentEyes = shown;
    runOnGameRoot(MovePiece(self, shown + 1));
}

engine::Routine SlotMiniGameBlueMarble::MovePiece(engine::Handle<SlotMiniGameBlueMarble> self, int steps) {
    auto* board = self.tryGet();
    if (!board) co_return;
    // The walk counts from this fixed start and wraps through GetPiecePosition. On 20 cells,
    // starting at 18 with 4 steps, the piece passes 19, 0 and 1 and stands on 2.
    int from = board->_currentPos;
    for (int k = 0; k < steps; ++k) {
        if (!(board = self.tryGet())) co_return;
        auto cells = static_cast<long long>(board->_spaceList.size());
        // Leaves the loop rather than the routine, so the rewards still appear and _isPlaying is
        // still cleared.
        if (cells == 0) break;
        board->_spaceList[board->GetPiecePosition(from + k)].BuildType(SlotMiniGameBlueMarbleSpace::Plain);
        bool last = k + 1 == steps;
        board->_spaceList[board->GetPiecePosition(from + k + 1)].BuildType(last ? SlotMiniGameBlueMarbleSpace::Standing
                                                                                : SlotMiniGameBlueMarbleSpace::Passing);
        // The last cell is held slightly longer before the rewards: 4 steps take 3 * 0.15 + 0.2 =
        // 0.65 seconds.
        co_await engine::seconds(last ? PIECE_REST_TIME : PIECE_ANIMATION_TIME);
    }
    if (!(board = self.tryGet())) co_return;
    ShowRewardList();
    // The flag and the position are settled before the update is published, so its listeners find
    // the throw finished.
    board->_isPlaying = false;
    board->_currentPos = board->GetMiniGameValue();
    MM::pub(MMKey::EventMiniGameUpdate);
}

void SlotMiniGameBlueMarble::RequestAuto() { send(&SlotMiniGameBlueMarble::AfterAuto); }

void SlotMiniGameBlueMarble::AfterAuto(int face) {
    // PlayDice returns as soon as the animation has been started, so ContinueAuto runs while the
    // die is still tumbling.
    PlayDice(face);
    ContinueAuto();
}

void SlotMiniGameBlueMarble::OnClickRewardBtn() {
    UIManager::show(UI::Type::PopupToastInfoBlueMarbleReward, PopupToastInfoBlueMarbleReward::MakeParam(_contentId));
}

}  // namespace features
