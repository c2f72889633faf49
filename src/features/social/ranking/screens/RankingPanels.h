#pragma once
#include <memory>
#include <vector>

#include "engine/widgets/Button.h"
#include "features/social/ranking/data/RankingItems.h"
#include "features/social/ranking/screens/RankingPanel.h"
#include "features/social/ranking/screens/SlotGuildRanking.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/ui/UIButtonUtil.h"

namespace features {

using PlayerRankingPanel = RankingPanel<SlotRanking, ranking_states::RankingState, RankingItem>;
using GuildRankingPanel = RankingPanel<SlotGuildRanking, ranking_states::GuildRankingState, RankingItemGuild>;

/// A panel of players' rankings: the list of players and the player's own row below it.
class PlayerRowsPanel : public PlayerRankingPanel {
public:
    VIEW(SlotRanking, _mySlotRanking);

    void RefreshMyCaptainSD() { _mySlotRanking->RefreshCaptainSDIfLocal(); }
    SlotRanking& MySlot() override { return *_mySlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItem> row) override {
        _mySlotRanking->BuildMyRanking(state, std::move(row));
    }
};

/// A players' panel whose rankings are mostly per channel (a player without a channel sees the empty view for
/// those), with the arena's season reward button.
class ChannelRankingPanel : public PlayerRowsPanel {
public:
    VIEW(engine::Button, _seasonRewardBtn);

    /// The ranking shown is one of the channel's.
    bool isChannelRank() const { return IsChannelState(rankingState()); }
    void OnClickArenaSeasonRewardBtn();
    bool CanShowList() const override { return !isChannelRank() || ranking_panel::hasChannel(); }

protected:
    virtual bool IsChannelState(Enum state) const = 0;
    /// The season reward button, the idle state, the panel's own states and the base.
    void CreateChannelPanel(PageNewRanking& page, std::vector<std::shared_ptr<State>> states);
};

/// The Player page of the hub: players by hero promotion and by stage, both per channel. Each showing also brings
/// the newcomers' end notice once their window has run out and until they mark it ended.
class PanelPlayerRanking : public ChannelRankingPanel {
    COMPONENT(PanelPlayerRanking)
public:
    using UIPlayerRankingState = PlayerRankingPanel::State;

    VIEW(engine::Toggle, _promoteToggle);
    VIEW(engine::Toggle, _stageToggle);

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Promote when missing or not one of this panel's.
    void onActivate(const ParamRef& param);
    void onDeactivate() { _fsmSystem.ChangeState(Enum::None); }

    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;

protected:
    bool IsChannelState(Enum state) const override;
};

/// The Contents page: the tower, arena, wasteland and level tower rankings, with the season countdowns of the first
/// three, each of which fetches its ranking again when it runs out. All but the level tower's are per channel. The
/// arena shows its season reward button.
class PanelContentsRanking : public ChannelRankingPanel {
    COMPONENT(PanelContentsRanking)
public:
    using UIContentsRankingState = PlayerRankingPanel::State;

    VIEW(engine::Toggle, _towerToggle);
    VIEW(engine::Toggle, _arenaToggle);
    VIEW(engine::Toggle, _levelTowerToggle);
    VIEW(engine::Toggle, _wastelandToggle);

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Arena when missing or not one of this panel's.
    void onActivate(const ParamRef& param) { ActivateBase(param, Enum::Arena); }
    void onDeactivate() { _fsmSystem.ChangeState(Enum::None); }

    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;

protected:
    bool IsChannelState(Enum state) const override;
};

/// The Guild page: guilds by fame (a monthly countdown) and by guild boss result (the guild boss season's). The own
/// guild's row stands apart from the list; an empty ranking shows the empty view.
class PanelGuildRanking : public GuildRankingPanel {
    COMPONENT(PanelGuildRanking)
public:
    using UIGuildRankingState = GuildRankingPanel::State;

    VIEW(engine::Toggle, _fameToggle);
    VIEW(engine::Toggle, _bossToggle);
    VIEW(SlotGuildRanking, _myGuildSlotRanking);

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Fame when missing.
    void onActivate(const ParamRef& param);
    void onDeactivate();

    SlotGuildRanking& MySlot() override { return *_myGuildSlotRanking; }
    void BuildMyRow(Enum state, engine::Ref<RankingItemGuild> row) override;
    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnListBuilt() override;
};

/// The newcomers' rankings: promotion and stage among new players, the countdown to the window's end and the
/// reward claim. A player at captain level 3 or lower sees the empty view.
class PanelNewbieRanking : public PlayerRowsPanel {
    COMPONENT(PanelNewbieRanking)
public:
    using UINewbieRankingState = PlayerRankingPanel::State;

    VIEW(engine::Toggle, _promoteToggle);
    VIEW(engine::Toggle, _stageToggle);
    VIEW(UIButtonUtil, _getRewardBtn);
    VIEW(engine::Button, _rewardInfoBtn);

    foundation::RemainTimer _timer;

    void onCreate(PageNewRanking& page);
    /// "ranking_state", Promote when missing or not one of this panel's.
    void onActivate(const ParamRef& param);
    void onDeactivate();
    void onTickSeasonTimer();
    void onCompleteSeasonTimer();
    void afterRefresh();
    void OnClickRewardGetBtn();
    void afterClickRewardGet();
    void OnClickRewardInfoBtn();

    void TellPage(Enum state) override;
    engine::Toggle* ToggleOf(Enum state) override;
    void OnStateBegin(Enum state) override;
    /// The countdown is the newcomers' window's, the same for both rankings.
    bool CountdownFollowsRanking() const override { return false; }
    bool CanShowList() const override;
    void OnBuilt() override;

    /// Whether a reward can be claimed now.
    static bool RewardAvailable();
};

}  // namespace features
