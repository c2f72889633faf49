/*
 * Builds the hub's four ranking panels (players, contents, guilds, newcomers) out of small state
 * objects. Each state hands its base a title key, a fetch function, a getter for the fetched list
 * and the own row, and season states add a function giving the countdown's end. A panel's onCreate
 * ties toggles to states, registers the states, enters None and then calls CreateBase; onActivate
 * picks the ranking through ActivateBase, and hiding returns to None. The ToggleOf, TellPage,
 * OnStateBegin and CanShowList overrides answer the shared base class for each panel.
 */
#include "features/social/ranking/screens/RankingPanels.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/logic/RankingLogic.h"
#include "features/social/ranking/screens/NewbieRankingPopups.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/startup/UIMain.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

namespace features {

namespace ranking_panel {
// Prefers the game's root component and falls back to the panel only while no root instance
// exists.
engine::Component& routineHost(engine::Component& panel) {
    if (auto* root = startup::GameMain::instance) return *root;
    return panel;
}
void logOpen() { platform::PluginManager::LogEvent("log_ui_open_ranking", false); }
// Needs both a meta entry for the type and a registered component under its script class, so a
// screen that is listed but not built in yields false.
bool canOpen(UI::Type type) {
    auto* meta = UIMeta::find(type);
    return meta && engine::ComponentRegistry::has(meta->script_class);
}
// Channel numbers count from 1: a player with channel 0, or no player at all, has no channel.
bool hasChannel() {
    auto player = PlayerDataSet::getPlayer();
    return player && player->channel >= 1;
}
}  // namespace ranking_panel

namespace {
using foundation::Locale;
using foundation::TimeControl;
using RankingState = ranking_states::RankingState;
using GuildRankingState = ranking_states::GuildRankingState;
using D = RankingDataSet;

int64_t nextWeekStart() { return TimeControl::getNextWeekStartByGame(); }
int64_t nextMonthStart() { return TimeControl::getNextMonthStartByGame(); }
// The season states receive this function itself rather than a value, so a call reads whatever
// season the data set holds at that moment. Without a season it gives 0.
int64_t arenaSeasonEnd() {
    auto season = ArenaDataSet::getArenaSeason();
    return season ? season->end_at : 0;
}
int64_t towerSeasonEnd() {
    auto season = TowerDataSet::getTowerSeason();
    return season ? season->end_at : 0;
}
int64_t guildBossSeasonEnd() {
    auto season = GuildBossDataSet::GetGuildBossSeason();
    return season ? season->end_at : 0;
}

// Every popup opened from these panels goes through here, so they all pass the same false as the
// third argument of show. The parameter stays null for popups that need no input.
void openWithoutHistory(UI::Type type, ParamRef param = nullptr) { UIManager::show(type, std::move(param), false); }
}  // namespace

// ---- the player panel's rankings

class UIPlayerRankingPromoteState : public RankingListState<PanelPlayerRanking, RankingItemHero> {
public:
    // The newcomers' Promote state uses the same list getter and own row with a different fetch,
    // so both panels read one stored ranking. A change to that storage affects both.
    explicit UIPlayerRankingPromoteState(PanelPlayerRanking& p)
        : RankingListState(RankingState::Promote, p, "RANKING.SPEC", RankingLogic::rankingHero, D::getRankingHeroList,
                           &D::myRankingHero) {}
};

class UIPlayerRankingStageState : public RankingListState<PanelPlayerRanking, RankingItemStage> {
public:
    explicit UIPlayerRankingStageState(PanelPlayerRanking& p)
        : RankingListState(RankingState::Stage, p, "RANKING.STAGE", RankingLogic::rankingStage, D::getRankingStageList,
                           &D::myRankingStage) {}
};

// ---- the panels of channel rankings

void ChannelRankingPanel::CreateChannelPanel(PageNewRanking& page, std::vector<std::shared_ptr<State>> states) {
    // Expects the subclass to have built its states already. The idle state and the rankings are
    // registered before None is entered, because the state machine can only switch to states it
    // knows, and CreateBase comes last.
    _seasonRewardBtn->onClick.add(*this, [this] { OnClickArenaSeasonRewardBtn(); });
    _fsmSystem.AddState(std::make_shared<UIRankingInitState<PlayerRankingPanel>>(*this));
    // The vector is taken by value, so each pointer can be moved out of it and the state machine
    // takes over that reference.
    for (auto& state : states) _fsmSystem.AddState(std::move(state));
    _fsmSystem.ChangeState(RankingState::None);
    CreateBase(page.handle<PageNewRanking>());
}

void ChannelRankingPanel::OnClickArenaSeasonRewardBtn() { openWithoutHistory(UI::Type::ArenaSeasonRewardInfo); }

void PanelPlayerRanking::onCreate(PageNewRanking& page) {
    BindToggle(*_promoteToggle, RankingState::Promote);
    BindToggle(*_stageToggle, RankingState::Stage);
    CreateChannelPanel(page, {std::make_shared<UIPlayerRankingPromoteState>(*this),
                              std::make_shared<UIPlayerRankingStageState>(*this)});
}

// The ranking is chosen first, so the notice opens over a panel that already has its state. A
// player without a newcomers' record gets no notice.
void PanelPlayerRanking::onActivate(const ParamRef& param) {
    ActivateBase(param, RankingState::Promote);
    // The newcomers' window has run out and the player has not yet marked it ended: the notice, at every showing.
    auto newbie = PlayerDataSet::playerNewbie();
    // A remaining time of 0 or less counts as run out: with 1 left nothing opens, with 0 the
    // notice does, provided is_end is still 0.
    if (newbie && newbie->is_end == 0 && TimeControl::getRemainTime(newbie->end_ranking_at) < 1)
        openWithoutHistory(UI::Type::NewbieRankingEnd);
}

// Both rankings depend on the channel, so CanShowList is false here for a player without one. None
// is not a channel ranking and passes that check.
bool PanelPlayerRanking::IsChannelState(Enum s) const { return s == RankingState::Promote || s == RankingState::Stage; }

// The page is held through a handle that may no longer resolve, in which case the change is not
// reported.
void PanelPlayerRanking::TellPage(Enum state) {
    if (auto* page = pageRanking.tryGet()) page->changePlayerState(state);
}

// Gives null for None and for rankings that belong to other panels, so a caller has to test the
// result before using it.
engine::Toggle* PanelPlayerRanking::ToggleOf(Enum state) {
    if (state == RankingState::Promote) return &*_promoteToggle;
    if (state == RankingState::Stage) return &*_stageToggle;
    return nullptr;
}

// The button comes with the shared channel panel, but neither ranking here has an arena season, so
// it is hidden at each state change.
void PanelPlayerRanking::OnStateBegin(Enum) { _seasonRewardBtn->gameObject().setActive(false); }

// ---- the contents panel's rankings

class UIContentsRankingTowerState : public RankingSeasonState<PanelContentsRanking, RankingItemTower> {
public:
    explicit UIContentsRankingTowerState(PanelContentsRanking& p)
        : RankingSeasonState(RankingState::Tower, p, "RANKING.TOWER", RankingLogic::rankingTower,
                             D::getRankingTowerList, &D::myRankingTower, towerSeasonEnd) {}
};

class UIContentsRankingArenaState : public RankingSeasonState<PanelContentsRanking, RankingItemArena> {
public:
    explicit UIContentsRankingArenaState(PanelContentsRanking& p)
        : RankingSeasonState(RankingState::Arena, p, "RANKING.ARENA", RankingLogic::rankingArena,
                             D::getRankingArenaList, &D::myRankingArena, arenaSeasonEnd) {}
};

class UIContentsRankingWastelandState : public RankingSeasonState<PanelContentsRanking, RankingItemWasteland> {
public:
    // The countdown runs to the next weekly start in game time instead of a season record, so
    // unlike the tower and the arena it needs no loaded season.
    explicit UIContentsRankingWastelandState(PanelContentsRanking& p)
        : RankingSeasonState(RankingState::Wasteland, p, "RANKING.WASTELAND", RankingLogic::rankingWasteland,
                             D::getRankingWastelandList, &D::myRankingWasteland, nextWeekStart) {}
};

class UIContentsRankingLevelTowerState : public RankingListState<PanelContentsRanking, RankingItemLevelTower> {
public:
    // Passes null for the own row because this ranking keeps its data in LevelTowerDataSet rather
    // than RankingDataSet. BuildMyRanking is overridden below to supply that row.
    explicit UIContentsRankingLevelTowerState(PanelContentsRanking& p)
        : RankingListState(RankingState::LevelTower, p, "LEVEL_TOWER_RANKING_TITLE", fetch,
                           LevelTowerDataSet::getLevelTowerRankingList, nullptr) {}
    std::optional<std::string_view> TitleDefault() const override { return "等级塔"; }
    // Stands in for the own row that the constructor left null. The panel is reached through
    // tryGet, so nothing is built once it is gone.
    void BuildMyRanking() override {
        if (auto* p = _outer.tryGet()) p->BuildMyRow(_state, LevelTowerDataSet::getMyLevelTowerRanking());
    }

private:
    /// The first hundred places, with the overlay; a refusal shows its toast and leaves the rows as they were.
    static void fetch(std::function<void()> cb) { LevelTowerLogic::RankList(std::move(cb), nullptr, 1, 100, true); }
};

// A further ranking needs a toggle bound here, a state in the list below and a case in ToggleOf;
// if it is per channel, it also needs a place in IsChannelState.
void PanelContentsRanking::onCreate(PageNewRanking& page) {
    BindToggle(*_towerToggle, RankingState::Tower);
    BindToggle(*_arenaToggle, RankingState::Arena);
    BindToggle(*_levelTowerToggle, RankingState::LevelTower);
    BindToggle(*_wastelandToggle, RankingState::Wasteland);
    CreateChannelPanel(page, {std::make_shared<UIContentsRankingWastelandState>(*this),
                              std::make_shared<UIContentsRankingArenaState>(*this),
                              std::make_shared<UIContentsRankingLevelTowerState>(*this),
                              std::make_shared<UIContentsRankingTowerState>(*this)});
}

// LevelTower is left out on purpose of the channel check: with channel 0, CanShowList is false for
// Arena but true for LevelTower.
bool PanelContentsRanking::IsChannelState(Enum s) const {
    return s == RankingState::Tower || s == RankingState::Arena || s == RankingState::Wasteland;
}

void PanelContentsRanking::TellPage(Enum state) {
    if (auto* page = pageRanking.tryGet()) page->changeContentsState(state);
}

// Covers the four states bound in onCreate. Anything else, None included, gives null.
engine::Toggle* PanelContentsRanking::ToggleOf(Enum state) {
    switch (state) {
        case RankingState::Tower:
            return &*_towerToggle;
        case RankingState::Arena:
            return &*_arenaToggle;
        case RankingState::Wasteland:
            return &*_wastelandToggle;
        case RankingState::LevelTower:
            return &*_levelTowerToggle;
        default:
            return nullptr;
    }
}

// Sets the button both ways, so leaving the arena ranking hides it again. The screen lookup runs
// only for Arena, since the state is tested first.
void PanelContentsRanking::OnStateBegin(Enum state) {
    // The arena's league rewards, where the build has that screen.
    _seasonRewardBtn->gameObject().setActive(state == RankingState::Arena &&
                                             ranking_panel::canOpen(UI::Type::ArenaSeasonRewardInfo));
}

// ---- the guild panel's rankings

class UIGuildRankingFameState : public RankingSeasonState<PanelGuildRanking, RankingItemGuildFame> {
public:
    // Fame has no season record; its countdown ends at the next monthly start in game time.
    explicit UIGuildRankingFameState(PanelGuildRanking& p)
        : RankingSeasonState(GuildRankingState::Fame, p, "GUILD.TAB_FAME", RankingLogic::rankingGuildFame,
                             D::getGuildRankingFameList, &D::myGuildRankingFame, nextMonthStart) {}
};

class UIGuildRankingGuildBossState : public RankingSeasonState<PanelGuildRanking, RankingItemGuildBoss> {
public:
    // The end time comes from the guild boss season and is 0 while none is loaded.
    explicit UIGuildRankingGuildBossState(PanelGuildRanking& p)
        : RankingSeasonState(GuildRankingState::GuildBoss, p, "GUILD.TAB_BOSS", RankingLogic::rankingGuildBoss,
                             D::getGuildRankingGuildBossList, &D::myGuildRankingGuildBoss, guildBossSeasonEnd) {}
};

// Repeats the sequence of CreateChannelPanel, which is out of reach here: this panel derives from
// the guild variant of the base, with its own state enumeration and row type. The order matters in
// the same way, with the states added before None is entered.
void PanelGuildRanking::onCreate(PageNewRanking& page) {
    BindToggle(*_fameToggle, GuildRankingState::Fame);
    BindToggle(*_bossToggle, GuildRankingState::GuildBoss);
    auto& self = *this;
    _fsmSystem.AddState(std::make_shared<UIRankingInitState<GuildRankingPanel>>(self));
    _fsmSystem.AddState(std::make_shared<UIGuildRankingFameState>(self));
    _fsmSystem.AddState(std::make_shared<UIGuildRankingGuildBossState>(self));
    _fsmSystem.ChangeState(GuildRankingState::None);
    CreateBase(page.handle<PageNewRanking>());
}

void PanelGuildRanking::onActivate(const ParamRef& param) { ActivateBase(param, GuildRankingState::Fame); }

// Going back to None means the next showing starts from the idle state and not from the ranking
// that was left open.
void PanelGuildRanking::onDeactivate() { _fsmSystem.ChangeState(GuildRankingState::None); }

// Hands the own guild's row straight to the fixed slot, without the parameter object that
// SlotGuildRanking reads in OnActivate.
void PanelGuildRanking::BuildMyRow(Enum state, engine::Ref<RankingItemGuild> row) {
    _myGuildSlotRanking->BuildMyGuildRanking(state, std::move(row));
}

void PanelGuildRanking::TellPage(Enum state) {
    if (auto* page = pageRanking.tryGet()) page->changeGuildState(state);
}

engine::Toggle* PanelGuildRanking::ToggleOf(Enum state) {
    if (state == GuildRankingState::Fame) return &*_fameToggle;
    if (state == GuildRankingState::GuildBoss) return &*_bossToggle;
    return nullptr;
}

// Judges by the rows already built, so it has to run after the list is filled. The flag is set
// both ways, which clears the empty view when a later ranking has entries.
void PanelGuildRanking::OnListBuilt() { _emptyObj->setActive(_rows.empty()); }

// ---- the newcomers' rankings

class UINewbieRankingPromoteState : public RankingListState<PanelNewbieRanking, RankingItemHero> {
public:
    // Only the fetch differs from the player panel's Promote state; the list and the own row are
    // read from the same place.
    explicit UINewbieRankingPromoteState(PanelNewbieRanking& p)
        : RankingListState(RankingState::Promote, p, "RANKING.SPEC", RankingLogic::rankingNewbieHero,
                           D::getRankingHeroList, &D::myRankingHero) {}
};

class UINewbieRankingStageState : public RankingListState<PanelNewbieRanking, RankingItemStage> {
public:
    explicit UINewbieRankingStageState(PanelNewbieRanking& p)
        : RankingListState(RankingState::Stage, p, "RANKING.STAGE", RankingLogic::rankingNewbieStage,
                           D::getRankingStageList, &D::myRankingStage) {}
};

// Adds its states directly because it has neither the channel rule nor the arena button that
// CreateChannelPanel sets up.
void PanelNewbieRanking::onCreate(PageNewRanking& page) {
    BindToggle(*_promoteToggle, RankingState::Promote);
    BindToggle(*_stageToggle, RankingState::Stage);
    _getRewardBtn->onClick().add(*this, [this] { OnClickRewardGetBtn(); });
    _rewardInfoBtn->onClick.add(*this, [this] { OnClickRewardInfoBtn(); });
    auto& self = *this;
    _fsmSystem.AddState(std::make_shared<UIRankingInitState<PlayerRankingPanel>>(self));
    _fsmSystem.AddState(std::make_shared<UINewbieRankingPromoteState>(self));
    _fsmSystem.AddState(std::make_shared<UINewbieRankingStageState>(self));
    _fsmSystem.ChangeState(RankingState::None);
    CreateBase(page.handle<PageNewRanking>());
    // The timer callbacks hold a handle instead of this, so a tick that arrives after the panel is
    // gone finds null and does nothing.
    auto h = handle<PanelNewbieRanking>();
    _timer.setTickCallback([h] {
        if (auto* p = h.tryGet()) p->onTickSeasonTimer();
    });
    _timer.setCompleteCallback([h] {
        if (auto* p = h.tryGet()) p->onCompleteSeasonTimer();
    });
}

// Chooses the ranking first, then offers the introduction while is_start is 0, and finally sets up
// the countdown and the refresh subscription, which onDeactivate undoes.
void PanelNewbieRanking::onActivate(const ParamRef& param) {
    ActivateBase(param, RankingState::Promote);
    auto newbie = PlayerDataSet::playerNewbie();
    if (newbie && newbie->is_start == 0) openWithoutHistory(UI::Type::NewbieRankingInfo);
    // Without a window the countdown stays empty.
    if (newbie) {
        // The end time must be set before the direct tick call, because the tick formats the
        // timer's own end time. That call fills the text at once instead of waiting for the first
        // tick.
        _timer.setTime(newbie->end_ranking_at);
        onTickSeasonTimer();
    } else {
        // Stops a countdown that may remain from an earlier showing, so it cannot write over the
        // cleared text.
        _timer.tickOff();
        _remainSeasonText->setText("");
    }
    // Unsubscribing first keeps a single subscription even if the panel is activated twice without
    // being hidden in between.
    foundation::MM::unsub(foundation::MMKey::NewbieRankingRefresh, this, &PanelNewbieRanking::afterRefresh);
    foundation::MM::sub(foundation::MMKey::NewbieRankingRefresh, this, &PanelNewbieRanking::afterRefresh);
}

// Stops the timer and drops the subscription, so a hidden panel neither ticks nor reacts to
// refresh messages.
void PanelNewbieRanking::onDeactivate() {
    _fsmSystem.ChangeState(RankingState::None);
    _timer.tickOff();
    foundation::MM::unsub(foundation::MMKey::NewbieRankingRefresh, this, &PanelNewbieRanking::afterRefresh);
}

// Depends on _timer holding the window's end, which onActivate sets before calling this.
void PanelNewbieRanking::onTickSeasonTimer() {
    _remainSeasonText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _timer.end_time()));
}

void PanelNewbieRanking::onCompleteSeasonTimer() { _remainSeasonText->setText(Locale::get("RANKING.NEWBIE_END")); }

// Reads the record afresh on every call, so a claim or refresh shows up at the next check. Without
// a record there is nothing to claim.
bool PanelNewbieRanking::RewardAvailable() {
    auto newbie = PlayerDataSet::playerNewbie();
    return newbie && newbie->available_receive_reward;
}

// Runs on the refresh message while the panel is shown; OnBuilt makes the same setting when the
// panel has been built, so the button follows the data in both cases.
void PanelNewbieRanking::afterRefresh() { _getRewardBtn->EnableSettingActive(RewardAvailable()); }

void PanelNewbieRanking::OnBuilt() { _getRewardBtn->EnableSettingActive(RewardAvailable()); }

// The button still answers when no reward is available and then explains why. With the start still
// 500 away the toast is the first-day one; once the remaining time is below 1, or when there is no
// record, it says the reward was already received.
void PanelNewbieRanking::OnClickRewardGetBtn() {
    if (!RewardAvailable()) {
        auto newbie = PlayerDataSet::playerNewbie();
        bool started = !newbie || TimeControl::getRemainTime(newbie->start_ranking_at) < 1;
        UIManager::playToast(Locale::get(started ? "RANKING.NEWBIE_ALREADY_RECEIVED" : "RANKING.NEWBIE_FIRST_DAY"));
        return;
    }
    // The check goes through PlayerLogic first, and the popup opens only from its callback. The
    // handle covers a panel that disappears in the meantime.
    auto h = handle<PanelNewbieRanking>();
    PlayerLogic::checkNewbieRanking([h] {
        if (auto* p = h.tryGet()) p->afterClickRewardGet();
    });
}

void PanelNewbieRanking::afterClickRewardGet() { openWithoutHistory(UI::Type::NewbieRankingCheck); }

// Only Promote maps to the hero rewards; every other state, None included, opens the stage
// rewards.
void PanelNewbieRanking::OnClickRewardInfoBtn() {
    auto type = rankingState() == RankingState::Promote ? NewbieRankingType::Hero : NewbieRankingType::Stage;
    openWithoutHistory(UI::Type::NewbieRankingRewardInfo, PopupNewbieRankingRewardInfo::MakeParam(type));
}

// Reports through the same page call as the player panel, since both use the Promote and Stage
// states.
void PanelNewbieRanking::TellPage(Enum state) {
    if (auto* page = pageRanking.tryGet()) page->changePlayerState(state);
}

engine::Toggle* PanelNewbieRanking::ToggleOf(Enum state) {
    if (state == RankingState::Promote) return &*_promoteToggle;
    if (state == RankingState::Stage) return &*_stageToggle;
    return nullptr;
}

// Both buttons appear whichever ranking is chosen. Whether a reward can be claimed is shown
// separately, through EnableSettingActive.
void PanelNewbieRanking::OnStateBegin(Enum) {
    _getRewardBtn->gameObject().setActive(true);
    _rewardInfoBtn->gameObject().setActive(true);
}

// Level 3 still sees the empty view and level 4 is the first to see the list. A missing player
// counts as too low.
bool PanelNewbieRanking::CanShowList() const {
    auto player = PlayerDataSet::getPlayer();
    return player && player->level > 3;
}

}  // namespace features
