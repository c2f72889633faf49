/*
 * Runs the mini-game tab of the seasonal and the dungeon event popups. The panel reads the running
 * event's row into _model, shows the game that row names, hides the others and builds the mission
 * strip. Games and strip read the player's numbers from EventDataSet whenever they draw, so a
 * changed state needs only a redraw. EventMiniGameUpdate, published here after a failed play,
 * makes an active panel rebuild its strip. Reply callbacks and the automatic routine hold handles
 * rather than pointers, because the screen may be gone by the time they run.
 */
#include "features/events/contents/screens/minigame/MiniGamePanels.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "features/events/contents/screens/MiniGameRewardPopups.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using RT = foundation::ResultItemTarget;

// ---- the game slots' base ----

void SlotMiniGame::OnActivate(bool isSeasonal, int contentId) {
    gameObject().setActive(true);
    // Set before anything is drawn: the ticket and value getters choose the event's state by this
    // flag, so an override has to call this base method before it draws.
    _isSeasonal = isSeasonal;
    _contentId = contentId;
    if (isSeasonal) {
        auto row = EventDataSet::getNowSeasonalModel();
        _eventContentsId = row ? row->id : 0;
    } else {
        auto row = EventDataSet::getNowDungeonModel();
        _eventContentsId = row ? row->id : 0;
    }
}

void SlotMiniGame::OnDeactivate() { gameObject().setActive(false); }

namespace {

/// A field of the player's state in the seasonal or the dungeon event; 0 without a state.
template <class Field>
int stateField(bool isSeasonal, Field field) {
    // The two states are separate types, so callers pass a generic lambda naming a member that
    // both of them have.
    if (isSeasonal) {
        auto state = EventDataSet::_playerEventSeasonal;
        return state ? field(*state) : 0;
    }
    auto state = EventDataSet::_playerEventDungeon;
    return state ? field(*state) : 0;
}

}  // namespace

int SlotMiniGame::GetMiniGameTicketValue() const {
    return stateField(_isSeasonal, [](const auto& s) { return s.mini_game_ticket; });
}

int SlotMiniGame::GetMiniGameValue() const {
    return stateField(_isSeasonal, [](const auto& s) { return s.mini_game_value; });
}

RT SlotMiniGame::ticketTarget() const {
    return _isSeasonal ? RT::SeasonalEventMiniGameTicket : RT::DungeonEventMiniGameTicket;
}

void SlotMiniGame::showTicketIcon(engine::Image& image, MiniGameType variant) const {
    showSprite(image,
               foundation::ResultItemUtil::getResultItemSmallSprite(ticketTarget(), static_cast<int>(variant)).name);
}

void SlotMiniGame::AfterFailedPlay() {
    // The flag drops before Redraw so that the game is drawn as idle; the message comes last and
    // lets the mission strip follow.
    _isPlaying = false;
    Redraw();
    MM::pub(MMKey::EventMiniGameUpdate);
}

std::function<void()> SlotMiniGame::failedPlay() {
    // The handle is taken now and resolved when the failure arrives, so a game destroyed in
    // between is skipped.
    return [self = handle<SlotMiniGame>()] {
        if (auto* game = self.tryGet()) game->AfterFailedPlay();
    };
}

void SlotMiniGame::runOnGameRoot(engine::Routine routine) { startup::GameMain::run(std::move(routine)); }

bool SlotMiniGame::refuseWhilePlaying() const {
    // Asks the virtual getter, not _isPlaying, so an automatic run also refuses clicks during the
    // pause between two plays.
    if (!getIsPlaying()) return false;
    UIManager::playToast(Locale::get("SERVER_minigame_playing"));
    return true;
}

bool SlotMiniGame::refuseLackOfTickets(int need) const {
    if (GetMiniGameTicketValue() >= need) return false;
    UIManager::playToast(Locale::get("SERVER_lack_minigame_ticket"));
    return true;
}

void SlotMiniGame::ShowRewardList() {
    // Every play ends in the list, also one that gained nothing.
    const auto& lines = EventDataSet::MiniGameRewardList();
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}

void SlotMiniGame::ShowRate(MiniGameType type) const {
    UIManager::show(UI::Type::EventMiniGameRate, PopupMinigameRate::MakeParam(type, _contentId));
}

// ---- the automatic mode ----

void SlotMiniGameAuto::OnClickAutoBtn() {
    // Stopping is tested first: while the mode is on getIsPlaying answers true, and
    // refuseWhilePlaying would turn the stopping click away.
    if (_isAuto) return StopAuto();
    if (refuseWhilePlaying() || refuseLackOfTickets(1)) return;
    StartAuto();
}

void SlotMiniGameAuto::StartAuto() {
    // Raised before RequestAuto, so the game already counts as playing while the request is on its
    // way.
    _isAuto = true;
    BuildButton();
    RequestAuto();
}

void SlotMiniGameAuto::StopAuto() {
    // Only the mode ends here. A play in progress keeps _isPlaying, so the game stays busy until
    // that play finishes.
    _isAuto = false;
    BuildButton();
}

void SlotMiniGameAuto::AfterFailedPlay() {
    // Cleared before the base call, whose Redraw would otherwise draw the game with the mode still
    // on.
    _isAuto = false;
    SlotMiniGame::AfterFailedPlay();
}

void SlotMiniGameAuto::ContinueAuto() {
    // With the last ticket spent the mode ends at once and no routine is started, so the reward
    // list of that last play is not hidden automatically.
    if (GetMiniGameTicketValue() < 1) return StopAuto();
    runOnGameRoot(Auto(handle<SlotMiniGameAuto>()));
}

engine::Routine SlotMiniGameAuto::Auto(engine::Handle<SlotMiniGameAuto> self) {
    // Waits for the current play to end, or for the game to disappear; without the second
    // condition the routine would wait forever on a destroyed game.
    co_await engine::until([self] {
        auto* game = self.tryGet();
        return !game || !game->_isPlaying;
    });
    auto* game = self.tryGet();
    if (!game) co_return;
    // The player stopped the mode during the play: the button is drawn again now that the play is
    // over, and the reward list stays open.
    if (!game->_isAuto) {
        game->BuildButton();
        co_return;
    }
    co_await engine::seconds(kResultSeconds);
    // The game may have been destroyed during the pause, so the pointer from before it must not be
    // used again.
    if (!(game = self.tryGet())) co_return;
    UIManager::hide(UI::Type::RewardList);
    // The mode can also be stopped during the pause; the list is hidden then too, but no further
    // play is sent. StartAuto checks no tickets itself, as ContinueAuto did so before starting
    // this routine.
    if (game->_isAuto) game->StartAuto();
}

// ---- the mission strip ----

MiniGameMissionStep SlotMiniGameMission::StepOf(const std::vector<Ref<MissionEventMiniGameModel>>& rows,
                                                int rewardCount) {
    // The steps are named by their slot, whatever order the table sends them in.
    auto slot = [&rows](int slotId) -> Ref<MissionEventMiniGameModel> {
        for (const auto& row : rows)
            if (row && row->slot_id == slotId) return row;
        return nullptr;
    };
    MiniGameMissionStep step;
    auto n = static_cast<int>(rows.size());
    if (n == 0) return step;
    // Rewards claimed so far point at the next slot. With 4 rows, 0 claims give slot 1 and 2
    // claims give slot 3; from 3 claims on, the repeating row below takes over.
    if (rewardCount + 1 < n) {
        step.row = slot(rewardCount + 1);
        step.target = step.row ? step.row->objective_value : 0;
        return step;
    }
    step.repeat = true;
    step.row = slot(n);
    if (!step.row) return step;
    // A ladder of one row has no slot 0, so its repeats count from 0.
    auto last = slot(n - 1);
    int64_t before = last ? last->objective_value : 0;
    // One-time rows hold total counts, while the repeating row holds an increment. With slot 3 at
    // 30 and slot 4 at 10, 3 claims give 30 + 10 * 1 = 40 and 4 claims give 30 + 10 * 2 = 50. The
    // factor is at least 1 here, and the cast makes the product 64-bit.
    step.target = before + static_cast<int64_t>(step.row->objective_value) * (rewardCount - n + 2);
    return step;
}

void SlotMiniGameMission::OnCreate() {
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetRewardBtn(); });
    if (!_slotResultRewardBtn->isInit) _slotResultRewardBtn->OnCreate();
}

int SlotMiniGameMission::missionId() const {
    if (_isSeasonal) {
        auto row = EventDataSet::getNowSeasonalModel();
        return row ? row->mini_game_mission_id : 0;
    }
    auto row = EventDataSet::getNowDungeonModel();
    return row ? row->mini_game_mission_id : 0;
}

void SlotMiniGameMission::Build(int miniGameId, bool isSeasonal, SlotMiniGame* slotMiniGame) {
    _miniGameId = miniGameId;
    _isSeasonal = isSeasonal;
    // A null game gives an empty handle, and the click handlers then treat the strip as having no
    // play under way.
    _slotMiniGame = slotMiniGame ? slotMiniGame->handle<SlotMiniGame>() : engine::Handle<SlotMiniGame>();
    _titleText->setText(Locale::get(fmt::format("EVENT.MINIGAME_TITLE_{}", miniGameId)));
    BuildMission();
}

void SlotMiniGameMission::BuildMission() {
    // Without a player state both counts stay 0, which shows the first step of the ladder.
    int missionCount = 0, rewardCount = 0;
    if (_isSeasonal) {
        if (auto s = EventDataSet::_playerEventSeasonal) {
            missionCount = s->mini_game_mission_count;
            rewardCount = s->mini_game_reward_count;
        }
    } else if (auto s = EventDataSet::_playerEventDungeon) {
        missionCount = s->mini_game_mission_count;
        rewardCount = s->mini_game_reward_count;
    }
    auto step = StepOf(MissionDataSet::GetMiniGameModelList(missionId()), rewardCount);
    if (!step.row) {
        // A calendar without this ladder: nothing to count towards.
        gameObject().setActive(false);
        return;
    }
    // Needed because an earlier build without a step may have hidden the strip.
    gameObject().setActive(true);
    auto key = step.repeat ? fmt::format("EVENT.MINIGAME_MISSION_REPEAT_TITLE_{}", _miniGameId)
                           : fmt::format("EVENT.MINIGAME_MISSION_TITLE_{}", _miniGameId);
    _descText->setText(Locale::getValue(key, {ZUtil::commaNotation(step.target)}));
    _slotResultRewardBtn->BuildInfo(step.row->reward_type, step.row->reward_id, step.row->reward_amount);
    _countText->setText(fmt::format("{}/{}", missionCount, step.target));
    // Setting 1 is for a step still short of its target, setting 0 for one that is reached: 39/40
    // gives 1, 40/40 gives 0.
    _uiTypeSetting->active(missionCount < step.target ? 1 : 0);
}

void SlotMiniGameMission::OnClickInfoBtn() {
    if (auto* game = _slotMiniGame.tryGet(); game && game->getIsPlaying())
        return UIManager::playToast(Locale::get("SERVER_minigame_playing"));
    UIManager::show(UI::Type::EventMiniGameReward, PopupEventMiniGameReward::MakeParam(_miniGameId, missionId()));
}

void SlotMiniGameMission::OnClickGetRewardBtn() {
    if (auto* game = _slotMiniGame.tryGet(); game && game->getIsPlaying())
        return UIManager::playToast(Locale::get("SERVER_minigame_playing"));
    auto self = handle<SlotMiniGameMission>();
    EventLogic::miniGameMissionClear(_isSeasonal, [self] {
        if (auto* strip = self.tryGet()) strip->AfterGetReward();
    });
}

void SlotMiniGameMission::AfterGetReward() {
    // The claim count is read again here, so the strip moves to the next step before the reward
    // list opens over it.
    BuildMission();
    // A claim always ends in the reward list, with whatever lines its reply gave.
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(EventDataSet::RewardList(), std::nullopt, nullptr, false, false, false));
}

// ---- the panels ----

void PanelMiniGameBase::OnCreate() {
    for (auto& [type, game] : _slotMiniGameDic.items())
        if (auto* slot = game.tryGet()) slot->OnCreate();
    _slotMiniGameMission->OnCreate();
}

void PanelMiniGameBase::OnActivate() {
    UIPanel::OnActivate();
    Build();
    // Repeated activation rebuilds the tab but must not subscribe twice; OnDeactivate removes the
    // subscription and resets the flag.
    if (!_subscribed) {
        MM::sub(MMKey::EventMiniGameUpdate, this, &PanelMiniGameBase::BuildMission);
        _subscribed = true;
    }
}

void PanelMiniGameBase::OnDeactivate() {
    UIPanel::OnDeactivate();
    for (auto& [type, game] : _slotMiniGameDic.items())
        if (auto* slot = game.tryGet()) slot->OnDeactivate();
    if (_subscribed) {
        MM::unsub(MMKey::EventMiniGameUpdate, this, &PanelMiniGameBase::BuildMission);
        _subscribed = false;
    }
}

SlotMiniGame* PanelMiniGameBase::currentGame() const {
    if (_model.miniGameType == MiniGameType::NONE) return nullptr;
    return _slotMiniGameDic.find(_model.miniGameType);
}

bool PanelMiniGameBase::CanOnBack() {
    auto* game = currentGame();
    // Leaving is refused during a play, and for automatic games during the whole run.
    return !(game && game->getIsPlaying());
}

void PanelMiniGameBase::Build() {
    // The row comes first, since both builders find their game through _model. The update message
    // calls BuildMission alone and so keeps the row read here.
    _model = currentRow();
    BuildMiniGame();
    BuildMission();
}

void PanelMiniGameBase::BuildMiniGame() {
    // The other games are switched off before the chosen one is activated, so two never show
    // together. The chosen one is not deactivated first when the tab is rebuilt.
    for (auto& [type, game] : _slotMiniGameDic.items())
        if (auto* slot = game.tryGet(); slot && type != _model.miniGameType) slot->OnDeactivate();
    auto* game = currentGame();
    if (_emptyObj) _emptyObj->setActive(!game);
    if (game) game->OnActivate(isSeasonal(), _model.contentId);
}

void PanelMiniGameBase::BuildMission() {
    // No event, or a game this panel does not hold, means there is nothing to count plays for.
    if (!currentGame()) {
        _slotMiniGameMission->gameObject().setActive(false);
        return;
    }
    _slotMiniGameMission->Build(static_cast<int>(_model.miniGameType), isSeasonal(), currentGame());
}

PanelMiniGameBase::Row PanelSeasonalEventMiniGame::currentRow() const {
    auto row = EventDataSet::getNowSeasonalModel();
    // The default row has type NONE, which leads to no game, the empty view if there is one, and a
    // hidden strip.
    if (!row) return {};
    return {row->id, row->miniGameType, row->mini_game_content_id};
}

PanelMiniGameBase::Row PanelDungeonEventMiniGame::currentRow() const {
    auto row = EventDataSet::getNowDungeonModel();
    if (!row) return {};
    return {row->id, row->miniGameType, row->mini_game_content_id};
}

}  // namespace features
