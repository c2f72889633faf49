/*
 * Runs the short event's bingo: cells that cost a ticket to open, and the board that draws them
 * with their lines, rewards and stickers. A tap goes from the cell to EventLogic, and whichever
 * way the reply falls, EventShortMiniGame is published. The board listens for that message while
 * it is shown and redraws from EventDataSet::_playerEventShort, the record that cells and board
 * both read. A cell keeps just its number and two flags, which the board sets before activating
 * it. EventShortStickerChange carries a floor number and puts that floor on view without opening
 * anything.
 */
#include "features/events/contents/screens/short/ShortEventBingo.h"

#include <algorithm>

#include "features/events/framework/data/BingoLines.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

// ---- a cell ----

namespace {
// A cell at rest, and its "Click": the cover swells a little, then shrinks, tilts and fades away, and is gone at the
// clip's end. The rest state writes the cover's look back, not whether it shows, which the board decides.
const char* kCellAnimator = R"({"parameters": {"Click": "Trigger"},
  "clips": {
    "rest": {"length": 0.1, "curves": [
      {"path": "_coverObj", "property": "ScaleX", "keys": [[0, 1], [0.1, 1]]},
      {"path": "_coverObj", "property": "ScaleY", "keys": [[0, 1], [0.1, 1]]},
      {"path": "_coverObj", "property": "RotationZ", "keys": [[0, 0], [0.1, 0]]},
      {"path": "_coverObj", "property": "Alpha", "keys": [[0, 1], [0.1, 1]]}]},
    "click": {"length": 0.45, "curves": [
      {"path": "_coverObj", "property": "ScaleX", "keys": [[0, 1], [0.12, 1.12], [0.45, 0.3]]},
      {"path": "_coverObj", "property": "ScaleY", "keys": [[0, 1], [0.12, 1.12], [0.45, 0.3]]},
      {"path": "_coverObj", "property": "RotationZ", "keys": [[0, 0], [0.12, 0], [0.45, -24]]},
      {"path": "_coverObj", "property": "Alpha", "keys": [[0, 1], [0.12, 1], [0.45, 0]]},
      {"path": "_coverObj", "property": "Active", "keys": [[0, 1], [0.44, 1], [0.45, 0]]}]}},
  "layers": [{"name": "cell", "default": "Idle",
    "states": [{"name": "Idle", "clip": "rest"}, {"name": "Click", "clip": "click"}],
    "transitions": [{"from": "Idle", "to": "Click", "conditions": [["Click", "If"]]}]}]})";
}  // namespace

std::shared_ptr<const engine::AnimatorController> ObjShortEventBingo::CellAnimator() {
    // Parsed on the first call and shared by the cells afterwards.
    static auto controller = engine::AnimatorController::parse(kCellAnimator);
    return controller;
}

void ObjShortEventBingo::OnCreate(int objId) {
    _objId = objId;
    _objBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
    // A controller that the layout already gave the animator is kept.
    if (_animator && !_animator->controller()) _animator->setController(CellAnimator());
}

// Stores the flags and draws nothing: the cover follows at the next OnActivate, so callers make
// both calls in this order.
void ObjShortEventBingo::Set(bool isOpened, bool canOpen) {
    _isOpened = isOpened;
    _canOpen = canOpen;
}

void ObjShortEventBingo::OnActivate() {
    UIPanel::OnActivate();
    _coverObj->setActive(!_isOpened);
    // A closed cell may have played "Click" on an earlier floor, which leaves its cover shrunk,
    // tilted and faded; going back to the rest state undoes that. An open cell has its cover
    // hidden, so it needs no reset.
    if (!_isOpened && _animator) _animator->rebind();
}

void ObjShortEventBingo::OnClickThisBtn() {
    auto state = EventDataSet::_playerEventShort;
    if (!state || state->mini_game_ticket < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    // A cell drawn as open from the record has _canOpen false, so it answers with this toast. The
    // silent return below is for a cell tapped since the last draw: its _canOpen is still true and
    // only _isOpened has changed.
    if (!_canOpen) return UIManager::playToast(Locale::get("EVENT.BINGO_CANNOT_OPEN"));
    if (_isOpened) return;
    auto row = EventDataSet::getNowShortModel();
    if (!row) return;
    // Marked at once, so a second tap before the reply sends nothing.
    _isOpened = true;
    // The cell may be destroyed before the reply comes. The callbacks then publish the messages
    // themselves, so whatever else listens still updates.
    auto self = handle<ObjShortEventBingo>();
    EventLogic::ShortBingoOpen(
        row->id, _objId,
        [self] {
            if (auto* cell = self.tryGet()) return cell->AfterOpen();
            MM::pub(MMKey::EventShortMiniGame);
            MM::pub(MMKey::ChangeShortMiniGameTicket);
        },
        [self] {
            if (auto* cell = self.tryGet()) return cell->AfterFailedOpen();
            MM::pub(MMKey::EventShortMiniGame);
        });
}

void ObjShortEventBingo::AfterFailedOpen() {
    // The cell was marked open at the tap: it shows again what the servers' record holds of it, and the board the
    // lines, the floor and the tickets of that record.
    auto state = EventDataSet::_playerEventShort;
    bool opened =
        state && std::find(state->obj_opened.begin(), state->obj_opened.end(), _objId) != state->obj_opened.end();
    // Without a record both flags are false: the cell looks closed and refuses taps.
    Set(opened, state && !opened);
    // The cell has to redraw itself, because AfterOpening leaves the cells alone while the record
    // lists any opened one.
    OnActivate();
    MM::pub(MMKey::EventShortMiniGame);
}

void ObjShortEventBingo::AfterOpen() {
    auto state = EventDataSet::_playerEventShort;
    // An empty list after a successful opening means the record holds a fresh board. The clip is
    // skipped, as the message published below makes the board rebuild every cell closed.
    if (state && !state->obj_opened.empty()) {
        // The cover's "Click" clip lifts it away and hides it at its end; a cell without an animator loses it at once.
        if (_animator)
            _animator->setTrigger("Click");
        else
            _coverObj->setActive(false);
    }
    if (!EventDataSet::BingoRewardList().empty())
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(EventDataSet::BingoRewardList(), std::nullopt,
                                                                         nullptr, true, false, false));
    MM::pub(MMKey::EventShortMiniGame);
    MM::pub(MMKey::ChangeShortMiniGameTicket);
}

// ---- the board ----

std::array<bool, SlotShortEventMiniGameBingo::LineCount> SlotShortEventMiniGameBingo::LineMarks(
    const std::vector<int>& opened) {
    // Cell numbers start at 1, matching OnCreate. For example, opened cells 1 to 5 complete the
    // top row and set mark 0, while 1, 7, 13, 19 and 25 complete the diagonal and set mark 10.
    return completedBingoLines<BingoBoard::Size, false>(opened, 1);
}

void SlotShortEventMiniGameBingo::OnCreate() {
    SlotShortEventMiniGame::OnCreate();
    int number = 0;
    for (auto* cell : _objBingoDic.all()) {
        // A cell's number is its place in the list plus one, and it is the number sent to the
        // servers, so the layout's order must follow the board's.
        cell->OnCreate(++number);
    }
    for (auto* slot : _rewardSlotDic.all())
        if (!slot->isInit) slot->OnCreate();
    InitSlots(*_scroll, *_tempSlot, 10);
}

void SlotShortEventMiniGameBingo::OnActivate() {
    SlotShortEventMiniGame::OnActivate();
    // The flag pairs each subscription with one removal, even if the tab activates the slot twice
    // in a row.
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::EventShortMiniGame, this, &SlotShortEventMiniGameBingo::AfterOpening);
        MM::sub(MMKey::EventShortStickerChange, this, &SlotShortEventMiniGameBingo::OnStickerChange);
    }
    // Boards are numbered from 1: without the player's record the first is shown, not a board 0 with no sticker.
    auto state = _playerEventShort();
    // Each activation returns to the player's own floor, whichever floor was on view before.
    ShowFloor(std::max(1, state ? state->floor : 1));
    BuildStickerList();
}

void SlotShortEventMiniGameBingo::OnDeactivate() {
    if (_subscribed) {
        _subscribed = false;
        MM::unsub(MMKey::EventShortMiniGame, this, &SlotShortEventMiniGameBingo::AfterOpening);
        MM::unsub(MMKey::EventShortStickerChange, this, &SlotShortEventMiniGameBingo::OnStickerChange);
    }
    SlotShortEventMiniGame::OnDeactivate();
}

void SlotShortEventMiniGameBingo::ShowFloor(int floor) {
    _viewFloor = floor;
    _stickerImg->setSprite(ResourceManager::getShortEventSticker(floor));
    BuildRewards(floor);
    BuildBoard(floor);
}

void SlotShortEventMiniGameBingo::OnStickerChange(const MM::Args& args) {
    if (args.empty()) return;
    // The pointer form of any_cast gives null for another type, so a message that does not carry
    // an int is ignored instead of throwing.
    if (auto* floor = std::any_cast<int>(&args.front())) ShowFloor(*floor);
}

void SlotShortEventMiniGameBingo::BuildRewards(int floor) {
    auto row = _model();
    if (!row) return;
    int idx = 0;
    for (auto* slot : _rewardSlotDic.all())
        // Hidden until it first shows a reward; later a floor without the row keeps what it showed.
        if (auto reward = EventDataSet::GetEventShortBingoModel(row->mini_game_content_id, floor, ++idx))
            slot->OnActivate(*SlotResultRewardBtn::makeParam(reward->reward_type, reward->reward_id,
                                                             BBNumber(reward->reward_amount)));
}

void SlotShortEventMiniGameBingo::SetMarks(const std::array<bool, LineCount>& marks) {
    size_t i = 0;
    for (auto* look : _rewardTypeDic.all()) {
        if (i >= marks.size()) break;
        look->active(marks[i++] ? 1 : 0);
    }
}

void SlotShortEventMiniGameBingo::BuildBoard(int floor) {
    auto state = _playerEventShort();
    int current = state ? state->floor : 0;
    auto cells = _objBingoDic.all();
    // Another floor is view only. With the player on floor 3, floor 2 shows each cell and line
    // open, floor 4 shows them closed, and neither takes a tap. Without a record the current floor
    // counts as 0, so floors from 1 up look closed.
    if (floor != current) {
        bool earlier = floor < current;
        for (auto* cell : cells) {
            cell->Set(earlier, false);
            cell->OnActivate();
        }
        std::array<bool, LineCount> marks{};
        marks.fill(earlier);
        return SetMarks(marks);
    }
    // All cells are closed first and the recorded ones opened after, then each is activated once
    // with its final flags. Cell n sits at index n - 1, and numbers outside the board are skipped.
    for (auto* cell : cells) cell->Set(false, state != nullptr);
    if (state)
        for (int n : state->obj_opened)
            if (n >= 1 && n <= static_cast<int>(cells.size())) cells[static_cast<size_t>(n - 1)]->Set(true, false);
    for (auto* cell : cells) cell->OnActivate();
    SetMarks(LineMarks(state ? state->obj_opened : std::vector<int>{}));
}

void SlotShortEventMiniGameBingo::AfterOpening() {
    auto state = _playerEventShort();
    if (!state) return;
    int floor = state->floor;
    _viewFloor = floor;
    _stickerImg->setSprite(ResourceManager::getShortEventSticker(floor));
    BuildRewards(floor);
    // BuildBoard is avoided here because activating the tapped cell would hide its cover at once
    // and cut its "Click" clip short. An empty list goes the other way and draws the new floor
    // closed and open to taps.
    if (!state->obj_opened.empty()) {
        // The cells keep their states; the tapped one is already open.
        SetMarks(LineMarks(state->obj_opened));
    } else {
        BuildBoard(floor);
    }
    BuildStickerList();
}

void SlotShortEventMiniGameBingo::BuildStickerList() {
    // Cleared first, so that repeated calls keep six entries instead of adding six more each time.
    _params.clear();
    for (int floor = 1; floor <= Floors; ++floor) _params.push_back(SlotShortEventSticker::MakeParam(floor));
    _scroll->build(static_cast<int>(_params.size()));
}

}  // namespace features
