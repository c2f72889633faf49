/*
 * Shows the chests of a finished farm boss fight, opens them and decides where the player goes
 * next. Activation resets the per-fight state, then works out how many chests to show from the
 * level and stage FarmDataSet kept of the last fight. Confirm and the countdown both end in
 * OpenChests, which starts AfterChestsOpen, and that shows the rewards or, with none, moves
 * straight on. `_autoContinuing` carries the choice between lobby and next fight through those
 * steps, and `_chestOpened` lets the sequence start once per activation.
 */
#include "features/contents/farm/screens/PopupBattleResultFarm.h"

#include <algorithm>

#include "engine/animation/AnimationState.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;

namespace {

constexpr const char* kIdleClose = "idle_close";
constexpr const char* kOpen = "open";
constexpr const char* kIdleOpen = "idle_open";

// Does nothing when the skeleton isn't valid or lacks the animation, so a chest whose figure
// failed to load is passed over.
void play(engine::SkeletonGraphic& chest, const char* name, bool loop) {
    if (chest.valid() && chest.hasAnimation(name)) chest.state().setAnimation(0, name, loop);
}

}  // namespace

ParamRef PopupBattleResultFarm::makeParam(bool isWin, const Lines& rewards) {
    auto p = UIBattleResultBase::makeParam(isWin);
    p->set("reward_list", rewards);
    return p;
}

std::string PopupBattleResultFarm::TryCountText(int tickets) {
    return "<sprite name=icon_resultitem_2800_s> " + std::to_string(tickets);
}

// The level must be above 0 and the stage must have a row. Reaching the level exactly counts: with
// a reward level of 30, 30 gives true and 29 false.
bool PopupBattleResultFarm::IsBossRewardVictory(int attackLevel, int stageId) {
    auto stage = FarmDataSet::GetBossStageModel(stageId);
    return attackLevel > 0 && stage && attackLevel >= stage->monster_level_reward;
}

void PopupBattleResultFarm::onCreate() {
    // Set before the base's onCreate, so the base already finds the button there.
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    auto figure = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(ChestFigureKey);
    if (!figure) foundation::Log::w("[PopupBattleResultFarm] no chest figure ", ChestFigureKey);
    for (auto* chest : _chestList.all()) {
        chest->raycastTarget = false;
        if (figure) chest->setSkeletonData(figure);
    }
}

// Takes the bound label first, then a node named Text_Victory, looked up with find and then
// findDeep. The result can be null, so callers must check it.
engine::Label* PopupBattleResultFarm::TitleLabel() {
    if (_titleText) return _titleText.get();
    auto* node = gameObject().find("Text_Victory");
    if (!node) node = gameObject().findDeep("Text_Victory", true);
    return node ? node->getComponent<engine::Label>() : nullptr;
}

void PopupBattleResultFarm::onActivate(const ParamRef& param) {
    if (_autoGroup) _autoGroup->alpha = 1;
    UIBattleResultBase::onActivate(param);
    _rewardList = param ? param->getOr<Lines>("reward_list", Lines{}) : Lines{};
    // Without this reset, a popup shown a second time would ignore confirm and countdown, since
    // OpenChests returns early on opened chests.
    _chestOpened = false;
    _autoContinuing = false;
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);

    _bossRewardVictory = IsBossRewardVictory(FarmDataSet::LastBossAttackLevel(), FarmDataSet::LastBossBattleStageId());

    auto farm = FarmDataSet::PlayerFarm();
    // A player without farm data counts as having 0 tickets, which shows the number in red.
    int tickets = farm ? farm->ticket_count : 0;
    _tryCountText->setText(TryCountText(tickets));
    _tryCountText->color = tickets >= 1 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};

    int shown = _bossRewardVictory ? 2 : 1;
    int i = 0;
    for (auto* chest : _chestList.all()) {
        // The index advances for hidden chests too: with `shown` at 2, indexes 0 and 1 pass and
        // the rest are switched off.
        bool on = i++ < shown;
        chest->gameObject().setActive(on);
        if (on) play(*chest, kIdleClose, true);
    }
    if (auto* title = TitleLabel())
        title->setText(Locale::get(_bossRewardVictory ? "BATTLE.RESULT_VICTORY" : "WASTELAND.COMPLETE"));
}

// Counts by each chest's own active flag, so a hidden parent doesn't change the number.
int PopupBattleResultFarm::shownChestCount() const {
    int n = 0;
    for (auto* chest : _chestList.all())
        if (chest->gameObject().activeSelf()) ++n;
    return n;
}

void PopupBattleResultFarm::onDeactivate() {
    // RewardAutoClose finds the reward list by its type, so left running it could close a list
    // that was opened later for something else.
    _rewardAutoCloseRoutine.stop();
    _rewardAutoCloseRoutine = {};
    UIBattleResultBase::onDeactivate();
}

engine::Routine PopupBattleResultFarm::PlayAnimEnumerator() {
    // Every farm fight ends in the win look; a loss keeps only the base's sound.
    co_await engine::until([this] { return gameObject().activeInHierarchy(); });
    if (!_anim) co_return;
    // The rebind comes before the flag, so that resetting the animator can't wipe the value just
    // set.
    _anim->rebind();
    _anim->setInteger("BattleResult_Flag", 1);
}

void PopupBattleResultFarm::OnClickConfirmBtn() { OpenChests(false); }

void PopupBattleResultFarm::OnAutoContinueCountdownFinished() { OpenChests(true); }

// Only the first call counts; a later one returns before it can change `_autoContinuing`, so the
// way the chests were opened decides what follows.
void PopupBattleResultFarm::OpenChests(bool autoContinue) {
    if (_chestOpened) return;
    _chestOpened = true;
    // A press during the countdown opens the chests by hand; the countdown runs on and finds them open.
    _autoContinuing = autoContinue;
    for (auto* chest : _chestList.all()) {
        if (!chest->gameObject().activeSelf() || !chest->valid()) continue;
        play(*chest, kOpen, false);
        // Queued behind the opening on the same track; setting it directly would cut the opening
        // short.
        if (chest->hasAnimation(kIdleOpen)) chest->state().addAnimation(0, kIdleOpen, true);
    }
    _openRoutine.stop();
    _openRoutine = startRoutine(AfterChestsOpen());
}

// Gives the opening animation its time before anything covers it. With no rewards the list is
// skipped and the popup goes on at once, to the next fight or the lobby.
engine::Routine PopupBattleResultFarm::AfterChestsOpen() {
    co_await engine::seconds(ChestOpenDelay);
    if (_rewardList.empty()) {
        if (_autoContinuing)
            AutoContinueBattle();
        else
            CloseAndReturn();
        co_return;
    }
    // The reward list holds the callback and may outlive this popup, so the token is checked
    // before `this` is touched.
    auto life = lifetimeToken();
    bool autoContinuing = _autoContinuing;
    std::function<void()> close = [this, life, autoContinuing] {
        if (life.expired()) return;
        if (autoContinuing)
            AutoContinueBattle();
        else
            CloseAndReturn();
    };
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(_rewardList, std::nullopt, std::move(close), false, false, false));
    // Only chests opened by the countdown get a list that closes by itself; after a press the
    // player closes it.
    if (_autoContinuing) {
        _rewardAutoCloseRoutine.stop();
        _rewardAutoCloseRoutine = startRoutine(RewardAutoClose());
    }
}

engine::Routine PopupBattleResultFarm::RewardAutoClose() {
    co_await engine::seconds(RewardAutoCloseDelay);
    // Cleared before the list closes: if closing it leads to this popup being hidden, onDeactivate
    // then has no handle with which to stop the routine that is still running.
    _rewardAutoCloseRoutine = {};
    // The player may have closed the list during the delay, so it must still be active.
    if (auto* list = UIManager::get<PopupRewardList>(UI::Type::RewardList);
        list && UIManager::isActive(UI::Type::RewardList))
        list->onBack();
}

void PopupBattleResultFarm::CloseAndReturn() {
    UIManager::hide(*this);
    PageWorldmapFarmBattle::ReenterLobby();
}

void PopupBattleResultFarm::AutoContinueBattle() {
    // The flag is used up here, so a second call can't start another fight.
    if (!_autoContinuing) return;
    _autoContinuing = false;
    auto farm = FarmDataSet::PlayerFarm();
    if (!farm || farm->ticket_count <= 0) {
        UIManager::hide(*this);
        // The toast is handed over as the `after` step, so it appears once the lobby stands.
        PageWorldmapFarmBattle::ReenterLobby([] { UIManager::playToast(Locale::get("SERVER_lack_ticket")); });
        return;
    }
    auto stage = FarmDataSet::BattleStage();
    // Without a current battle stage, the farm's boss stage is used, raised to at least 1.
    int stageId = stage ? stage->id : std::max(1, farm->boss_cur_stage_id);
    // Both callbacks below must end this loading, or the overlay would stay up.
    LoadingManager::startLoading(LoadingType::Transparent);
    auto life = lifetimeToken();
    FarmLogic::BattleStart(
        stageId,
        [this, life] {
            LoadingManager::endLoading(LoadingType::Transparent);
            // The token guards only the popup itself; the loading ends and the battle moves to
            // FarmReady even when the popup is gone.
            if (!life.expired()) UIManager::hide(*this);
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::FarmReady);
        },
        [this, life] {
            // The chests are open and the back key does nothing here: the way on is the boss lobby.
            LoadingManager::endLoading(LoadingType::Transparent);
            if (!life.expired()) CloseAndReturn();
        });
}

}  // namespace features
