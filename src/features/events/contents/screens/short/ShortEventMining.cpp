/*
 * Runs the short event's mining game: a grid of numbered tiles dug with tickets, floor by floor,
 * by hand or in an automatic run. A dig goes through EventLogic, its find is shown in a popup, and
 * EventShortMiniGame is then published so that the shown grid rebuilds from
 * EventDataSet::_playerEventShort. The automatic run is a chain: StartAuto digs one tile,
 * AfterAutoOpen shows the find and starts a wait, and AutoOpen closes the find and calls StartAuto
 * again. The chain shares one flag, _isAuto, and whoever wants it to end clears that flag.
 */
#include "features/events/contents/screens/short/ShortEventMining.h"

#include <algorithm>

#include "features/events/framework/logic/EventLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {
bool hasTicket() {
    auto state = EventDataSet::_playerEventShort;
    return state && state->mini_game_ticket >= 1;
}

void showLine(const foundation::ResultItemRef& line) {
    UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
}

/// After a failed dig, once the event was asked again: the grid and the popup's tickets show the servers' record.
void redrawAfterFailure() { MM::pub(MMKey::EventShortMiniGame); }
}  // namespace

void ShowMiningFind(const foundation::ResultItemRef& line) {
    // A null line is an ordinary result: the dig gave no reward line, and a one-button message is
    // shown instead of the reward list.
    if (line) return showLine(line);
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::Yes, Locale::get("EVENT.SHORT_PORTAL_DESC")));
}

// ---- a tile ----

void ObjEventShortMiniGame::OnCreate(int objId) {
    _objId = objId;
    _objBtn->onClick.add(*this, [this] { OnclickThisBtn(); });
}

void ObjEventShortMiniGame::SetOpen(bool open) {
    // Flag and look change together here: type 1 is the open look, 0 the closed one.
    _isOpened = open;
    _openTypeSetting->active(open ? 1 : 0);
}

void ObjEventShortMiniGame::OnclickThisBtn() {
    if (_isOpened) return;
    if (!hasTicket()) return UIManager::playToast(Locale::get("SERVER_lack_resource"));
    // If the tile is destroyed before the reply, the find is still shown, so the player does not
    // miss what the ticket brought.
    auto self = handle<ObjEventShortMiniGame>();
    EventLogic::EventShortMiniGameOpen(
        _objId,
        [self](foundation::ResultItemRef line) {
            if (auto* tile = self.tryGet())
                tile->AfterOpen(line);
            else
                ShowMiningFind(line);
        },
        &redrawAfterFailure);
}

void ObjEventShortMiniGame::AfterOpen(const foundation::ResultItemRef& line) {
    ShowMiningFind(line);
    // Only the flag is set here. The open look comes from the message below, when the grid's Build
    // calls SetOpen for each tile in the record.
    _isOpened = true;
    MM::pub(MMKey::EventShortMiniGame);
}

// ---- the grid ----

int SlotShortEventMiniGameMining::NextAutoTile(const std::vector<int>& opened) {
    // Picks the lowest closed tile: with 1, 2 and 4 opened it returns 3. The last tile is returned
    // without being looked up, so a full grid would also give TileCount; StartAuto rules that case
    // out first.
    for (int tile = 1; tile < TileCount; ++tile)
        if (std::find(opened.begin(), opened.end(), tile) == opened.end()) return tile;
    return TileCount;
}

void SlotShortEventMiniGameMining::OnCreate() {
    SlotShortEventMiniGame::OnCreate();
    _nextFloorBtn->onClick().add(*this, [this] { OnClickNextFloor(); });
    _topFloorTypeSetting->active(0);
    // Until BuildNextFloor has read a record and a row, the next floor button does nothing.
    _enableNextFloor = _isTopFloor = false;
    // A tile's number is its key in the layout's map, and the record's obj_opened uses the same
    // numbers.
    for (auto& [number, tile] : _objDic.items())
        if (auto* t = tile.tryGet()) t->OnCreate(number);
    for (auto* slot : {&*_rewardSlot1, &*_rewardSlot2, &*_rewardSlot3})
        if (!slot->isInit) slot->OnCreate();
    _autoBtn->onClick().add(*this, [this] { OnClickAutoBtn(); });
    _autoBtn->EnableSettingActive(true);
    _autoStopDimBtn->onClick.add(*this, [this] { OnClickAutoStop(); });
    _autoStopDimBtn->gameObject().setActive(false);
}

void SlotShortEventMiniGameMining::OnActivate() {
    SlotShortEventMiniGame::OnActivate();
    Build();
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::EventShortMiniGame, this, &SlotShortEventMiniGameMining::Build);
    }
}

void SlotShortEventMiniGameMining::OnDeactivate() {
    SlotShortEventMiniGame::OnDeactivate();
    // Leaving the popup ends an auto run at its next step, so that it spends no tickets and raises no finds over
    // the screens the player went on to: each step also closes the open reward list and common popup, which there
    // would be those screens' own.
    _isAuto = false;
    // This return comes after _isAuto is cleared, so a run ends even if nothing was subscribed.
    if (!_subscribed) return;
    _subscribed = false;
    MM::unsub(MMKey::EventShortMiniGame, this, &SlotShortEventMiniGameMining::Build);
}

void SlotShortEventMiniGameMining::Build() {
    auto state = _playerEventShort();
    // Without a record the text shows floor 0, and the three builders below return early, leaving
    // their parts as they were.
    _floorText->setText(Locale::getValue("EVENT.SHORT_CURRENT_STAGE", ZUtil::commaNotation(state ? state->floor : 0)));
    BuildNextFloor();
    BuildMiniGame();
    BuildReward();
}

void SlotShortEventMiniGameMining::BuildNextFloor() {
    auto state = _playerEventShort();
    auto row = _model();
    if (!state || !row) return;
    // The top floor is found by a missing row: on floor 5, no row for floor 6 makes it the top.
    // Otherwise one of the four reward flags is enough to let the player go on.
    auto next = EventDataSet::GetEventShortFloorModel(row->mini_game_content_id, state->floor + 1);
    _isTopFloor = !next;
    if (next) {
        _enableNextFloor = state->got_reward_1 || state->got_reward_2 || state->got_reward_3 || state->got_reward_4;
        _nextFloorBtn->EnableSettingActive(_enableNextFloor);
        _nextFloorText->setText(Locale::get("EVENT.SHORT_NEXT_FLOOR"));
    } else {
        _nextFloorText->setText(Locale::get("EVENT.SHORT_LOOP"));
    }
}

void SlotShortEventMiniGameMining::BuildMiniGame() {
    auto state = _playerEventShort();
    if (!state) return;
    // Only opens tiles and never closes any; closing them for a new floor is left to
    // ResetMiniGame.
    for (int number : state->obj_opened)
        if (auto* tile = _objDic.find(number)) tile->SetOpen(true);
}

void SlotShortEventMiniGameMining::BuildReward() {
    auto state = _playerEventShort();
    auto row = _model();
    if (!state || !row) return;
    SlotResultRewardBtn* slots[] = {&*_rewardSlot1, &*_rewardSlot2, &*_rewardSlot3};
    UITypeSetting* marks[] = {&*_rewardTypeSetting1, &*_rewardTypeSetting2, &*_rewardTypeSetting3};
    for (int idx = 1; idx <= 3; ++idx) {
        // Slots count from 1 in the data and from 0 in the arrays. Without a row a slot keeps what
        // it showed, but its mark is still updated.
        if (auto special = EventDataSet::GetEventShortMiniGameRewardSpecialModelList(row->mini_game_content_id,
                                                                                     state->floor, idx)) {
            slots[idx - 1]->BuildInfo(special->reward_type, special->reward_id, BBNumber(special->reward_value));
            slots[idx - 1]->gameObject().setActive(true);
        }
        marks[idx - 1]->active(state->gotReward(idx) ? 1 : 0);
    }
}

void SlotShortEventMiniGameMining::OnClickNextFloor() {
    if (!_enableNextFloor || _isTopFloor) return;
    auto self = handle<SlotShortEventMiniGameMining>();
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::YesOrNo, Locale::get("EVENT.NEXT_FLOOR_DESC"), [self] {
                        // The floor is read when the player confirms, not when the question was
                        // raised, so the request carries the record's current floor.
                        auto state = EventDataSet::_playerEventShort;
                        if (!state) return;
                        EventLogic::EventShortMiniGameNextFloor(state->floor, [self](foundation::ResultItemRef line) {
                            if (auto* slot = self.tryGet())
                                slot->AfterNextFloor(line);
                            else if (line)
                                showLine(line);
                        });
                    }));
}

void SlotShortEventMiniGameMining::AfterNextFloor(const foundation::ResultItemRef& line) {
    if (line) showLine(line);
    Build();
    // Comes after Build, so the grid ends with every tile closed.
    ResetMiniGame();
}

void SlotShortEventMiniGameMining::ResetMiniGame() {
    for (auto& [number, tile] : _objDic.items())
        if (auto* t = tile.tryGet()) t->SetOpen(false);
}

void SlotShortEventMiniGameMining::OnClickAutoBtn() {
    // A tap during a run is ignored, so a second chain of steps does not start beside the first.
    if (!_isAuto) StartAuto();
}

// Clears the flag and nothing else. A dig already sent still finishes and shows its find, and the
// cover stays until AutoOpen sees the flag and calls StopAuto.
void SlotShortEventMiniGameMining::OnClickAutoStop() { _isAuto = false; }

void SlotShortEventMiniGameMining::StartAuto() {
    // Each step checks the record afresh, so the run ends by itself when the tickets run out or
    // the grid is full. The same check handles a first tap that cannot dig.
    auto state = _playerEventShort();
    if (!state || state->mini_game_ticket < 1 || static_cast<int>(state->obj_opened.size()) >= TileCount)
        return StopAuto();
    _isAuto = true;
    _autoStopDimBtn->gameObject().setActive(true);
    _autoBtn->EnableSettingActive(false);
    auto self = handle<SlotShortEventMiniGameMining>();
    EventLogic::EventShortMiniGameOpen(
        NextAutoTile(state->obj_opened),
        [self](foundation::ResultItemRef line) {
            if (auto* slot = self.tryGet())
                slot->AfterAutoOpen(line);
            else
                ShowMiningFind(line);
        },
        // A failed opening ends the run, so the cover does not stay over the grid.
        [self] {
            if (auto* slot = self.tryGet()) slot->StopAuto();
            redrawAfterFailure();
        });
}

void SlotShortEventMiniGameMining::AfterAutoOpen(const foundation::ResultItemRef& line) {
    ShowMiningFind(line);
    // Published before the wait, so the opened tile and the new ticket count show while the find
    // is on screen.
    MM::pub(MMKey::EventShortMiniGame);
    auto self = handle<SlotShortEventMiniGameMining>();
    // The wait runs on the game's root, so closing the popup neither pauses nor ends the run.
    if (auto* root = startup::GameMain::instance)
        root->startRoutine(AutoOpen(self));
    else
        startRoutine(AutoOpen(self));
}

engine::Routine SlotShortEventMiniGameMining::AutoOpen(engine::Handle<SlotShortEventMiniGameMining> self) {
    // The handle is passed by value and lives in the coroutine, because the slot may be destroyed
    // during the wait. The popups are hidden before the slot is looked up, so the find closes even
    // when the slot is gone.
    co_await engine::seconds(AutoWaitSeconds);
    UIManager::hide(UI::Type::RewardList);
    UIManager::hide(UI::Type::CommonPopup);
    auto* slot = self.tryGet();
    if (!slot) co_return;
    if (slot->_isAuto)
        slot->StartAuto();
    else
        slot->StopAuto();
}

void SlotShortEventMiniGameMining::StopAuto() {
    // Undoes what StartAuto set up: flag, cover and button. It also runs when no run was started,
    // where it just sets the idle state again.
    _isAuto = false;
    _autoStopDimBtn->gameObject().setActive(false);
    _autoBtn->EnableSettingActive(true);
}

}  // namespace features
